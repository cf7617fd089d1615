#include "SCScanTargetEventData.h"

bool SCCanStoreScanPath(const QString& path) {
    return QorCanStoreScanPath(path.toStdString());
}

QString eventDataFromPathName(const QString& path) {
    return QString::fromStdString(QorScanEventData(path.toStdString()));
}

QString pathFromEventData(const QString& eventData) {
    return QString::fromStdString(QorScanPathFromEventData(eventData.toStdString()));
}
