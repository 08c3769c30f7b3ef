// The part of the rollback session that knows no simulation: both sides' input words by frame, the link
// to the peer (inputs with redundancy, acknowledgements, state hashes, goodbyes), silence, and which side
// runs ahead.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/PacketLink.h"
#include "game/replay/Replay.h"

namespace netplay {

enum class Side { P1, P2 };  // the host plays player 1

enum class SessionStatus { Running, Finished, Desync, OpponentLeft };
const char* statusText(SessionStatus status);  // "running", "finished", "desync", "opponent left"

struct SessionOptions {
    // Frames between a local input and the frame that shows it.
    int inputDelay = 2;
    // Frames the session may show beyond the last remote input it holds; beyond that it waits.
    int maxPrediction = 8;
    // The bits of an input word that are held (repeated in a prediction); the others are presses.
    uint32_t heldMask = 0xffffffffu;
    // The fight ends after this many frames (0: it runs until stopped).
    uint32_t endFrame = 0;
    // Silence from the peer this long ends the fight as "opponent left".
    int64_t silenceMs = 3000;
    // The clock for silence (milliseconds); the monotonic clock when empty.
    std::function<int64_t()> clockMs;
    // How presses made while the session waited join the next input; a bitwise or when empty (words of
    // press bits).
    std::function<uint32_t(uint32_t waiting, uint32_t input)> combine;
};

struct SessionStats {
    uint64_t rollbacks = 0;
    uint64_t deepestRollback = 0;
    uint64_t framesResimulated = 0;
    uint64_t framesWaited = 0;  // ticks without a new frame: the remote input was too far behind
    uint64_t syncWaits = 0;     // ticks held back because this side ran ahead
};

class RollbackCore {
public:
    static constexpr int kRing = 32;
    static constexpr int kHashInterval = replay::kHashInterval;

    RollbackCore(eng::net::PacketLink& link, Side side, SessionOptions options);
    virtual ~RollbackCore() = default;

    SessionStatus status() const { return status_; }
    const SessionStats& stats() const { return stats_; }
    Side side() const { return side_; }
    uint32_t frame() const { return frame_; }          // the next frame to show
    uint32_t confirmed() const { return confirmed_; }  // frames whose both inputs are known and shown
    // Ends the fight after `frame` frames (0: no end yet), for a fight whose end the simulation decides.
    void setEndFrame(uint32_t frame) { options_.endFrame = frame; }
    // Both inputs of every confirmed frame and the state hash every 60 of them, as a replay records them.
    const std::vector<replay::Frame>& confirmedFrames() const { return confirmedFrames_; }
    const std::vector<uint64_t>& confirmedHashes() const { return confirmedHashes_; }

protected:
    // One tick's work around the simulation: the derived session calls these.
    void receive();
    bool mayAdvance(uint32_t localInput);      // true: show a new frame now (its local input is queued)
    uint32_t remoteFor(uint32_t frame) const;  // the real input when known, else the prediction
    bool remoteKnown(uint32_t frame) const;
    uint32_t localFor(uint32_t frame) const { return localInputs_[frame]; }
    uint32_t p1(uint32_t frame, uint32_t remote) const {
        return side_ == Side::P1 ? localFor(frame) : remote;
    }
    uint32_t p2(uint32_t frame, uint32_t remote) const {
        return side_ == Side::P1 ? remote : localFor(frame);
    }
    void confirmFrame(uint32_t frame, uint32_t remote, bool hasHash, uint64_t hash);
    void sendAndCheck();
    // The fight has an end and every frame up to it is confirmed.
    bool allConfirmed() const { return options_.endFrame && confirmed_ >= options_.endFrame; }
    void stop(SessionStatus status, eng::net::ByeReason reason);

    eng::net::PacketLink& link_;
    Side side_;
    SessionOptions options_;
    SessionStatus status_ = SessionStatus::Running;
    SessionStats stats_;
    uint32_t frame_ = 0;
    uint32_t confirmed_ = 0;

private:
    int64_t now() const;
    void handle(const eng::net::Packet& packet);
    void checkHash(uint32_t frame);

    std::vector<uint32_t> localInputs_;
    std::vector<uint32_t> remoteInputs_;
    std::vector<uint8_t> remoteHeld_;  // whether remoteInputs_[f] arrived
    uint32_t remoteCount_ = 0;         // remote inputs 0 .. remoteCount_-1 all arrived
    uint32_t peerAck_ = 0;             // the peer holds our inputs 0 .. peerAck_-1
    uint32_t peerFrame_ = 0;
    int peerAdvantage_ = 0;
    bool peerFinished_ = false;
    uint32_t pendingPresses_ = 0;  // presses made while the session waited; shown with the next frame
    static constexpr int kSyncWindow = 16;
    std::array<int32_t, kSyncWindow> syncWindow_{};
    int syncSamples_ = 0;
    int64_t lastHeard_ = 0;
    std::map<uint32_t, uint64_t> localHashes_;
    std::map<uint32_t, uint64_t> remoteHashes_;
    std::vector<replay::Frame> confirmedFrames_;
    std::vector<uint64_t> confirmedHashes_;
};

}  // namespace netplay
