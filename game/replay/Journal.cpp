// Journal: words grow as frames pass; a frame without events is a zero word.
#include "game/replay/Journal.h"

namespace replay {

// Keeps each side's events as one packed word per frame, indexed by its distance from the first
// frame. Recording unpacks the word, adds the event and packs it back, and writing past the end
// grows the side with zero words first.
bool Journal::record(int side, int64_t frame, const input::Event& event) {
    if (frame < _first) return false;
    std::vector<uint64_t>& words = _words[side & 1];
    const size_t index = static_cast<size_t>(frame - _first);
    if (words.size() <= index) words.resize(index + 1, 0);
    input::Frame f = input::Frame::unpack(words[index]);
    if (!f.push(event.kind, event.arg)) return false;
    words[index] = f.pack();
    return true;
}

void Journal::flag(int side, int64_t frame, uint8_t flags) {
    if (frame < _first) return;
    std::vector<uint64_t>& words = _words[side & 1];
    const size_t index = static_cast<size_t>(frame - _first);
    if (words.size() <= index) words.resize(index + 1, 0);
    // The flags join whatever the top byte already holds; the lower 56 bits stay as they were.
    words[index] |= uint64_t(flags) << 56;
}

input::Frame Journal::at(int side, int64_t frame) const {
    if (frame < _first) return input::Frame{};
    const size_t index = static_cast<size_t>(frame - _first);
    return input::Frame::unpack(word(side, index));
}

}  // namespace replay
