// For review: two heroes of the generated art standing on a stage, facing each other, saved as a PNG.
// Skipped when the resource folder has no generated heroes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FighterTestWorld.h"
#include "engine/base/Resources.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonCache.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"

namespace fighters_test {
namespace {

namespace fs = std::filesystem;

// Pixels inside `box` (design space, y up) that differ between the two shots.
int changedPixels(const eng::Image& a, const eng::Image& b, const eng::Rect& box) {
    int changed = 0;
    for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
            const eng::Color4B p = a.pixel(x, 479 - y), q = b.pixel(x, 479 - y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++changed;
        }
    return changed;
}

TEST(StageScreenshot, TwoGeneratedHeroesFaceEachOtherOnTheStage) {
    const std::string resources = FIGHTGAME_RESOURCES_DIR;
    if (!fs::exists(fs::path(resources) / HerosAnim::animationFile(0)) ||
        !fs::exists(fs::path(resources) / HerosAnim::animationFile(8)))
        GTEST_SKIP() << "no generated heroes in " << resources;
    eng::Resources::instance().setRoot(resources);
    eng::SkeletonCache::instance().clear();

    eng::Director& director = eng::Director::instance();
    director.end();
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* stage = eng::Layer::create();
    scene->addChild(stage);
    // The fight's stage picture when it has been generated, else a plain floor and sky.
    if (eng::Resources::instance().exists("1.jpg")) {
        eng::Sprite* bg = eng::Sprite::create("1.jpg");
        bg->setAnchorPoint(eng::Vec2(0, 0));
        bg->setPosition(-620, 0);
        stage->addChild(bg);
    }
    // Placed as the fight places them: the player at (50, -40) facing right, the opponent mirrored at (760,
    // -40).
    Hero* player = Hero::myCreate(0);
    stage->addChild(player);
    player->changeState(READY);
    player->setPosition(50, -40);
    Hero* opponent = Hero::myCreate(8);
    stage->addChild(opponent);
    opponent->changeState(READY);
    opponent->setScaleX(-1);
    opponent->isFacingRight = false;
    opponent->setPosition(760, -40);
    director.runScene(scene);
    for (int i = 0; i < 30; ++i) director.stepFrame();

    const fs::path out = fs::path(resources).parent_path() / "test-output";
    fs::create_directories(out);
    const std::string withHeroes = (out / "fighters-two-heroes.png").string();
    ASSERT_TRUE(director.saveScreenshot(withHeroes));
    player->setVisible(false);
    opponent->setVisible(false);
    director.stepFrame();
    const std::string emptyStage = (out / "fighters-empty-stage.png").string();
    ASSERT_TRUE(director.saveScreenshot(emptyStage));
    std::printf("screenshot: %s\n", withHeroes.c_str());

    const auto a = eng::Image::load(withHeroes), b = eng::Image::load(emptyStage);
    ASSERT_TRUE(a && b);
    // Each hero's skeleton in the layer's space: its box inside the hero, mapped through the hero.
    const eng::Rect playerBox =
        player->getNodeToParentTransform().applyToRect(player->herosAnim->getBoundingBox());
    const eng::Rect opponentBox =
        opponent->getNodeToParentTransform().applyToRect(opponent->herosAnim->getBoundingBox());
    EXPECT_LT(playerBox.getMaxX(), opponentBox.getMinX()) << "the player should stand left of the opponent";
    EXPECT_GT(changedPixels(*a, *b, playerBox), 500) << "the player's skeleton drew (almost) nothing";
    EXPECT_GT(changedPixels(*a, *b, opponentBox), 500) << "the opponent's skeleton drew (almost) nothing";
    director.end();
}

}  // namespace
}  // namespace fighters_test
