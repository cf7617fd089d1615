/*
 * Checks how a scheduled task is written as a two-line crontab entry and read back. MakeTask fills
 * every field the writer emits, Written saves a task to an in-memory stream, and ReadBack parses a
 * new task from text. Most tests chain these three so that both the exact bytes and the parsed
 * fields are compared. Parameterized suites cover schedule types, name escaping and malformed
 * entries, and a rejected entry must leave the stream at the entry's start. Writer tests check
 * that text cron or the shell would interpret is refused before any byte is written, and one test
 * runs a written line through the shell to compare the arguments the launcher receives.
 */
#include "FourCharCode.h"
#include "InstallRoot.h"
#include "QorScheduleErr.h"
#include "QorScheduleThrows.h"
#include "ScheduleTestSupport.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Deleter for TaskPtr, so a task held by the pointer is let go through its Release call and not
// through delete.
struct Releaser {
    void operator()(ZSharedObject* object) const { object->Release(); }
};
using TaskPtr = std::unique_ptr<ZQorScheduledTask, Releaser>;

// Tail of the cron line for the descriptor MakeTask sets: task ID 12, then the exec path and the
// three codes, each in double quotes after two blanks, then the event data exactly as given. Every
// FormatCase expectation ends with it.
constexpr char kDescriptorText[] =
    " 12  \"/usr/bin/sample\"  \"abcd\"  \"evnt\"  \"clas\"  \"exAG\" \"-x 1\"\n";

// Sets every field the writer emits, so a test varies only the schedule type, time, enable flag,
// options and name. The name goes in with its strlen length and encoding 1, which the header later
// shows as Enc=1. EXPECT is used and not ASSERT, because gtest's ASSERT cannot be used in a
// function that returns a value.
TaskPtr MakeTask(const char* name, int16_t schedType, ZQorScheduledTask::TaskTime time,
                 int16_t enabled, const char* options) {
    TaskPtr task(new ZQorScheduledTask());
    EXPECT_EQ(task->SetTaskName(name, int16_t(strlen(name)), 1), 0);
    task->SetTaskEventType(3);
    task->SetTaskScheduleType(schedType);
    task->SetTaskScheduleTime(&time.month, &time.day, &time.hour, &time.minute);
    task->SetTaskEnabled(enabled);
    task->SetSchedArgs(options);
    task->SetTaskID(12);
    EXPECT_EQ(task->SetEventLauncher(QorCode("abcd"), "/usr/bin/sample"), 0);
    EXPECT_EQ(task->SetEvent(QorCode("evnt"), QorCode("clas"), "\"exAG\" \"-x 1\""), 0);
    return task;
}

// Returns all bytes SaveToStream wrote to a fresh stream, so callers can compare the whole entry,
// including both line feeds.
std::string Written(ZQorScheduledTask* task) {
    OutputStream out;
    task->SaveToStream(out.Get());
    return out.Text();
}

// Parses one entry from the start of the text through the stream constructor, which throws
// QorSchedErrBadEntry on a malformed entry (see BadEntry).
TaskPtr ReadBack(const std::string& text) {
    InputStream in(text);
    return TaskPtr(new ZQorScheduledTask(in.Get()));
}

// Launcher field as the writer puts it: the launcher path under the install root, in double
// quotes, followed by one blank.
std::string Launcher() {
    return "\"" + QorPath(gLauncherPath) + "\" ";
}

// One row of the format table: the inputs MakeTask takes and the pieces of the expected cron line
// they give.
struct FormatCase {
    const char* label;
    int16_t schedType;
    ZQorScheduledTask::TaskTime time;
    int16_t enabled;
    const char* options;
    const char* timeTokens; // enable mark and the five time fields
    // Option word after the launcher, with its dash and a trailing blank, or empty when no option
    // letter is kept.
    const char* optionWord;
};

class EntryFormat : public testing::TestWithParam<FormatCase> {
protected:
    TempRoot mRoot; // the launcher path is written under the install root
};

TEST_P(EntryFormat, WritesBothLinesByteForByteAndReadsThemBack) {
    const FormatCase& c = GetParam();
    TaskPtr task = MakeTask("Daily Snapshot", c.schedType, c.time, c.enabled, c.options);

    // The first line carries the encoding, the name (quoted because it holds a blank), event types
    // 3 and 0 (MakeTask never sets the second one) and the schedule type. The second line is the
    // case's time tokens, then the launcher, the option word and the descriptor.
    std::string expected =
        std::string("# Enc=1 Name=\"Daily Snapshot\"  EvType1=3 EvType2=0 Sched=") +
        std::to_string(c.schedType) + " \n" + c.timeTokens + Launcher() + c.optionWord +
        kDescriptorText;
    std::string text = Written(task.get());
    EXPECT_EQ(text, expected);

    // Reading the written text must restore every field MakeTask set. The enable flag is compared
    // as 0 or 1.
    TaskPtr back = ReadBack(text);
    EXPECT_STREQ(back->mName, "Daily Snapshot");
    EXPECT_EQ(back->mEncoding, 1);
    EXPECT_EQ(back->mEventType, 3);
    EXPECT_EQ(back->mSchedType, c.schedType);
    EXPECT_EQ(back->mEnabled, c.enabled ? 1 : 0);
    EXPECT_EQ(back->mTime.month, c.time.month);
    EXPECT_EQ(back->mTime.day, c.time.day);
    EXPECT_EQ(back->mTime.hour, c.time.hour);
    EXPECT_EQ(back->mTime.minute, c.time.minute);
    // Compared with what the task kept and not with the given options, because SetSchedArgs keeps
    // only known letters ("-nu" is kept as "nu").
    EXPECT_STREQ(back->mSchedArgs, task->mSchedArgs);
    EXPECT_EQ(back->GetTaskID(), 12u);
    EXPECT_STREQ(back->mTaskDesc->mExecPath, "/usr/bin/sample");
    EXPECT_EQ(back->mTaskDesc->mCreator, QorCode("abcd"));
    EXPECT_EQ(back->mTaskDesc->mEvent, QorCode("evnt"));
    EXPECT_EQ(back->mTaskDesc->mClass, QorCode("clas"));
    EXPECT_STREQ(back->mTaskDesc->mEventData, "\"exAG\" \"-x 1\"");
}

// TaskTime is month, day, hour, minute, with -1 where unused, and the tokens come out in cron
// order after the enable mark: a blank when enabled, # with no blank when disabled. Monthly
// {-1,15,12,5} gives " 5 12 15 * * ". The weekly day 3 lands in the weekday field. The one-time
// case {12,24,18,0} also fills the month: " 0 18 24 12 * ".
INSTANTIATE_TEST_SUITE_P(
    ScheduleTypes, EntryFormat,
    testing::Values(
        FormatCase{"Monthly", 1, {-1, 15, 12, 5}, 1, nullptr, " 5 12 15 * * ", ""},
        FormatCase{"WeeklyWithOption", 2, {-1, 3, 2, 30}, 1, "u", " 30 2 * * 3 ", "-u "},
        FormatCase{"WeeklyDisabled", 2, {-1, 3, 2, 30}, 0, "u", "#30 2 * * 3 ", "-u "},
        FormatCase{"Daily", 3, {-1, -1, 12, 0}, 1, nullptr, " 0 12 * * * ", ""},
        FormatCase{"DailyDisabled", 3, {-1, -1, 12, 0}, 0, nullptr, "#0 12 * * * ", ""},
        FormatCase{"OneTimeTwoOptions", 4, {12, 24, 18, 0}, 1, "-nu", " 0 18 24 12 * ", "-nu "}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.label); });

struct NameCase {
    const char* label;
    std::string name;
    // Field containing the written name.
    std::string written; // the name field as it appears between "Name=" and " EvType1"
};

class NameField : public testing::TestWithParam<NameCase> {};

// Only the first line is compared, up to and including its line feed. The name must then read back
// byte for byte.
TEST_P(NameField, IsWrittenReadablyAndReadsBackExactly) {
    const NameCase& c = GetParam();
    TempRoot root;
    TaskPtr task = MakeTask(c.name.c_str(), 3, {-1, -1, 12, 0}, 1, nullptr);
    std::string text = Written(task.get());
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "# Enc=1 Name=" + c.written + "  EvType1=3 EvType2=0 Sched=3 \n");
    EXPECT_EQ(std::string(ReadBack(text)->mName), c.name);
}

// The table pins these rules. A name is wrapped in double quotes only when it holds a blank. Tabs,
// line feeds, control bytes and high bytes are written as a backslash and three octal digits (tab
// is \011, 0xE9 is \351). A backslash is always written as \134, so a following "101" cannot join
// it into an escape. A double quote is escaped at the start or inside a quoted name, but kept as
// is in the middle of a bare name. An apostrophe is escaped only at the start.
INSTANTIATE_TEST_SUITE_P(
    Names, NameField,
    testing::Values(NameCase{"Bare", "Backup", "Backup"},
                    NameCase{"Blanks", "Daily Snapshot", "\"Daily Snapshot\""},
                    NameCase{"Tab", "Tab\there", "Tab\\011here"},
                    NameCase{"LineFeed", "two\nlines", "two\\012lines"},
                    NameCase{"Latin1Byte", "Caf\xe9", "Caf\\351"},
                    NameCase{"Utf8", "Caf\xc3\xa9 au lait", "\"Caf\\303\\251 au lait\""},
                    NameCase{"Backslash", "C:\\backup", "C:\\134backup"},
                    NameCase{"BackslashAndDigits", "a\\101", "a\\134101"},
                    NameCase{"QuoteInsideQuotedName", "say \"hi\" now", "\"say \\042hi\\042 now\""},
                    NameCase{"LeadingDoubleQuote", "\"quoted", "\\042quoted"},
                    NameCase{"LeadingSingleQuote", "'single", "\\047single"},
                    NameCase{"LeadingQuoteWithBlank", "\"my task\"", "\"\\042my task\\042\""},
                    NameCase{"ApostropheInside", "it's mine", "\"it's mine\""},
                    NameCase{"QuoteInsideBareName", "a\"b", "a\"b"},
                    NameCase{"HighAndControlBytes", "\xff\x01", "\\377\\001"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// The reader also takes a name in single quotes and drops the quotes. A bare name of 300 bytes,
// longer than the name field, must throw and not be cut.
TEST(EntryReader, NameFieldsQuotedWithSingleQuotesAndLongerThanTheFieldAreHandled) {
    TempRoot root;
    // A cron line whose launcher path is not the installed one and that has no event data is still
    // enough for these reads.
    const std::string cron =
        " 0 12 * * * \"/x/taskKicker\"  12  \"/usr/bin/sample\"  \"abcd\"  \"evnt\"  \"clas\"\n";
    TaskPtr quoted = ReadBack("# Enc=1 Name='my task'  EvType1=3 EvType2=0 Sched=3 \n" + cron);
    EXPECT_STREQ(quoted->mName, "my task");

    InputStream tooLong("# Enc=1 Name=" + std::string(300, 'x') +
                        " EvType1=3 EvType2=0 Sched=3 \n" + cron);
    EXPECT_THROW(ZQorScheduledTask task(tooLong.Get()), QorSchedErrBadEntry);
}

// The reader skips the launcher field whatever its path and quoting, bare or in single quotes, and
// takes a following dash word as option letters. In the first entry, # gives mEnabled 0, the
// weekly day comes from the weekday field (3), there is no option word so mSchedArgs stays empty,
// and the unquoted event data "data" reads back as written.
TEST(EntryReader, AcceptsAnyLauncherPathAndReadsOptionLetters) {
    const char* ui = "# Enc=1 Name=Backup EvType1=3 EvType2=0 Sched=2 \n";
    TaskPtr other =
        ReadBack(std::string(ui) + "#30 2 * * 3 /usr/local/bin/other  7  \"/bin/x\"  \"abcd\"  "
                                   "\"evnt\"  \"clas\"  data\n");
    EXPECT_EQ(other->mEnabled, 0);
    EXPECT_EQ(other->mTime.day, 3);
    EXPECT_STREQ(other->mSchedArgs, "");
    EXPECT_EQ(other->GetTaskID(), 7u);
    EXPECT_STREQ(other->mTaskDesc->mEventData, "data");

    TaskPtr options =
        ReadBack(std::string(ui) + " 30 2 * * 3 '/opt/x/taskKicker' -nu  7  \"/bin/x\"  \"abcd\"  "
                                   "\"evnt\"  \"clas\"  data\n");
    EXPECT_STREQ(options->mSchedArgs, "nu");
    EXPECT_EQ(options->GetTaskID(), 7u);
}

struct BadEntryCase {
    const char* label;
    std::string entry;
    // Code expected in the thrown QorSchedErrBadEntry.
    int32_t err;
};

class BadEntry : public testing::TestWithParam<BadEntryCase> {};

// A valid first line, so cases built on it fail only in the cron line.
const std::string kGoodUI = "# Enc=1 Name=Backup EvType1=3 EvType2=0 Sched=3 \n";
// Time fields and launcher of a valid cron line, before the descriptor.
const std::string kLauncherField = " 0 12 * * * \"/x/taskKicker\" ";

// The entry sits between a preceding line and a #NEXT line. A rejected entry must leave both the
// stream and the pos carried by the exception at the entry's start, with every byte from there on
// still unread.
TEST_P(BadEntry, IsRejectedWithTheStreamBackAtTheEntryStart) {
    const BadEntryCase& c = GetParam();
    const std::string before = "MAILTO=me\n";
    InputStream in(before + c.entry + "#NEXT\n");
    // Reading starts at the entry and not at offset 0, so a rewind to the stream's start cannot
    // pass for a return to the entry.
    ASSERT_EQ(fseek(in.Get(), long(before.size()), SEEK_SET), 0);
    try {
        ZQorScheduledTask task(in.Get());
        FAIL() << "entry accepted";
    } catch (const QorSchedErrBadEntry& bad) {
        EXPECT_EQ(bad.err, c.err);
        EXPECT_EQ(in.Position(), long(before.size()));
        ASSERT_EQ(fsetpos(in.Get(), &bad.pos), 0);
        EXPECT_EQ(in.Position(), long(before.size())); // pos names the entry's start
    }
    // Reached only after the catch, because FAIL() returns from the test when the constructor does
    // not throw.
    EXPECT_EQ(in.Rest(), c.entry + "#NEXT\n");
}

// Faults in the first line give kQorSchedErrBadUIDescriptor. Faults from the cron line on give
// kQorSchedErrBadCronLine. These include a first line followed directly by #NEXT, time fields cut
// short, a launcher quote left open and a descriptor that stops after its exec path.
INSTANTIATE_TEST_SUITE_P(
    ReaderFailures, BadEntry,
    testing::Values(
        BadEntryCase{"NotAnEntry", "not an entry\n", kQorSchedErrBadUIDescriptor},
        BadEntryCase{"EmptyName", "# Enc=1 Name=  EvType1=3 EvType2=0 Sched=3 \n",
                     kQorSchedErrBadUIDescriptor},
        BadEntryCase{"MissingKind", "# Enc=1 Name=Backup EvType1=3 Sched=3 \n",
                     kQorSchedErrBadUIDescriptor},
        BadEntryCase{"NoCronLine", kGoodUI, kQorSchedErrBadCronLine},
        BadEntryCase{"TimeFieldsCut", kGoodUI + " 0 12 * *\n", kQorSchedErrBadCronLine},
        BadEntryCase{"NoDescriptor", kGoodUI + kLauncherField + "\n", kQorSchedErrBadCronLine},
        BadEntryCase{"LauncherQuoteOpen", kGoodUI + " 0 12 * * * \"/x/taskKicker  12\n",
                     kQorSchedErrBadCronLine},
        BadEntryCase{"DescriptorCut", kGoodUI + kLauncherField + " 12  \"/usr/bin/sample\"\n",
                     kQorSchedErrBadCronLine}),
    [](const testing::TestParamInfo<BadEntryCase>& info) { return std::string(info.param.label); });

// Event data holding a line feed would end the cron line and start a crontab line of its own, so
// the writer throws QorSchedErrBadFile. It does the same for a carriage return in the exec path,
// once the event data is plain again.
TEST(EntryWriter, RefusesDescriptorTextThatWouldBreakTheLine) {
    TempRoot root;
    TaskPtr task = MakeTask("Scan", 3, {-1, -1, 12, 0}, 1, nullptr);
    ASSERT_EQ(task->SetEvent(QorCode("evnt"), QorCode("clas"), "/home/me/x\n* * * * * rm -rf ~"),
              0);
    EXPECT_THROW(Written(task.get()), QorSchedErrBadFile);
    ASSERT_EQ(task->SetEventLauncher(QorCode("abcd"), "/bin/a\rb"), 0);
    ASSERT_EQ(task->SetEvent(QorCode("evnt"), QorCode("clas"), "ok"), 0);
    EXPECT_THROW(Written(task.get()), QorSchedErrBadFile);
}

// Fields of a task for the writer's checks; null keeps the value MakeTask gives.
struct CronTextCase {
    const char* label;
    const char* name;
    const char* execPath;
    const char* creator;
    const char* eventData;
};

// Every byte of these reaches taskKicker as it is: inside double quotes the shell takes blanks,
// ";", "&", "|", "#", "*", "~", "<", ">" and "(" literally.
const CronTextCase kWritable[] = {
    {"Plain", nullptr, nullptr, nullptr, nullptr},
    {"ShellBytesInsideQuotes", nullptr, "/opt/Bob's Disk;x|y&z#*~<a>(b)", nullptr,
     "\"OMsi\" \"/Volumes/My Disk;x|y&z#*~<a>(b)\""},
    {"BareWords", nullptr, nullptr, nullptr, "\"exAG\"  -d0 a=b,c@d:e+f"},
    {"Utf8", "Sch\xc3\xa9ma", "/opt/\xc3\xa9t\xc3\xa9", nullptr, "\"exAG\" \"\xc3\xa9\""},
    {"NoEventData", nullptr, nullptr, nullptr, ""},
};

// Written raw, each of these would run a command, reach taskKicker changed, or not read back.
const CronTextCase kUnwritable[] = {
    {"EmptyName", "", nullptr, nullptr, nullptr},
    {"CommandInPath", nullptr, "/tmp/$(touch X)", nullptr, nullptr},
    {"BackquotesInPath", nullptr, "/tmp/`touch X`", nullptr, nullptr},
    {"QuoteInPath", nullptr, "/tmp/a\" \"b", nullptr, nullptr},
    {"PercentInPath", nullptr, "/tmp/50%", nullptr, nullptr},
    {"BackslashInPath", nullptr, "/tmp/a\\b", nullptr, nullptr},
    {"CommandInData", nullptr, nullptr, nullptr, "$(touch X)"},
    {"CommandInQuotedData", nullptr, nullptr, nullptr, "\"exAG\" \"$(touch X)\""},
    {"BackquotesInData", nullptr, nullptr, nullptr, "\"`touch X`\""},
    {"PercentInData", nullptr, nullptr, nullptr, "\"exAG\" \"100%\""},
    {"SemicolonInData", nullptr, nullptr, nullptr, "x; touch X"},
    {"QuoteLeftOpen", nullptr, nullptr, nullptr, "\"exAG"},
    {"QuotesGlued", nullptr, nullptr, nullptr, "\"a\"b"},
    {"SingleQuotes", nullptr, nullptr, nullptr, "'a b'"},
    {"SingleQuoteInQuotedData", nullptr, nullptr, nullptr, "\"exAG\" \"Bob's\""},
    {"LineFeedInData", nullptr, nullptr, nullptr, "a\nb"},
    {"LineFeedInCode", nullptr, nullptr, "ab\nc", nullptr},
    {"QuoteInCode", nullptr, nullptr, "ab\"c", nullptr},
    {"ControlByteInCode", nullptr, nullptr, "ab\x01c", nullptr},
};

// Builds a daily task with option u and changes only the fields the case gives. A creator goes
// through QorCodeFromBytes, so codes holding a line feed, a quote or a control byte can be built.
TaskPtr TaskWith(const CronTextCase& c) {
    TaskPtr task = MakeTask(c.name ? c.name : "Scan", 3, {-1, -1, 12, 0}, 1, "u");
    if (c.name)
        (void)task->SetTaskName(c.name, int16_t(strlen(c.name)), 1);
    // The launcher is set when either part is given, and the missing part takes MakeTask's value.
    if (c.execPath || c.creator)
        EXPECT_EQ(task->SetEventLauncher(QorCodeFromBytes(c.creator ? c.creator : "abcd"),
                                         c.execPath ? c.execPath : "/usr/bin/sample"),
                  0);
    if (c.eventData)
        EXPECT_EQ(task->SetEvent(QorCode("evnt"), QorCode("clas"), c.eventData), 0);
    return task;
}

// Each case is refused twice. CheckCronEntry reports kQorSchedErrUnwritableTask, and SaveToStream
// throws QorSchedErrBadFile carrying that code before any byte reaches the stream.
TEST(EntryWriter, RefusesWhatCronOrTheShellWouldInterpret) {
    TempRoot root;
    for (const CronTextCase& c : kUnwritable) {
        TaskPtr task = TaskWith(c);
        EXPECT_EQ(task->CheckCronEntry(), kQorSchedErrUnwritableTask) << c.label;
        OutputStream out;
        try {
            task->SaveToStream(out.Get());
            ADD_FAILURE() << c.label << " was written";
        } catch (const QorSchedErrBadFile& bad) {
            EXPECT_EQ(bad.err, kQorSchedErrUnwritableTask) << c.label;
        }
        EXPECT_EQ(out.Text(), "") << c.label << ": nothing is half-written";
    }
}

// Once the event data is split into separate parameters (the call returns how many, so at least
// one here), both CheckCronEntry and SaveToStream treat the task as unwritable.
TEST(EntryWriter, RefusesParametersThatWouldLoseTheLineEnd) {
    TempRoot root;
    TaskPtr task = MakeTask("Scan", 3, {-1, -1, 12, 0}, 1, nullptr);
    ASSERT_GT(task->GetTaskDescriptor()->SplitEventDataToSeparateParams(), 0);
    EXPECT_EQ(task->CheckCronEntry(), kQorSchedErrUnwritableTask);
    EXPECT_THROW(Written(task.get()), QorSchedErrBadFile);
}

// The argument vector taskKicker gets when cron runs the written line through /bin/sh -c (the
// line holds no "%", so cron passes the command as it is).
std::vector<std::string> ArgumentsFromCron(const std::string& cronLine, const std::string& out) {
    std::string command = cronLine;
    for (int field = 0; field < 5; ++field) { // the enable mark and the five time fields
        // Skips the blank or # of the enable mark on the first pass, so " 0" and "#0" both lose
        // their first field. Each pass then erases through the next blank.
        size_t at = command.find_first_not_of(" #");
        at = command.find(' ', at);
        command.erase(0, at + 1);
    }
    command.pop_back(); // the line feed
    // Without a %, passing the text to system's sh -c runs the same command cron would.
    EXPECT_EQ(command.find('%'), std::string::npos);
    // The fake launcher writes its arguments to the file named by ARGS_OUT, each ended by a NUL
    // byte, so arguments holding blanks or line feeds split back exactly.
    EXPECT_EQ(setenv("ARGS_OUT", out.c_str(), 1), 0);
    EXPECT_EQ(system(command.c_str()), 0) << command;
    std::vector<std::string> args;
    std::ifstream in(out, std::ios::binary);
    for (std::string arg; std::getline(in, arg, '\0');)
        args.push_back(arg);
    return args;
}

// Replaces the launcher with a script that records its arguments. Each writable case's cron line
// then runs through the shell, and the recorded vector must equal the option, the task ID, the
// exec path, the three codes and the event data split as the descriptor splits it. No file X may
// appear under the root.
TEST(EntryWriter, TheShellPassesTheDescriptorsExactBytesToTheLauncher) {
    TempRoot root;
    std::string launcher = QorPath(gLauncherPath);
    std::filesystem::create_directories(std::filesystem::path(launcher).parent_path());
    {
        std::ofstream script(launcher);
        script << "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done > \"$ARGS_OUT\"\n";
    }
    // Makes the script executable, so the shell can run it by path.
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    std::string marker = root.Path() + "/X";
    for (const CronTextCase& c : kWritable) {
        TaskPtr task = TaskWith(c);
        std::string text = Written(task.get());
        std::string cronLine = text.substr(text.find('\n') + 1);

        ZQorScheduledTaskDescriptor* desc = task->GetTaskDescriptor();
        // "-u" comes from the option u in TaskWith and "12" from MakeTask's task ID.
        std::vector<std::string> expected = {"-u", "12", desc->mExecPath, "abcd", "evnt", "clas"};
        // A separate descriptor with 256-byte buffers gives the expected split without touching
        // the task, whose descriptor must stay unsplit to be writable (see
        // RefusesParametersThatWouldLoseTheLineEnd).
        ZQorScheduledTaskDescriptor split(nullptr, 256, nullptr, 256);
        strcpy(split.mEventData, desc->mEventData);
        for (int i = 0; i < split.SplitEventDataToSeparateParams(); ++i)
            expected.push_back(split.mEventParams[i]);
        EXPECT_EQ(ArgumentsFromCron(cronLine, root.Path() + "/args"), expected) << c.label;

        // What the writer writes, the reader reads back the same.
        TaskPtr back = ReadBack(text);
        // Writing the parsed task again must give the identical text, so writer and reader agree
        // byte for byte.
        EXPECT_EQ(Written(back.get()), text) << c.label;
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(TaskFields, TextsAreCutToTheirFieldsAndBuffers) {
    TaskPtr task(new ZQorScheduledTask());
    std::string long130(130, 'n');
    // Over-long input is cut and reported as kQorSchedErrTruncated: 130 bytes keep 126, while
    // exactly 126 bytes return 0.
    EXPECT_EQ(task->SetTaskName(long130.c_str(), 130, 1), kQorSchedErrTruncated);
    EXPECT_EQ(task->GetTaskNameLength(), 126);
    std::string exact126(126, 'e');
    EXPECT_EQ(task->SetTaskName(exact126.c_str(), 126, 1), 0);
    EXPECT_EQ(task->GetTaskNameLength(), 126);
    EXPECT_EQ(task->SetTaskName(nullptr, 3, 1), kQorSchedErrNullArgument);

    ASSERT_EQ(task->SetTaskName("abcdefghijklmnopqrst", 20, 7), 0);
    char small[10];
    int16_t length = -1;
    int16_t encoding = 0;
    // A 10-byte buffer gets 9 bytes and the terminator. The call still reports the cut, along with
    // length 9 and the stored encoding 7.
    EXPECT_EQ(task->GetTaskName(small, sizeof small, &length, &encoding), kQorSchedErrTruncated);
    EXPECT_STREQ(small, "abcdefghi");
    EXPECT_EQ(length, 9);
    EXPECT_EQ(encoding, 7);
    // A null buffer fails even when a size is given.
    EXPECT_EQ(task->GetTaskName(nullptr, 10, &length, nullptr), kQorSchedErrMissingOutput);

    std::string path(300, 'p');
    // A 300-byte exec path keeps 255 bytes, one less than a 256-byte buffer.
    EXPECT_EQ(task->SetEventLauncher(QorCode("abcd"), path.c_str()), kQorSchedErrTruncated);
    EXPECT_EQ(strlen(task->mTaskDesc->mExecPath), 255u);
    EXPECT_EQ(task->SetEventLauncher(QorCode("abcd"), nullptr), kQorSchedErrNullArgument);

    std::string data(300, 'd');
    EXPECT_EQ(task->SetEvent(1, 2, data.c_str()), kQorSchedErrTruncated);
    EXPECT_EQ(task->GetEventDataLength(), 255);
    // Null event data is accepted. It empties the data and still sets the event and class codes.
    EXPECT_EQ(task->SetEvent(3, 4, nullptr), 0);
    EXPECT_EQ(task->GetEventDataLength(), 0);
    EXPECT_EQ(task->mTaskDesc->mEvent, 3u);
}

// Only the letters n and u are kept, at most two, in the given order, with a leading dash dropped.
// "-unx" keeps "un" and "-nnn" keeps "nn" (a letter may repeat). "xyz" and null keep nothing.
TEST(TaskFields, LauncherOptionsKeepUpToTwoKnownLetters) {
    struct {
        const char* given;
        const char* kept;
    } cases[] = {{"-nu", "nu"},  {"u", "u"},     {"xyz", ""},
                 {"-unx", "un"}, {"-nnn", "nn"}, {nullptr, ""}};
    for (const auto& c : cases) {
        ZQorScheduledTask task;
        task.SetSchedArgs(c.given);
        EXPECT_STREQ(task.mSchedArgs, c.kept) << (c.given ? c.given : "null");
    }
}

} // namespace
