/*
 * Converts between task drafts and the JSON text of a task file. QorWriteTaskFile builds one
 * ordered object per draft and dumps the whole file with a two-space indent. QorReadTaskFile
 * parses without exceptions and checks the file's two top-level keys and its version. It then
 * hands each element of "tasks" to ReadTask, which turns one object into a draft, and refuses a
 * name used twice. Reading stops at the first fault, and the message names the task by its
 * position from 1.
 */
#include "TaskFile.h"

#include "QorSchedText.h"

#include <nlohmann/json.hpp>

#include <set>

using Json = nlohmann::ordered_json;

namespace {

// The top-level key whose integer value is the format version; a file needs it and "tasks", and
// nothing else.
constexpr char kVersionKey[] = "qorsched-tasks";

// A missing key is not an error: out keeps what it held, so the draft's defaults (empty target,
// product "all") survive. Only a present value of another type fails, e.g. {"product": 3} gives
// "\"product\" must be a text".
bool ReadString(const Json& task, const char* key, std::string* out, std::string* why) {
    const auto found = task.find(key);
    if (found == task.end())
        return true;
    if (!found->is_string()) {
        *why = QorSchedFormat(_("\"%s\" must be a text"), key);
        return false;
    }
    *out = found->get<std::string>();
    return true;
}

// The checks run in a fixed order: object, no unknown key, required keys, string types, known
// kind, target and product fitting the kind, boolean enabled, and the schedule last. The first
// failure fills why; outDraft is written only on success.
bool ReadTask(const Json& task, QorTaskDraft* outDraft, std::string* why) {
    if (!task.is_object()) {
        *why = _("a task must be an object");
        return false;
    }
    // Keys are checked before the required ones, so a misspelt {"shedule": ...} is reported as an
    // unknown key rather than as "schedule" missing.
    static const std::set<std::string> kKeys = {"name",    "kind",   "schedule",
                                                "enabled", "target", "product"};
    for (const auto& item : task.items()) {
        if (!kKeys.count(item.key())) {
            *why = QorSchedFormat(_("unknown key \"%s\""), item.key().c_str());
            return false;
        }
    }
    for (const char* key : {"name", "kind", "schedule"}) {
        if (!task.contains(key)) {
            *why = QorSchedFormat(_("\"%s\" is missing"), key);
            return false;
        }
    }
    QorTaskDraft draft;
    std::string kind, schedule;
    // The || chain stops at the first mistyped key, so why names only that one.
    if (!ReadString(task, "name", &draft.name, why) || !ReadString(task, "kind", &kind, why) ||
        !ReadString(task, "schedule", &schedule, why) ||
        !ReadString(task, "target", &draft.target, why) ||
        !ReadString(task, "product", &draft.product, why))
        return false;
    const std::optional<QorTaskKind> found = QorTaskKindByKeyword(kind);
    if (!found) {
        *why = QorSchedFormat(_("\"%s\" is not a kind of task; use scan, update, snapshot or "
                                "defrag"),
                              kind.c_str());
        return false;
    }
    draft.kind = *found;
    // Presence is tested, not the value: even an empty "target" on an update task is refused.
    if (task.contains("target") && draft.kind != QorTaskKind::kVirusScan) {
        *why = _("\"target\" belongs to scan tasks only");
        return false;
    }
    if (task.contains("product") && draft.kind != QorTaskKind::kProductUpdate) {
        *why = _("\"product\" belongs to update tasks only");
        return false;
    }
    if (const auto enabled = task.find("enabled"); enabled != task.end()) {
        if (!enabled->is_boolean()) {
            *why = _("\"enabled\" must be true or false");
            return false;
        }
        draft.enabled = enabled->get<bool>();
    }
    if (!QorParseScheduleText(schedule, &draft.schedule, why))
        return false;
    *outDraft = draft;
    return true;
}

} // namespace

// "target" and "product" are written only for the kinds ReadTask accepts them for, and the drafts
// keep their order in the array.
std::string QorWriteTaskFile(const std::vector<QorTaskDraft>& drafts) {
    Json tasks = Json::array();
    for (const QorTaskDraft& draft : drafts) {
        Json task = Json::object();
        task["name"] = draft.name;
        task["kind"] = QorTaskKindKeyword(draft.kind);
        task["schedule"] = QorScheduleWords(draft.schedule);
        task["enabled"] = draft.enabled;
        if (draft.kind == QorTaskKind::kVirusScan)
            task["target"] = draft.target;
        if (draft.kind == QorTaskKind::kProductUpdate)
            task["product"] = draft.product;
        tasks.push_back(std::move(task));
    }
    Json file = Json::object();
    // ordered_json keeps insertion order, so the version key comes first in the file.
    file[kVersionKey] = kQorTaskFileVersion;
    file["tasks"] = std::move(tasks);
    // Text that is not UTF-8 (an old task's name) cannot be JSON; it is written with
    // replacement characters rather than not at all.
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool QorReadTaskFile(const std::string& text, std::vector<QorTaskDraft>* outDrafts,
                     std::string* outWhy) {
    // With exceptions off, malformed text yields a discarded value instead of throwing.
    const Json file = Json::parse(text, nullptr, false);
    if (file.is_discarded()) {
        *outWhy = _("it is not JSON");
        return false;
    }
    // Both keys are tested here because the const operator[] below must not be used on a missing
    // key.
    if (!file.is_object() || !file.contains(kVersionKey) || !file.contains("tasks")) {
        *outWhy =
            QorSchedFormat(_("it is not a task file: it needs \"%s\" and \"tasks\""), kVersionKey);
        return false;
    }
    const Json& version = file[kVersionKey];
    // Only an integer equal to kQorTaskFileVersion passes; 1.0 is a float and is refused, as is 2.
    if (!version.is_number_integer() || version.get<int64_t>() != kQorTaskFileVersion) {
        *outWhy = QorSchedFormat(_("its format version is not %d"), kQorTaskFileVersion);
        return false;
    }
    for (const auto& item : file.items()) {
        if (item.key() != kVersionKey && item.key() != "tasks") {
            *outWhy = QorSchedFormat(_("unknown key \"%s\""), item.key().c_str());
            return false;
        }
    }
    const Json& tasks = file["tasks"];
    if (!tasks.is_array()) {
        *outWhy = _("\"tasks\" must be a list");
        return false;
    }
    std::vector<QorTaskDraft> drafts;
    std::set<std::string> names;
    // Positions in messages count from 1: the third element fails as "task 3: ...".
    for (size_t i = 0; i < tasks.size(); ++i) {
        QorTaskDraft draft;
        std::string why;
        if (!ReadTask(tasks[i], &draft, &why)) {
            *outWhy = QorSchedFormat(_("task %zu: %s"), i + 1, why.c_str());
            return false;
        }
        // Names compare byte for byte; with two tasks named "Updates" as elements 2 and 5, the
        // error is "task 5: ...".
        if (!names.insert(draft.name).second) {
            *outWhy = QorSchedFormat(_("task %zu: the name \"%s\" is used twice; names are the "
                                       "tasks' keys and must differ"),
                                     i + 1, draft.name.c_str());
            return false;
        }
        drafts.push_back(std::move(draft));
    }
    *outDrafts = std::move(drafts);
    return true;
}
