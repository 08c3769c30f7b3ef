// Frame-counted timers. Entries live in one list in scheduling order; removals during an update are
// marked and compacted afterwards so that running callbacks stay valid and nothing allocates per frame.
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/base/FrameTime.h"

namespace eng {

Scheduler& Scheduler::instance() {
    static Scheduler* scheduler = new Scheduler();  // outlives static destructors of nodes
    return *scheduler;
}

Scheduler::~Scheduler() {
    for (Entry* e : _entries) delete e;
}

void Scheduler::scheduleUpdate(void* target, Callback fn) {
    schedule(std::move(fn), target, UPDATE_KEY, 0);
}

void Scheduler::unscheduleUpdate(void* target) {
    unschedule(UPDATE_KEY, target);
}

Scheduler::Entry* Scheduler::findEntry(const std::string& key, void* target) const {
    auto it = _targets.find(target);
    if (it == _targets.end()) return nullptr;
    for (Entry* e : it->second.entries)
        if (!e->dead && e->key == key) return e;
    return nullptr;
}

void Scheduler::schedule(Callback fn, void* target, const std::string& key, float interval, unsigned repeat,
                         float delay) {
    if (!fn) return;
    const int intervalFrames = framesForInterval(interval);
    if (Entry* existing = findEntry(key, target)) {
        // Keeps its place, its count and its callback's position in the frame order.
        if (existing != _running) existing->fn = std::move(fn);  // never replace a callback while it runs
        existing->intervalFrames = intervalFrames;
        existing->repeatsLeft = repeat;
        return;
    }
    Entry* e = new Entry();
    e->fn = std::move(fn);
    e->key = key;
    e->target = target;
    e->intervalFrames = intervalFrames;
    e->countdown = delay > 0 ? framesForInterval(delay) : intervalFrames;
    e->repeatsLeft = repeat;
    // During an update the current frame is not counted; between updates the next one is.
    e->firstFrame = _current + 1;
    TargetInfo& info = _targets[target];
    e->info = &info;
    info.entries.push_back(e);
    _entries.push_back(e);
}

void Scheduler::scheduleOnce(Callback fn, void* target, const std::string& key, float delay) {
    schedule(std::move(fn), target, key, 0, 0, delay);
}

void Scheduler::removeEntry(Entry* e) {
    if (e->dead) return;
    e->dead = true;
    if (e->info) {
        auto& list = e->info->entries;
        list.erase(std::remove(list.begin(), list.end(), e), list.end());
        e->info = nullptr;
    }
    _hasDead = true;
    if (!_updating) compact();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Entry* e = findEntry(key, target)) removeEntry(e);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findEntry(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    for (Entry* e : it->second.entries) {
        e->dead = true;
        e->info = nullptr;
    }
    _hasDead = true;
    _targets.erase(it);
    if (!_updating) compact();
}

void Scheduler::unscheduleAll() {
    for (Entry* e : _entries) {
        e->dead = true;
        e->info = nullptr;
    }
    _hasDead = true;
    _targets.clear();
    if (!_updating) compact();
}

void Scheduler::pauseTarget(void* target) {
    auto it = _targets.find(target);
    if (it != _targets.end())
        it->second.paused = true;
    else
        _targets[target].paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    it->second.paused = false;
    if (it->second.entries.empty()) _targets.erase(it);
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

size_t Scheduler::scheduleCount() const {
    size_t n = 0;
    for (const Entry* e : _entries) n += e->dead ? 0 : 1;
    return n;
}

void Scheduler::compact() {
    if (!_hasDead) return;
    _hasDead = false;
    // In place and in order, without the buffer a stable partition would allocate.
    size_t kept = 0;
    for (Entry* e : _entries) {
        if (e->dead)
            delete e;
        else
            _entries[kept++] = e;
    }
    _entries.resize(kept);
}

void Scheduler::update(float) {
    if (_updating) return;  // a callback must not run a frame inside a frame
    ++_frame;
    _current = _frame;
    _updating = true;
    // Entries added by callbacks land behind `count` and wait for the next update.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = _entries[i];
        if (e->dead || e->firstFrame > _frame || e->info->paused) continue;
        if ((_solo || !_held.empty()) &&
            _solo != (std::find(_held.begin(), _held.end(), e->target) != _held.end()))
            continue;
        if (--e->countdown > 0) continue;
        if (e->repeatsLeft == 0) {
            // Last call: unschedule first, so the callback may schedule the same key again.
            removeEntry(e);
        } else {
            if (e->repeatsLeft != REPEAT_FOREVER) --e->repeatsLeft;
            e->countdown = e->intervalFrames;
        }
        _running = e;
        e->fn(FRAME_DT);  // the entry object stays valid until compact()
        _running = nullptr;
    }
    _updating = false;
    compact();
}

std::vector<Scheduler::Saved> Scheduler::save(const std::vector<void*>& targets) const {
    auto saved = [&targets](const Entry* e) {
        return !e->dead && std::find(targets.begin(), targets.end(), e->target) != targets.end();
    };
    std::vector<Saved> out;
    out.reserve(
        static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), saved)));  // one allocation
    for (const Entry* e : _entries) {
        if (!saved(e)) continue;
        out.push_back(
            Saved{e->fn, e->key, e->target, e->intervalFrames, e->countdown, e->repeatsLeft, e->firstFrame});
    }
    return out;
}

void Scheduler::restore(const std::vector<void*>& targets, const std::vector<Saved>& saved,
                        int64_t frameShift, const std::vector<Saved>& more) {
    if (_updating) return;
    // Each target keeps its record (its paused state, its list's room); its schedules go, all of them
    // compacted once at the end.
    for (void* target : targets) {
        auto it = _targets.find(target);
        if (it == _targets.end()) continue;
        for (Entry* e : it->second.entries) {
            e->dead = true;
            e->info = nullptr;
        }
        it->second.entries.clear();
        _hasDead = true;
    }
    auto add = [&](const Saved& s) {
        if (!s.fn || std::find(targets.begin(), targets.end(), s.target) == targets.end()) return;
        Entry* e = new Entry();
        e->fn = s.fn;
        e->key = s.key;
        e->target = s.target;
        e->intervalFrames = s.intervalFrames;
        e->countdown = s.countdown;
        e->repeatsLeft = s.repeatsLeft;
        e->firstFrame = static_cast<uint64_t>(static_cast<int64_t>(s.firstFrame) + frameShift);
        TargetInfo& info = _targets[s.target];
        e->info = &info;
        info.entries.push_back(e);
        _entries.push_back(e);
    };
    for (const Saved& s : saved) add(s);
    for (const Saved& s : more) add(s);
    compact();
}

void Scheduler::setHeld(void* target, bool held) {
    const auto it = std::find(_held.begin(), _held.end(), target);
    if (held && it == _held.end()) _held.push_back(target);
    if (!held && it != _held.end()) _held.erase(it);
}

}  // namespace eng
