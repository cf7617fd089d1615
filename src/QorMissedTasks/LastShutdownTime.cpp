/*
 * Works out when the machine last went down by reading up to three record stores in order, each
 * through a fresh QorShutdownRule that takes records newest first and returns false once it has an
 * answer. The first store giving a nonzero time wins and its path is reported; if none does, 0 is
 * returned and logged. The daemon's own shutdown note is fed in the same record shape, with the
 * kernel boot time as the reboot after it.
 */
#include "LastShutdownTime.h"

#include "Clock.h"
#include "InstallRoot.h"
#include "ShutdownStamp.h"
#include "SystemLog.h"

#include <ctime>
#include <syslog.h>

const char gWtmpFile[] = "/var/log/wtmp";
const char gRotatedWtmpFile[] = "/var/log/wtmp.1";
const char gWtmpdbFile[] = "/var/lib/wtmpdb/wtmp.db";

namespace {

// The shutdown note and the boot after it, as the other stores would record them.
int ReadShutdownStamp(int64_t bootTime, const QorAccountingVisitor& visit) {
    int64_t shutdownTime = 0;
    if (int error = QorReadShutdownStamp(&shutdownTime))
        return error;
    QorAccountingRecord shutdown{shutdownTime, QorAccountingKind::kShutdown};
    if (bootTime <= 0 || bootTime < shutdownTime) {
        // No boot after the note: it was written since this boot, or the boot time is unknown.
        (void)visit(shutdown);
        return 0;
    }
    // The reboot goes first, as the newest record, so the rule takes the shutdown as the record
    // just before that boot and answers with its time.
    if (visit({bootTime, QorAccountingKind::kReboot}))
        (void)visit(shutdown);
    return 0;
}

} // namespace

bool QorShutdownRule::Visit(const QorAccountingRecord& record) {
    mSawRecord = true;
    if (mFirstTime == 0)
        mFirstTime = record.time;
    // The record after a reboot answers whatever its kind, e.g. a reboot at 1000 then a login at
    // 900 gives 900.
    if (mUseNext) {
        mLastShutdownTime = record.time;
        return false;
    }
    if (record.kind == QorAccountingKind::kShutdown)
        mLastShutdownTime = record.time;
    if (record.kind == QorAccountingKind::kReboot) {
        mRebootTime = record.time;
        mUseNext = true;
    }
    return mLastShutdownTime == 0;
}

int64_t QorShutdownRule::Result() const {
    // With bootTime 0 (unknown) the difference is all of nowTime, so the start counts as late and
    // the newest record answers.
    if (mRebootTime != 0 && mNowTime - mBootTime > kStartedAtBootSeconds)
        return mFirstTime;
    return mLastShutdownTime;
}

int64_t QorKernelBootTime() {
    int64_t bootTime = 0;
    if (QorReadBootTime(&bootTime) == 0 && bootTime > 0)
        return bootTime;
    struct timespec sinceBoot;
    if (clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return 0;
    // E.g. now 5000 with 1200 seconds since boot gives 3800.
    return QorNow() - int64_t(sinceBoot.tv_sec);
}

int64_t QorLastShutdownTime(int64_t nowTime, int64_t bootTime, std::string* outSource) {
    using Reader = std::function<void(const QorAccountingVisitor& visit)>;
    struct Store {
        std::string name;
        Reader read;
    };
    const std::string wtmp = QorSystemPath(gWtmpFile);
    const std::string rotated = QorSystemPath(gRotatedWtmpFile);
    const std::string wtmpdb = QorSystemPath(gWtmpdbFile);
    const std::string stamp = QorSystemPath(gShutdownStampFile);
    const Store stores[] = {
        // The rotated file holds the records just older than the current file's oldest.
        {wtmp,
         [&](const QorAccountingVisitor& visit) {
             bool more = true;
             // Keeps the visitor's last answer so the rotated file is read only if the current one
             // ended without an answer.
             auto until = [&](const QorAccountingRecord& record) { return more = visit(record); };
             (void)QorReadWtmp(wtmp, until);
             if (more)
                 (void)QorReadWtmp(rotated, until);
         }},
        {wtmpdb, [&](const QorAccountingVisitor& visit) { (void)QorReadWtmpdb(wtmpdb, visit); }},
        {stamp, [&](const QorAccountingVisitor& visit) { (void)ReadShutdownStamp(bootTime, visit); }},
    };
    bool sawRecord = false;
    for (const Store& store : stores) {
        QorShutdownRule rule(nowTime, bootTime);
        store.read([&rule](const QorAccountingRecord& record) { return rule.Visit(record); });
        sawRecord = sawRecord || rule.SawRecord();
        if (int64_t result = rule.Result()) {
            if (outSource)
                *outSource = store.name;
            return result;
        }
    }
    if (outSource)
        outSource->clear();
    QorSyslog(LOG_INFO,
              "%s in %s, %s, %s or %s: every enabled task that was due before now is run\n",
              sawRecord ? "no usable record of the last shutdown" : "no record of the last shutdown",
              wtmp.c_str(), rotated.c_str(), wtmpdb.c_str(), stamp.c_str());
    return 0;
}

int64_t GetLastShutdownTime(std::string* outSource) {
    return QorLastShutdownTime(QorNow(), QorKernelBootTime(), outSource);
}
