// SDL key events and a virtual SDL game controller through SdlPlatform::pumpEvents into DesktopInput: the
// path a player's keyboard and gamepad take (the scenario runner injects past it).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/DesktopInput.h"
#include "engine/app/sdl/SdlPlatform.h"
#include "engine/app/sdl/SdlView.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/scene/Node.h"

namespace {

using eng::DesktopInput;
using eng::InputBinding;
using eng::KeyCode;

// Runs a started SdlPlatform and records the touches its DesktopInput makes as text. Tests queue
// SDL events or change a virtual controller, call pumpEvents, then compare touches. An entry reads
// phase, finger id and x, where x is the length of the target's name: began 101 2 is a press on
// ti, began 100 5 the direction right. The direction uses finger 100 and these presses use 101.
class SdlDesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform.start()) << SDL_GetError();
        owner = eng::Node::create();
        // The node is in no scene, so the fixture holds its own reference and enters it by hand;
        // TearDown undoes both in reverse order.
        owner->retain();
        owner->onEnter();
        DesktopInput& input = platform.desktopInput();
        // The order matters: a direction number picks a name by its place, counted from 1.
        // toDirection(3) below is therefore right, whose five letters give x = 5.
        input.setDirectionTargets(
            {"up", "down", "right", "left", "right_up", "right_down", "left_up", "left_down"});
        // Finds every name, so no layout is needed to tell targets apart. Names of equal length
        // look alike: right and pause both give 5, and the finger id separates them.
        input.setLocator([this](const std::string& name) -> std::optional<eng::TouchTarget> {
            return eng::TouchTarget{eng::Vec2(float(name.size()), 0), owner};
        });
        input.setTouchSink([this](DesktopInput::TouchPhase phase, int id, eng::Vec2 p) {
            const char* word = phase == DesktopInput::TouchPhase::Began   ? "began"
                               : phase == DesktopInput::TouchPhase::Moved ? "moved"
                                                                          : "ended";
            touches.push_back(std::string(word) + " " + std::to_string(id) + " " + std::to_string(int(p.x)));
        });
        input.bindKey(KeyCode::D, InputBinding::toDirection(3));
        input.bindKey(KeyCode::J, InputBinding::toPress("ti"));
        input.bindPadButton(eng::PadButton::X, InputBinding::toPress("ti"));
        input.bindPadButton(eng::PadButton::Start, InputBinding::toPress("pause"));
    }
    // The dispatcher is a shared instance and the tests' listeners capture local vectors by
    // reference, so a listener left behind could write to a dead vector in a later test.
    void TearDown() override {
        platform.desktopInput().clearBindings();
        eng::InputDispatcher::instance().removeAllListeners();
        owner->onExit();
        owner->release();
        platform.stop();
    }
    // Queues a copy of the event; nothing reaches DesktopInput until the test calls pumpEvents, so
    // several keys can be delivered in one pump in the order pushed.
    void pushKey(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&event);
    }

    eng::SdlPlatform platform;
    eng::Node* owner = nullptr;
    std::vector<std::string> touches;
};

// D and J overlap and are released in reverse order, so the expected list shows that the direction
// finger and the press finger are independent. The listener hears releases, which is why B and
// Escape are sent as releases alone; Escape arrives as BACK.
TEST_F(SdlDesktopInput, BoundKeysBecomeTouchesAndOnlyOtherKeysReachTheListeners) {
    std::vector<KeyCode> heard;
    eng::KeyListener* listener = eng::KeyListener::create();
    listener->onReleased = [&heard](KeyCode code) { heard.push_back(code); };
    eng::InputDispatcher::instance().addKeyListener(listener, owner);

    pushKey(SDLK_d, true);
    pushKey(SDLK_j, true);
    pushKey(SDLK_j, false);
    pushKey(SDLK_d, false);
    pushKey(SDLK_b, false);
    pushKey(SDLK_ESCAPE, false);
    platform.pumpEvents(true);
    EXPECT_EQ(touches,
              (std::vector<std::string>{"began 100 5", "began 101 2", "ended 101 2", "ended 100 5"}));
    EXPECT_EQ(heard, (std::vector<KeyCode>{KeyCode::B, KeyCode::BACK}))
        << "D and J belong to the controls; B and Escape reach the screen";
}

TEST_F(SdlDesktopInput, VirtualControllerButtonsAndStickBecomeTouches) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    platform.pumpEvents(true);  // the device-added event opens it
    // Setting the virtual state needs a handle. SDL counts opens, so closing this one does not
    // close the platform's.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();

    // Setting a virtual button changes stored state; the updates turn the difference into events
    // and the pump delivers them. Each change gets its own round, because a press and a release
    // set back to back would leave no difference to report.
    auto set = [&](auto apply) {
        apply();
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        platform.pumpEvents(true);
    };
    set([&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1); });
    set([&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 0); });
    set([&] {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    });  // down on SDL's axis
    EXPECT_EQ(platform.desktopInput().direction(), eng::PadDirection::Down) << "SDL's y grows downward";
    set([&] { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0); });
    set([&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1); });
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    platform.pumpEvents(true);  // removed: what it held is let go
    // The test never releases Start, so the last ended 101 5 comes from the removal. The pairs are
    // ti by X, down by the stick and pause by Start, with name lengths 2, 4 and 5.
    EXPECT_EQ(touches, (std::vector<std::string>{"began 101 2", "ended 101 2", "began 100 4", "ended 100 4",
                                                 "began 101 5", "ended 101 5"}));
}

// With the two-player check answering true, player 1's controls still make touches while player
// 2's go to the sink as target names. Recording both lets a step show that input reached one
// player and not the other.
TEST_F(SdlDesktopInput, WithTwoPlayersEachControllerIsAPlayerAndTheKeypadIsPlayer2s) {
    DesktopInput& input = platform.desktopInput();
    input.bindTwoPlayerPadButton(0, eng::PadButton::X, InputBinding::toPress("ti"));
    input.bindTwoPlayerPadButton(1, eng::PadButton::X, InputBinding::toPress("ti"));
    input.bindTwoPlayerKey(1, KeyCode::KEYPAD_1, InputBinding::toPress("ti"));
    input.setTwoPlayerCheck([] { return true; });
    std::vector<std::string> second;
    DesktopInput::SecondPlayerSink sink;
    sink.direction = [](eng::PadDirection) { return true; };
    sink.press = [&second](const std::string& target, bool down) {
        second.push_back(target + (down ? " down" : " up"));
    };
    input.setSecondPlayerSink(sink);

    // Pumps before returning, so this controller is opened before the next is attached; the order
    // of connection decides the player. A failed attach returns a negative index for the caller to
    // check, because a lambda that returns a value cannot use ASSERT.
    auto attach = [&](const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        platform.pumpEvents(true);  // the device-added event opens it
        return device;
    };
    auto press = [&](SDL_Joystick* joystick, bool down) {
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, down ? 1 : 0);
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        platform.pumpEvents(true);
    };
    const int firstDevice = attach("first pad");
    const int secondDevice = attach("second pad");
    ASSERT_GE(firstDevice, 0) << SDL_GetError();
    ASSERT_GE(secondDevice, 0) << SDL_GetError();
    SDL_Joystick* first = SDL_JoystickOpen(firstDevice);
    SDL_Joystick* secondPad = SDL_JoystickOpen(secondDevice);
    ASSERT_TRUE(first && secondPad) << SDL_GetError();

    // Player 2 goes first because the check that touches is empty must come before player 1's
    // press fills it.
    press(secondPad, true);
    press(secondPad, false);
    EXPECT_EQ(second, (std::vector<std::string>{"ti down", "ti up"})) << "the second connected is player 2";
    EXPECT_TRUE(touches.empty()) << "player 2's controller touches nothing";
    press(first, true);
    press(first, false);
    EXPECT_EQ(touches, (std::vector<std::string>{"began 101 2", "ended 101 2"})) << "the first is player 1";

    second.clear();
    pushKey(SDLK_KP_1, true);
    pushKey(SDLK_KP_1, false);
    platform.pumpEvents(true);
    EXPECT_EQ(second, (std::vector<std::string>{"ti down", "ti up"})) << "SDL's keypad 1 is the keypad's 1";

    // Player 1's controller goes; the next one connected takes its place as player 1.
    SDL_JoystickClose(first);
    SDL_JoystickDetachVirtual(firstDevice);
    platform.pumpEvents(true);
    const int thirdDevice = attach("third pad");
    SDL_Joystick* third = SDL_JoystickOpen(thirdDevice);
    ASSERT_NE(third, nullptr) << SDL_GetError();
    // Starts from empty lists, so the two entries counted below are this press's began and ended.
    touches.clear();
    second.clear();
    press(third, true);
    press(third, false);
    EXPECT_EQ(touches.size(), 2u) << "the new controller is player 1's";
    EXPECT_TRUE(second.empty());
    for (SDL_Joystick* joystick : {secondPad, third}) SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(thirdDevice);
    SDL_JoystickDetachVirtual(secondDevice);
    platform.pumpEvents(true);
}

// The switch happens on the press: the first press and release together leave full screen on, and
// the second press alone turns it off.
TEST_F(SdlDesktopInput, F11SwitchesFullScreenAndAResizedWindowStillMapsTheWholeDesign) {
    eng::SdlView* view = eng::SdlView::create("desktop test");
    ASSERT_NE(view, nullptr);
    eng::Director::instance().setView(view);
    view->setDesignResolution(800, 480, eng::FitPolicy::ExactFit);
    platform.desktopInput().bindKey(KeyCode::F11, InputBinding::toCommand("fullscreen"));
    pushKey(SDLK_F11, true);
    pushKey(SDLK_F11, false);
    platform.pumpEvents(true);
    EXPECT_TRUE(platform.isFullScreen()) << "F11 switches full screen on";
    pushKey(SDLK_F11, true);
    platform.pumpEvents(true);
    EXPECT_FALSE(platform.isFullScreen()) << "and off again";

    // Exact fit: any window size shows the whole 800 x 480 design, stretched on each axis.
    SDL_SetWindowSize(view->window(), 1000, 300);
    const eng::Size frame = view->frameSize();
    // The points below hold for a 1000 x 300 window, so the test stops if the window did not take
    // that size.
    ASSERT_EQ(frame.width, 1000);
    ASSERT_EQ(frame.height, 300);
    // The axes scale separately, by 800/1000 = 0.8 and 480/300 = 1.6, so 500, 150 becomes 400,
    // 240. Window y grows downward and design y upward: the top right corner 1000, 0 is 800, 480
    // and the bottom left 0, 300 is the origin.
    EXPECT_EQ(view->frameToDesign(eng::Vec2(500, 150)), eng::Vec2(400, 240));
    EXPECT_EQ(view->frameToDesign(eng::Vec2(1000, 0)), eng::Vec2(800, 480));
    EXPECT_EQ(view->frameToDesign(eng::Vec2(0, 300)), eng::Vec2(0, 0));
    eng::Director::instance().setView(nullptr);
}

}  // namespace

// A text event reaches onText as one string, not as key codes, so a character such as the colon
// needs no key of its own.
TEST_F(SdlDesktopInput, TypedTextReachesTheListenersAsText) {
    std::vector<std::string> heard;
    eng::KeyListener* listener = eng::KeyListener::create();
    listener->onText = [&heard](const std::string& text) { heard.push_back(text); };
    eng::InputDispatcher::instance().addKeyListener(listener, owner);
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", "a:7");
    SDL_PushEvent(&event);
    platform.pumpEvents(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:7"}));
}
