/*
 * Holds a property-list value as a variant and converts it to and from the tree nodes of libplist.
 * Parsing first runs the structure check on the raw bytes, then lets libplist build a tree, and
 * FromNode copies it with a depth limit, refusing duplicate dictionary keys and unknown node
 * types. Writing first asks IsWritable, which accepts only text and dates that survive the
 * library, then builds nodes with ToNode and serializes them as XML or binary. The file helpers
 * join these to whole-file reading and atomic replacement.
 */
#include "PropertyList.h"

#include "AtomicFile.h"
#include "PropertyListCheck.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <set>

namespace {

// Property lists nest; a file that nests deeper than this is refused rather than recursed.
constexpr int kMaxDepth = 64;

// Returned by reference when an accessor is called on a value of another type, so the reference
// stays valid.
const std::string kEmptyString;
const std::vector<uint8_t> kEmptyData;
const QorPropertyList::Array kEmptyArray;
const QorPropertyList::Dictionary kEmptyDictionary;

// Frees the whole tree under a root node, so only roots go into a holder.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHolder = std::unique_ptr<void, PlistDeleter>;

// Returns false for a null node, a depth beyond kMaxDepth or an unsupported node type; on false
// *out is left as it was, since containers assign it only after every item converted.
bool FromNode(plist_t node, int depth, QorPropertyList* out) {
    if (!node || depth > kMaxDepth)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        *out = QorPropertyList::Boolean(value != 0);
        return true;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // libplist keeps every integer in 64 bits; negative ones come back two's complement.
        *out = QorPropertyList::Integer(int64_t(value));
        return true;
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        *out = QorPropertyList::Real(value);
        return true;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        *out = QorPropertyList::String(text ? std::string(text, length) : std::string());
        return true;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(bytes);
        *out = QorPropertyList::Data(bytes ? std::vector<uint8_t>(begin, begin + length)
                                           : std::vector<uint8_t>());
        return true;
    }
    case PLIST_DATE: {
        int32_t seconds = 0, microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        *out = QorPropertyList::Date(double(seconds) + double(microseconds) / 1e6);
        return true;
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        *out = QorPropertyList::Uid(value);
        return true;
    }
    case PLIST_ARRAY: {
        QorPropertyList::Array items;
        uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            QorPropertyList item;
            if (!FromNode(plist_array_get_item(node, i), depth + 1, &item))
                return false;
            items.push_back(std::move(item));
        }
        *out = QorPropertyList::MakeArray(std::move(items));
        return true;
    }
    case PLIST_DICT: {
        QorPropertyList::Dictionary items;
        // A repeated key makes the whole parse fail instead of silently keeping one value.
        std::set<std::string> seen;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            if (!key)
                break;
            QorPropertyList item;
            // A key twice would not survive being written again.
            ok = value && seen.insert(key).second && FromNode(value, depth + 1, &item);
            if (ok)
                items.emplace_back(key, std::move(item));
            // Each key is a copy the library allocates, so it is freed on every path through the
            // loop, including the break.
            free(key);
            if (!ok)
                break;
        }
        free(iterator);
        if (ok)
            *out = QorPropertyList::MakeDictionary(std::move(items));
        return ok;
    }
    default:
        return false;
    }
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without NUL.
bool IsCleanText(const std::string& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char c = *p++;
        if (c == 0)
            return false;
        if (c < 0x80)
            continue;
        // Continuation bytes 0x80 to 0xBF as a lead give -1 and are refused; leads above 0xF4
        // would start code points beyond U+10FFFF.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (more < 0 || c > 0xF4 || end - p < more)
            return false;
        // The lead keeps 5, 4 or 3 payload bits: for "é", C3 A9, the code is 0x03 << 6 | 0x29 =
        // 0xE9.
        uint32_t code = c & (0x3F >> more);
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80)
                return false;
            code = code << 6 | (*p & 0x3F);
        }
        static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // The minimum per length catches overlong forms: C0 80 decodes to 0, below 0x80, and is
        // refused.
        if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

// Dates travel through the library as 32-bit Unix seconds and microseconds, and the
// property-list epoch lies 978307200 seconds after the Unix one: beyond that the library's
// arithmetic overflows.
bool IsWritableDate(double seconds) {
    // It also mixes up the signs of a date before 2001 that has a fraction of a second.
    constexpr double kLimit = double(INT32_MAX) - 978307200.0 - 1.0;
    // Negative dates must be whole seconds: -1.0 and 0.5 pass, -0.5 fails.
    return std::isfinite(seconds) && std::fabs(std::trunc(seconds)) < kLimit &&
           (seconds >= 0 || seconds == std::trunc(seconds));
}

// The caller owns the returned node; each child is handed to its parent, so freeing the root frees
// everything.
plist_t ToNode(const QorPropertyList& value) {
    using Type = QorPropertyList::Type;
    switch (value.GetType()) {
    case Type::kBoolean:
        return plist_new_bool(value.AsBoolean());
    case Type::kInteger:
        // Stored as its two's complement bit pattern, which FromNode casts back.
        return plist_new_uint(uint64_t(value.AsInteger()));
    case Type::kReal:
        return plist_new_real(value.AsReal());
    case Type::kString:
        // c_str would cut text at a NUL, but IsWritable refuses NUL before ToXML or ToBinary gets
        // here.
        return plist_new_string(value.AsString().c_str());
    case Type::kData:
        return plist_new_data(reinterpret_cast<const char*>(value.AsData().data()),
                              value.AsData().size());
    case Type::kDate: {
        // In the library's own form: whole seconds toward zero and microseconds of the same
        // sign (it reads dates so, and writes other splits of negative dates wrongly), rounded
        // so that a date read comes back as it was.
        double seconds = std::trunc(value.AsDate());
        // Rounding can reach a whole second: 2.9999999 gives seconds 2 and microseconds 1000000,
        // which the carry below turns into 3 and 0.
        long microseconds = std::lround((value.AsDate() - seconds) * 1e6);
        if (microseconds >= 1000000 || microseconds <= -1000000) {
            seconds += microseconds > 0 ? 1 : -1;
            microseconds += microseconds > 0 ? -1000000 : 1000000;
        }
        return plist_new_date(int32_t(seconds), int32_t(microseconds));
    }
    case Type::kUid:
        return plist_new_uid(value.AsUid());
    case Type::kArray: {
        plist_t array = plist_new_array();
        for (const QorPropertyList& item : value.AsArray())
            plist_array_append_item(array, ToNode(item));
        return array;
    }
    case Type::kDictionary: {
        plist_t dictionary = plist_new_dict();
        for (const auto& [key, item] : value.AsDictionary())
            plist_dict_set_item(dictionary, key.c_str(), ToNode(item));
        return dictionary;
    }
    }
    // Reached only for a Type value not handled in the cases above.
    return plist_new_dict();
}

} // namespace

// Every accessor returns false, zero or an empty value for a value of another type instead of
// failing.
bool QorPropertyList::AsBoolean() const {
    const bool* value = std::get_if<bool>(&mValue);
    return value && *value;
}

int64_t QorPropertyList::AsInteger() const {
    const int64_t* value = std::get_if<int64_t>(&mValue);
    return value ? *value : 0;
}

double QorPropertyList::AsReal() const {
    const double* value = std::get_if<double>(&mValue);
    return value ? *value : 0;
}

const std::string& QorPropertyList::AsString() const {
    const std::string* value = std::get_if<std::string>(&mValue);
    return value ? *value : kEmptyString;
}

const std::vector<uint8_t>& QorPropertyList::AsData() const {
    const std::vector<uint8_t>* value = std::get_if<std::vector<uint8_t>>(&mValue);
    return value ? *value : kEmptyData;
}

double QorPropertyList::AsDate() const {
    const DateValue* value = std::get_if<DateValue>(&mValue);
    return value ? value->seconds : 0;
}

uint64_t QorPropertyList::AsUid() const {
    const UidValue* value = std::get_if<UidValue>(&mValue);
    return value ? value->value : 0;
}

const QorPropertyList::Array& QorPropertyList::AsArray() const {
    const Array* value = std::get_if<Array>(&mValue);
    return value ? *value : kEmptyArray;
}

const QorPropertyList::Dictionary& QorPropertyList::AsDictionary() const {
    const Dictionary* value = std::get_if<Dictionary>(&mValue);
    return value ? *value : kEmptyDictionary;
}

// Any value of another type is discarded and replaced by an empty array.
QorPropertyList::Array& QorPropertyList::MutableArray() {
    if (!std::holds_alternative<Array>(mValue))
        mValue = Array();
    return std::get<Array>(mValue);
}

QorPropertyList::Dictionary& QorPropertyList::MutableDictionary() {
    if (!std::holds_alternative<Dictionary>(mValue))
        mValue = Dictionary();
    return std::get<Dictionary>(mValue);
}

// A linear search returning the first match; a value that is not a dictionary finds nothing.
const QorPropertyList* QorPropertyList::Find(std::string_view key) const {
    for (const auto& [itemKey, item] : AsDictionary())
        if (itemKey == key)
            return &item;
    return nullptr;
}

// Replacing keeps the key's position, a new key goes last, and a value that is not a dictionary
// becomes an empty one first.
void QorPropertyList::Set(std::string key, QorPropertyList value) {
    Dictionary& items = MutableDictionary();
    for (auto& [itemKey, item] : items)
        if (itemKey == key) {
            item = std::move(value);
            return;
        }
    items.emplace_back(std::move(key), std::move(value));
}

// Removes only the first match; Set never makes a second one, and FromNode refuses files that have
// one.
bool QorPropertyList::Remove(std::string_view key) {
    Dictionary* items = std::get_if<Dictionary>(&mValue);
    if (!items)
        return false;
    for (auto it = items->begin(); it != items->end(); ++it)
        if (it->first == key) {
            items->erase(it);
            return true;
        }
    return false;
}

// Dictionary keys are checked like strings; booleans, numbers, data and UIDs always pass.
bool QorPropertyList::IsWritable() const {
    switch (GetType()) {
    case Type::kString:
        return IsCleanText(AsString());
    case Type::kDate:
        return IsWritableDate(AsDate());
    case Type::kArray:
        for (const QorPropertyList& item : AsArray())
            if (!item.IsWritable())
                return false;
        return true;
    case Type::kDictionary:
        for (const auto& [key, item] : AsDictionary())
            if (!IsCleanText(key) || !item.IsWritable())
                return false;
        return true;
    default:
        return true;
    }
}

bool QorPropertyList::operator==(const QorPropertyList& other) const {
    // Compares the variants, so a dictionary's order matters: {a, b} differs from {b, a}.
    return mValue == other.mValue;
}

bool QorPropertyList::FromBytes(const void* bytes, size_t size, QorPropertyList* out,
                                bool* wasBinary) {
    // The library takes a 32-bit length, so larger input is refused before the cast.
    if (!bytes || size == 0 || size > std::numeric_limits<uint32_t>::max())
        return false;
    const char* data = static_cast<const char*>(bytes);
    plist_t root = nullptr;
    bool binary = plist_is_binary(data, uint32_t(size)) != 0;
    // The structure check runs before libplist parses, with the allowed depth depending on the
    // format.
    if (!QorPropertyListStructureIsSafe(data, size, binary, binary ? kMaxDepth : kMaxDepth + 2))
        return false;
    if (binary)
        plist_from_bin(data, uint32_t(size), &root);
    else
        plist_from_xml(data, uint32_t(size), &root);
    // The holder frees the tree on every return below, the failing ones included.
    PlistHolder holder(root);
    QorPropertyList value;
    if (!root || !FromNode(root, 0, &value))
        return false;
    // out and wasBinary may be null and are written only on success.
    if (out)
        *out = std::move(value);
    if (wasBinary)
        *wasBinary = binary;
    return true;
}

std::string QorPropertyList::ToXML() const {
    // An empty result means not writable; QorWritePropertyListFile turns it into EINVAL.
    if (!IsWritable())
        return {};
    PlistHolder root(ToNode(*this));
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &text, &length);
    std::string result = text ? std::string(text, length) : std::string();
    plist_to_xml_free(text);
    return result;
}

std::string QorPropertyList::ToBinary() const {
    if (!IsWritable())
        return {};
    PlistHolder root(ToNode(*this));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    std::string result = bytes ? std::string(bytes, length) : std::string();
    plist_to_bin_free(bytes);
    return result;
}

// Errors of reading are returned unchanged, such as ENOENT for a missing file; content that does
// not parse gives EINVAL.
int QorReadPropertyListFile(const std::string& path, size_t maxSize, QorPropertyList* out,
                            bool* wasBinary) {
    std::string content;
    int error = QorReadWholeFile(path, maxSize, &content);
    if (error != 0)
        return error;
    if (!QorPropertyList::FromBytes(content.data(), content.size(), out, wasBinary))
        return EINVAL;
    return 0;
}

int QorWritePropertyListFile(const std::string& path, const QorPropertyList& value, bool binary,
                             mode_t mode) {
    std::string bytes = binary ? value.ToBinary() : value.ToXML();
    // A value that cannot be written leaves the file untouched.
    if (bytes.empty())
        return EINVAL;
    return QorWriteFileAtomically(path, bytes.data(), bytes.size(), mode);
}
