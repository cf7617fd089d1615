// The launcher command's main flow, with a launcher whose steps answer as each test says, the
// console user, the user IDs and the log replaced, and the hand-off working on a temporary
// home folder with a secondary launcher that only notes that it was opened.

#include "ConsoleUser.h"
#include "KickerTestSupport.h"
#include "LaunchJournal.h"
#include "LaunchServices.h"
#include "LoginItems.h"
#include "SystemLog.h"
#include "TaskKey.h"
#include "TaskKicker.h"
#include "UserIDs.h"
#include "ZMachOAppleEventDescriptor.h"
#include "ZQorScheduledTaskLauncher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <syslog.h>

using namespace kicker_test;
using namespace QorTaskKicker;

namespace {

/// What the launcher's steps answer.
struct Script {
    // Read only by IsLaunchable, which answers true when this is set and the mask asked for
    // includes kIsMachoBinary; false makes the command treat the target as a bundle and hand it
    // off.
    bool plainExecutable = true;
    // IsLaunched's answer: true lets the command skip LaunchTheApp and go straight to BuildEvent.
    bool running = false;
    // Returned by both LaunchTheApp and LaunchTheAppAsNewInstance; a non-zero value stops the run
    // before any event is built.
    OSStatus launch = 0;
    // Written through LaunchTheAppAsNewInstance's out pointer; under -n the command passes it on
    // to BuildEvent, so buildPids shows 4711.
    pid_t newInstance = 4711;
    // Needs at least one entry, since BuildEvent indexes size() - 1.
    std::vector<OSStatus> builds = {0}; // one per call; the last one repeats
    // DoEvent returns this only when the latest BuildEvent succeeded, otherwise -1.
    OSStatus send = 0;
};

/// What the launcher was asked, in order.
struct Calls {
    // Names of the overridden steps in call order, compared whole against expected sequences.
    std::vector<std::string> steps;
    // The pid each BuildEvent received: 0 for a product addressed without a process ID, the new
    // instance's pid under -n.
    std::vector<pid_t> buildPids;
    // Effective user ID in force at each build, read through QorCurrentUserIDs, so a test can tell
    // which build ran under the retry's ID.
    std::vector<uid_t> buildEffectiveIDs;
};

// Each launch step is overridden to note its name in Calls and answer from its own copy of a
// Script, so the command's flow can be checked without a real product.
class ScriptedLauncher : public ZQorScheduledTaskLauncher {
public:
    // The script is copied at construction, so later changes to the fixture's Script only affect
    // launchers made afterwards; calls is not owned and must outlive the launcher.
    ScriptedLauncher(int argc, char** argv, const Script& script, Calls* calls)
        : ZQorScheduledTaskLauncher(argc, argv), mScript(script), mCalls(calls) {}

    bool IsLaunchable(uint32_t mask) override {
        Note("IsLaunchable");
        // A bundle mask without kIsMachoBinary always gets false, even when plainExecutable is
        // set.
        return mScript.plainExecutable && (mask & kIsMachoBinary);
    }
    bool IsLaunched() override {
        Note("IsLaunched");
        return mScript.running;
    }
    OSStatus LaunchTheApp() override {
        Note("LaunchTheApp");
        return mScript.launch;
    }
    OSStatus LaunchTheAppAsNewInstance(pid_t* outPid) override {
        Note("LaunchTheAppAsNewInstance");
        *outPid = mScript.newInstance;
        return mScript.launch;
    }
    // Answers from builds in turn and records the pid and effective ID first, so failed builds are
    // recorded too.
    OSStatus BuildEvent(pid_t pid) override {
        Note("BuildEvent");
        mCalls->buildPids.push_back(pid);
        mCalls->buildEffectiveIDs.push_back(QorCurrentUserIDs().EffectiveUserID());
        // Clamps to the last entry: with builds {1005, 0} the first call answers 1005 and the
        // second and any later call 0.
        size_t call = std::min(mBuilds++, mScript.builds.size() - 1);
        // Only the latest build counts: a failing retry after a success makes DoEvent answer -1
        // again.
        mBuilt = mScript.builds[call] == 0;
        return mScript.builds[call];
    }
    OSStatus DoEvent() override {
        Note("DoEvent");
        return mBuilt ? mScript.send : -1;
    }

private:
    // Appends to the shared Calls, which the fixture resets between runs.
    void Note(const char* step) { mCalls->steps.push_back(step); }

    Script mScript;
    Calls* mCalls;
    // Counts BuildEvent calls on this launcher only; a new launcher per run starts again at the
    // first scripted status.
    size_t mBuilds = 0;
    bool mBuilt = false;
};

// Each replaced service is a fake declared before the scoped object that installs it, so the
// scoped object is destroyed first and restores the real service while the fake still exists.
class TaskKicker : public ::testing::Test {
protected:
    // Each test starts with a secondary launcher that only notes being opened, so hand-offs can be
    // checked through mRoot.Opened().
    void SetUp() override { mRoot.InstallRecordingSecondaryLauncher(); }

    // Stderr is captured around the whole command, so mStderr holds exactly what this run printed,
    // such as the usage line.
    int32_t Run(std::vector<std::string> args) {
        CommandLine line(std::move(args));
        testing::internal::CaptureStderr();
        // The factory reads mScript as it stands when the command asks for a launcher, so a test
        // changes mScript before calling Run.
        int32_t status = RunTaskKicker(line.argc(), line.argv(), [this](int count, char** v) {
            return new ScriptedLauncher(count, v, mScript, &mCalls);
        });
        mStderr = testing::internal::GetCapturedStderr();
        return status;
    }
    // Options go between the command name and the fixed positional arguments: task 5,
    // /opt/bin/scan, creator abcd, event evnt, class clas and one TEXT pair "a b".
    int32_t RunTask(std::vector<std::string> options = {}) {
        std::vector<std::string> args = {"taskKicker"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"5", "/opt/bin/scan", "abcd", "evnt", "clas", "TEXT", "a b"});
        return Run(args);
    }

    // Puts this process's own session at the console; without it the fake reports nobody there,
    // which steers the command into hand-offs.
    void AtTheConsole() { mConsole.SetSession(OwnConsoleSession()); }

    std::vector<std::string> Steps() const { return mCalls.steps; }
    std::vector<std::string> Logged() const { return mLog.Messages(); }
    size_t PendingFiles() const { return mRoot.PendingNames().size(); }
    // Counts login items of the current user, where a hand-off with nobody at the console
    // registers the secondary launcher.
    int32_t LoginItems() const { return GetCountOfLoginItems(kCFPreferencesCurrentUser); }

    // Expected result line, e.g. Result(1003) is "launch for id = 5 abcd event = evnt result =
    // 1003\n".
    static std::string Result(int status) {
        return "launch for id = 5 abcd event = evnt result = " + std::to_string(status) + "\n";
    }
    static std::string HandOffFailed(int status) {
        return "Tried to launch secondary launch err = " + std::to_string(status) + "\n";
    }

    KickerRoot mRoot;
    QorFakeSystemLog mLog;
    QorScopedSystemLog mUseLog{&mLog};
    QorFakeConsoleUser mConsole; // nobody at the console unless a test says so
    QorScopedConsoleUser mUseConsole{&mConsole};
    // Real and effective IDs both 1000, so no run here can retry a build under another effective
    // ID.
    QorFakeUserIDs mIDs{1000, 1000};
    QorScopedUserIDs mUseIDs{&mIDs};
    Script mScript;
    Calls mCalls;
    std::string mStderr;
};

// Printed on stderr whenever the arguments cannot make a launch, and also for an unknown option.
const char kUsage[] =
    "usage: taskKicker [-n] executablePath creatorCode EventID classID [ type data ]...\n";

TEST_F(TaskKicker, ArgumentsThatAreNoLaunchGetTheUsageLine) {
    // No arguments; a creator code of three characters; -n with no class ID; a type with no data.
    const std::vector<std::vector<std::string>> cases = {
        {"taskKicker"},
        {"taskKicker", "5", "/bin/x", "abc", "evnt", "clas"},
        {"taskKicker", "-n", "5", "/bin/x", "abcd", "evnt"},
        {"taskKicker", "5", "/bin/x", "abcd", "evnt", "clas", "TEXT"},
    };
    for (const std::vector<std::string>& args : cases) {
        // Reset per case so the empty-steps check covers only this run.
        mCalls = Calls();
        EXPECT_EQ(Run(args), 1) << args.size();
        EXPECT_EQ(mStderr, kUsage);
        EXPECT_TRUE(Steps().empty());
    }
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(PendingFiles(), 0u);
}

TEST_F(TaskKicker, AnUnknownOptionGetsTheUsageLineAndTheLaunchGoesOn) {
    AtTheConsole();
    EXPECT_EQ(RunTask({"-x"}), 0);
    EXPECT_NE(mStderr.find(kUsage), std::string::npos) << mStderr;
    EXPECT_EQ(Logged(), std::vector<std::string>{Result(0)});
}

TEST_F(TaskKicker, EventDataThatLooksLikeAnOptionIsData) {
    AtTheConsole();
    // After -n the six positional arguments are taken, so -v and -u fall in the type/data pairs.
    EXPECT_EQ(Run({"taskKicker", "-n", "5", "/bin/x", "abcd", "evnt", "clas", "TEXT", "-v", "exAG",
                   "-u"}),
              0);
    EXPECT_EQ(mStderr, "");
    EXPECT_EQ(Steps(), (std::vector<std::string>{"IsLaunchable", "LaunchTheAppAsNewInstance",
                                                 "BuildEvent", "DoEvent"}))
        << "-u after the positional arguments is no option";
}

TEST_F(TaskKicker, TheLogIdentityIsTheCommandOrItsLastOption) {
    struct Case {
        std::vector<std::string> options;
        std::string identity;
    };
    // The identity is argv[0] without options, otherwise the last option given exactly as written,
    // e.g. "-nu" stays "-nu".
    const Case cases[] = {
        {{}, "/usr/lib/taskKicker"},
        {{"-n"}, "-n"},
        {{"-n", "-u"}, "-u"},
        {{"-nu"}, "-nu"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"/usr/lib/taskKicker"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"5", "/bin/x", "abcd", "evnt", "clas"});
        // Only lines added by this run are checked, as the fake log keeps earlier cases' lines.
        size_t before = mLog.Lines().size();
        (void)Run(args);
        ASSERT_GT(mLog.Lines().size(), before);
        EXPECT_EQ(mLog.Lines().back().identity, c.identity);
        EXPECT_EQ(mLog.Lines().back().option, LOG_PID);
        EXPECT_EQ(mLog.Lines().back().facility, LOG_USER);
    }
}

// Three runs: not running (started first), running (not started), and -n (a new instance whatever
// is running).
TEST_F(TaskKicker, AtTheConsoleTheTargetIsStartedWhenNeededAndGetsTheEvent) {
    AtTheConsole();
    EXPECT_EQ(RunTask(), 0);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"IsLaunchable", "IsLaunched", "LaunchTheApp",
                                                 "BuildEvent", "DoEvent"}));
    EXPECT_EQ(mCalls.buildPids, std::vector<pid_t>{0});
    EXPECT_EQ(Logged(), std::vector<std::string>{Result(0)});

    mCalls = Calls();
    mScript.running = true;
    EXPECT_EQ(RunTask(), 0);
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"IsLaunchable", "IsLaunched", "BuildEvent", "DoEvent"}));

    // -n: a further instance, addressed by its own process.
    mCalls = Calls();
    EXPECT_EQ(RunTask({"-n"}), 0);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"IsLaunchable", "LaunchTheAppAsNewInstance",
                                                 "BuildEvent", "DoEvent"}));
    EXPECT_EQ(mCalls.buildPids, std::vector<pid_t>{4711});
    EXPECT_EQ(PendingFiles(), 0u);
    // Three runs, three switches to the real ID 1000 and none to any other ID.
    EXPECT_EQ(mIDs.Switches(), (std::vector<uid_t>{1000, 1000, 1000}));
}

TEST_F(TaskKicker, AStartThatFailsIsLoggedAndNotHandedOff) {
    AtTheConsole();
    mScript.launch = -1;
    EXPECT_EQ(RunTask(), -1);
    // -1 has the low byte 0xFF, so the process exits with 255.
    EXPECT_EQ(ExitStatusFor(-1), 255);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"IsLaunchable", "IsLaunched", "LaunchTheApp"}));
    EXPECT_EQ(Logged(), std::vector<std::string>{Result(-1)});
    EXPECT_EQ(PendingFiles(), 0u);
}

// Traced case: IDs (1000, 0), builds {1005, 0}: first build as 1000 gets 1005, switch to 0, second
// build gets 0, switch back; Switches reads {1000, 0, 1000}.
TEST_F(TaskKicker, TheEventIsBuiltAgainWithTheStartingEffectiveID) {
    struct Case {
        const char* what;
        bool atConsole;
        std::vector<OSStatus> builds;
        std::vector<uid_t> buildIDs;
        OSStatus status;
    };
    const Case cases[] = {
        {"not at the console", false, {0}, {0}, 0},
        {"at the console, port not registered", true, {1005, 0}, {1000, 0}, 0},
        {"at the console, no task access", true, {1003, 0}, {1000, 0}, 0},
        {"at the console, no bootstrap port", true, {1004, 0}, {1000, 0}, 0},
        // Handed off to the secondary launcher, opened at once: handed on, not failed.
        {"still out of reach", true, {1005, 1004}, {1000, 0}, 0},
        {"another failure is not retried", true, {1006}, {1000}, 1006},
    };
    for (const Case& c : cases) {
        // Started with the real ID 1000 and the effective ID 0: everything runs as 1000 but
        // the one retry, which may reach what 1000 cannot.
        QorFakeUserIDs ids(1000, 0);
        QorScopedUserIDs useIDs(&ids);
        mConsole.SetSession(c.atConsole ? std::optional(OwnConsoleSession()) : std::nullopt);
        mScript.running = true;
        mScript.builds = c.builds;
        mCalls = Calls();
        EXPECT_EQ(RunTask(), c.status) << c.what;
        EXPECT_EQ(mCalls.buildEffectiveIDs, c.buildIDs) << c.what;
        std::vector<uid_t> expected = {1000};
        // A build that ran as 0 means one switch to 0 and one back to 1000 after the initial
        // switch to 1000.
        if (c.buildIDs.back() == 0)
            expected.insert(expected.end(), {0, 1000});
        EXPECT_EQ(ids.Switches(), expected) << c.what;
        // Whatever the case, the run ends with the effective ID back at 1000.
        EXPECT_EQ(ids.EffectiveUserID(), 1000u) << c.what;
    }
}

// With real and effective ID 0 there is nothing to switch to, so no build is tried; 1003 has the
// low byte 235.
TEST_F(TaskKicker, TheSuperUserIsNotRetriedAndTheLaunchGoesToTheLoginItem) {
    QorFakeUserIDs ids(0, 0);
    QorScopedUserIDs useIDs(&ids);
    mScript.running = true;
    EXPECT_EQ(RunTask(), kQorLaunchNoTaskAccess);
    EXPECT_EQ(ExitStatusFor(kQorLaunchNoTaskAccess), 235);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"IsLaunchable", "IsLaunched"}));
    EXPECT_EQ(ids.Switches(), std::vector<uid_t>{0});
    // Nobody at the console: the hand-off logs its own failure line with 1003, then the result
    // line.
    EXPECT_EQ(Logged(), (std::vector<std::string>{HandOffFailed(1003), Result(1003)}));
    EXPECT_EQ(PendingFiles(), 1u);
    ASSERT_EQ(LoginItems(), 1);
    EXPECT_EQ(std::string(
                  ReturnLoginItemPropertyAtIndex(kCFPreferencesCurrentUser, kLoginItemFullPath, 0)),
              mRoot.Path() + kSecondaryLaunchAppPath);
    EXPECT_STREQ(ReturnLoginItemPropertyAtIndex(kCFPreferencesCurrentUser, kLoginItemHide, 0),
                 "true");
}

// A delivery answered procNotFound while at the console opens the secondary launcher at once, so
// the run reports 0 and adds no login item.
TEST_F(TaskKicker, ADeliveryThatFailsIsHandedOffToTheOpenedSecondaryLauncher) {
    AtTheConsole();
    mScript.running = true;
    mScript.send = procNotFound;
    EXPECT_EQ(RunTask(), 0);
    EXPECT_EQ(Logged(), std::vector<std::string>{Result(0)});
    EXPECT_EQ(PendingFiles(), 1u);
    EXPECT_EQ(LoginItems(), 0);
    EXPECT_TRUE(launcher_test::WaitForLine(mRoot.Opened()));
}

TEST_F(TaskKicker, WhatIsNoPlainExecutableOrAsksForTheUserSpaceIsHandedOffSilently) {
    struct Case {
        const char* what;
        bool plainExecutable;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"a bundle", false, {}},
        {"-u", true, {"-u"}},
        {"-n -u", true, {"-n", "-u"}},
    };
    for (const Case& c : cases) {
        // Cleared per case so the counts below cover this case's two runs only.
        std::filesystem::remove_all(mRoot.PendingFolder());
        std::filesystem::remove(mRoot.LoginItemsFile());
        mScript.plainExecutable = c.plainExecutable;
        // Two identical runs show a repeated hand-off leaves one pending file and one login item.
        for (int run = 0; run < 2; ++run) {
            mCalls = Calls();
            // The log is reset per run so each run's single line can be compared.
            mLog = QorFakeSystemLog();
            EXPECT_EQ(RunTask(c.options), 0) << c.what;
            EXPECT_EQ(Steps(), std::vector<std::string>{"IsLaunchable"}) << c.what;
            // The hand-off's own line, since nobody is at the console; no result line.
            EXPECT_EQ(Logged(), std::vector<std::string>{HandOffFailed(1003)}) << c.what;
        }
        // Once, however often the same launch is handed off.
        EXPECT_EQ(PendingFiles(), 1u) << c.what;
        EXPECT_EQ(LoginItems(), 1) << c.what;
    }
}

TEST_F(TaskKicker, ALaunchThatCannotBeLeftPendingIsReported) {
    // No home folder: no pending folder, and no journal either.
    std::filesystem::remove_all(mRoot.Home());
    EXPECT_EQ(RunTask({"-u"}), kQorLaunchPendingNotWritten);
    const std::string noJournal =
        "cannot note the launch in the launch journal: " + std::string(strerror(ENOENT)) + "\n";
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            noJournal, HandOffFailed(kQorLaunchPendingNotWritten), noJournal}));
    std::filesystem::create_directories(mRoot.Home());

    // Too long to read back whole: never left to be delivered cut.
    mLog = QorFakeSystemLog();
    // 300 bytes of data are too long to be read back whole, so nothing is left pending and no
    // login item is added.
    const std::string data(300, 'd');
    EXPECT_EQ(Run({"taskKicker", "-u", "5", "/bin/x", "abcd", "evnt", "clas", "TEXT", data}),
              kQorLaunchPendingWouldChange);
    EXPECT_EQ(Logged(), std::vector<std::string>{HandOffFailed(kQorLaunchPendingWouldChange)});
    EXPECT_EQ(PendingFiles(), 0u);
    EXPECT_EQ(LoginItems(), 0);

    // The same from a failed delivery: the result line says so.
    AtTheConsole();
    mLog = QorFakeSystemLog();
    mScript.running = true;
    mScript.send = procNotFound;
    // Here the failed delivery's result line carries 1008 instead of the 0 a successful hand-off
    // gives.
    EXPECT_EQ(Run({"taskKicker", "5", "/bin/x", "abcd", "evnt", "clas", "TEXT", data}),
              kQorLaunchPendingWouldChange);
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{HandOffFailed(kQorLaunchPendingWouldChange),
                                        "launch for id = 5 abcd event = evnt result = 1008\n"}));
}

TEST_F(TaskKicker, WithoutTheSecondaryLauncherTheLaunchStaysPending) {
    // Without the secondary launcher the launch is still left pending, and the lookup error is
    // kept in gSecondaryLaunchRefErr.
    std::filesystem::remove_all(mRoot.Path() + kSecondaryLaunchAppPath);
    EXPECT_EQ(RunTask({"-u"}), 0);
    EXPECT_EQ(Logged(), std::vector<std::string>{HandOffFailed(kQorFileNotFoundErr)});
    EXPECT_EQ(gSecondaryLaunchRefErr, kQorFileNotFoundErr);
    EXPECT_EQ(PendingFiles(), 1u);
    EXPECT_EQ(LoginItems(), 0);
}

// At the console with a port that never registers: the real and effective IDs are the same, so
// there is no second round of look-ups, and the hand-off that opens the secondary launcher is
// a launch handed on (result 0), also when another hand-off is opening it at that moment.
TEST_F(TaskKicker, AHandOffToTheOpenedSecondaryLauncherIsHandedOn) {
    AtTheConsole();
    mScript.running = true;
    mScript.builds = {kQorLaunchPortNotRegistered};
    EXPECT_EQ(RunTask(), 0);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"IsLaunchable", "IsLaunched", "BuildEvent"}));
    EXPECT_EQ(Logged(), std::vector<std::string>{Result(0)});
    EXPECT_EQ(LoginItems(), 0);
    EXPECT_TRUE(launcher_test::WaitForLine(mRoot.Opened()));

    // Another hand-off holds the secondary launcher's launch lock.
    std::string lockPath = QorLaunchLockPath(mRoot.Path() + kSecondaryLaunchAppPath);
    ASSERT_FALSE(lockPath.empty());
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    mCalls = Calls();
    mLog = QorFakeSystemLog();
    std::filesystem::remove_all(mRoot.PendingFolder());
    EXPECT_EQ(RunTask(), 0);
    // Closed only after the run, so the lock is held for the whole hand-off.
    close(lock);
    EXPECT_EQ(Logged(), std::vector<std::string>{Result(0)});
    EXPECT_EQ(PendingFiles(), 1u);
    EXPECT_EQ(LoginItems(), 0);
}

TEST_F(TaskKicker, EveryRunLeavesItsStartAndItsEndInTheJournal) {
    struct Case {
        const char* what;
        std::optional<std::string> starter;
        bool atConsole;
        bool plainExecutable;
        OSStatus send;
        QorLaunchStarter startedBy;
        QorLaunchState end;
        int32_t result;
        OSStatus build = 0; // what looking up the product's port answers
    };
    const Case cases[] = {
        {"delivered", std::nullopt, true, true, 0, QorLaunchStarter::kCron, QorLaunchState::kDone,
         0},
        {"failed", "daemon", true, true, 1006, QorLaunchStarter::kMissedTaskDaemon,
         QorLaunchState::kDone, 1006},
        {"handed on", "fire", true, true, procNotFound, QorLaunchStarter::kQorschedFire,
         QorLaunchState::kHandedOn, 0},
        {"away from the console, reached with the starting IDs", std::nullopt, false, true, 0,
         QorLaunchStarter::kCron, QorLaunchState::kDone, 0},
        {"left for the next login", std::nullopt, false, true, 0, QorLaunchStarter::kCron,
         QorLaunchState::kLeftForNextLogin, kQorLaunchNoTaskAccess, kQorLaunchNoBootstrapPort},
        {"a bundle, left for the next login", std::nullopt, false, false, 0,
         QorLaunchStarter::kCron, QorLaunchState::kLeftForNextLogin, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(mRoot.PendingFolder());
        // Removed per case so the journal holds exactly this run's two records.
        std::filesystem::remove(*QorLaunchJournalPath(geteuid()));
        launcher_test::ScopedEnv env(kQorLaunchStarterVariable, c.starter);
        mConsole.SetSession(c.atConsole ? std::optional(OwnConsoleSession()) : std::nullopt);
        mScript.running = true;
        mScript.plainExecutable = c.plainExecutable;
        mScript.send = c.send;
        mScript.builds = {c.build};
        // The run's records and the expected ones are both made while this fixed clock is in use,
        // so any time they take from it agrees.
        QorFakeClock clock(1765580400);
        QorScopedClock useClock(&clock);
        (void)RunTask();

        std::vector<QorLaunchRecord> records;
        ASSERT_EQ(QorReadLaunchJournal(geteuid(), &records), 0) << c.what;
        ASSERT_EQ(records.size(), 2u) << c.what;
        CommandLine args(
            {"taskKicker", "5", "/opt/bin/scan", "abcd", "evnt", "clas", "TEXT", "a b"});
        // Expected records are built from a descriptor parsed from the same arguments RunTask
        // passes; InitFromArgs must answer above 0.
        ZQorScheduledTaskDescriptor desc(nullptr, 0, nullptr, 0);
        ASSERT_GT(desc.InitFromArgs(args.argc(), args.argv()), 0);
        QorLaunchRecord start = QorMakeLaunchRecord(desc, c.startedBy, QorLaunchState::kStarted);
        EXPECT_EQ(records[0], start) << c.what;
        EXPECT_EQ(records[1], QorMakeLaunchRecord(desc, c.startedBy, c.end, c.result)) << c.what;
    }
}

TEST(TaskKickerExitStatus, IsTheLowByteOfTheStatus) {
    // Only the low byte is kept: 1003 is 3 × 256 + 235, and -600 + 3 × 256 is 168.
    const std::pair<int32_t, int> cases[] = {
        {0, 0}, {1, 1}, {1003, 235}, {-600, 168}, {-1, 255}, {1007, 239}, {-43, 213},
    };
    for (auto [status, exit] : cases)
        EXPECT_EQ(ExitStatusFor(status), exit) << status;
}

} // namespace
