#pragma once

// For tests in which the real cron daemon runs tasks: the launcher programs of this build
// installed into a throwaway root, as the package installs them, with the sample product beside
// them standing in for a product, and the daily task that points at it.
//
// The test target defines QORSCHED_CMAKE_COMMAND, QORSCHED_CONFIGURED_ROOT and
// QORSCHED_SAMPLE_PRODUCT, and its tests run as root.

#include "CrontabTasks.h"
#include "FourCharCode.h"
#include "QorScheduleErr.h"
#include "RunProgram.h"
#include "TestFiles.h"
#include "ZQorScheduledTaskArray.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qor_test {

class InstalledLauncher {
public:
    static constexpr char kSchedulerFolder[] =
        "/Library/Application Support/Tavrin Solutions Support/Scheduler";

    /// Installs into temp + "/stage" (temp must exist), every folder on the way readable by the
    /// account uid:gid, which owns the product's record; "" for success, else what failed.
    std::string Install(const std::string& temp, uid_t uid, gid_t gid) {
        mRoot = temp + "/stage" + QORSCHED_CONFIGURED_ROOT;
        if (RunProgram({QORSCHED_CMAKE_COMMAND, "--install", getenv("QORSCHED_BUILD_DIR"),
                        "--component", "launcher"},
                       {"DESTDIR=" + temp + "/stage"}) != 0)
            return "cmake --install of the launcher programs failed";
        const std::string folder = mRoot + "/opt/Sample";
        mProduct = folder + "/sample";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::copy_file(QORSCHED_SAMPLE_PRODUCT, mProduct, error);
        if (error)
            return "cannot copy the sample product: " + error.message();
        chmod(mProduct.c_str(), 0755);
        std::ofstream(mProduct + ".record").flush();
        if (chown((mProduct + ".record").c_str(), uid, gid) != 0)
            return "cannot hand the product's record to the account";
        for (std::filesystem::path dir = folder; dir.string() != temp; dir = dir.parent_path())
            chmod(dir.c_str(), 0755);
        return "";
    }

    const std::string& Root() const { return mRoot; }
    const std::string& Product() const { return mProduct; }
    std::string Kicker() const { return mRoot + kSchedulerFolder + "/taskKicker"; }

    /// The lines of the product's record of kind ("start", "event").
    std::vector<std::string> Record(const std::string& kind) const {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(mProduct + ".record"));
        for (std::string line; std::getline(in, line);)
            if (line.rfind(kind + " ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    std::string WholeRecord() const { return ReadFile(mProduct + ".record"); }

    /// Ends every product process the record names.
    void StopProducts() const {
        if (mProduct.empty())
            return;
        for (const std::string& line : Record("start"))
            kill(pid_t(atoi(line.c_str() + strlen("start pid="))), SIGTERM);
    }

private:
    std::string mRoot, mProduct;
};

/// Adds a daily task at hour:minute that sends product the event "evnt" of class "clas" as
/// taskID, through the handle layer, and saves the crontab; "" for success.
inline std::string AddDailyTask(const std::string& product, int16_t hour, int16_t minute,
                                uint32_t taskID, const std::string& name) {
    int32_t err = 0;
    ZQorScheduledTaskArray* block = OpenCrontabTasks(&err);
    if (!block)
        return "open failed: " + std::to_string(err) + " " + QorLastCrontabMessage();
    ZQorScheduledTask* task = NewScheduledTask(&err);
    SetTaskEnabled(task, 1);
    SetTaskEventType(task, ZQorScheduledTask::kVirusScan);
    (void)SetTaskName(task, name.c_str(), int16_t(name.size()), 1);
    (void)SetEventLauncher(task, QorCode("Smpl"), product.c_str());
    (void)SetEvent(task, QorCode("evnt"), QorCode("clas"), "\"TEXT\" \"from cron\"");
    int16_t every = -1;
    SetTaskScheduleTime(task, &every, &every, &hour, &minute);
    SetTaskScheduleType(task, ZQorScheduledTask::kDaily);
    if ((err = AddScheduledTask(block, task, taskID)) != 0)
        return "add failed: " + std::to_string(err);
    err = CloseCrontabTasks(block);
    return err == 0 ? "" : "save failed: " + std::to_string(err) + " " + QorLastCrontabMessage();
}

} // namespace qor_test
