/*
 * Tests reading and writing of the task block inside a crontab listing, plus task ownership,
 * change marking, iteration and the checks on handles passed to the plain functions. Read turns
 * listing text into a ZQorScheduledTaskArray. The helpers build entries from Entry by swapping the
 * time fields, the schedule type or the line endings, so each case controls one detail of an
 * otherwise well-formed entry. The parameterized cases pair a listing with the task names that
 * must survive and the status reading must report. A bad entry is skipped whole while the rest are
 * still read. The writer tests write the block out and read the output back.
 */
#include "CrontabTasks.h"
#include "QorScheduleErr.h"
#include "ScheduleTestSupport.h"
#include "TaskBlockText.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test that parses a listing goes through here, so the two trailing constructor arguments
// are the same for all of them.
std::unique_ptr<ZQorScheduledTaskArray> Read(const std::string& listing) {
    InputStream in(listing);
    return std::make_unique<ZQorScheduledTaskArray>(in.Get(), 4, 0);
}

// Returns the task names in block order, so a comparison with an expected vector also checks that
// reading keeps the listing's order.
std::vector<std::string> Names(ZQorScheduledTaskArray& block) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < block.GetNumItems(); ++i)
        names.push_back(block.NthValue(i)->mName);
    return names;
}

// A daily entry with other time fields.
std::string EntryAt(const std::string& name, int id, const std::string& times) {
    // Relies on Entry writing exactly the daily fields "0 12 * * *". The 10 given to replace is
    // that text's length, so times may be any length: for example, "@daily" shortens the line.
    std::string entry = Entry(name, id);
    size_t at = entry.find("0 12 * * *");
    return entry.replace(at, 10, times);
}

// An entry of schedule type sched with the five time fields times.
std::string EntryOf(const std::string& name, int id, int sched, const std::string& times) {
    // Starts from EntryAt, then replaces the 7 characters of "Sched=3" in the descriptive line. A
    // case can then pair any schedule type with any time fields, including pairs the writer would
    // never produce.
    std::string entry = EntryAt(name, id, times);
    return entry.replace(entry.find("Sched=3"), 7, "Sched=" + std::to_string(sched));
}

// Inserts '\r' before each '\n'. Stepping by 2 moves past both the new '\r' and the '\n'; stopping
// on either would find the same '\n' again and insert forever. For example, "a\nb\n" becomes
// "a\r\nb\r\n".
std::string CrLf(std::string text) {
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.insert(at, 1, '\r');
    return text;
}

// Holds one listing, the task names expected from it in order, and the value GetReadStatus must
// give. A nonzero status comes from a skipped entry while the good entries around it are still
// read.
struct BlockCase {
    const char* label;
    std::string listing;
    std::vector<std::string> names;
    int32_t readStatus;
};

class BlockReader : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockReader, ReadsEveryGoodEntry) {
    auto block = Read(GetParam().listing);
    EXPECT_EQ(Names(*block), GetParam().names);
    EXPECT_EQ(block->GetReadStatus(), GetParam().readStatus);
    // Reading adds the tasks, which marks the block changed; an empty block starts clean.
    EXPECT_EQ(block->GetDirtyFlag(), !GetParam().names.empty());
}

// Ordinary crontab lines placed outside the block. They must never become tasks.
const std::string kUserLines = "MAILTO=me\n0 1 * * * backup\n";

// Each label also becomes the test's name through the lambda at the end, so labels must be unique
// and valid gtest names.
INSTANTIATE_TEST_SUITE_P(
    Listings, BlockReader,
    testing::Values(
        BlockCase{"NoBlock", kUserLines, {}, 0},
        BlockCase{"EmptyBlock", kUserLines + kBanner + kTrailer + kUserLines, {}, 0},
        BlockCase{"TwoEntries",
                  kUserLines + kBanner + Entry("First", 1) + Entry("Second", 2) + kTrailer +
                      kUserLines,
                  {"First", "Second"},
                  0},
        BlockCase{"BadDescriptiveLineBetweenGoodOnes",
                  kBanner + Entry("First", 1) + "# Enc=1 Name=Broken EvType1=3\n 0 12 * * *\n" +
                      Entry("Second", 2) + kTrailer,
                  {"First", "Second"},
                  kQorSchedErrBadUIDescriptor},
        BlockCase{"BadCronLineBetweenGoodOnes",
                  kBanner + Entry("First", 1) +
                      "# Enc=1 Name=Cut EvType1=3 EvType2=0 Sched=3 \n 0 12 * *\n" +
                      Entry("Second", 2) + kTrailer,
                  {"First", "Second"},
                  kQorSchedErrBadCronLine},
        BlockCase{"BadLineBeforeADisabledCronLine",
                  kBanner + "# Enc=1 Name=\n" + Entry("Off", 3, false).substr(45) +
                      Entry("Second", 2) + kTrailer,
                  {"Second"},
                  kQorSchedErrBadUIDescriptor},
        BlockCase{"SettingAfterTheBanner",
                  kBanner + "PATH=/bin\n\n" + Entry("First", 1) + kTrailer,
                  {"First"},
                  0},
        BlockCase{"NoClosingLine",
                  kBanner + Entry("First", 1) + Entry("Second", 2),
                  {"First", "Second"},
                  0},
        // An entry is read whole or skipped whole, and never takes anything from the next one.
        BlockCase{"CommentLineWithoutItsCronLine",
                  kBanner + "# Enc=1 Name=Orphan EvType1=3 EvType2=0 Sched=3 \n" +
                      Entry("Next", 2) + kTrailer,
                  {"Next"},
                  kQorSchedErrBadCronLine},
        BlockCase{"BareLauncherPathEndingTheLine",
                  kBanner + "# Enc=1 Name=Bare EvType1=3 EvType2=0 Sched=3 \n" +
                      " 0 12 * * * /x/taskKicker\n" + Entry("Next", 2) + kTrailer,
                  {"Next"},
                  kQorSchedErrBadCronLine},
        BlockCase{"CronEnvironmentLine",
                  kBanner + "# Enc=1 Name=Env EvType1=3 EvType2=0 Sched=3 \n" +
                      "X0=32767 32767 32767 \"/x/taskKicker\" 0 \"/bin/true\" \"abcd\" "
                      "\"oapp\" \"aevt\" d\n" +
                      Entry("Next", 2) + kTrailer,
                  {"Next"},
                  kQorSchedErrBadCronLine},
        BlockCase{"CronSyntaxTheWriterNeverWrites",
                  kBanner + EntryAt("Step", 1, "*/5 12 * * *") +
                      EntryAt("Range", 2, "0 1-5 * * *") + EntryAt("List", 3, "0 12 1,15 * *") +
                      EntryAt("Name", 4, "0 12 * * mon") + EntryAt("Special", 5, "@daily") +
                      EntryAt("Minute", 6, "60 12 * * *") + EntryAt("Hour", 7, "0 24 * * *") +
                      EntryAt("Day", 8, "0 12 0 * *") + EntryAt("Month", 9, "0 12 * 13 *") +
                      EntryAt("Weekday", 10, "0 12 * * 8") + EntryAt("Huge", 11, "0 12 32767 * *") +
                      EntryAt("BothDays", 12, "0 12 5 * 1") +
                      EntryAt("Negative", 13, "-1 12 * * *") + Entry("Good", 14) + kTrailer,
                  {"Good"},
                  kQorSchedErrBadCronLine},
        // A day or month in a field the entry's schedule type never fills would be lost or
        // moved by the next save, and its launch times would not be cron's.
        BlockCase{"DaysAndMonthsWhereTheScheduleNeverWritesThem",
                  kBanner + EntryOf("WeeklyOnADate", 1, 2, "3 4 7 4 *") +
                      EntryOf("WeeklyInApril", 2, 2, "0 12 * 4 1") +
                      EntryOf("DailyOnADate", 3, 3, "0 12 5 * *") +
                      EntryOf("DailyInJune", 4, 3, "0 12 * 6 *") +
                      EntryOf("DailyOnMondays", 5, 3, "0 12 * * 1") +
                      EntryOf("MonthlyInJune", 6, 1, "0 12 15 6 *") +
                      EntryOf("MonthlyOnMondays", 7, 1, "0 12 * * 1") +
                      EntryOf("YearlyOnMondays", 8, 4, "0 12 * 6 1") +
                      EntryOf("UnknownTypeOnADate", 9, 9, "0 12 5 * *") +
                      EntryOf("Monthly", 10, 1, "0 12 31 * *") +
                      EntryOf("Weekly", 11, 2, "0 12 * * 7") +
                      EntryOf("Daily", 12, 3, "0 12 * * *") +
                      EntryOf("Yearly", 13, 4, "0 12 29 2 *") + kTrailer,
                  {"Monthly", "Weekly", "Daily", "Yearly"},
                  kQorSchedErrBadCronLine},
        BlockCase{"CrLfLineEnds",
                  CrLf(kBanner + Entry("First", 1) + Entry("Second", 2, false) + kTrailer),
                  {"First", "Second"},
                  0},
        BlockCase{"UserLineStartingLikeTheMarker",
                  "#ZovEX my note\n" + kUserLines + kBanner + Entry("First", 1) + kTrailer,
                  {"First"},
                  0},
        BlockCase{"MarkerLookalikeInsideTheBlock",
                  kBanner + Entry("First", 1) + "#ZovE END of something else\n" +
                      Entry("Second", 2) + kTrailer,
                  {"First", "Second"},
                  kQorSchedErrBadUIDescriptor},
        BlockCase{"OnlyTheFirstBlockCounts",
                  kBanner + Entry("First", 1) + kTrailer + kBanner + Entry("Other", 9) + kTrailer,
                  {"First"},
                  0}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.label); });

// The three dot-separated numbers of the version line land in major, minor and fix. The empty
// comment lines and the trailer then close a block that has no entries.
TEST(BlockReader, ParsesTheVersionLine) {
    auto block = Read("#ZovE\tVERSION = 2.3.4\n#\n#\n" + kTrailer);
    EXPECT_EQ(block->GetFileVersion().major, 2);
    EXPECT_EQ(block->GetFileVersion().minor, 3);
    EXPECT_EQ(block->GetFileVersion().fix, 4);
}

// The written text must start with the banner and end with the trailer. Reading it again gives
// both tasks back, the second still disabled because Entry was called with false for it.
TEST(BlockWriter, WritesBannerEntriesAndTrailerThatReadBack) {
    TempRoot root;
    auto block = Read(kBanner + Entry("First", 1) + Entry("Second", 2, false) + kTrailer);
    OutputStream out;
    EXPECT_EQ(block->WriteEntries(out.Get()), 0);
    std::string text = out.Text();
    EXPECT_EQ(text.substr(0, kBanner.size()), kBanner);
    EXPECT_EQ(text.substr(text.size() - kTrailer.size()), kTrailer);
    auto back = Read(text);
    EXPECT_EQ(Names(*back), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(back->NthValue(1)->mEnabled, 0);
}

// In the case where the bare launcher path ends the cron line, the entry is refused. Here more
// fields follow the path, so the entry is read and the two-digit ID 12 is taken in full.
TEST(BlockReader, ABareLauncherPathKeepsTheWholeID) {
    auto block = Read(
        kBanner + "# Enc=1 Name=Bare EvType1=3 EvType2=0 Sched=3 \n" +
        " 0 12 * * * /x/taskKicker 12  \"/bin/x\"  \"abcd\"  \"evnt\"  \"clas\"  d\n" + kTrailer);
    ASSERT_EQ(block->GetNumItems(), 1u);
    EXPECT_EQ(block->NthValue(0)->GetTaskID(), 12u);
}

// The event data read from a CRLF line is "data", with no trailing '\r'. The written block
// therefore has no '\r' at all and still reads back with the same task.
TEST(BlockWriter, ABlockReadWithCrLfIsWrittenBackWithLf) {
    TempRoot root;
    auto block = Read(CrLf(kBanner + Entry("First", 1) + kTrailer));
    ASSERT_EQ(block->GetNumItems(), 1u);
    EXPECT_STREQ(block->NthValue(0)->GetTaskDescriptor()->mEventData, "data");
    OutputStream out;
    ASSERT_NO_THROW(block->WriteEntries(out.Get()));
    EXPECT_EQ(out.Text().find('\r'), std::string::npos);
    EXPECT_EQ(Names(*Read(out.Text())), (std::vector<std::string>{"First"}));
}

// Both blocks are built without a stream. After the first AddValue the count is 2: the test's
// reference from new plus the block's. Every later add or insert, into either block, must fail
// with kQorSchedErrTaskInBlock and leave the count, the sizes, second's dirty flag and the owning
// array as they were.
TEST(BlockMembership, ATaskBelongsToOneBlockOnly) {
    ZQorScheduledTaskArray first(nullptr, 4, 0);
    ZQorScheduledTaskArray second(nullptr, 4, 0);
    auto* task = new ZQorScheduledTask();
    ASSERT_EQ(first.AddValue(task), 0);
    EXPECT_EQ(task->GetReferenceCount(), 2);
    second.SetDirtyFlag(false);
    EXPECT_EQ(second.AddValue(task), kQorSchedErrTaskInBlock);
    EXPECT_EQ(second.InsertValue(task, 0), kQorSchedErrTaskInBlock);
    EXPECT_EQ(first.AddValue(task), kQorSchedErrTaskInBlock);
    EXPECT_EQ(first.GetNumItems(), 1u);
    EXPECT_EQ(second.GetNumItems(), 0u);
    EXPECT_FALSE(second.GetDirtyFlag());
    EXPECT_EQ(task->GetTaskArray(), &first);
    EXPECT_EQ(task->GetReferenceCount(), 2);
    // Drops only the test's reference; first still holds the other one.
    task->Release();
}

// The cases split the setters into those that must mark the block changed and three that must not:
// SetTaskID, SetSchedArgs and SetEvent with null data.
TEST(BlockChanges, SettersMarkTheBlockChangedUnlessTheyOnlyTouchLaunchDetails) {
    struct {
        const char* label;
        void (*change)(ZQorScheduledTask*);
        bool marks;
    } cases[] = {
        {"name", [](ZQorScheduledTask* t) { (void)t->SetTaskName("x", 1, 1); }, true},
        {"kind", [](ZQorScheduledTask* t) { t->SetTaskEventType(2); }, true},
        {"kind 2", [](ZQorScheduledTask* t) { t->SetTaskEventType2(2); }, true},
        {"type", [](ZQorScheduledTask* t) { t->SetTaskScheduleType(2); }, true},
        {"enabled", [](ZQorScheduledTask* t) { t->SetTaskEnabled(1); }, true},
        {"time",
         [](ZQorScheduledTask* t) {
             // Only the hour is passed; the other three time pointers are null.
             int16_t hour = 3;
             t->SetTaskScheduleTime(nullptr, nullptr, &hour, nullptr);
         },
         true},
        {"launcher", [](ZQorScheduledTask* t) { (void)t->SetEventLauncher(1, "/bin/x"); }, true},
        {"event data", [](ZQorScheduledTask* t) { (void)t->SetEvent(1, 2, "d"); }, true},
        {"no event data", [](ZQorScheduledTask* t) { (void)t->SetEvent(1, 2, nullptr); }, false},
        {"ID", [](ZQorScheduledTask* t) { t->SetTaskID(5); }, false},
        {"options", [](ZQorScheduledTask* t) { t->SetSchedArgs("u"); }, false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh block, so one setter's mark cannot carry over into the next
        // check.
        ZQorScheduledTaskArray block(nullptr, 4, 0);
        auto* task = new ZQorScheduledTask();
        ASSERT_EQ(block.AddValue(task), 0);
        // The block keeps its own reference, so task stays usable after this Release for as long
        // as block lives.
        task->Release();
        // Clears the mark that AddValue set, so the flag checked afterwards shows only what
        // c.change did.
        block.SetDirtyFlag(false);
        c.change(task);
        EXPECT_EQ(block.GetDirtyFlag(), c.marks) << c.label;
    }
}

TEST(TaskIterator, RemovingWhileIteratingVisitsEveryTaskOnce) {
    auto block = Read(kBanner + Entry("A", 1) + Entry("B", 2) + Entry("C", 3) + kTrailer);
    QorTaskIterator* iterator = NewTaskIterator(block.get());
    std::vector<std::string> visited;
    while (ZQorScheduledTask* task = NextTaskFromIterator(iterator)) {
        visited.push_back(task->mName);
        // Removing the task just returned must not make the iterator skip or repeat a task. The
        // expected order A, B, C shows this.
        RemoveScheduledTask(task);
    }
    DisposeTaskIterator(iterator);
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(block->GetNumItems(), 0u);
    // A null block gives no iterator, and a null iterator gives no task.
    EXPECT_EQ(NewTaskIterator(nullptr), nullptr);
    EXPECT_EQ(NextTaskFromIterator(nullptr), nullptr);
}

TEST(TaskHandles, InvalidHandlesAreRefused) {
    ZQorScheduledTaskArray block(nullptr, 4, 0);
    ZQorScheduledTask::GenericTimeRec out = {};
    EXPECT_EQ(AddScheduledTask(nullptr, nullptr, 1), kQorSchedErrBadTaskArray);
    EXPECT_EQ(AddScheduledTask(&block, nullptr, 1), kQorSchedErrBadTask);
    EXPECT_EQ(SaveCrontabTasks(nullptr), kQorSchedErrBadTaskArray);
    EXPECT_EQ(GetNextLaunchTime(nullptr, nullptr, &out), kQorSchedErrNullArgument);
    EXPECT_EQ(GetTaskEnabled(nullptr), kQorSchedErrNullArgument);
    EXPECT_EQ(GetTaskNamePtr(nullptr), nullptr);
    EXPECT_EQ(SetSchedArgs(nullptr, "u"), kQorSchedErrNullArgument);
    // GetTaskID returns its error through the ID's own uint32_t type, so the expected value is the
    // error code converted the same way.
    EXPECT_EQ(GetTaskID(nullptr), uint32_t(kQorSchedErrNullArgument));

    // Preset to a nonzero value, so the check below proves that NewScheduledTask writes 0 on
    // success.
    int32_t err = -1;
    ZQorScheduledTask* task = NewScheduledTask(&err);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(SetTaskName(task, nullptr, 1, 1), kQorSchedErrNullArgument);
    // The ID given here is the one GetTaskID then reads back.
    ASSERT_EQ(AddScheduledTask(&block, task, 42), 0);
    EXPECT_EQ(GetTaskID(task), 42u);
    EXPECT_EQ(task->GetReferenceCount(), 1); // the block's
    EXPECT_EQ(GetNextLaunchTime(task, nullptr, nullptr), kQorSchedErrNullArgument);
}

} // namespace
