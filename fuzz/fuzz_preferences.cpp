// Property-list bytes (a preferences domain, a bundle's Info.plist) through the reader.
// Property: what is read writes in both forms, and each form reads back equal.

#include "FuzzSupport.h"
#include "PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QorPropertyList value;
    if (!QorPropertyList::FromBytes(data, size, &value))
        return 0;
    for (const std::string& bytes : {value.ToBinary(), value.ToXML()}) {
        QorPropertyList back;
        FUZZ_CHECK(QorPropertyList::FromBytes(bytes.data(), bytes.size(), &back));
        FUZZ_CHECK(back == value);
    }
    return 0;
}
