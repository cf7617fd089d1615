#pragma once

#include "QorTaskKind.h"
#include "TaskSchedule.h"

#include <string>

class ZQorScheduledTask;

/// A task as a person or a task file describes it: the entries of the product editors.
struct QorTaskDraft {
    std::string name;
    QorTaskKind kind = QorTaskKind::kVirusScan;
    QorSchedule schedule;
    bool enabled = true;
    std::string target;          ///< scan tasks: the disk, folder or file to scan
    std::string product = "all"; ///< update tasks: the keyword of the product to update
};

/// The product name of the kind as the application shows it ("Ombrix Scan", ...).
const char* QorKindUIName(QorTaskKind kind);

/// Checks the draft as the product editors check their entries, and that the kind's product
/// (and for an update the product it updates) is installed. The installed executable goes to
/// outExecPath. False with the refusal in outWhy.
bool QorCheckTaskDraft(const QorTaskDraft& draft, std::string* outExecPath, std::string* outWhy);

/// Writes the draft into the task record exactly as the kind's editor does (the task ID and its
/// second event type are left as the record has them). 0, or the record's status.
int32_t QorFillTask(ZQorScheduledTask* task, const QorTaskDraft& draft,
                    const std::string& execPath);

/// The draft a task record describes. False with the reason when the record is not a task of
/// one of the four kinds as the editors make them (its kind, schedule, scan target or product
/// cannot be told).
bool QorDraftFromTask(ZQorScheduledTask* task, QorTaskDraft* outDraft, std::string* outWhy);
