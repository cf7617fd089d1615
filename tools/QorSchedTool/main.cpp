/*
 * Loads translations from the build's locale directory, then runs the tool on standard output and
 * error.
 */
#include "QorSchedCommands.h"
#include "QorSchedText.h"

#include <cstdio>

int main(int argc, char** argv) {
    QorSchedInitTranslations(QORSCHED_LOCALE_DIR);
    return RunQorSched(argc, argv, stdout, stderr);
}
