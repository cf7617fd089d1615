/*
 * Builds the Qt environment settings from a variable lookup and whether the portal runs:
 * "wayland;xcb" is added only when QT_QPA_PLATFORM is empty, the session type is exactly "wayland"
 * and WAYLAND_DISPLAY is set, and the portal theme only when the portal runs and no theme is set;
 * otherwise the list stays empty.
 */
#include "SCPlatformChoice.h"

SCPlatformChoice SCChoosePlatform(const std::function<QString(const char* name)>& environment,
                                  bool portalRuns) {
    SCPlatformChoice choice;
    if (environment("QT_QPA_PLATFORM").isEmpty() &&
        environment("XDG_SESSION_TYPE") == QLatin1String("wayland") &&
        !environment("WAYLAND_DISPLAY").isEmpty()) {
        choice.settings.emplace_back("QT_QPA_PLATFORM", QStringLiteral("wayland;xcb"));
    }
    if (portalRuns && environment("QT_QPA_PLATFORMTHEME").isEmpty()) {
        choice.settings.emplace_back("QT_QPA_PLATFORMTHEME", QStringLiteral("xdgdesktopportal"));
    }
    return choice;
}
