/*
 * Turns the command line into key and string-value pairs, stores them as this process's argument
 * domain, and wraps the preferences calls in QorUserDefaults. Its lookups go through
 * CFPreferencesCopyAppValue, where the argument domain comes first, and are coerced to booleans,
 * strings or integers. Its changes go to the current user's domain of its application and stay
 * pending until Synchronize writes them.
 */
#include "PreferencesArguments.h"

#include "Preferences.h"

#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace {

// Pairs in command-line order; QorArgumentDomainValue scans from the end so a repeated key's last
// value wins.
std::vector<std::pair<std::string, std::string>> gArguments;

// A whole decimal integer, or nothing.
std::optional<int64_t> ParseInteger(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    // errno is cleared first because strtoll sets it only on error, and a leftover value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long long value = strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return int64_t(value);
}

} // namespace

std::vector<std::pair<std::string, std::string>> QorParseArgumentDomain(int argc,
                                                                        const char* const* argv) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Index 0, the program name, is never read; a null argv yields no pairs.
    for (int i = 1; argv && i < argc; ++i) {
        const char* argument = argv[i];
        // A value is taken even when it begins with "-": for {"prog", "-v", "-a", "1"} the only
        // pair is ("v", "-a"), and "1" is then skipped as a stray argument.
        if (argument && argument[0] == '-' && argument[1] != '\0' && i + 1 < argc && argv[i + 1]) {
            pairs.emplace_back(argument + 1, argv[i + 1]);
            ++i;
        }
    }
    return pairs;
}

void QorSetArgumentDomain(int argc, const char* const* argv) {
    // Replaces any earlier argument domain entirely instead of adding to it.
    gArguments = QorParseArgumentDomain(argc, argv);
}

std::optional<std::string> QorArgumentDomainValue(const std::string& key) {
    for (auto it = gArguments.rbegin(); it != gArguments.rend(); ++it)
        if (it->first == key)
            return it->second;
    return std::nullopt;
}

// The application ID is fixed at construction; a later QorSetCurrentApplicationID does not change
// an existing object.
QorUserDefaults::QorUserDefaults() : mApplicationID(QorCurrentApplicationID()) {}

QorUserDefaults::QorUserDefaults(std::string applicationID)
    : mApplicationID(std::move(applicationID)) {}

std::optional<QorPropertyList> QorUserDefaults::ObjectForKey(const std::string& key) const {
    return CFPreferencesCopyAppValue(key.c_str(), mApplicationID.c_str());
}

bool QorUserDefaults::BoolForKey(const std::string& key) const {
    std::optional<QorPropertyList> value = ObjectForKey(key);
    if (!value)
        return false;
    using Type = QorPropertyList::Type;
    switch (value->GetType()) {
    case Type::kBoolean:
        return value->AsBoolean();
    case Type::kInteger:
        return value->AsInteger() != 0;
    case Type::kReal:
        return value->AsReal() != 0;
    // Strings compare with strcasecmp, so "YES" and "True" are true, "no", "0" and "abc" are
    // false, and "2" is true.
    case Type::kString: {
        const std::string& text = value->AsString();
        if (strcasecmp(text.c_str(), "yes") == 0 || strcasecmp(text.c_str(), "y") == 0 ||
            strcasecmp(text.c_str(), "true") == 0)
            return true;
        std::optional<int64_t> number = ParseInteger(text);
        return number && *number != 0;
    }
    default:
        return false;
    }
}

std::optional<std::string> QorUserDefaults::StringForKey(const std::string& key) const {
    std::optional<QorPropertyList> value = ObjectForKey(key);
    if (!value || !value->Is(QorPropertyList::Type::kString))
        return std::nullopt;
    return value->AsString();
}

int64_t QorUserDefaults::IntegerForKey(const std::string& key) const {
    std::optional<QorPropertyList> value = ObjectForKey(key);
    if (!value)
        return 0;
    using Type = QorPropertyList::Type;
    switch (value->GetType()) {
    case Type::kInteger:
        return value->AsInteger();
    case Type::kReal:
        // The conversion truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return int64_t(value->AsReal());
    case Type::kBoolean:
        return value->AsBoolean() ? 1 : 0;
    case Type::kString:
        return ParseInteger(value->AsString()).value_or(0);
    default:
        return 0;
    }
}

// The value waits in the pending changes; while the argument domain holds the key, ObjectForKey
// keeps returning the argument's string instead.
void QorUserDefaults::SetObject(const std::string& key, const QorPropertyList& value) {
    CFPreferencesSetAppValue(key.c_str(), &value, mApplicationID.c_str());
}

void QorUserDefaults::SetBool(const std::string& key, bool value) {
    SetObject(key, QorPropertyList::Boolean(value));
}

void QorUserDefaults::SetString(const std::string& key, const std::string& value) {
    SetObject(key, QorPropertyList::String(value));
}

bool QorUserDefaults::Synchronize() {
    return CFPreferencesAppSynchronize(mApplicationID.c_str());
}
