// Both sides' input words of one fight, frame by frame: what a recording writes and a replay feeds back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/rules/Input.h"

namespace replay {

// Frames are the engine's frame numbers; word k of a side holds that side's events of frame
// firstFrame + k. Events of frames before the first are not kept.
class Journal {
public:
    explicit Journal(int64_t firstFrame = 0) : _first(firstFrame) {}

    int64_t firstFrame() const { return _first; }
    // The same words for frames `by` later (a fight brought back after frames had passed).
    void shiftFrames(int64_t by) { _first += by; }
    // Appends an event to the side's word of `frame`; false (nothing kept) when that word is full.
    bool record(int side, int64_t frame, const input::Event& event);
    void flag(int side, int64_t frame, uint8_t flags);
    // The side's events of `frame` (none outside the recorded frames).
    input::Frame at(int side, int64_t frame) const;

    // Frames from the first to the last one with a word (both sides padded to it).
    size_t frames() const {
        return _words[0].size() > _words[1].size() ? _words[0].size() : _words[1].size();
    }
    uint64_t word(int side, size_t index) const {
        return index < _words[side & 1].size() ? _words[side & 1][index] : 0;
    }
    // Sets the side's word of `frame` (online play writes each frame's words as they become known).
    void setWord(int side, int64_t frame, uint64_t word) {
        if (frame < _first) return;
        std::vector<uint64_t>& words = _words[side & 1];
        const size_t index = static_cast<size_t>(frame - _first);
        if (words.size() <= index) words.resize(index + 1, 0);
        words[index] = word;
    }
    // Sets a side's words (a replay being played back).
    void setWords(int side, std::vector<uint64_t> words) { _words[side & 1] = std::move(words); }

private:
    int64_t _first = 0;
    std::vector<uint64_t> _words[2];
};

}  // namespace replay
