// DemoLayer: builds the sprites and their actions from a small deterministic random sequence.
#include "DemoLayer.h"

#include <cmath>

#include "SolidRect.h"
#include "engine/actions/Actions.h"
#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/director/FadeTransition.h"
#include "engine/director/PageTurnTransition.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace demo {

namespace {
// Builds a self-running show: each round fills a layer with a background, stripes and tinted balls
// that move and fade in endless loops, then replaces itself with the next round after a few
// seconds. The round number seeds the random sequence and picks the background and the transition.
// The balls and the sparks that follow touches share one generated picture, which is put in the
// texture cache before any sprite asks for it.
constexpr int kSprites = 60;
constexpr float kScreenSeconds = 4;

// Same sprites on every run.
struct Random {
    uint32_t state;
    // A linear congruential step that relies on unsigned wrap-around at 2^32. The low 8 bits, the
    // least random ones, are dropped; the remaining 24 fit a float exactly, so the result is at
    // least 0 and stays below 1.
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

const eng::Color3B kBackgrounds[] = {{24, 32, 64}, {56, 24, 40}, {20, 52, 36}};
}  // namespace

void DemoLayer::makeBallPicture() {
    // Later rounds find the picture in the cache and skip the drawing.
    if (eng::TextureCache::instance().find(kBallPicture)) return;
    // A disc with a light spot on its right, so that mirrored sprites are easy to tell apart.
    const int size = 48;
    eng::Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances run from pixel centres, which keeps the disc symmetric: columns 0 and 47
            // lie at -23.5 and 23.5.
            const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > size / 2.0f) continue;
            const float spot = std::sqrt((dx - 10) * (dx - 10) + (dy + 6) * (dy + 6));
            // The shade falls from 200 at the centre to 200 - 24 * 3 = 128 at the rim, so it stays
            // within a byte.
            const auto light = uint8_t(spot < 8 ? 255 : 200 - r * 3);
            // Half alpha on the outer 1.5 pixels softens the rim.
            const auto edge = uint8_t(r > size / 2.0f - 1.5f ? 128 : 255);
            image.setPixel(x, y, eng::Color4B{light, uint8_t(light * 0.8f), uint8_t(light * 0.4f), edge});
        }
    }
    eng::TextureCache::instance().add(kBallPicture, eng::createTextureFromImage(image, kBallPicture));
}

eng::Scene* DemoLayer::scene(int round) {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be built, the caller still gets a scene, just an empty one.
    if (DemoLayer* layer = create(round)) scene->addChild(layer);
    return scene;
}

DemoLayer* DemoLayer::create(int round) {
    auto* layer = new DemoLayer();
    if (!layer->initWithRound(round)) {
        delete layer;
        return nullptr;
    }
    // The first reference passes to the pool, so the layer must gain another owner, such as a
    // parent, before the frame ends.
    layer->autorelease();
    return layer;
}

bool DemoLayer::initWithRound(int round) {
    if (!Layer::init()) return false;
    _round = round;
    makeBallPicture();
    const eng::Size size = eng::Director::instance().visibleSize();
    // The order values stack the layer: background -2, stripes -1, balls 0 to 4, sparks 10.
    addChild(SolidRect::create(size, kBackgrounds[round % 3]), -2);
    for (int i = 0; i < 8; ++i) {
        auto* stripe = SolidRect::create(eng::Size(size.width, 6), eng::Color3B{255, 255, 255});
        stripe->setPosition(0, 30 + i * 60.0f);
        stripe->setOpacity(24);
        addChild(stripe, -1);
    }

    // Every next() call advances the shared state, so adding or removing one changes all the
    // values drawn after it in the round.
    Random random{uint32_t(7 + round * 101)};
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* ball = eng::Sprite::create(kBallPicture);
        // The margin of 40 keeps starting points off the edges: at a width of 800, x lies between
        // 40 and 760.
        ball->setPosition(40 + random.next() * (size.width - 80), 40 + random.next() * (size.height - 80));
        ball->setScale(0.5f + random.next());
        // Every third ball is mirrored by a negative x scale of the same size. This has to follow
        // setScale, which would undo it.
        if (i % 3 == 0) ball->setScaleX(-ball->getScaleY());
        ball->setRotation(random.next() * 360);
        ball->setColor(
            eng::Color3B{uint8_t(155 + random.next() * 100), uint8_t(155 + random.next() * 100), 255});
        addChild(ball, i % 5);
        const eng::Vec2 delta((random.next() - 0.5f) * 300, (random.next() - 0.5f) * 200);
        const float seconds = 0.8f + random.next() * 1.5f;
        auto* move = eng::MoveBy::create(seconds, delta);
        // Each move is paired with its reverse, so a ball returns to its start every cycle and
        // does not wander off.
        ball->runAction(eng::Forever::create(eng::Sequence::create({move, move->reverse()})));
        ball->runAction(eng::Forever::create(
            eng::Sequence::create({eng::FadeTo::create(seconds * 0.7f, uint8_t(40 + random.next() * 80)),
                                   eng::FadeTo::create(seconds * 0.7f, 255)})));
    }

    auto* touches = eng::TouchListener::create();
    // The touch callbacks hold a plain pointer to this layer, so they must not run once it is
    // deleted.
    touches->onBegan = [this](eng::Touch* touch) {
        burst(touch->getLocation());
        return true;
    };
    touches->onMoved = [this](eng::Touch* touch) { burst(touch->getLocation()); };
    eng::InputDispatcher::instance().addTouchListener(touches, this);

    auto* keys = eng::KeyListener::create();
    keys->onReleased = [](eng::KeyCode code) {
        eng::Director& director = eng::Director::instance();
        if (code == eng::KeyCode::BACK) {
            if (auto* app = eng::Application::instance()) app->quit(0);
        } else if (code == eng::KeyCode::S) {
            director.setStatsOverlay(!director.isStatsOverlay());
        }
    };
    eng::InputDispatcher::instance().addKeyListener(keys, this);

    // The callback captures the round by value and needs nothing from this layer. Each new layer
    // schedules its own successor, which keeps the show going; even rounds leave by a page turn,
    // odd ones by a fade.
    scheduleOnce(
        [round](float) {
            eng::Scene* next = DemoLayer::scene(round + 1);
            eng::Scene* change = round % 2 == 0
                                     ? static_cast<eng::Scene*>(eng::PageTurnTransition::create(1.0f, next))
                                     : static_cast<eng::Scene*>(eng::FadeTransition::create(0.8f, next));
            eng::Director::instance().replaceScene(change);
        },
        kScreenSeconds, "next screen");
    return true;
}

void DemoLayer::burst(eng::Vec2 at) {
    eng::Sprite* spark = eng::Sprite::create(kBallPicture);
    spark->setPosition(at);
    spark->setScale(0.3f);
    addChild(spark, 10);
    // Growing and fading run together for half a second, and only then does the spark remove
    // itself, so a long drag does not pile up finished sprites.
    spark->runAction(eng::Sequence::create(
        {eng::Parallel::create({eng::ScaleTo::create(0.5f, 2.0f), eng::FadeOut::create(0.5f)}),
         eng::RemoveSelf::create()}));
}

}  // namespace demo
