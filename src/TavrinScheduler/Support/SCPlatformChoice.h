#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

/// What the application asks of Qt before it starts, from the session's environment.
struct SCPlatformChoice {
    /// Environment variables to set while the application object is made (name, value).
    std::vector<std::pair<const char*, QString>> settings;
};

/// Unless the user chose otherwise (QT_QPA_PLATFORM, QT_QPA_PLATFORMTHEME):
/// - in a Wayland session, the Wayland platform first and X11 after it: Qt 6.4 on its own runs
///   through X11 in some Wayland sessions;
/// - while the desktop portal runs, the desktop-portal theme, which keeps the desktop's own
///   theme and takes the file dialogs from the portal (without it, Qt's own dialogs).
/// environment answers a variable's value (empty when unset).
SCPlatformChoice SCChoosePlatform(const std::function<QString(const char* name)>& environment,
                                  bool portalRuns);
