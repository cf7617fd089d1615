#pragma once

#include <cstdint>
#include <cstdio>

#include "QorScheduleErr.h"

/// Thrown by the task entry reader: the entry starting at pos could not be read. err is
/// kQorSchedErrBadUIDescriptor or kQorSchedErrBadCronLine; the stream is back at pos.
struct QorSchedErrBadEntry {
    int32_t err;
    fpos_t pos;
};

/// Thrown by the task entry writer: err is kQorSchedErrCrontabSave when the stream refused the
/// entry, kQorSchedErrUnwritableTask when the task cannot be written as a cron entry.
struct QorSchedErrBadFile {
    int32_t err = kQorSchedErrCrontabSave;
};
