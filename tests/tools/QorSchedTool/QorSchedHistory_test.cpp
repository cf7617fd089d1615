// qorsched history and the last launch in qorsched list, for people and, with --json, for
// scripts.

#include "Clock.h"
#include "CommandRun.h"
#include "CrontabFake.h"
#include "CrontabTasks.h"
#include "FourCharCode.h"
#include "LaunchJournal.h"
#include "QorSchedCommands.h"
#include "ScopedEnv.h"
#include "Spawn.h"
#include "TempRoot.h"
#include "TestFiles.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using qor_test::CommandRun;

// Runs qorsched's main in this process with these arguments and returns the exit status and the
// captured output and error text.
CommandRun Qorsched(std::vector<std::string> args) {
    return qor_test::RunCommandMain(RunQorSched, "qorsched", std::move(args));
}

constexpr int64_t k0900 = 1715763600; // Wednesday 15 May 2024, 09:00 UTC

// Two scans of the same product, told apart by their targets, and a journal that holds
// launches of them and of a task since deleted.
class QorSchedHistory : public testing::Test {
protected:
    // Adds the two scans as tasks 1 and 2 in this order, builds a launch record from each task's
    // descriptor while the task block is open, and appends the journal below. All times are
    // offsets from k0900.
    QorSchedHistory() : mUseClock(&mClock), mUseCrontab(&mCrontab) {
        ZQorScheduledTaskArray* block = OpenCrontabTasks(nullptr);
        for (const char* target : {"/home", "/srv"}) {
            ZQorScheduledTask* task = NewScheduledTask(nullptr);
            SetTaskEnabled(task, 1);
            SetTaskEventType(task, ZQorScheduledTask::kVirusScan);
            const std::string name = std::string("Scan ") + target;
            (void)SetTaskName(task, name.c_str(), int16_t(name.size()), 1);
            const std::string data = std::string("\"path\" \"") + target + "\"";
            (void)SetEvent(task, QorCode("scan"), QorCode("OMBX"), data.c_str());
            (void)SetEventLauncher(task, QorCode("OMBX"), "/opt/ombrix/bin/Tavrin Ombrix");
            int16_t every = -1, hour = 9, minute = 0;
            SetTaskScheduleTime(task, &every, &every, &hour, &minute);
            SetTaskScheduleType(task, ZQorScheduledTask::kDaily);
            // Every task gets ID 0, which the JSON check expects as task_id.
            EXPECT_EQ(AddScheduledTask(block, task, 0), 0);
        }
        mHome = QorMakeLaunchRecord(*block->NthValue(0)->GetTaskDescriptor(),
                                    QorLaunchStarter::kCron, QorLaunchState::kStarted);
        mSrv = QorMakeLaunchRecord(*block->NthValue(1)->GetTaskDescriptor(),
                                   QorLaunchStarter::kCron, QorLaunchState::kStarted);
        EXPECT_EQ(CloseCrontabTasks(block), 0);
        // A copy of the /home record under a key that no task in the crontab has, so its launch is
        // listed as "(no longer in your crontab)" with "-" for its position.
        mGone = mHome;
        mGone.taskKey = "00000000000000ff";

        // 86400 seconds is one day, so this launch is listed one day before the others, at 09:00.
        Append(mGone, k0900 - 86400, QorLaunchStarter::kCron, QorLaunchState::kStarted, 0);
        Append(mGone, k0900 - 86400, QorLaunchStarter::kCron, QorLaunchState::kDone, 0);
        Append(mHome, k0900, QorLaunchStarter::kCron, QorLaunchState::kStarted, 0);
        // A start followed by a done record with result 0 is shown as "Delivered to Tavrin
        // Ombrix".
        Append(mHome, k0900, QorLaunchStarter::kCron, QorLaunchState::kDone, 0);
        // Left for the next login, and failed there.
        Append(mSrv, k0900, QorLaunchStarter::kCron, QorLaunchState::kStarted, 0);
        Append(mSrv, k0900, QorLaunchStarter::kCron, QorLaunchState::kLeftForNextLogin, 1003);
        // 1800 seconds later, at 09:30, the secondary launcher takes over. History still lists
        // these four records as one launch at 09:00, "cron, then at login", with the final result
        // -600.
        Append(mSrv, k0900 + 1800, QorLaunchStarter::kSecondaryLauncher, QorLaunchState::kStarted,
               0);
        Append(mSrv, k0900 + 1800, QorLaunchStarter::kSecondaryLauncher, QorLaunchState::kDone,
               -600);
        // 3000 seconds after 09:00 is 09:50, the newest launch; its result -43 is shown as "is not
        // installed", and it is started by "fire".
        Append(mHome, k0900 + 3000, QorLaunchStarter::kQorschedFire, QorLaunchState::kStarted, 0);
        Append(mHome, k0900 + 3000, QorLaunchStarter::kQorschedFire, QorLaunchState::kDone, -43);
    }

    // record is taken by value, so changing its time, starter, state and result leaves the
    // fixture's templates as they are.
    static void Append(QorLaunchRecord record, int64_t time, QorLaunchStarter starter,
                       QorLaunchState state, int32_t result) {
        record.time = time;
        record.startedBy = starter;
        record.state = state;
        record.result = result;
        ASSERT_EQ(QorAppendLaunchRecord(record), 0);
    }

    qor_test::TempRoot mRoot{{.withHome = true}};
    // With the time zone set to UTC, the local times in the output equal the UTC times of the
    // records.
    qor_test::ScopedTimeZone mZone{"UTC"};
    // The clock reads 10:00, after every launch, so the last run of each daily 09:00 task was
    // today at 09:00 and the next is tomorrow at 09:00.
    QorFakeClock mClock{k0900 + 3600};
    QorScopedClock mUseClock;
    QorFakeCrontab mCrontab{std::string("tester")};
    QorScopedCrontab mUseCrontab;
    QorLaunchRecord mHome, mSrv, mGone;
};

// Newest first is the 09:50 fire, then the /srv and /home launches at 09:00, then the deleted
// task's launch one day earlier.
TEST_F(QorSchedHistory, ShowsEveryLaunchNewestFirstInWords) {
    CommandRun run = Qorsched({"history"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Launches in the journal of tester, newest first:\n"
              "\n"
              " When              #  Task                         Started by           Result\n"
              " 2024-05-15 09:50  1  Scan /home                   qorsched fire        "
              "Tavrin Ombrix is not installed (error -43)\n"
              " 2024-05-15 09:00  2  Scan /srv                    cron, then at login  "
              "Tavrin Ombrix could not be reached (error -600)\n"
              " 2024-05-15 09:00  1  Scan /home                   cron                 "
              "Delivered to Tavrin Ombrix\n"
              " 2024-05-14 09:00  -  (no longer in your crontab)  cron                 "
              "Delivered\n");
}

TEST_F(QorSchedHistory, OneTaskAndItsErrors) {
    // With a position, only the launches of that task are listed, and the columns narrow to fit
    // its name.
    CommandRun run = Qorsched({"history", "2"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_EQ(run.out, "Launches of task 2, newest first:\n"
                       "\n"
                       " When              #  Task       Started by           Result\n"
                       " 2024-05-15 09:00  2  Scan /srv  cron, then at login  "
                       "Tavrin Ombrix could not be reached (error -600)\n");
    // Each refusal must give its exit status and message and write nothing to standard output.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"history", "3"},
         kQorSchedExitNoTask,
         "qorsched: there is no task at position 3; your crontab has 2 tasks\n"},
        {{"history", "x"},
         kQorSchedExitUsage,
         "qorsched: \"x\" is not a task position; positions are the numbers 1, 2, ... that "
         "qorsched list shows\n"},
        {{"history", "1", "2"},
         kQorSchedExitUsage,
         "qorsched: history takes at most one argument: qorsched history [N]\n"},
        {{"fire", "1", "--json"},
         kQorSchedExitUsage,
         "qorsched: --json is for list and history only\n"},
    };
    for (const Case& c : cases) {
        CommandRun failed = Qorsched(c.args);
        // c.args[1] is printed to tell the cases apart; every case has at least two arguments.
        EXPECT_EQ(failed.status, c.status) << c.args[1];
        EXPECT_EQ(failed.err, c.err);
        EXPECT_EQ(failed.out, "");
    }
}

TEST_F(QorSchedHistory, ListShowsTheLastLaunch) {
    CommandRun run = Qorsched({"list"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    EXPECT_NE(run.out.find("  Last launch\n"), std::string::npos) << run.out;
    // The /home task's last launch is the 09:50 fire that failed with -43, and the /srv task's is
    // the 09:00 launch that ended with -600.
    EXPECT_NE(run.out.find("Wed 2024-05-15 09:50, failed (-43)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Wed 2024-05-15 09:00, failed (-600)\n"), std::string::npos) << run.out;
}

// Both commands' JSON, read by Python's json module as a script would.
TEST_F(QorSchedHistory, JsonIsReadByPython) {
    CommandRun history = Qorsched({"history", "--json"});
    // --json goes before the command here and after it above, so both places are exercised.
    CommandRun list = Qorsched({"--json", "list"});
    ASSERT_EQ(history.status, kQorSchedExitOK) << history.err;
    ASSERT_EQ(list.status, kQorSchedExitOK) << list.err;
    const std::string historyFile = mRoot.Path() + "/history.json";
    const std::string listFile = mRoot.Path() + "/list.json";
    // The script reads both documents from files whose paths are passed as its arguments.
    qor_test::WriteFile(historyFile, history.out);
    qor_test::WriteFile(listFile, list.out);
    const char* script = R"py(
import json, sys
history = json.load(open(sys.argv[1]))
assert history["version"] == 1 and history["user"] == "tester", history
launches = history["launches"]
assert [l["time"] for l in launches] == sorted([l["time"] for l in launches], reverse=True)
assert [l["name"] for l in launches] == ["Scan /home", "Scan /srv", "Scan /home", None], launches
srv = launches[1]
assert srv == {"time": 1715763600, "local_time": "2024-05-15 09:00:00", "started_by": "cron",
               "performed_by": "secondary", "state": "done", "result": -600,
               "outcome": "failed",
               "message": "Tavrin Ombrix could not be reached (error -600)",
               "task_key": srv["task_key"], "task_id": 0, "position": 2, "name": "Scan /srv"}, srv
assert len(srv["task_key"]) == 16 and launches[3]["position"] is None
tasks = json.load(open(sys.argv[2]))["tasks"]
assert [t["name"] for t in tasks] == ["Scan /home", "Scan /srv"]
home = tasks[0]
assert home["position"] == 1 and home["enabled"] is True and home["kind"] == "Virus scan"
assert home["next_launch"] == "2024-05-16 09:00" and home["previous_launch"] == "2024-05-15 09:00"
assert home["executable"] == "/opt/ombrix/bin/Tavrin Ombrix"
assert home["task_key"] == launches[0]["task_key"]
assert home["last_launch"]["outcome"] == "failed" and home["last_launch"]["result"] == -43
assert home["last_launch"]["started_by"] == "fire"
assert tasks[1]["last_launch"]["performed_by"] == "secondary"
print("ok")
)py";
    int status = -1;
    // QorSpawnAndWait returning 0 means Python was started and waited for; status then holds its
    // exit status, which is not 0 when an assertion fails.
    ASSERT_EQ(
        QorSpawnAndWait({"/usr/bin/python3", "-c", script, historyFile, listFile}, {}, &status), 0);
    EXPECT_EQ(status, 0) << history.out << list.out;
}

TEST_F(QorSchedHistory, NoLaunchesYet) {
    // A second root made after the fixture's; the fixture's launches must not be listed here.
    qor_test::TempRoot fresh{{.withHome = true}};
    CommandRun run = Qorsched({"history"});
    EXPECT_EQ(run.out, "No launches in the journal of tester yet.\n");
    run = Qorsched({"history", "--json"});
    // An empty journal still gives a complete document, with an empty launches array.
    EXPECT_EQ(run.out, "{\"version\": 1, \"user\": \"tester\", \"launches\": []}\n");
}

} // namespace
