#pragma once

#include <cstdio>

/// Exit statuses of qorsched.
enum QorSchedExit {
    kQorSchedExitOK = 0,
    kQorSchedExitCrontab = 1, ///< the crontab could not be read or written
    kQorSchedExitUsage = 2,   ///< unknown command, missing or malformed argument
    kQorSchedExitNoTask = 3,  ///< no task at the given position
    kQorSchedExitFire = 4,    ///< the fired task's launcher could not run or reported a failure
    kQorSchedExitRefused = 5, ///< a task or task file was refused: wrong entries, product missing
};

/// Runs one qorsched command line (argv[0] is the program name): [-u USER] COMMAND [ARGUMENTS].
/// Results go to out, problems to err. Returns the exit status.
int RunQorSched(int argc, char** argv, FILE* out, FILE* err);
