// One task entry (its two crontab lines) through the entry reader. Property: an entry that is
// read can be written, and what is written reads back and writes again byte for byte.

#include "FuzzSupport.h"
#include "QorScheduleThrows.h"
#include "ZQorScheduledTask.h"

namespace {

ZQorScheduledTask* ReadEntry(const uint8_t* data, size_t size) {
    FILE* in = FuzzStream(data, size);
    if (!in)
        return nullptr;
    ZQorScheduledTask* task = nullptr;
    try {
        task = new ZQorScheduledTask(in);
    } catch (const QorSchedErrBadEntry&) {
    }
    fclose(in);
    return task;
}

std::string WrittenEntry(ZQorScheduledTask* task) {
    bool written = true;
    std::string text = FuzzWritten([&](FILE* out) {
        try {
            task->SaveToStream(out);
        } catch (const QorSchedErrBadFile&) {
            written = false;
        }
    });
    FUZZ_CHECK(written);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzRoot();
    ZQorScheduledTask* task = ReadEntry(data, size);
    if (!task)
        return 0;
    std::string first = WrittenEntry(task);
    task->Release();

    ZQorScheduledTask* back =
        ReadEntry(reinterpret_cast<const uint8_t*>(first.data()), first.size());
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(WrittenEntry(back) == first);
    back->Release();
    return 0;
}
