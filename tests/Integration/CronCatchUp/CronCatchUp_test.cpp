// A resume from sleep is a forward jump of the wall clock. cron catches up by itself the
// fixed-time jobs of the minutes a jump of under three hours skipped, and takes a longer jump as
// a correction of the clock that it catches nothing up for. The missed-task scan of the sleep
// must leave alone what cron caught up (its launches are in the journal) and make up what cron
// did not.
//
// Here a cron daemon of the test's own runs under a clock shifted by libfaketime, inside a
// private mount namespace that shows it only the crontab of a test account of its own: a
// memory folder over the crontab spool, empty system crontabs, its own /run (pid file, the
// note that the boot's @reboot jobs ran) and /dev/shm. The crontab passes the shifted clock on
// to the jobs, so taskKicker journals the times cron's catch-up really has. Neither the
// machine's cron daemon nor its crontabs see any of this.
//
// Needs root and the cron and libfaketime packages; waits at most about four minutes a test.

#include "BackgroundProgram.h"
#include "Clock.h"
#include "ForkedStep.h"
#include "InstalledLauncher.h"
#include "LaunchJournal.h"
#include "MissedTaskScan.h"
#include "RunProgram.h"
#include "ScopedEnv.h"
#include "TestAccount.h"
#include "TestFiles.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <glob.h>
#include <grp.h>
#include <optional>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSystemPath[] = "/usr/sbin:/usr/bin:/sbin:/bin";
constexpr char kCronDaemon[] = "/usr/sbin/cron";
constexpr uint32_t kTaskID = 77;

using qor_test::ReadFile;
using qor_test::RunProgram;
using qor_test::WriteFile;

// The shifted clock as this process sees it: the wall clock plus the offset the faked programs
// get, so that the scan works out the same scheduled minutes as cron.
class ShiftedClock : public QorClock {
public:
    explicit ShiftedClock(int64_t offset) : mOffset(offset) {}
    int64_t Now() override { return int64_t(time(nullptr)) + mOffset; }
    void SleepSeconds(unsigned seconds) override { sleep(seconds); }

private:
    int64_t mOffset;
};

// The preload library that shifts a program's clock; "" when it is not installed.
std::string FakeTimeLibrary() {
    glob_t found = {};
    std::string path;
    if (glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[0];
    globfree(&found);
    return path;
}

std::string Mount(const char* source, const std::string& target, const char* type,
                  unsigned long flags, const std::string& options = "") {
    if (mount(source, target.c_str(), type, flags, options.empty() ? nullptr : options.c_str()) ==
        0)
        return "";
    return "cannot mount over " + target + ": " + strerror(errno);
}

// Gives this process, and every process it starts from now on, its own view of what cron
// reads, as the head of this file describes; "" for success. emptyFile is mounted over the
// system crontab.
std::string EnterPrivateCronView(const std::string& emptyFile) {
    if (unshare(CLONE_NEWNS) != 0)
        return std::string("cannot unshare the mount namespace: ") + strerror(errno);
    if (std::string failed = Mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE); !failed.empty())
        return failed;
    const group* crontab = getgrnam("crontab");
    if (!crontab)
        return "no group crontab";
    const unsigned long flags = MS_NOSUID | MS_NODEV;
    for (std::string failed :
         {Mount("tmpfs", "/var/spool/cron/crontabs", "tmpfs", flags | MS_NOEXEC,
                "mode=1730,gid=" + std::to_string(crontab->gr_gid)),
          Mount("tmpfs", "/run", "tmpfs", flags, "mode=0755"),
          Mount("tmpfs", "/dev/shm", "tmpfs", flags, "mode=1777"),
          access("/etc/cron.d", F_OK) == 0
              ? Mount("tmpfs", "/etc/cron.d", "tmpfs", flags, "mode=0755")
              : "",
          access("/etc/crontab", F_OK) == 0
              ? Mount(emptyFile.c_str(), "/etc/crontab", nullptr, MS_BIND)
              : ""})
        if (!failed.empty())
            return failed;
    return "";
}

// t in the zone of this process, the zone the private cron daemon inherits.
tm LocalTime(time_t t) {
    tm local = {};
    localtime_r(&t, &local);
    return local;
}

// One sleep: how long the clock jumps, when the task is due (from the start), and who must run
// it.
struct CatchUpCase {
    const char* label;
    const char* account; // one for each case, so that the cases may run side by side
    int64_t slept;
    int64_t dueAfter;
    QorLaunchStarter runBy;
};

void PrintTo(const CatchUpCase& c, std::ostream* out) {
    *out << c.label;
}

class CronCatchUp : public testing::TestWithParam<CatchUpCase> {
protected:
    void SetUp() override {
        mAccount = GetParam().account;
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root: it mounts a private view of the crontab spool and "
                            "creates the account "
                         << mAccount;
        if (access(kCronDaemon, X_OK) != 0 || access("/usr/bin/crontab", X_OK) != 0)
            GTEST_SKIP() << "the cron package is not installed";
        mFakeTime = FakeTimeLibrary();
        if (mFakeTime.empty())
            GTEST_SKIP() << "the libfaketime package is not installed";
        mPath.emplace("PATH", kSystemPath);              // the real crontab command
        mSystemRoot.emplace("QORSCHED_SYSTEM_ROOT", ""); // the real spool, home and journal

        char pattern[] = "/tmp/qorsched-croncatchup.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mTemp = pattern;
        chmod(mTemp.c_str(), 0755);
        const std::string home = mTemp + "/home";
        mMarks = mTemp + "/marks";
        mClock = mTemp + "/clock";

        WriteFile(mTemp + "/empty", "");
        ASSERT_EQ(EnterPrivateCronView(mTemp + "/empty"), "");
        mInView = true;

        std::optional<qor_test::TestAccount> account = qor_test::EnsureTestAccount(mAccount, home);
        ASSERT_TRUE(account) << "cannot make the account " << mAccount;
        mUid = account->uid;
        mGid = account->gid;
        for (const std::string& folder : {home, mMarks}) {
            std::filesystem::create_directories(folder);
            ASSERT_EQ(chown(folder.c_str(), mUid, mGid), 0);
        }
        chmod(home.c_str(), 0700);
        ASSERT_EQ(mInstalled.Install(mTemp, mUid, mGid), "");
        mRoot.emplace("QORSCHED_ROOT", mInstalled.Root());
        SetClockOffset(0);
    }

    void TearDown() override {
        mCron.reset();
        mInstalled.StopProducts();
        (void)chdir("/"); // the scan moved into the spool
        if (mInView)
            for (const char* target :
                 {"/etc/crontab", "/etc/cron.d", "/dev/shm", "/run", "/var/spool/cron/crontabs"})
                (void)umount2(target, MNT_DETACH);
        if (!mTemp.empty())
            std::filesystem::remove_all(mTemp);
    }

    // The offset of the faked clock from now on, replaced in one step: libfaketime reads the
    // file again at every call.
    void SetClockOffset(int64_t seconds) {
        WriteFile(mClock + ".new", (seconds < 0 ? "" : "+") + std::to_string(seconds) + "\n");
        ASSERT_EQ(rename((mClock + ".new").c_str(), mClock.c_str()), 0);
    }

    // The account's crontab: the variables that shift the jobs' clock, a job at cron's start
    // that tells it has read the time it counts minutes from, one every minute that notes the
    // time on its clock, and a daily task at the local minute of due.
    void InstallCrontab(time_t due) {
        const std::string start = mTemp + "/crontab";
        std::string text = "MAILTO=\"\"\n";
        text += "LD_PRELOAD=" + mFakeTime + "\n";
        text += "FAKETIME_TIMESTAMP_FILE=" + mClock + "\n";
        text += "FAKETIME_NO_CACHE=1\n";
        // A sanitized build's programs would refuse the preloaded library.
        text += "ASAN_OPTIONS=verify_asan_link_order=0\n";
        text += "@reboot : > " + mMarks + "/started\n";
        text += "* * * * * date +\\%s >> " + mMarks + "/minutes\n";
        WriteFile(start, text);
        ASSERT_EQ(RunProgram({"crontab", "-u", mAccount, start}), 0);
        const tm at = LocalTime(due);
        ASSERT_EQ(qor_test::InChild([&] {
                      return qor_test::BecomeAccount(mUid, mGid)
                                 ? qor_test::AddDailyTask(mInstalled.Product(), int16_t(at.tm_hour),
                                                          int16_t(at.tm_min), kTaskID,
                                                          "Caught up by cron")
                                 : "cannot become " + mAccount;
                  }),
                  "");
        const std::string crontab = ReadFile("/var/spool/cron/crontabs/" + mAccount);
        ASSERT_NE(crontab.find("LD_PRELOAD="), std::string::npos) << crontab;
        ASSERT_NE(crontab.find(mInstalled.Kicker()), std::string::npos) << crontab;
    }

    // Starts the cron daemon under the faked clock and waits until it counts minutes from its
    // start: its @reboot job runs only after it has read the time.
    void StartCron() {
        mCron.emplace(std::vector<std::string>{kCronDaemon, "-f"},
                      std::vector<std::string>{"LD_PRELOAD=" + mFakeTime,
                                               "FAKETIME_TIMESTAMP_FILE=" + mClock,
                                               "FAKETIME_NO_CACHE=1"});
        ASSERT_TRUE(
            qor_test::WaitUntil([&] { return access((mMarks + "/started").c_str(), F_OK) == 0; },
                                std::chrono::seconds(60)))
            << "the private cron daemon did not start";
    }

    // Moves the faked clock forward by seconds at once, as a resume does, and returns the
    // moment before it on the faked clock (the wall clock's: the offset was 0). It waits for a
    // moment when no job of cron is on its way: the every-minute job of the current minute has
    // left its record and at least 10 s of the minute remain. Whatever cron starts from then on
    // starts after the jump, so a record at or after the wake is cron's answer to the jump.
    int64_t Jump(int64_t seconds) {
        bool quiet = qor_test::WaitUntil(
            [&] {
                const int64_t now = int64_t(time(nullptr));
                return now % 60 < 50 && LatestMinuteRun() / 60 == now / 60;
            },
            std::chrono::minutes(3));
        EXPECT_TRUE(quiet) << "cron did not run the every-minute job";
        const int64_t before = int64_t(time(nullptr));
        SetClockOffset(seconds);
        return before;
    }

    std::vector<QorLaunchRecord> TaskRecords() const {
        std::vector<QorLaunchRecord> all, ours;
        if (QorReadLaunchJournal(mUid, &all) != 0)
            return ours;
        std::copy_if(all.begin(), all.end(), std::back_inserter(ours),
                     [](const QorLaunchRecord& r) { return r.taskID == kTaskID; });
        return ours;
    }
    static bool Ended(const std::vector<QorLaunchRecord>& records, QorLaunchStarter by) {
        return std::any_of(records.begin(), records.end(), [&](const QorLaunchRecord& r) {
            return r.startedBy == by && r.state == QorLaunchState::kDone;
        });
    }
    static std::string Describe(const std::vector<QorLaunchRecord>& records) {
        std::string text;
        for (const QorLaunchRecord& r : records)
            text += QorFormatLaunchRecord(r);
        return text.empty() ? "(no records)" : text;
    }

    // The missed-task scan of a wake, as the daemon runs it, that waits for the task children it
    // starts. Each scan runs in a fresh process of the daemon; here the count of children is
    // put back to such a process's, since an earlier scan in this process counted it down.
    static int32_t ScanAfterWake(int64_t wakeTime, int64_t sleepTime) {
        gChildren = 0;
        return DoCrontabLoop(wakeTime, sleepTime, true);
    }

    // The latest minute cron has run the every-minute job for, on the faked clock.
    int64_t LatestMinuteRun() const {
        std::istringstream in(ReadFile(mMarks + "/minutes"));
        int64_t latest = 0;
        for (int64_t t; in >> t;)
            latest = std::max(latest, t);
        return latest;
    }

    std::string mAccount, mFakeTime, mTemp, mMarks, mClock;
    std::optional<qor_test::ScopedEnv> mPath, mSystemRoot, mRoot;
    bool mInView = false;
    uid_t mUid = 0;
    gid_t mGid = 0;
    qor_test::InstalledLauncher mInstalled;
    std::optional<qor_test::BackgroundProgram> mCron;
};

TEST_P(CronCatchUp, ATaskDueInTheSleepRunsOnce) {
    const CatchUpCase& c = GetParam();
    const time_t due = time(nullptr) + c.dueAfter;
    InstallCrontab(due);
    StartCron();
    const int64_t sleepTime = Jump(c.slept);
    const int64_t wakeTime = sleepTime + c.slept;

    // cron has answered the jump once it runs the every-minute job at the new time; a catch-up
    // follows in the same wake, and each launch journals its start at once.
    ASSERT_TRUE(
        qor_test::WaitUntil([&] { return LatestMinuteRun() >= wakeTime; }, std::chrono::minutes(3)))
        << "cron did not answer the jump";
    if (c.runBy == QorLaunchStarter::kCron) {
        ASSERT_TRUE(qor_test::WaitUntil(
            [&] { return Ended(TaskRecords(), QorLaunchStarter::kCron); }, std::chrono::minutes(3)))
            << "cron did not catch the task up\n"
            << Describe(TaskRecords()) << ReadFile("/var/spool/cron/crontabs/" + mAccount);
        // How long after the wake cron's catch-up reached the journal, against the scan's wait.
        RecordProperty("catch_up_seconds_after_wake",
                       std::to_string(TaskRecords().front().time - wakeTime));
    }
    const std::vector<QorLaunchRecord> beforeScan = TaskRecords();

    // The scan of the sleep, on the same clock as cron: the window rule picks the task, and the
    // journal tells whether cron ran it.
    ShiftedClock clock(c.slept);
    QorScopedClock shifted(&clock);
    ASSERT_EQ(QorDueTimesInWindow(wakeTime, sleepTime),
              std::vector<int64_t>{int64_t(due) - int64_t(due) % 60})
        << "the window rule did not pick the task";
    ASSERT_EQ(ScanAfterWake(wakeTime, sleepTime), 0);
    if (c.runBy == QorLaunchStarter::kMissedTaskDaemon)
        ASSERT_TRUE(qor_test::WaitUntil(
            [&] { return Ended(TaskRecords(), QorLaunchStarter::kMissedTaskDaemon); },
            std::chrono::minutes(2)))
            << Describe(TaskRecords());
    else
        EXPECT_EQ(Describe(TaskRecords()), Describe(beforeScan)) << "the scan ran it again";

    // One launch, by the one who had to run it, and it reached the product.
    const std::vector<QorLaunchRecord> records = TaskRecords();
    const auto starts = std::count_if(records.begin(), records.end(), [](const QorLaunchRecord& r) {
        return r.state == QorLaunchState::kStarted;
    });
    EXPECT_EQ(starts, 1) << Describe(records);
    EXPECT_TRUE(std::all_of(records.begin(), records.end(), [&](const QorLaunchRecord& r) {
        return r.startedBy == c.runBy;
    })) << Describe(records);
    EXPECT_EQ(records.back().state, QorLaunchState::kDone) << Describe(records);
    EXPECT_EQ(records.back().result, 0) << Describe(records);
    EXPECT_TRUE(qor_test::WaitUntil([&] { return mInstalled.Record("event").size() == 1; }))
        << mInstalled.WholeRecord();
    EXPECT_EQ(mInstalled.Record("start").size(), 1u) << mInstalled.WholeRecord();
}

INSTANTIATE_TEST_SUITE_P(
    Sleeps, CronCatchUp,
    testing::Values(
        // Within cron's 3-hour horizon: cron catches the skipped minute up, the scan leaves it.
        CatchUpCase{"AnHourCronCatchesItUp", "qorschedclock1", 3600, 30 * 60,
                    QorLaunchStarter::kCron},
        // Beyond it: cron takes the jump for a correction of the clock, the scan makes it up.
        CatchUpCase{"FourHoursTheScanMakesItUp", "qorschedclock2", 4 * 3600, 2 * 3600,
                    QorLaunchStarter::kMissedTaskDaemon}),
    [](const testing::TestParamInfo<CatchUpCase>& info) { return std::string(info.param.label); });

} // namespace
