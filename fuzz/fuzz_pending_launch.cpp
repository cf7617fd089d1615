// A pending-launch file as the secondary launcher reads it: one descriptor line, then the
// event data split into parameters. Property: reading stops at the first line end, and the
// parameters are at most the limit, each inside the descriptor's own event data.

#include "FuzzSupport.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* in = FuzzStream(data, size);
    if (!in)
        return 0;
    ZQorScheduledTaskDescriptor desc(nullptr, ZMachOAppleEventDescriptor::kDefaultBufferSize,
                                     nullptr, ZMachOAppleEventDescriptor::kDefaultBufferSize);
    int fields = desc.Read(in);
    long used = ftell(in);
    fclose(in);
    const void* lineEnd = memchr(data, '\n', size);
    if (lineEnd)
        FUZZ_CHECK(used <= static_cast<const uint8_t*>(lineEnd) - data + 1);
    if (fields != 6)
        return 0;
    int count = desc.SplitEventDataToSeparateParams();
    FUZZ_CHECK(count >= 0 && count <= ZMachOAppleEventDescriptor::kMaxEventParams);
    FUZZ_CHECK(count == desc.mNumEventParams);
    for (int i = 0; i < count; ++i) {
        const char* param = desc.mEventParams[i];
        FUZZ_CHECK(param >= desc.mEventData && param < desc.mEventData + desc.mEventDataSize);
        FUZZ_CHECK(param + strlen(param) < desc.mEventData + desc.mEventDataSize);
    }
    return 0;
}
