// Fixture fighters written from the template, the running stage and the clock that forces draws.
#include "AiTestWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/Resources.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/skeleton/SkeletonCache.h"
#include "game/core/Global.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/fighters/HerosAnim.h"
#include "tests/support/EmptyStage.h"
#include "tests/support/FreshGame.h"
#include "tests/support/TempDir.h"

namespace ai_test {

namespace fs = std::filesystem;

namespace {

fs::path tempFolder(const std::string& label) {
    return testsupport::freshFolder("ai-" + label);
}

// The seed the AI takes from the clock: milliseconds wrapped to 32 bits, read as a signed value.
long seedNow() {
    const eng::ClockTime t = eng::Clock::now();
    const int64_t ms = t.seconds * 1000 + t.microseconds / 1000;
    const int64_t low = ms & 0xffffffff;
    return static_cast<long>(low >= 0x80000000 ? low - 0x100000000 : low);
}

// The settings folder Global saves to, shared by the whole run and removed after it.
const fs::path& dataFolder() {
    static const fs::path data = tempFolder("data");
    return data;
}

class RemoveDataFolder : public ::testing::Environment {
public:
    void TearDown() override { fs::remove_all(dataFolder()); }
};
const ::testing::Environment* const kRemoveDataFolder =
    ::testing::AddGlobalTestEnvironment(new RemoveDataFolder);

}  // namespace

void AiWorld::SetUp() {
    const fs::path& data = dataFolder();
    testsupport::resetSingletons(data.string());  // Global reads its saved progress from there
    eng::Clock::setFixed(kClockBase);
    useArt(Art{});

    stage = testsupport::runEmptyStage();
    // One empty frame, so that every test's set-up happens between frames, like the input of the next
    // one: what it schedules first counts the frame after that, whichever test runs first.
    frames(1);
}

void AiWorld::TearDown() {
    eng::Director::instance().end();
    eng::SkeletonCache::instance().clear();
    FightScene::isPlayerLeftCollision = false;
    FightScene::isPlayerRightCollision = false;
    eng::Clock::setReal();
    if (!artFolder.empty()) fs::remove_all(artFolder);
    artFolder.clear();
}

void AiWorld::useArt(const Art& art) {
    static int written = 0;
    if (!artFolder.empty()) fs::remove_all(artFolder);
    const fs::path root = tempFolder("art" + std::to_string(++written));
    artFolder = root.string();
    std::ifstream in(std::string(FIGHTGAME_SOURCE_DIR) + "/tests/game/ai/fixtures/fighter.ExportJson");
    ASSERT_TRUE(in) << "fixture fighter.ExportJson is missing";
    const nlohmann::json templ = nlohmann::json::parse(in);
    const eng::Image picture(256, 128, eng::Color4B{200, 80, 40, 255});
    for (int id = 0; id < 13; ++id) {
        nlohmann::json file = templ;
        const std::string name = HerosAnim::skeletonName(id);
        file["name"] = name;
        const auto width = art.widths.find(id);
        file["pictures"][0]["rect"]["width"] = width == art.widths.end() ? 100.0f : width->second;
        for (auto& animation : file["animations"]) {
            const std::string animName = animation["name"];
            animation["loop"] = art.looping.count(animName) > 0;
            const auto length = art.frames.find(animName);
            if (length != art.frames.end()) animation["duration"] = length->second;
        }
        const fs::path folder = root / "Heros" / name;
        fs::create_directories(folder);
        std::ofstream(root / HerosAnim::animationFile(id)) << file.dump(2) << "\n";
        ASSERT_TRUE(picture.savePng((folder / "body.png").string()));
    }
    eng::Resources::instance().setRoot(root.string());
    eng::SkeletonCache::instance().clear();
}

Hero* AiWorld::addPlayer(float x, bool facingRight) {
    Hero* player = Hero::myCreate(kPlayerId);
    stage->addChild(player);
    player->changeState(READY);
    player->isFacingRight = facingRight;
    player->setScaleX(facingRight ? 1.0f : -1.0f);
    player->setPosition(x, 0);
    return player;
}

HeroAI* AiWorld::addAi(Hero* player, float x, bool facingRight) {
    HeroAI* ai = HeroAI::myCreate(kAiId);
    ai->addPlayerHero(player);
    stage->addChild(ai);
    ai->changeState(READY);
    ai->isFacingRight = facingRight;
    ai->setScaleX(facingRight ? 1.0f : -1.0f);
    ai->setPosition(x, 0);
    return ai;
}

void AiWorld::holdInPause(HeroAI* ai) {
    ai->isWaiting = true;
    ai->waitFrameCount = -1000000;
}

void AiWorld::untilFirstStep(HeroAI* ai) {
    for (int frame = 0; frame < 3 && ai->waitFrameCount == 0; ++frame) frames(1);
    ASSERT_EQ(ai->waitFrameCount, 1) << "the AI's step should have run once in READY";
}

void AiWorld::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::instance().stepFrame();
}

int64_t AiWorld::fixClockWhere(const std::function<bool()>& draws, int frameOffset) {
    // Whole seconds alone give seeds that are multiples of 8, whose draws all share their parity: the
    // frames within a second (the milliseconds) are searched as well.
    for (int64_t seconds = kClockBase; seconds < kClockBase + 1000; ++seconds) {
        for (int frame = 0; frame < 60; ++frame) {
            eng::Clock::setFixed(seconds);
            for (int i = 0; i < frame + frameOffset; ++i) eng::Clock::advanceFrame();
            srand48(seedNow());
            if (!draws()) continue;
            eng::Clock::setFixed(seconds);
            for (int i = 0; i < frame; ++i) eng::Clock::advanceFrame();
            return seconds;
        }
    }
    ADD_FAILURE() << "no clock time gives the wanted draws";
    return kClockBase;
}

void AiWorld::fixAttackDraw(int r, int frameOffset) {
    fixClockWhere([r] { return lrand48() % 11 == r; }, frameOffset);
}

void AiWorld::fixSpecialDraw(int r) {
    fixClockWhere([r] {
        lrand48();
        return lrand48() % 10 == r;
    });
}

}  // namespace ai_test
