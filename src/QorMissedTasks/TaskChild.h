#pragma once

#include <cstdint>

class ZQorScheduledTask;

/// The body of a task child, right after fork: the child logs under "TavrinMissedTask - Child
/// #childNumber", builds the task's launcher arguments, looks up the task's owner (the account
/// ownerName, which must have the effective user ID at the fork), and opens the owner's PAM
/// session with cron's service: an account it refuses (expired, locked) runs nothing. A child
/// of it then becomes the owner completely, moves to the owner's home folder, keeps only
/// descriptors 0-2 and executes the launcher command with cron's environment for the owner and
/// the session's variables; this process closes the session when that ends and exits with its
/// status. Never returns: on any failure it logs and ends with status 1, having run nothing for
/// the owner.
[[noreturn]] void QorRunTaskChild(ZQorScheduledTask* task, int32_t childNumber,
                                  const char* ownerName);
