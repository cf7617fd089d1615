/*
 * Covers the launch journal at three levels. The first is the one-line text of a launch record and
 * its strict parser. The second is the task key digested from a task descriptor. The third is the
 * per-user journal file, which QorAppendLaunchRecord and QorReadLaunchJournal wrap with ownership
 * and permission checks, a read bound and trimming of old records. Each file test builds its own
 * TempRoot with a home folder, and JournalPath resolves the file for the effective user.
 * Concurrency is checked with forked writers sharing one journal.
 */
#include "Clock.h"
#include "ForkedStep.h"
#include "LaunchJournal.h"
#include "QorScheduleErr.h"
#include "TaskKey.h"
#include "TempRoot.h"
#include "TestFiles.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Defaults give one fixed record; tests vary only time and ID, and compare with operator==, so
// every field must survive a round trip.
QorLaunchRecord SampleRecord(int64_t time = 1765580400, uint32_t id = 12) {
    QorLaunchRecord record;
    record.time = time;
    record.taskKey = "8d1f0e6a2b3c4d5e";
    record.taskID = id;
    record.creator = 0x4f4d4258;
    record.eventClass = 0x4f4d4258;
    record.eventID = 0x7363616e;
    record.startedBy = QorLaunchStarter::kMissedTaskDaemon;
    record.state = QorLaunchState::kDone;
    record.result = -600;
    return record;
}

std::string JournalPath() {
    // Dereferenced without a check; it is only called once a TempRoot with a home folder is in
    // place.
    return *QorLaunchJournalPath(geteuid());
}

TEST(LaunchRecord, LineRoundTripsEveryStarterAndState) {
    QorLaunchRecord record = SampleRecord();
    // Ten single-space fields: format version 1, time, 16 lowercase hex digits of task key,
    // decimal ID, three codes as 8 hex digits each, starter word, state word and signed result. A
    // newline ends the line.
    EXPECT_EQ(QorFormatLaunchRecord(record),
              "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e daemon done -600\n");
    // Covers all 5 × 4 = 20 starter and state pairs, with the widest ID and result to prove the
    // longest line stays under kQorLaunchRecordMaxLine.
    for (int starter = 0; starter < 5; ++starter)
        for (int state = 0; state < 4; ++state) {
            record.startedBy = QorLaunchStarter(starter);
            record.state = QorLaunchState(state);
            record.taskID = UINT32_MAX;
            record.result = INT32_MIN;
            std::string line = QorFormatLaunchRecord(record);
            ASSERT_LT(line.size(), kQorLaunchRecordMaxLine);
            QorLaunchRecord back;
            // The parser takes a line without its newline, so the trailing '\n' is cut off first.
            ASSERT_TRUE(QorParseLaunchRecord(line.substr(0, line.size() - 1), &back)) << line;
            EXPECT_EQ(back, record);
        }
}

TEST(LaunchRecord, ReaderRefusesAnythingButAWholeRecord) {
    const char* good = "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0";
    QorLaunchRecord record;
    ASSERT_TRUE(QorParseLaunchRecord(good, &record));
    // Each bad line breaks one rule. Rejected are another version, signs on unsigned fields, '+'
    // or "-0", leading zeros, and uppercase or short hex. So are values past 32 bits, unknown
    // words, blanks other than single spaces, and any count other than ten fields.
    const char* bad[] = {
        "",
        "2 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0", // version
        "1 -1 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0",         // time sign
        "1 99999999999999999999 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0",
        "1 1765580400 8D1F0E6A2B3C4D5E 12 4f4d4258 4f4d4258 7363616e cron done 0", // key case
        "1 1765580400 8d1f0e6a2b3c4d5 12 4f4d4258 4f4d4258 7363616e cron done 0",  // key length
        "1 1765580400 8d1f0e6a2b3c4d5e 4294967296 4f4d4258 4f4d4258 7363616e cron done 0",
        "1 01765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0", // zero
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done -0",
        "1 1765580400 8d1f0e6a2b3c4d5e +12 4f4d4258 4f4d4258 7363616e cron done 0",
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d425 4f4d4258 7363616e cron done 0",   // code length
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e crond done 0", // starter
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron Done 0",  // state
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 2147483648",
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done +0",
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0 ", // blank at end
        "1  1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0", // two blanks
        "1\t1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0",
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0 0", // extra field
        "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done",     // short
    };
    for (const char* line : bad) {
        QorLaunchRecord untouched = SampleRecord();
        EXPECT_FALSE(QorParseLaunchRecord(line, &untouched)) << line;
        // A refused line must leave the output record exactly as it was, not partly filled.
        EXPECT_EQ(untouched, SampleRecord()) << line;
    }
    std::string nul(good);
    // A NUL inside the string is refused rather than treated as the end of the line.
    nul[30] = '\0';
    EXPECT_FALSE(QorParseLaunchRecord(nul, &record));
}

TEST(LaunchRecord, JournalTextSkipsBadAndCutLines) {
    std::string one = QorFormatLaunchRecord(SampleRecord(100));
    std::string two = QorFormatLaunchRecord(SampleRecord(200));
    size_t skipped = 0;
    // Two good lines, a "garbage" line and a 20-byte tail without its newline: both bad pieces
    // count as skipped, and the good records keep their order.
    auto records = QorParseLaunchJournal(one + "garbage\n" + two + two.substr(0, 20), &skipped);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].time, 100);
    EXPECT_EQ(records[1].time, 200);
    EXPECT_EQ(skipped, 2u);
}

TEST(LaunchRecord, VetoSeesAnyLaunchOfTheTaskAtOrAfterTheTime) {
    std::vector<QorLaunchRecord> records = {SampleRecord(100), SampleRecord(300)};
    records[1].taskKey = "0000000000000001";
    // The check is inclusive and per key. A record at 100 counts for 100 but not 101, the other
    // key's record at 300 counts for 250, and an empty list never matches.
    EXPECT_TRUE(QorJournalShowsLaunchSince(records, "8d1f0e6a2b3c4d5e", 100));
    EXPECT_FALSE(QorJournalShowsLaunchSince(records, "8d1f0e6a2b3c4d5e", 101));
    EXPECT_TRUE(QorJournalShowsLaunchSince(records, "0000000000000001", 250));
    EXPECT_FALSE(QorJournalShowsLaunchSince({}, "8d1f0e6a2b3c4d5e", 0));
}

TEST(LaunchRecord, StarterComesFromTheEnvironment) {
    struct Case {
        std::optional<std::string> value;
        QorLaunchStarter expected;
    } cases[] = {{std::nullopt, QorLaunchStarter::kCron},
                 {"daemon", QorLaunchStarter::kMissedTaskDaemon},
                 {"fire", QorLaunchStarter::kQorschedFire},
                 {"bogus", QorLaunchStarter::kCron}};
    // An unset or unknown value falls back to kCron; only known words such as "daemon" and "fire"
    // pick another starter.
    for (const Case& c : cases) {
        qor_test::ScopedEnv env(kQorLaunchStarterVariable, c.value);
        EXPECT_EQ(QorLaunchStarterFromEnvironment(), c.expected) << c.value.value_or("unset");
    }
}

// The key must not depend on how the descriptor was made: read from a crontab line, or taken
// from the arguments the shell split out of that line.
TEST(TaskKey, SameForTheCrontabLineAndItsArguments) {
    const char* line =
        " 12  \"/usr/bin/sample\"  \"abcd\"  \"evnt\"  \"clas\"  \"exAG\" \"-x 1\"\n";
    // Read-only mode, so the const_cast only fits fmemopen's signature.
    FILE* stream = fmemopen(const_cast<char*>(line), strlen(line), "r");
    ZQorScheduledTaskDescriptor fromLine(nullptr, 0, nullptr, 0);
    // Six items are read: ID, path, three codes, and the rest of the line kept whole as event
    // data.
    ASSERT_EQ(fromLine.Read(stream), 6);
    fclose(stream);

    // The same entry split as a shell would: quotes removed, "-x 1" one argument, argv[0] the
    // program name.
    char* argv[] = {const_cast<char*>("taskKicker"),
                    const_cast<char*>("12"),
                    const_cast<char*>("/usr/bin/sample"),
                    const_cast<char*>("abcd"),
                    const_cast<char*>("evnt"),
                    const_cast<char*>("clas"),
                    const_cast<char*>("exAG"),
                    const_cast<char*>("-x 1"),
                    nullptr};
    ZQorScheduledTaskDescriptor fromArgs(nullptr, 0, nullptr, 0);
    ASSERT_GT(fromArgs.InitFromArgs(8, argv), 0);

    std::string key = QorTaskKey(fromLine);
    EXPECT_EQ(key.size(), kQorTaskKeyLength);
    EXPECT_EQ(QorTaskKey(fromArgs), key);
    // Making the key changes neither descriptor.
    EXPECT_STREQ(fromLine.mEventData, "\"exAG\" \"-x 1\"");
    EXPECT_EQ(fromLine.mNumEventParams, 0);
    EXPECT_EQ(QorTaskKey(fromLine), key);

    // The ID is put back first, so the second check differs from the line only by one event
    // parameter.
    fromArgs.mID = 13;
    EXPECT_NE(QorTaskKey(fromArgs), key);
    fromArgs.mID = 12;
    argv[7] = const_cast<char*>("-x 2");
    EXPECT_NE(QorTaskKey(fromArgs), key);
}

// Keys are stored in every user's journal: the digest of a given descriptor never changes.
// The values were made by the first implementation (through a memory stream).
TEST(TaskKey, StaysTheSameForStoredJournals) {
    struct {
        const char* label;
        const char* line;
        const char* key;
    } cases[] = {
        {"parameters",
         " 12  \"/usr/bin/sample\"  \"abcd\"  \"evnt\"  \"clas\"  \"exAG\" \"-x 1\"\n",
         "3a91dad5933905f5"},
        {"bare words",
         " 4294967295  \"/opt/My Apps/x\"  \"OMBX\"  \"scan\"  \"OMBX\"  \"exAG\" -d0 a=b\n",
         "b73e8dc9603b79dd"},
        {"no event data", " 0  \"/x\"  \"abcd\"  \"evnt\"  \"clas\"\n", "762d2345e1fceada"},
        {"path starting with a quote and short codes",
         " 7  \"odd  \"ab\"  \"e\"  \"\"  \"\xc3\xa9t\xc3\xa9\"\n", "2192fc9507cc8211"},
        {"non-ASCII",
         " 3  \"/opt/\xc3\xa9t\xc3\xa9\"  \"abcd\"  \"evnt\"  \"clas\"  \"\xc3\xa9\" 'x y'\n",
         "04d16cb1d7a83bb6"},
    };
    // Read's count is ignored: short or odd lines still give a descriptor whose key must match the
    // stored value.
    for (const auto& c : cases) {
        FILE* stream = fmemopen(const_cast<char*>(c.line), strlen(c.line), "r");
        ZQorScheduledTaskDescriptor desc(nullptr, 0, nullptr, 0);
        (void)desc.Read(stream);
        fclose(stream);
        EXPECT_EQ(QorTaskKey(desc), c.key) << c.label;
    }
}

TEST(LaunchJournal, AppendsPrivateFileInPrivateFoldersAndReadsItBack) {
    qor_test::TempRoot root({.withHome = true});
    std::vector<QorLaunchRecord> records;
    // A missing journal reads as success with no records.
    ASSERT_EQ(QorReadLaunchJournal(geteuid(), &records), 0); // no journal yet
    EXPECT_TRUE(records.empty());

    ASSERT_EQ(QorAppendLaunchRecord(SampleRecord(100, 1)), 0);
    ASSERT_EQ(QorAppendLaunchRecord(SampleRecord(200, 2)), 0);
    EXPECT_EQ(JournalPath(), root.Home() + "/.local/state/com.qorvanix.qorsched/launches");
    struct stat info;
    ASSERT_EQ(stat(JournalPath().c_str(), &info), 0);
    // The journal file is 0600 and its folder 0700.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat((root.Home() + "/.local/state/com.qorvanix.qorsched").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    ASSERT_EQ(QorReadLaunchJournal(geteuid(), &records), 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], SampleRecord(100, 1));
    EXPECT_EQ(records[1], SampleRecord(200, 2));
}

TEST(LaunchJournal, ReaderRefusesWhatTheUserDoesNotSolelyOwn) {
    struct Case {
        const char* name;
        // Each spoil step breaks one condition after a good append; the read must then return
        // EPERM and empty a vector that starts with one record.
        std::function<void(const std::string& folder, const std::string& file)> spoil;
    } cases[] = {
        {"file readable by others", [](auto&, auto& file) { chmod(file.c_str(), 0644); }},
        {"file of another user",
         [](auto&, auto& file) { (void)!chown(file.c_str(), 65534, 65534); }},
        {"file is a link",
         [](auto& folder, auto& file) {
             std::filesystem::rename(file, folder + "/real");
             std::filesystem::create_symlink(folder + "/real", file);
         }},
        {"folder is a link",
         [](auto& folder, auto&) {
             std::filesystem::rename(folder, folder + ".real");
             std::filesystem::create_directory_symlink(folder + ".real", folder);
         }},
        {"folder writable by others", [](auto& folder, auto&) { chmod(folder.c_str(), 0777); }},
        {"file is a folder",
         [](auto&, auto& file) {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
             chmod(file.c_str(), 0700);
         }},
    };
    for (const Case& c : cases) {
        qor_test::TempRoot root({.withHome = true});
        ASSERT_EQ(QorAppendLaunchRecord(SampleRecord()), 0);
        std::string file = JournalPath();
        std::string folder = std::filesystem::path(file).parent_path();
        c.spoil(folder, file);
        std::vector<QorLaunchRecord> records = {SampleRecord()};
        EXPECT_EQ(QorReadLaunchJournal(geteuid(), &records), EPERM) << c.name;
        EXPECT_TRUE(records.empty()) << c.name;
    }
}

TEST(LaunchJournal, ReaderTakesOnlyTheNewestPartOfAnOversizedFile) {
    qor_test::TempRoot root({.withHome = true});
    ASSERT_EQ(QorAppendLaunchRecord(SampleRecord(1)), 0);
    std::string text = qor_test::ReadFile(JournalPath());
    // Padding the user could write: the reader must stay within its bound and still find the
    // records at the end.
    std::string padding(kQorLaunchJournalMaxBytes * 3, 'x');
    padding += "\n";
    qor_test::WriteFile(JournalPath(), text + padding + QorFormatLaunchRecord(SampleRecord(2)),
                        0600);
    std::vector<QorLaunchRecord> records;
    ASSERT_EQ(QorReadLaunchJournal(geteuid(), &records), 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].time, 2);
}

size_t LineCount(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST(LaunchJournal, FullJournalDropsItsOldestRecords) {
    qor_test::TempRoot root({.withHome = true});
    ASSERT_EQ(QorAppendLaunchRecord(SampleRecord(0)), 0);
    std::string text;
    // The first append only creates the folders. The file is then rewritten with exactly
    // kQorLaunchJournalMaxRecords records whose times are 0 to max - 1.
    for (size_t i = 0; i < kQorLaunchJournalMaxRecords; ++i)
        text += QorFormatLaunchRecord(SampleRecord(int64_t(i)));
    qor_test::WriteFile(JournalPath(), text, 0600);

    // This append finds the journal full and keeps the newest kQorLaunchJournalKeptRecords before
    // adding its own. With max 1000 and kept 500, say, times 500 to 999 remain, then 5000.
    ASSERT_EQ(QorAppendLaunchRecord(SampleRecord(5000)), 0);
    std::vector<QorLaunchRecord> records;
    ASSERT_EQ(QorReadLaunchJournal(geteuid(), &records), 0);
    ASSERT_EQ(records.size(), kQorLaunchJournalKeptRecords + 1);
    EXPECT_EQ(records.front().time,
              int64_t(kQorLaunchJournalMaxRecords - kQorLaunchJournalKeptRecords));
    EXPECT_EQ(records.back().time, 5000);
    struct stat info;
    ASSERT_EQ(stat(JournalPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The trim keeps the file private and leaves no ".new" file behind.
    EXPECT_FALSE(std::filesystem::exists(JournalPath() + ".new"));
}

// Writers in several processes, some of them trimming the full journal while the others wait
// for its lock: every line stays a whole record and no writer's newest record is lost.
TEST(LaunchJournal, ConcurrentWritersLoseNothingButTheOldest) {
    qor_test::TempRoot root({.withHome = true});
    ASSERT_EQ(QorAppendLaunchRecord(SampleRecord(0)), 0);
    std::string text;
    // Starting ten records short of full makes the writers cross the limit early, so trims run
    // while other writers wait for the lock.
    for (size_t i = 0; i + 10 < kQorLaunchJournalMaxRecords; ++i)
        text += QorFormatLaunchRecord(SampleRecord(int64_t(i)));
    qor_test::WriteFile(JournalPath(), text, 0600);

    constexpr int kWriters = 4;
    constexpr int kEach = 300;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // Each child appends kEach records with its writer number as ID and leaves with _exit,
        // which skips atexit handlers and the parent's test state.
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < kEach; ++i)
                failures += QorAppendLaunchRecord(SampleRecord(100000 + i, uint32_t(w))) != 0;
            _exit(failures == 0 ? 0 : 1);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::string after = qor_test::ReadFile(JournalPath());
    size_t skipped = 0;
    auto records = QorParseLaunchJournal(after, &skipped);
    // No line was cut and every line parses, so interleaved appends and trims never split a
    // record.
    EXPECT_EQ(skipped, 0u);
    EXPECT_EQ(records.size(), LineCount(after));
    EXPECT_LE(records.size(), kQorLaunchJournalMaxRecords);
    for (int w = 0; w < kWriters; ++w)
        EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                                [w](const QorLaunchRecord& r) {
                                    // Each writer's last time, 100000 + 299, must remain: trimming
                                    // drops only older records.
                                    return r.taskID == uint32_t(w) && r.time == 100000 + kEach - 1;
                                }))
            << "writer " << w;
}

} // namespace
