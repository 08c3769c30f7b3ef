// Finding widgets by name anywhere in a layout, and the placeholder that stands in for a missing one.
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"

using namespace eng;
using uitest::LogCapture;

namespace {

// Looks up widgets by name in a freshly loaded hud layout and checks what a hit, a miss and a hit
// of the wrong kind give back. findWidgetOrNull answers a miss with null, while find and
// findByName answer it with a placeholder and a log line. Each test gets its own tree attached to
// the scene, so it may add widgets to it or change them.
class WidgetFindTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // Comes first, because the load needs the resource root it sets and addChild needs the
        // scene it creates.
        UiTest::SetUp();
        root = LayoutReader::load("hud.ExportJson");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use root
        // without checking it.
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
    }
    Widget* root = nullptr;
};

TEST_F(WidgetFindTest, FindsDeepInTheTree) {
    LogCapture log;
    Widget* face = root->findWidget("touxiang1");  // root > hud > portraits > touxiang1
    EXPECT_FALSE(face->isPlaceholder());
    EXPECT_EQ(face->getParent()->getParent(), root->findWidget("hud"));
    EXPECT_EQ(Widget::findByName(root, "touxiang1"), face);
    EXPECT_EQ(root->find<ImageView>("touxiang1"), face);
    // The search can start at any widget and gives the same object as one from the root.
    EXPECT_EQ(root->findWidget("hud")->find<LoadingBar>("AIHp"), root->findWidgetOrNull("AIHp"))
        << "searching from a sub-widget finds below it";
    EXPECT_TRUE(log.lines.empty()) << log.all();

    // Game code may put plain nodes between widgets; the search goes through them.
    Node* holder = Node::create();
    Widget* extra = Widget::create();
    extra->setName("extra");
    holder->addChild(extra);
    root->findWidget("portraits")->addChild(holder);
    EXPECT_EQ(root->findWidget("extra"), extra);
}

TEST_F(WidgetFindTest, MissingNameGivesAPlaceholderOfTheAskedKindAndOneLine) {
    LogCapture log;
    Button* missing = root->find<Button>("start");
    ASSERT_NE(missing, nullptr) << "never null";
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_FALSE(missing->isVisible());
    // Fatal, since the next two checks read lines[0].
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("hud.ExportJson"), std::string::npos) << "names the layout: " << log.lines[0];
    EXPECT_NE(log.lines[0].find("'start'"), std::string::npos) << "names the widget: " << log.lines[0];

    // Everything the game does with a found button is harmless on the placeholder.
    missing->addTouchHandler([](Widget*, TouchEventType) {});
    // The calls from here to the touches have no result to check; the test only requires that they
    // do no harm.
    missing->setEnabled(false);
    missing->loadTextureNormal("pictures/switch_off.png");
    missing->setTag(8);
    EXPECT_EQ(missing->getParent(), root) << "kept alive by the tree";
    InputDispatcher::instance().touchBegan(1, Vec2(0, 0));
    InputDispatcher::instance().touchEnded(1, Vec2(0, 0));

    // This lookup logs nothing, which the final count relies on: its two lines come from the two
    // find calls.
    EXPECT_EQ(root->findWidgetOrNull("start"), nullptr) << "placeholders are never found by name";
    EXPECT_EQ(root->find<Button>("start"), missing) << "a second lookup reuses the placeholder";
    // Counts direct children only. The reused placeholder is why this is 5 and not 6.
    EXPECT_EQ(root->getChildrenCount(), 5u) << "four widgets from the file and one placeholder";
    EXPECT_EQ(log.lines.size(), 2u) << "each failed lookup logs its own line:\n" << log.all();
}

// Not a UiTest: the placeholder's holder lives for the whole run on purpose.
TEST(WidgetFindNullRoot, StillGivesAPlaceholder) {
    LogCapture log;
    // The static form takes the root as an argument, so it can be called when there is no widget
    // at all.
    Widget* w = Widget::findByName(nullptr, "resume");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isPlaceholder());
    EXPECT_EQ(log.lines.size(), 1u) << log.all();
}

TEST_F(WidgetFindTest, WrongKindGivesAPlaceholderToo) {
    LogCapture log;
    // The name exists below hud but belongs to a loading bar, so the search hits and the kind
    // check fails. The log line then says which kind was found and which was asked for.
    Button* notAButton = root->findWidget("hud")->find<Button>("playerHp");
    EXPECT_TRUE(notAButton->isPlaceholder());
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("hud.ExportJson"), std::string::npos)
        << "a sub-widget still knows its layout: " << log.lines[0];
    EXPECT_NE(log.lines[0].find("'playerHp' is a loadingBar, not a button"), std::string::npos)
        << log.lines[0];
}

TEST_F(WidgetFindTest, TagSetInCodeOverridesTheFile) {
    Button* pause = root->find<Button>("pause");
    EXPECT_EQ(pause->getTag(), 3) << "the file's tag";
    pause->setTag(8);
    // A second lookup returns the same live widget, so a value set in code is still there.
    EXPECT_EQ(root->find<Button>("pause")->getTag(), 8);
}

TEST_F(WidgetFindTest, ReplacedNormalPictureShowsAndResizes) {
    Button* pause = root->find<Button>("pause");
    // The file has this button disabled. Enabling it first makes the normal picture the one on
    // show, which is what the test replaces.
    pause->setEnabled(true);
    pause->loadTextureNormal("pictures/switch_off.png");
    EXPECT_EQ(pause->currentTexture(), TextureCache::instance().find("pictures/switch_off.png"));
    // The button was 40 x 20 when loaded.
    EXPECT_EQ(pause->getContentSize(), Size(50, 24)) << "an unsized button takes the new picture's size";
}

}  // namespace
