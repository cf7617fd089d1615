#pragma once

#include "TaskDraft.h"

#include <string>
#include <vector>

// The task file of qorsched export and apply: JSON, one object per task, in the order of the
// crontab:
//
//   {
//     "qorsched-tasks": 1,
//     "tasks": [
//       {"name": "Nightly scan", "kind": "scan", "schedule": "daily 02:30",
//        "enabled": true, "target": "/home"},
//       {"name": "Updates", "kind": "update", "schedule": "weekly mon 09:00",
//        "enabled": true, "product": "all"}
//     ]
//   }
//
// "qorsched-tasks" is the format's version. A task's name is its key: apply matches the tasks
// of the file to the tasks of the crontab by name, so names in a file must differ. "enabled"
// may be left out (true); "target" belongs to scan tasks only, "product" to update tasks only
// ("all" when left out). Any other key is refused, so that a misspelt one is not ignored.

/// The format's version written by export and read by apply.
constexpr int kQorTaskFileVersion = 1;

/// The task file of the drafts, with a final line break.
std::string QorWriteTaskFile(const std::vector<QorTaskDraft>& drafts);

/// Reads a task file. False with what is wrong (and where) in outWhy. The drafts are not yet
/// checked against the installed products (QorCheckTaskDraft).
bool QorReadTaskFile(const std::string& text, std::vector<QorTaskDraft>* outDrafts,
                     std::string* outWhy);
