// The training hall: the picked hero, the on-screen controller and a wooden dummy to push about.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/core/FightProbe.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng
class ControllerScene;
class Hero;

// Normal mode passes through here after the hero select; the controller's "fight" button leads on to the
// versus screen. No opponent, no bars: attacks that reach the dummy push it along the hall, and the
// special is always charged. The help pictures blink on the very first visit only.
class TrainingScene : public eng::Layer, public FightProbe {
public:
    static TrainingScene* create();
    // A new scene holding a new training layer.
    static eng::Scene* scene();

    ~TrainingScene() override;
    bool init() override;
    // Leaving the hall lets go of the runner's probe and stops the hall's ambience.
    void onExit() override;

    // FightProbe: the hero in the runner's dumps as "player"; `set player.hp` and the like need a fight.
    void addToDump(nlohmann::ordered_json& line) override;
    bool setFighterValue(const std::string& who, const std::string& field, float value,
                         std::string& error) override;
    // Refills the special, returns the hero to its stance and pushes the dummy.
    void update(float dt) override;

    // The dummy's hit rectangle on the screen: from 90 points left of its centre, at its centre's height,
    // 1.4 times as wide as the dummy picture and as high.
    eng::Rect getMuZhuangBoundingBox();

    // The layer's children (owned by the node tree); the dummy lives inside the background.
    eng::Sprite* bg = nullptr;
    ControllerScene* controller = nullptr;
    Hero* hero = nullptr;
    eng::Sprite* muZhuang = nullptr;

protected:
    TrainingScene() = default;
};
