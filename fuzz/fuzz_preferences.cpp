// Property-list bytes (a preferences domain, a bundle's Info.plist) through the reader.
// Property: what is read and can be written writes in both forms, and each form reads back
// equal (dates to the microsecond, in the XML form to the second; XML has no UIDs).

#include "FuzzSupport.h"
#include "PropertyList.h"

#include <cmath>

namespace {

bool SameValue(const QorPropertyList& a, const QorPropertyList& b, bool wholeSeconds) {
    using Type = QorPropertyList::Type;
    if (a.GetType() != b.GetType())
        return false;
    switch (a.GetType()) {
    case Type::kDate:
        // The library cuts a binary date to whole microseconds on reading, so a written
        // date may come back one microsecond early.
        return wholeSeconds ? std::fabs(std::floor(a.AsDate()) - std::floor(b.AsDate())) <= 1
                            : std::fabs(a.AsDate() - b.AsDate()) <= 1.5e-6;
    case Type::kReal:
        return a.AsReal() == b.AsReal() || (std::isnan(a.AsReal()) && std::isnan(b.AsReal()));
    case Type::kArray:
        if (a.AsArray().size() != b.AsArray().size())
            return false;
        for (size_t i = 0; i < a.AsArray().size(); ++i)
            if (!SameValue(a.AsArray()[i], b.AsArray()[i], wholeSeconds))
                return false;
        return true;
    case Type::kDictionary:
        if (a.AsDictionary().size() != b.AsDictionary().size())
            return false;
        for (size_t i = 0; i < a.AsDictionary().size(); ++i)
            if (a.AsDictionary()[i].first != b.AsDictionary()[i].first ||
                !SameValue(a.AsDictionary()[i].second, b.AsDictionary()[i].second, wholeSeconds))
                return false;
        return true;
    default:
        return a == b;
    }
}

// The XML form has no UID type: a UID is written as a one-key dictionary there.
bool HoldsUid(const QorPropertyList& value) {
    if (value.Is(QorPropertyList::Type::kUid))
        return true;
    for (const QorPropertyList& item : value.AsArray())
        if (HoldsUid(item))
            return true;
    for (const auto& [key, item] : value.AsDictionary())
        if (HoldsUid(item))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QorPropertyList value;
    if (!QorPropertyList::FromBytes(data, size, &value) || !value.IsWritable())
        return 0;
    for (bool binary : {true, false}) {
        if (!binary && HoldsUid(value))
            continue;
        std::string bytes = binary ? value.ToBinary() : value.ToXML();
        QorPropertyList back;
        FUZZ_CHECK(QorPropertyList::FromBytes(bytes.data(), bytes.size(), &back));
        FUZZ_CHECK(SameValue(back, value, !binary));
    }
    return 0;
}
