#pragma once

#include <cstdio>
#include <functional>
#include <string>

/// Runs command as the user called userName, as `crontab -u` works on another user's crontab:
/// only the super-user may, and the command then runs in a child that has become that user
/// completely (groups too), so that it reads, changes and saves that user's crontab by the
/// same path as the user's own commands. Returns the command's exit status, or
/// kQorSchedExitUsage (the caller is not the super-user, or there is no such user) or
/// kQorSchedExitCrontab (the child could not start or become the user), said on err.
int QorSchedAsUser(const std::string& userName, FILE* err, const std::function<int()>& command);
