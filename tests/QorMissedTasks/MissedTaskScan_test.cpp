#include "AccountSession.h"
#include "Clock.h"
#include "CrontabFake.h"
#include "ForkedStep.h"
#include "LaunchJournal.h"
#include "MissedTaskScan.h"
#include "MissedTasksDaemon.h"
#include "MissedTasksTestSupport.h"
#include "SystemLog.h"
#include "TaskKey.h"
#include "TempFile.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <set>
#include <sys/wait.h>

using namespace missed_test;

namespace {

// Waits for every child of this process to end.
void ReapAll() {
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

// Children of this process that have ended and not been collected.
int Zombies() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string stat = ReadFile(entry.path().string() + "/stat");
        size_t end = stat.rfind(')');
        if (end == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        if (sscanf(stat.c_str() + end + 1, " %c %d", &state, &parent) == 2 && parent == getpid() &&
            state == 'Z')
            ++count;
    }
    return count;
}

std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.insert(word);
    return words;
}

// Scans with real accounts: tasks run as the test account through the stand-in launcher, and
// the crontabs are listed by the stand-in crontab command from the root's crontab folder.
class MissedTaskScan : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root: the scan runs tasks as the account qorschedtest2";
        std::optional<TestAccount> account = EnsureTestAccount();
        ASSERT_TRUE(account) << "cannot create the account qorschedtest2";
        mAccount = *account;
        mHome = QorSystemPath(mAccount.home);
        std::filesystem::create_directories(mHome);
        ASSERT_EQ(chown(mHome.c_str(), mAccount.uid, mAccount.gid), 0);
        chmod(mHome.c_str(), 0700); // only its owner gets in
        std::filesystem::create_directories(mRoot.CrontabFolder());
        // Task children log as their owner until they have become it.
        WriteFile(mLogFile, "", 0666);
        mWatchFd = open("/dev/null", O_RDONLY); // inherited by children unless they close it
        mLauncher.emplace(mRoot.Path(), mWatchFd);
    }

    void TearDown() override {
        ReapAll();
        if (mWatchFd >= 0)
            close(mWatchFd);
    }

    // A crontab as the crontab command leaves it: owned by its account.
    void WriteCrontab(const std::string& user, const std::vector<TaskRow>& tasks) {
        WriteFile(mRoot.CrontabFolder() + "/" + user, TaskBlock(tasks), 0600);
        Own(user);
    }
    void Own(const std::string& user) {
        const passwd* entry = getpwnam(user.c_str());
        ASSERT_TRUE(entry);
        ASSERT_EQ(chown((mRoot.CrontabFolder() + "/" + user).c_str(), entry->pw_uid, 0), 0);
    }

    std::vector<std::string> LogLines() const { return Lines(ReadFile(mLogFile)); }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }

    TestRoot mRoot;
    ScopedTimeZone mZone{"UTC"};
    // The scan happens at 10:00:30; the window below runs from 08:00 to 09:30.
    QorFakeClock mClock{LocalTime(2024, 3, 5, 10, 0, 30)};
    QorScopedClock mUseClock{&mClock};
    const int64_t mStart = LocalTime(2024, 3, 5, 8, 0);
    const int64_t mEnd = LocalTime(2024, 3, 5, 9, 30);
    std::string mLogFile = mRoot.Path() + "/log";
    ScopedEnv mLogMirror{"QORSCHED_LOG_FILE", mLogFile};
    ScopedEnv mPath{"PATH", std::string(QORSCHED_FAKE_CRONTAB_DIR) + ":" + getenv("PATH")};
    ScopedEnv mMarker{"QORSCHED_DAEMON_ONLY", "1"}; // must not reach the tasks
    TestAccount mAccount;
    std::string mHome;
    int mWatchFd = -1;
    std::optional<LauncherStandIn> mLauncher;
};

TEST_F(MissedTaskScan, TasksOfTheWindowRunOnceAsTheirOwner) {
    WriteCrontab(mAccount.name, {
                                    {1, 8, 0},               // on the window's start
                                    {11, 7, 59},             // a minute before it
                                    {2, 8, 1},               // inside
                                    {3, 9, 29, true, "n"},   // inside, with an option
                                    {4, 9, 30},              // on the window's end
                                    {5, 9, 45},              // after it: cron ran it
                                    {6, 7, 0},               // before it
                                    {7, 9, 0, false},        // inside, but disabled
                                    {8, 9, 0, true, nullptr, // inside, monthly on the 5th
                                     ZQorScheduledTask::kMonthly, 5},
                                });
    // Neither an account nor a crontab of one.
    WriteFile(mRoot.CrontabFolder() + "/.new.4711", TaskBlock({{9, 9, 0}}), 0600);
    WriteFile(mRoot.CrontabFolder() + "/nosuchaccount7", TaskBlock({{10, 9, 0}}), 0600);
    // Named after root, but the test account's file: cron would not run it, nor do we.
    WriteFile(mRoot.CrontabFolder() + "/root", TaskBlock({{11, 9, 0}}), 0600);
    ASSERT_EQ(chown((mRoot.CrontabFolder() + "/root").c_str(), mAccount.uid, 0), 0);

    ASSERT_EQ(DoCrontabLoop(mEnd, mStart, false), 0);
    ReapAll();
    std::vector<LauncherRun> runs = mLauncher->Runs();
    // Due a moment before the machine stopped, cron may not have started them: the journal
    // holds no launch, so they run.
    EXPECT_EQ(RunIds(runs), (std::vector<std::string>{"1", "2", "3", "8"}));
    EXPECT_TRUE(mRoot.TempFiles().empty()) << "the listings are removed";
    const std::vector<std::string> logged = LogLines();
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) {
                                return line.find("crontab of root skipped: not a file owned by "
                                                 "its uid 0") != std::string::npos;
                            }),
              1);

    std::set<std::string> groups;
    int count = 64;
    std::vector<gid_t> list(64);
    ASSERT_GE(getgrouplist(mAccount.name.c_str(), mAccount.gid, list.data(), &count), 0);
    for (int i = 0; i < count; ++i)
        groups.insert(std::to_string(list[size_t(i)]));
    for (const LauncherRun& run : runs) {
        const std::string id = RunIds({run})[0];
        SCOPED_TRACE("task " + id);
        EXPECT_EQ(run.values.at("uid"), std::to_string(mAccount.uid));
        EXPECT_EQ(run.values.at("gid"), std::to_string(mAccount.gid));
        EXPECT_EQ(Words(run.values.at("groups")), groups) << "the account's groups, not root's";
        EXPECT_EQ(run.values.at("cwd"), mHome);
        EXPECT_EQ(run.values.at("inherited"), "no");
        std::set<std::string> environment(run.environment.begin(), run.environment.end());
        for (const std::string& expected :
             {"HOME=" + mHome, "LOGNAME=" + mAccount.name, "USER=" + mAccount.name,
              std::string("SHELL=/bin/sh"), std::string("PATH=/usr/bin:/bin"),
              "QORSCHED_ROOT=" + mRoot.Path(), "QORSCHED_LOG_FILE=" + mLogFile})
            EXPECT_EQ(environment.count(expected), 1u) << expected;
        EXPECT_EQ(environment.count("QORSCHED_DAEMON_ONLY=1"), 0u);
    }
    auto withOption = std::find_if(runs.begin(), runs.end(),
                                   [](const LauncherRun& run) { return RunIds({run})[0] == "3"; });
    ASSERT_NE(withOption, runs.end());
    EXPECT_EQ(withOption->args, (std::vector<std::string>{"-n", "3", "/usr/bin/scanner", "Ombx",
                                                          "SCae", "SCob", "exAG", "-v"}));

    int launched = 0;
    for (const std::string& line : LogLines())
        if (line.find("TavrinMissedTask - Child #") != std::string::npos &&
            line.find("About to launch child ") != std::string::npos)
            ++launched;
    EXPECT_EQ(launched, 4);
}

// The key of each task of the block, as the scan computes it from the crontab.
std::vector<std::string> TaskKeys(const std::string& block) {
    FILE* in = fmemopen(const_cast<char*>(block.data()), block.size(), "r");
    ZQorScheduledTaskArray tasks(in, 4, 0);
    fclose(in);
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < tasks.GetNumItems(); ++i)
        keys.push_back(QorTaskKey(*tasks.NthValue(i)->GetTaskDescriptor()));
    return keys;
}

// What cron's catch-up, an earlier scan or anybody else launched since a task was due is not
// launched again; a journal its owner does not keep private vetoes nothing.
TEST_F(MissedTaskScan, TheOwnersLaunchJournalVetoesWhatAlreadyRan) {
    const std::vector<TaskRow> rows = {{2, 8, 1}, {3, 9, 0}, {4, 9, 10}};
    WriteCrontab(mAccount.name, rows);
    const std::vector<std::string> keys = TaskKeys(TaskBlock(rows));
    auto record = [&](size_t task, int64_t time) {
        QorLaunchRecord r;
        r.time = time;
        r.taskKey = keys[task];
        r.taskID = rows[task].id;
        r.startedBy = QorLaunchStarter::kCron;
        return r;
    };
    const std::vector<QorLaunchRecord> journal = {
        record(0, LocalTime(2024, 3, 5, 8, 1, 0)),   // at its time: cron caught it up
        record(1, LocalTime(2024, 3, 5, 8, 59, 59)), // before its time: an older launch
        record(2, LocalTime(2024, 3, 5, 10, 0, 5)),  // after its time
    };
    ASSERT_EQ(qor_test::InChild([&]() -> std::string {
                  if (!qor_test::BecomeAccount(mAccount.uid, mAccount.gid))
                      return "cannot become the account";
                  for (const QorLaunchRecord& r : journal)
                      if (QorAppendLaunchRecord(r) != 0)
                          return "cannot append";
                  return "";
              }),
              "");
    ASSERT_EQ(DoCrontabLoop(mEnd, mStart, false), 0);
    ReapAll();
    EXPECT_EQ(RunIds(mLauncher->Runs()), std::vector<std::string>{"3"});
    int vetoed = 0;
    for (const std::string& line : LogLines())
        vetoed += line.find("was launched after it was due: not run again") != std::string::npos;
    EXPECT_EQ(vetoed, 2);

    // Readable by others: not trusted, so it vetoes nothing.
    mLauncher.reset();
    std::filesystem::remove_all(mRoot.Path() + "/runs");
    mLauncher.emplace(mRoot.Path(), mWatchFd);
    ASSERT_EQ(chmod(QorLaunchJournalPath(mAccount.uid)->c_str(), 0644), 0);
    ASSERT_EQ(DoCrontabLoop(mEnd, mStart, false), 0);
    ReapAll();
    EXPECT_EQ(RunIds(mLauncher->Runs()), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_NE(ReadFile(mLogFile).find("cannot read the launch journal of " + mAccount.name),
              std::string::npos);
}

// A day cron never fired is not made up: 29 February of a common year, and a monthly 29th in
// its February, are no launch on 1 March.
TEST_F(MissedTaskScan, DaysTheCalendarLacksAreNotMadeUp) {
    WriteCrontab(mAccount.name, {
                                    {1, 12, 0, true, nullptr, ZQorScheduledTask::kOneTime, 29, 2},
                                    {2, 12, 0, true, nullptr, ZQorScheduledTask::kMonthly, 29},
                                    {3, 12, 0}, // daily: due in the window
                                });
    mClock.Set(LocalTime(2025, 3, 1, 13, 0, 30));
    ASSERT_EQ(DoCrontabLoop(LocalTime(2025, 3, 1, 13, 0), LocalTime(2025, 3, 1, 11, 0), false), 0);
    ReapAll();
    EXPECT_EQ(RunIds(mLauncher->Runs()), (std::vector<std::string>{"3"}));
}

TEST_F(MissedTaskScan, AnAccountSharingAUidRunsItsTasksAsItself) {
    // A second name for the test account's uid, with a home of its own, made after it so that
    // a look-up by the uid finds the test account.
    const std::string twin = "qorschedtwin2";
    const std::string twinHome = "/home/" + twin;
    if (!getpwnam(twin.c_str()))
        (void)qor_test::RunProgram({"/usr/sbin/useradd", "--non-unique", "--uid",
                                    std::to_string(mAccount.uid), "--gid",
                                    std::to_string(mAccount.gid), "--no-create-home", "--home-dir",
                                    twinHome, "--shell", "/usr/sbin/nologin", twin});
    const passwd* entry = getpwnam(twin.c_str());
    ASSERT_TRUE(entry && entry->pw_uid == mAccount.uid) << "cannot create the account " << twin;
    const std::string home = mRoot.Path() + twinHome;
    std::filesystem::create_directories(home);
    ASSERT_EQ(chown(home.c_str(), mAccount.uid, mAccount.gid), 0);
    WriteCrontab(twin, {{31, 8, 1}});

    ASSERT_EQ(DoCrontabLoop(mEnd, mStart, false), 0);
    ReapAll();
    std::vector<LauncherRun> runs = mLauncher->Runs();
    ASSERT_EQ(RunIds(runs), std::vector<std::string>{"31"});
    EXPECT_EQ(runs[0].values.at("uid"), std::to_string(mAccount.uid));
    EXPECT_EQ(runs[0].values.at("cwd"), home);
    std::set<std::string> environment(runs[0].environment.begin(), runs[0].environment.end());
    EXPECT_EQ(environment.count("HOME=" + home), 1u);
    EXPECT_EQ(environment.count("LOGNAME=" + twin), 1u);
}

TEST_F(MissedTaskScan, AnExpiredAccountRunsNothing) {
    std::optional<TestAccount> expired =
        qor_test::EnsureTestAccount("qorschedexpired", "/home/qorschedexpired");
    ASSERT_TRUE(expired) << "cannot create the account qorschedexpired";
    ASSERT_EQ(qor_test::RunProgram({"/usr/bin/chage", "-E", "0", expired->name}), 0);
    // The system's own cron service refuses the account, as cron would refuse its jobs.
    {
        QorAccountSession session;
        std::string why;
        EXPECT_NE(session.Open(kQorCronPamService, expired->name.c_str(), &why), 0);
    }
    std::filesystem::create_directories(QorSystemPath(expired->home));
    ASSERT_EQ(chown(QorSystemPath(expired->home).c_str(), expired->uid, expired->gid), 0);
    WriteCrontab(expired->name, {{51, 8, 1}});
    WriteCrontab(mAccount.name, {{52, 8, 1}});

    ASSERT_EQ(DoCrontabLoop(mEnd, mStart, false), 0);
    ReapAll();
    EXPECT_EQ(RunIds(mLauncher->Runs()), std::vector<std::string>{"52"}) << "only the usable one";
    const std::vector<std::string> logged = LogLines();
    auto refusal = std::find_if(logged.begin(), logged.end(), [&](const std::string& line) {
        return line.find("cron refused the account of " + expired->name) != std::string::npos;
    });
    ASSERT_NE(refusal, logged.end());
    EXPECT_NE(refusal->find("expired"), std::string::npos) << *refusal;
    EXPECT_NE(std::find_if(logged.begin(), refusal,
                           [](const std::string& line) {
                               return line.find("Failed to launch child") != std::string::npos;
                           }),
              refusal);
}

TEST_F(MissedTaskScan, RootsCrontabIsListedWithoutNamingTheUser) {
    QorFakeCrontab crontab(std::string("root"));
    QorScopedCrontab useCrontab(&crontab);
    crontab.SetTab("root", TaskBlock({{21, 8, 30}}));
    crontab.SetTab(mAccount.name, TaskBlock({{22, 8, 40}}));
    WriteFile(mRoot.CrontabFolder() + "/root", "");
    WriteFile(mRoot.CrontabFolder() + "/" + mAccount.name, "");
    Own(mAccount.name);

    const int32_t firstIndex = gTempFileIndex;
    ASSERT_EQ(DoCrontabLoop(mEnd, mStart, false), 0);
    ReapAll();
    EXPECT_EQ(std::set<std::string>(crontab.Commands().begin(), crontab.Commands().end()),
              (std::set<std::string>{"crontab -l", "crontab -l -u " + mAccount.name}));
    // The daemon's listings have names nobody can foresee, and are removed.
    EXPECT_EQ(gTempFileIndex, firstIndex);
    EXPECT_TRUE(mRoot.TempFiles().empty());
    std::vector<LauncherRun> runs = mLauncher->Runs();
    ASSERT_EQ(RunIds(runs), (std::vector<std::string>{"21", "22"}));
    for (const LauncherRun& run : runs)
        EXPECT_EQ(run.values.at("uid"),
                  RunIds({run})[0] == "21" ? "0" : std::to_string(mAccount.uid));

    // A crontab that cannot be listed is passed over, said so, and leaves no file behind.
    crontab.FailList(QorCrontabStatus::kFailed, "crontab was killed by signal 9");
    ASSERT_EQ(DoCrontabLoop(mEnd, mStart, false), 0);
    ReapAll();
    EXPECT_EQ(mLauncher->Runs().size(), 2u);
    EXPECT_TRUE(mRoot.TempFiles().empty());
    int said = 0;
    for (const std::string& line : LogLines())
        if (line.find("cannot list the crontab of ") != std::string::npos &&
            line.find(": crontab was killed by signal 9") != std::string::npos)
            ++said;
    EXPECT_EQ(said, 2);
}

// Signals merge: one SIGCHLD can stand for many ended children, and the crontab command's own
// end raises one too, while its status is still to be read.
TEST_F(MissedTaskScan, EveryChildIsCollectedAndTheCrontabCommandKeepsItsStatus) {
    struct sigaction handler = {}, previous = {};
    handler.sa_handler = &MySigHandler;
    handler.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    ASSERT_EQ(sigaction(SIGCHLD, &handler, &previous), 0);

    std::vector<TaskRow> tasks;
    for (uint32_t id = 1; id <= 30; ++id)
        tasks.push_back({id, 8, int16_t(id)});
    WriteCrontab(mAccount.name, tasks);
    WriteCrontab("root", {{31, 9, 15}});
    EXPECT_EQ(DoCrontabLoop(mEnd, mStart, false), 0);
    EXPECT_EQ(mLauncher->WaitForRuns(31).size(), 31u) << "both crontabs were listed";

    int zombies = Zombies();
    for (int i = 0; i < 500 && zombies > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        zombies = Zombies();
    }
    EXPECT_EQ(zombies, 0);
    sigaction(SIGCHLD, &previous, nullptr);
}

TEST(MissedTaskScanFolder, NoCrontabFolderMeansStatus2) {
    TestRoot root;
    EXPECT_EQ(DoCrontabLoop(100, 0, false), 2);
    std::filesystem::create_directories(root.CrontabFolder());
    EXPECT_EQ(DoCrontabLoop(100, 0, false), 0);
    // The count is not lowered as children end: after scans that started none it is below
    // zero, and waiting must not go on for ever.
    for (int32_t count : {0, -1, 3}) {
        gChildren = count;
        EXPECT_EQ(DoCrontabLoop(100, 0, true), 0) << count;
    }
}

} // namespace
