// qorsched apply's task file reader on any bytes. Property: a file it accepts, written again by
// export's writer, reads back to the same tasks (the written text is a fixed point).

#include "TaskFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<QorTaskDraft> drafts;
    std::string why;
    if (!QorReadTaskFile(text, &drafts, &why)) {
        if (why.empty())
            abort(); // a refusal always says why
        return 0;
    }
    const std::string written = QorWriteTaskFile(drafts);
    std::vector<QorTaskDraft> again;
    if (!QorReadTaskFile(written, &again, &why) || QorWriteTaskFile(again) != written)
        abort();
    return 0;
}
