// DesktopInput on its own: a recording touch sink and a table of targets stand in for the screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/DesktopInput.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Node.h"

namespace {

using eng::DesktopInput;
using eng::InputBinding;
using eng::KeyCode;
using eng::PadButton;
using eng::PadDirection;
using eng::Vec2;

// Feeds keys, pad buttons and stick values to a DesktopInput and compares the touches it sends
// out, in exact order, with an expected list. A locator lambda turns target names into points and
// a sink lambda logs each touch as one of these records; both read fixture fields, so a test can
// move, remove or re-own a target halfway through. Directions share a single finger, while presses
// get fingers of their own. update(true) stands for a running frame, in which waiting directions
// are retried and fingers on departed screens lifted. The two-player fixture adds a second set of
// bindings and logs what player 2's sink hears.
struct Recorded {
    DesktopInput::TouchPhase phase;
    int id;
    Vec2 point;
};

// Used for failure messages only. A begin with id 5 at (30,2) reads "began 5 (30,2); ", and a
// phase that is neither Began nor Moved prints as ended.
std::string describe(const std::vector<Recorded>& touches) {
    std::ostringstream out;
    for (const Recorded& t : touches) {
        const char* phase = t.phase == DesktopInput::TouchPhase::Began   ? "began"
                            : t.phase == DesktopInput::TouchPhase::Moved ? "moved"
                                                                         : "ended";
        out << phase << " " << t.id << " (" << t.point.x << "," << t.point.y << "); ";
    }
    return out.str();
}

// Eight zone targets at distinct points, two buttons; `available` switches a target off.
class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = eng::Node::create();
        // Keeps the node alive for the whole test; TearDown gives this reference back.
        owner->retain();
        owner->onEnter();  // running
        const char* zones[8] = {"up",       "down",       "right",   "left",
                                "right_up", "right_down", "left_up", "left_down"};
        // Gives each zone its own point, so a touch shows which target it used: up is (10,0),
        // right (30,2), left (40,3) and right_up (50,4).
        for (int i = 0; i < 8; ++i) points[zones[i]] = Vec2(float(10 * (i + 1)), float(i));
        points["ti"] = Vec2(640, 172);
        points["pause"] = Vec2(400, 446);
        // This list has right before left, whereas toDirection below takes 2 for left and 3 for
        // right. The two numberings must not be mixed up.
        input.setDirectionTargets(
            {"up", "down", "right", "left", "right_up", "right_down", "left_up", "left_down"});
        // Looks the name up at the time of the call, so changes to points, unavailable or owner
        // count from the next lookup on.
        input.setLocator([this](const std::string& name) -> std::optional<eng::TouchTarget> {
            auto it = points.find(name);
            if (it == points.end() || unavailable.count(name)) return std::nullopt;
            return eng::TouchTarget{it->second, owner};
        });
        input.setTouchSink([this](DesktopInput::TouchPhase phase, int id, Vec2 p) {
            touches.push_back({phase, id, p});
        });
        input.setKeySink([this](KeyCode code, bool pressed) { keys.push_back({code, pressed}); });
        input.bindKey(KeyCode::UP, InputBinding::toDirection(0));
        input.bindKey(KeyCode::DOWN, InputBinding::toDirection(1));
        input.bindKey(KeyCode::LEFT, InputBinding::toDirection(2));
        input.bindKey(KeyCode::RIGHT, InputBinding::toDirection(3));
        // A second key for right, needed by the tests on twin keys. J and the pad's X share the
        // target "ti" in the same way.
        input.bindKey(KeyCode::D, InputBinding::toDirection(3));
        input.bindKey(KeyCode::J, InputBinding::toPress("ti"));
        input.bindKey(KeyCode::P, InputBinding::toPress("pause"));
        input.bindPadButton(PadButton::X, InputBinding::toPress("ti"));
        input.bindPadButton(PadButton::DpadLeft, InputBinding::toDirection(2));
        input.bindPadButton(PadButton::Back, InputBinding::toKey(KeyCode::BACK));
    }
    // The bindings go while the owner is still running and alive; then onExit and release undo the
    // onEnter and retain of SetUp. A test that swaps the owner must leave the new one entered and
    // retained as well.
    void TearDown() override {
        input.clearBindings();
        owner->onExit();
        owner->release();
    }
    void expectTouches(const std::vector<Recorded>& expected) {
        // Comparing the sizes first keeps the indexing below in range.
        bool same = expected.size() == touches.size();
        for (size_t i = 0; same && i < expected.size(); ++i)
            same = expected[i].phase == touches[i].phase && expected[i].id == touches[i].id &&
                   expected[i].point == touches[i].point;
        EXPECT_TRUE(same) << "expected " << describe(expected) << "\n     got " << describe(touches);
        // Empties the log, so each call checks only the touches since the last one.
        touches.clear();
    }

    DesktopInput input;
    eng::Node* owner = nullptr;
    std::map<std::string, Vec2> points;
    // Names the locator reports as not touchable although they have a point.
    std::set<std::string> unavailable;
    std::vector<Recorded> touches;
    std::vector<std::pair<KeyCode, bool>> keys;
    static constexpr auto B = DesktopInput::TouchPhase::Began;
    static constexpr auto M = DesktopInput::TouchPhase::Moved;
    static constexpr auto E = DesktopInput::TouchPhase::Ended;
    // The one finger that directions use; presses take ids from kFirstPressFinger on.
    static constexpr int P = DesktopInput::kPadFinger;
};

// The finger begins at right, slides to the diagonal, slides on to up and lifts there. It never
// lifts while at least one key is held, and the end carries the point it was last at.
TEST_F(DesktopInputTest, HeldDirectionIsOneFingerThatMovesBetweenZonesAndLiftsOnRelease) {
    input.key(KeyCode::RIGHT, true);
    expectTouches({{B, P, points["right"]}});
    input.key(KeyCode::UP, true);  // two keys: the diagonal, by a move of the same finger
    expectTouches({{M, P, points["right_up"]}});
    input.key(KeyCode::RIGHT, false);
    expectTouches({{M, P, points["up"]}});
    input.key(KeyCode::UP, false);
    expectTouches({{E, P, points["up"]}});
    EXPECT_FALSE(input.isPadFingerDown());
}

TEST_F(DesktopInputTest, SameSideTwiceIsTwoTouchesAndAHeldTwinKeyIsNotAnotherOne) {
    input.key(KeyCode::RIGHT, true);
    input.key(KeyCode::RIGHT, false);
    input.key(KeyCode::RIGHT, true);
    expectTouches({{B, P, points["right"]}, {E, P, points["right"]}, {B, P, points["right"]}});
    input.key(KeyCode::D, true);  // the second key of the same direction changes nothing
    // D still holds the direction, so this release sends nothing; the finger lifts when the last
    // key of the direction is let go.
    input.key(KeyCode::RIGHT, false);
    expectTouches({});
    input.key(KeyCode::D, false);
    expectTouches({{E, P, points["right"]}});
}

// LEFT stays held underneath. When RIGHT is released the finger moves back to left, without
// lifting and beginning again.
TEST_F(DesktopInputTest, OfTwoOppositeKeysTheLastPressedWins) {
    input.key(KeyCode::LEFT, true);
    input.key(KeyCode::RIGHT, true);
    input.key(KeyCode::RIGHT, false);
    expectTouches({{B, P, points["left"]}, {M, P, points["right"]}, {M, P, points["left"]}});
}

// The return value tells the caller whether the key was used up. It depends on the key having a
// binding, not on whether anything was touched.
TEST_F(DesktopInputTest, BoundKeysAreConsumedOthersPass) {
    EXPECT_TRUE(input.key(KeyCode::RIGHT, true)) << "a direction key must not reach the game";
    EXPECT_TRUE(input.key(KeyCode::RIGHT, false));
    EXPECT_TRUE(input.key(KeyCode::J, false)) << "a release without its press is still consumed";
    EXPECT_FALSE(input.key(KeyCode::B, true)) << "an unbound key reaches the game";
    // The back key itself has no binding. Only the pad button of that name is bound to it, and it
    // goes out through the key sink.
    EXPECT_FALSE(input.key(KeyCode::BACK, false));
    input.padButton(PadButton::Back, true);
    input.padButton(PadButton::Back, false);
    ASSERT_EQ(keys.size(), 2u) << "the controller's Back should send the back key down and up";
    EXPECT_EQ(keys[0], std::make_pair(KeyCode::BACK, true));
    EXPECT_EQ(keys[1], std::make_pair(KeyCode::BACK, false));
}

// The finger belongs to the target and lifts with its last holder: letting go of J changes nothing
// while X is down. Hence one begin and one end for two presses.
TEST_F(DesktopInputTest, PressHoldsItsOwnFingerFromKeyOrButton) {
    input.key(KeyCode::RIGHT, true);
    input.key(KeyCode::J, true);
    input.padButton(PadButton::X, true);  // the same target: still one finger
    input.key(KeyCode::J, false);
    input.padButton(PadButton::X, false);
    expectTouches({{B, P, points["right"]},
                   {B, DesktopInput::kFirstPressFinger, points["ti"]},
                   {E, DesktopInput::kFirstPressFinger, points["ti"]}});
}

// A press is tried once, when the key goes down, and is then given up. A held direction is kept
// and tried again on each update(true), so it begins as soon as its target is there.
TEST_F(DesktopInputTest, UntouchableTargetIsNotPressedButAHeldDirectionWaitsForIt) {
    unavailable = {"ti", "right"};
    input.key(KeyCode::J, true);
    input.key(KeyCode::RIGHT, true);
    input.update(true);
    expectTouches({});
    unavailable.clear();
    input.key(KeyCode::J, false);  // never pressed: nothing to lift
    input.update(true);
    expectTouches({{B, P, points["right"]}});
}

TEST_F(DesktopInputTest, FingerOnAScreenThatWentAwayIsLiftedAndTheDirectionTouchesTheNewOne) {
    input.key(KeyCode::RIGHT, true);
    input.key(KeyCode::P, true);
    owner->onExit();  // the screen was replaced
    eng::Node* next = eng::Node::create();
    next->onEnter();
    // The new node takes over as owner with a retain of its own, which TearDown releases. The old
    // one keeps its reference until the end of the test, so it is still valid while update() deals
    // with the fingers placed on it.
    eng::Node* old = owner;
    owner = next;
    owner->retain();
    points["right"] = Vec2(1, 2);
    // Drops the two begins, leaving only what the change of screen causes.
    touches.clear();
    input.update(true);
    // The pad finger lifts at its old point (30,2), though the locator already says (1,2), and
    // then begins at the new one. The held P is not pressed again: only directions carry over to a
    // new screen.
    expectTouches(
        {{E, DesktopInput::kFirstPressFinger, points["pause"]}, {E, P, Vec2(30, 2)}, {B, P, Vec2(1, 2)}});
    old->release();
}

// With false, update() drops held keys and fingers without sending any ends, since the touches are
// gone already. The later releases then find nothing to lift, so the log stays empty to the last
// line.
TEST_F(DesktopInputTest, StoppedFrameLoopForgetsEverythingHeld) {
    input.key(KeyCode::RIGHT, true);
    input.key(KeyCode::J, true);
    touches.clear();
    input.update(false);  // the loop cancelled the touches itself
    EXPECT_FALSE(input.isPadFingerDown());
    EXPECT_EQ(input.direction(), PadDirection::None);
    input.key(KeyCode::RIGHT, false);
    input.key(KeyCode::J, false);
    input.update(true);
    expectTouches({});
}

TEST_F(DesktopInputTest, StickSectorsAndDeadZone) {
    // The rows run in order and the stick remembers its state. (0.3, 0.3) is about 0.42 from the
    // centre: enough to hold a direction, too little to start one, so the same values give RightUp
    // first and None after (0.2, 0.2), which is about 0.28. (0.9, 0.3) is some 18 degrees off the
    // axis and still counts as right.
    struct Case {
        float x, y;
        PadDirection expected;
    } cases[] = {
        {1, 0, PadDirection::Right},
        {-1, 0, PadDirection::Left},
        {0, 1, PadDirection::Up},
        {0, -1, PadDirection::Down},
        {0.7f, 0.7f, PadDirection::RightUp},
        {-0.7f, 0.7f, PadDirection::LeftUp},
        {0.7f, -0.7f, PadDirection::RightDown},
        {-0.7f, -0.7f, PadDirection::LeftDown},
        {0.9f, 0.3f, PadDirection::Right},
        {0.3f, 0.3f, PadDirection::RightUp},  // let go only below 0.35
        {0.2f, 0.2f, PadDirection::None},
        {0.3f, 0.3f, PadDirection::None},  // taken again only from 0.5
    };
    for (const Case& c : cases) {
        // The axes arrive one at a time, so the direction is read only after both are set.
        input.padAxis(eng::PadAxis::LeftX, c.x);
        input.padAxis(eng::PadAxis::LeftY, c.y);
        EXPECT_EQ(input.direction(), c.expected) << "stick (" << c.x << ", " << c.y << ")";
    }
    // The stick must be centred first, because it would win over the d-pad.
    input.padAxis(eng::PadAxis::LeftX, 0);
    input.padAxis(eng::PadAxis::LeftY, 0);
    input.padButton(PadButton::DpadLeft, true);
    EXPECT_EQ(input.direction(), PadDirection::Left) << "the d-pad steers";
    input.padAxis(eng::PadAxis::LeftX, 1);
    EXPECT_EQ(input.direction(), PadDirection::Right) << "a deflected stick overrides the d-pad";
    input.padDisconnected();
    EXPECT_EQ(input.direction(), PadDirection::None) << "a removed controller lets go of everything";
}

// The handler's answer decides: false means the direction is offered again on the next update,
// true means it counts as used until the direction changes.
TEST_F(DesktopInputTest, DirectionWithoutATargetGoesToTheUnplacedHandlerUntilItTakesIt) {
    std::vector<PadDirection> offered;
    bool take = false;
    input.setUnplacedDirectionHandler([&](PadDirection d) {
        offered.push_back(d);
        return take;
    });
    unavailable = {"right", "right_up"};
    input.key(KeyCode::RIGHT, true);
    input.update(true);  // not taken: offered again with the retry
    take = true;
    input.update(true);
    // So far right was offered three times: on the key press, on the first update and on the one
    // that took it.
    input.update(true);             // taken: not offered again while held
    input.key(KeyCode::UP, true);   // a new direction is offered anew
    input.key(KeyCode::UP, false);  // and so is the way back to right
    unavailable.clear();
    // Right has a target again, but the handler took it on the way back from the diagonal, so it
    // stays used.
    input.update(true);  // right is the one taken again: no touch
    EXPECT_EQ(offered,
              (std::vector<PadDirection>{PadDirection::Right, PadDirection::Right, PadDirection::Right,
                                         PadDirection::RightUp, PadDirection::Right}));
    // The first touch of the test. It is a begin and not a move, because no finger was put down
    // for the directions the handler took.
    input.key(KeyCode::UP, true);
    expectTouches({{B, P, points["right_up"]}});
}

TEST_F(DesktopInputTest, PressFallsBackToItsSecondTarget) {
    // The second name is tried when the first can't be located. The release then lifts the finger
    // from the target that was really pressed.
    input.bindKey(KeyCode::ENTER, InputBinding::toPress("fight", "pause"));
    input.key(KeyCode::ENTER, true);  // no "fight" here
    input.key(KeyCode::ENTER, false);
    expectTouches({{B, DesktopInput::kFirstPressFinger, points["pause"]},
                   {E, DesktopInput::kFirstPressFinger, points["pause"]}});
}

// Two people on one machine: the one-player bindings rest, player 1's two-player keys touch the screen,
// player 2's keys and the second controller only reach the second player's sink.
class TwoPlayerInputTest : public DesktopInputTest {
protected:
    // Adds to the one-player bindings of the base fixture and doesn't replace them, so the tests
    // can show that those rest. The first argument is the player, 0 or 1.
    void SetUp() override {
        DesktopInputTest::SetUp();
        input.bindTwoPlayerKey(0, KeyCode::W, InputBinding::toDirection(0));
        input.bindTwoPlayerKey(0, KeyCode::D, InputBinding::toDirection(3));
        input.bindTwoPlayerKey(0, KeyCode::F, InputBinding::toPress("ti"));
        input.bindTwoPlayerKey(1, KeyCode::UP, InputBinding::toDirection(0));
        input.bindTwoPlayerKey(1, KeyCode::RIGHT, InputBinding::toDirection(3));
        input.bindTwoPlayerKey(1, KeyCode::KEYPAD_1, InputBinding::toPress("ti"));
        input.bindTwoPlayerPadButton(0, PadButton::X, InputBinding::toPress("ti"));
        input.bindTwoPlayerPadButton(1, PadButton::X, InputBinding::toPress("ti"));
        input.bindTwoPlayerPadButton(1, PadButton::DpadLeft, InputBinding::toDirection(2));
        // Asked again while the test runs, so flipping the field switches modes and the next
        // update reacts to it.
        input.setTwoPlayerCheck([this] { return two; });
        DesktopInput::SecondPlayerSink sink;
        // The return value says whether the direction was used; with takes false it is offered
        // again later.
        sink.direction = [this](PadDirection d) {
            // Logs the direction as a number; letting go is heard as "dir -1".
            heard.push_back("dir " + std::to_string(int(d)));
            return takes;
        };
        sink.press = [this](const std::string& target, bool down) {
            heard.push_back(target + (down ? " down" : " up"));
        };
        input.setSecondPlayerSink(sink);
    }
    bool two = true;
    bool takes = true;
    std::vector<std::string> heard;
};

TEST_F(TwoPlayerInputTest, EachPlayersKeysAndControllerGoTheirOwnWay) {
    const int R = int(PadDirection::Right), RU = int(PadDirection::RightUp), L = int(PadDirection::Left);
    // Keys and buttons stay held from row to row. The second controller's X goes down in one row
    // and comes up in the next, which is why "ti up" is heard in the row about the third
    // controller.
    struct Step {
        const char* what;
        // For pad buttons the lambda simply returns true, so consumed means something only in the
        // key rows.
        std::function<bool(DesktopInput&)> act;  // the key's answer (consumed) where it matters
        bool consumed;
        std::vector<std::string> heard;
        bool touched;  // player 1's finger touched the screen
    } steps[] = {
        {"player 2's right",
         [](DesktopInput& i) { return i.key(KeyCode::RIGHT, true); },
         true,
         {"dir " + std::to_string(R)},
         false},
        {"player 2's up too: a diagonal",
         [](DesktopInput& i) { return i.key(KeyCode::UP, true); },
         true,
         {"dir " + std::to_string(RU)},
         false},
        {"player 2 lets go of both",
         [](DesktopInput& i) { return i.key(KeyCode::UP, false) && i.key(KeyCode::RIGHT, false); },
         true,
         {"dir " + std::to_string(R), "dir -1"},
         false},
        {"player 2's kick, down and up",
         [](DesktopInput& i) { return i.key(KeyCode::KEYPAD_1, true) && i.key(KeyCode::KEYPAD_1, false); },
         true,
         {"ti down", "ti up"},
         false},
        {"player 1's D touches the screen",
         [](DesktopInput& i) { return i.key(KeyCode::D, true); },
         true,
         {},
         true},
        {"the one-player J rests", [](DesktopInput& i) { return i.key(KeyCode::J, true); }, false, {}, false},
        {"an arrow named as player 1's is not player 1's",
         [](DesktopInput& i) { return i.key(KeyCode::UP, true, eng::InputPlayer::First); },
         false,
         {},
         false},
        {"player 1's F named as player 2's is not player 2's",
         [](DesktopInput& i) { return i.key(KeyCode::F, true, eng::InputPlayer::Second); },
         false,
         {},
         false},
        {"the second controller is player 2's",
         [](DesktopInput& i) {
             i.padButton(PadButton::X, true, 1);
             i.padButton(PadButton::DpadLeft, true, 1);
             i.padButton(PadButton::DpadLeft, false, 1);
             return true;
         },
         true,
         {"ti down", "dir " + std::to_string(L), "dir -1"},
         false},
        {"a third controller does nothing",
         [](DesktopInput& i) {
             i.padButton(PadButton::X, false, 1);
             i.padButton(PadButton::X, true, 2);
             return true;
         },
         true,
         {"ti up"},
         false},
        {"the first controller is player 1's",
         [](DesktopInput& i) {
             i.padButton(PadButton::X, true, 0);
             return true;
         },
         true,
         {},
         true},
    };
    for (const Step& step : steps) {
        // Both logs are emptied before the step acts, so a row sees only its own effects.
        heard.clear();
        touches.clear();
        // The step's input happens inside this check, so it has to come before the two that read
        // the logs.
        EXPECT_EQ(step.act(input), step.consumed) << step.what;
        EXPECT_EQ(heard, step.heard) << step.what;
        EXPECT_EQ(!touches.empty(), step.touched) << step.what << ": " << describe(touches);
    }
}

TEST_F(TwoPlayerInputTest, ADirectionTheSinkDidNotUseIsOfferedAgainAndSwitchingPlayersLetsGo) {
    takes = false;
    input.key(KeyCode::RIGHT, true);
    input.update(true);
    takes = true;
    input.update(true);
    // Right is heard three times: on the press, on the refused retry and on the retry that was
    // used.
    input.update(true);  // used: not offered again while held
    const std::string right = "dir " + std::to_string(int(PadDirection::Right));
    EXPECT_EQ(heard, (std::vector<std::string>{right, right, right}));
    // Gives player 1 a finger on the screen and player 2 a held button, so the switch has
    // something to let go of on both sides.
    input.key(KeyCode::D, true);
    input.key(KeyCode::KEYPAD_1, true);
    touches.clear();
    heard.clear();
    two = false;  // back to one player: everything held is let go
    input.update(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"dir -1", "ti up"}));
    expectTouches({{E, P, points["right"]}});
    // D has not been released, yet RIGHT begins a new touch. Had the switch kept D as held, RIGHT
    // would be its silent twin.
    EXPECT_TRUE(input.key(KeyCode::RIGHT, true)) << "the one-player arrow is bound again";
    expectTouches({{B, P, points["right"]}});
}

}  // namespace

TEST_F(DesktopInputTest, WhileAScreenTakesTypingTheKeysThatTypeAreItsOwn) {
    // The flag lives in a shared dispatcher and outlasts this test, so it has to be off again at
    // the end or later tests would lose their letter keys.
    eng::InputDispatcher::instance().setTextEntry(true);
    // J types a letter, D too: neither presses nor moves anything; the arrows still move.
    EXPECT_FALSE(input.key(KeyCode::J, true));
    EXPECT_FALSE(input.key(KeyCode::J, false));
    EXPECT_FALSE(input.key(KeyCode::D, true));
    EXPECT_FALSE(input.key(KeyCode::D, false));
    expectTouches({});
    // Arrows type nothing, so they keep their binding while text is entered. Their touches are
    // checked elsewhere and dropped below.
    EXPECT_TRUE(input.key(KeyCode::UP, true));
    EXPECT_TRUE(input.key(KeyCode::UP, false));
    touches.clear();
    // A key held since before the typing began lets its binding go when released.
    eng::InputDispatcher::instance().setTextEntry(false);
    EXPECT_TRUE(input.key(KeyCode::J, true));
    eng::InputDispatcher::instance().setTextEntry(true);
    // Whether a release is used goes by the press that came before it. Left to the typing, it
    // would leave the finger on "ti" down.
    EXPECT_TRUE(input.key(KeyCode::J, false));
    expectTouches({{B, DesktopInput::kFirstPressFinger, points["ti"]},
                   {E, DesktopInput::kFirstPressFinger, points["ti"]}});
    eng::InputDispatcher::instance().setTextEntry(false);
}
