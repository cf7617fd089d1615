/*
 * Checks QorLastShutdownTime, which finds when the machine last went down by reading the stores
 * under the test root: the accounting file, its rotated copy, the wtmpdb database and the daemon's
 * own shutdown note. Helpers build each store in its on-disk form, utmp records packed back to
 * back and a STRICT sqlite table with microsecond times, and the fixture calls the function with a
 * chosen start time and kernel boot time. The cases show the rule: within 600 seconds of the boot
 * the answer is the last shutdown or record before that boot, later it is the newest record. A
 * store with records decides, and the others are read only when it has nothing before this boot.
 */
#include "Clock.h"
#include "InstallRoot.h"
#include "LastShutdownTime.h"
#include "LoginAccounting.h"
#include "MissedTasksTestSupport.h"
#include "ShutdownStamp.h"
#include "SystemLog.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utmp.h>

using namespace missed_test;

namespace {

// One record of the accounting file, as Debian 12 writes it.
struct Entry {
    const char* line;
    const char* user;
    const char* host;
    int64_t time;
};

constexpr char kKernel[] = "6.1.0-13-amd64"; // what the host field of system records holds

// Shutdown records use the line "~~" and reboot records "~"; the "only whole names" case mixes
// these lines and users to show that both must match exactly.
Entry Shutdown(int64_t t) {
    return {"~~", "shutdown", kKernel, t};
}
Entry Reboot(int64_t t) {
    return {"~", "reboot", kKernel, t};
}
Entry Login(int64_t t) {
    return {"pts/0", "alice", "10.0.0.7", t};
}

// Packs each entry into a zeroed struct utmp and appends its raw bytes, so the file is a plain
// array of fixed-size records; zeroing first leaves every unset field and the padding at zero.
std::string WtmpBytes(const std::vector<Entry>& entries) {
    std::string bytes;
    for (const Entry& e : entries) {
        struct utmp record;
        memset(&record, 0, sizeof record);
        // Every record, system ones included, gets the same type, so shutdown and reboot records
        // differ here only by line and user.
        record.ut_type = USER_PROCESS;
        // Fields are filled to their full width where the text is that long: no NUL then.
        strncpy(record.ut_line, e.line, sizeof record.ut_line);
        strncpy(record.ut_user, e.user, sizeof record.ut_user);
        strncpy(record.ut_host, e.host, sizeof record.ut_host);
        // The field holds 32 bits; the "times past 2038" case expects 3000000000 back from it, so
        // the reader has to take those bits as unsigned.
        record.ut_tv.tv_sec = int32_t(e.time);
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    return bytes;
}

// An entry of wtmpdb's table; times in seconds here, microseconds in the database.
struct DbEntry {
    int type; // 1 boot, 3 user session
    const char* user;
    int64_t login;
    std::optional<int64_t> logout;
};

// Times go in as microseconds with a nonzero fraction, so an expected 5200 from a stored
// 5200999999 shows the reader truncates to seconds rather than rounding.
void WriteWtmpdb(const std::string& path, const std::vector<DbEntry>& entries) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sqlite3* db = nullptr;
    // An ASSERT_ failure in a void helper returns only from the helper, so the calling test
    // carries on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT NOT "
                           "NULL, Login INTEGER, Logout INTEGER, TTY TEXT, RemoteHost TEXT, "
                           "Service TEXT) STRICT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const DbEntry& e : entries) {
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO wtmp (Type, User, Login, Logout, TTY, Service) "
                                     "VALUES (?, ?, ?, ?, ?, ?)",
                                     -1, &insert, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(insert, 1, e.type);
        sqlite3_bind_text(insert, 2, e.user, -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 3, e.login * 1000000 + 250000);
        if (e.logout)
            sqlite3_bind_int64(insert, 4, *e.logout * 1000000 + 999999);
        else
            sqlite3_bind_null(insert, 4);
        // Boot rows get the TTY "~" and service "systemd", session rows "pts/1" and "sshd";
        // RemoteHost stays NULL.
        sqlite3_bind_text(insert, 5, e.type == 1 ? "~" : "pts/1", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, e.type == 1 ? "systemd" : "sshd", -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

class LastShutdown : public ::testing::Test {
protected:
    // The answer for a daemon that starts at now, the kernel having booted at boot.
    int64_t At(int64_t now, int64_t boot) { return QorLastShutdownTime(now, boot, &mSource); }
    void WriteWtmp(const std::vector<Entry>& entries, const std::string& tail = "") {
        WriteFile(QorSystemPath(gWtmpFile), WtmpBytes(entries) + tail);
    }
    void WriteRotatedWtmp(const std::vector<Entry>& entries) {
        WriteFile(QorSystemPath(gRotatedWtmpFile), WtmpBytes(entries));
    }
    bool LoggedNoRecord() const {
        for (const std::string& message : mLog.Messages())
            if (message.find("no record of the last shutdown") != std::string::npos)
                return true;
        return false;
    }

    TestRoot mRoot;
    // QorLastShutdownTime sets this to the path of the store it read.
    std::string mSource;
    QorFakeSystemLog mLog;
    // Declared after mLog, so the fake log is built before this scope installs it and is destroyed
    // after the scope ends.
    QorScopedSystemLog mUseLog{&mLog};
};

TEST_F(LastShutdown, DecisionOverTheAccountingFile) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        int64_t now;
        int64_t boot; // when the kernel booted
        int64_t expected;
    };
    // With the kernel boot at 1090, the shutdown at 1000 is the last record before the boot and
    // the login at 1130 is the newest record.
    const std::vector<Entry> cleanRestart = {Login(500), Shutdown(1000), Reboot(1100), Login(1120),
                                             Login(1130)};
    const Case cases[] = {
        {"the newest shutdown, no boot after it",
         {Login(100), Shutdown(1000), Login(1200)},
         5000,
         4000,
         1000},
        {"started at boot: the shutdown before the boot", cleanRestart, 1160, 1090, 1000},
        // The reboot record carries the start of user space; a daemon that waited for network
        // file systems still started with this boot.
        {"a slow boot still starts at boot", cleanRestart, 1090 + 600, 1090, 1000},
        {"started long after the kernel booted: the newest record", cleanRestart, 1090 + 601, 1090,
         1130},
        {"after a crash: the last record before the boot",
         {Login(500), Login(900), Reboot(1100)},
         1130,
         1090,
         900},
        {"times past 2038",
         {Shutdown(3000000000), Reboot(3000000100)},
         3000000110,
         3000000090,
         3000000000},
        {"a boot that is the oldest record", {Reboot(1100), Login(1120)}, 1150, 1090, 0},
        {"a boot that is the oldest record, long ago", {Reboot(1100), Login(1120)}, 1800, 1090, 1120},
        {"only whole names of system records count",
         {Shutdown(1000),
          {"~", "shutdownX", "", 1500},
          {"~", "reboo", "", 1600},
          {"pts/1", "shutdown", "", 1700},
          {"~~~", "reboot", "", 1800},
          {"~", "rebootrebootrebootrebootrebootre", "", 1900}},
         5000,
         4000,
         1000},
    };
    // Each case overwrites the accounting file, and nothing else is written in this root, so a
    // boot with no record before it yields 0.
    for (const Case& c : cases) {
        WriteWtmp(c.entries);
        EXPECT_EQ(At(c.now, c.boot), c.expected) << c.what;
    }
}

// Log rotation leaves this boot's reboot as the oldest record of a new accounting file: the
// records before it are in the rotated file, and without that in wtmpdb or the daemon's note.
TEST_F(LastShutdown, ARotatedAccountingFileIsReadOnInTheOlderStores) {
    // The new file holds nothing before the boot at 5990, so the rotated copy answers, yet mSource
    // still names the accounting file.
    WriteWtmp({Reboot(6000), Login(6020)});
    WriteRotatedWtmp({Login(100), Shutdown(5000)});
    EXPECT_EQ(At(6030, 5990), 5000);
    EXPECT_EQ(mSource, QorSystemPath(gWtmpFile));

    // With no shutdown in the rotated copy, its last record, 4000, answers as after a crash.
    WriteRotatedWtmp({Login(100), Login(4000)});
    EXPECT_EQ(At(6030, 5990), 4000) << "a crash before the rotation";

    std::filesystem::remove(QorSystemPath(gRotatedWtmpFile));
    ASSERT_EQ(QorWriteShutdownStamp(5500), 0);
    EXPECT_EQ(At(6030, 5990), 5500) << "the daemon's note";
    EXPECT_EQ(mSource, QorSystemPath(gShutdownStampFile));

    // wtmpdb's boot row ending at 5200 beats the note at 5500, so wtmpdb is read before the note.
    WriteWtmpdb(QorSystemPath(gWtmpdbFile), {{1, "reboot", 1000, 5200}, {1, "reboot", 6000, {}}});
    EXPECT_EQ(At(6030, 5990), 5200) << "wtmpdb before the note";
}

TEST_F(LastShutdown, ACutLastRecordIsLeftOutAndTheOthersStayAligned) {
    // The 100-byte tail is shorter than one record and is dropped; the three whole records still
    // give 1000.
    WriteWtmp({Shutdown(1000), Reboot(1100), Login(1110)}, std::string(100, '~'));
    EXPECT_EQ(At(1120, 1090), 1000);

    WriteFile(QorSystemPath(gWtmpFile), std::string(kQorWtmpRecordSize - 1, '~'));
    EXPECT_EQ(At(1120, 1090), 0);
    EXPECT_TRUE(LoggedNoRecord());
}

TEST_F(LastShutdown, DecisionOverWtmpdb) {
    const std::string db = QorSystemPath(gWtmpdbFile);
    // Started 40 s after the boot at 5990, the answer is the first boot row's logout; started 601
    // s after, it is the newest login, 6020.
    WriteWtmpdb(db, {{1, "reboot", 1000, 5000},
                     {3, "alice", 1100, 4000},
                     {1, "reboot", 6000, std::nullopt},
                     {3, "alice", 6020, std::nullopt}});
    EXPECT_EQ(At(6030, 5990), 5000) << "the boot entry's logout is its shutdown";
    EXPECT_EQ(At(5990 + 601, 5990), 6020) << "the newest record";

    std::filesystem::remove(db);
    // The older boot row has no logout, as after a crash, so alice's logout at 4000 is the last
    // time before the boot.
    WriteWtmpdb(db, {{1, "reboot", 1000, std::nullopt},
                     {3, "alice", 1100, 4000},
                     {1, "reboot", 6000, std::nullopt}});
    EXPECT_EQ(At(6010, 5990), 4000) << "after a crash, the last logout before the boot";
}

TEST_F(LastShutdown, TheFirstStoreWithRecordsDecides) {
    WriteWtmpdb(QorSystemPath(gWtmpdbFile), {{1, "reboot", 1000, 5000}, {1, "reboot", 6000, {}}});
    ASSERT_EQ(QorWriteShutdownStamp(5500), 0);

    // The accounting file decides while it has records, even though wtmpdb gives 5000 and the note
    // 5500.
    WriteWtmp({Shutdown(4000), Reboot(6000)});
    EXPECT_EQ(At(6010, 5990), 4000) << "the accounting file first";

    WriteWtmp({});
    EXPECT_EQ(At(6010, 5990), 5000) << "an empty accounting file: wtmpdb";

    std::filesystem::remove(QorSystemPath(gWtmpFile));
    std::filesystem::remove(QorSystemPath(gWtmpdbFile));
    const int64_t boot = 6000;
    // With only the note left, at boot+30 its time before the boot is used; at boot+3600 the boot
    // time itself, 6000, is returned; a note at 6050, after the boot, is used as it stands.
    ASSERT_EQ(QorWriteShutdownStamp(boot - 1000), 0);
    EXPECT_EQ(At(boot + 30, boot), boot - 1000) << "the note, when started at boot";
    EXPECT_EQ(At(boot + 3600, boot), boot) << "the note, when started long after boot";
    ASSERT_EQ(QorWriteShutdownStamp(boot + 50), 0);
    EXPECT_EQ(At(boot + 100, boot), boot + 50) << "a note written since this boot";
    EXPECT_FALSE(LoggedNoRecord());

    std::filesystem::remove(QorSystemPath(gShutdownStampFile));
    EXPECT_EQ(At(boot + 30, boot), 0);
    EXPECT_TRUE(LoggedNoRecord());
}

TEST_F(LastShutdown, TheShutdownNoteHoldsATimeAndNothingElse) {
    // The note holds the decimal time and a newline, mode 0644, and is alone in its directory.
    // Reading gives EINVAL for empty text, a bare newline, trailing junk, a sign, a leading space
    // or a value too large, and ENOENT once the file is gone.
    ASSERT_EQ(QorWriteShutdownStamp(1710000000), 0);
    const std::string path = QorSystemPath(gShutdownStampFile);
    EXPECT_EQ(ReadFile(path), "1710000000\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits as well, so the check also rules
    // those out.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(std::distance(
                  std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                  std::filesystem::directory_iterator()),
              1)
        << "no temporary file left beside it";

    int64_t time = 0;
    EXPECT_EQ(QorReadShutdownStamp(&time), 0);
    EXPECT_EQ(time, 1710000000);
    for (const char* text : {"", "\n", "12x\n", "-5\n", " 12\n", "99999999999999999999\n"}) {
        WriteFile(path, text);
        EXPECT_EQ(QorReadShutdownStamp(&time), EINVAL) << text;
    }
    std::filesystem::remove(path);
    EXPECT_EQ(QorReadShutdownStamp(&time), ENOENT);
}

} // namespace
