// The fight test world: a resource folder that links the generated assets and holds the fixture heroes.
#include "FightWorld.h"

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../fighters/FighterTestWorld.h"
#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/Resources.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "game/core/Global.h"
#include "game/core/Trace.h"
#include "game/fight/FightScene.h"
#include "game/fighters/HeroAI.h"
#include "tests/support/FreshGame.h"
#include "tests/support/TempDir.h"

namespace fight_test {

namespace fs = std::filesystem;

namespace {

// The generated resources with Heros/ replaced by the fixture heroes (made once per process).
std::string resourceFolder() {
    static std::string folder;
    if (!folder.empty()) return folder;
    const fs::path root = testsupport::freshFolder("fight-resources");
    for (const auto& entry : fs::directory_iterator(FIGHTGAME_RESOURCES_DIR)) {
        if (entry.path().filename() == "Heros") continue;
        fs::create_symlink(entry.path(), root / entry.path().filename());
    }
    fighters_test::writeFixtureHeroes(root.string());
    folder = root.string();
    return folder;
}

void searchNode(eng::Node* node, const std::string& name, eng::Node*& found) {
    for (eng::Node* child : node->getChildren()) {
        if (found) return;
        if (child->getName() == name) {
            found = child;
            return;
        }
        searchNode(child, name, found);
    }
}

}  // namespace

eng::Node* findNode(eng::Node* root, const std::string& name) {
    eng::Node* found = nullptr;
    if (root) searchNode(root, name, found);
    return found;
}

void FightWorld::SetUp() {
    testsupport::resetSingletons(testsupport::freshFolder("fight-data").string());
    eng::Resources::instance().setRoot(resourceFolder());

    tracePath =
        (fs::temp_directory_path() / ("fight-trace-" + std::to_string(::getpid()) + ".jsonl")).string();
    ASSERT_TRUE(Trace::open(tracePath));
    eng::Director::instance().end();
}

void FightWorld::TearDown() {
    eng::Director::instance().end();
    Trace::close();
    eng::SkeletonCache::instance().clear();
}

void FightWorld::run(eng::Scene* scene) {
    // A fresh start: the scene runs at once instead of replacing the one before at the next frame.
    scene->retain();
    eng::Director::instance().end();
    eng::Director::instance().runScene(scene);
    scene->release();
}

FightScene* FightWorld::startFight(bool quiet) {
    run(FightScene::scene());
    FightScene* fight = runningFight();
    if (fight && quiet) {
        // No intro, and a computer that stands still.
        fight->fightState.timers.freezeCountdown = 0;
        fight->pauseButton->setEnabled(true);
        fight->fightState.timers.opponentStep = false;
    }
    if (!fight) return nullptr;
    // A schedule made between frames may first count the frame after next (the engine numbers such work
    // with the coming frame): step until the fight's own step has run once, so every test starts alike.
    fight->playerHpBar->setPercent(-1);
    for (int i = 0; i < 3 && fight->playerHpBar->getPercent() == -1; ++i) frames(1);
    return fight;
}

FightScene* FightWorld::runningFight() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->inScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* fight = dynamic_cast<FightScene*>(child)) return fight;
    return nullptr;
}

void FightWorld::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::instance().stepFrame();
}

void FightWorld::tapAt(eng::Vec2 point) {
    eng::InputDispatcher::instance().touchBegan(0, point);
    frames(1);
    eng::InputDispatcher::instance().touchEnded(0, point);
    frames(1);
}

void FightWorld::tap(eng::Node* node) {
    ASSERT_NE(node, nullptr);
    const eng::Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
}

void FightWorld::backKey() {
    eng::InputDispatcher::instance().key(eng::KeyCode::BACK, true);
    frames(1);
    eng::InputDispatcher::instance().key(eng::KeyCode::BACK, false);
    frames(1);
}

std::vector<std::string> FightWorld::effects() const {
    std::vector<std::string> paths;
    for (const eng::AudioCall& call : eng::Audio::useHeadless().calls())
        if (call.op == eng::AudioOp::PlayEffect) paths.push_back(call.path);
    return paths;
}

std::vector<std::string> FightWorld::audioOps() const {
    std::vector<std::string> ops;
    for (const eng::AudioCall& call : eng::Audio::useHeadless().calls())
        ops.push_back(eng::audioOpName(call.op));
    return ops;
}

void FightWorld::clearSounds() {
    eng::Audio::useHeadless().clearCalls();
}

std::vector<nlohmann::json> FightWorld::traceEvents(const std::string& ev) const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
        if (value.is_object() && value.value("ev", "") == ev) lines.push_back(value);
    }
    return lines;
}

void FightWorld::clearTrace() {
    Trace::close();
    ASSERT_TRUE(Trace::open(tracePath));
}

std::vector<std::string> FightWorld::screens() const {
    std::vector<std::string> names;
    for (const nlohmann::json& line : traceEvents("screen")) names.push_back(line.value("name", ""));
    return names;
}

void FightWorld::faceOff(FightScene* fight, float playerX) {
    // Player facing right at playerX (body playerX .. +72, reach .. +96); the computer mirrored at
    // playerX + 150 (body -72, reach -96): each reaches the other's body, the feet do not touch.
    fight->playerHero->setPosition(playerX, -40);
    fight->aiHero->setPosition(playerX + 150, -40);
}

}  // namespace fight_test
