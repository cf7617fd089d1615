/*
 * Runs one qorsched command line. RunQorSched takes off an optional leading -u USER and passes the
 * rest to RunCommand. RunCommand strips --json, looks the command up in kCommands, answers COMMAND
 * --help from the table's texts, checks the argument count of commands that do not read their own
 * arguments, and calls the command with a Context. The commands share one path: QorSchedOpenBlock
 * or QorSchedOpenBlockAt opens the crontab's task block with its changed flag cleared, the command
 * reads or changes tasks, and CloseCrontabTasks ends it. Positions are the 1-based numbers that
 * list shows, used as the 0-based index position - 1.
 */
#include "QorSchedCommands.h"

#include "Crontab.h"
#include "CrontabLock.h"
#include "CrontabTasks.h"
#include "QorSchedContext.h"
#include "QorSchedText.h"
#include "QorSchedUser.h"
#include "QorScheduleErr.h"
#include "TaskDescription.h"
#include "TaskFire.h"
#include "TaskHistory.h"
#include "TaskListJson.h"
#include "TaskListing.h"
#include "ZQorScheduledTaskArray.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Context = QorSchedContext;

// One row of the command table; the table's order is the order of the help listing.
struct Command {
    const char* name;
    // What the argument is called in the help, or null for none; "[N]" is optional.
    const char* argument;
    // One-line summary, left untranslated here and passed through _() only where it is printed: in
    // the help listing and in the generic COMMAND --help text.
    const char* summary;
    // Gets only the arguments after the command name, with every --json removed, and returns the
    // process's exit status.
    int (*run)(const Context& context);
    const char* usage; // the command's own usage for COMMAND --help, or null: name and argument
    // When true, RunCommand skips its argument-count check and passes every argument through, so
    // the command itself must reject extra or missing ones.
    bool ownArguments; // the command reads its arguments and options itself
};

// Null when the command was given no argument; History uses that null to choose between all tasks
// and one task.
const char* Argument(const Context& context) {
    return context.args.empty() ? nullptr : context.args[0].c_str();
}

int Help(const Context& context);
int List(const Context& context);
int Enable(const Context& context);
int Disable(const Context& context);
int Delete(const Context& context);
int Fire(const Context& context);
int History(const Context& context);

// These usage texts stay untranslated here and go through _() only when RunCommand prints them for
// COMMAND --help.
constexpr const char* kAddUsage =
    N_("Usage: qorsched add KIND --name NAME SCHEDULE [--target PATH] [--product PRODUCT] "
       "[--disabled]\n\n"
       "Adds a task as the product's task editor makes it.\n\n"
       "KIND      scan, update, snapshot or defrag\n"
       "SCHEDULE  --daily HH:MM, --weekly DAY HH:MM (DAY: sun, mon, ... sat),\n"
       "          --monthly D HH:MM (D: 1 to 28) or --yearly MM-DD HH:MM\n"
       "--target PATH       scan tasks: the full path of the disk, folder or file to scan\n"
       "--product PRODUCT   update tasks: all (the default), definitions, ombrix, gearbox,\n"
       "                    palisade, veilguard or renovix\n"
       "--disabled          add the task disabled\n");
constexpr const char* kEditUsage =
    N_("Usage: qorsched edit N [--name NAME] [SCHEDULE] [--target PATH] [--product PRODUCT]\n"
       "                       [--enabled | --disabled]\n\n"
       "Changes only the given entries of the task at position N; SCHEDULE and the options are\n"
       "those of qorsched add. A task's kind cannot change.\n");
constexpr const char* kExportUsage = N_(
    "Usage: qorsched export [--json]\n\n"
    "Writes your tasks as a task file (JSON) to the standard output; qorsched apply reads it.\n");
constexpr const char* kApplyUsage =
    N_("Usage: qorsched apply FILE [--prune] [--dry-run]\n\n"
       "Makes your tasks equal to the task file (- for the standard input): adds the tasks that\n"
       "are missing and changes those that differ, matching tasks by name, and prints what it\n"
       "changed; \"No change.\" when nothing differs.\n"
       "--prune     also delete the tasks that the file does not hold\n"
       "--dry-run   print what would change, change nothing\n");

// Each row gives a command's help line and its argument rule: argument null means no argument, "N"
// means exactly one, and "[N]" means zero or one, unless ownArguments is set.
const Command kCommands[] = {
    {"list", nullptr,
     N_("show the tasks: position, state, name, kind, schedule, next, previous and "
        "last launch, and the cron line"),
     List, nullptr, false},
    {"history", "[N]",
     N_("show the launches of all tasks, or of task N, newest first: when, how it was "
        "started, and the result"),
     History, nullptr, false},
    {"add", "KIND ...", N_("add a task (scan, update, snapshot or defrag)"), QorSchedAdd, kAddUsage,
     true},
    {"edit", "N ...", N_("change the given entries of the task at position N"), QorSchedEdit,
     kEditUsage, true},
    {"enable", "N", N_("enable the task at position N"), Enable, nullptr, false},
    {"disable", "N", N_("disable the task at position N (it stays in the crontab)"), Disable,
     nullptr, false},
    {"delete", "N", N_("delete the task at position N"), Delete, nullptr, false},
    {"fire", "N", N_("run task N's launcher command now, as cron runs it at the task's minute"),
     Fire, nullptr, false},
    {"export", nullptr, N_("write your tasks as a task file (JSON)"), QorSchedExport, kExportUsage,
     true},
    {"apply", "FILE", N_("make your tasks equal to a task file"), QorSchedApply, kApplyUsage, true},
    {"help", nullptr, N_("show this help"), Help, nullptr, false},
};

// Linear, case-sensitive search by exact name. "--help" or "-h" given in place of a command
// resolve to the help row, so "qorsched --help" prints the full usage.
const Command* FindCommand(const char* name) {
    for (const Command& command : kCommands) {
        if (strcmp(command.name, name) == 0)
            return &command;
    }
    if (strcmp(name, "--help") == 0 || strcmp(name, "-h") == 0)
        return FindCommand("help");
    return nullptr;
}

// Each row pads name and argument to 12 columns. For example, "history [N]" (11 characters) gets
// one pad space plus the separator; "add KIND ..." is exactly 12 characters and fills the column.
void PrintUsage(FILE* stream) {
    fprintf(stream, "%s",
            _("Usage: qorsched [-u USER] COMMAND [ARGUMENTS]\n\n"
              "Shows and changes the scheduled tasks kept in your crontab.\n\n"
              "Commands:\n"));
    for (const Command& command : kCommands) {
        std::string call = std::string(command.name) +
                           (command.argument ? std::string(" ") + command.argument : "");
        fprintf(stream, "  %-12s %s\n", call.c_str(), _(command.summary));
    }
    fprintf(stream, "%s",
            _("\nN is a task's position as qorsched list shows it. qorsched COMMAND --help "
              "shows a\ncommand's options; with --json, list and history print the same data as JSON\nfor scripts. The super-user works on USER's crontab with "
              "-u USER.\n\n"
              "Exit status: 0 done, 1 the crontab could not be read or saved, 2 wrong "
              "usage,\n3 no task at that position, 4 the fired task's launcher command "
              "failed,\n5 a task or task file was refused.\n"));
}

// Writes the usage to standard output and exits 0; an empty command line writes the same usage to
// err and exits 2.
int Help(const Context& context) {
    PrintUsage(context.out);
    return kQorSchedExitOK;
}

} // namespace

// Falls back to the translated "this user" when the effective user's name cannot be found, so
// listings and messages still have a name to show.
std::string QorSchedUserName() {
    std::string name;
    return QorCurrentCrontab().EffectiveUserName(&name) ? name : _("this user");
}

// Every path returns exit status 1. The crontab program's message can span several lines, so each
// newline becomes "; " to keep the report on one line ("a\nb" prints as "a; b"). Codes without
// their own text print their number; when saving, a second line says the crontab was left
// unchanged.
int QorSchedReportCrontabError(const Context& context, int32_t err, bool saving) {
    if (err == kQorSchedErrNoAccount) {
        fprintf(context.err, "%s",
                _("qorsched: your user ID has no account entry, so it has no crontab\n"));
    } else if (err == kQorSchedErrBlockChanged) {
        fprintf(context.err, "%s",
                _("qorsched: the tasks in your crontab were changed by another program "
                  "meanwhile; run the command again\n"));
    } else if (err == kQorSchedErrUnwritableTask) {
        fprintf(context.err, "%s",
                _("qorsched: a task holds text that cannot go into a crontab entry (an empty "
                  "name, or a quote, \"$\", \"`\", \"\\\", \"%\" or a control character)\n"));
    } else if (err == kQorSchedErrCrontabList || err == kQorSchedErrCrontabSave) {
        std::string message = QorLastCrontabMessage();
        for (size_t end; (end = message.find('\n')) != std::string::npos;)
            message.replace(end, 1, "; ");
        fprintf(context.err,
                err == kQorSchedErrCrontabList ? _("qorsched: cannot read your crontab: %s\n")
                                               : _("qorsched: cannot save your crontab: %s\n"),
                QorDisplayText(message).c_str());
    } else {
        fprintf(context.err,
                saving ? _("qorsched: cannot save your crontab (error %d)\n")
                       : _("qorsched: cannot read your crontab (error %d)\n"),
                int(err));
    }
    if (saving)
        fprintf(context.err, "%s", _("qorsched: your crontab was not changed\n"));
    return kQorSchedExitCrontab;
}

// Stored untranslated and passed through _() where shown: List prints it as a note on standard
// output (or as a warning on err with --json), and ChangeTask warns with it before saving.
const char kQorSchedUnreadableNote[] =
    N_("some entries of the task block could not be read; a change saved now leaves them out");

// The block as it is in the crontab; only what the command changes marks it for saving.
ZQorScheduledTaskArray* QorSchedOpenBlock(const Context& context, int* outExit) {
    int32_t err = 0;
    ZQorScheduledTaskArray* block = OpenCrontabTasks(&err);
    if (!block) {
        *outExit = QorSchedReportCrontabError(context, err, false);
        return nullptr;
    }
    // Because the flag is cleared, list, history and fire can ignore CloseCrontabTasks's result:
    // they change nothing in the block.
    block->SetDirtyFlag(false);
    return block;
}

namespace {

// The launches the user's journal holds; none, with a warning, when it cannot be read.
std::vector<QorTaskLaunch> ReadLaunches(const Context& context) {
    std::vector<QorLaunchRecord> records;
    // A positive code is an errno value shown with strerror; any other non-zero code is reported
    // as a missing account entry. Either way the command goes on with no launches instead of
    // failing.
    if (int32_t err = QorReadLaunchJournal(geteuid(), &records); err != 0) {
        fprintf(context.err, _("qorsched: warning: your launch journal cannot be read (%s)\n"),
                err > 0 ? strerror(int(err)) : _("no account entry"));
        return {};
    }
    return QorLaunchesFromRecords(records);
}

// With --json the unreadable-entries warning goes to err, so standard output holds only the JSON.
// Unreadable entries only add a note; list still exits 0.
int List(const Context& context) {
    int exitStatus = kQorSchedExitOK;
    ZQorScheduledTaskArray* block = QorSchedOpenBlock(context, &exitStatus);
    if (!block)
        return exitStatus;
    const std::vector<QorTaskLaunch> launches = ReadLaunches(context);
    if (context.json) {
        QorPrintTaskListJson(block, QorSchedUserName(), launches, context.out);
        if (block->GetReadStatus() != 0)
            fprintf(context.err, _("qorsched: warning: %s\n"), _(kQorSchedUnreadableNote));
        (void)CloseCrontabTasks(block);
        return kQorSchedExitOK;
    }
    QorPrintTaskList(block, QorSchedUserName(), context.out, &launches);
    if (block->GetReadStatus() != 0)
        fprintf(context.out, _("\nNote: %s.\n"), _(kQorSchedUnreadableNote));
    (void)CloseCrontabTasks(block);
    return kQorSchedExitOK;
}

// A position as list shows it: decimal digits only, from 1.
bool ParsePosition(const char* text, uint32_t* outPosition) {
    // At most 9 digits keeps value * 10 + digit inside uint32_t: the largest value, 999999999, is
    // below 4294967295. Null or empty text is not a position.
    if (!text || !*text || strlen(text) > 9)
        return false;
    uint32_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        // Leading zeros are accepted, so "007" gives 7.
        value = value * 10 + uint32_t(*c - '0');
    }
    *outPosition = value;
    // "0" and "00" pass the digit check but are refused here, although outPosition has already
    // been set to 0.
    return value >= 1;
}

} // namespace

// The text is checked before the crontab is opened, so a malformed position (exit 2) never reads
// the crontab. A position past the end closes the block unchanged and exits 3. For example,
// position 5 with 3 tasks chooses the plural form from count 3 and prints 5 and 3.
ZQorScheduledTaskArray* QorSchedOpenBlockAt(const Context& context, const char* text,
                                            uint32_t* outPosition, int* outExit) {
    uint32_t position = 0;
    if (!ParsePosition(text, &position)) {
        fprintf(context.err,
                _("qorsched: \"%s\" is not a task position; positions are the numbers 1, 2, ... "
                  "that qorsched list shows\n"),
                QorDisplayText(text ? text : "").c_str());
        *outExit = kQorSchedExitUsage;
        return nullptr;
    }
    ZQorScheduledTaskArray* block = QorSchedOpenBlock(context, outExit);
    if (!block)
        return nullptr;
    uint32_t count = block->GetNumItems();
    if (position > count) {
        fprintf(context.err,
                QorSchedPlural("qorsched: there is no task at position %u; your crontab has %u "
                               "task\n",
                               "qorsched: there is no task at position %u; your crontab has %u "
                               "tasks\n",
                               count),
                position, count);
        (void)CloseCrontabTasks(block);
        *outExit = kQorSchedExitNoTask;
        return nullptr;
    }
    *outPosition = position;
    return block;
}

namespace {

// The block and its task at the position the command's argument names.
ZQorScheduledTaskArray* OpenBlockAt(const Context& context, uint32_t* outPosition, int* outExit) {
    return QorSchedOpenBlockAt(context, Argument(context), outPosition, outExit);
}

enum class Change { kEnable, kDisable, kDelete };

// Shared body of enable, disable and delete. The name is copied into a string before the change
// because delete removes the task it came from. Asking for the state a task already has prints a
// note, closes the block unchanged and exits 0. The success line is printed only after
// CloseCrontabTasks has saved; a save error returns exit 1 instead.
int ChangeTask(const Context& context, Change change) {
    QorCrontabLock lock;
    uint32_t position = 0;
    int exitStatus = kQorSchedExitOK;
    ZQorScheduledTaskArray* block = OpenBlockAt(context, &position, &exitStatus);
    if (!block)
        return exitStatus;
    // QorSchedOpenBlockAt has checked 1 <= position <= count, so position - 1 is a valid index.
    ZQorScheduledTask* task = block->NthValue(position - 1);
    std::string name = QorDisplayText(GetTaskNamePtr(task));
    const char* done = nullptr;
    switch (change) {
    case Change::kEnable:
    case Change::kDisable: {
        int16_t enabled = change == Change::kEnable ? 1 : 0;
        // Compares truth values, so any non-zero stored flag counts as enabled.
        if ((GetTaskEnabled(task) != 0) == (enabled != 0)) {
            fprintf(context.out,
                    enabled ? _("Task %u, \"%s\", is already enabled.\n")
                            : _("Task %u, \"%s\", is already disabled.\n"),
                    position, name.c_str());
            (void)CloseCrontabTasks(block);
            return kQorSchedExitOK;
        }
        SetTaskEnabled(task, enabled);
        done = enabled ? _("Enabled task %u, \"%s\".\n") : _("Disabled task %u, \"%s\".\n");
        break;
    }
    case Change::kDelete:
        RemoveScheduledTask(task);
        done = _("Deleted task %u, \"%s\".\n");
        break;
    }
    // Warned before the save, because saving now leaves the unreadable entries out of the crontab.
    if (block->GetReadStatus() != 0)
        fprintf(context.err, _("qorsched: warning: %s\n"), _(kQorSchedUnreadableNote));
    int32_t err = CloseCrontabTasks(block);
    if (err != 0)
        return QorSchedReportCrontabError(context, err, true);
    fprintf(context.out, done, position, name.c_str());
    return kQorSchedExitOK;
}

// With an argument, the position is validated first (exit 2 or 3 on failure); without one, the
// block is opened as is and every task's launches are shown. The optional position tells
// QorPrintHistory which case applies.
int History(const Context& context) {
    uint32_t position = 0;
    int exitStatus = kQorSchedExitOK;
    ZQorScheduledTaskArray* block = Argument(context)
                                        ? OpenBlockAt(context, &position, &exitStatus)
                                        : QorSchedOpenBlock(context, &exitStatus);
    if (!block)
        return exitStatus;
    const std::vector<QorTaskLaunch> launches = ReadLaunches(context);
    QorPrintHistory(launches, block,
                    Argument(context) ? std::optional<uint32_t>(position) : std::nullopt,
                    QorSchedUserName(),
                    context.json, context.out);
    (void)CloseCrontabTasks(block);
    return kQorSchedExitOK;
}

int Enable(const Context& context) {
    return ChangeTask(context, Change::kEnable);
}
int Disable(const Context& context) {
    return ChangeTask(context, Change::kDisable);
}
int Delete(const Context& context) {
    return ChangeTask(context, Change::kDelete);
}

// One argument as a person would type it to a shell.
std::string ShownArgument(const std::string& argument) {
    std::string shown = QorDisplayText(argument);
    if (!shown.empty() && shown.find_first_of(" \t'\"$`\\*?[]{}();&|<>#~") == std::string::npos)
        return shown;
    std::string quoted = "'";
    for (char c : shown)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The message for the launcher's failing exit status (the low 8 bits of its result), with what
// the commonest ones mean.
const char* LauncherFailureText(int exitStatus) {
    switch (exitStatus) {
    case 1003 & 0xFF:
        return _("qorsched: the launcher command ended with exit status %d (1003: you are not at "
                 "the console, so the launch was left for your next graphical login); its result "
                 "line in the system log says more\n");
    case 1007 & 0xFF:
    case 1008 & 0xFF:
        return _("qorsched: the launcher command ended with exit status %d (the launch could not "
                 "be left for your next login); its result line in the system log says more\n");
    case -43 & 0xFF:
        return _("qorsched: the launcher command ended with exit status %d (-43: the secondary "
                 "launcher is not installed); its result line in the system log says more\n");
    default:
        return _("qorsched: the launcher command ended with exit status %d; its result line in "
                 "the system log says more\n");
    }
}

// The run is prepared from the task, and the block is closed before the launch, so the crontab is
// not held open while the task runs. A task that cannot be prepared exits 4. A disabled task still
// runs, with a note saying cron would not fire it.
int Fire(const Context& context) {
    uint32_t position = 0;
    int exitStatus = kQorSchedExitOK;
    ZQorScheduledTaskArray* block = OpenBlockAt(context, &position, &exitStatus);
    if (!block)
        return exitStatus;
    ZQorScheduledTask* task = block->NthValue(position - 1);
    const std::string name = QorDisplayText(GetTaskNamePtr(task));
    const bool enabled = GetTaskEnabled(task) != 0;
    QorTaskRun run;
    const QorTaskRunStatus prepared =
        QorPrepareTaskRun(task, QorLaunchStarter::kQorschedFire, &run);
    (void)CloseCrontabTasks(block); // nothing was changed, so nothing is written
    if (prepared != QorTaskRunStatus::kReady) {
        fprintf(context.err, _("qorsched: cannot fire task %u, \"%s\": %s\n"), position,
                name.c_str(), QorTaskRunStatusText(prepared));
        return kQorSchedExitFire;
    }

    fprintf(context.out,
            enabled ? _("Firing task %u, \"%s\", as cron would:\n ")
                    : _("Firing task %u, \"%s\" (disabled: cron does not fire it, but it runs "
                        "now), as cron would:\n "),
            position, name.c_str());
    for (const std::string& argument : run.argv)
        fprintf(context.out, " %s", ShownArgument(argument).c_str());
    fprintf(context.out, "\n");
    // Flushed so the printed command line appears before anything the launcher writes.
    fflush(context.out);

    int launcherStatus = 0;
    // A non-zero return is an errno value: the launcher could not be started, and launcherStatus
    // is not looked at.
    if (int error = QorRunTask(run, &launcherStatus)) {
        fprintf(context.err, _("qorsched: cannot run %s: %s\n"),
                QorDisplayText(run.argv[0]).c_str(), strerror(error));
        return kQorSchedExitFire;
    }
    if (launcherStatus != 0) {
        fprintf(context.err, LauncherFailureText(launcherStatus), launcherStatus);
        return kQorSchedExitFire;
    }
    fprintf(context.out, "%s", _("The launcher command ended with exit status 0.\n"));
    return kQorSchedExitOK;
}
} // namespace

namespace {

// One command with its arguments, for the effective user.
int RunCommand(const std::vector<std::string>& words, FILE* out, FILE* err) {
    // --json may stand anywhere on the line of list and history; export reads its own options.
    const bool json = std::find(words.begin(), words.end(), "--json") != words.end();
    // Every "--json" is removed before the command is looked up, so "qorsched --json list" and
    // "qorsched list --json" both work. Only export gets it back as an argument; commands other
    // than list and history refuse it with exit 2.
    std::vector<std::string> plain = words;
    std::erase(plain, std::string("--json"));
    // An empty line, or one holding only --json, prints the usage to err and exits 2.
    if (plain.empty()) {
        PrintUsage(err);
        return kQorSchedExitUsage;
    }
    const Command* command = FindCommand(plain[0].c_str());
    if (!command) {
        fprintf(err, _("qorsched: unknown command \"%s\"\nTry \"qorsched --help\".\n"),
                QorDisplayText(plain[0]).c_str());
        return kQorSchedExitUsage;
    }
    std::vector<std::string> args(plain.begin() + 1, plain.end());
    if (json && command->run == QorSchedExport) {
        args.push_back("--json");
    } else if (json && command->run != List && command->run != History) {
        fprintf(err, "%s", _("qorsched: --json is for list and history only\n"));
        return kQorSchedExitUsage;
    }
    // COMMAND --help counts only as the sole argument. "qorsched help --help" falls through to
    // help's count check, which rejects the argument with exit 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h") &&
        strcmp(command->name, "help") != 0) {
        if (command->usage)
            fputs(_(command->usage), out);
        else
            fprintf(out, _("Usage: qorsched %s%s%s\n\n%s.\n"), command->name,
                    command->argument ? " " : "", command->argument ? command->argument : "",
                    _(command->summary));
        return kQorSchedExitOK;
    }
    // For "[N]", optional is true and wanted is 1, so zero or one argument passes. For "N",
    // exactly one passes; with no argument named, only none passes.
    if (!command->ownArguments) {
        const bool optional = command->argument && command->argument[0] == '[';
        const size_t wanted = command->argument ? 1 : 0;
        if (args.size() != wanted && !(optional && args.empty())) {
            if (optional)
                fprintf(err, _("qorsched: %s takes at most one argument: qorsched %s %s\n"),
                        command->name, command->name, command->argument);
            else if (command->argument)
                fprintf(err, _("qorsched: %s needs exactly one %s: qorsched %s %s\n"),
                        command->name, command->argument, command->name, command->argument);
            else
                fprintf(err, _("qorsched: %s takes no argument\n"), command->name);
            return kQorSchedExitUsage;
        }
    }
    return command->run(Context{args, out, err, json});
}

} // namespace

int RunQorSched(int argc, char** argv, FILE* out, FILE* err) {
    // Skips argv[0], the program name; with argc 0 the word list is empty and RunCommand prints
    // the usage.
    std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    // -u is recognised only as the very first word; anywhere later it is an ordinary argument of
    // the command.
    if (words.empty() || words[0] != "-u")
        return RunCommand(words, out, err);
    if (words.size() < 2) {
        fprintf(err, "%s", _("qorsched: -u needs a user name: qorsched -u USER COMMAND\n"));
        return kQorSchedExitUsage;
    }
    const std::string user = words[1];
    words.erase(words.begin(), words.begin() + 2);
    // The remaining words go through the same RunCommand inside QorSchedAsUser, which returns
    // either its own refusal status or the command's.
    return QorSchedAsUser(user, err, [&] { return RunCommand(words, out, err); });
}
