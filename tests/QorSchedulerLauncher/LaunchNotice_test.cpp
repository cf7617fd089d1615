// Desktop notifications of launches that did not reach their product.

#include "ConsoleUser.h"
#include "CrontabFake.h"
#include "CrontabTasks.h"
#include "DesktopNotifications.h"
#include "InstallRoot.h"
#include "LaunchNotice.h"
#include "LaunchResult.h"
#include "Preferences.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskLauncher.h"

#include "BackgroundProgram.h"
#include "SystemBusMock.h"
#include "TempRoot.h"
#include "TestFiles.h"
#include "WaitUntil.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <systemd/sd-bus.h>

namespace {

// The launch of the crontab's "Nightly scan" (the scan of /b), or of a task not in it.
class Launch {
public:
    // With the defaults, the descriptor holds task ID 0, program /bin/x, the three codes and the
    // event data words "path" and the target.
    explicit Launch(const char* target = "/b", const char* program = "/bin/x")
        : mArgs{"taskKicker", "0", program, "abcd", "evnt", "clas", "path", target} {
        // mArgv points into the strings of mArgs, so mArgs must not change size after this loop.
        // The launcher is built only once both vectors are full.
        for (std::string& arg : mArgs)
            mArgv.push_back(arg.data());
        mLauncher = std::make_unique<ZQorScheduledTaskLauncher>(int(mArgv.size()), mArgv.data());
    }
    const ZMachOAppleEventDescriptor& Desc() { return *mLauncher->GetTaskDescriptor(); }

private:
    // Declared first, so it is built before mArgv takes pointers into it and destroyed after the
    // launcher that was given them.
    std::vector<std::string> mArgs;
    std::vector<char*> mArgv;
    std::unique_ptr<ZQorScheduledTaskLauncher> mLauncher;
};

class LaunchNoticeTest : public ::testing::Test {
protected:
    // mUseCrontab installs mCrontab, which is built earlier by declaration order. The two tasks
    // are added through a crontab task block that is closed, which saves them before any test
    // reads the crontab.
    LaunchNoticeTest() : mUseCrontab(&mCrontab) {
        // Written as the application writes it: two scans with task ID 0, told apart by their
        // targets alone.
        int32_t err = 0;
        ZQorScheduledTaskArray* block = OpenCrontabTasks(&err);
        for (auto [name, data] : {std::pair("Other", "\"path\" \"/a\""),
                                  std::pair("Nightly scan", "\"path\" \"/b\"")}) {
            auto* task = new ZQorScheduledTask(name, 1, 2, 0, 3, -1, -1, 12, 0, 1, QorCode("abcd"),
                                               "/bin/x", QorCode("evnt"), QorCode("clas"),
                                               int16_t(strlen(data)), data);
            EXPECT_EQ(AddScheduledTask(block, task, 0), 0);
        }
        EXPECT_EQ(CloseCrontabTasks(block), 0);
    }
    ~LaunchNoticeTest() override { QorDiscardPendingPreferences(); }

    // Stores false under the notifications key for the current user on any host, and synchronizes
    // so the value is saved before the notice code reads it.
    void TurnNotificationsOff() {
        QorPropertyList no = QorPropertyList::Boolean(false);
        CFPreferencesSetValue(kQorLaunchNotificationsKey, &no, kQorSchedulerApplicationID,
                              kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
        ASSERT_TRUE(CFPreferencesSynchronize(kQorSchedulerApplicationID, kCFPreferencesCurrentUser,
                                             kCFPreferencesAnyHost));
    }

    // Declared first, so the test root and its home folder exist before the crontab fake and the
    // constructor's writes, and are torn down last.
    qor_test::TempRoot mRoot{{.withHome = true}};
    QorFakeCrontab mCrontab{std::string("tester")};
    QorScopedCrontab mUseCrontab;
};

// Only two kinds of launch are announced: one left for the next login, and one that ends kDone
// with a nonzero status. kDone, kHandedOn and kStarted with status 0 give nothing. The summary
// names the task found in the crontab by the descriptor ("Nightly scan" for target /b), and the
// body names the product "x" from /bin/x.
TEST_F(LaunchNoticeTest, OnlyALaunchThatDidNotReachItsProductIsAnnounced) {
    struct Case {
        QorLaunchState end;
        int32_t status;
        const char* summary; // null: no notification
        const char* body;
    } cases[] = {
        {QorLaunchState::kDone, 0, nullptr, nullptr},
        {QorLaunchState::kHandedOn, 0, nullptr, nullptr}, // the secondary launcher tells
        {QorLaunchState::kStarted, 0, nullptr, nullptr},
        {QorLaunchState::kLeftForNextLogin, 1003, "\"Nightly scan\" waits for your next login",
         "Waiting for your next login"},
        {QorLaunchState::kDone, -43, "\"Nightly scan\" did not run",
         "x is not installed (error -43)"},
        {QorLaunchState::kDone, 1005, "\"Nightly scan\" did not run",
         "x was started but did not answer in time (error 1005)"},
        {QorLaunchState::kDone, 1007, "\"Nightly scan\" did not run",
         "The launch could not be kept for your next login (error 1007)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(QorLaunchStateName(c.end));
        QorFakeDesktopNotifier notifier;
        QorScopedDesktopNotifier use(&notifier);
        Launch launch;
        // The return value is true exactly when a notice is expected.
        EXPECT_EQ(QorNoticeLaunchResult(launch.Desc(), c.end, c.status), c.summary != nullptr);
        if (!c.summary) {
            EXPECT_TRUE(notifier.mNotices.empty());
            continue;
        }
        ASSERT_EQ(notifier.mNotices.size(), 1u);
        const QorDesktopNotice& notice = notifier.mNotices[0];
        // The notice goes to the current user, and its action command is the application path
        // alone.
        EXPECT_EQ(notifier.mUids[0], getuid());
        EXPECT_EQ(notice.summary, c.summary);
        EXPECT_EQ(notice.body, c.body);
        EXPECT_EQ(notice.appName, "Tavrin Scheduler");
        EXPECT_EQ(notice.actionLabel, "Open Tavrin Scheduler");
        EXPECT_EQ(notice.actionCommand,
                  std::vector<std::string>{QorPath(kQorSchedulerApplicationPath)});
    }
}

// Both ways of staying silent return false: having no desktop session, which is checked before the
// crontab is listed, and having notifications turned off in the preferences.
TEST_F(LaunchNoticeTest, NothingIsSaidWhenTurnedOffOrWhenNobodyCouldHearIt) {
    QorFakeDesktopNotifier notifier;
    QorScopedDesktopNotifier use(&notifier);
    Launch launch;
    notifier.mHasSession = false;
    const size_t commands = mCrontab.Commands().size();
    EXPECT_FALSE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kDone, -600));
    EXPECT_EQ(mCrontab.Commands().size(), commands) << "the crontab is read only for a notice sent";
    notifier.mHasSession = true;
    TurnNotificationsOff();
    EXPECT_FALSE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kDone, -600));
    EXPECT_TRUE(notifier.mNotices.empty());
}

// A target that matches no task, and a crontab that cannot be listed, both name the notice by the
// product, "x" from /bin/x.
TEST_F(LaunchNoticeTest, ALaunchOfNoKnownTaskIsNamedByItsProduct) {
    QorFakeDesktopNotifier notifier;
    QorScopedDesktopNotifier use(&notifier);
    Launch unknown("/c");
    ASSERT_TRUE(QorNoticeLaunchResult(unknown.Desc(), QorLaunchState::kDone, -600));
    EXPECT_EQ(notifier.mNotices[0].summary, "\"x\" did not run");
    mCrontab.FailList(QorCrontabStatus::kFailed, "no crontab command");
    Launch known;
    ASSERT_TRUE(QorNoticeLaunchResult(known.Desc(), QorLaunchState::kDone, -600));
    EXPECT_EQ(notifier.mNotices[1].summary, "\"x\" did not run");
}

// The product name is the last component of the path, and an empty path gives an empty name.
TEST(LaunchResult, ProductNamesAndTexts) {
    struct Case {
        const char* path;
        const char* product;
    } cases[] = {
        {"/Applications/Tavrin Solutions/Renovix.app/Contents/MacOS/Renovix", "Renovix"},
        {"/Library/Application Support/Tavrin Gearbox/Tavrin Densor", "Tavrin Densor"},
        {"Densor", "Densor"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QorLaunchProductName(c.path), c.product) << c.path;
    EXPECT_EQ(QorLaunchResultText(-12345, "Densor"), "Densor could not be started (error -12345)");
    // An empty product name switches the text to a generic wording.
    EXPECT_EQ(QorLaunchResultText(-1, ""), "The task's program could not be started (error -1)");
}

// The real notifier against python3-dbusmock's notification daemon on a private session bus,
// which the user's runtime folder under the test root leads to.
class SessionNotificationTest : public LaunchNoticeTest {
protected:
    // Starts a private session bus in the user's runtime folder under the root, starts the
    // notification mock on it, and opens a client of its own. It then waits up to 30 seconds for
    // the mock to own the notification name, since the mock starts in the background.
    void SetUp() override {
        if (!qor_test::HaveSystemBusMock())
            GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
        const std::string runtime = QorSystemPath("/run/user/" + std::to_string(getuid()));
        std::filesystem::create_directories(runtime);
        // Mode 0700 makes the runtime folder the user's own.
        // AUserAwayFromTheConsoleFindsItInTheirOwnSession shows that a 0755 folder is not used.
        chmod(runtime.c_str(), 0700);
        mAddress = "unix:path=" + runtime + "/bus";
        mBus = std::make_unique<qor_test::BackgroundProgram>(
            std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--nosyslog",
                                     "--address=" + mAddress, "--print-address=1"},
            std::vector<std::string>{}, true);
        // --print-address=1 makes the daemon print its address once it listens, so a first line
        // read means clients can connect.
        ASSERT_FALSE(mBus->ReadLine().empty()) << "the session bus did not start";
        mLog = mRoot.Path() + "/notifications.log";
        mMock = std::make_unique<qor_test::BackgroundProgram>(
            std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--template",
                                     "notification_daemon", "-l", mLog},
            std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + mAddress});
        ASSERT_GE(sd_bus_new(&mClient), 0);
        ASSERT_GE(sd_bus_set_address(mClient, mAddress.c_str()), 0);
        ASSERT_GE(sd_bus_set_bus_client(mClient, 1), 0);
        ASSERT_GE(sd_bus_start(mClient), 0);
        ASSERT_TRUE(
            qor_test::WaitUntil([this] { return ServerIsThere(); }, std::chrono::seconds(30)));
    }
    void TearDown() override {
        if (mClient)
            sd_bus_flush_close_unref(mClient);
    }

    // A failed call leaves has at 0, and sd-bus takes a null reply in unref, so a bus that is not
    // yet ready reads as false.
    bool ServerIsThere() {
        sd_bus_message* reply = nullptr;
        int has = 0;
        if (sd_bus_call_method(mClient, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s",
                               "org.freedesktop.Notifications") >= 0)
            sd_bus_message_read(reply, "b", &has);
        sd_bus_message_unref(reply);
        return has != 0;
    }

    // The Notify calls the server logged so far; a GetServerInformation call of our own is
    // answered after every call sent before it, so the log is complete up to here.
    std::vector<std::string> NotifyCalls() {
        sd_bus_message* reply = nullptr;
        EXPECT_GE(sd_bus_call_method(
                      mClient, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                      "org.freedesktop.Notifications", "GetServerInformation", nullptr, &reply, ""),
                  0);
        sd_bus_message_unref(reply);
        std::vector<std::string> calls;
        // The log has one line per method call. Only Notify lines count, so the
        // GetServerInformation call just made is left out.
        std::ifstream log(mLog);
        for (std::string line; std::getline(log, line);)
            if (line.find(" Notify ") != std::string::npos)
                calls.push_back(line);
        return calls;
    }

    // The current user on an x11 console session. A test can clear it to stand for nobody at the
    // console.
    QorFakeConsoleUser mConsole{QorConsoleSession{"tester", getuid(), "", "x11", "", 0}};
    QorScopedConsoleUser mUseConsole{&mConsole};
    std::string mAddress, mLog;
    std::unique_ptr<qor_test::BackgroundProgram> mBus, mMock;
    sd_bus* mClient = nullptr;
};

// Status 0 sends nothing to the bus. Status 1005 sends one Notify holding the task name and the
// action label.
TEST_F(SessionNotificationTest, AFailedLaunchGivesOneNotificationADeliveredOneNone) {
    Launch launch;
    EXPECT_FALSE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kDone, 0));
    EXPECT_TRUE(NotifyCalls().empty());
    ASSERT_TRUE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kDone, 1005));
    std::vector<std::string> calls = NotifyCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("Nightly scan"), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("Open Tavrin Scheduler"), std::string::npos) << calls[0];
}

// The program /bin/R&D <tools> gives the product "R&D <tools>". Its &, < and > must reach the
// server as entities, so the body shows as text and not as markup.
TEST_F(SessionNotificationTest, TheBodyIsNoMarkup) {
    // The mock server reads bodies as markup, as most do.
    Launch launch("/b", "/bin/R&D <tools>");
    ASSERT_TRUE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kDone, -600));
    std::vector<std::string> calls = NotifyCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("\"R&amp;D &lt;tools&gt; could not be reached (error -600)\""),
              std::string::npos)
        << calls[0];
}

// With nobody at the console, the notice still reaches the user's session bus through the runtime
// folder. Once that folder is opened to others it no longer counts, and the count stays at 1.
TEST_F(SessionNotificationTest, AUserAwayFromTheConsoleFindsItInTheirOwnSession) {
    mConsole.SetSession(std::nullopt); // nobody at the console: the notice waits in the session
    Launch launch;
    ASSERT_TRUE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kLeftForNextLogin, 1003));
    ASSERT_EQ(NotifyCalls().size(), 1u);
    // A runtime folder others could reach is nobody's own session.
    chmod(QorSystemPath("/run/user/" + std::to_string(getuid())).c_str(), 0755);
    EXPECT_FALSE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kDone, -600));
    EXPECT_EQ(NotifyCalls().size(), 1u);
}

TEST_F(SessionNotificationTest, TheUserDefaultSilencesIt) {
    TurnNotificationsOff();
    Launch launch;
    EXPECT_FALSE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kDone, -600));
    EXPECT_TRUE(NotifyCalls().empty());
}

// Replaces the application with a script that records the DBUS_SESSION_BUS_ADDRESS it starts with.
// The mock then reports the default action on notice 1, and within 30 seconds the script must have
// written the private bus address.
TEST_F(SessionNotificationTest, ChoosingItsActionOpensTheApplication) {
    const std::string opened = mRoot.Path() + "/opened";
    const std::string app = QorPath(kQorSchedulerApplicationPath);
    qor_test::WriteFile(app, "#!/bin/sh\necho \"$DBUS_SESSION_BUS_ADDRESS\" > '" + opened + "'\n");
    chmod(app.c_str(), 0755);
    Launch launch;
    ASSERT_TRUE(QorNoticeLaunchResult(launch.Desc(), QorLaunchState::kDone, -600));
    ASSERT_EQ(NotifyCalls().size(), 1u);
    // The first notice of the mock server has ID 1; it reports the default action chosen.
    sd_bus_message* reply = nullptr;
    // Through the mock's EmitSignal, sends ActionInvoked with signature "us" and two values:
    // notice ID 1 and the action key "default".
    ASSERT_GE(sd_bus_call_method(mClient, "org.freedesktop.Notifications",
                                 "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock",
                                 "EmitSignal", nullptr, &reply, "sssav",
                                 "org.freedesktop.Notifications", "ActionInvoked", "us", 2, "u",
                                 uint32_t(1), "s", "default"),
              0);
    sd_bus_message_unref(reply);
    ASSERT_TRUE(qor_test::WaitUntil(
        [&] { return std::filesystem::exists(opened) && std::filesystem::file_size(opened) > 0; },
        std::chrono::seconds(30)));
    std::ifstream in(opened);
    std::string address;
    std::getline(in, address);
    EXPECT_EQ(address, mAddress) << "the application starts in the session";
}

} // namespace
