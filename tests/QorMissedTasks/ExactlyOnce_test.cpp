// Every due minute of a task runs exactly once, whatever the machine does: thousands of random
// lives of a machine (boots, slow boots, sleeps of every length, clean shutdowns, crashes,
// restarts of the daemon, rotation of the accounting file) on a simulated clock, in several
// time zones. cron is a model of Debian's minute loop with its catch-up rules; the daemon's
// decisions come from its own code: the last shutdown from the accounting stores, the wake
// pause, and the window with the launch journal's veto.
//
// A due minute is "owed" when the machine was up at that minute, or when it was the task's last
// due minute before the machine came back and settled: those run exactly once. A due minute
// followed by another of the same task while the machine was down is covered by the later one
// and runs never; when the later one falls in the first minutes after the machine came back,
// the earlier one may run once or never.

#include "LastShutdownTime.h"
#include "LaunchJournal.h"
#include "LaunchTime.h"
#include "MissedTaskScan.h"
#include "MissedTasksTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>

using namespace missed_test;

namespace {

// How long after the machine comes back the daemon has surely decided (a slow boot included).
constexpr int64_t kSettleSeconds = 15 * 60;

struct SimTask {
    int16_t type;
    ZQorScheduledTask::TaskTime time;
    std::string key;
};

// A due minute by its local label, as cron's minute loop names it.
struct Label {
    int year, month, day, hour, minute;
    auto operator<=>(const Label&) const = default;
};

std::string Describe(const Label& l) {
    char text[64];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", l.year, l.month, l.day, l.hour,
             l.minute);
    return text;
}

int64_t Offset(int64_t t) {
    time_t seconds = time_t(t);
    struct tm local;
    localtime_r(&seconds, &local);
    return local.tm_gmtoff;
}

// The label of the task's occurrence at t (t from QorLaunchTime): its local date and the task's
// own minute, so that a minute the clocks skipped keeps its name.
Label LabelOf(const SimTask& task, int64_t t) {
    time_t seconds = time_t(t);
    struct tm local;
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, task.time.hour,
            task.time.minute};
}

bool Matches(const SimTask& task, const struct tm& at) {
    if (at.tm_hour != task.time.hour || at.tm_min != task.time.minute)
        return false;
    if (task.type == ZQorScheduledTask::kWeekly)
        return at.tm_wday == task.time.day;
    if (task.type == ZQorScheduledTask::kMonthly)
        return at.tm_mday == task.time.day;
    return true;
}

// What happens to the machine after an up stretch.
enum class Gap { kSleep, kShutdown, kCrash };

struct Stretch {
    int64_t start; // awake from here (for the first stretch of a boot: when cron starts)
    int64_t end;
    Gap after;
};

struct Boot {
    int64_t kernel; // kernel boot time
    int64_t reboot; // the reboot record: user space started
    int64_t daemonStart;
    std::vector<int64_t> restarts;  // later starts of the daemon
    std::vector<int64_t> rotations; // the accounting file rotated
    std::vector<Stretch> stretches; // cron runs from stretches[0].start
};

struct SimRun {
    int64_t time;
    size_t task;
    Label label;
    const char* by;
};

// Debian's cron over one boot: its minute loop, its sleep that stops with the machine, and
// its catch-up after a jump of the clock (under 5 minutes every job of each skipped minute,
// under 3 hours the fixed-time jobs of each, beyond that only the current minute; backwards,
// nothing again).
class CronModel {
public:
    CronModel(const std::vector<SimTask>& tasks, const Boot& boot, std::vector<SimRun>* runs)
        : mTasks(tasks), mBoot(boot), mRuns(runs) {}

    void Run() {
        mNow = mBoot.stretches[0].start;
        SetTime();
        int64_t timeRunning = mClockTime;
        int64_t virtualTime = mClockTime;
        for (;;) {
            // cron_sleep(timeRunning + 1)
            int64_t wait = (timeRunning + 1) * 60 - (mNow + mOffset) + 1;
            if (wait > 0 && wait < 65 && !Sleep(wait))
                return;
            SetTime();
            timeRunning = mClockTime;
            const int64_t diff = timeRunning - virtualTime;
            if (diff == 1) {
                virtualTime = timeRunning;
                FindJobs(virtualTime);
            } else if (diff > 0 && diff <= 5) {
                do {
                    if (RunQueue() && !Sleep(10))
                        return;
                    ++virtualTime;
                    FindJobs(virtualTime);
                } while (virtualTime < timeRunning);
            } else if (diff > 5 && diff <= 180) {
                do {
                    if (RunQueue() && !Sleep(10))
                        return;
                    ++virtualTime;
                    FindJobs(virtualTime);
                    SetTime();
                } while (virtualTime < timeRunning && mClockTime == timeRunning);
            } else if (diff > 180) {
                virtualTime = timeRunning;
                FindJobs(timeRunning);
            } // backwards: only wildcard jobs, which the suite has none of
            RunQueue();
        }
    }

private:
    void SetTime() {
        mOffset = Offset(mNow);
        mClockTime = (mNow + mOffset) / 60;
    }

    // seconds of the machine's awake time; false when the machine goes down first.
    bool Sleep(int64_t seconds) {
        while (seconds > 0) {
            const Stretch& s = mBoot.stretches[mStretch];
            if (mNow + seconds < s.end) {
                mNow += seconds;
                return true;
            }
            if (s.after != Gap::kSleep || mStretch + 1 == mBoot.stretches.size())
                return false;
            seconds -= s.end - mNow;
            mNow = mBoot.stretches[++mStretch].start;
        }
        return true;
    }

    void FindJobs(int64_t minute) {
        time_t seconds = time_t(minute * 60);
        struct tm at;
        gmtime_r(&seconds, &at);
        for (size_t i = 0; i < mTasks.size(); ++i)
            if (Matches(mTasks[i], at) &&
                std::none_of(mQueue.begin(), mQueue.end(), [i](auto& q) { return q.first == i; }))
                mQueue.push_back(
                    {i, {at.tm_year + 1900, at.tm_mon + 1, at.tm_mday, at.tm_hour, at.tm_min}});
    }

    bool RunQueue() {
        for (auto& [task, label] : mQueue)
            mRuns->push_back({mNow, task, label, "cron"});
        bool ran = !mQueue.empty();
        mQueue.clear();
        return ran;
    }

    const std::vector<SimTask>& mTasks;
    const Boot& mBoot;
    std::vector<SimRun>* mRuns;
    size_t mStretch = 0;
    int64_t mNow = 0;
    int64_t mOffset = 0;
    int64_t mClockTime = 0;
    std::vector<std::pair<size_t, Label>> mQueue;
};

// Records in memory, newest first, as a store of the daemon.
QorAccountingStore StoreOf(std::vector<QorAccountingRecord> records) {
    return [records = std::move(records)](const QorAccountingVisitor& visit) {
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if (!visit(*it))
                return;
    };
}

class Scenario {
public:
    Scenario(uint32_t seed, int64_t from) : mRandom(seed), mSimStart(from) {}

    // Returns the faults found, empty when every due minute ran as owed.
    std::string Play() {
        MakeTasks();
        MakeLife();
        std::vector<SimRun> runs;
        for (const Boot& boot : mBoots)
            CronModel(mTasks, boot, &runs).Run();
        std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.time < b.time; });
        mCronRuns = runs;
        PlayDaemon();
        return Check();
    }

    std::string Summary() const { return mSummary; }

private:
    int64_t Uniform(int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(mRandom);
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(mRandom) < p; }

    void MakeTasks() {
        const int count = int(Uniform(1, 4));
        for (int i = 0; i < count; ++i) {
            SimTask task;
            const int kind = int(Uniform(0, 5));
            task.type = kind < 3   ? ZQorScheduledTask::kDaily
                        : kind < 5 ? ZQorScheduledTask::kWeekly
                                   : ZQorScheduledTask::kMonthly;
            task.time.month = -1;
            task.time.day = task.type == ZQorScheduledTask::kWeekly    ? int16_t(Uniform(0, 6))
                            : task.type == ZQorScheduledTask::kMonthly ? int16_t(Uniform(1, 28))
                                                                       : int16_t(-1);
            // Often around the small hours, where the clocks change.
            task.time.hour = int16_t(Chance(0.4) ? Uniform(0, 3) : Uniform(0, 23));
            task.time.minute = int16_t(Uniform(0, 59));
            task.key = "task" + std::to_string(i);
            mTasks.push_back(task);
        }
    }

    int64_t AwakeLength() { return Uniform(20 * 60, 14 * 3600); }
    int64_t SleepLength() {
        switch (Uniform(0, 3)) {
        case 0:
            return Uniform(5, 600); // within cron's own catch-up of every minute
        case 1:
            return Uniform(600, 3 * 3600 + 600); // around cron's 3-hour horizon
        case 2:
            return Uniform(3 * 3600, 40 * 3600);
        default:
            return Uniform(60, 5 * 3600);
        }
    }

    void MakeLife() {
        mSimEnd = mSimStart + 9 * 86400;
        int64_t t = mSimStart + Uniform(60, 2 * 86400); // off since mSimStart
        while (t < mSimEnd) {
            Boot boot;
            boot.kernel = t;
            boot.reboot = t + Uniform(2, 20);
            const int64_t cronStart = boot.reboot + Uniform(1, 30);
            // A slow boot: the unit waits for network file systems and user look-up.
            boot.daemonStart = cronStart + Uniform(1, Chance(0.3) ? 500 : 60);
            int64_t start = cronStart;
            for (;;) {
                int64_t end = std::max(start, boot.daemonStart) + AwakeLength();
                Gap after = Chance(0.6) ? Gap::kSleep : Chance(0.7) ? Gap::kShutdown : Gap::kCrash;
                if (end >= mSimEnd)
                    after = Gap::kShutdown;
                if (Chance(0.2))
                    boot.restarts.push_back(Uniform(start, end));
                if (Chance(0.25))
                    boot.rotations.push_back(Uniform(start, end - 1));
                boot.stretches.push_back({start, end, after});
                if (after != Gap::kSleep) {
                    t = end + Uniform(60, Chance(0.5) ? 3 * 3600 : 2 * 86400);
                    break;
                }
                start = end + SleepLength();
            }
            // Restarts must fall on awake time; drop those in a sleep.
            std::erase_if(boot.restarts, [&](int64_t r) {
                return std::none_of(boot.stretches.begin(), boot.stretches.end(),
                                    [&](auto& s) { return r >= s.start + 600 && r + 600 < s.end; });
            });
            mBoots.push_back(boot);
        }
    }

    std::vector<QorLaunchRecord> JournalUntil(int64_t until) const {
        std::vector<QorLaunchRecord> journal;
        for (const std::vector<SimRun>* list : {&mCronRuns, &mDaemonRuns})
            for (const SimRun& run : *list)
                if (run.time <= until) {
                    QorLaunchRecord record;
                    record.time = run.time;
                    record.taskKey = mTasks[run.task].key;
                    journal.push_back(record);
                }
        return journal;
    }

    // A schedule cron never fires has nothing due: the end of the simulation.
    int64_t PreviousLaunch(const SimTask& task, int64_t at) const {
        const std::optional<time_t> launch = QorLaunchTime(task.type, task.time, true, time_t(at));
        return launch ? int64_t(*launch) : mSimEnd;
    }

    int64_t NextLaunch(const SimTask& task, int64_t at) const {
        const std::optional<time_t> launch = QorLaunchTime(task.type, task.time, false, time_t(at));
        return launch ? int64_t(*launch) : mSimEnd;
    }

    // One scan as the daemon decides it: candidates by the window, vetoed by the journal.
    void Decide(int64_t at, int64_t start, int64_t end, const char* by) {
        std::vector<QorLaunchRecord> journal = JournalUntil(at);
        for (size_t i = 0; i < mTasks.size(); ++i) {
            int64_t previous = PreviousLaunch(mTasks[i], at);
            if (QorMakesUp(previous, start, end, journal, mTasks[i].key))
                mDaemonRuns.push_back({at, i, LabelOf(mTasks[i], previous), by});
        }
    }

    // The accounting file, its rotated predecessor and the daemon's shutdown note as they
    // stand at t, in the order the daemon reads them.
    int64_t LastShutdown(int64_t t, int64_t kernelBoot) const {
        using Kind = QorAccountingKind;
        std::vector<QorAccountingRecord> wtmp = {{mSimStart, Kind::kShutdown}}, rotated;
        int64_t note = mSimStart;
        for (const Boot& boot : mBoots) {
            if (boot.kernel > t)
                break;
            wtmp.push_back({boot.reboot, Kind::kReboot});
            for (int64_t r : boot.rotations)
                if (r <= t) {
                    rotated = wtmp;
                    wtmp.clear();
                }
            const Stretch& last = boot.stretches.back();
            if (last.end <= t && last.after == Gap::kShutdown) {
                wtmp.push_back({last.end, Kind::kShutdown});
                note = last.end;
            }
        }
        std::vector<QorAccountingRecord> both = rotated;
        both.insert(both.end(), wtmp.begin(), wtmp.end());
        std::vector<QorAccountingRecord> noted = {{note, Kind::kShutdown}};
        if (kernelBoot >= note)
            noted.push_back({kernelBoot, Kind::kReboot});
        return QorDecideLastShutdown(t, kernelBoot, {StoreOf(both), StoreOf(noted)}, nullptr);
    }

    void PlayDaemon() {
        // Every decision in the order of time, so each sees the journal as it stands then.
        struct Decision {
            int64_t at, start, end;
            const char* by;
        };
        std::vector<Decision> decisions;
        for (const Boot& boot : mBoots) {
            std::vector<int64_t> starts = {boot.daemonStart};
            starts.insert(starts.end(), boot.restarts.begin(), boot.restarts.end());
            for (int64_t start : starts)
                decisions.push_back(
                    {start + 60, LastShutdown(start, boot.kernel), start, "daemon start-up"});
            for (size_t i = 0; i + 1 < boot.stretches.size(); ++i) {
                const int64_t sleep = boot.stretches[i].end;
                int64_t wake = boot.stretches[i + 1].start;
                if (wake - sleep < 30)
                    wake += 2;
                std::vector<int64_t> due;
                for (const SimTask& task : mTasks) {
                    int64_t previous = PreviousLaunch(task, wake);
                    if (previous > sleep - kQorWindowLeadSeconds && previous < wake)
                        due.push_back(previous);
                }
                decisions.push_back(
                    {wake + int64_t(QorWakeScanPause(due)), sleep, wake, "daemon wake"});
            }
        }
        std::sort(decisions.begin(), decisions.end(), [](auto& a, auto& b) { return a.at < b.at; });
        for (const Decision& d : decisions)
            Decide(d.at, d.start, d.end, d.by);
    }

    // When the machine is next up (cron running) at or after t; mSimEnd when never.
    int64_t NextUp(int64_t t) const {
        for (const Boot& boot : mBoots)
            for (const Stretch& s : boot.stretches) {
                if (t < s.start)
                    return s.start;
                if (t < s.end)
                    return t;
            }
        return mSimEnd + 10 * 86400;
    }

    std::string Check() {
        std::string faults;
        std::map<std::pair<size_t, Label>, std::vector<const SimRun*>> byLabel;
        for (const std::vector<SimRun>* list : {&mCronRuns, &mDaemonRuns})
            for (const SimRun& run : *list)
                byLabel[{run.task, run.label}].push_back(&run);
        for (size_t i = 0; i < mTasks.size(); ++i) {
            std::vector<int64_t> due;
            for (int64_t t = PreviousLaunch(mTasks[i], mSimStart); t < mSimEnd;
                 t = NextLaunch(mTasks[i], t))
                due.push_back(t);
            for (size_t d = 0; d < due.size(); ++d) {
                const int64_t t = due[d];
                // The last day is left out: its make-up may lie beyond the end.
                if (t <= mSimStart || NextUp(t) + 3600 > mSimEnd)
                    continue;
                // cron starts a minute's jobs a second into it.
                const int64_t up = NextUp(t + 1);
                const int64_t next = d + 1 < due.size() ? due[d + 1] : INT64_MAX;
                const bool owed = up == t + 1 || next >= up + kSettleSeconds;
                // The machine came back just before the next due minute: whether the daemon
                // decided before it is a matter of seconds, and either way is right.
                const bool either = !owed && next >= up;
                const Label label = LabelOf(mTasks[i], t);
                const auto& found = byLabel[{i, label}];
                ++mDueMinutes;
                if (found.size() == (owed ? 1u : 0u) || (either && found.size() <= 1))
                    continue;
                faults += mTasks[i].key + " due " + Describe(label) + (owed ? " (owed)" : "") +
                          " ran " + std::to_string(found.size()) + " times:";
                for (const SimRun* run : found)
                    faults += std::string(" ") + run->by + "@" + std::to_string(run->time - t);
                faults += "\n";
            }
        }
        return faults.empty() ? faults : faults + Life();
    }

    std::string Life() const {
        std::string text = "life (seconds from the start " + std::to_string(mSimStart) + "):\n";
        for (const SimTask& task : mTasks)
            text += "  " + task.key + " type " + std::to_string(task.type) + " day " +
                    std::to_string(task.time.day) + " at " + std::to_string(task.time.hour) + ":" +
                    std::to_string(task.time.minute) + "\n";
        for (const Boot& boot : mBoots) {
            text += "  boot " + std::to_string(boot.kernel - mSimStart) + " daemon " +
                    std::to_string(boot.daemonStart - mSimStart);
            for (int64_t r : boot.restarts)
                text += " restart " + std::to_string(r - mSimStart);
            for (int64_t r : boot.rotations)
                text += " rotation " + std::to_string(r - mSimStart);
            for (const Stretch& s : boot.stretches)
                text += "\n    up " + std::to_string(s.start - mSimStart) + " - " +
                        std::to_string(s.end - mSimStart) +
                        (s.after == Gap::kSleep      ? " sleep"
                         : s.after == Gap::kShutdown ? " shutdown"
                                                     : " crash");
            text += "\n";
        }
        return text;
    }

public:
    size_t mDueMinutes = 0;

private:
    std::mt19937 mRandom;
    int64_t mSimStart;
    int64_t mSimEnd = 0;
    std::vector<SimTask> mTasks;
    std::vector<Boot> mBoots;
    std::vector<SimRun> mCronRuns;
    std::vector<SimRun> mDaemonRuns;
    std::string mSummary;
};

TEST(ExactlyOnce, EveryDueMinuteRunsOnceAcrossBootsSleepsRestartsAndRotations) {
    const char* zones[] = {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata"};
    constexpr uint32_t kScenariosPerZone = 500;
    size_t dueMinutes = 0;
    size_t failed = 0;
    for (const char* zone : zones) {
        ScopedTimeZone useZone(zone);
        for (uint32_t i = 0; i < kScenariosPerZone; ++i) {
            const uint32_t seed = i * 7919u + uint32_t(strlen(zone));
            std::mt19937 pick(seed);
            // 2024 to 2026, often in the weeks of a clock change.
            int64_t from = LocalTime(2024, 1, 1, 0, 0) +
                           std::uniform_int_distribution<int64_t>(0, 3 * 365 * 86400)(pick);
            if (pick() % 2 == 0)
                from = LocalTime(2024 + int(pick() % 3), pick() % 2 ? 3 : 10, 20, 0, 0) +
                       int64_t(pick() % (20 * 86400));
            Scenario scenario(seed, from);
            std::string faults = scenario.Play();
            dueMinutes += scenario.mDueMinutes;
            if (!faults.empty() && ++failed <= 3)
                ADD_FAILURE() << zone << ", seed " << seed << ":\n" << faults;
        }
    }
    EXPECT_EQ(failed, 0u) << "of " << std::size(zones) * kScenariosPerZone << " scenarios";
    RecordProperty("scenarios", int(std::size(zones) * kScenariosPerZone));
    RecordProperty("dueMinutes", int(dueMinutes));
    printf("%zu scenarios, %zu due minutes checked, %zu scenarios with a fault\n",
           std::size(zones) * kScenariosPerZone, dueMinutes, failed);
}

} // namespace
