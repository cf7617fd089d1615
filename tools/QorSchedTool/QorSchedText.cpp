#include "QorSchedText.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <libintl.h>

namespace {

constexpr char kDomain[] = "qorsched";

thread_local QorSchedTextMemo* gMemo = nullptr;

} // namespace

QorSchedTextMemo::QorSchedTextMemo() : mOuter(gMemo) {
    gMemo = this;
}

QorSchedTextMemo::~QorSchedTextMemo() {
    gMemo = mOuter;
}

const char* QorSchedText(const char* message) {
    if (!gMemo)
        return dgettext(kDomain, message);
    auto [entry, added] = gMemo->mTexts.try_emplace(message, nullptr);
    if (added)
        entry->second = dgettext(kDomain, message);
    return entry->second;
}

const char* QorSchedPlural(const char* singular, const char* plural, unsigned long count) {
    return dngettext(kDomain, singular, plural, count);
}

std::string QorSchedFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Most texts fit the buffer, and are then formatted once rather than measured first.
    char buffer[256];
    const int length = vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0 && size_t(length) < sizeof buffer) {
        text.assign(buffer, size_t(length));
    } else if (length > 0) {
        text.resize(size_t(length) + 1);
        vsnprintf(text.data(), text.size(), format, args);
        text.resize(size_t(length));
    }
    va_end(args);
    return text;
}

void QorSchedInitTranslations(const char* localeDir) {
    // Only the messages follow the user (written in UTF-8); numbers, times, letter case and
    // sorting stay as the task files and the crontab need them.
    (void)setlocale(LC_MESSAGES, "");
    (void)bindtextdomain(kDomain, localeDir);
    (void)bind_textdomain_codeset(kDomain, "UTF-8");
}
