// qorsched through the stand-in crontab command, whose crontabs are files in the test root:
// several apply runs at once, each a process of its own, must all keep their task; and the
// super-user's -u works on the user's crontab as that user.

#include "CommandRun.h"
#include "InstallRoot.h"
#include "QorProducts.h"
#include "QorSchedCommands.h"
#include "ScopedEnv.h"
#include "TempRoot.h"
#include "TestAccount.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes six task files, each naming one task, and forks one child per file that runs qorsched
// apply on it, so all six read and rewrite the same crontab at once. Afterwards the crontab must
// still start with the user's own line and hold every task; a run that rewrote the crontab from a
// stale read would drop another run's task.
TEST(QorSchedConcurrent, ApplyRunsAtOnceLoseNoChange) {
    qor_test::TempRoot root({.openToOthers = false, .withHome = true});
    const char* path = getenv("PATH");
    qor_test::ScopedEnv usePath("PATH",
                                std::string(QORSCHED_FAKE_CRONTAB_DIR) + ":" + (path ? path : ""));
    // An executable placeholder at Diskmate's path, so snapshot tasks count as installed and are
    // not refused.
    qor_test::WriteFile(QorPath(kDiskmatePath), "#!/bin/sh\n", 0755);
    const std::string user = getpwuid(geteuid())->pw_name;
    const std::string tab = root.CrontabFolder() + "/" + user;
    // The user's own line is written first so the test can check that every run keeps it, and
    // keeps it first.
    qor_test::WriteFile(tab, "MAILTO=me\n", 0600);

    constexpr int kRuns = 6;
    std::vector<std::string> files;
    for (int i = 0; i < kRuns; ++i) {
        // Each file holds a single task named "Task i", so a lost run shows as one missing name.
        files.push_back(root.Path() + "/tasks" + std::to_string(i) + ".json");
        qor_test::WriteFile(
            files.back(), R"({"qorsched-tasks": 1, "tasks": [{"name": "Task )" + std::to_string(i) +
                              R"(", "kind": "snapshot", "schedule": "daily 01:00"}]})");
    }
    // Flushes every stdio buffer before forking; otherwise output still pending in the parent
    // would be copied into each child and written again.
    fflush(nullptr);
    std::vector<pid_t> children;
    for (const std::string& file : files) {
        const pid_t child = fork();
        // fork returns -1 on failure, and the assertion ends the test in the parent before any
        // child is counted.
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string program = "qorsched", command = "apply", name = file;
            // RunQorSched takes mutable char* arguments, so the words are copied into local
            // strings and their data handed over; the 3 passed below is the count before the null.
            char* argv[] = {program.data(), command.data(), name.data(), nullptr};
            FILE* quiet = fopen("/dev/null", "w");
            // Normal output goes to /dev/null while errors stay on stderr. _exit ends the child
            // with qorsched's own status, without running the test framework's exit handlers or
            // the static destructors copied from the parent.
            _exit(RunQorSched(3, argv, quiet, stderr));
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        // Each child is reaped by its own pid, and every one must have exited normally with status
        // 0.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string result = qor_test::ReadFile(tab);
    // rfind with start 0 matches only at the very beginning, so this checks that the user's line
    // is still the first line.
    EXPECT_EQ(result.rfind("MAILTO=me\n", 0), 0u);
    for (int i = 0; i < kRuns; ++i)
        EXPECT_NE(result.find("Name=\"Task " + std::to_string(i) + "\""), std::string::npos)
            << "task " << i << " was lost:\n"
            << result;
}

// Runs only as root. qorsched -u adds a task to a test account's crontab, and the test checks that
// the file is owned by that account and that root's crontab is never created. It then checks that
// an unknown user is a usage error.
TEST(QorSchedAsUser, TheSuperUserWorksOnTheUsersCrontabAsThatUser) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    qor_test::TempRoot root({.openToOthers = true, .withHome = false});
    const std::optional<qor_test::TestAccount> account =
        qor_test::EnsureTestAccount("qorschedtest2", "/home/qorschedtest2");
    // EnsureTestAccount returns no value when it cannot provide the account, and the test stops
    // there.
    ASSERT_TRUE(account);
    const char* path = getenv("PATH");
    qor_test::ScopedEnv usePath("PATH",
                                std::string(QORSCHED_FAKE_CRONTAB_DIR) + ":" + (path ? path : ""));
    qor_test::WriteFile(QorPath(kDiskmatePath), "#!/bin/sh\n", 0755);
    std::filesystem::create_directories(root.CrontabFolder());
    // The leading 1 is the sticky bit: anyone may create files in the folder, but only a file's
    // owner may remove or rename it.
    chmod(root.CrontabFolder().c_str(), 01777); // the stand-in writes as the user it runs as
    // The account's home is made inside the root and given to the account, so commands running as
    // that user can work there.
    std::filesystem::create_directories(root.Path() + account->home);
    (void)chown((root.Path() + account->home).c_str(), account->uid, account->gid);

    qor_test::CommandRun run = qor_test::RunCommandMain(
        RunQorSched, "qorsched",
        {"-u", account->name, "add", "snapshot", "--name", "Theirs", "--daily", "01:00"});
    EXPECT_EQ(run.status, kQorSchedExitOK) << run.err;
    const std::string tab = root.CrontabFolder() + "/" + account->name;
    // The name has no blank, so it is stored without quotes.
    EXPECT_NE(qor_test::ReadFile(tab).find("Name=Theirs "), std::string::npos);
    struct stat status;
    ASSERT_EQ(stat(tab.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, account->uid) << "written by the user, not by root";
    EXPECT_FALSE(std::filesystem::exists(root.CrontabFolder() + "/root"));

    run = qor_test::RunCommandMain(RunQorSched, "qorsched", {"-u", "no-such-user", "list"});
    // An unknown user is treated as a usage error, and the message quotes the name as it was
    // given.
    EXPECT_EQ(run.status, kQorSchedExitUsage);
    EXPECT_EQ(run.err, "qorsched: there is no user \"no-such-user\"\n");
}

} // namespace
