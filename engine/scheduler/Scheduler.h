// Per-frame steps and keyed timers of targets, counted in whole frames of the fixed 1/60 s step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Repeat count of a timer that runs until it is unscheduled.
inline constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

// Timing rules (dt is always 1/60 s):
// - intervals and delays become whole frames: max(1, round(seconds * 60)); an interval of 0 or up to
//   1/60 s runs every frame;
// - a schedule counts from the frame after the one it was made in: made during frame F (its input
//   events, timers or actions) it first counts frame F + 1, so a 1.5 s delay fires in frame F + 90.
//   The frame loop runs update() and then the action manager, whose update ends the frame (endFrame);
//   work done before the first frame belongs to frame 0;
// - a delay of 0 means the first call comes after one interval; `repeat` counts the calls after the
//   first (0 = once, REPEAT_FOREVER = until unscheduled);
// - callbacks due in the same frame run in the order they were first scheduled;
// - scheduling a key that is still scheduled keeps that single schedule and its count; only its
//   interval and repeat change;
// - a paused target's schedules do not count frames; on resume they continue where they stopped;
// - unscheduling (also from inside a callback, also the running callback itself) is safe.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    static Scheduler& instance();

    // Starts the next frame and runs every callback due in it.
    void update(float dt);
    // Ends the current frame: what is scheduled from now on belongs to the next one (called by the
    // action manager after the last logic step of a frame).
    void endFrame() { _current = _frame + 1; }

    // A per-frame step under the reserved key "update".
    void scheduleUpdate(void* target, Callback fn);
    void unscheduleUpdate(void* target);

    void schedule(Callback fn, void* target, const std::string& key, float interval = 0,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0);
    void scheduleOnce(Callback fn, void* target, const std::string& key, float delay);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    void unscheduleAllForTarget(void* target);
    // Drops every schedule and every target's paused state.
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // One schedule as it stands, for saving a game.
    struct Saved {
        Callback fn;
        std::string key;
        void* target = nullptr;
        int intervalFrames = 1;
        int countdown = 1;
        unsigned repeatsLeft = 0;
        uint64_t firstFrame = 0;
    };
    // The schedules of `targets`, in the frame's order.
    std::vector<Saved> save(const std::vector<void*>& targets) const;
    // Replaces the schedules of `targets` with `saved` and then `more` (schedules a game left out of its
    // save and makes again), in that order behind every other schedule, their frames moved on by
    // `frameShift` (the frames passed since the save); each target keeps its paused state. Not during
    // update().
    void restore(const std::vector<void*>& targets, const std::vector<Saved>& saved, int64_t frameShift,
                 const std::vector<Saved>& more = {});

    // A held target's schedules run only in solo updates, which run nothing else: a game that steps part
    // of its world by itself (an online fight steps when its inputs allow) holds that part.
    void setHeld(void* target, bool held);
    void setSolo(bool solo) { _solo = solo; }

    // Number of updates run so far.
    uint64_t frameCount() const { return _frame; }
    // The frame that a schedule made now belongs to.
    uint64_t currentFrame() const { return _current; }
    // Live schedules (for leak checks).
    size_t scheduleCount() const;

    static constexpr const char* UPDATE_KEY = "update";

private:
    struct TargetInfo;
    struct Entry {
        Callback fn;
        std::string key;
        void* target = nullptr;
        TargetInfo* info = nullptr;
        int intervalFrames = 1;
        int countdown = 1;         // frames until the next call
        unsigned repeatsLeft = 0;  // calls after the next one
        uint64_t firstFrame = 0;   // first update that counts for it
        bool dead = false;
    };
    struct TargetInfo {
        bool paused = false;
        std::vector<Entry*> entries;
    };

    Scheduler() = default;
    ~Scheduler();
    Entry* findEntry(const std::string& key, void* target) const;
    void removeEntry(Entry* entry);
    void compact();

    std::vector<Entry*> _entries;  // in scheduling order
    std::unordered_map<void*, TargetInfo> _targets;
    Entry* _running = nullptr;
    uint64_t _frame = 0;    // updates run
    uint64_t _current = 0;  // frame that new schedules belong to
    bool _updating = false;
    bool _solo = false;
    std::vector<void*> _held;
    bool _hasDead = false;
};

}  // namespace eng
