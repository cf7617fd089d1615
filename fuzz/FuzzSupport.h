#pragma once

// Shared by the fuzz targets: a private root for the suite's paths, and a hard stop when a
// property does not hold (libFuzzer then keeps the input).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);      \
            abort();                                                                               \
        }                                                                                          \
    } while (0)

/// A fresh folder used as the install and system root for the whole run, with its "/tmp".
inline const std::string& FuzzRoot() {
    static const std::string root = [] {
        char pattern[] = "/tmp/qorsched-fuzz.XXXXXX";
        std::string path = mkdtemp(pattern) ? pattern : "/tmp";
        (void)mkdir((path + "/tmp").c_str(), 01777);
        setenv("QORSCHED_ROOT", path.c_str(), 1);
        // Removed at exit through its own copy: the string is gone by then.
        static char copy[sizeof pattern];
        snprintf(copy, sizeof copy, "%s", pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(copy, ignored);
        });
        return path;
    }();
    return root;
}

/// The bytes as a stream to read (null for no bytes, which fmemopen refuses).
inline FILE* FuzzStream(const uint8_t* data, size_t size) {
    return size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : nullptr;
}

/// What a function writes into a stream, as text.
template <typename Write> std::string FuzzWritten(Write write) {
    char* buffer = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&buffer, &length);
    if (!out)
        abort();
    write(out);
    fclose(out);
    std::string text(buffer, length);
    free(buffer);
    return text;
}
