// The touch controller's rules on plain data: the special's double-tap arming, steps that the opponent's
// body or the stage's edge stop, the stage's scroll range, the jump's and the slide's lock, and the
// requests in the order the fighter carries them out.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/PadRules.h"

namespace {

using padrules::Request;

// Every number in the log goes through %g, so a whole value has no decimals and float noise is
// rounded off: 303.0f gives "303", 699.5f gives "699.5" and 0.02f gives "0.02". The expected lines
// below are spelled to match.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// A plain fighter that carries out the requests as the game's does (a refused state change leaves the
// state as it was) and writes down each one but the measures.
class PadWorld final : public padrules::RequestSink {
public:
    // Every case starts from a place where nothing limits a step: x 300 is far from both body
    // limits, and stage x -600 is in the middle of its range of -1180 to -20. A test then changes
    // only the values it is about.
    PadWorld() {
        fighter.present = true;
        fighter.x = 300;
        fighter.hasStage = true;
        fighter.stageX = -600;
    }
    // The pad is tied to this object's own state, fighter and log. A copy's pad would go on
    // working on the object it was copied from.
    PadWorld(const PadWorld&) = delete;

    // The fighter is changed before the call returns, because the rules read it again between two
    // requests. A step that follows a state change takes its length from the new state, and a step
    // after a turn starts from the shifted x.
    void carryOut(const Request& r, padrules::Fighter& f) override {
        switch (r.kind) {
            case Request::ChangeState:
                // The request is logged under the state asked for even when it is refused, so
                // "state WALK" in a log proves only that the pad asked. Whether it took effect
                // shows in fighter.state or in the length of the next step.
                if (!refuses.count(r.state)) f.state = r.state;
                done.push_back(std::string("state ") + heroStateName(r.state));
                break;
            case Request::Unresolve:
                done.push_back("unresolve");
                break;
            case Request::SetCharges:
                // Both charges are replaced at once, and the log shows what is left: "charges 10"
                // means that the first remains and the second is spent.
                f.charge1 = r.charge1;
                f.charge2 = r.charge2;
                done.push_back(std::string("charges ") + (r.charge1 ? "1" : "0") + (r.charge2 ? "1" : "0"));
                break;
            case Request::Face:
                f.facingRight = r.right;
                done.push_back(r.right ? "face right" : "face left");
                break;
            case Request::PlaceX:
                // This is an absolute position, while the stage's request below is a distance to
                // add. After one walking step to the right the log therefore reads "x 303" but
                // "stage -3".
                f.x = r.value;
                done.push_back("x " + number(r.value));
                break;
            case Request::ScrollStage:
                f.stageX += r.value;
                done.push_back("stage " + number(r.value));
                break;
            case Request::RunMove:
                // A move is told apart only by the end it reports. Nothing is played here: a test
                // that wants the move to finish calls moveEnded itself with that same end.
                done.push_back(r.move->end == FighterMove::JumpEnd         ? "move jump"
                               : r.move->end == FighterMove::SlideRightEnd ? "move slide right"
                               : r.move->end == FighterMove::SlideLeftEnd  ? "move slide left"
                                                                           : "move ?");
                break;
            case Request::StartTimer:
                // The interval is written only when it is above zero: key 8 with 0.02 gives "start
                // 8 every 0.02", key 2 without one gives "start 2". No clock runs here, so a timer
                // fires only when a test calls runTimer with its key.
                done.push_back("start " + std::to_string(r.key) +
                               (r.value > 0 ? " every " + number(r.value) : std::string()));
                break;
            case Request::StopTimer:
                done.push_back("stop " + std::to_string(r.key));
                break;
            case Request::StopTimers:
                done.push_back("stop all");
                break;
            case Request::Measure:
                // The width matters when the fighter turns, since the body is shifted by it: 300
                // becomes 200 or 400 with a width of 100. It is not logged, so the expected lists
                // need no line for it.
                f.width = bodyWidth;
                break;
        }
    }

    // What the last calls asked for, in order; forgotten once read.
    std::vector<std::string> take() { return std::exchange(done, {}); }

    ControllerState state;
    padrules::Fighter fighter;
    // States the fighter will not enter. Left empty, every state change succeeds.
    std::set<HEROSTATE> refuses;
    std::vector<std::string> done;
    float bodyWidth = 100;  // what a Measure finds (the view starts unmeasured)
    // Declared last because it is built from the members above. The rules change state and fighter
    // through it, which is why the tests can set up and read those two directly.
    padrules::Pad pad{state, fighter, *this, padrules::Steps{}};
};

using Lines = std::vector<std::string>;

// An event carries its detail as a single byte, so the side is narrowed here and the button
// likewise in press().
input::Event tap(input::TapSide side) {
    return {input::Kind::Tap, uint8_t(side)};
}

input::Event press(input::Button button) {
    return {input::Kind::Press, uint8_t(button)};
}

}  // namespace

// The second flag needs the same side twice in a row. With left then right, the first tap sets the
// first flag and side 1; the second tap is on another side, so the count starts again at one with
// side 2 and the second flag stays off.
TEST(PadRules, TwoTapsInARowOnTheSameSideArmTheSpecial) {
    using S = input::TapSide;
    // The flags and the side are those expected after the last tap; side 1 is left and 2 is right.
    struct Case {
        const char* what;
        std::vector<uint8_t> taps;
        bool first, second;
        int32_t side;
    } cases[] = {
        {"right twice", {uint8_t(S::Right), uint8_t(S::Right)}, true, true, 2},
        {"left twice", {uint8_t(S::Left), uint8_t(S::Left)}, true, true, 1},
        {"left then right", {uint8_t(S::Left), uint8_t(S::Right)}, true, false, 2},
        {"right, left, left", {uint8_t(S::Right), uint8_t(S::Left), uint8_t(S::Left)}, true, true, 1},
        // A touch elsewhere disarms but keeps the side: the next tap there starts again from one.
        {"right, elsewhere, right",
         {uint8_t(S::Right), uint8_t(S::Other), uint8_t(S::Right)},
         true,
         false,
         2},
        {"right twice, then elsewhere",
         {uint8_t(S::Right), uint8_t(S::Right), uint8_t(S::Other)},
         false,
         false,
         2},
        {"an unknown side counts as elsewhere", {uint8_t(S::Right), uint8_t(S::Right), 7}, false, false, 2},
    };
    for (const Case& c : cases) {
        PadWorld w;
        // The raw byte is sent instead of going through tap(), so that a value outside the enum,
        // such as 7, can be tried too.
        for (uint8_t side : c.taps) padrules::applyEvent(w.pad, {input::Kind::Tap, side});
        EXPECT_EQ(w.state.firstTap, c.first) << c.what;
        EXPECT_EQ(w.state.secondTap, c.second) << c.what;
        EXPECT_EQ(w.state.lastTapSide, c.side) << c.what;
        EXPECT_TRUE(w.take().empty()) << c.what << ": a tap alone moves nothing";
    }
}

// The special needs three things at once: a walking fighter, both tap flags and at least one
// charge. If one is missing, the button gives its ordinary attack and charges are left alone; the
// arming is used up only when the special fires.
TEST(PadRules, TheArmedSpecialFiresFromAWalkWithACharge) {
    // The expected list is compared whole, so it also fixes the order: the state change comes
    // first, then the unresolve, then the charges. stillArmed is false in the cases that began
    // unarmed as well as in those that fired.
    struct Case {
        const char* what;
        HEROSTATE state;
        bool armed, charge1, charge2;
        input::Button button;
        Lines expected;
        bool stillArmed;
    } cases[] = {
        {"first charge",
         WALK,
         true,
         true,
         false,
         input::Button::Heavy,
         {"state SPECIAL", "unresolve", "charges 00"},
         false},
        {"the second charge goes first",
         WALK,
         true,
         true,
         true,
         input::Button::Light,
         {"state SPECIAL", "unresolve", "charges 10"},
         false},
        {"not armed: a plain attack",
         WALK,
         false,
         true,
         true,
         input::Button::Heavy,
         {"state HEAVY_ATTACK"},
         false},
        {"no charge: a plain attack",
         WALK,
         true,
         false,
         false,
         input::Button::Light,
         {"state LIGHT_ATTACK"},
         true},
        {"standing: a plain attack",
         READY,
         true,
         true,
         false,
         input::Button::Heavy,
         {"state HEAVY_ATTACK"},
         true},
        {"crouching: a low strike first",
         CROUCH,
         true,
         true,
         false,
         input::Button::Light,
         {"state CROUCH_STRIKE", "state LIGHT_ATTACK"},
         true},
        {"the kick never fires it", WALK, true, true, false, input::Button::Kick, {"state KICK"}, true},
        {"in the air the kick is an air kick",
         JUMP,
         false,
         false,
         false,
         input::Button::Kick,
         {"state AIR_KICK", "state KICK"},
         false},
        {"helpless: nothing", KNOCKDOWN, true, true, false, input::Button::Heavy, {}, true},
    };
    for (const Case& c : cases) {
        PadWorld w;
        w.fighter.state = c.state;
        w.fighter.charge1 = c.charge1;
        w.fighter.charge2 = c.charge2;
        // Both flags are set by hand here, which keeps the table independent of the tap rules; the
        // run after the loop joins the two.
        w.state.firstTap = w.state.secondTap = c.armed;
        padrules::applyEvent(w.pad, press(c.button));
        EXPECT_EQ(w.take(), c.expected) << c.what;
        EXPECT_EQ(w.state.firstTap && w.state.secondTap, c.stillArmed) << c.what;
    }
    // Armed by two taps on one side, fired, then the arming starts again.
    PadWorld w;
    w.fighter.state = WALK;
    w.fighter.charge1 = true;
    for (input::Event e : {tap(input::TapSide::Left), tap(input::TapSide::Left), press(input::Button::Heavy)})
        padrules::applyEvent(w.pad, e);
    EXPECT_EQ(w.fighter.state, SPECIAL);
    // This is stricter than the check in the table: neither flag may be left, since a leftover
    // first flag would let a single tap arm the next special.
    EXPECT_FALSE(w.state.firstTap || w.state.secondTap) << "the special uses the arming up";
}

// A walking step is 3 long and a step in another state 6, while the stage moves 3 the other way in
// both cases. The body's limit and the stage's limit are tested separately, so either can stop
// while the other goes on; only a block by the opponent stops both.
TEST(PadRules, StepsStopAtTheOpponentAndTheStageEdgeAndTheStageScrollsInsideItsRange) {
    // Each limit has a pair of cases, one exactly on it and one half a point inside. For the
    // stage, -1177 - 3 = -1180 is refused and -1176.5 - 3 = -1179.5 is allowed; at the other end
    // -23 + 3 = -20 is refused and -23.5 + 3 = -20.5 is allowed.
    struct Case {
        const char* what;
        bool right;
        HEROSTATE state;
        bool facingRight;
        float x, stageX;
        bool blocked, hasStage;
        Lines expected;
    } cases[] = {
        {"walking right", true, WALK, true, 300, -600, false, true, {"x 303", "stage -3"}},
        {"walking left", false, WALK, false, 300, -600, false, true, {"x 297", "stage 3"}},
        {"any other state steps the slide's length",
         true,
         CROUCH,
         true,
         300,
         -600,
         false,
         true,
         {"x 306", "stage -3"}},
        {"blocked on the right: no step, no scroll", true, WALK, true, 300, -600, true, true, {}},
        {"blocked on the left: no step, no scroll", false, WALK, false, 300, -600, true, true, {}},
        // The body's right edge stays left of the stage's (300 + 3 + 100 < 800), its left edge right of its
        // width from the left (x - 3 > 100); the stage still scrolls.
        {"at the right edge", true, WALK, true, 697, -600, false, true, {"stage -3"}},
        {"just inside the right edge", true, WALK, true, 696.5f, -600, false, true, {"x 699.5", "stage -3"}},
        {"at the left edge", false, WALK, false, 103, -600, false, true, {"stage 3"}},
        {"just inside the left edge", false, WALK, false, 103.5f, -600, false, true, {"x 100.5", "stage 3"}},
        // The stage's x stays strictly inside (-1180, -20).
        {"the stage at its right end", true, WALK, true, 300, -1177, false, true, {"x 303"}},
        {"the stage just inside its right end",
         true,
         WALK,
         true,
         300,
         -1176.5f,
         false,
         true,
         {"x 303", "stage -3"}},
        {"the stage at its left end", false, WALK, false, 300, -23, false, true, {"x 297"}},
        {"the stage just inside its left end",
         false,
         WALK,
         false,
         300,
         -23.5f,
         false,
         true,
         {"x 297", "stage 3"}},
        {"no stage", true, WALK, true, 300, 0, false, false, {"x 303"}},
        // Turning mirrors the body around its origin: it is shifted back by its width first.
        {"turning right",
         true,
         WALK,
         false,
         300,
         -600,
         false,
         true,
         {"face right", "x 200", "x 203", "stage -3"}},
        {"turning left",
         false,
         WALK,
         true,
         300,
         -600,
         false,
         true,
         {"face left", "x 400", "x 397", "stage 3"}},
    };
    for (const Case& c : cases) {
        PadWorld w;
        w.fighter.state = c.state;
        w.fighter.facingRight = c.facingRight;
        w.fighter.x = c.x;
        w.fighter.stageX = c.stageX;
        w.fighter.hasStage = c.hasStage;
        (c.right ? w.fighter.blockedRight : w.fighter.blockedLeft) = c.blocked;
        // Calling step directly leaves the state as the case set it. Going through a zone would
        // ask for a walk first and hide the difference between 3 and 6.
        padrules::step(w.pad, c.right);
        EXPECT_EQ(w.take(), c.expected) << c.what;
    }
    // The block on the other side does not matter.
    PadWorld w;
    w.fighter.state = WALK;
    w.fighter.blockedLeft = true;
    padrules::step(w.pad, true);
    EXPECT_EQ(w.take(), (Lines{"x 303", "stage -3"}));
}

// The same zone gives two step lengths. Accepted, the walk moves 300 to 303. Refused, the fighter
// is still jumping, so after the turn to 400 it steps 6, to 394.
TEST(PadRules, AWalkStepsAsTheStateItEndsUpIn) {
    // The fighter's machine decides whether the walk starts: the step is a walk's only if it did.
    PadWorld walking;
    padrules::zoneCall(walking.pad, input::Zone::Right);
    EXPECT_EQ(walking.take(), (Lines{"state WALK", "x 303", "stage -3"}));

    PadWorld refused;
    refused.fighter.state = JUMP;
    refused.refuses = {WALK};
    padrules::zoneCall(refused.pad, input::Zone::Left);
    EXPECT_EQ(refused.take(), (Lines{"state WALK", "face left", "x 400", "x 394", "stage 3"}));
}

// The lock is taken when the jump starts and given back only by moveEnded. The test follows one
// pad through the whole cycle, so the order of the calls matters.
TEST(PadRules, AJumpLocksThePadUntilItLands) {
    PadWorld w;
    ASSERT_TRUE(padrules::startZone(w.pad, input::Zone::Up));
    EXPECT_EQ(w.take(), (Lines{"start 0"})) << "up jumps from its timer's first call";
    // One firing of the timer does what zoneCall does for the same zone. Starting the zone had
    // only asked for the timer, so the lock is not taken until here.
    padrules::runTimer(w.pad, 0);
    EXPECT_EQ(w.take(), (Lines{"state JUMP", "move jump"}));
    EXPECT_TRUE(w.state.actionLock);

    // While it runs, nothing jumps or slides again; the corners still step.
    padrules::runTimer(w.pad, 0);
    // With the fighter standing, its state would allow a jump, so what refuses the next calls must
    // be the lock and not the state.
    w.fighter.state = READY;  // even a fighter the fight has set standing
    padrules::zoneCall(w.pad, input::Zone::Up);
    padrules::zoneCall(w.pad, input::Zone::RightDown);
    // The corner loses its jump but keeps its step. The step is 6, from 400 to 394, because the
    // fighter is standing and not walking.
    padrules::zoneCall(w.pad, input::Zone::LeftUp);
    EXPECT_EQ(w.take(), (Lines{"face left", "x 400", "x 394", "stage 3"}));

    padrules::moveEnded(w.pad, FighterMove::JumpEnd);
    EXPECT_EQ(w.take(), (Lines{"state READY"}));
    EXPECT_FALSE(w.state.actionLock);
    padrules::zoneCall(w.pad, input::Zone::Up);
    EXPECT_EQ(w.take(), (Lines{"state JUMP", "move jump"})) << "landed, it jumps again";

    // Up jumps only from standing, crouching or guarding.
    for (HEROSTATE s : {WALK, KICK, HIT}) {
        // A new world for each state makes sure that no lock from an earlier jump can be the
        // reason for the refusal.
        PadWorld busy;
        busy.fighter.state = s;
        padrules::zoneCall(busy.pad, input::Zone::Up);
        EXPECT_TRUE(busy.take().empty()) << heroStateName(s);
        // A refused jump must not leave the lock behind: no move has started, so no end would come
        // to release it.
        EXPECT_FALSE(busy.state.actionLock) << heroStateName(s);
    }
}

// The upper corners act at once and then start their timer, while the lower ones only start it. A
// slide then runs on a second, repeating timer that makes its steps until the move ends.
TEST(PadRules, TheCornersJumpAlongAndSlide) {
    PadWorld w;
    w.fighter.state = WALK;
    // The first step is a walk's, 300 to 303. The jump then changes the state, so the second is 6
    // long, 303 to 309. The timer is asked for last, after the zone has acted once.
    ASSERT_TRUE(padrules::startZone(w.pad, input::Zone::RightUp));
    // A step, the jump, and a second step as the jumping fighter (the slide's length).
    EXPECT_EQ(w.take(),
              (Lines{"x 303", "stage -3", "state JUMP", "move jump", "x 309", "stage -3", "start 4"}));

    PadWorld left;
    left.fighter.state = WALK;
    padrules::zoneCall(left.pad, input::Zone::LeftUp);
    EXPECT_EQ(left.take(), (Lines{"face left", "x 400", "x 397", "stage 3", "state JUMP", "move jump"}))
        << "to the left no second step follows";

    PadWorld slide;
    ASSERT_TRUE(padrules::startZone(slide.pad, input::Zone::RightDown));
    EXPECT_EQ(slide.take(), (Lines{"start 5"})) << "the lower corners act from their timer's first call";
    padrules::runTimer(slide.pad, 5);
    EXPECT_EQ(slide.take(), (Lines{"state CROUCH", "move slide right", "start 8 every 0.02"}));
    // The fighter is crouching by now, so the step is the long one: 300 + 6 = 306.
    padrules::runTimer(slide.pad, padrules::kSlideRightTimer);
    EXPECT_EQ(slide.take(), (Lines{"x 306", "stage -3"})) << "the slide's step";
    // The end of the slide has to stop the repeating timer as well as free the lock, or the
    // fighter would go on sliding. No state change is asked for here, unlike at the end of a jump.
    padrules::moveEnded(slide.pad, FighterMove::SlideRightEnd);
    EXPECT_EQ(slide.take(), (Lines{"stop 8"}));
    EXPECT_FALSE(slide.state.actionLock);

    // Crouching already facing that way, a lower corner does not slide.
    PadWorld crouching;
    crouching.fighter.state = CROUCH;
    crouching.fighter.facingRight = false;
    padrules::zoneCall(crouching.pad, input::Zone::LeftDown);
    EXPECT_TRUE(crouching.take().empty());
    // The same crouching fighter slides towards the side it does not face, so it is the facing
    // that decides and not the crouch alone.
    padrules::zoneCall(crouching.pad, input::Zone::RightDown);
    EXPECT_EQ(crouching.take(), (Lines{"state CROUCH", "move slide right", "start 8 every 0.02"}));
}

// One finger is followed from touch to release. Each change of zone first stops all timers and
// only then starts the new zone's, so two held zones never run together.
TEST(PadRules, ThePadsFingerStartsChangesAndEndsTheHeldZone) {
    PadWorld w;
    // The zone and the mark that the finger took the knob share one byte. Right acts straight
    // away, which is why its walk and step come before "start 2".
    padrules::applyEvent(w.pad,
                         {input::Kind::PadDown, uint8_t(uint8_t(input::Zone::Right) | input::kGrabbed)});
    EXPECT_TRUE(w.state.isStickActive);
    EXPECT_EQ(w.take(), (Lines{"state WALK", "x 303", "stage -3", "start 2"}));
    padrules::applyEvent(w.pad, {input::Kind::PadMoved, uint8_t(input::Zone::Down)});
    EXPECT_EQ(w.take(), (Lines{"stop all", "start 1"}));
    padrules::applyEvent(w.pad, {input::Kind::PadMoved, input::kAtCentre});
    EXPECT_EQ(w.take(), (Lines{"stop all"})) << "at the centre no zone is chosen";
    w.fighter.state = CROUCH;
    // Set by hand so that the check after the release proves that the flag is cleared, and not
    // merely that it was never set.
    w.state.isPadTouched = true;
    padrules::applyEvent(w.pad, {input::Kind::PadUp, 0});
    EXPECT_EQ(w.take(), (Lines{"stop all", "state READY"})) << "lifting the finger stands a crouch up";
    EXPECT_FALSE(w.state.isStickActive || w.state.isPadTouched);

    // A finger that did not take the knob starts its zone but moving it steers nothing.
    PadWorld loose;
    padrules::applyEvent(loose.pad, {input::Kind::PadDown, uint8_t(input::Zone::Up)});
    // The move still stops the timers, hence "stop all", but no step to the left and no new timer
    // follow, because the stick was never active.
    padrules::applyEvent(loose.pad, {input::Kind::PadMoved, uint8_t(input::Zone::Left)});
    EXPECT_EQ(loose.take(), (Lines{"start 0", "stop all"}));

    // A helpless fighter, or none, is not steered; its held zone rests.
    for (HEROSTATE s : {KNOCKDOWN, SPECIAL, FROZEN, BLOWN_AWAY, BOUND}) {
        PadWorld helpless;
        helpless.fighter.state = s;
        EXPECT_FALSE(padrules::startZone(helpless.pad, input::Zone::Right)) << heroStateName(s);
        // Timers that were already running when the fighter became helpless must do nothing when
        // they fire, not even stop themselves: the log stays empty.
        padrules::runTimer(helpless.pad, 2);
        padrules::runTimer(helpless.pad, padrules::kSlideLeftTimer);
        EXPECT_TRUE(helpless.take().empty()) << heroStateName(s);
    }
    PadWorld nobody;
    nobody.fighter.present = false;
    EXPECT_FALSE(padrules::startZone(nobody.pad, input::Zone::Right));
    // This pad has a fighter, so the refusal is due to the zone alone. Its log was emptied above,
    // so the last line also shows that the call asked for nothing.
    EXPECT_FALSE(padrules::startZone(w.pad, input::Zone::None));
    EXPECT_TRUE(nobody.take().empty() && w.take().empty());
}
