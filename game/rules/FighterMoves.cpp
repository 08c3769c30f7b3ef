// A move's step in single precision, operation by operation as the replays recorded it: the leg's start is
// shifted by what else moved the fighter, then the fighter goes to start + delta * (k / N).
#include "game/rules/FighterMoves.h"

#include <algorithm>
#include <cmath>

int32_t moveFrames(float seconds) {
    if (!(seconds > 0)) return 0;
    return std::max(1, static_cast<int32_t>(std::lround(static_cast<double>(seconds) * 60)));
}

FighterMove FighterMove::single(float seconds, float dx, float dy, MovePoint at) {
    FighterMove m;
    m.legs[0] = Leg{moveFrames(seconds), dx, dy};
    m.legCount = 1;
    m.legStarted = true;
    m.start = m.previous = at;
    return m;
}

FighterMove FighterMove::chain(float seconds, float dx, float dy, End end) {
    FighterMove m;
    m.legs[0] = Leg{moveFrames(seconds), dx, dy};
    m.legCount = 1;
    m.end = end;
    return m;
}

FighterMove FighterMove::chain(float seconds, float dx, float dy, float seconds2, float dx2, float dy2,
                               End end) {
    FighterMove m = chain(seconds, dx, dy, end);
    m.legs[1] = Leg{moveFrames(seconds2), dx2, dy2};
    m.legCount = 2;
    return m;
}

namespace {

void startLeg(FighterMove& m, const MoveBody& body) {
    m.elapsed = 0;
    m.start = m.previous = body.position();
    m.legStarted = true;
}

bool legDone(const FighterMove& m) {
    const int32_t frames = m.legs[m.leg].frames;
    return m.elapsed >= (frames > 0 ? frames : 1);
}

void stepLeg(FighterMove& m, MoveBody& body) {
    const FighterMove::Leg& leg = m.legs[m.leg];
    ++m.elapsed;
    // Step k of N gives k / N exactly on the last step; a leg of no frames jumps to its end.
    const float t =
        leg.frames <= 0 || m.elapsed >= leg.frames ? 1.0f : static_cast<float>(m.elapsed) / leg.frames;
    if (leg.frames <= 0) m.elapsed = 1;
    const MovePoint current = body.position();
    m.start.x += current.x - m.previous.x;
    m.start.y += current.y - m.previous.y;
    const MovePoint next = t >= 1 ? MovePoint{m.start.x + leg.dx, m.start.y + leg.dy}
                                  : MovePoint{m.start.x + leg.dx * t, m.start.y + leg.dy * t};
    body.place(next);
    m.previous = next;
}

// Legs of no frames at the current place are done at once, one after the other.
void runInstantLegs(FighterMove& m, MoveBody& body) {
    while (m.leg < m.legCount && m.legs[m.leg].frames == 0) {
        startLeg(m, body);
        stepLeg(m, body);
        ++m.leg;
        m.legStarted = false;
    }
}

}  // namespace

bool stepMove(FighterMove& m, MoveBody& body) {
    if (m.leg >= m.legCount) return true;
    if (!m.legStarted) runInstantLegs(m, body);
    if (m.leg >= m.legCount) return true;
    if (!m.legStarted) startLeg(m, body);
    stepLeg(m, body);
    if (legDone(m)) {
        ++m.leg;
        m.legStarted = false;
        runInstantLegs(m, body);
    }
    return m.leg >= m.legCount;
}

bool FighterMoves::add(const FighterMove& move) {
    if (count >= kCapacity) return false;
    moves[count++] = move;
    return true;
}
