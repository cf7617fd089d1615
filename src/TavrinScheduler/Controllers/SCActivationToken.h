#pragma once

#include "AppleEvents.h"

#include <QByteArray>

/// A second start of the application hands the first its window-activation token (what the
/// launcher gave it in XDG_ACTIVATION_TOKEN), so that a Wayland compositor lets the first bring
/// its window forward: without a token it may refuse, as it refuses any window taking the
/// focus by itself.

/// Keyword of the token in the bring-forward event.
inline constexpr AEKeyword kSCActivationTokenKeyword = QorCode("xdgT");

/// Whether token can be one: 1 to 255 printable ASCII characters without blanks.
bool SCIsUsableActivationToken(const QByteArray& token);

/// Adds token to event, when it is usable; noErr also when there is nothing to add.
OSErr SCPutActivationToken(AppleEvent* event, const QByteArray& token);

/// The usable token event carries, or an empty one.
QByteArray SCActivationTokenOf(const AppleEvent& event);
