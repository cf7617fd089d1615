/*
 * Builds the quoted event data of update tasks, finds a product in kQorUpdateProducts by keyword
 * or by event data, and tells whether a product's update can be offered. Event data is matched by
 * rebuilding each product's string with QorUpdateEventData, so only an exact text match finds a
 * product: one extra blank gives null.
 */
#include "QorUpdateProducts.h"

#include "QorProducts.h"

#include <cstring>

std::string QorUpdateEventData(const char* argument) {
    return std::string("\"exAG\" \"") + argument + "\"";
}

std::string QorDefaultRunEventData() {
    return "\"exAG\"  \"-d0\"";
}

const QorUpdateProduct* QorUpdateProductByKeyword(const std::string& keyword) {
    for (const QorUpdateProduct& product : kQorUpdateProducts) {
        if (keyword == product.keyword)
            return &product;
    }
    return nullptr;
}

const QorUpdateProduct* QorUpdateProductByEventData(const std::string& eventData) {
    for (const QorUpdateProduct& product : kQorUpdateProducts) {
        if (eventData == QorUpdateEventData(product.argument))
            return &product;
    }
    return nullptr;
}

bool QorUpdateProductInstalled(const QorUpdateProduct& product) {
    const char* argument = product.argument;
    if (strcmp(argument, kQorUpdateGearbox) == 0)
        return IsModuleInstalled(0, kDiskmatePath, nullptr);
    // Ombrix and Virus Definitions are both checked through the scheduled-scan path; arguments
    // tested nowhere here, such as All or Renovix, fall through to true.
    if (strcmp(argument, kQorUpdateOmbrix) == 0 || strcmp(argument, kQorUpdateDefinitions) == 0)
        return IsModuleInstalled(0, GetScheduledScanPath(), nullptr);
    if (strcmp(argument, kQorUpdatePalisade) == 0)
        return IsModuleInstalled(kPalisadeCreatorCode, nullptr, nullptr);
    if (strcmp(argument, kQorUpdateVeilguard) == 0)
        return IsModuleInstalled(kVeilguardCreatorCode, nullptr, nullptr);
    return true;
}
