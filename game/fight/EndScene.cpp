// EndScene: the result layouts, their sounds and widgets, the star animation, the unlock pictures,
// the buttons and the level pass.
#include "game/fight/EndScene.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Flow.h"
#include "game/core/Global.h"
#include "game/core/ToolJni.h"
#include "game/core/Trace.h"
#include "game/core/Versus.h"

namespace {

const char* const kEndSceneTag = "EndScene";

struct ModeAssets {
    const char* layout;
    const char* sound;
};
constexpr ModeAssets kModes[] = {
    {game::kChallengeFailureLayout, game::kSoundFailure}, {game::kChallengePassLayout, game::kSoundVictory},
    {game::kChallengeWinLayout, game::kSoundVictory},     {game::kNormalFailureLayout, game::kSoundFailure},
    {game::kNormalWinLayout, game::kSoundVictory},        {game::kVersusResultLayout, game::kSoundVictory},
    {game::kVersusResultLayout, game::kSoundVictory},     {game::kVersusResultLayout, game::kSoundFailure},
};
static_assert(sizeof(kModes) / sizeof(kModes[0]) == VERSUS_DRAW + 1);

// The two heroes each of the levels 1..3 unlocks: their portrait pictures (hero id + 1).
struct LevelUnlock {
    bool Global::*lock1;
    bool Global::*lock2;
    int picture1;
    int picture2;
};
constexpr LevelUnlock kUnlocks[3] = {
    {&Global::heroLock2, &Global::heroLock4, 2, 4},
    {&Global::heroLock9, &Global::heroLock10, 9, 10},
    {&Global::heroLock11, &Global::heroLock12, 11, 12},
};

void changeScene(Screen next) {
    flow::go(Screen::Result, next);
}

}  // namespace

EndScene* EndScene::myCreate(ENDSCENEMOD mode, int score, int maxComboNum) {
    auto* layer = new EndScene();
    layer->mode = mode;
    layer->score = score;
    layer->maxComboNum = maxComboNum;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

EndScene::~EndScene() = default;

bool EndScene::init() {
    if (!eng::Layer::init()) return false;
    Global* global = Global::init();

    if (mode >= CHALLENGE_FAILURE && mode <= VERSUS_DRAW) {
        const ModeAssets& assets = kModes[mode];
        // The result sounds follow the music switch, not the sound switch.
        if (global->isBgMusicEnable) eng::Audio::instance().playEffect(assets.sound);
        rootWidget = eng::LayoutReader::load(assets.layout);
        // A missing layout is logged by the reader; placeholders keep the screen working.
        if (!rootWidget) rootWidget = eng::Widget::create();
        addChild(rootWidget);

        switch (mode) {
            case CHALLENGE_FAILURE: {
                // "Game over" once the last team hero has fallen, else "you lost" and the next hero.
                eng::Widget* gameOver = rootWidget->findWidget("gameOver");
                eng::Widget* youLost = rootWidget->findWidget("youLost");
                if (global->challengeTeam[2] == -1)
                    youLost->setVisible(false);
                else
                    gameOver->setVisible(false);
                attachButton("continue", kTagContinue);
                break;
            }
            case CHALLENGE_PASS:
                getStars();
                showUnlocks();
                attachButton("continue", kTagPassContinue);
                break;
            case CHALLENGE_WIN:
                getStars();
                showCombo();
                attachButton("continue", kTagContinue);
                break;
            case NORMAL_FAILURE:
                attachButton("restart", kTagRestart);
                attachButton("menu", kTagMenu);
                break;
            case NORMAL_WIN:
                getStars();
                showCombo();
                attachButton("menu", kTagMenu);
                break;
            case VERSUS_PLAYER1:
            case VERSUS_PLAYER2:
            case VERSUS_DRAW: {
                // One layout, three titles on the same spot: the one that applies stays.
                const char* titles[] = {"player1Wins", "player2Wins", "draw"};
                for (int i = 0; i < 3; ++i)
                    rootWidget->findWidget(titles[i])->setVisible(i == mode - VERSUS_PLAYER1);
                if (versus::current().online) {
                    // Online there is no rematch: each game goes back through its menus.
                    rootWidget->findWidget("rematch")->setVisible(false);
                    rootWidget->findWidget("menu")->setPositionX(400);
                } else {
                    attachButton("rematch", kTagRematch);
                }
                attachButton("menu", kTagMenu);
                break;
            }
        }
    }

    ToolJni::init()->sendMessage("Game Over", 7);
    Trace::screen("EndScene", {{"mode", endSceneModName(mode)}, {"score", score}, {"combo", maxComboNum}});
    return true;
}

void EndScene::attachButton(const char* name, int tag) {
    eng::Widget* button = rootWidget->findWidget(name);
    button->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { ButtonTouchCallBack(sender, type); });
    button->setTag(tag);
}

void EndScene::showCombo() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", maxComboNum);
    rootWidget->find<eng::DigitLabel>("comboNum")->setText(text);
}

void EndScene::showUnlocks() {
    // Decided before LevelPass clears the locks: the pictures show what this pass is about to unlock,
    // and only while both heroes of the level are still locked.
    Global* global = Global::init();
    eng::ImageView* first = rootWidget->find<eng::ImageView>("unlockHero1");
    eng::ImageView* second = rootWidget->find<eng::ImageView>("unlockHero2");
    first->setScale(0.6f);
    second->setScale(0.6f);
    const int level = global->challengeLevel;
    if (level >= 1 && level <= 3) {
        const LevelUnlock& unlock = kUnlocks[level - 1];
        if (global->*unlock.lock1 && global->*unlock.lock2) {
            first->loadTexture(game::portraitPath(unlock.picture1));
            second->loadTexture(game::portraitPath(unlock.picture2));
        } else {
            first->setVisible(false);
            second->setVisible(false);
        }
    } else if (level == 4) {
        first->setVisible(false);
        second->setVisible(false);
    }
}

void EndScene::getStars() {
    eng::Widget* stars[3] = {rootWidget->findWidget("stars1"), rootWidget->findWidget("stars2"),
                             rootWidget->findWidget("stars3")};
    if (score < 1 || score > 3) return;
    for (int i = 0; i < 3; ++i) {
        if (i < score)
            StarsAction(stars[i]);
        else
            stars[i]->setVisible(false);
    }
}

void EndScene::StarsAction(eng::Widget* star) {
    star->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0, 8.0f), eng::FadeTo::create(0, 0),
         eng::Parallel::create({eng::ScaleTo::create(1.0f, 0.8f), eng::FadeIn::create(0.5f)})}));
}

void EndScene::ButtonTouchCallBack(eng::Widget* sender, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    // Cuts the victory or failure sound.
    eng::Audio::instance().stopAllEffects();
    applyPass();

    Global* global = Global::init();
    switch (sender->getTag()) {
        case kTagContinue:
            if (global->challengeTeam[2] == -1)
                changeScene(Screen::MainMenu);
            else
                changeScene(Screen::Versus);
            break;
        case kTagPassContinue:
            // Also after passing level 3: straight to the challenge select, with no main menu (its
            // music and host message) built in between.
            changeScene(Screen::ChallengeSelect);
            break;
        case kTagMenu:
            changeScene(Screen::MainMenu);
            break;
        case kTagRestart:
            changeScene(Screen::Versus);
            break;
        case kTagRematch:
            // The same two picks: straight back into a fight.
            changeScene(Screen::Fight);
            break;
        default:
            break;
    }
}

void EndScene::applyPass() {
    if (mode != CHALLENGE_PASS || isPassApplied) return;
    isPassApplied = true;
    LevelPass();
}

void EndScene::LevelPass() {
    Global* global = Global::init();
    const int level = global->challengeLevel;
    if (level >= 1 && level <= 3) {
        global->challengeLevel = level + 1;
        global->*kUnlocks[level - 1].lock1 = false;
        global->*kUnlocks[level - 1].lock2 = false;
        global->saveData();
    } else if (level == 4) {
        // The boss is beaten: the challenge starts over at level 1, also after a restart.
        global->challengeLevel = 1;
        global->saveData();
    } else {
        ENG_LOGE(kEndSceneTag, "ChallengeLevel %d,Error!", level);
    }
    for (int32_t& slot : global->challengeTeam) slot = -1;
}
