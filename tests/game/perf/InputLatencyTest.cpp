// A press on an action button acts in the very frame the touch is delivered: 0 frames of delay between
// the finger and the hero's new state. The touch takes the real path (platform queue, input phase of the
// next frame, dispatcher, button, controller, hero) in a fight with the generated assets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/app/headless/HeadlessPlatform.h"
#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/Resources.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "game/core/Global.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"

namespace {

namespace fs = std::filesystem;

struct Press {
    const char* button;
    HEROSTATE expected;
};

void PrintTo(const Press& value, std::ostream* out) {
    *out << value.button;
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

class InputLatencyTest : public ::testing::TestWithParam<Press> {
protected:
    void SetUp() override {
        const fs::path data = fs::temp_directory_path() / ("perf-latency-" + std::to_string(::getpid()));
        fs::create_directories(data);
        eng::Settings::instance().setFolder(data.string());
        eng::Resources::instance().setRoot(FIGHTGAME_RESOURCES_DIR);
        eng::Audio::useHeadless();
        eng::Clock::setFixed(1767225600);
        Global* global = Global::init();
        global->isChallengeMode = false;
        global->playerHeroId = 0;
        global->aiHeroId = 1;

        eng::Director& director = eng::Director::instance();
        director.end();
        director.setEventSource(&platform);
        director.runScene(FightScene::scene());
        fight = runningFight();
        ASSERT_NE(fight, nullptr) << "the fight cannot be set up";
        // Through the intro: the fighters are frozen until the pause button comes on.
        for (int i = 0; i < 600 && !fight->pauseButton->isEnabled(); ++i) director.stepFrame();
        ASSERT_TRUE(fight->pauseButton->isEnabled()) << "the intro did not end within 600 frames";
        // The computer stands still far away, so nothing but the press changes the player's state.
        fight->fightState.timers.opponentStep = false;
        fight->aiHero->setPosition(760, -40);
        for (int i = 0; i < 120 && fight->playerHero->getState() != READY; ++i) director.stepFrame();
        ASSERT_EQ(fight->playerHero->getState(), READY) << "the player's hero never stood in READY";
    }

    void TearDown() override {
        eng::Director::instance().setEventSource(nullptr);
        eng::Director::instance().end();
    }

    static FightScene* runningFight() {
        eng::Scene* scene = eng::Director::instance().runningScene();
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<FightScene*>(child)) return layer;
        return nullptr;
    }

    eng::Vec2 centreOf(const std::string& name) {
        eng::Node* found = nullptr;
        searchNode(fight->controller, name, found);
        EXPECT_NE(found, nullptr) << "the controller has no node called " << name;
        if (!found) return eng::Vec2(0, 0);
        const eng::Size size = found->getContentSize();
        return found->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }

    eng::HeadlessPlatform platform;
    FightScene* fight = nullptr;
};

TEST_P(InputLatencyTest, PressChangesTheStateInTheFrameItArrives) {
    const Press press = GetParam();
    eng::Director& director = eng::Director::instance();
    Hero* hero = fight->playerHero;

    // The finger goes down between frames; the touch waits for the input phase of the next frame.
    platform.touchBegan(1, centreOf(press.button));
    EXPECT_EQ(hero->getState(), READY) << "the touch acted before its frame";
    int delay = 0;
    director.stepFrame();
    while (hero->getState() != press.expected && delay < 10) {
        director.stepFrame();
        ++delay;
    }
    EXPECT_EQ(delay, 0) << "a press on \"" << press.button << "\" changed the hero to "
                        << heroStateName(press.expected) << " " << delay
                        << " frames after the frame it arrived in, expected 0 frames of delay (state now "
                        << heroStateName(hero->getState()) << ")";
    platform.touchEnded(1, centreOf(press.button));
    director.stepFrame();
}

INSTANTIATE_TEST_SUITE_P(ActionButtons, InputLatencyTest,
                         ::testing::Values(Press{"qingji", LIGHT_ATTACK}, Press{"zhongji", HEAVY_ATTACK},
                                           Press{"ti", KICK}, Press{"fangyu", DEFEND}),
                         [](const ::testing::TestParamInfo<Press>& info) {
                             return std::string(info.param.button);
                         });

}  // namespace
