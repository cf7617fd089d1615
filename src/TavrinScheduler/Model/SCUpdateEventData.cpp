/*
 * Wraps the library's std::string event data builders as QString for the application's use.
 */
#include "SCUpdateEventData.h"

QString SCUpdateEventData(const char* argument) {
    return QString::fromStdString(QorUpdateEventData(argument));
}

QString SCDefaultRunEventData() {
    return QString::fromStdString(QorDefaultRunEventData());
}
