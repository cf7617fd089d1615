// The secondary launcher's walk of the pending folder, with the platform's process table, event
// ports, transport, clock and log replaced: targets "run" when the test says so, and the events
// sent are kept.

#include "FileRefs.h"
#include "FourCharCode.h"
#include "KickerTestSupport.h"
#include "LaunchJournal.h"
#include "SecondaryLaunch.h"
#include "TaskKey.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kicker_test;

namespace {

/// Writes a pending file into the folder at the first delivery, as a launcher command handing
/// off while the walk goes on; otherwise like the fake transport.
class TransportThatQueuesMore : public QorEventTransport {
public:
    // Keeps only a reference to inner, so the wrapped transport must outlive this object; path and
    // line are the pending file to write and the launch line to put in it.
    TransportThatQueuesMore(QorEventTransport& inner, std::string path, std::string line)
        : mInner(inner), mPath(std::move(path)), mLine(std::move(line)) {}
    // Writes the extra pending file before forwarding, so the file is already in the folder when
    // the walk goes on after this delivery; the event is still recorded by the inner transport,
    // and its result is returned unchanged.
    OSStatus Deliver(const AppleEvent& event) override {
        if (!mPath.empty()) {
            WriteFile(mPath, mLine, 0600);
            // Clearing the path makes the write happen at the first delivery only; every later
            // delivery just forwards.
            mPath.clear();
        }
        return mInner.Deliver(event);
    }

private:
    QorEventTransport& mInner;
    std::string mPath, mLine;
};

// Each test gets its own fixture, so mRoot and mServices start fresh: an empty root and no
// recorded processes, events or log lines.
class SecondaryLaunch : public ::testing::Test {
protected:
    // A plain executable target; running ones are in the fake process table.
    std::string Target(const std::string& name, bool running, pid_t pid = 0) {
        const std::string path = mRoot.Path() + "/opt/bin/" + name;
        // The script writes "started" to the target's path plus ".out" through $0, which is how a
        // test sees that a target not in the process table was really executed; mode 0755 makes it
        // runnable.
        WriteFile(path, "#!/bin/sh\necho started > \"$0.out\"\n", 0755);
        // Only targets listed here are found running, and events go to the given pid through the
        // fake transport.
        if (running)
            mServices.AddProcess(path, pid);
        return path;
    }

    static std::string Line(const std::string& path, const char* eventClass) {
        // The fields are id 3, the target path, creator "Smpl", event suite "evnt", the event
        // class, "TEXT" and "a b", quoted and padded with extra blanks; they are the arguments the
        // journal test hands to taskKicker.
        return " 3  \"" + path + "\"  \"Smpl\"  \"evnt\"  \"" + eventClass + "\" \"TEXT\" \"a b\" ";
    }

    void Pending(const std::string& name, const std::string& content) {
        // Mode 0600 gives a private regular file, the only kind the planted-file test shows being
        // launched.
        WriteFile(mRoot.PendingFolder() + "/" + name, content, 0600);
    }

    // The classes of the events sent, in order.
    std::vector<std::string> SentClasses() const {
        std::vector<std::string> classes;
        // Reads the four-byte event-class attribute of each recorded event and turns it into text,
        // so tests compare classes such as "cla1" as strings.
        for (const AppleEvent& event : mServices.transport.Events()) {
            OSType code = 0;
            (void)AEGetAttributePtr(&event, keyEventClassAttr, typeType, nullptr, &code, 4,
                                    nullptr);
            char text[5];
            QorCodeToChars(code, text);
            classes.emplace_back(text);
        }
        return classes;
    }

    std::vector<std::string> Logged() const { return mServices.log.Messages(); }

    KickerRoot mRoot;
    launcher_test::FakeServices mServices;
};

// With no pending folder, the run returns 0 and does not create it. An empty folder is kept, and
// neither case logs or sends anything.
TEST_F(SecondaryLaunch, NothingToDoWithoutPendingLaunches) {
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    EXPECT_FALSE(std::filesystem::exists(mRoot.PendingFolder()));
    std::filesystem::create_directories(mRoot.PendingFolder());
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(mRoot.PendingFolder()));
    EXPECT_TRUE(Logged().empty());
    EXPECT_TRUE(mServices.transport.Events().empty());
}

TEST_F(SecondaryLaunch, EveryPendingLaunchIsSentAndRemoved) {
    Pending("qorschedroot00000100.000", Line(Target("scan", true, 4711), "cla1"));
    Pending("qorschedroot00000100.001", Line(Target("update", true, 4712), "cla2"));
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);

    std::vector<std::string> classes = SentClasses();
    // Sorted because the test does not fix the order in which the two files are worked off.
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<std::string>{"cla1", "cla2"}));
    EXPECT_EQ(mRoot.PendingNames(), std::vector<std::string>{});
    // Each launch logs a delivery try followed by its result line, so two launches give the pair
    // twice.
    const std::vector<std::string> expected = {
        "Try #0, for Smpl, result = 0\n", "launch for id = 3 Smpl event = evnt result = 0\n",
        "Try #0, for Smpl, result = 0\n", "launch for id = 3 Smpl event = evnt result = 0\n"};
    EXPECT_EQ(Logged(), expected);
    for (const QorFakeSystemLog::Line& line : mServices.log.Lines())
        EXPECT_EQ(line.identity, "QorSecondaryLaunch");
}

// The target is started but never appears in the fake process table, so no try is logged and the
// result is kQorLaunchNoProcess. The pending file is still removed.
TEST_F(SecondaryLaunch, ATargetThatDoesNotRunIsStartedAndAFailureIsLogged) {
    // Started, but never found running by name here: no process to send to.
    const std::string target = Target("scan", false);
    Pending("qorschedroot00000100.000", Line(target, "clas"));
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    // Shows that the script really ran.
    EXPECT_TRUE(launcher_test::WaitForLine(target + ".out"));
    EXPECT_EQ(Logged(), std::vector<std::string>{"launch for id = 3 Smpl event = evnt result = " +
                                                 std::to_string(kQorLaunchNoProcess) + "\n"});
    EXPECT_EQ(mRoot.PendingNames(), std::vector<std::string>{});
}

// A file that is not a program, a missing path, a line cut short and an empty file are all
// removed. Nothing is logged and no event is sent for any of them.
TEST_F(SecondaryLaunch, WhatCannotBeLaunchedIsRemovedWithoutAWord) {
    WriteFile(mRoot.Path() + "/opt/notes.txt", "not a program\n");
    Pending("qorschedroot00000100.000", Line(mRoot.Path() + "/opt/notes.txt", "clas"));
    Pending("qorschedroot00000100.001", Line(mRoot.Path() + "/opt/missing", "clas"));
    // Cut short after the creator: never launched with half its fields.
    Pending("qorschedroot00000100.002", " 3  \"" + Target("scan", true, 4711) + "\"  \"Smpl\"");
    Pending("qorschedroot00000100.003", "");
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    EXPECT_EQ(mRoot.PendingNames(), std::vector<std::string>{});
    EXPECT_TRUE(Logged().empty());
    EXPECT_TRUE(mServices.transport.Events().empty());
}

// Its records carry the key taskKicker's records of the same launch carry, made from the
// arguments cron gave it.
TEST_F(SecondaryLaunch, EveryPendingLaunchItPerformsIsInTheJournal) {
    const std::string running = Target("scan", true, 4711);
    const std::string missing = mRoot.Path() + "/opt/missing";
    Pending("qorschedroot00000100.000", Line(running, "cla1"));
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    Pending("qorschedroot00000100.001", Line(missing, "cla2"));
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);

    // Builds the record that taskKicker would make from the same arguments, marked as started by
    // the secondary launcher. For the missing target, the start record has result 0 and the done
    // record has kQorFileNotFoundErr.
    auto expected = [](const std::string& path, const char* eventClass, QorLaunchState state,
                       int32_t result) {
        CommandLine args({"taskKicker", "3", path, "Smpl", "evnt", eventClass, "TEXT", "a b"});
        ZQorScheduledTaskDescriptor desc(nullptr, 0, nullptr, 0);
        EXPECT_GT(desc.InitFromArgs(args.argc(), args.argv()), 0);
        QorLaunchRecord record =
            QorMakeLaunchRecord(desc, QorLaunchStarter::kSecondaryLauncher, state, result);
        record.time = 0;
        return record;
    };
    std::vector<QorLaunchRecord> records;
    // Times are zeroed on both sides because they come from the clock at run time.
    ASSERT_EQ(QorReadLaunchJournal(geteuid(), &records), 0);
    for (QorLaunchRecord& record : records)
        record.time = 0;
    EXPECT_EQ(records, (std::vector<QorLaunchRecord>{
                           expected(running, "cla1", QorLaunchState::kStarted, 0),
                           expected(running, "cla1", QorLaunchState::kDone, 0),
                           expected(missing, "cla2", QorLaunchState::kStarted, 0),
                           expected(missing, "cla2", QorLaunchState::kDone, kQorFileNotFoundErr),
                       }));
}

TEST_F(SecondaryLaunch, OnlyFilesDirectlyInTheFolderAreWorkedOff) {
    const std::string line = Line(Target("scan", true, 4711), "clas");
    // The leading dot marks a file still being written, so it is left in place.
    Pending(".qorschedroot00000100.000", line); // still being written
    Pending("full/qorschedroot00000100.000", line);
    // "empty" holds one folder, so it is not empty yet and stays after this run.
    std::filesystem::create_directories(mRoot.PendingFolder() + "/empty/inner");
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    // An empty subfolder goes (one level deep); the rest is left as it is.
    EXPECT_EQ(mRoot.PendingNames(),
              (std::vector<std::string>{".qorschedroot00000100.000", "empty", "full"}));
    EXPECT_TRUE(std::filesystem::exists(mRoot.PendingFolder() + "/full/qorschedroot00000100.000"));
    EXPECT_TRUE(mServices.transport.Events().empty());

    std::filesystem::remove(mRoot.PendingFolder() + "/empty/inner");
    // Once "inner" is gone, "empty" has nothing in it, and this run removes it.
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    EXPECT_FALSE(std::filesystem::exists(mRoot.PendingFolder() + "/empty"));
}

TEST_F(SecondaryLaunch, WhatAnotherUserCouldHavePlantedIsNeverLaunched) {
    const std::string line = Line(Target("scan", true, 4711), "clas");
    const std::string folder = mRoot.PendingFolder();
    std::filesystem::create_directories(folder);
    // A folder anyone can write to is made 0700, and this is logged once before any file is looked
    // at.
    chmod(folder.c_str(), 0777); // anybody could put files in here
    Pending("qorschedroot00000100.000", line);
    // A world-writable file (0666) and a group-writable one (0620) are each logged as skipped and
    // then removed. The symlink and the FIFO are neither logged nor removed.
    chmod((folder + "/qorschedroot00000100.000").c_str(), 0666);
    Pending("qorschedroot00000100.001", line);
    chmod((folder + "/qorschedroot00000100.001").c_str(), 0620);
    WriteFile(mRoot.Path() + "/elsewhere", line, 0600);
    ASSERT_EQ(symlink((mRoot.Path() + "/elsewhere").c_str(),
                      (folder + "/qorschedroot00000100.002").c_str()),
              0);
    ASSERT_EQ(mkfifo((folder + "/qorschedroot00000100.003").c_str(), 0600), 0);
    // Without root, two skipped files are expected. With root, a file chowned to uid 65534 makes
    // three.
    int skipped = 2;
    if (geteuid() == 0) { // another user's own file, private and regular
        Pending("qorschedroot00000100.004", line);
        ASSERT_EQ(chown((folder + "/qorschedroot00000100.004").c_str(), 65534, 65534), 0);
        ++skipped;
    }
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);

    EXPECT_TRUE(mServices.transport.Events().empty());
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // Masks st_mode to the permission bits, including setuid, setgid and sticky, so the whole mode
    // must be exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), size_t(1 + skipped));
    EXPECT_NE(logged[0].find("was writable by others: made 0700"), std::string::npos);
    for (size_t i = 1; i < logged.size(); ++i)
        EXPECT_NE(logged[i].find("skipped: owned by uid"), std::string::npos) << logged[i];
    // Regular files were removed; a link and a FIFO are never opened.
    EXPECT_EQ(mRoot.PendingNames(),
              (std::vector<std::string>{"qorschedroot00000100.002", "qorschedroot00000100.003"}));
}

// The folder itself belongs to another user, so nothing in it is touched: the file stays, nothing
// is sent, and a single line is logged.
TEST_F(SecondaryLaunch, AFolderOfAnotherUserIsNotWorkedOff) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder to another user";
    Pending("qorschedroot00000100.000", Line(Target("scan", true, 4711), "clas"));
    ASSERT_EQ(chown(mRoot.PendingFolder().c_str(), 65534, 65534), 0);
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    EXPECT_TRUE(mServices.transport.Events().empty());
    EXPECT_EQ(mRoot.PendingNames(), std::vector<std::string>{"qorschedroot00000100.000"});
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_NE(Logged()[0].find("is not owned by uid 0: not used"), std::string::npos);
}

TEST_F(SecondaryLaunch, ALaunchLeftWhileTheFolderIsWorkedOffIsNotMissed) {
    Pending("qorschedroot00000100.000", Line(Target("scan", true, 4711), "cla1"));
    TransportThatQueuesMore queuing(mServices.transport,
                                    mRoot.PendingFolder() + "/qorschedroot00000200.000",
                                    Line(Target("update", true, 4712), "cla2"));
    // Puts the queuing transport in place for the run below while useQueuing exists.
    QorScopedEventTransport useQueuing(&queuing);
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    // cla2 arrives only because its file was written during the first delivery, so the walk must
    // look at the folder again before ending.
    EXPECT_EQ(SentClasses(), (std::vector<std::string>{"cla1", "cla2"}));
    EXPECT_EQ(mRoot.PendingNames(), std::vector<std::string>{});
}

TEST_F(SecondaryLaunch, AFailedDeliveryIsNotTriedAgain) {
    Pending("qorschedroot00000100.000", Line(Target("scan", true, 4711), "clas"));
    // Every delivery fails with procNotFound (-600), and there are 15 such results.
    mServices.transport.SetResults(std::vector<OSStatus>(15, procNotFound));
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    ASSERT_FALSE(Logged().empty());
    EXPECT_EQ(Logged().back(), "launch for id = 3 Smpl event = evnt result = -600\n");
    EXPECT_EQ(mRoot.PendingNames(), std::vector<std::string>{});
    // The pending file was removed after the failure, so this second run finds nothing. All 15
    // recorded events therefore come from the first run.
    EXPECT_EQ(QorSecondaryLaunch::SecondaryLaunchMain(), 0);
    EXPECT_EQ(mServices.transport.Events().size(), 15u);
}

} // namespace
