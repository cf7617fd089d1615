// Takes the pictures of the application's windows for the documentation. Run it inside a demo
// root with the products installed (take-screenshots.sh sets one up) and with a display: it
// fills an empty crontab with a few tasks of every kind, then pictures the main window, the
// new-task sheet and each editor with one of those tasks.

#include "Clock.h"
#include "CrontabTasks.h"
#include "FourCharCode.h"
#include "LaunchJournal.h"
#include "Preferences.h"
#include "PreferencesArguments.h"
#include "SCApplication.h"
#include "SCLocalization.h"
#include "SCMainWindowController.h"
#include "SCProductPaths.h"
#include "SCScanTargetEventData.h"
#include "SCTaskDataSource.h"
#include "SCUpdateEventData.h"
#include "SCWindowControllerBase.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTextStream>
#include <QWindow>

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// One crontab entry to create. kind is the event type as QorTaskKind numbers it (1 update, 2 scan,
// 3 snapshot, 4 defragmentation), and execPath points at a product path global, so an absent
// product leaves its task out.
struct SampleTask {
    const char* name;
    int16_t kind;
    int16_t scheduleType;
    int16_t month, day, hour, minute;
    bool enabled;
    const std::optional<QString>* execPath;
    QString eventData;
    const char* options;
};

// Adds the samples only when the crontab holds no task, so running the tool again over the same
// root does not double them; the block is closed whether or not anything was added.
void addSampleTasks() {
    int32_t status = 0;
    ZQorScheduledTaskArray* block = OpenCrontabTasks(&status);
    if (!block) {
        return;
    }
    if (block->GetNumItems() == 0) {
        const SampleTask tasks[] = {
            {"Weekly full scan", 2, 2, -1, 0, 2, 0, true, &gScanExecPath,
             eventDataFromPathName(QStringLiteral("/home")), "n"},
            {"Update virus definitions", 1, 3, -1, -1, 9, 0, true, &gRenovixExecPath,
             SCUpdateEventData(kSCUpdateDefinitions), "u"},
            {"Custorix Daily Update", 3, 3, -1, -1, 12, 0, true, &gDiskmateExecPath,
             SCDefaultRunEventData(), nullptr},
            {"Scan downloads", 2, 1, -1, 15, 20, 30, true, &gScanExecPath,
             eventDataFromPathName(QStringLiteral("/home/shared/Downloads")), "n"},
            {"Monthly defragmentation", 4, 1, -1, 1, 3, 0, false, &gDensorExecPath,
             SCDefaultRunEventData(), nullptr},
            {"Year-end update of all products", 1, 4, 12, 27, 18, 0, true, &gRenovixExecPath,
             SCUpdateEventData(kSCUpdateAll), "u"},
        };
        for (const SampleTask& sample : tasks) {
            // A product that is not installed has no path, so its task is skipped, and later steps
            // that look that task up by name find nothing.
            if (!*sample.execPath) {
                continue;
            }
            ZQorScheduledTask* task = NewScheduledTask(&status);
            const QByteArray name(sample.name);
            SetTaskEnabled(task, sample.enabled ? 1 : 0);
            // The scan kind gets its own event class and ID, while every other kind shares one
            // pair; only the update kind gets a non-zero launcher code.
            SetTaskEventType(task, sample.kind);
            (void)SetTaskName(task, name.constData(), int16_t(name.size()), 1);
            (void)SetEvent(task, sample.kind == 2 ? QorCode("OMsi") : QorCode("oapp"),
                           sample.kind == 2 ? QorCode("SCae") : QorCode("aevt"),
                           sample.eventData.toUtf8().constData());
            (void)SetEventLauncher(task, sample.kind == 1 ? QorCode("    ") : 0,
                                   QFile::encodeName(**sample.execPath).constData());
            if (sample.options) {
                (void)SetSchedArgs(task, sample.options);
            }
            SetTaskScheduleType(task, sample.scheduleType);
            SetTaskScheduleTime(task, &sample.month, &sample.day, &sample.hour, &sample.minute);
            (void)AddScheduledTask(block, task, 0);
        }
    }
    (void)CloseCrontabTasks(block);
}

// A few launches of the sample tasks in an empty journal, relative to now: delivered, failed,
// left for the next login, so that the Last Launch column shows each mark.
void addSampleLaunches() {
    std::vector<QorLaunchRecord> existing;
    // Gives up when the journal cannot be read or already holds records, so repeated runs do not
    // stack more launches.
    if (QorReadLaunchJournal(getuid(), &existing) != 0 || !existing.empty()) {
        return;
    }
    struct SampleLaunch {
        const char* task;
        int64_t secondsAgo;
        QorLaunchState end;
        int32_t result;
    };
    // Offsets are in seconds before now: the weekly scan's 3*86400 + 8*3600 + 1800 = 289800 is
    // three days and eight and a half hours ago. Tasks with no entry here, such as the
    // defragmentation, keep an empty Last Launch cell.
    const SampleLaunch launches[] = {
        {"Weekly full scan", 3 * 86400 + 8 * 3600 + 1800, QorLaunchState::kDone, 0},
        {"Update virus definitions", 86400 + 1800, QorLaunchState::kDone, 0},
        {"Custorix Daily Update", 86400 - 5400, QorLaunchState::kDone, 1005},
        {"Scan downloads", 26 * 86400 + 12 * 3600, QorLaunchState::kLeftForNextLogin, 1003},
    };
    int32_t status = 0;
    ZQorScheduledTaskArray* block = OpenCrontabTasks(&status);
    if (!block) {
        return;
    }
    for (const SampleLaunch& sample : launches) {
        for (uint32_t i = 0; i < block->GetNumItems(); ++i) {
            ZQorScheduledTask* task = block->NthValue(i);
            if (strcmp(GetTaskNamePtr(task), sample.task) != 0) {
                continue;
            }
            // Each launch is written as two records with the same time: first the started state,
            // then the same record again with its end state and result.
            QorLaunchRecord record = QorMakeLaunchRecord(
                *task->GetTaskDescriptor(), QorLaunchStarter::kCron, QorLaunchState::kStarted);
            record.time -= sample.secondsAgo;
            (void)QorAppendLaunchRecord(record);
            record.state = sample.end;
            record.result = sample.result;
            (void)QorAppendLaunchRecord(record);
        }
    }
    // The block was only read, so it is marked clean before closing.
    block->SetDirtyFlag(false);
    (void)CloseCrontabTasks(block);
}

// Runs the event loop for a while, so that windows are mapped and drawn.
void wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        // Each call handles events for at most 10 ms, so the loop ends at most about that long
        // after the asked time.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Waits for the window to be exposed, trying up to 100 times with 20 ms of event handling each
// (about two seconds), then reports whether it finally is.
bool exposed(QWidget* widget) {
    for (int i = 0; i < 100 && !(widget->windowHandle() && widget->windowHandle()->isExposed());
         ++i) {
        wait(20);
    }
    return widget->windowHandle() && widget->windowHandle()->isExposed();
}

bool save(QWidget* widget, const QString& file, QTextStream& err) {
    QCoreApplication::processEvents();
    if (!widget->grab().save(file)) {
        err << "cannot save " << file << Qt::endl;
        return false;
    }
    return true;
}

// Selects the first row whose column 1 text equals name. Returns false when no row has it, and the
// selection is then left as it was.
bool selectTask(SCMainWindowController& window, const QString& name) {
    QAbstractItemModel* model = window.taskTable()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 1).data().toString() == name) {
            window.taskTable()->selectRow(row);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Set before the application object is built, as the application's own start does, so
    // everything after it runs under the scheduler's application ID.
    QorSetCurrentApplicationID(kSCApplicationID);
    SCApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Folder of the pictures."),
                                    QStringLiteral("folder"), QStringLiteral("."));
    const QCommandLineOption now(QStringLiteral("now"),
                                 QStringLiteral("The local time the windows are shown at."),
                                 QStringLiteral("yyyy-mm-ddThh:mm"));
    const QCommandLineOption suffix(QStringLiteral("suffix"),
                                    QStringLiteral("Ending of the file names, before .png."),
                                    QStringLiteral("text"), QString());
    parser.addOptions({output, now, suffix});
    parser.addHelpOption();
    parser.process(app);
    QTextStream err(stderr);
    SCInstallTranslators();

    // The scoped clock is declared after the fake clock it points at, so it is destroyed first;
    // both stay null when --now is not given.
    std::unique_ptr<QorFakeClock> clock;
    std::unique_ptr<QorScopedClock> useClock;
    // --now takes a time in ISO form. An invalid one ends the run with 2, which keeps it apart
    // from the 1 of a failed picture.
    if (parser.isSet(now)) {
        const QDateTime at = QDateTime::fromString(parser.value(now), Qt::ISODate);
        if (!at.isValid()) {
            err << "not a time: " << parser.value(now) << Qt::endl;
            return 2;
        }
        clock = std::make_unique<QorFakeClock>(at.toSecsSinceEpoch());
        useClock = std::make_unique<QorScopedClock>(clock.get());
    }

    QorUserDefaults defaults;
    // The toolbar is turned on and saved before any window exists, so every picture shows it.
    defaults.SetBool(kToolbarVisibleKey, true);
    (void)defaults.Synchronize();
    // Product paths are loaded before the samples are added, since a task whose product path is
    // empty is skipped.
    SCTaskDataSource::loadExecutablePaths();
    addSampleTasks();
    addSampleLaunches();

    const QDir folder(parser.value(output));
    SCMainWindowController window;
    window.resize(1080, 440);
    window.show();
    if (!exposed(&window)) {
        err << "the window was not shown" << Qt::endl;
        return 1;
    }
    selectTask(window, QStringLiteral("Update virus definitions"));
    // File names end with the suffix just before .png: with --suffix -dark the first picture is
    // scheduler-main-window-dark.png.
    if (!save(&window,
              folder.filePath(
                  QStringLiteral("scheduler-main-window%1.png").arg(parser.value(suffix))),
              err)) {
        return 1;
    }

    // The new-task sheet gets 200 ms to be drawn. It is then cancelled so that it does not stay
    // over the main window while the editors are opened.
    window.newTask();
    wait(200);
    if (!save(window.newTaskSheet(),
              folder.filePath(
                  QStringLiteral("scheduler-new-task-sheet%1.png").arg(parser.value(suffix))),
              err)) {
        return 1;
    }
    window.cancelNewTask();

    // Each pair names a sample task and the file its editor is saved to. A task that was not
    // added, or that opens no editor, is skipped without failing the run.
    const std::pair<const char*, const char*> editors[] = {
        {"Weekly full scan", "scheduler-editor-scan"},
        {"Year-end update of all products", "scheduler-editor-update"},
        {"Custorix Daily Update", "scheduler-editor-snapshot"},
        {"Monthly defragmentation", "scheduler-editor-defragmentation"},
    };
    for (const auto& [task, file] : editors) {
        if (!selectTask(window, QLatin1String(task))) {
            continue;
        }
        window.editTask();
        SCWindowControllerBase* editor = window.editTaskController();
        if (!editor) {
            continue;
        }
        exposed(editor);
        wait(200);
        if (!save(editor, folder.filePath(QLatin1String(file) + parser.value(suffix) + ".png"),
                  err)) {
            return 1;
        }
        // Each editor is cancelled and its events are handled before the next task is selected.
        editor->doCancel();
        QCoreApplication::processEvents();
    }
    // The run returns 0 even when some editors were skipped.
    return 0;
}
