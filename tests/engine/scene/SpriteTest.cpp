// Sprites and button menus.
#include <gtest/gtest.h>

#include <memory>

#include "RecordingRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/InputDispatcher.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

class PictureFixture : public ::testing::Test {
protected:
    // Two pictures registered in the cache under names, without files.
    void SetUp() override {
        // The pictures have a size but no pixel data, which is enough here: the recording renderer
        // only notes which texture it is handed.
        TextureCache::instance().add("test/a.png", Texture::createWithData(nullptr, 64, 32, "test/a.png"));
        TextureCache::instance().add("test/b.png", Texture::createWithData(nullptr, 20, 10, "test/b.png"));
        TextureCache::instance().add("test/b_on.png",
                                     Texture::createWithData(nullptr, 20, 10, "test/b_on.png"));
    }
    void TearDown() override {
        // Sprites still in the pool go before the cache lets go of the pictures they draw; the
        // cache is shared by the whole process, so it must not carry these names into other tests.
        AutoreleasePool::instance().drain();
        TextureCache::instance().clear();
    }
};

}  // namespace

TEST_F(PictureFixture, SpriteTakesThePictureSizeAndCentreAnchor) {
    Sprite* s = Sprite::create("test/a.png");
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(100, 100);
    // The centre anchor puts the corner at 100 - 32 = 68 and 100 - 16 = 84.
    EXPECT_EQ(s->getBoundingBox(), Rect(68, 84, 64, 32));
    EXPECT_TRUE(s->setTexture("test/b.png"));
    EXPECT_EQ(s->getContentSize(), Size(20, 10)) << "a replaced picture brings its own size";

    RecordingRenderer r;
    s->visit(r, AffineTransform::identity(), DrawState());
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].texture, TextureCache::instance().find("test/b.png"));
    EXPECT_EQ(r.quads[0].src, Rect(0, 0, 20, 10));
    EXPECT_EQ(r.quads[0].quadToWorld.apply(Vec2(0, 0)), Vec2(90, 95));

    s->setFlippedX(true);
    // The recorder empties itself only in beginFrame(), which this test does not call.
    r.quads.clear();
    s->visit(r, AffineTransform::identity(), DrawState());
    ASSERT_EQ(r.quads.size(), 1u);
    // The quad's origin moves from the left edge at 90 to the right edge at 90 + 20 = 110, while
    // the box stays.
    EXPECT_EQ(r.quads[0].quadToWorld.apply(Vec2(0, 0)), Vec2(110, 95)) << "flipping mirrors inside the box";
    EXPECT_EQ(s->getBoundingBox(), Rect(90, 95, 20, 10));
}

TEST_F(PictureFixture, MissingPictureDrawsNothing) {
    setLogToStderr(false);
    Sprite* s = Sprite::create("test/does-not-exist.png");
    // Turned on again before the first ASSERT, which would leave the test and keep the log silent
    // for the ones after it.
    setLogToStderr(true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    RecordingRenderer r;
    s->visit(r, AffineTransform::identity(), DrawState());
    EXPECT_TRUE(r.quads.empty());
}

TEST_F(PictureFixture, MenuButtonActsWhenTheTouchEndsOnIt) {
    Scene* scene = Scene::create();
    scene->retain();
    scene->onEnter();
    Menu* menu = Menu::create();
    scene->addChild(menu);
    int pressedTag = -1, presses = 0;
    auto* button = ImageButton::create("test/b.png", "test/b_on.png", [&](Ref* sender) {
        pressedTag = static_cast<Node*>(sender)->getTag();
        ++presses;
    });
    button->setTag(12);
    button->setName("slot");
    button->setPosition(100, 100);  // spans 90..110 x 95..105
    menu->addChild(button);
    InputDispatcher& input = InputDispatcher::instance();

    RecordingRenderer r;
    input.touchBegan(1, {95, 100});
    EXPECT_EQ(presses, 0) << "a button does not act when the touch begins";
    scene->visit(r, AffineTransform::identity(), DrawState());
    // Exactly one quad: the pressed picture replaces the normal one and is not drawn over it.
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].texture, TextureCache::instance().find("test/b_on.png"))
        << "pressed picture while held";
    input.touchEnded(1, {96, 101});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(pressedTag, 12);

    input.touchBegan(2, {95, 100});
    input.touchMoved(2, {300, 300});
    input.touchEnded(2, {300, 300});
    EXPECT_EQ(presses, 1) << "a touch that ends off the button does nothing";

    button->setNormalImage("test/a.png");
    EXPECT_EQ(button->getContentSize(), Size(64, 32))
        << "the replaced normal picture gives the button its size";
    // The button now spans 68..132 x 84..116, so this point hits; in the old 90..110 x 95..105 it
    // would have missed.
    input.touchBegan(3, {130, 110});
    input.touchEnded(3, {130, 110});
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(menu->getChildByName("slot"), button);

    scene->onExit();
    scene->cleanup();
    scene->release();
    AutoreleasePool::instance().drain();
    // The dispatcher is shared, so a listener left behind would still be registered in the next
    // test.
    EXPECT_EQ(input.listenerCount(), 0u);
}

TEST_F(PictureFixture, ButtonCallbackMayRemoveItsWholeMenu) {
    Scene* scene = Scene::create();
    scene->retain();
    scene->onEnter();
    Menu* menu = Menu::create();
    scene->addChild(menu);
    int presses = 0;
    auto* button = ImageButton::create("test/b.png", "", [&](Ref*) {
        ++presses;
        // The menu owns the button whose callback is running, so both must last until the callback
        // has returned.
        menu->removeFromParent();  // e.g. a screen that replaces itself
    });
    button->setPosition(100, 100);
    menu->addChild(button);
    // Leaves the scene tree as the only owner of menu and button; a reference still in the pool
    // would keep them alive past the count below.
    AutoreleasePool::instance().drain();
    const int live = Node::liveNodeCount();
    InputDispatcher::instance().touchBegan(1, {100, 100});
    InputDispatcher::instance().touchEnded(1, {100, 100});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // No drain comes between the touch and this count, so the deletion cannot be left to the pool.
    EXPECT_EQ(Node::liveNodeCount(), live - 2) << "menu and button are gone once the callback returned";
    scene->onExit();
    scene->cleanup();
    scene->release();
}
