// Keyed fighter timers: a small table in start order whose stops during a step are marked and dropped at
// its end, so that the calls in flight stay in place.
#include "game/rules/FighterSchedules.h"

// Lookups pass over stopped entries, so a key stopped and started again within one step gets a new
// entry at the end, while its old one fills a slot until compact() runs.
int32_t FighterSchedules::find(int32_t key) const {
    for (int32_t i = 0; i < count; ++i)
        if (!entries[i].stopped && entries[i].key == key) return i;
    return -1;
}

int32_t FighterSchedules::countRunning() const {
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) n += entries[i].stopped ? 0 : 1;
    return n;
}

bool FighterSchedules::start(int32_t key, int32_t intervalFrames, int64_t firstFrame) {
    const int32_t at = find(key);
    if (at >= 0) {
        entries[at].intervalFrames = intervalFrames;
        return true;
    }
    // Entries only marked as stopped still count against the capacity during a step.
    if (count == kCapacity) return false;
    FighterSchedule& s = entries[count++];
    s = FighterSchedule{};
    s.key = key;
    s.intervalFrames = intervalFrames;
    // The first frame counts too: with interval 3 and first frame 10, the first call comes in
    // frame 12.
    s.countdown = intervalFrames;
    s.firstFrame = firstFrame;
    return true;
}

void FighterSchedules::stop(int32_t key) {
    const int32_t at = find(key);
    if (at < 0) return;
    entries[at].stopped = true;
    hasStopped = true;
    // Compacting during a step would shift entries under the loop's index and skip timers.
    if (!stepping) compact();
}

void FighterSchedules::clear() {
    for (int32_t i = 0; i < count; ++i) entries[i].stopped = true;
    hasStopped = count > 0;
    if (!stepping) compact();
}

void FighterSchedules::shiftFrames(int64_t frames) {
    for (int32_t i = 0; i < count; ++i) entries[i].firstFrame += frames;
}

void FighterSchedules::compact() {
    hasStopped = false;
    int32_t kept = 0;
    // `kept` never passes `i`, so no unread entry is overwritten and start order holds.
    for (int32_t i = 0; i < count; ++i)
        if (!entries[i].stopped) entries[kept++] = entries[i];
    for (int32_t i = kept; i < count; ++i) entries[i] = FighterSchedule{};
    count = kept;
}
