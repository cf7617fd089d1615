#pragma once

#include "QorUpdateProducts.h"

#include <QString>

// The application's names for the update and default-run event data of QorUpdateProducts.h.

inline constexpr const char* kSCUpdateOmbrix = kQorUpdateOmbrix;
inline constexpr const char* kSCUpdateGearbox = kQorUpdateGearbox;
inline constexpr const char* kSCUpdatePalisade = kQorUpdatePalisade;
inline constexpr const char* kSCUpdateDefinitions = kQorUpdateDefinitions;
inline constexpr const char* kSCUpdateRenovix = kQorUpdateRenovix;
inline constexpr const char* kSCUpdateAll = kQorUpdateAll;
inline constexpr const char* kSCUpdateVeilguard = kQorUpdateVeilguard;

/// "exAG" and argument, each between double quotes, one blank between: the event data of a
/// product-update task.
QString SCUpdateEventData(const char* argument);

/// The event data of the default snapshot and defragmentation tasks: "exAG" and "-d0", each
/// between double quotes, two blanks between.
QString SCDefaultRunEventData();
