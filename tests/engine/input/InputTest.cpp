// Touch claim, swallow and order, several fingers, blocked listeners, removal during dispatch, keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// A running scene with nodes whose listeners write what they get into one log.
class InputTest : public ::testing::Test {
protected:
    // The dispatcher is one shared instance, so listeners, claimed touches and the enabled flag
    // carry over into the next test unless TearDown clears them.
    InputDispatcher& input = InputDispatcher::instance();
    Scene* scene = nullptr;
    // Handlers append here in the order they are called, so comparing the whole log checks order,
    // missing calls and extra calls at once.
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        // Paired with the release in TearDown, so the fixture holds the scene until its exit and
        // cleanup have run.
        scene->retain();
        scene->onEnter();
    }
    // Touches are cancelled while the scene and the log still exist, since a cancel may call back
    // into the handlers. Enabling again undoes a test that stopped while input was disabled. The
    // listener count is read last, after cleanup and the pool's drain, so a listener left behind
    // by any test fails that test and not a later one.
    void TearDown() override {
        input.cancelAllTouches();
        input.setEnabled(true);
        scene->onExit();
        scene->cleanup();
        scene->release();
        AutoreleasePool::instance().drain();
        EXPECT_EQ(input.listenerCount(), 0u) << "cleanup must remove every listener";
    }
    Node* addNode(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // A listener named `name` that claims touches when `claim` is set.
    TouchListener* listen(Node* owner, const std::string& name, bool claim, bool swallow = false) {
        TouchListener* l = TouchListener::create();
        l->setSwallow(swallow);
        // The name and the claim are captured by value because the handlers outlive this call. The
        // handlers stay replaceable: tests assign a new onBegan or change swallowing on the
        // returned listener after it is registered.
        l->onBegan = [this, name, claim](Touch* t) {
            log.push_back(name + ":began" + std::to_string(t->getId()));
            return claim;
        };
        l->onMoved = [this, name](Touch* t) { log.push_back(name + ":moved" + std::to_string(t->getId())); };
        l->onEnded = [this, name](Touch* t) { log.push_back(name + ":ended" + std::to_string(t->getId())); };
        l->onCancelled = [this, name](Touch* t) {
            log.push_back(name + ":cancelled" + std::to_string(t->getId()));
        };
        input.addTouchListener(l, owner);
        return l;
    }
    using Log = std::vector<std::string>;
};

}  // namespace

// Asking runs in the reverse of drawing. The nodes are drawn back, behindParent, front, later, so
// later is asked first and back last; of the two listeners on front, the one added last goes
// first. Nobody claims, so the touch travels through all five.
TEST_F(InputTest, FrontMostNodeIsAskedFirst) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 5);
    Node* behindParent = addNode(front, -1);  // drawn before `front`, after `back`
    Node* sameZLater = addNode(scene, 5);     // same z as front, added later: drawn after it
    listen(back, "back", false);
    listen(front, "front", false);
    listen(behindParent, "behindParent", false);
    listen(sameZLater, "later", false);
    listen(front, "front2", false);  // same owner, added later
    input.touchBegan(1, {10, 10});
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments; a Log of one entry needs none.
    EXPECT_EQ(log,
              (Log{"later:began1", "front2:began1", "front:began1", "behindParent:began1", "back:began1"}));
}

// b is in front and is asked first, but it declines, so the move and the end go to a alone.
TEST_F(InputTest, OnlyTheClaimingListenerFollowsTheTouch) {
    Node* a = addNode(scene, 0);
    Node* b = addNode(scene, 1);
    listen(a, "a", true);
    listen(b, "b", false);
    input.touchBegan(3, {1, 1});
    input.touchMoved(3, {2, 2});
    input.touchEnded(3, {2, 2});
    EXPECT_EQ(log, (Log{"b:began3", "a:began3", "a:moved3", "a:ended3"}));
    EXPECT_EQ(input.touchesDown(), 0u);
}

TEST_F(InputTest, SwallowingClaimHidesTheTouchFromThoseBehind) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    listen(back, "back", true);
    TouchListener* frontListener = listen(front, "front", true, true);
    input.touchBegan(1, {1, 1});
    EXPECT_EQ(log, Log{"front:began1"});
    input.touchEnded(1, {1, 1});
    // Drops the end of touch 1, so that the second comparison holds touch 2 only.
    log.clear();
    frontListener->setSwallow(false);
    input.touchBegan(2, {1, 1});
    input.touchEnded(2, {1, 1});
    EXPECT_EQ(log, (Log{"front:began2", "back:began2", "front:ended2", "back:ended2"}))
        << "a claim without swallowing leaves the touch to the others too";
}

// Swallowing takes effect only together with a claim: front is set to swallow but returns false,
// so back is still asked.
TEST_F(InputTest, SwallowWithoutClaimPassesTheTouchOn) {
    listen(addNode(scene, 0), "back", true);
    listen(addNode(scene, 1), "front", false, true);
    input.touchBegan(1, {1, 1});
    EXPECT_EQ(log, (Log{"front:began1", "back:began1"}));
}

TEST_F(InputTest, SeveralFingersAreSeparateTouches) {
    Node* pad = addNode(scene, 0);
    std::vector<Vec2> starts;
    TouchListener* l = listen(pad, "pad", true);
    // A copy of the logging handler, captured by value below. The wrapper takes its place in
    // onBegan, so calling through the listener instead would make it call itself.
    auto began = l->onBegan;
    l->onBegan = [&, began](Touch* t) {
        starts.push_back(t->getStartLocation());
        return began(t);
    };
    input.touchBegan(1, {10, 10});
    input.touchBegan(2, {700, 40});
    input.touchMoved(2, {710, 45});
    input.touchEnded(1, {12, 10});
    input.touchMoved(2, {720, 50});
    input.touchEnded(2, {720, 50});
    input.touchMoved(1, {0, 0});  // already ended: nobody hears of it
    EXPECT_EQ(log, (Log{"pad:began1", "pad:began2", "pad:moved2", "pad:ended1", "pad:moved2", "pad:ended2"}));
    // Each touch keeps its own start: finger 2 going down does not alter the start of finger 1.
    EXPECT_EQ(starts, (std::vector<Vec2>{{10, 10}, {700, 40}}));
}

// Pausing or hiding a parent silences listeners on its children, and a node outside the running
// scene is silent too. Resuming the parent is enough for the next touch to get through.
TEST_F(InputTest, PausedInvisibleOrDetachedOwnersGetNothing) {
    Node* pausedParent = addNode(scene, 0);
    Node* hiddenParent = addNode(scene, 0);
    listen(addNode(pausedParent, 0), "underPaused", true);
    listen(addNode(hiddenParent, 0), "underHidden", true);
    Node* detached = Node::create();
    listen(detached, "detached", true);
    pausedParent->pause();
    hiddenParent->setVisible(false);
    input.touchBegan(1, {1, 1});
    input.touchEnded(1, {1, 1});
    EXPECT_TRUE(log.empty()) << "got: " << (log.empty() ? "" : log.front());
    pausedParent->resume();
    input.touchBegan(2, {1, 1});
    EXPECT_EQ(log, Log{"underPaused:began2"});
    pausedParent->pause();  // while the finger is down
    input.touchEnded(2, {1, 1});
    EXPECT_EQ(log, Log{"underPaused:began2"}) << "a paused controller does not see the end of its touch";
    // This node is not under the scene, so the scene's cleanup does not reach it and its listener
    // would still be counted in TearDown.
    input.removeListenersFor(detached);
}

TEST_F(InputTest, ListenersMayBeRemovedDuringDispatch) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    TouchListener* backListener = listen(back, "back", true);
    TouchListener* frontListener = listen(front, "front", false);
    // The list of listeners shrinks while the dispatcher is walking it, and the handler still has
    // to return its answer after its own listener is removed. The log must show neither a call to
    // back nor a second call to front.
    frontListener->onBegan = [&](Touch*) {
        log.push_back("front:began");
        input.removeTouchListener(backListener);   // one behind, not yet asked
        input.removeTouchListener(frontListener);  // itself, while running
        return false;
    };
    input.touchBegan(1, {1, 1});
    input.touchEnded(1, {1, 1});
    EXPECT_EQ(log, Log{"front:began"});
    EXPECT_EQ(input.listenerCount(), 0u);
}

TEST_F(InputTest, RemovingANodeWithCleanupRemovesItsListeners) {
    Node* parent = addNode(scene, 0);
    listen(addNode(parent, 0), "child", true);
    listen(parent, "parent", true);
    EXPECT_EQ(input.listenerCount(), 2u);
    // Removing the parent covers its whole subtree: the child's listener goes with it, so the
    // count falls from 2 to 0.
    parent->removeFromParent();
    EXPECT_EQ(input.listenerCount(), 0u);
}

// Disabling cancels touch 1 at once, so its end after enabling finds no claim and is not reported.
// Touch 2 began while input was off, so its end is unknown to the listener as well.
TEST_F(InputTest, DisablingCancelsClaimedTouchesAndDropsEvents) {
    listen(addNode(scene, 0), "l", true);
    input.touchBegan(1, {1, 1});
    input.setEnabled(false);
    input.touchMoved(1, {2, 2});
    input.touchBegan(2, {1, 1});
    input.setEnabled(true);
    input.touchEnded(1, {2, 2});
    input.touchEnded(2, {2, 2});
    EXPECT_EQ(log, (Log{"l:began1", "l:cancelled1"}));
}

TEST_F(InputTest, KeyListenersGetPressAndRelease) {
    std::vector<std::string> keys;
    Node* owner = addNode(scene, 0);
    KeyListener* l = KeyListener::create();
    // BACK is reported as "escape", the one name keyCodeName gives it, although keyCodeFromName
    // also accepts "back".
    l->onPressed = [&](KeyCode k) { keys.push_back("down " + keyCodeName(k)); };
    l->onReleased = [&](KeyCode k) { keys.push_back("up " + keyCodeName(k)); };
    input.addKeyListener(l, owner);
    input.key(KeyCode::BACK, true);
    input.key(KeyCode::BACK, false);
    owner->pause();
    input.key(KeyCode::SPACE, true);
    EXPECT_EQ(keys, (std::vector<std::string>{"down escape", "up escape"}));
    // Pins the number itself, so inserting a code ahead of BACK in the enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::BACK), 6);
}

// Names are matched without regard to case, and several may lead to one code: "keypad enter" gives
// plain ENTER, and "keypad3" works without its space. An unknown name gives NONE.
TEST(KeyCodeNames, RoundTripAndAliases) {
    struct Case {
        const char* name;
        KeyCode code;
    } cases[] = {
        {"escape", KeyCode::BACK},
        {"Escape", KeyCode::BACK},
        {"back", KeyCode::BACK},
        {"return", KeyCode::ENTER},
        {"enter", KeyCode::ENTER},
        {"space", KeyCode::SPACE},
        {"a", KeyCode::A},
        {"P", KeyCode::P},
        {"z", KeyCode::Z},
        {"7", KeyCode::DIGIT_7},
        {"up", KeyCode::UP},
        {"left", KeyCode::LEFT},
        {"f11", KeyCode::F11},
        {"F1", KeyCode::F1},
        {"left shift", KeyCode::LEFT_SHIFT},
        {"keypad 1", KeyCode::KEYPAD_1},
        {"Keypad 0", KeyCode::KEYPAD_0},
        {"keypad3", KeyCode::KEYPAD_3},
        {"keypad enter", KeyCode::ENTER},
        {"nonsense", KeyCode::NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeFromName(c.name), c.code) << c.name;
    // Walks the codes by number up to KEYPAD_9 and skips those without a name. Every name found
    // must lead back to the same number, so two codes sharing a name would fail.
    for (int i = 0; i <= static_cast<int>(KeyCode::KEYPAD_9); ++i) {
        const std::string name = keyCodeName(static_cast<KeyCode>(i));
        if (!name.empty()) {
            EXPECT_EQ(static_cast<int>(keyCodeFromName(name)), i) << name;
        }
    }
}

TEST_F(InputTest, TypedTextGoesToTheKeyListenersThatTakeIt) {
    std::vector<std::string> heard;
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    KeyListener* typing = KeyListener::create();
    typing->onText = [&](const std::string& text) { heard.push_back(text); };
    input.addKeyListener(typing, back);
    // A listener of keys alone is passed over, not handed the text.
    KeyListener* keysOnly = KeyListener::create();
    keysOnly->onPressed = [&](KeyCode) { heard.push_back("key"); };
    input.addKeyListener(keysOnly, front);
    // The text arrives as one string in one call, not character by character, and reaches the
    // listener at the back although another sits in front of it.
    input.text("é7");
    input.text("");
    // A paused owner gets no text, just as it gets no keys or touches, so "x" is not heard.
    back->pause();
    input.text("x");
    EXPECT_EQ(heard, (std::vector<std::string>{"é7"}));
}
