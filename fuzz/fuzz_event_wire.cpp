// A message off the event port through the strict decoder. Property: a message that decodes
// encodes back to the very same bytes (the decoder takes no message with slack in it).

#include "EventWire.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppleEvent event = {};
    std::string why;
    if (QorDecodeEvent(data, size, &event, &why) != noErr)
        return 0;
    std::vector<uint8_t> again;
    FUZZ_CHECK(QorEncodeEvent(&event, &again) == noErr);
    FUZZ_CHECK(again.size() == size && std::equal(again.begin(), again.end(), data));
    (void)AEDisposeDesc(&event);
    return 0;
}
