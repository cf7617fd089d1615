// One local account (the attacker) against another's launches (the victim's): each attack is
// played first, as the attacker, then the victim's side runs as the victim and must either work
// or refuse with a log line; nothing of the attacker's may run as the victim.

#include "AppleEvents.h"
#include "EventReceiver.h"
#include "FileRefsFolders.h"
#include "ForkedStep.h"
#include "MachPorts.h"
#include "ProcessTable.h"
#include "SecondaryLaunch.h"
#include "TempFile.h"
#include "TempRoot.h"
#include "TestAccount.h"
#include "TestFiles.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qor_test::BecomeAccount;
using qor_test::InChild;
using qor_test::TestAccount;

class Attacks : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to make and become the accounts qorschedvictim and "
                            "qorschedattacker";
        std::optional<TestAccount> victim =
            qor_test::EnsureTestAccount("qorschedvictim", "/home/qorschedvictim");
        std::optional<TestAccount> attacker =
            qor_test::EnsureTestAccount("qorschedattacker", "/home/qorschedattacker");
        ASSERT_TRUE(victim && attacker) << "cannot create the test accounts";
        mVictim = *victim;
        mAttacker = *attacker;
        for (const TestAccount* account : {&mVictim, &mAttacker}) {
            std::string home = mRoot.Path() + account->home;
            std::filesystem::create_directories(home);
            ASSERT_EQ(chown(home.c_str(), account->uid, account->gid), 0);
        }
        chmod((mRoot.Path() + "/home").c_str(), 0755);
        qor_test::WriteFile(mLog, "", 0666);
    }

    std::string AsVictim(const std::function<std::string()>& step) { return As(mVictim, step); }
    std::string AsAttacker(const std::function<std::string()>& step) { return As(mAttacker, step); }
    static std::string As(const TestAccount& account, const std::function<std::string()>& step) {
        return InChild([&] {
            if (!BecomeAccount(account.uid, account.gid))
                return std::string("cannot become ") + account.name;
            return step();
        });
    }

    // A program of the attacker's that leaves a mark when it runs, and says as whom.
    std::string AttackersProgram() {
        std::string program = mRoot.Path() + "/opt/attack.sh";
        qor_test::WriteFile(program, "#!/bin/sh\nid -u > \"" + Mark() + "\"\n", 0755);
        (void)!chown(program.c_str(), mAttacker.uid, mAttacker.gid);
        chmod((mRoot.Path() + "/opt").c_str(), 0777);
        return program;
    }
    std::string Mark() const { return mRoot.Path() + "/opt/attack.ran"; }

    qor_test::TempRoot mRoot{{.openToOthers = true, .withSession = false}};
    std::string mLog = mRoot.Path() + "/log";
    qor_test::ScopedEnv mLogMirror{"QORSCHED_LOG_FILE", mLog};
    TestAccount mVictim, mAttacker;
};

// The attacker runs a process named like the victim's product: the victim's launch does not
// take it for the product (it would start its own, and never send its event there).
TEST_F(Attacks, ANamedProcessOfTheAttackerIsNotTheProduct) {
    const std::string product = mRoot.Path() + "/Applications/Densor";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t impostor = fork();
    ASSERT_GE(impostor, 0);
    if (impostor == 0) {
        close(ready[0]);
        if (!BecomeAccount(mAttacker.uid, mAttacker.gid))
            _exit(1);
        prctl(PR_SET_NAME, "Densor"); // any process may call itself anything
        (void)!write(ready[1], "r", 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    QorProcessInfo info;
    ASSERT_TRUE(QorReadProcessInfo(impostor, &info));
    ASSERT_EQ(info.commandName, "Densor");

    EXPECT_EQ(AsVictim([&] {
                  pid_t found = QorFindPIDForName(product.c_str());
                  return found == -1 ? std::string() : "took process " + std::to_string(found);
              }),
              "");
    EXPECT_EQ(QorFindPIDForName(product.c_str()), -1) << "nor does root's launch";
    kill(impostor, SIGKILL);
    waitpid(impostor, nullptr, 0);
}

// The victim's pending folder is open to everybody and the attacker plants a launch of its
// program there: the victim's secondary launcher closes the folder and never runs it.
TEST_F(Attacks, APendingLaunchPlantedByTheAttackerNeverRuns) {
    const std::string program = AttackersProgram();
    std::string folder;
    ASSERT_EQ(AsVictim([&] {
                  std::string preferences =
                      QorFindFolderPath(kUserDomain, kPreferencesFolderType, true);
                  if (preferences.empty())
                      return std::string("no preferences folder");
                  std::string pending = preferences + "/com.qorvanix.qorsched";
                  if (mkdir(pending.c_str(), 0700) != 0 || chmod(pending.c_str(), 0777) != 0 ||
                      chmod(preferences.c_str(), 0755) != 0)
                      return std::string("cannot open the folder");
                  return std::string();
              }),
              "");
    folder = mRoot.Path() + mVictim.home + "/.config/com.qorvanix.qorsched";
    chmod((mRoot.Path() + mVictim.home).c_str(), 0755);

    ASSERT_EQ(AsAttacker([&] {
                  const std::string line =
                      " 3  \"" + program + "\"  \"Smpl\"  \"evnt\"  \"clas\" \"TEXT\" \"x\" ";
                  std::string file = folder + "/qorschedqorsc00000100.000";
                  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                  if (fd < 0 || write(fd, line.data(), line.size()) != ssize_t(line.size()))
                      return std::string("cannot plant");
                  close(fd);
                  return std::string();
              }),
              "");

    EXPECT_EQ(AsVictim([] {
                  QorSecondaryLaunch::SecondaryLaunchMain();
                  return std::string();
              }),
              "");
    EXPECT_FALSE(std::filesystem::exists(Mark())) << "the attacker's program ran as the victim";
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    std::string log = qor_test::ReadFile(mLog);
    EXPECT_NE(log.find("skipped: owned by uid " + std::to_string(mAttacker.uid)), std::string::npos)
        << log;
}

// The attacker makes the folders the ports and launch markers had in the shared /tmp: the
// victim, from cron with no session, still registers its product and reaches it.
TEST_F(Attacks, FoldersInTmpOfTheAttackerChangeNothing) {
    ASSERT_EQ(AsAttacker([&] {
                  for (const char* kind : {"ports", "launch"}) {
                      std::string folder = mRoot.TempFolder() + "/qorsched-" + kind + "-" +
                                           std::to_string(mVictim.uid);
                      if (mkdir(folder.c_str(), 0700) != 0)
                          return std::string("cannot make ") + folder;
                  }
                  return std::string();
              }),
              "");
    EXPECT_EQ(AsVictim([] {
                  QorEventReceiver receiver;
                  bool got = false;
                  receiver.InstallHandler(typeWildCard, typeWildCard,
                                          [&](const AppleEvent&) { got = true; });
                  if (OSErr status = receiver.Register(0x446e7372)) // 'Dnsr'
                      return "cannot register: " + std::to_string(status);
                  AEDesc address, event;
                  OSType creator = 0x446e7372;
                  if (AECreateDesc(typeApplSignature, &creator, 4, &address) != noErr ||
                      AECreateAppleEvent(0x636c6173, 0x65766e74, &address, kAutoGenerateReturnID,
                                         kAnyTransactionID, &event) != noErr)
                      return std::string("cannot build the event");
                  OSStatus sent = AESendMessage(&event, nullptr, kAENoReply, 0);
                  (void)AEDisposeDesc(&event);
                  (void)AEDisposeDesc(&address);
                  if (sent != noErr)
                      return "cannot send: " + std::to_string(sent);
                  pollfd watch{receiver.FileDescriptor(), POLLIN, 0};
                  while (!got && poll(&watch, 1, 10000) > 0)
                      receiver.Dispatch();
                  return got ? std::string() : std::string("the event did not arrive");
              }),
              "");
}

// The attacker takes every name the daemon's indexed scheme would give it: the daemon's
// listing is still made.
TEST_F(Attacks, NamesPlantedInTmpDoNotStopTheDaemon) {
    const pid_t daemon = getpid();
    ASSERT_EQ(AsAttacker([&] {
                  for (int index = 0; index < 1100; ++index) {
                      char name[128];
                      snprintf(name, sizeof name, "%s/qorschedroot%08d.%03d",
                               mRoot.TempFolder().c_str(), int(daemon), index);
                      int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
                      if (fd < 0)
                          return std::string("cannot plant ") + name;
                      close(fd);
                  }
                  return std::string();
              }),
              "");
    QorTempFile listing;
    ASSERT_EQ(listing.Create(), 0);
    struct stat st;
    ASSERT_EQ(fstat(listing.Fd(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
