/*
 * Checks that preparing a run by hand gives the same argument vector the task's exec object
 * builds, the owner's task environment plus one variable naming who started the run, and the
 * owner's home as working folder. A null task must leave the run record untouched.
 */
#include "ScopedEnv.h"
#include "TaskOwner.h"
#include "TaskRunNow.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskExec.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A daily scan task at 3:30, enabled, with option letters "n". The caller holds the reference and
// must Release it.
ZQorScheduledTask* ScanTask() {
    auto* task = new ZQorScheduledTask(
        "scan", 0, ZQorScheduledTask::kVirusScan, 0, ZQorScheduledTask::kDaily, -1, -1, 3, 30, 1,
        0x4F6D6278, "/usr/bin/scanner", 0x53436165, 0x53436F62, 11, "\"exAG\" \"-v\"");
    task->SetSchedArgs("n");
    return task;
}

// The expected argv: the loop bound i + 1 < count leaves out the last of the count entries
// CreateExecArgs reports, so a count of 5 yields 4 strings.
std::vector<std::string> ExecVector(ZQorScheduledTask* task) {
    ZQorScheduledTaskExec* exec = QorNewTaskExec(task, 0);
    std::vector<std::string> argv;
    for (int i = 0, count = exec->CreateExecArgs(); i + 1 < count; ++i)
        argv.emplace_back(exec->mExecArgs[i]);
    exec->Release();
    return argv;
}

TEST(TaskRunNow, TheRunIsCronsAndNamesWhoStartedIt) {
    qor_test::ScopedEnv root("QORSCHED_ROOT", "/srv/root");
    QorTaskOwner owner;
    // Skips rather than fails, since the expected environment and working folder both come from
    // the owner's account record.
    if (!QorLookUpTaskOwner(geteuid(), &owner))
        GTEST_SKIP() << "the test's user has no account with a home folder";
    ZQorScheduledTask* task = ScanTask();
    const std::vector<std::string> argv = ExecVector(task);
    ASSERT_FALSE(argv.empty());

    const struct {
        QorLaunchStarter starter;
        const char* variable;
    } cases[] = {
        {QorLaunchStarter::kQorschedFire, "QORSCHED_LAUNCH_STARTER=fire"},
        {QorLaunchStarter::kApplication, "QORSCHED_LAUNCH_STARTER=app"},
    };
    for (const auto& c : cases) {
        QorTaskRun run;
        ASSERT_EQ(QorPrepareTaskRun(task, c.starter, &run), QorTaskRunStatus::kReady);
        EXPECT_EQ(run.argv, argv);
        // The run's environment must equal the owner's environment with exactly one starter
        // variable appended last, so order counts in the comparison.
        std::vector<std::string> environment = QorTaskEnvironment(owner);
        environment.emplace_back(c.variable);
        EXPECT_EQ(run.environment, environment);
        EXPECT_EQ(run.workingFolder, owner.home);
    }
    task->Release();
}

TEST(TaskRunNow, WithoutATaskNothingIsPrepared) {
    QorTaskRun run;
    run.workingFolder = "untouched";
    EXPECT_EQ(QorPrepareTaskRun(nullptr, QorLaunchStarter::kApplication, &run),
              QorTaskRunStatus::kNoLaunchDescriptor);
    // A refused prepare writes nothing: the preset folder and the empty argv stay as they were.
    EXPECT_EQ(run.workingFolder, "untouched");
    EXPECT_TRUE(run.argv.empty());
}

} // namespace
