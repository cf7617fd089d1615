#pragma once

#include <cstdio>
#include <string>
#include <vector>

class ZQorScheduledTaskArray;
struct QorTaskLaunch;

/// Prints the block's tasks as the documented JSON of qorsched list --json
/// (docs/qorsched-json.md), each with its last launch from launches.
void QorPrintTaskListJson(ZQorScheduledTaskArray* block, const std::string& userName,
                          const std::vector<QorTaskLaunch>& launches, FILE* out);
