#pragma once

#include <cstdint>
#include <string>

class ZMachOAppleEventDescriptor;

// A desktop notification for a launch that did not reach its product: failed, or left for the
// owner's next login. Sent to the owner's graphical session by the program that knows the
// result (the launcher command, the secondary launcher); a delivered launch says nothing.

/// The name of the task desc launches, from the owner's task block; "" when no task of the
/// block launches it (or the crontab cannot be read).
std::string QorTaskNameForLaunch(const ZMachOAppleEventDescriptor& desc);

/// Announces the launch's result to the real user when it is not delivered and the user has not
/// turned the notifications off. Returns true when a notification was handed to the session.
bool QorNoticeLaunchResult(const ZMachOAppleEventDescriptor& desc, int32_t status);
