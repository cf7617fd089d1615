#pragma once

#include <string>

class ZMachOAppleEventDescriptor;

/// Length of a task key: 16 lower-case hexadecimal digits.
constexpr size_t kQorTaskKeyLength = 16;

/// The identity of a task across the programs of the suite: a 64-bit FNV-1a digest of the
/// descriptor's text form with its event data split into parameters (task ID, executable path,
/// creator, event ID, class, then each parameter quoted), as 16 lower-case hexadecimal digits.
///
/// A descriptor read from a crontab line (event data as one text) and the one taskKicker makes
/// from the arguments the shell split out of that line give the same key, and so does the
/// pending-launch file the secondary launcher reads. The digest names a task; it is no
/// protection against a user who wants two of their own tasks to collide.
std::string QorTaskKey(const ZMachOAppleEventDescriptor& desc);
