// Widget touches through the real input dispatcher: events, swallowing, paused and hidden ancestors.
#include <map>

#include "UiTestSupport.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"

using namespace eng;
using uitest::LogCapture;

namespace {

// Sends touches through the shared input dispatcher and checks which widgets hear about them and
// in what order. The handlers add each event's name to a string kept per widget, so got("button")
// reads as a history such as "began moved ended ". A touch is followed by its id from began to
// ended or cancelled, and it reaches the front widget first, then those behind until one swallows
// it. SetUp places a plain listener underneath the layout to show what gets past every widget.
const char* eventName(TouchEventType t) {
    switch (t) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Cancelled:
            return "cancelled";
    }
    return "?";
}

// touch.ExportJson: "back" (full-screen, swallowing) behind "group" at (50,50) holding the 40 x 20 buttons
// "button" centred at world (100,100) and "through" (swallow off) centred at world (300,100).
class WidgetTouchTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A plain listener under the layout, like a screen's own touch handler.
        behind = Node::create();
        behind->setContentSize(Size(800, 480));
        // Added before the layout, so it lies behind it and hears only what the layout lets
        // through.
        scene->addChild(behind);
        auto* listener = TouchListener::create();
        listener->onBegan = [this](Touch*) {
            events["behind"] += "began ";
            // True accepts the touch. Only began is recorded, so this history never shows how a
            // touch ended.
            return true;
        };
        listener->setSwallow(false);
        InputDispatcher::instance().addTouchListener(listener, behind);

        root = LayoutReader::load("touch.ExportJson");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        for (const char* name : {"back", "button", "through"}) {
            // A wrong name would give a placeholder rather than null, so that is what has to be
            // checked before the handler goes on.
            Widget* w = root->findWidget(name);
            ASSERT_FALSE(w->isPlaceholder()) << name;
            // The handlers write to this fixture through the captured pointer. TearDown lets the
            // scene go and removes all listeners while the fixture still exists.
            w->addTouchHandler([this](Widget* sender, TouchEventType type) {
                events[sender->getName()] += std::string(eventName(type)) + " ";
            });
        }
        button = root->find<Button>("button");
    }

    // Checks with count first, because reading a missing key with [] would add an entry to the
    // map.
    std::string got(const std::string& who) { return events.count(who) ? events[who] : ""; }

    InputDispatcher& input = InputDispatcher::instance();
    Node* behind = nullptr;
    Widget* root = nullptr;
    Button* button = nullptr;
    std::map<std::string, std::string> events;
};

TEST_F(WidgetTouchTest, LiftedInsideEndsAndShowsPressedWhileHeld) {
    input.touchBegan(1, Vec2(100, 100));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->currentTexture(), TextureCache::instance().find("pictures/button_pressed.png"))
        << "a held button shows its pressed picture";
    // Still inside the button, which covers 80 to 120 across and 90 to 110 up, so lifting here
    // counts as ended.
    input.touchMoved(1, Vec2(110, 105));
    input.touchEnded(1, Vec2(110, 105));
    EXPECT_EQ(got("button"), "began moved ended ");
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->currentTexture(), TextureCache::instance().find("pictures/button_normal.png"));
    EXPECT_EQ(got("back"), "") << "the button swallows the touch";
    EXPECT_EQ(got("behind"), "");
}

TEST_F(WidgetTouchTest, LiftedOutsideOrCancelledIsCancelled) {
    input.touchBegan(1, Vec2(100, 100));
    // Outside the box, yet the move is still delivered: once a button has claimed a touch it
    // follows it anywhere, which is why the history shows both moves.
    input.touchMoved(1, Vec2(200, 200));
    EXPECT_FALSE(button->isHighlighted()) << "the pressed look goes when the finger leaves";
    input.touchMoved(1, Vec2(101, 101));
    EXPECT_TRUE(button->isHighlighted()) << "and comes back when it returns";
    // The dispatcher is told of a normal end, but the button reports cancelled because the finger
    // is outside. Game code can thus treat ended as a click.
    input.touchEnded(1, Vec2(300, 300));
    EXPECT_EQ(got("button"), "began moved moved cancelled ");

    input.touchBegan(2, Vec2(100, 100));
    input.touchCancelled(2, Vec2(100, 100));
    // Histories are never reset within a test, so the second touch adds to the first.
    EXPECT_EQ(got("button"), "began moved moved cancelled began cancelled ")
        << "a touch the system cancels is cancelled even inside";
}

TEST_F(WidgetTouchTest, EdgesOfTheBoxCount) {
    // All four edges belong to the box: this touch begins on the left and bottom ones and ends on
    // the right and top ones. One unit further left, at 79, it belongs to the panel behind.
    input.touchBegan(1, Vec2(80, 90));    // bottom-left corner of the 40 x 20 box centred at (100,100)
    input.touchEnded(1, Vec2(120, 110));  // top-right corner
    EXPECT_EQ(got("button"), "began ended ");
    input.touchBegan(2, Vec2(79, 100));
    input.touchEnded(2, Vec2(79, 100));
    EXPECT_EQ(got("button"), "began ended ") << "just outside the box is not the button";
    EXPECT_EQ(got("back"), "began ended ");
}

TEST_F(WidgetTouchTest, SwallowOffPassesTheTouchOn) {
    input.touchBegan(1, Vec2(300, 100));
    input.touchEnded(1, Vec2(300, 100));
    EXPECT_EQ(got("through"), "began ended ");
    EXPECT_EQ(got("back"), "began ended ") << "the panel behind also gets the touch";
    EXPECT_EQ(got("behind"), "") << "the panel behind swallows it";

    // With "through" already letting touches pass, the panel was the last to swallow them, so
    // turning it off opens the way to the plain listener.
    root->findWidget("back")->setSwallowTouches(false);
    input.touchBegan(2, Vec2(300, 100));
    EXPECT_EQ(got("behind"), "began ") << "nothing swallows it now, so the plain listener sees it";
    input.touchEnded(2, Vec2(300, 100));
}

TEST_F(WidgetTouchTest, PausedOrHiddenAncestorGetsNothing) {
    Widget* group = root->findWidget("group");
    // Only the parent is paused; the button's own state is untouched, so the dispatcher's answer
    // has to depend on its ancestors.
    group->pause();
    input.touchBegan(1, Vec2(100, 100));
    input.touchEnded(1, Vec2(100, 100));
    EXPECT_EQ(got("button"), "") << "a paused ancestor silences the button";
    EXPECT_EQ(got("back"), "began ended ") << "and the touch falls through to what is behind";

    // Resumed before hiding, so that the second touch tests visibility alone.
    group->resume();
    group->setVisible(false);
    input.touchBegan(2, Vec2(100, 100));
    input.touchEnded(2, Vec2(100, 100));
    EXPECT_EQ(got("button"), "") << "a hidden ancestor silences the button";

    group->setVisible(true);
    input.touchBegan(3, Vec2(100, 100));
    input.touchEnded(3, Vec2(100, 100));
    EXPECT_EQ(got("button"), "began ended ") << "shown and resumed, the button works again";
}

TEST_F(WidgetTouchTest, DisabledOrUntouchableButtonClaimsNothing) {
    button->setEnabled(false);
    EXPECT_EQ(button->currentTexture(), TextureCache::instance().find("pictures/button_normal.png"))
        << "without a disabled picture the normal one shows";
    input.touchBegan(1, Vec2(100, 100));
    input.touchEnded(1, Vec2(100, 100));
    // Enabled again before touch is turned off, so each flag is shown to block the button by
    // itself.
    button->setEnabled(true);
    button->setTouchEnabled(false);
    input.touchBegan(2, Vec2(100, 100));
    input.touchEnded(2, Vec2(100, 100));
    EXPECT_EQ(got("button"), "");
    // One full pair for each blocked touch: what the button does not claim goes to the panel
    // behind.
    EXPECT_EQ(got("back"), "began ended began ended ");
}

TEST_F(WidgetTouchTest, TwoFingersOnTwoButtons) {
    input.touchBegan(1, Vec2(100, 100));
    input.touchBegan(2, Vec2(300, 100));
    // Lifted in the opposite order to the presses, so events matched by order instead of by id
    // would reach the wrong button.
    input.touchEnded(2, Vec2(300, 100));
    input.touchEnded(1, Vec2(100, 100));
    EXPECT_EQ(got("button"), "began ended ");
    EXPECT_EQ(got("through"), "began ended ");
}

TEST_F(WidgetTouchTest, HandlerMayRemoveItsOwnLayout) {
    // Closing an overlay from its own button: the layout goes away in the middle of the event.
    button->addTouchHandler([this](Widget*, TouchEventType type) {
        // Waits for the end, so the tree is taken out while the dispatcher is still delivering
        // that event to the button.
        if (type == TouchEventType::Ended) root->removeFromParent();
    });
    input.touchBegan(1, Vec2(100, 100));
    input.touchEnded(1, Vec2(100, 100));
    EXPECT_EQ(got("button"), "began ended ");
    EXPECT_EQ(root->getParent(), nullptr);
    input.touchBegan(2, Vec2(100, 100));
    input.touchEnded(2, Vec2(100, 100));
    EXPECT_EQ(got("button"), "began ended ") << "a removed layout gets no more touches";
    // A single entry, from the second touch. The first was swallowed by the button while the
    // layout was still in place.
    EXPECT_EQ(got("behind"), "began ");
}

}  // namespace
