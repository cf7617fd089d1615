// The machine's login accounting as the daemon reads it. First byte even: the rest is the
// accounting file (struct utmp records); property: every whole record is visited once, a cut
// one at the end never. First byte odd: the rest is wtmpdb's database file; property: it reads
// or is refused with EIO.

#include "FuzzSupport.h"
#include "LoginAccounting.h"

#include <cerrno>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const std::string path = FuzzRoot() + "/accounting";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    size_t visited = 0;
    auto count = [&visited](const QorAccountingRecord&) {
        ++visited;
        return true;
    };
    if (data[0] % 2 == 0) {
        FUZZ_CHECK(QorReadWtmp(path, count) == 0);
        FUZZ_CHECK(visited == (size - 1) / kQorWtmpRecordSize);
    } else {
        int err = QorReadWtmpdb(path, count);
        FUZZ_CHECK(err == 0 || err == EIO);
    }
    return 0;
}
