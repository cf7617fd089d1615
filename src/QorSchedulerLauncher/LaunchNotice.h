#pragma once

#include "LaunchJournal.h"

#include <cstdint>
#include <string>

class ZMachOAppleEventDescriptor;

// A desktop notification for a launch that did not reach its product: failed, or left for the
// owner's next login. Sent to the owner's graphical session by the program that knows the
// result (the launcher command, the secondary launcher); a delivered launch says nothing.

/// The name of the task desc launches, from the owner's task block; "" when no task of the
/// block launches it (or the crontab cannot be read).
std::string QorTaskNameForLaunch(const ZMachOAppleEventDescriptor& desc);

/// Announces how the launch ended, as its journal record says it (end, and status once done),
/// to the real user: a launch left for the next login, or done with a non-zero status; nothing
/// for a delivered one or one handed on to the secondary launcher (which tells its own end), and
/// nothing when the user turned the notifications off. Returns true when a notification was
/// handed to the session.
bool QorNoticeLaunchResult(const ZMachOAppleEventDescriptor& desc, QorLaunchState end,
                           int32_t status);
