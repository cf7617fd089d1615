#pragma once

#include <cstdint>

// What may go into a cron line's command. cron hands the command to /bin/sh after turning every
// unescaped "%" into a line end, so a byte that cron or the shell interprets would run as the
// user or reach taskKicker changed. These checks allow only text that passes through both as
// it is written, and that the entry reader reads back unchanged.

/// Text written between double quotes (the launcher path, the executable path): no control
/// byte, no double quote, no "$", "`", "\" or "%".
bool QorIsCronQuotableText(const char* text);

/// A four-character code written between double quotes: four bytes that QorIsCronQuotableText
/// allows, or the code 0 (written as four blanks).
bool QorIsCronQuotableCode(uint32_t code);

/// Event data, written as it is after the codes: words separated by blanks or tabs, each
/// either between double quotes (text QorIsCronQuotableText allows, but no single quote) or
/// bare (letters, digits, "_ . / : = + , @ -" and bytes above 0x7F). Empty data is allowed.
bool QorIsCronEventData(const char* data);
