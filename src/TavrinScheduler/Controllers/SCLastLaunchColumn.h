#pragma once

#include "SCLastLaunch.h"

#include <QIcon>
#include <QString>

class SCTaskDataModel;

// The task table's "Last Launch" column: when the task last ran, in the formats of the next
// launch, with a mark for how it went and a tool tip that says it in words.

/// The format of a last launch at when: the day part is the user's designation for today when
/// it was today, else the date as the next launch of a monthly task shows it; then the time.
QString SCLastLaunchFormat(const QDateTime& when);

/// The cell's text; empty when the task has not run.
QString SCLastLaunchCellText(const SCTaskDataModel& row);

/// The cell's tool tip: what happened ("Delivered to Tavrin Densor", ...) and, on a second
/// line, how the launch was started. Empty when the task has not run.
QString SCLastLaunchToolTip(const SCTaskDataModel& row);

/// The small mark of a launch: a green tick, a yellow clock, a blue arrow or a red cross; a
/// null icon for a task that has not run.
QIcon SCLaunchMarkIcon(SCLaunchMark mark);
