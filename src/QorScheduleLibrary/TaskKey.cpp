#include "TaskKey.h"

#include "ZQorScheduledTaskDescriptor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<char> CopyOf(const char* text, int32_t capacity) {
    size_t length = text != nullptr && capacity > 0 ? strnlen(text, size_t(capacity)) : 0;
    std::vector<char> copy(length + 1, '\0');
    if (length > 0)
        memcpy(copy.data(), text, length);
    return copy;
}

uint64_t Fnv1a64(const char* bytes, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= uint8_t(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace

std::string QorTaskKey(const ZMachOAppleEventDescriptor& desc) {
    // A copy that always holds parameters, so that every way a descriptor is made writes the
    // same text.
    std::vector<char> path = CopyOf(desc.mExecPath, desc.mExecPathSize);
    std::vector<char> data = CopyOf(desc.mEventData, desc.mEventDataSize);
    ZQorScheduledTaskDescriptor canonical(path.data(), int(path.size()), data.data(),
                                          int(data.size()));
    canonical.mID = desc.mID;
    canonical.mCreator = desc.mCreator;
    canonical.mEvent = desc.mEvent;
    canonical.mClass = desc.mClass;
    if (desc.mNumEventParams > 0 && desc.mEventParams != nullptr) {
        canonical.mEventParams = desc.mEventParams;
        canonical.mNumEventParams = desc.mNumEventParams;
        canonical.mOwnsEventParams = false;
    } else {
        (void)canonical.SplitEventDataToSeparateParams();
    }
    // Without parameters the text form would end in the (empty) event data and a line end.
    if (canonical.mNumEventParams == 0)
        canonical.mEventData = nullptr;

    const std::string text = canonical.Text();
    const uint64_t hash = Fnv1a64(text.data(), text.size());
    // The copy must not free what it borrowed.
    if (!canonical.mOwnsEventParams) {
        canonical.mEventParams = nullptr;
        canonical.mNumEventParams = 0;
    }

    char digits[kQorTaskKeyLength + 1];
    snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}
