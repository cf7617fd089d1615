/*
 * Drives the qorsched command-line entry point against a fake clock and an in-memory crontab,
 * checking its exact stdout, stderr, exit status and the crontab commands it runs. The fixture
 * installs three scheduled tasks through the same task-array code the tool uses, then records how
 * many crontab commands ran so far. Each test can then tell the tool's own reads and installs
 * apart from that setup. Free tests at the end check the schedule wording, the escaping of
 * terminal text and the rendered cron line without running the tool.
 */
#include "Clock.h"
#include "CommandRun.h"
#include "CrontabFake.h"
#include "CrontabTasks.h"
#include "FourCharCode.h"
#include "InstallRoot.h"
#include "QorSchedCommands.h"
#include "ScopedEnv.h"
#include "TaskDescription.h"
#include "TempRoot.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <time.h>
#include <vector>

namespace {

using qor_test::CommandRun;

// Runs the tool's main function under the program name "qorsched" and returns its exit status
// together with everything it wrote to stdout and stderr.
CommandRun Qorsched(std::vector<std::string> args) {
    return qor_test::RunCommandMain(RunQorSched, "qorsched", std::move(args));
}

// Wednesday 15 May 2024, 10:00 UTC, in a temporary root with an in-memory crontab.
class QorSchedTool : public testing::Test {
protected:
    // Members are constructed in declaration order, so the fake clock and crontab exist before the
    // scoped objects take their addresses, and the scoped objects are destroyed first.
    QorSchedTool() : mUseClock(&mClock), mUseCrontab(&mCrontab) {}

    // Every task gets the same event, creator and launcher, so the expected listings differ only
    // in name, kind, schedule and state. An ASSERT failure here returns only from Add; the calling
    // test goes on.
    static void Add(ZQorScheduledTaskArray* block, const char* name, int16_t kind,
                    int16_t schedType, ZQorScheduledTask::TaskTime time, int16_t enabled) {
        ZQorScheduledTask* task = NewScheduledTask(nullptr);
        SetTaskEnabled(task, enabled);
        SetTaskEventType(task, kind);
        (void)SetTaskName(task, name, int16_t(strlen(name)), 1);
        (void)SetEvent(task, QorCode("scan"), QorCode("OMBX"), "\"path\" \"/home\"");
        (void)SetEventLauncher(task, QorCode("OMBX"), "/opt/ombrix/bin/ombrix");
        // The setter takes each time field by pointer; the schedule-text test shows that -1 in a
        // field is printed as a wildcard.
        SetTaskScheduleTime(task, &time.month, &time.day, &time.hour, &time.minute);
        SetTaskScheduleType(task, schedType);
        ASSERT_EQ(AddScheduledTask(block, task, 7), 0);
    }

    // Three tasks after the user's own line.
    void InstallTasks() {
        // The user's own line comes first so tests can check that it stays untouched at the top of
        // the tab.
        mCrontab.SetTab("tester", "0 1 * * * backup\n");
        // The task block is opened for the current user, here "tester"; closing it is what
        // installs the changed crontab.
        ZQorScheduledTaskArray* block = OpenCrontabTasks(nullptr);
        ASSERT_NE(block, nullptr);
        Add(block, "Nightly scan", ZQorScheduledTask::kVirusScan, ZQorScheduledTask::kDaily,
            {-1, -1, 2, 30}, 1);
        Add(block, "Updates\x1b[31m", ZQorScheduledTask::kProductUpdate, ZQorScheduledTask::kWeekly,
            {-1, 1, 9, 0}, 0);
        Add(block, "Caf\xc3\xa9", ZQorScheduledTask::kDefragmentation, ZQorScheduledTask::kMonthly,
            {-1, 15, 12, 5}, 1);
        ASSERT_EQ(CloseCrontabTasks(block), 0);
        // Later checks compare only the commands recorded after this point, so the listing and
        // install done by the setup are not counted.
        mCommandsBefore = mCrontab.Commands().size();
    }

    // Returns the crontab commands run since InstallTasks, in the order they ran.
    std::vector<std::string> NewCommands() const {
        const auto& all = mCrontab.Commands();
        return {all.begin() + long(mCommandsBefore), all.end()};
    }

    qor_test::TempRoot mRoot;
    // With the zone set to UTC, the printed local times match the fake clock's UTC time.
    qor_test::ScopedTimeZone mZone{"UTC"};
    QorFakeClock mClock{1715767200};
    QorScopedClock mUseClock;
    QorFakeCrontab mCrontab{std::string("tester")};
    QorScopedCrontab mUseCrontab;
    size_t mCommandsBefore = 0;
};

// At the clock's 10:00, the daily 02:30 task next runs the following day and last ran the same
// morning. The monthly day-15 12:05 task is still ahead that day, so its previous launch lies one
// month back.
TEST_F(QorSchedTool, ListShowsEveryTaskForAPersonAndChangesNothing) {
    InstallTasks();
    CommandRun run = Qorsched({"list"});
    EXPECT_EQ(run.status, kQorSchedExitOK);
    EXPECT_EQ(run.err, "");
    // The launcher path is computed the same way the tool computes it, so the expectation holds
    // under the temporary root.
    std::string launcher = "\"" + QorPath(gLauncherPath) + "\"";
    std::string descriptor = "  7  \"/opt/ombrix/bin/ombrix\"  \"OMBX\"  \"scan\"  \"OMBX\"  "
                             "\"path\" \"/home\"";
    EXPECT_EQ(
        run.out,
        "3 scheduled tasks in the crontab of tester:\n"
        "\n"
        " #  State     Name             Kind             Schedule                    "
        "Next launch           Previous launch       Last launch\n"
        " 1  enabled   Nightly scan     Virus scan       Every day at 02:30          "
        "Thu 2024-05-16 02:30  Wed 2024-05-15 02:30  -\n"
        "    cron line: 30 2 * * * " +
            launcher + descriptor +
            "\n"
            " 2  disabled  Updates\\033[31m  Product update   Every Monday at 09:00       "
            "-                     -                     -\n"
            "    cron line: #0 9 * * 1 " +
            launcher + descriptor +
            "\n"
            " 3  enabled   Caf\xc3\xa9             Defragmentation  Monthly on day 15 at 12:05  "
            "Wed 2024-05-15 12:05  Mon 2024-04-15 12:05  -\n"
            "    cron line: 5 12 15 * * " +
            launcher + descriptor + "\n");
    // A single listing and no install shows that list leaves the crontab as it was.
    EXPECT_EQ(NewCommands(), (std::vector<std::string>{"crontab -l"}));
}

// Without InstallTasks the fake crontab holds nothing for the user.
TEST_F(QorSchedTool, AnEmptyCrontabIsSaidSo) {
    CommandRun run = Qorsched({"list"});
    EXPECT_EQ(run.status, kQorSchedExitOK);
    EXPECT_EQ(run.out, "No scheduled tasks in the crontab of tester.\n");
}

TEST_F(QorSchedTool, EnableDisableAndDeleteChangeOnlyThatTask) {
    InstallTasks();
    CommandRun run = Qorsched({"enable", "2"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_EQ(run.out, "Enabled task 2, \"Updates\\033[31m\".\n");
    std::string tab = *mCrontab.Tab("tester");
    // An enabled entry's cron line starts with a space where a disabled one starts with '#'.
    EXPECT_NE(tab.find("\n 0 9 * * 1 "), std::string::npos);
    // The first 17 characters are exactly the user's own line, so the rewrite kept it in place.
    EXPECT_EQ(tab.substr(0, 17), "0 1 * * * backup\n");

    run = Qorsched({"disable", "1"});
    EXPECT_EQ(run.out, "Disabled task 1, \"Nightly scan\".\n");
    EXPECT_NE(mCrontab.Tab("tester")->find("\n#30 2 * * * "), std::string::npos);

    run = Qorsched({"delete", "3"});
    EXPECT_EQ(run.status, kQorSchedExitOK);
    EXPECT_EQ(run.out, "Deleted task 3, \"Caf\xc3\xa9\".\n");
    // Reading the crontab back confirms what is left: task 1, now disabled, and task 2, now
    // enabled. The caller owns the returned array and deletes it.
    ZQorScheduledTaskArray* block = OpenCrontabTasks(nullptr);
    ASSERT_EQ(block->GetNumItems(), 2u);
    EXPECT_EQ(block->NthValue(0)->mEnabled, 0);
    EXPECT_EQ(block->NthValue(1)->mEnabled, 1);
    delete block;

    // Asking for what already is changes nothing and runs no install.
    size_t commands = mCrontab.Commands().size();
    run = Qorsched({"disable", "1"});
    EXPECT_EQ(run.status, kQorSchedExitOK);
    EXPECT_EQ(run.out, "Task 1, \"Nightly scan\", is already disabled.\n");
    // Only the one "crontab -l" for the listing is added; no install is run.
    EXPECT_EQ(mCrontab.Commands().size(), commands + 1); // the listing only
}

TEST_F(QorSchedTool, WrongUsageIsExplained) {
    InstallTasks();
    // A null err means only the status and the empty stdout are checked for that case.
    struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"frob"},
         kQorSchedExitUsage,
         "qorsched: unknown command \"frob\"\nTry \"qorsched --help\".\n"},
        {{"list", "extra"}, kQorSchedExitUsage, "qorsched: list takes no argument\n"},
        {{"enable"},
         kQorSchedExitUsage,
         "qorsched: enable needs exactly one N: qorsched enable N\n"},
        {{"delete", "1", "2"},
         kQorSchedExitUsage,
         "qorsched: delete needs exactly one N: qorsched delete N\n"},
        {{"disable", "x"},
         kQorSchedExitUsage,
         "qorsched: \"x\" is not a task position; positions are the numbers 1, 2, ... that "
         "qorsched list shows\n"},
        {{"disable", "0"}, kQorSchedExitUsage, nullptr},
        {{"disable", "-1"}, kQorSchedExitUsage, nullptr},
        {{"disable", "1x"}, kQorSchedExitUsage, nullptr},
        {{"disable", "99999999999"}, kQorSchedExitUsage, nullptr},
        {{"delete", "4"},
         kQorSchedExitNoTask,
         "qorsched: there is no task at position 4; your crontab has 3 tasks\n"},
    };
    for (const auto& c : cases) {
        CommandRun run = Qorsched(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0];
        if (c.err) {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(run.out, "");
    }
    // Usage errors are rejected before the crontab is read, so only the out-of-range position 4
    // needed a listing to count the tasks.
    EXPECT_EQ(NewCommands(), (std::vector<std::string>{"crontab -l"})); // for position 4 only

    CommandRun none = Qorsched({});
    EXPECT_EQ(none.status, kQorSchedExitUsage);
    // The usage text goes to stderr with a usage status when no command is given.
    EXPECT_EQ(none.err.substr(0, 45), "Usage: qorsched [-u USER] COMMAND [ARGUMENTS]");
    // Every help spelling prints that same text to stdout and exits with OK.
    for (const char* help : {"--help", "-h", "help"}) {
        CommandRun run = Qorsched({help});
        EXPECT_EQ(run.status, kQorSchedExitOK);
        EXPECT_EQ(run.out, none.err);
    }
}

TEST_F(QorSchedTool, CrontabFailuresEndWithStatusOne) {
    InstallTasks();
    const std::string before = *mCrontab.Tab("tester");
    // The tool joins the two-line crontab message into one line with "; ".
    mCrontab.FailList(QorCrontabStatus::kFailed,
                      "You (tester) are not allowed to use this program (crontab)\nSee crontab(1)");
    CommandRun run = Qorsched({"list"});
    EXPECT_EQ(run.status, kQorSchedExitCrontab);
    EXPECT_EQ(run.err, "qorsched: cannot read your crontab: You (tester) are not allowed to use "
                       "this program (crontab); See crontab(1)\n");

    // The listing works again, so the delete reaches the install step and fails there instead.
    mCrontab.Heal();
    mCrontab.FailInstall("errors in crontab file, can't install.");
    run = Qorsched({"delete", "1"});
    EXPECT_EQ(run.status, kQorSchedExitCrontab);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "qorsched: cannot save your crontab: errors in crontab file, can't install.\n"
              "qorsched: your crontab was not changed\n");
    // The failed install leaves the stored tab byte for byte as it was before.
    EXPECT_EQ(*mCrontab.Tab("tester"), before);
}

// A crontab that another program changes between the command's reading and its saving.
class ChangedMeanwhile : public QorFakeCrontab {
public:
    // On the second listing it swaps in mOthers before answering. The test below shows that delete
    // reads the crontab again before saving, sees the difference and gives up.
    QorCrontabResult List(const char* userName, int outFd, uint64_t maxBytes) override {
        if (++mLists == 2)
            SetTab("tester", mOthers);
        return QorFakeCrontab::List(userName, outFd, maxBytes);
    }
    int mLists = 0;
    std::string mOthers;
};

TEST_F(QorSchedTool, AChangeByAnotherProgramMeanwhileIsNotUndone) {
    InstallTasks();
    // This fake starts as a copy of the installed tab, and the scoped crontab replaces the
    // fixture's for the rest of the test.
    ChangedMeanwhile crontab;
    crontab.SetTab("tester", *mCrontab.Tab("tester"));
    crontab.mOthers = "0 1 * * * backup\n"; // the other program removed every task
    QorScopedCrontab use(&crontab);
    CommandRun run = Qorsched({"delete", "1"});
    EXPECT_EQ(run.status, kQorSchedExitCrontab);
    EXPECT_EQ(run.err, "qorsched: the tasks in your crontab were changed by another program "
                       "meanwhile; run the command again\n"
                       "qorsched: your crontab was not changed\n");
    // The other program's version survives instead of being overwritten by the tool's edited copy.
    EXPECT_EQ(*crontab.Tab("tester"), crontab.mOthers);
}

// Type 1 is monthly, 2 weekly, 3 daily and 4 yearly. A weekday outside 0 to 6, a month outside 1
// to 12 or an unknown type falls back to the numeric wording.
TEST(TaskDescription, SchedulesInWords) {
    struct {
        int16_t type;
        ZQorScheduledTask::TaskTime time;
        const char* words;
    } cases[] = {
        {1, {-1, 15, 12, 5}, "Monthly on day 15 at 12:05"},
        {2, {-1, 0, 7, 0}, "Every Sunday at 07:00"},
        {2, {-1, 9, 7, 0}, "Weekly on day 9 at 07:00"},
        {3, {-1, -1, 23, 59}, "Every day at 23:59"},
        {3, {-1, -1, -1, 30}, "Every day at *:30"},
        {4, {12, 24, 18, 0}, "Yearly on 24 December at 18:00"},
        {4, {13, 1, 0, 0}, "Yearly on day 1 of month 13 at 00:00"},
        {7, {1, 1, 6, 0}, "Schedule type 7 at 06:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QorScheduleText(c.type, c.time), c.words);
}

// Control bytes and bytes that are not valid UTF-8 become backslash octal escapes, while valid
// multibyte characters pass through unchanged. The width counts characters, so five bytes give 4.
TEST(TaskDescription, TextForTheTerminalIsDefused) {
    EXPECT_EQ(QorDisplayText("plain"), "plain");
    EXPECT_EQ(QorDisplayText("Caf\xc3\xa9 \xe2\x82\xac"), "Caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(QorDisplayText("bell\x07 esc\x1b del\x7f"), "bell\\007 esc\\033 del\\177");
    EXPECT_EQ(QorDisplayText("c1 \xc2\x9b"), "c1 \\302\\233");
    EXPECT_EQ(QorDisplayText("bad \xff \xc3 \xe0\x80\x80"), "bad \\377 \\303 \\340\\200\\200");
    EXPECT_EQ(QorDisplayWidth("Caf\xc3\xa9"), 4u);
}

// The cron line list shows is the entry's second line as the save writes it, without its line
// end; a task that cannot be written says so. The texts were made by the first implementation.
TEST(TaskDescription, CronLineIsTheWrittenEntry) {
    qor_test::TempRoot root;
    // Setting QORSCHED_ROOT to /r puts the launcher path under /r, which kLauncher spells out.
    qor_test::ScopedEnv installRoot("QORSCHED_ROOT", std::string("/r"));
    const std::string kLauncher =
        "\"/r/Library/Application Support/Tavrin Solutions Support/Scheduler/taskKicker\"";
    std::string longData;
    // Eighteen runs of ten digits make 180 characters, or 182 with the quotes, to check that long
    // event data is written whole.
    for (int i = 0; i < 18; ++i)
        longData += "0123456789";
    longData = "\"" + longData + "\"";
    // Each case sets one task's fields and gives the exact text expected from QorCronLineText.
    // Options follow the launcher after a '-', then the task ID, the quoted path, creator, event
    // code and event creator, then the raw event data. An executable path the save cannot write
    // gives a fixed placeholder.
    struct Case {
        const char* label;
        int16_t enabled;
        int16_t schedType;
        ZQorScheduledTask::TaskTime time;
        const char* options;
        uint32_t id;
        const char* execPath;
        uint32_t creator;
        std::string eventData;
        std::string line;
    };
    // One case per group of lines:
    // clang-format off
    const Case cases[] = {
        {"daily", 1, 3, {-1, -1, 2, 30}, nullptr, 7, "/opt/x", QorCode("OMBX"),
         "\"path\" \"/home\"",
         " 30 2 * * * " + kLauncher +
             "  7  \"/opt/x\"  \"OMBX\"  \"scan\"  \"OMBX\"  \"path\" \"/home\""},
        {"disabled weekly with options", 0, 2, {-1, 0, 9, 0}, "nu", 4294967295u,
         "/opt/My Apps/\xc3\xa9t\xc3\xa9", QorCode("OM x"), "\"exAG\"  -d0 a=b,c@d:e+f",
         "#0 9 * * 0 " + kLauncher +
             " -nu  4294967295  \"/opt/My Apps/\xc3\xa9t\xc3\xa9\"  \"OM x\"  \"scan\"  "
             "\"OMBX\"  \"exAG\"  -d0 a=b,c@d:e+f"},
        {"yearly without event data", 1, 4, {2, 29, 0, 0}, nullptr, 0, "/odd 'path'",
         QorCode("abcd"), "",
         " 0 0 29 2 * " + kLauncher + "  0  \"/odd 'path'\"  \"abcd\"  \"scan\"  \"OMBX\"  "},
        {"monthly with long data", 1, 1, {-1, 31, 23, 59}, "u", 12, "/x", QorCode("abcd"),
         longData,
         " 59 23 31 * * " + kLauncher + " -u  12  \"/x\"  \"abcd\"  \"scan\"  \"OMBX\"  " +
             longData},
        {"unwritable", 1, 3, {-1, -1, 2, 30}, nullptr, 7, "/tmp/$(touch X)", QorCode("OMBX"), "d",
         "(cannot be written)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh task for each case keeps fields from an earlier case out of the next line.
        ZQorScheduledTask* task = NewScheduledTask(nullptr);
        SetTaskEnabled(task, c.enabled);
        SetTaskEventType(task, ZQorScheduledTask::kVirusScan);
        (void)SetTaskName(task, "Caf\xc3\xa9 \"x\"", 8, 1);
        (void)SetEvent(task, QorCode("scan"), QorCode("OMBX"), c.eventData.c_str());
        (void)SetEventLauncher(task, c.creator, c.execPath);
        SetTaskScheduleTime(task, &c.time.month, &c.time.day, &c.time.hour, &c.time.minute);
        SetTaskScheduleType(task, c.schedType);
        if (c.options)
            (void)SetSchedArgs(task, c.options);
        // The ID set here is the number printed after the options, 4294967295 showing the full
        // unsigned 32-bit range.
        task->SetTaskID(c.id);
        EXPECT_EQ(QorCronLineText(task), c.line) << c.label;
        // The task is released explicitly because nothing else owns it.
        task->Release();
    }
}

} // namespace
