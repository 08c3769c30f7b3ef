// TrainingScene: the hall's set-up, the first-visit help pictures and the per-frame dummy pushes.
// Limits: the dummy has no bounds and never falls.
#include "game/screens/TrainingScene.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Ambience.h"
#include "game/core/Global.h"
#include "game/core/ToolJni.h"
#include "game/core/Trace.h"
#include "game/fight/ControllerScene.h"
#include "game/fighters/FighterDump.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"

namespace {
// Points the dummy moves per frame of contact with an attack, or ahead of a special.
constexpr float kPush = 5;
}  // namespace

// A failed init deletes the half-built layer and gives null. On success the layer is autoreleased,
// so it lives on only if the caller adds it to a parent, as scene() does.
TrainingScene* TrainingScene::create() {
    auto* layer = new TrainingScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* TrainingScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer could not be made, the result is still a scene, just an empty one.
    if (TrainingScene* layer = TrainingScene::create()) scene->addChild(layer);
    return scene;
}

TrainingScene::~TrainingScene() {
    // The comparison keeps a probe that another screen has registered since. The check is made
    // here as well as in onExit so that no pointer to a destroyed layer stays behind.
    if (Trace::fightProbe() == this) Trace::setFightProbe(nullptr);
}

void TrainingScene::onExit() {
    if (Trace::fightProbe() == this) Trace::setFightProbe(nullptr);
    Ambience::leave(this);
    eng::Layer::onExit();
}

void TrainingScene::addToDump(nlohmann::ordered_json& line) {
    if (hero) line["player"] = fighterDump(*hero);
}

// Refuses every request and ignores the value: "player" and "hp" give the error "player.hp needs a
// running fight".
bool TrainingScene::setFighterValue(const std::string& who, const std::string& field, float,
                                    std::string& error) {
    // As without a probe: the hall's hero has no health or energy worth setting.
    error = who + "." + field + " needs a running fight";
    return false;
}

bool TrainingScene::init() {
    if (!eng::Layer::init()) return false;
    Global* global = Global::init();

    bg = eng::Sprite::create(game::kTrainingBackground);
    addChild(bg);
    bg->setAnchorPoint(eng::Vec2(0, 0));
    bg->setPosition(-20, 0);

    hero = Hero::myCreate(global->playerHeroId);
    addChild(hero);
    hero->changeState(READY);
    hero->setPosition(50, -40);

    muZhuang = eng::Sprite::create(game::kTrainingDummy);
    bg->addChild(muZhuang);
    muZhuang->setPosition(650, 150);

    controller = ControllerScene::create();
    if (!controller) return false;
    addChild(controller);
    controller->setBg(bg);
    controller->setHero(hero);

    if (!global->isFirstTime) {
        for (eng::Node* picture : {static_cast<eng::Node*>(controller->guideMoveIntroduce),
                                   static_cast<eng::Node*>(controller->guideAtkIntroduce)}) {
            // The blinking has to stop first, or it could turn the picture visible again after it
            // is hidden.
            picture->stopAllActions();
            picture->setVisible(false);
        }
    }
    // Saved at once: leaving during the first visit still counts as a visit.
    global->isFirstTime = false;
    global->saveData();

    scheduleUpdate();
    ToolJni::init()->sendMessage("Enter TrainingScene", 3);
    // Registered only after the last failing return, so a layer that create() deletes never
    // becomes the probe.
    Trace::setFightProbe(this);
    Trace::screen("TrainingScene");
    Ambience::enter(this, game::kAmbienceTraining);
    return true;
}

void TrainingScene::update(float) {
    hero->isMpBox1Full = true;

    const HEROSTATE state = hero->getState();
    // Crouching, defending and lying knocked down outlast their animation; any other state falls
    // back to READY once its animation ends.
    if (!hero->herosAnim->isPlaying() && state != CROUCH && state != DEFEND && state != KNOCKDOWN) {
        hero->changeState(READY);
        hero->isAtkDone = false;
    }

    // Read again because the step above may have changed it: an attack whose animation has just
    // ended no longer pushes.
    const HEROSTATE now = hero->getState();
    const bool attacking =
        now == KICK || now == LIGHT_ATTACK || now == AIR_KICK || now == CROUCH_STRIKE || now == HEAVY_ATTACK;
    // The hero's box is in this layer's space, the dummy's on the screen.
    const eng::Rect reach = getNodeToWorldTransform().applyToRect(hero->getAtkBoundingBox());
    // The push repeats on each frame of contact, so 10 frames move the dummy 50 points, in the
    // direction the hero faces.
    if (attacking && reach.intersectsRect(getMuZhuangBoundingBox()))
        muZhuang->setPositionX(muZhuang->getPositionX() + (hero->isFacingRight ? kPush : -kPush));

    // The dummy's x is measured in the background, so the hero's position goes through world space
    // to be comparable with it.
    const eng::Vec2 h = bg->convertToNodeSpace(convertToWorldSpace(hero->getPosition()));
    // No contact is needed here: the special pushes at any distance while the dummy is ahead.
    // SPECIAL is not among the attacks above, so the two pushes never add up in one frame.
    if (hero->getState() == SPECIAL) {
        const float x = muZhuang->getPositionX();
        if (hero->isFacingRight && x > h.x)
            muZhuang->setPositionX(x + kPush);
        else if (!hero->isFacingRight && x < h.x)
            muZhuang->setPositionX(x - kPush);
    }
}

// Only the corner is converted; the size stays in background units. With the dummy at (650, 150),
// the background at (-20, 0) and nothing scaled or moved, the corner is (540, 150); a picture 100
// wide gives a box 140 wide.
eng::Rect TrainingScene::getMuZhuangBoundingBox() {
    const eng::Vec2 origin =
        bg->convertToWorldSpace(eng::Vec2(muZhuang->getPositionX() - 90, muZhuang->getPositionY()));
    const eng::Size dummy = muZhuang->getBoundingBox().size;
    return eng::Rect(origin, eng::Size(dummy.width * 7 / 5, dummy.height));
}
