/*
 * Prints the tasks of the block as a table for a person: eight columns, and under each row its
 * cron line indented past the position column. RowFor builds every row first, so each column's
 * width can be measured over the heading and all cells. AppendRow then pads each row into one
 * string, which is written with a single fwrite. Launch times come from the task record, and the
 * last launch comes from launches when they are given.
 */
#include "TaskListing.h"

#include "CrontabTasks.h"
#include "LocalZone.h"
#include "QorSchedText.h"
#include "TaskDescription.h"
#include "TaskHistory.h"
#include "ZQorScheduledTaskArray.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <vector>

namespace {

// Row, the headings and the widths are all sized by this count.
constexpr size_t kColumns = 8;
using Row = std::array<std::string, kColumns>;

// The column headings in the user's language.
Row Headings() {
    return {"#",           _("State"),           _("Name"),           _("Kind"),
            _("Schedule"), _("Next launch"), _("Previous launch"), _("Last launch")};
}

// "?" when the launch time cannot be computed.
std::string LaunchText(ZQorScheduledTask* task, bool previous) {
    // A disabled task is not run by cron: it has no launch times.
    if (!task->GetTaskEnabled())
        return "-";
    ZQorScheduledTask::GenericTimeRec time = {};
    int32_t err = previous ? GetPrevLaunchTime(task, nullptr, &time)
                           : GetNextLaunchTime(task, nullptr, &time);
    return err == 0 ? QorLaunchTimeText(time) : "?";
}

// "Wed 2024-05-15 10:30, delivered"; "-" for a task that has not run.
std::string LastLaunchText(ZQorScheduledTask* task, const std::vector<QorTaskLaunch>* launches) {
    // Without launches the task's key is not needed.
    const std::optional<QorTaskLaunch> last = launches && !launches->empty()
                                                  ? QorLastLaunchOf(*launches, QorTaskKeyOf(task))
                                                  : std::nullopt;
    if (!last)
        return "-";
    const time_t seconds = time_t(last->time);
    struct tm local = {};
    char when[40] = "?";
    if (localtime_r(&seconds, &local))
        strftime(when, sizeof when, "%a %Y-%m-%d %H:%M", &local);
    // A failed launch with result 5 reads "Wed 2024-05-15 10:30, failed (5)".
    std::string text = std::string(when) + ", " + QorLaunchOutcomeName(*last);
    // The number is shown only for a finished launch; running and waiting launches have no result
    // yet.
    if (last->state == QorLaunchState::kDone && last->result != 0)
        text += " (" + std::to_string(last->result) + ")";
    return text;
}

Row RowFor(uint32_t position, ZQorScheduledTask* task, const std::vector<QorTaskLaunch>* launches) {
    return {std::to_string(position),
            task->GetTaskEnabled() ? _("enabled") : _("disabled"),
            QorDisplayText(task->GetTaskNamePtr()),
            QorTaskKindText(task->GetTaskEventType()),
            QorScheduleText(task->GetTaskScheduleType(), task->mTime),
            LaunchText(task, false),
            LaunchText(task, true),
            LastLaunchText(task, launches)};
}

// Columns are joined by two spaces; the first is right-aligned and the others left-aligned. widths
// must be at least each cell's display width, which QorPrintTaskList ensures. With widths[0] = 2,
// position "7" gives " " + " 7" + "  ".
void AppendRow(const Row& row, const std::array<size_t, kColumns>& widths, std::string* text) {
    *text += ' ';
    for (size_t column = 0; column < kColumns; ++column) {
        bool last = column + 1 == kColumns;
        size_t padding = last ? 0 : widths[column] - QorDisplayWidth(row[column]);
        if (column == 0) { // positions are right-aligned
            text->append(padding, ' ');
            *text += row[0];
        } else {
            *text += row[column];
            text->append(padding, ' ');
        }
        if (!last)
            *text += "  ";
    }
    *text += '\n';
}

} // namespace

void QorPrintTaskList(ZQorScheduledTaskArray* block, const std::string& userName, FILE* out,
                      const std::vector<QorTaskLaunch>* launches) {
    // Both holds last for the whole call, covering every RowFor below.
    const QorSchedTextMemo memo;    // the rows repeat a few texts
    const QorLocalZoneHold oneZone; // and every row's times are in the same zone
    uint32_t count = block->GetNumItems();
    // An empty crontab gets one sentence and no table.
    if (count == 0) {
        fprintf(out, _("No scheduled tasks in the crontab of %s.\n"), userName.c_str());
        return;
    }
    std::vector<Row> rows;
    std::vector<std::string> cronLines;
    rows.reserve(count);
    cronLines.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ZQorScheduledTask* task = block->NthValue(i);
        rows.push_back(RowFor(i + 1, task, launches));
        std::string cronLine = QorCronLineText(task);
        if (!cronLine.empty() && cronLine[0] == ' ')
            cronLine.erase(0, 1);
        cronLines.push_back(QorDisplayText(cronLine));
    }
    const Row headings = Headings();
    std::array<size_t, kColumns> widths;
    // Each width is the largest display width among the heading and that column's cells.
    for (size_t column = 0; column < kColumns; ++column) {
        widths[column] = QorDisplayWidth(headings[column]);
        for (const Row& row : rows)
            widths[column] = std::max(widths[column], QorDisplayWidth(row[column]));
    }

    fprintf(out,
            QorSchedPlural("%u scheduled task in the crontab of %s:\n\n",
                           "%u scheduled tasks in the crontab of %s:\n\n", count),
            count, userName.c_str());
    // The table is written in one piece rather than a few formatted bytes per call.
    const std::string indent(widths[0] + 3, ' ');
    // Two separator spaces per column plus the widths; reserve only needs an estimate, since a
    // short one costs a reallocation and nothing else.
    size_t rowLength = 2 * kColumns;
    for (size_t width : widths)
        rowLength += width; // in characters: a guess at the bytes, which is all reserve needs
    size_t cronLinesLength = 0;
    for (const std::string& line : cronLines)
        cronLinesLength += indent.size() + 16 + line.size();
    std::string table;
    table.reserve((count + 1) * rowLength + cronLinesLength);
    AppendRow(headings, widths, &table);
    // The translated format is fetched once and reused for every row.
    const char* cronLineFormat = _("%scron line: %s\n");
    for (uint32_t i = 0; i < count; ++i) {
        AppendRow(rows[i], widths, &table);
        table += QorSchedFormat(cronLineFormat, indent.c_str(), cronLines[i].c_str());
    }
    fwrite(table.data(), 1, table.size(), out);
}
