#pragma once

#include <string>

// The event data of the tasks that run a product program with arguments: the parameter type
// "exAG" and the arguments, each between double quotes.

/// The product-update application's arguments: which product to update.
inline constexpr char kQorUpdateOmbrix[] = "-update RVto";
inline constexpr char kQorUpdateGearbox[] = "-update RVtg";
inline constexpr char kQorUpdatePalisade[] = "-update RVpa";
inline constexpr char kQorUpdateDefinitions[] = "-update RVdf";
inline constexpr char kQorUpdateRenovix[] = "-update RVrv";
inline constexpr char kQorUpdateAll[] = "-update RVal";
inline constexpr char kQorUpdateVeilguard[] = "-update RVvg";

/// "exAG" and argument, each between double quotes, one blank between: the event data of a
/// product-update task.
std::string QorUpdateEventData(const char* argument);

/// The event data of the snapshot and defragmentation tasks: "exAG" and "-d0", each between
/// double quotes, two blanks between.
std::string QorDefaultRunEventData();

/// One product an update task can update.
struct QorUpdateProduct {
    const char* keyword; ///< its name on qorsched's command line and in task files
    const char* title;   ///< the update editor's menu title (English)
    const char* argument;
};

/// Every product an update task can update, in the order the update editor's menu shows them.
inline constexpr QorUpdateProduct kQorUpdateProducts[] = {
    {"all", "All Products", kQorUpdateAll},
    {"definitions", "Virus Definitions", kQorUpdateDefinitions},
    {"ombrix", "Tavrin Ombrix", kQorUpdateOmbrix},
    {"gearbox", "Tavrin Gearbox", kQorUpdateGearbox},
    {"palisade", "Tavrin Palisade", kQorUpdatePalisade},
    {"veilguard", "Tavrin Veilguard", kQorUpdateVeilguard},
    {"renovix", "Renovix", kQorUpdateRenovix},
};

/// The product of that keyword; null for none.
const QorUpdateProduct* QorUpdateProductByKeyword(const std::string& keyword);
/// The product whose update task has that event data; null for none.
const QorUpdateProduct* QorUpdateProductByEventData(const std::string& eventData);

/// Whether an update of the product can be scheduled: the products it updates are installed.
/// "All Products" and the update application itself always can.
bool QorUpdateProductInstalled(const QorUpdateProduct& product);
