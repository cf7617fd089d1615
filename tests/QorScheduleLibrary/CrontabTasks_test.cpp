/*
 * Drives the crontab handle layer (open, add, save, close) against an in-memory crontab for user
 * "tester". Each test checks the installed text, the commands run and the error codes. The
 * fixture's QorScopedCrontab points the layer at the fake, and TearDown fails any test that leaves
 * a temporary file in the root. A save lists the crontab again and splices the block into the
 * current text. It refuses to install when the block differs from the one read at open, and a
 * failed save keeps the block dirty so a later save or close retries.
 */
#include "CrontabFake.h"
#include "CrontabTasks.h"
#include "FourCharCode.h"
#include "QorScheduleErr.h"
#include "ScheduleTestSupport.h"
#include "TaskBlockText.h"
#include "ZQorScheduledTaskArray.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// User lines placed before and after the task block; the tests require them to survive a save byte
// for byte.
const std::string kBefore = "# my jobs\nMAILTO=me\n0 1 * * * backup\n";
const std::string kAfter = "30 4 * * 1 report\n";

// The handle layer against an in-memory crontab, in a temporary root whose "/tmp" must be
// empty again after every operation.
class CrontabTasks : public testing::Test {
protected:
    // Members initialise in declaration order (mRoot, mCrontab, mUse), so the fake exists before
    // the scope takes its address.
    CrontabTasks() : mUse(&mCrontab) {}
    void TearDown() override { EXPECT_TRUE(mRoot.TempFiles().empty()); }

    // Adds a daily task the way the scheduler application does.
    static int32_t AddTask(ZQorScheduledTaskArray* block, const char* name) {
        int32_t err = 0;
        ZQorScheduledTask* task = NewScheduledTask(&err);
        SetTaskEnabled(task, 1);
        SetTaskEventType(task, ZQorScheduledTask::kSnapshot);
        (void)SetTaskName(task, name, int16_t(strlen(name)), 1);
        (void)SetEvent(task, QorCode("evnt"), QorCode("clas"), "data");
        (void)SetEventLauncher(task, QorCode("abcd"), "/bin/x");
        // Both leading schedule fields get -1, and the time is 12:00.
        int16_t every = -1, hour = 12, minute = 0;
        SetTaskScheduleTime(task, &every, &every, &hour, &minute);
        SetTaskScheduleType(task, ZQorScheduledTask::kDaily);
        return AddScheduledTask(block, task, 0);
    }

    ZQorScheduledTaskArray* Open() {
        int32_t err = -1;
        ZQorScheduledTaskArray* block = OpenCrontabTasks(&err);
        // On failure the message from the last crontab command is printed with the assertion.
        EXPECT_EQ(err, 0) << QorLastCrontabMessage();
        return block;
    }

    std::string Tab() const { return mCrontab.Tab("tester").value_or("<none>"); }

    TempRoot mRoot;
    QorFakeCrontab mCrontab{std::string("tester")};
    QorScopedCrontab mUse;
};

TEST_F(CrontabTasks, AUserWithoutACrontabGetsTheBlockAlone) {
    ZQorScheduledTaskArray* block = Open();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNumItems(), 0u);
    // A freshly opened block for a user without a crontab is empty and not dirty.
    EXPECT_FALSE(block->GetDirtyFlag());
    ASSERT_EQ(AddTask(block, "Nightly"), 0);
    EXPECT_EQ(CloseCrontabTasks(block), 0);

    std::string tab = Tab();
    EXPECT_EQ(tab.substr(0, kBanner.size()), kBanner);
    EXPECT_NE(tab.find("Name=Nightly "), std::string::npos);
    EXPECT_EQ(tab.substr(tab.size() - kTrailer.size()), kTrailer);
    ASSERT_EQ(mCrontab.Commands().size(), 3u); // open's listing, save's listing, install
    // The install runs crontab on a temporary file, which TearDown then requires to be gone.
    EXPECT_EQ(mCrontab.Commands()[2], "crontab " + mCrontab.InstalledPaths()[0]);
}

TEST_F(CrontabTasks, SavingKeepsTheUsersLinesAroundTheBlock) {
    mCrontab.SetTab("tester", kBefore + kBanner + Entry("Old", 1) + kTrailer + kAfter);
    ZQorScheduledTaskArray* block = Open();
    ASSERT_EQ(block->GetNumItems(), 1u);
    ASSERT_EQ(AddTask(block, "New"), 0);
    // Meanwhile the user edits a line outside the block; the save lists the crontab again.
    mCrontab.SetTab("tester", kBefore + kBanner + Entry("Old", 1) + kTrailer + kAfter + "# late\n");
    ASSERT_EQ(SaveCrontabTasks(block), 0);

    std::string tab = Tab();
    ASSERT_EQ(tab.substr(0, kBefore.size()), kBefore);
    // 7 is the length of "# late\n", so the tail compared is kAfter followed by that line.
    EXPECT_EQ(tab.substr(tab.size() - kAfter.size() - 7), kAfter + "# late\n");
    EXPECT_NE(tab.find("Name=Old "), std::string::npos);
    EXPECT_NE(tab.find("Name=New "), std::string::npos);

    // An unchanged block is not written again: no command runs.
    size_t commands = mCrontab.Commands().size();
    EXPECT_EQ(SaveCrontabTasks(block), 0);
    EXPECT_EQ(CloseCrontabTasks(block), 0);
    EXPECT_EQ(mCrontab.Commands().size(), commands);
}

TEST_F(CrontabTasks, AListingThatFailsIsReportedAndNeverReplacesTheCrontab) {
    mCrontab.SetTab("tester", kBefore + kBanner + Entry("Old", 1) + kTrailer);
    const std::string original = Tab();
    // Both kinds of listing failure map to the same code, kQorSchedErrCrontabList.
    const QorCrontabStatus failures[] = {QorCrontabStatus::kFailed, QorCrontabStatus::kTooLarge};
    for (QorCrontabStatus failure : failures) {
        // The fake's message must come back verbatim through QorLastCrontabMessage.
        mCrontab.FailList(failure, "You (tester) are not allowed to use this program (crontab)");
        int32_t err = 0;
        EXPECT_EQ(OpenCrontabTasks(&err), nullptr);
        EXPECT_EQ(err, kQorSchedErrCrontabList);
        EXPECT_EQ(QorLastCrontabMessage(),
                  "You (tester) are not allowed to use this program (crontab)");

        // Heal clears the injected failure so that this open succeeds and only the save's own
        // listing fails.
        mCrontab.Heal();
        ZQorScheduledTaskArray* block = Open();
        ASSERT_EQ(AddTask(block, "New"), 0);
        mCrontab.FailList(failure, "crontab was killed by signal 9");
        // The save lists before it installs, so a failed listing means nothing is installed and
        // the block stays dirty for a retry.
        EXPECT_EQ(SaveCrontabTasks(block), kQorSchedErrCrontabList);
        EXPECT_TRUE(mCrontab.InstalledPaths().empty());
        EXPECT_TRUE(block->GetDirtyFlag());
        EXPECT_EQ(Tab(), original);
        // Closing tries once more and fails the same way; nothing is installed.
        EXPECT_EQ(CloseCrontabTasks(block), kQorSchedErrCrontabList);
        EXPECT_EQ(Tab(), original);
        mCrontab.Heal();
    }
}

TEST_F(CrontabTasks, AListingTooLargeToHandleIsRefusedNotCut) {
    // kQorMaxListingBytes '#' characters plus a newline is one byte over the limit, so the listing
    // is refused as a whole.
    mCrontab.SetTab("tester", std::string(kQorMaxListingBytes, '#') + "\n");
    // The in-memory crontab refuses by size alone; the real command is cut off while
    // running (see the Platform tests).
    int32_t err = 0;
    EXPECT_EQ(OpenCrontabTasks(&err), nullptr);
    EXPECT_EQ(err, kQorSchedErrCrontabList);
}

TEST_F(CrontabTasks, AFailedInstallIsReportedAndRetriedByTheNextSave) {
    mCrontab.SetTab("tester", kBefore);
    ZQorScheduledTaskArray* block = Open();
    ASSERT_EQ(AddTask(block, "New"), 0);
    // The failure is injected after open's listing succeeded, so only the install step fails.
    mCrontab.FailInstall("errors in crontab file, can't install.");
    EXPECT_EQ(SaveCrontabTasks(block), kQorSchedErrCrontabSave);
    EXPECT_EQ(QorLastCrontabMessage(), "errors in crontab file, can't install.");
    EXPECT_TRUE(block->GetDirtyFlag());
    EXPECT_EQ(Tab(), kBefore);

    mCrontab.Heal();
    // After Heal, the same dirty block installs, the flag clears, and the user's lines stay ahead
    // of the banner.
    EXPECT_EQ(SaveCrontabTasks(block), 0);
    EXPECT_FALSE(block->GetDirtyFlag());
    EXPECT_EQ(Tab().substr(0, kBefore.size() + kBanner.size()), kBefore + kBanner);
    EXPECT_EQ(CloseCrontabTasks(block), 0);
}

TEST_F(CrontabTasks, ATaskThatCannotBeWrittenFailsTheSave) {
    mCrontab.SetTab("tester", kBefore);
    ZQorScheduledTaskArray* block = Open();
    ASSERT_EQ(AddTask(block, "Broken"), 0);
    ZQorScheduledTask* task = block->NthValue(0);
    // Event data holding a newline cannot be written as a one-line entry, so the save fails before
    // any install.
    ASSERT_EQ(SetEvent(task, 1, 2, "line\nbreak"), 0);
    EXPECT_EQ(SaveCrontabTasks(block), kQorSchedErrUnwritableTask);
    EXPECT_TRUE(mCrontab.InstalledPaths().empty());
    EXPECT_EQ(Tab(), kBefore);
    // Removing the broken task leaves nothing unwritable, so the close that follows saves cleanly.
    RemoveScheduledTask(task);
    EXPECT_EQ(CloseCrontabTasks(block), 0);
}

TEST_F(CrontabTasks, ASaveNeverUndoesAnotherWritersChange) {
    mCrontab.SetTab("tester", kBefore + kBanner + Entry("A", 1) + Entry("B", 2) + kTrailer);
    ZQorScheduledTaskArray* open = Open();  // the application, open all along
    ZQorScheduledTaskArray* other = Open(); // a second writer, e.g. qorsched delete
    // Entry A is first in the block, so the second writer deletes A and its close saves that.
    RemoveScheduledTask(other->NthValue(0));
    ASSERT_EQ(CloseCrontabTasks(other), 0);
    const std::string afterDelete = Tab();
    ASSERT_EQ(afterDelete.find("Name=A "), std::string::npos);

    // The open block still holds A: saving it would bring A back.
    ASSERT_EQ(AddTask(open, "C"), 0);
    // The save compares the block now in the crontab with the one this handle read; they differ,
    // so it refuses and the other writer's delete stands.
    EXPECT_EQ(SaveCrontabTasks(open), kQorSchedErrBlockChanged);
    EXPECT_EQ(Tab(), afterDelete);
    EXPECT_TRUE(open->GetDirtyFlag());
    // Clearing the dirty flag makes close skip its save, which would otherwise be refused the same
    // way.
    open->SetDirtyFlag(false);
    EXPECT_EQ(CloseCrontabTasks(open), 0);

    // Read again, the change goes in; and a writer's own saves follow one another.
    ZQorScheduledTaskArray* again = Open();
    ASSERT_EQ(AddTask(again, "C"), 0);
    EXPECT_EQ(SaveCrontabTasks(again), 0);
    ASSERT_EQ(AddTask(again, "D"), 0);
    // Two saves in a row from one handle both succeed, so each save updates the block the handle
    // compares against next time.
    EXPECT_EQ(SaveCrontabTasks(again), 0);
    EXPECT_EQ(CloseCrontabTasks(again), 0);
    std::string tab = Tab();
    EXPECT_EQ(tab.find("Name=A "), std::string::npos);
    for (const char* name : {"Name=B ", "Name=C ", "Name=D "})
        EXPECT_NE(tab.find(name), std::string::npos) << name;
}

TEST_F(CrontabTasks, ABlockAddedByAnotherWriterIsNotOverwritten) {
    mCrontab.SetTab("tester", kBefore);
    ZQorScheduledTaskArray* open = Open();
    ZQorScheduledTaskArray* other = Open();
    ASSERT_EQ(AddTask(other, "Theirs"), 0);
    ASSERT_EQ(CloseCrontabTasks(other), 0);
    ASSERT_EQ(AddTask(open, "Mine"), 0);
    // A block appearing where there was none at open also counts as a change.
    EXPECT_EQ(SaveCrontabTasks(open), kQorSchedErrBlockChanged);
    EXPECT_NE(Tab().find("Name=Theirs "), std::string::npos);
    open->SetDirtyFlag(false);
    EXPECT_EQ(CloseCrontabTasks(open), 0);
}

TEST_F(CrontabTasks, WithoutAnAccountNothingRuns) {
    // With no account, open and save fail with kQorSchedErrNoAccount before any crontab command
    // runs.
    QorFakeCrontab nobody(std::nullopt);
    QorScopedCrontab use(&nobody);
    int32_t err = 0;
    EXPECT_EQ(OpenCrontabTasks(&err), nullptr);
    EXPECT_EQ(err, kQorSchedErrNoAccount);
    ZQorScheduledTaskArray block(nullptr, 4, 0);
    // Marked dirty so the save really tries to write instead of returning early for an unchanged
    // block.
    block.SetDirtyFlag(true);
    EXPECT_EQ(SaveCrontabTasks(&block), kQorSchedErrNoAccount);
    EXPECT_TRUE(nobody.Commands().empty());
}

TEST_F(CrontabTasks, AnotherUsersBlockIsListedByName) {
    mCrontab.SetTab("bob", kBefore + kBanner + Entry("Bobs", 4) + kTrailer);
    int32_t err = -1;
    ZQorScheduledTaskArray* block = OpenCrontabTasksForUser("bob", &err);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(block->GetNumItems(), 1u);
    EXPECT_STREQ(block->NthValue(0)->mName, "Bobs");
    // Listing another user's block runs exactly one command, naming that user with -u.
    EXPECT_EQ(mCrontab.Commands(), (std::vector<std::string>{"crontab -l -u bob"}));
    EXPECT_EQ(CloseCrontabTasks(block), 0); // read only: never saved into tester's crontab
    EXPECT_EQ(Tab(), "<none>");

    block = OpenCrontabTasksForUser("nobody-here", &err);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(err, 0); // no crontab: an empty block
    EXPECT_EQ(block->GetNumItems(), 0u);
    // This handle is deleted directly; it was never dirty and nothing is saved.
    delete block;
}

} // namespace
