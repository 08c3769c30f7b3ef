// Rollback bookkeeping: inputs arrive by frame number, repeated in every packet until acknowledged, so loss,
// duplicates and reordering only ever fill in frames; nothing the peer sends can move a frame already held.
#include "game/net/RollbackCore.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace netplay {
namespace {

constexpr uint32_t kInputWindow = 256;  // remote inputs held ahead of the last contiguous one, at most
constexpr size_t kHashesKept = 8;
constexpr int kHashesSent = 2;

}  // namespace

const char* statusText(SessionStatus status) {
    switch (status) {
        case SessionStatus::Running:
            return "running";
        case SessionStatus::Finished:
            return "finished";
        case SessionStatus::Desync:
            return "desync";
        case SessionStatus::OpponentLeft:
            return "opponent left";
    }
    return "?";
}

RollbackCore::RollbackCore(eng::net::PacketLink& link, Side side, SessionOptions options)
    : link_(link), side_(side), options_(std::move(options)) {
    options_.inputDelay = std::clamp(options_.inputDelay, 0, 30);
    options_.maxPrediction = std::clamp(options_.maxPrediction, 1, kRing - 2);
    localInputs_.assign(static_cast<size_t>(options_.inputDelay), 0);
    lastHeard_ = now();
}

int64_t RollbackCore::now() const {
    if (options_.clockMs) return options_.clockMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool RollbackCore::remoteKnown(uint32_t frame) const {
    return frame < remoteInputs_.size() && remoteHeld_[frame];
}

uint32_t RollbackCore::remoteFor(uint32_t frame) const {
    if (remoteKnown(frame)) return remoteInputs_[frame];
    // The last input seen, held bits only: a press is an edge and never repeats.
    const uint32_t last = remoteCount_ > 0 ? remoteInputs_[remoteCount_ - 1] : 0;
    return last & options_.heldMask;
}

void RollbackCore::receive() {
    std::vector<eng::net::Packet> in;
    link_.poll(in);
    for (const auto& p : in) {
        handle(p);
        if (status_ != SessionStatus::Running) return;
    }
    if (peerFinished_) return;  // the peer has all it needs and may have gone
    if (link_.closed() || now() - lastHeard_ > options_.silenceMs) {
        // Every frame of the fight is here: the other game going now (its goodbye lost on the way) leaves
        // nothing of it undecided on this side.
        if (allConfirmed())
            status_ = SessionStatus::Finished;
        else
            stop(SessionStatus::OpponentLeft, eng::net::ByeReason::Left);
    }
}

void RollbackCore::handle(const eng::net::Packet& p) {
    using eng::net::PacketType;
    lastHeard_ = now();
    switch (p.type) {
        case PacketType::Input: {
            const uint32_t limit = options_.endFrame ? options_.endFrame : UINT32_MAX;
            for (size_t i = 0; i < p.inputs.size(); ++i) {
                const uint32_t f = p.firstFrame + static_cast<uint32_t>(i);
                if (f < remoteCount_ || f >= limit || f >= remoteCount_ + kInputWindow) continue;
                if (f >= remoteInputs_.size()) {
                    remoteInputs_.resize(f + 1, 0);
                    remoteHeld_.resize(f + 1, 0);
                }
                if (remoteHeld_[f]) continue;  // the first copy stays
                remoteInputs_[f] = p.inputs[i];
                remoteHeld_[f] = 1;
            }
            while (remoteKnown(remoteCount_)) ++remoteCount_;
            peerAck_ =
                std::max(peerAck_, std::min<uint32_t>(p.ack, static_cast<uint32_t>(localInputs_.size())));
            if (p.frame >= peerFrame_) {
                peerFrame_ = p.frame;
                peerAdvantage_ = p.advantage;
            }
            for (const auto& h : p.hashes) {
                if (h.frame == 0 || h.frame % kHashInterval != 0) continue;
                if (auto it = localHashes_.find(h.frame); it != localHashes_.end()) {
                    if (it->second != h.hash) {
                        stop(SessionStatus::Desync, eng::net::ByeReason::Desync);
                        return;
                    }
                } else if (h.frame > confirmed_ && remoteHashes_.size() < kHashesKept) {
                    remoteHashes_.emplace(h.frame, h.hash);
                }
            }
            break;
        }
        case PacketType::KeepAlive:
            peerAck_ =
                std::max(peerAck_, std::min<uint32_t>(p.ack, static_cast<uint32_t>(localInputs_.size())));
            break;
        case PacketType::Bye:
            if (p.reason == eng::net::ByeReason::Finished && options_.endFrame &&
                localInputs_.size() >= options_.endFrame) {
                // It finishes only once it holds every input of ours, so nothing more is owed to it.
                peerFinished_ = true;
                peerAck_ = options_.endFrame;
            } else if (p.reason == eng::net::ByeReason::Desync) {
                stop(SessionStatus::Desync, eng::net::ByeReason::Desync);
            } else if (p.reason != eng::net::ByeReason::Finished) {
                if (allConfirmed())
                    status_ = SessionStatus::Finished;
                else
                    stop(SessionStatus::OpponentLeft, eng::net::ByeReason::Left);
            }
            break;
        default:
            break;  // handshake and setup belong to the link and the setup exchange
    }
}

bool RollbackCore::mayAdvance(uint32_t localInput) {
    const uint32_t presses = localInput & ~options_.heldMask;
    if (options_.endFrame && frame_ >= options_.endFrame) return false;
    if (frame_ >= remoteCount_ + static_cast<uint32_t>(options_.maxPrediction)) {
        ++stats_.framesWaited;
        pendingPresses_ =
            options_.combine ? options_.combine(pendingPresses_, presses) : pendingPresses_ | presses;
        return false;
    }
    // Both sides compare how far each thinks it runs ahead; the one further ahead gives up a tick now and
    // then, so neither keeps predicting the other for long. The difference is averaged over a window, so a
    // late packet or a sleep that overslept does not make either side stutter.
    const int64_t oneWay = link_.roundTripMs() * 60 / 2000;
    const int64_t localAdvantage = static_cast<int64_t>(frame_) - (static_cast<int64_t>(peerFrame_) + oneWay);
    syncWindow_[syncSamples_ % kSyncWindow] =
        static_cast<int32_t>(std::clamp<int64_t>(localAdvantage - peerAdvantage_, -1000, 1000));
    ++syncSamples_;
    if (syncSamples_ >= kSyncWindow && frame_ > 0) {
        int64_t sum = 0;
        for (int32_t v : syncWindow_) sum += v;
        // Half the difference is how far this side is ahead of the middle; a frame or more is worth a wait.
        if (sum >= 2 * kSyncWindow) {
            syncSamples_ = 0;
            ++stats_.syncWaits;
            pendingPresses_ =
                options_.combine ? options_.combine(pendingPresses_, presses) : pendingPresses_ | presses;
            return false;
        }
    }
    localInputs_.push_back(options_.combine ? options_.combine(pendingPresses_, localInput)
                                            : localInput | pendingPresses_);
    pendingPresses_ = 0;
    return true;
}

void RollbackCore::confirmFrame(uint32_t frame, uint32_t remote, bool hasHash, uint64_t hash) {
    confirmedFrames_.push_back({p1(frame, remote), p2(frame, remote)});
    confirmed_ = frame + 1;
    if (!hasHash) return;
    confirmedHashes_.push_back(hash);
    localHashes_[confirmed_] = hash;
    while (localHashes_.size() > kHashesKept) localHashes_.erase(localHashes_.begin());
    checkHash(confirmed_);
}

void RollbackCore::checkHash(uint32_t frame) {
    auto it = remoteHashes_.find(frame);
    if (it == remoteHashes_.end()) return;
    const bool same = it->second == localHashes_[frame];
    remoteHashes_.erase(remoteHashes_.begin(), std::next(it));
    if (!same) stop(SessionStatus::Desync, eng::net::ByeReason::Desync);
}

void RollbackCore::sendAndCheck() {
    using eng::net::Packet;
    using eng::net::PacketType;
    if (options_.endFrame && confirmed_ >= options_.endFrame && peerAck_ >= options_.endFrame) {
        status_ = SessionStatus::Finished;
        Packet bye;
        bye.type = PacketType::Bye;
        bye.reason = eng::net::ByeReason::Finished;
        link_.send(bye, true);
        return;
    }
    Packet p;
    p.type = PacketType::Input;
    size_t limit = localInputs_.size();
    if (options_.endFrame) limit = std::min<size_t>(limit, options_.endFrame);
    p.firstFrame = peerAck_;
    for (size_t f = peerAck_; f < limit && p.inputs.size() < eng::net::kMaxInputsPerPacket; ++f)
        p.inputs.push_back(localInputs_[f]);
    p.ack = remoteCount_;
    p.frame = frame_;
    const int64_t oneWay = link_.roundTripMs() * 60 / 2000;
    const int64_t advantage = static_cast<int64_t>(frame_) - (static_cast<int64_t>(peerFrame_) + oneWay);
    p.advantage = static_cast<int8_t>(std::clamp<int64_t>(advantage, -127, 127));
    int n = 0;
    for (auto it = localHashes_.rbegin(); it != localHashes_.rend() && n < kHashesSent; ++it, ++n)
        p.hashes.push_back({it->first, it->second});
    link_.send(p, false);
}

void RollbackCore::stop(SessionStatus status, eng::net::ByeReason reason) {
    if (status_ != SessionStatus::Running) return;
    status_ = status;
    eng::net::Packet bye;
    bye.type = eng::net::PacketType::Bye;
    bye.reason = reason;
    link_.send(bye, true);
}

}  // namespace netplay
