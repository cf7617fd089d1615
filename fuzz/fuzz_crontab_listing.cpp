// A whole crontab listing through OpenCrontabTasks and SaveCrontabTasks, the calls of the
// application, qorsched and (for another user) the daemon, against an in-memory crontab.
// Property: the block read from any listing can be saved, and the saved crontab reads back as
// the same block; the save installs nothing else than what it wrote.

#include "CrontabFake.h"
#include "CrontabTasks.h"
#include "FuzzSupport.h"
#include "ZQorScheduledTaskArray.h"

namespace {

std::string BlockText(ZQorScheduledTaskArray* block) {
    return FuzzWritten([block](FILE* out) { (void)block->WriteEntries(out); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzRoot();
    QorFakeCrontab crontab{std::string("tester")};
    QorScopedCrontab use(&crontab);
    crontab.SetTab("tester", std::string(reinterpret_cast<const char*>(data), size));

    int32_t err = 0;
    ZQorScheduledTaskArray* block = OpenCrontabTasks(&err);
    if (!block)
        return 0; // a listing too large to handle
    std::string first = BlockText(block);
    block->SetDirtyFlag(true);
    FUZZ_CHECK(SaveCrontabTasks(block) == 0);
    FUZZ_CHECK(CloseCrontabTasks(block) == 0);

    ZQorScheduledTaskArray* again = OpenCrontabTasks(&err);
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(again->GetReadStatus() == 0);
    FUZZ_CHECK(BlockText(again) == first);
    again->SetDirtyFlag(false);
    (void)CloseCrontabTasks(again);
    return 0;
}
