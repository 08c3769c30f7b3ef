// The desktop controls on the game's own controller layout: where each zone is touched, and keys reaching
// the controller's touch rules through the engine's input dispatch.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/DesktopInput.h"
#include "engine/base/Resources.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/app/DesktopControls.h"
#include "game/app/Player2Input.h"
#include "game/core/Versus.h"
#include "game/fight/ControllerScene.h"

namespace {

using eng::KeyCode;

// Runs desktop key input against real screens and checks what arrives at the other end: the
// on-screen controller's knob and tap state, player 2's event queue, or the focused menu button.
// The controller fixture loads the layout, puts a ControllerScene on the running scene and
// installs the default bindings; the two-player fixture builds on it and switches versus mode on.
// The menu fixture makes its own scene of plain buttons instead. Director, versus and Player2Input
// keep state outside the fixtures, so a TearDown has to undo what its SetUp started.
class DesktopControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path layout =
            std::filesystem::path(FIGHTGAME_RESOURCES_DIR) / "ControllerScene/ControllerScene_1.ExportJson";
        // The skip only leaves this SetUp. TearDown still runs afterwards, with controller null,
        // so it must not use the controller.
        if (!std::filesystem::exists(layout)) GTEST_SKIP() << "the generated controller layout is missing";
        eng::Resources::instance().setRoot(FIGHTGAME_RESOURCES_DIR);
        eng::Scene* scene = eng::Scene::create();
        controller = ControllerScene::create();
        ASSERT_NE(controller, nullptr);
        scene->addChild(controller);
        eng::Director::instance().runScene(scene);
        // The default bindings are what the tests count on, for instance that D and RIGHT both
        // steer right in one-player mode.
        DesktopControls::install(input, ControlsFile::defaults());
    }
    void TearDown() override {
        input.clearBindings();
        eng::Director::instance().end();
    }
    // The order must match DesktopControls::kZoneNames, because the zone test uses one index for
    // both.
    eng::Widget* zone(size_t i) {
        eng::Widget* zones[8] = {controller->upZone,     controller->downZone,    controller->rightZone,
                                 controller->leftZone,   controller->rightUpZone, controller->rightDownZone,
                                 controller->leftUpZone, controller->leftDownZone};
        return zones[i];
    }
    // Gives the lowest index whose box holds p, or -1 outside them all. Where boxes overlap the
    // earlier zone wins, so the order in zone() decides the answer. Callers pass p in moveBg's
    // node space.
    int firstZoneAt(eng::Vec2 p) {
        for (size_t i = 0; i < 8; ++i)
            if (zone(i)->getBoundingBox().containsPoint(p)) return int(i);
        return -1;
    }

    eng::DesktopInput input;
    // Not owned here: the scene it was added to keeps it.
    ControllerScene* controller = nullptr;
};

// Checks two points per zone: the one first touched, and the one where the knob ends up when a
// held finger moves there.
TEST_F(DesktopControlsTest, EveryZoneIsTouchedWhereItGrabsTheKnobAndWinsBeforeAndAfterAMove) {
    const float width = controller->moveBg->getContentSize().width;
    for (size_t i = 0; i < 8; ++i) {
        const std::string& name = DesktopControls::kZoneNames[i];
        auto target = DesktopControls::locate(name);
        // An assert, because target is dereferenced right below.
        ASSERT_TRUE(target) << name << " should be touchable on a shown controller";
        EXPECT_EQ(target->owner, controller);
        // Both points are in world space here. The reach is three fifths of the pad's width, so a
        // pad 200 wide allows 120.
        EXPECT_LE(target->point.distance(controller->yuanWorldPos), width * 3 / 5)
            << name << ": the touch must grab the knob";
        const eng::Vec2 p = controller->moveBg->convertToNodeSpace(target->point);
        EXPECT_EQ(firstZoneAt(p), int(i)) << name << ": the touch must start this zone, not an earlier one";
        const eng::Vec2 home = controller->yuanHomePos;
        const float d = p.distance(home);
        // The point on the pad's rim in the direction of the touch, half a width from home. With
        // home (100,100), width 200 and p (130,140), d is 50 and the rim point is (160,180). It
        // needs p to differ from home, or d would be zero.
        const eng::Vec2 rim(home.x + (p.x - home.x) * width / 2 / d, home.y + (p.y - home.y) * width / 2 / d);
        EXPECT_EQ(firstZoneAt(rim), int(i)) << name << ": a move to it must keep the knob in this zone";
    }
}

// One long sequence in which the tap state carries over from key to key, so the steps can't be
// reordered.
TEST_F(DesktopControlsTest, KeysArmTheDoubleTapAndDragTheKnobLikeAFinger) {
    input.key(KeyCode::D, true);
    EXPECT_TRUE(controller->isStickActive) << "a held direction grabs the knob";
    EXPECT_NE(controller->yuan->getPosition(), controller->yuanHomePos);
    input.key(KeyCode::D, false);
    EXPECT_FALSE(controller->isStickActive);
    EXPECT_EQ(controller->yuan->getPosition(), controller->yuanHomePos) << "letting go puts the knob home";
    // D was the first tap on the right side and this is the second: the count goes by side, not by
    // key.
    input.key(KeyCode::RIGHT, true);
    EXPECT_TRUE(controller->firstTap && controller->secondTap) << "right twice arms the special";
    input.key(KeyCode::UP, true);  // a move: neither arms nor disarms
    EXPECT_TRUE(controller->secondTap);
    // Both keys have to be up before LEFT. With one still held, LEFT would move the finger already
    // down and not count as a new tap.
    input.key(KeyCode::UP, false);
    input.key(KeyCode::RIGHT, false);
    input.key(KeyCode::LEFT, true);
    EXPECT_EQ(controller->lastTapSide, 1);
    EXPECT_FALSE(controller->secondTap) << "a touch on the other side restarts the count";
    input.key(KeyCode::LEFT, false);
}

// locate() answers with an empty optional when a target can't be touched now. Hiding affects the
// one button, while pausing the controller shuts off its buttons and zones together until
// resume().
TEST_F(DesktopControlsTest, HiddenOrFrozenControllerIsNotTouched) {
    controller->fightButton->setVisible(false);
    EXPECT_FALSE(DesktopControls::locate("fight")) << "a hidden fight button is not pressed";
    EXPECT_TRUE(DesktopControls::locate("ti"));
    EXPECT_FALSE(DesktopControls::locate("pause")) << "no pause button on this screen";
    controller->pause();
    EXPECT_FALSE(DesktopControls::locate("ti")) << "a frozen controller takes no touches";
    EXPECT_FALSE(DesktopControls::locate("right"));
    controller->resume();
    EXPECT_TRUE(DesktopControls::locate("right"));
}

// Two people on one machine: player 2's keys become player 2's input events for the fight shown, in the
// order and with the arguments the fight's own controller would give them.
class Player2InputTest : public DesktopControlsTest {
protected:
    void SetUp() override {
        DesktopControlsTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        // The reset comes before active is set, as it would otherwise wipe the flag.
        versus::reset();
        versus::current().active = true;
        Player2Input::reset();
    }
    // The screen ends first and the shared state is reset last, so that anything sent while the
    // screen closes doesn't carry over into the next test.
    void TearDown() override {
        DesktopControlsTest::TearDown();
        versus::reset();
        Player2Input::reset();
    }
    // The events of the frame so far, as "Kind arg" words.
    static std::string taken() {
        // Taking also empties the queue: a second call returns only what came in since. Two events
        // of kind 1 with arguments 2 and 3 read "1 2, 1 3".
        const input::Frame frame = versus::take();
        std::string out;
        for (int i = 0; i < frame.count; ++i)
            out += (out.empty() ? "" : ", ") + std::to_string(int(frame.events[i].kind)) + " " +
                   std::to_string(int(frame.events[i].arg));
        return out;
    }
};

TEST_F(Player2InputTest, KeysBecomeTheFightsPadAndPressEvents) {
    using input::Kind;
    // Must produce the same format as taken(), since the two strings are compared directly.
    auto ev = [](Kind kind, int arg) { return std::to_string(int(kind)) + " " + std::to_string(arg); };
    const int grabbed = input::kGrabbed;
    // The rows are one continuous session with keys staying held between them. UP is a move in the
    // second row only because RIGHT is still down, and letting it go returns to Right and not to a
    // lift.
    struct Step {
        const char* what;
        KeyCode key;
        bool down;
        std::string events;
    } steps[] = {
        {"right from none: a tap on the right side, then the pad", KeyCode::RIGHT, true,
         ev(Kind::Tap, int(input::TapSide::Right)) + ", " +
             ev(Kind::PadDown, int(input::Zone::Right) | grabbed)},
        {"up too: a move to the diagonal", KeyCode::UP, true, ev(Kind::PadMoved, int(input::Zone::RightUp))},
        {"keypad 3: the heavy attack", KeyCode::KEYPAD_3, true, ev(Kind::Press, int(input::Button::Heavy))},
        {"its release is no event", KeyCode::KEYPAD_3, false, ""},
        {"player 1's keys are no event of player 2", KeyCode::G, true, ""},
        {"up let go: back to right", KeyCode::UP, false, ev(Kind::PadMoved, int(input::Zone::Right))},
        {"right let go", KeyCode::RIGHT, false, ev(Kind::PadUp, 0)},
        {"down from none: a tap on neither side", KeyCode::DOWN, true,
         ev(Kind::Tap, int(input::TapSide::Other)) + ", " +
             ev(Kind::PadDown, int(input::Zone::Down) | grabbed)},
        {"left too: the lower diagonal", KeyCode::LEFT, true, ev(Kind::PadMoved, int(input::Zone::LeftDown))},
        {"keypad 0: guard", KeyCode::KEYPAD_0, true, ev(Kind::Press, int(input::Button::Defend))},
        {"keypad 1: kick", KeyCode::KEYPAD_1, true, ev(Kind::Press, int(input::Button::Kick))},
        {"keypad 2: light attack", KeyCode::KEYPAD_2, true, ev(Kind::Press, int(input::Button::Light))},
    };
    for (const Step& step : steps) {
        input.key(step.key, step.down);
        EXPECT_EQ(taken(), step.events) << step.what;
    }
    // DOWN and LEFT are still held by player 2 at this point, so a leak into player 1's pad would
    // show.
    EXPECT_FALSE(controller->isStickActive) << "player 2's keys never touch player 1's controller";
}

TEST_F(Player2InputTest, APausedFightHearsTheLetGoAndANewDirectionWaitsForPlay) {
    input.key(KeyCode::LEFT, true);
    // Drops the tap and the pad-down of LEFT, so the next check sees the lift alone.
    versus::take();
    controller->pause();
    input.key(KeyCode::LEFT, false);
    EXPECT_EQ(taken(), std::to_string(int(input::Kind::PadUp)) + " 0")
        << "a lift while paused reaches the fight";
    input.key(KeyCode::RIGHT, true);
    // update() is what retries a held direction that found no taker, so it is called once while
    // paused and once after the resume.
    input.update(true);
    EXPECT_EQ(taken(), "") << "nothing to focus on a paused fight: the direction waits";
    controller->resume();
    input.update(true);
    EXPECT_EQ(taken(), std::to_string(int(input::Kind::Tap)) + " " +
                           std::to_string(int(input::TapSide::Right)) + ", " +
                           std::to_string(int(input::Kind::PadDown)) + " " +
                           std::to_string(int(input::Zone::Right) | input::kGrabbed))
        << "play resumed: the held direction starts";
    // A new fight (another controller) starts with nothing held: the next move is a new touch.
    eng::Scene* next = eng::Scene::create();
    ControllerScene* second = ControllerScene::create();
    next->addChild(second);
    eng::Director::instance().replaceScene(next);
    // The new scene is in place only after a frame has run; the assert below confirms it before
    // the keys are used.
    eng::Director::instance().stepFrame();
    ASSERT_EQ(DesktopControls::shownController(), second);
    controller = second;
    // RIGHT is still held from before. On the old controller UP would therefore have been a move
    // to the diagonal; the changed controller makes it a fresh tap.
    input.key(KeyCode::UP, true);
    // Compares just the first event's kind and the space after it, which works while that kind is
    // a single digit.
    EXPECT_EQ(taken().substr(0, 2), std::to_string(int(input::Kind::Tap)) + " ") << "a tap, not a move";
}

// A menu screen of four buttons in a cross, and an overlay panel that can cover it.
class MenuFocusTest : public ::testing::Test {
protected:
    // The buttons stand around (400,200). With the anchor in the middle, a place is a button's
    // centre: the top one covers x 360 to 440 and y 280 to 320.
    void SetUp() override {
        scene = eng::Scene::create();
        const eng::Vec2 places[4] = {{400, 300}, {400, 100}, {200, 200}, {600, 200}};
        const char* names[4] = {"top", "bottom", "leftButton", "rightButton"};
        for (int i = 0; i < 4; ++i) {
            buttons[i] = eng::Button::create();
            buttons[i]->setContentSize(eng::Size(80, 40));
            buttons[i]->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            buttons[i]->setPosition(places[i]);
            buttons[i]->setName(names[i]);
            scene->addChild(buttons[i]);
        }
        eng::Director::instance().runScene(scene);
        DesktopControls::install(input, ControlsFile::defaults());
    }
    void TearDown() override {
        input.clearBindings();
        eng::Director::instance().end();
        DesktopControls::focusedButton();  // lets go of the focus of the ended screen
    }
    // Asks for the focus anew on each call and reads "none" when no button has it.
    std::string focused() {
        eng::Node* node = DesktopControls::focusedButton();
        return node ? node->getName() : "none";
    }

    eng::DesktopInput input;
    eng::Scene* scene = nullptr;
    eng::Button* buttons[4] = {};
};

TEST_F(MenuFocusTest, DirectionsMoveTheFocusAndReturnPressesTheFocusedButton) {
    int pressed = 0;
    buttons[3]->addTouchHandler([&pressed](eng::Widget*, eng::TouchEventType type) {
        // A press sends more than one touch event; counting only the end makes one Return count
        // once.
        if (type == eng::TouchEventType::Ended) ++pressed;
    });
    // With no focus shown yet, a direction only brings it up: RIGHT lands on the top button, not
    // on the right one.
    input.key(KeyCode::RIGHT, true);
    EXPECT_EQ(focused(), "top") << "the first press shows the focus nearest the middle";
    input.key(KeyCode::RIGHT, false);
    // Each move starts from the button the one before it reached. S from the top goes straight
    // down past the side buttons, while W from the left one reaches the top button although it
    // stands off to the right.
    struct Move {
        KeyCode key;
        const char* expected;
    } moves[] = {{KeyCode::S, "bottom"},         {KeyCode::D, "rightButton"},
                 {KeyCode::D, "rightButton"},  // nothing further
                 {KeyCode::A, "leftButton"},     {KeyCode::W, "top"},
                 {KeyCode::RIGHT, "rightButton"}};
    for (const Move& m : moves) {
        input.key(m.key, true);
        input.key(m.key, false);
        EXPECT_EQ(focused(), m.expected) << "after " << eng::keyCodeName(m.key);
    }
    input.key(KeyCode::ENTER, true);
    input.key(KeyCode::ENTER, false);
    EXPECT_EQ(pressed, 1) << "Return presses the focused button (a touch that ends on it)";
}

TEST_F(MenuFocusTest, ButtonsUnderAnOverlayOrBesideAControllerAreNotFocused) {
    EXPECT_EQ(DesktopControls::menuButtons().size(), 4u);
    // The overlay ends at 240, above the side buttons' upper edge of 220 but below the top
    // button's lower edge of 280. The top one has to be ruled out by disabling it.
    buttons[0]->setEnabled(false);
    eng::Widget* overlay = eng::Widget::create();
    overlay->setContentSize(eng::Size(800, 240));  // covers the lower half: bottom, left and right
    overlay->setTouchEnabled(true);
    scene->addChild(overlay);
    EXPECT_TRUE(DesktopControls::menuButtons().empty())
        << "a disabled button and covered ones are not choices";
    EXPECT_FALSE(DesktopControls::moveFocus(eng::PadDirection::Up));
    // Brings the four choices back, so that the controller alone accounts for the empty list
    // below.
    overlay->removeFromParent();
    buttons[0]->setEnabled(true);
    scene->addChild(ControllerScene::create());
    EXPECT_TRUE(DesktopControls::menuButtons().empty())
        << "with a controller to play on, directions are the pad's";
}

}  // namespace
