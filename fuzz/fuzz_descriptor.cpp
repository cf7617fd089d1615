// The launch descriptor's two outside forms. First byte even: one text line through Read;
// property: a descriptor whose fields a cron line can carry writes and reads back equal. First
// byte odd: the rest, split at NUL bytes, as taskKicker's argument vector through CheckArgs
// and InitFromArgs; property: an accepted vector is taken over field by field.

#include "CronCommandText.h"
#include "FourCharCode.h"
#include "FuzzSupport.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <cstring>
#include <vector>

namespace {

void TextForm(const uint8_t* data, size_t size) {
    FILE* in = FuzzStream(data, size);
    if (!in)
        return;
    ZQorScheduledTaskDescriptor desc(nullptr, 256, nullptr, 256);
    int fields = desc.Read(in);
    fclose(in);
    if (fields != 6 || !QorIsCronQuotableText(desc.mExecPath) ||
        !QorIsCronQuotableCode(desc.mCreator) || !QorIsCronQuotableCode(desc.mEvent) ||
        !QorIsCronQuotableCode(desc.mClass) || !QorIsCronEventData(desc.mEventData))
        return;
    std::string text = FuzzWritten([&desc](FILE* out) { FUZZ_CHECK(desc.Write(out) == 0); });
    FILE* again = FuzzStream(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ZQorScheduledTaskDescriptor back(nullptr, 256, nullptr, 256);
    FUZZ_CHECK(back.Read(again) == 6);
    fclose(again);
    FUZZ_CHECK(back.mID == desc.mID);
    FUZZ_CHECK(strcmp(back.mExecPath, desc.mExecPath) == 0);
    // A zero code is written as four blanks.
    for (auto [a, b] : {std::pair{back.mCreator, desc.mCreator},
                        {back.mEvent, desc.mEvent},
                        {back.mClass, desc.mClass}})
        FUZZ_CHECK(a == b || (b == 0 && a == 0x20202020));
    FUZZ_CHECK(strcmp(back.mEventData, desc.mEventData) == 0);
}

void ArgumentForm(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words = {"taskKicker"};
    for (size_t start = 0; start <= bytes.size() && words.size() < 64;) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        words.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = int(words.size());
    if (!ZMachOAppleEventDescriptor::CheckArgs(argc, argv.data()))
        return;
    FUZZ_CHECK(argc >= 6 && strlen(argv[3]) == 4 && strlen(argv[5]) == 4);
    ZMachOAppleEventDescriptor desc(nullptr, 256, nullptr, -1);
    FUZZ_CHECK(desc.InitFromArgs(argc, argv.data()) == argc - 6 + 5);
    FUZZ_CHECK(strncmp(desc.mExecPath, argv[2], 255) == 0);
    FUZZ_CHECK(desc.mCreator == QorCodeFromBytes(argv[3]));
    FUZZ_CHECK(desc.mEvent == QorCodeFromBytes(argv[4]));
    FUZZ_CHECK(desc.mClass == QorCodeFromBytes(argv[5]));
    FUZZ_CHECK(desc.mNumEventParams == argc - 6);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        TextForm(data + 1, size - 1);
    else
        ArgumentForm(data + 1, size - 1);
    return 0;
}
