#pragma once

#include <cstdio>
#include <string>
#include <vector>

class ZQorScheduledTaskArray;
struct QorTaskLaunch;

/// Prints the block's tasks as a table for a person: position, state, name, kind, schedule in
/// words, next and previous launch (local time), the last launch and how it went (from
/// launches, when given), and under each row the task's cron line.
void QorPrintTaskList(ZQorScheduledTaskArray* block, const std::string& userName, FILE* out,
                      const std::vector<QorTaskLaunch>* launches = nullptr);
