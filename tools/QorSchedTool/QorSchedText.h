#pragma once

#include <string>
#include <unordered_map>

// qorsched's messages go through GNU gettext (the C library's, so no Qt): the English text is
// the message's key, and a message without a translation shows as itself. Every message is a
// whole sentence with printf placeholders, never pieced together, so that a translation can
// put the words in its own order.

/// The message in the user's language (domain "qorsched"), or itself.
#define _(message) QorSchedText(message)
/// Marks a message for the catalogue where it is not translated at once (tables).
#define N_(message) message

const char* QorSchedText(const char* message);
/// While one lives on the thread, each message is looked up once and its translation kept: a
/// listing shows the same few texts on every row. Make one only where the language cannot
/// change meanwhile.
class QorSchedTextMemo {
public:
    QorSchedTextMemo();
    ~QorSchedTextMemo();
    QorSchedTextMemo(const QorSchedTextMemo&) = delete;
    QorSchedTextMemo& operator=(const QorSchedTextMemo&) = delete;

private:
    QorSchedTextMemo* mOuter;
    std::unordered_map<const char*, const char*> mTexts; // by the message's address
    friend const char* QorSchedText(const char* message);
};

/// singular or plural (in the user's language) for count.
const char* QorSchedPlural(const char* singular, const char* plural, unsigned long count);
/// printf into a string.
std::string QorSchedFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Sets the messages' language from the environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE) and
/// finds the catalogues in localeDir. Until called (as in tests) every message is English.
void QorSchedInitTranslations(const char* localeDir);
