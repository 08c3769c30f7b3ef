// Online play with rollback over any simulation: the local input is shown after the input delay, the remote
// one is predicted until it arrives, and a wrong prediction restores the last right state and steps again.
// Events reach the caller only for confirmed frames, once each.
//
// The simulation provides: `State` (a copyable snapshot), `Event`, `State save() const`,
// `void restore(const State&)`, `void advance(uint32_t p1, uint32_t p2, std::vector<Event>& events)` and
// `uint64_t hash() const`; it must come out the same from the same inputs on both machines.
#pragma once

#include <array>
#include <vector>

#include "game/net/RollbackCore.h"

namespace netplay {

template <class Sim>
class RollbackSession : public RollbackCore {
public:
    using State = typename Sim::State;
    using Event = typename Sim::Event;

    RollbackSession(Sim& sim, eng::net::PacketLink& link, Side side, SessionOptions options)
        : RollbackCore(link, side, std::move(options)), sim_(sim) {}

    // One 1/60 s tick with this side's input word. Appends the events of the frames confirmed in it. Never
    // blocks; once it returns anything but Running the session is over.
    SessionStatus tick(uint32_t localInput, std::vector<Event>& events) {
        if (status_ != SessionStatus::Running) return status_;
        receive();
        if (status_ == SessionStatus::Running) reconcile(events);
        if (status_ == SessionStatus::Running && mayAdvance(localInput)) {
            simulate(frame_);
            ++frame_;
            reconcile(events);
        }
        if (status_ == SessionStatus::Running) sendAndCheck();
        return status_;
    }

    // The state hash after the last shown frame (at the end, after the last confirmed one).
    uint64_t hash() const { return sim_.hash(); }

private:
    void simulate(uint32_t f) {
        const size_t slot = f % kRing;
        snapshots_[slot] = sim_.save();
        const uint32_t remote = remoteFor(f);
        usedRemote_[slot] = remote;
        frameEvents_[slot].clear();
        sim_.advance(p1(f, remote), p2(f, remote), frameEvents_[slot]);
        hashAfter_[slot] = (f + 1) % kHashInterval == 0 ? sim_.hash() : 0;
    }

    void reconcile(std::vector<Event>& events) {
        while (confirmed_ < frame_ && remoteKnown(confirmed_) && status_ == SessionStatus::Running) {
            const uint32_t f = confirmed_;
            const size_t slot = f % kRing;
            const uint32_t real = remoteFor(f);
            if (usedRemote_[slot] != real) {
                const uint32_t depth = frame_ - f;
                ++stats_.rollbacks;
                stats_.deepestRollback = std::max<uint64_t>(stats_.deepestRollback, depth);
                sim_.restore(snapshots_[slot]);
                for (uint32_t g = f; g < frame_; ++g) simulate(g);
                stats_.framesResimulated += depth;
            }
            events.insert(events.end(), frameEvents_[slot].begin(), frameEvents_[slot].end());
            frameEvents_[slot].clear();
            confirmFrame(f, real, (f + 1) % kHashInterval == 0, hashAfter_[slot]);
        }
    }

    Sim& sim_;
    std::array<State, kRing> snapshots_{};
    std::array<std::vector<Event>, kRing> frameEvents_{};
    std::array<uint32_t, kRing> usedRemote_{};
    std::array<uint64_t, kRing> hashAfter_{};
};

}  // namespace netplay
