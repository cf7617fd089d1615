#include "PropertyListCheck.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr size_t kBinaryHeaderSize = 8;
constexpr size_t kBinaryTrailerSize = 32;
// Every object of a binary list may be reached along several paths; this many visits is far
// beyond what any real file needs and keeps the walk linear.
constexpr size_t kMaxVisits = 1u << 20;

uint64_t BigEndian(const uint8_t* p, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | p[i];
    return value;
}

class BinaryList {
public:
    BinaryList(const uint8_t* bytes, size_t size) : mBytes(bytes), mSize(size) {}

    bool Check(int maxDepth) {
        if (mSize < kBinaryHeaderSize + kBinaryTrailerSize)
            return false;
        const uint8_t* trailer = mBytes + mSize - kBinaryTrailerSize;
        mOffsetSize = trailer[6];
        mRefSize = trailer[7];
        mCount = BigEndian(trailer + 8, 8);
        uint64_t top = BigEndian(trailer + 16, 8);
        mTableStart = BigEndian(trailer + 24, 8);
        uint64_t tableEnd = mSize - kBinaryTrailerSize;
        if (mOffsetSize < 1 || mOffsetSize > 8 || mRefSize < 1 || mRefSize > 8 || mCount == 0 ||
            top >= mCount || mTableStart < kBinaryHeaderSize || mTableStart > tableEnd ||
            mCount > (tableEnd - mTableStart) / mOffsetSize)
            return false;

        std::vector<std::pair<uint64_t, int>> stack = {{top, 0}};
        size_t visits = 0;
        while (!stack.empty()) {
            auto [object, depth] = stack.back();
            stack.pop_back();
            if (++visits > kMaxVisits || depth > maxDepth)
                return false;
            uint64_t offset;
            if (!ObjectOffset(object, &offset))
                return false;
            uint8_t marker = mBytes[offset];
            uint8_t type = marker >> 4;
            if (type != 0xA && type != 0xC && type != 0xD)
                continue; // no references in it
            uint64_t count;
            uint64_t refs;
            if (!ContainerCount(offset, &count, &refs) || count > mTableStart)
                return false;
            uint64_t refCount = type == 0xD ? count * 2 : count;
            if (refCount > (mTableStart - refs) / mRefSize)
                return false;
            for (uint64_t i = 0; i < refCount; ++i) {
                uint64_t ref = BigEndian(mBytes + refs + i * mRefSize, mRefSize);
                if (ref >= mCount)
                    return false;
                if (type == 0xD && i < count) {
                    // A key must be a string: anything else trips the library.
                    uint64_t keyOffset;
                    if (!ObjectOffset(ref, &keyOffset))
                        return false;
                    if (!IsCleanKey(keyOffset))
                        return false;
                    continue;
                }
                stack.emplace_back(ref, depth + 1);
            }
        }
        return true;
    }

private:
    bool ObjectOffset(uint64_t object, uint64_t* out) const {
        *out = BigEndian(mBytes + mTableStart + object * mOffsetSize, mOffsetSize);
        return *out >= kBinaryHeaderSize && *out < mTableStart;
    }

    // A key must be a string without NUL characters: anything else trips the library.
    bool IsCleanKey(uint64_t offset) const {
        uint8_t type = mBytes[offset] >> 4;
        if (type != 0x5 && type != 0x6)
            return false;
        uint64_t length;
        uint64_t start;
        if (!ContainerCount(offset, &length, &start))
            return false;
        uint64_t width = type == 0x6 ? 2 : 1;
        if (length > (mTableStart - start) / width)
            return false;
        for (uint64_t i = 0; i < length; ++i) {
            const uint8_t* unit = mBytes + start + i * width;
            if (unit[0] == 0 && (width == 1 || unit[1] == 0))
                return false;
        }
        return true;
    }

    // The number of entries (or characters) of the object at offset and where they begin.
    bool ContainerCount(uint64_t offset, uint64_t* count, uint64_t* refs) const {
        uint8_t info = mBytes[offset] & 0x0F;
        *refs = offset + 1;
        if (info != 0x0F) {
            *count = info;
            return true;
        }
        if (*refs >= mTableStart)
            return false;
        uint8_t intMarker = mBytes[*refs];
        if (intMarker >> 4 != 0x1 || (intMarker & 0x0F) > 3)
            return false;
        size_t width = size_t(1) << (intMarker & 0x0F);
        if (*refs + 1 + width > mTableStart)
            return false;
        *count = BigEndian(mBytes + *refs + 1, width);
        *refs += 1 + width;
        return true;
    }

    const uint8_t* mBytes;
    size_t mSize;
    size_t mOffsetSize = 0;
    size_t mRefSize = 0;
    uint64_t mCount = 0;
    uint64_t mTableStart = 0;
};

// Element nesting of an XML text: every start tag that is not empty ("<x/>") opens a level,
// every end tag closes one; declarations, comments and processing instructions do neither.
bool XmlDepthWithin(const char* text, size_t size, int maxDepth) {
    int depth = 0;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] != '<' || i + 1 >= size)
            continue;
        char next = text[i + 1];
        if (next == '?' || next == '!')
            continue;
        if (next == '/') {
            --depth;
            continue;
        }
        const void* close = memchr(text + i, '>', size - i);
        if (!close)
            return true; // the parser refuses the unfinished tag
        size_t end = size_t(static_cast<const char*>(close) - text);
        if (text[end - 1] != '/' && ++depth > maxDepth)
            return false;
        i = end;
    }
    return true;
}

} // namespace

bool QorPropertyListStructureIsSafe(const char* bytes, size_t size, bool binary, int maxDepth) {
    if (binary)
        return BinaryList(reinterpret_cast<const uint8_t*>(bytes), size).Check(maxDepth);
    return XmlDepthWithin(bytes, size, maxDepth);
}
