// The launch journal's reader: a user's file that the root daemon reads. Every record it
// accepts must be written back as exactly the line it came from, and it accepts nothing longer
// than a record can be.
#include "LaunchJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t skipped = 0;
    std::vector<QorLaunchRecord> records = QorParseLaunchJournal(text, &skipped);

    size_t lines = 0;
    for (std::string_view rest = text; !rest.empty();) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++lines;
        QorLaunchRecord record;
        if (end == std::string_view::npos || !QorParseLaunchRecord(line, &record))
            continue;
        if (line.size() >= kQorLaunchRecordMaxLine)
            abort();
        std::string again = QorFormatLaunchRecord(record);
        if (again.size() != line.size() + 1 || std::string_view(again).substr(0, line.size()) != line)
            abort();
    }
    if (records.size() + skipped != lines)
        abort();
    return 0;
}
