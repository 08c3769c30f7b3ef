// The moves that carry a fighter over the stage (a lunge, a jump, a slide's hold, a knock-back, a hop) as
// plain data, and their step of one frame.
#pragma once

#include <cstdint>

// Whole frames of a leg lasting `seconds`: max(1, round(seconds * 60)); none for no time at all.
int32_t moveFrames(float seconds);

struct MovePoint {
    float x = 0, y = 0;
};

// Where a move reads and puts its fighter: the fighter's own placing may change what it is given (the
// computer keeps its body on the stage), and the move goes on from what it finds next time.
class MoveBody {
public:
    virtual ~MoveBody() = default;
    virtual MovePoint position() const = 0;
    virtual void place(MovePoint point) = 0;
};

// One running move: up to two legs one after the other, each a straight move by (dx, dy) over whole frames
// (step k of N puts the fighter at start + delta * k / N, the last step at start + delta), then what happens
// at its end. A leg's start follows whatever else moved the fighter since its last step (walking steps,
// other moves), so moves running together add up. A leg that takes no time is done in the step that
// reaches it, and the end comes in the last leg's last step.
struct FighterMove {
    // What the fighter does once the move has ended.
    enum End : uint8_t {
        NoEnd,
        LungeEnd,       // the computer may act again
        JumpAwayEnd,    // the computer lands: standing again unless a special's effect holds it
        JumpEnd,        // the player lands: standing again, the controller free
        SlideRightEnd,  // the slide's steps end, the controller free
        SlideLeftEnd,
    };
    struct Leg {
        int32_t frames = 0;
        float dx = 0, dy = 0;
    };

    // A single leg whose start is taken now, at `at` (a knock-back).
    static FighterMove single(float seconds, float dx, float dy, MovePoint at);
    // Legs in a row, each taking its start in its own first step, then `end` (a lunge, a jump, a hop).
    static FighterMove chain(float seconds, float dx, float dy, End end);
    static FighterMove chain(float seconds, float dx, float dy, float seconds2, float dx2, float dy2,
                             End end);

    Leg legs[2];
    uint8_t legCount = 0;
    uint8_t leg = 0;          // the leg under way
    bool legStarted = false;  // its start is taken
    End end = NoEnd;
    int32_t elapsed = 0;  // frames of the leg under way
    MovePoint start, previous;
    // The first frame it steps in (the frame after the one it began in), in the frames of the host's loop.
    int64_t firstFrame = 0;
};

// Steps `move` one frame on `body`; true once it has ended (the caller then does its end).
bool stepMove(FighterMove& move, MoveBody& body);

// The moves under way on one fighter, in the order they began (the order they step in a frame).
struct FighterMoves {
    static constexpr int kCapacity = 8;
    FighterMove moves[kCapacity];
    int32_t count = 0;

    // False (nothing added) when kCapacity moves are already under way.
    bool add(const FighterMove& move);
    void clear() { count = 0; }
};
