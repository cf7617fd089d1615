#include "LocalZone.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The zone is sampled once a day and every change between two samples is found by bisection.
// A day is safe: the closest pair of changes in the time-zone database that return to the
// offset they left lie four days apart, and only such a pair could hide between two samples.
constexpr time_t kSampleStep = 86400;
// One remembered stretch: 2^22 s, about 48 days.
constexpr int kChunkShift = 22;
constexpr time_t kChunkLength = time_t(1) << kChunkShift;
// No local clock is further than this from UTC.
constexpr time_t kWidestOffset = 30 * 3600;
// Stretches kept before the memory starts again (a stretch is a few hundred bytes).
constexpr size_t kMaxChunks = 4096;

long LibraryOffset(time_t moment) {
    struct tm local;
    if (!localtime_r(&moment, &local))
        return 0;
    return local.tm_gmtoff;
}

struct Change {
    time_t start; // first second with the new offset
    long offset;
};

struct Chunk {
    long first; // offset at the chunk's first second
    std::vector<Change> changes;
};

class ZoneOffsets {
public:
    long OffsetAt(time_t moment) {
        const Chunk& chunk = ChunkOf(moment >> kChunkShift);
        auto after = std::upper_bound(
            chunk.changes.begin(), chunk.changes.end(), moment,
            [](time_t value, const Change& change) { return value < change.start; });
        return after == chunk.changes.begin() ? chunk.first : std::prev(after)->offset;
    }

    /// The offsets in force over [from, to), as (start, offset) from `from` on.
    std::vector<Change> Segments(time_t from, time_t to) {
        std::vector<Change> segments = {{from, OffsetAt(from)}};
        for (time_t index = from >> kChunkShift; index <= (to - 1) >> kChunkShift; ++index) {
            for (const Change& change : ChunkOf(index).changes) {
                if (change.start > from && change.start < to)
                    segments.push_back(change);
            }
        }
        return segments;
    }

    void Revalidate() {
        const char* tz = getenv("TZ");
        auto now = std::chrono::steady_clock::now();
        bool sameTz = tz ? (mTz && *mTz == tz) : !mTz;
        if (sameTz && mChecked && now - *mChecked < std::chrono::seconds(1))
            return;
        tzset(); // reads the zone file again when it changed
        mChunks.clear();
        mTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        mChecked = now;
    }

private:
    const Chunk& ChunkOf(time_t index) {
        auto found = mChunks.find(index);
        if (found != mChunks.end())
            return found->second;
        if (mChunks.size() >= kMaxChunks)
            mChunks.clear();
        return mChunks.emplace(index, Probe(index)).first->second;
    }

    static Chunk Probe(time_t index) {
        const time_t begin = index * kChunkLength;
        const time_t end = begin + kChunkLength;
        Chunk chunk;
        long offset = LibraryOffset(begin);
        chunk.first = offset;
        time_t low = begin;
        while (low < end) {
            time_t high = std::min(low + kSampleStep, end);
            if (LibraryOffset(high) == offset) {
                low = high;
                continue;
            }
            // The first second after low whose offset differs.
            while (high - low > 1) {
                time_t middle = low + (high - low) / 2;
                if (LibraryOffset(middle) == offset)
                    low = middle;
                else
                    high = middle;
            }
            offset = LibraryOffset(high);
            if (high < end)
                chunk.changes.push_back({high, offset});
            low = high;
        }
        return chunk;
    }

    std::unordered_map<time_t, Chunk> mChunks;
    std::optional<std::string> mTz;
    std::optional<std::chrono::steady_clock::time_point> mChecked;
};

// Holds alive on this thread, and whether the zone was checked since the first was made.
thread_local int gHolds = 0;
thread_local bool gCheckedWhileHeld = false;

ZoneOffsets& Zone() {
    thread_local ZoneOffsets zone;
    if (gHolds == 0 || !gCheckedWhileHeld) {
        zone.Revalidate();
        gCheckedWhileHeld = gHolds > 0;
    }
    return zone;
}

} // namespace

QorLocalZoneHold::QorLocalZoneHold() {
    if (gHolds++ == 0)
        gCheckedWhileHeld = false;
}

QorLocalZoneHold::~QorLocalZoneHold() {
    --gHolds;
}

long QorLocalOffset(time_t moment) {
    return Zone().OffsetAt(moment);
}

time_t QorMomentShowing(time_t shown) {
    ZoneOffsets& zone = Zone();
    std::vector<Change> segments = zone.Segments(shown - kWidestOffset, shown + kWidestOffset);
    auto endOf = [&](size_t i) {
        return i + 1 < segments.size() ? segments[i + 1].start : shown + kWidestOffset;
    };
    // Within a segment the clock runs evenly, so it shows `shown` there at most once.
    for (size_t i = 0; i < segments.size(); ++i) {
        time_t moment = shown - segments[i].offset;
        if (moment >= segments[i].start && moment < endOf(i))
            return moment;
    }
    // Skipped: the first segment whose clock gets past it.
    for (size_t i = 0; i < segments.size(); ++i) {
        time_t moment = std::max(segments[i].start, shown - segments[i].offset);
        if (moment < endOf(i))
            return moment;
    }
    return shown - zone.OffsetAt(shown);
}
