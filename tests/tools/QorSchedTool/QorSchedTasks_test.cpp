// qorsched add, edit, export and apply: the tasks they write, compared with the lines the task
// editors write, their refusals, and apply's promises (idempotent, restores, prunes, keeps
// concurrent changes).

#include "Clock.h"
#include "CommandRun.h"
#include "CrontabFake.h"
#include "ForkedStep.h"
#include "InstallRoot.h"
#include "QorProducts.h"
#include "QorSchedCommands.h"
#include "QorTaskKind.h"
#include "ScopedEnv.h"
#include "TempRoot.h"
#include "TestFiles.h"
#include "UserIDs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using qor_test::CommandRun;

CommandRun Qorsched(std::vector<std::string> args) {
    return qor_test::RunCommandMain(RunQorSched, "qorsched", std::move(args));
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

constexpr char kBanner[] = "#ZovE\tVERSION = 1.0.0\n"
                           "#QORVANIX SCHEDULER CRON ENTRIES.  THESE ENTRIES ARE AUTOMATICALLY "
                           "GENERATED\n"
                           "#PLEASE DO NOT EDIT.\n";
constexpr char kTrailer[] = "#ZovE END QORVANIX CRON ENTRIES\n";
constexpr char kKicker[] =
    "\"ROOT/Library/Application Support/Tavrin Solutions Support/Scheduler/taskKicker\"";

// Every product installed in a temporary root (the command-line scanner, so scans get -n), an
// in-memory crontab of "tester" with one line of the user's own.
class QorSchedTasks : public testing::Test {
protected:
    QorSchedTasks() : mUseClock(&mClock), mUseCrontab(&mCrontab) {
        for (const char* path : {kTimedSweeperPath, kDiskmatePath, kRenovixPath, kDensorPath})
            qor_test::WriteFile(QorPath(path), "#!/bin/sh\n", 0755);
        mCrontab.SetTab("tester", "MAILTO=me\n");
    }

    std::string Root() const { return std::filesystem::canonical(mRoot.Path()).string(); }
    std::string Tab() const { return *mCrontab.Tab("tester"); }
    // The crontab holding the user's line and these task lines ("ROOT" = the root).
    std::string TabWith(const std::vector<std::string>& lines) const {
        std::string tab = std::string("MAILTO=me\n") + kBanner;
        for (const std::string& line : lines)
            tab += Replace(line, "ROOT", Root()) + "\n";
        return tab + kTrailer;
    }
    std::string WriteTaskFile(const std::string& text) {
        const std::string path = mRoot.Path() + "/tasks" + std::to_string(mFiles++) + ".json";
        qor_test::WriteFile(path, text);
        return path;
    }

    qor_test::TempRoot mRoot;
    qor_test::ScopedTimeZone mZone{"UTC"};
    QorFakeClock mClock{1715767200};
    QorScopedClock mUseClock;
    QorFakeCrontab mCrontab{std::string("tester")};
    QorScopedCrontab mUseCrontab;
    int mFiles = 0;
};

// The lines the product editors write for these entries (the editors' own expected lines).
TEST_F(QorSchedTasks, AddWritesExactlyTheLinesOfTheEditor) {
    struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"scan", "--name", "Sunday scan", "--weekly", "sun", "03:15", "--target",
          "ROOT/Shared Files"},
         {"# Enc=1 Name=\"Sunday scan\"  EvType1=2 EvType2=0 Sched=2 ",
          std::string(" 15 3 * * 0 ") + kKicker +
              " -n  0  \"ROOT/Library/Application Support/Tavrin Solutions "
              "Support/Tavrin Ombrix/timedSweeper\"  \"    \"  \"OMsi\"  \"SCae\"  "
              "\"path\" \"ROOT/Shared Files\""}},
        {{"update", "--name", "Definitions", "--monthly", "28", "03:15", "--product",
          "definitions"},
         {"# Enc=1 Name=Definitions  EvType1=1 EvType2=0 Sched=1 ",
          std::string(" 15 3 28 * * ") + kKicker +
              " -u  0  \"ROOT/Applications/Tavrin "
              "Solutions/Renovix.app/Contents/MacOS/Renovix\"  \"    \"  \"oapp\"  "
              "\"aevt\"  \"exAG\" \"-update RVdf\""}},
        {{"snapshot", "--name", "Nightly", "--daily", "03:15"},
         {"# Enc=1 Name=Nightly  EvType1=3 EvType2=0 Sched=3 ",
          std::string(" 15 3 * * * ") + kKicker +
              "  0  \"ROOT/Library/Application Support/Tavrin Solutions "
              "Support/Tavrin Gearbox/Tavrin Diskmate\"  \"    \"  \"oapp\"  "
              "\"aevt\"  \"exAG\"  \"-d0\""}},
        {{"defrag", "--name", "Year end", "--yearly", "12-24", "03:15"},
         {"# Enc=1 Name=\"Year end\"  EvType1=4 EvType2=0 Sched=4 ",
          std::string(" 15 3 24 12 * ") + kKicker +
              "  0  \"ROOT/Library/Application Support/Tavrin Solutions "
              "Support/Tavrin Gearbox/Tavrin Densor\"  \"    \"  \"oapp\"  "
              "\"aevt\"  \"exAG\"  \"-d0\""}},
    };
    for (auto& c : cases) {
        mCrontab.SetTab("tester", "MAILTO=me\n");
        std::vector<std::string> args = {"add"};
        for (const std::string& arg : c.args)
            args.push_back(Replace(arg, "ROOT", Root()));
        CommandRun run = Qorsched(args);
        EXPECT_EQ(run.status, kQorSchedExitOK) << c.args[0] << ": " << run.err;
        EXPECT_EQ(Tab(), TabWith(c.lines)) << c.args[0];
    }
    mCrontab.SetTab("tester", "MAILTO=me\n");
    CommandRun run =
        Qorsched({"add", "snapshot", "--name", "Off", "--daily", "03:15", "--disabled"});
    EXPECT_EQ(run.out, "Added task 1, \"Off\": Every day at 03:15 (disabled).\n");
    EXPECT_NE(Tab().find("\n#15 3 * * * "), std::string::npos);
}

TEST(QorTaskKinds, OnlyTheCommandLineScannerGetsTheNoInteractionOption) {
    EXPECT_STREQ(QorKindDescriptorFor(QorTaskKind::kVirusScan, kTimedSweeperPath).schedArgs, "n");
    EXPECT_EQ(QorKindDescriptorFor(QorTaskKind::kVirusScan, kWardlinePath).schedArgs, nullptr);
    EXPECT_STREQ(QorKindDescriptorFor(QorTaskKind::kProductUpdate, kRenovixPath).schedArgs, "u");
    EXPECT_EQ(QorKindDescriptorFor(QorTaskKind::kSnapshot, kDiskmatePath).schedArgs, nullptr);
}

TEST_F(QorSchedTasks, RefusalsSayWhyAndChangeNothing) {
    const std::string tooLongName(127, 'x');
    struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"add"},
         kQorSchedExitUsage,
         "qorsched: add needs a kind: qorsched add KIND (scan, update, snapshot or defrag); "
         "qorsched add --help says more\n"},
        {{"add", "backup", "--daily", "01:00"},
         kQorSchedExitUsage,
         "qorsched: \"backup\" is not a kind of task; use scan, update, snapshot or defrag\n"},
        {{"add", "snapshot", "--name", "S"},
         kQorSchedExitUsage,
         "qorsched: add needs a schedule: --daily HH:MM, --weekly DAY HH:MM, --monthly D HH:MM "
         "or --yearly MM-DD HH:MM\n"},
        {{"add", "snapshot", "--name", "S", "--daily", "24:00"},
         kQorSchedExitUsage,
         "qorsched: \"24:00\" is not a time of day; write it as HH:MM, from 00:00 to 23:59\n"},
        {{"add", "snapshot", "--name", "S", "--weekly", "sun"},
         kQorSchedExitUsage,
         "qorsched: --weekly needs a day and a time: --weekly DAY HH:MM\n"},
        {{"add", "snapshot", "--name", "S", "--weekly", "sonday", "01:00"},
         kQorSchedExitUsage,
         "qorsched: \"sonday\" is not a day of the week; use sun, mon, tue, wed, thu, fri or "
         "sat\n"},
        {{"add", "snapshot", "--name", "S", "--monthly", "31", "01:00"},
         kQorSchedExitUsage,
         "qorsched: \"31\" is not a day for a monthly task; use 1 to 28, the days every month "
         "has\n"},
        {{"add", "snapshot", "--name", "S", "--yearly", "02-30", "01:00"},
         kQorSchedExitUsage,
         "qorsched: \"02-30\" is not a date; write it as MM-DD, like 12-24\n"},
        {{"add", "snapshot", "--name", "S", "--daily", "01:00", "--daily", "02:00"},
         kQorSchedExitUsage,
         "qorsched: give one schedule only\n"},
        {{"add", "snapshot", "--name", "S", "--daily", "01:00", "--target", "/home"},
         kQorSchedExitUsage,
         "qorsched: --target is for scan tasks only\n"},
        {{"add", "scan", "--name", "S", "--daily", "01:00", "--product", "all"},
         kQorSchedExitUsage,
         "qorsched: --product is for update tasks only\n"},
        {{"add", "snapshot", "--daily", "01:00"},
         kQorSchedExitRefused,
         "qorsched: no name entered for the task; you must enter a task name (--name NAME) to "
         "save the task\n"},
        {{"add", "snapshot", "--name", tooLongName, "--daily", "01:00"},
         kQorSchedExitRefused,
         "qorsched: the task name is too long; a task keeps at most 126 bytes of its name\n"},
        {{"add", "scan", "--name", "S", "--daily", "01:00"},
         kQorSchedExitRefused,
         "qorsched: no scan selection made; you must select something to scan (--target "
         "PATH)\n"},
        {{"add", "scan", "--name", "S", "--daily", "01:00", "--target", "/home/$(reboot)"},
         kQorSchedExitRefused,
         "qorsched: the scan target cannot be scheduled: its path contains a character that "
         "cannot be stored safely in the crontab (a double quote, a dollar sign, a backquote, a "
         "backslash, a percent sign or a control character)\n"},
        {{"add", "scan", "--name", "S", "--daily", "01:00", "--target",
          "/" + std::string(250, 'x')},
         kQorSchedExitRefused,
         "qorsched: the scan target's path is too long; choose a disk, folder or file with a "
         "path of at most 246 bytes\n"},
        {{"add", "scan", "--name", "S", "--daily", "01:00", "--target", "home"},
         kQorSchedExitRefused,
         "qorsched: the scan target \"home\" is not a full path; start it with /\n"},
        {{"add", "update", "--name", "S", "--daily", "01:00", "--product", "everything"},
         kQorSchedExitRefused,
         "qorsched: \"everything\" is not a product to update; use one of all, definitions, "
         "ombrix, gearbox, palisade, veilguard, renovix\n"},
        {{"add", "update", "--name", "S", "--daily", "01:00", "--product", "palisade"},
         kQorSchedExitRefused,
         "qorsched: Tavrin Palisade is not installed, so its updates cannot be scheduled\n"},
        {{"edit", "1", "--target", "/home"},
         kQorSchedExitNoTask,
         "qorsched: there is no task at position 1; your crontab has 0 tasks\n"},
    };
    for (const auto& c : cases) {
        CommandRun run = Qorsched(c.args);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Tab(), "MAILTO=me\n");
    }

    std::filesystem::remove(QorPath(kDensorPath));
    CommandRun run = Qorsched({"add", "defrag", "--name", "D", "--daily", "01:00"});
    EXPECT_EQ(run.status, kQorSchedExitRefused);
    EXPECT_EQ(run.err, "qorsched: Defragment Files tasks cannot be scheduled: their product is "
                       "not installed\n");
}

TEST_F(QorSchedTasks, EditChangesOnlyTheGivenEntries) {
    ASSERT_EQ(
        Qorsched({"add", "scan", "--name", "Home", "--daily", "02:30", "--target", "/home"}).status,
        kQorSchedExitOK);
    ASSERT_EQ(Qorsched({"add", "update", "--name", "Upd", "--weekly", "mon", "09:00"}).status,
              kQorSchedExitOK);
    const std::string before = Tab();

    CommandRun run = Qorsched({"edit", "1", "--monthly", "15", "04:05", "--disabled"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_EQ(run.out, "Changed task 1, \"Home\": Monthly on day 15 at 04:05 (disabled).\n");
    std::string expected = Replace(before, "\n 30 2 * * * ", "\n#5 4 15 * * ");
    expected = Replace(expected, "Sched=3 ", "Sched=1 ");
    EXPECT_EQ(Tab(), expected);

    run = Qorsched({"edit", "2", "--product", "gearbox", "--name", "Gearbox"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_NE(Tab().find("Name=Gearbox "), std::string::npos);
    EXPECT_NE(Tab().find("\"exAG\" \"-update RVtg\""), std::string::npos);

    const std::string now = Tab();
    run = Qorsched({"edit", "2", "--weekly", "mon", "09:00"});
    EXPECT_EQ(run.out, "Task 2, \"Gearbox\", is unchanged.\n");
    run = Qorsched({"edit", "2", "--target", "/home"});
    EXPECT_EQ(run.status, kQorSchedExitUsage);
    EXPECT_EQ(run.err, "qorsched: --target is for scan tasks only\n");
    run = Qorsched({"edit", "1", "--name", ""});
    EXPECT_EQ(run.status, kQorSchedExitRefused);
    EXPECT_EQ(Tab(), now);
}

constexpr char kTaskFile[] = R"({
  "qorsched-tasks": 1,
  "tasks": [
    {
      "name": "Nightly scan",
      "kind": "scan",
      "schedule": "daily 02:30",
      "enabled": true,
      "target": "/home"
    },
    {
      "name": "Updates",
      "kind": "update",
      "schedule": "weekly mon 09:00",
      "enabled": false,
      "product": "all"
    },
    {
      "name": "Snapshot",
      "kind": "snapshot",
      "schedule": "monthly 15 12:05",
      "enabled": true
    },
    {
      "name": "Year end",
      "kind": "defrag",
      "schedule": "yearly 12-24 18:00",
      "enabled": true
    }
  ]
}
)";

TEST_F(QorSchedTasks, ApplyMakesTheTasksEqualToTheFileOnce) {
    const std::string file = WriteTaskFile(kTaskFile);
    CommandRun run = Qorsched({"apply", file, "--dry-run"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_EQ(run.out, "Would add \"Nightly scan\".\nWould add \"Updates\".\n"
                       "Would add \"Snapshot\".\nWould add \"Year end\".\n");
    EXPECT_EQ(Tab(), "MAILTO=me\n");

    run = Qorsched({"apply", file});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_EQ(
        run.out,
        "Added \"Nightly scan\".\nAdded \"Updates\".\nAdded \"Snapshot\".\nAdded \"Year end\".\n");
    const std::string applied = Tab();

    // Export writes the file back as it was; applying it again changes nothing.
    run = Qorsched({"export", "--json"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_EQ(run.out, kTaskFile);
    const size_t commands = mCrontab.Commands().size();
    run = Qorsched({"apply", WriteTaskFile(run.out)});
    EXPECT_EQ(run.status, kQorSchedExitOK);
    EXPECT_EQ(run.out, "No change.\n");
    EXPECT_EQ(Tab(), applied);
    EXPECT_EQ(mCrontab.Commands().size(), commands + 1); // listed, never installed

    // A hand edit (time, state and scan target) and another task are undone or left alone.
    std::string edited = Replace(applied, "\n 30 2 * * * ", "\n#0 5 * * * ");
    edited = Replace(edited, "\"path\" \"/home\"", "\"path\" \"/tmp\"");
    mCrontab.SetTab("tester", edited);
    ASSERT_EQ(Qorsched({"add", "snapshot", "--name", "Extra", "--daily", "01:00"}).status, 0);
    run = Qorsched({"apply", file});
    EXPECT_EQ(run.out, "Changed \"Nightly scan\": schedule, enabled, target.\n"
                       "1 task not in the file is left as it is (--prune deletes it).\n");
    run = Qorsched({"apply", file, "--prune"});
    EXPECT_EQ(run.out, "Removed \"Extra\".\n");
    EXPECT_EQ(Tab(), applied);
}

TEST_F(QorSchedTasks, ApplyRefusesABadFileAndChangesNothing) {
    struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"{", "it is not JSON"},
        {"[]", "it is not a task file: it needs \"qorsched-tasks\" and \"tasks\""},
        {R"({"qorsched-tasks": 2, "tasks": []})", "its format version is not 1"},
        {R"({"qorsched-tasks": 1, "tasks": [{"name": "A", "kind": "snapshot"}]})",
         "task 1: \"schedule\" is missing"},
        {R"({"qorsched-tasks": 1, "tasks": [{"name": "A", "kind": "snapshot",
             "schedule": "daily 01:00", "shedule": "x"}]})",
         "task 1: unknown key \"shedule\""},
        {R"({"qorsched-tasks": 1, "tasks": [
             {"name": "A", "kind": "snapshot", "schedule": "daily 01:00"},
             {"name": "A", "kind": "defrag", "schedule": "daily 01:00"}]})",
         "task 2: the name \"A\" is used twice; names are the tasks' keys and must differ"},
        {R"({"qorsched-tasks": 1, "tasks": [{"name": "A", "kind": "snapshot",
             "schedule": "daily 01:00", "target": "/home"}]})",
         "task 1: \"target\" belongs to scan tasks only"},
        {R"({"qorsched-tasks": 1, "tasks": [{"name": "A", "kind": "scan",
             "schedule": "daily 01:00", "target": "/a\"b"}]})",
         "task 1, \"A\": the scan target cannot be scheduled: its path contains a character that "
         "cannot be stored safely in the crontab (a double quote, a dollar sign, a backquote, a "
         "backslash, a percent sign or a control character)"},
    };
    for (const auto& c : cases) {
        const std::string file = WriteTaskFile(c.text);
        CommandRun run = Qorsched({"apply", file});
        EXPECT_EQ(run.status, kQorSchedExitRefused);
        EXPECT_EQ(run.err, "qorsched: cannot apply " + file + ": " + c.why + "\n");
        EXPECT_EQ(Tab(), "MAILTO=me\n");
    }
}

TEST_F(QorSchedTasks, OnlyTheSuperUserWorksOnAnotherUsersCrontab) {
    QorFakeUserIDs ids(1000, 1000);
    QorScopedUserIDs useIDs(&ids);
    CommandRun run = Qorsched({"-u", "nobody", "list"});
    EXPECT_EQ(run.status, kQorSchedExitUsage);
    EXPECT_EQ(run.err, "qorsched: only the super-user may use -u\n");
}

} // namespace

namespace {

// The command the fleet example's playbook runs, with the example's own task file.
TEST_F(QorSchedTasks, FleetExampleAppliesOnce) {
    CommandRun run = Qorsched({"apply", "--prune", QORSCHED_FLEET_TASKS});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_EQ(run.out,
              "Added \"Nightly scan\".\nAdded \"Definitions\".\nAdded \"Weekly snapshot\".\n");
    run = Qorsched({"apply", "--prune", QORSCHED_FLEET_TASKS});
    EXPECT_EQ(run.out, "No change.\n");
    EXPECT_EQ(Qorsched({"export"}).out, qor_test::ReadFile(QORSCHED_FLEET_TASKS));
}

} // namespace
