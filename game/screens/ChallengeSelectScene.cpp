// ChallengeSelectScene: team building for challenge mode and the start of the current level.
#include "game/screens/ChallengeSelectScene.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Flow.h"
#include "game/core/Global.h"
#include "game/core/ToolJni.h"
#include "game/core/Trace.h"
#include "game/fighters/HerosAnim.h"
#include "game/rules/Ladder.h"
#include "game/screens/ParsingMap.h"
#include "game/screens/SelectScene.h"

namespace {
const char* const kChallengeSelectSceneTag = "ChallengeSelect";
constexpr int kSlots = 3;
constexpr float kSlotScale = 0.7f;
// Opponents per level (levels 1..4), in the order of Global::challengeLevelTeams.
// The level's title and its opponents' portraits, on the left of the pedestal's panel.
constexpr float kLevelTitleX = 580, kLevelTitleY = 452;
constexpr float kOpponentX = 545, kOpponentTopY = 410, kOpponentStep = 44, kOpponentSize = 42;
}  // namespace

ChallengeSelectScene* ChallengeSelectScene::create() {
    auto* layer = new ChallengeSelectScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* ChallengeSelectScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (ChallengeSelectScene* layer = ChallengeSelectScene::create()) scene->addChild(layer);
    return scene;
}

bool ChallengeSelectScene::init() {
    if (!eng::Layer::init()) return false;
    heroShow = nullptr;
    Global* global = Global::init();
    global->isChallengeMode = true;
    // The slots are drawn empty and only empty entries take a hero, so the team starts empty too: a hero
    // left from an earlier visit would otherwise block its slot unseen, yet count for Play.
    for (int32_t& member : global->challengeTeam) member = -1;

    parsingMap = ParsingMap::getInit();
    addChild(parsingMap);

    eng::Menu* menu = eng::Menu::create();
    addChild(menu);
    menu->setPosition(0, 0);

    SelectScene::addTouXiang(menu, parsingMap, [this](eng::Ref* sender) { touchTouXiang(sender); });

    eng::ImageButton** slots[kSlots] = {&teamSlot1, &teamSlot2, &teamSlot3};
    for (int k = 0; k < kSlots; ++k) {
        // teamPoints always holds three entries.
        const eng::Vec2 at = ParsingMap::position(parsingMap->teamPoints[k]);
        *slots[k] =
            SelectScene::addMenuButton(menu, kEmptySlotPicture, "slot" + std::to_string(k + 1), kSlotScale,
                                       at, [this](eng::Ref* sender) { touchQuXiao(sender); });
        (*slots[k])->setTag(kFirstSlotTag + k);
    }

    SelectScene::addMenuButton(menu, game::kPlayButton, "play", SelectScene::kMenuButtonScale,
                               ParsingMap::position(parsingMap->playPoint),
                               [this](eng::Ref* sender) { Play(sender); });
    SelectScene::addMenuButton(menu, game::kBackButton, "back", SelectScene::kMenuButtonScale,
                               ParsingMap::position(parsingMap->backPoint),
                               [this](eng::Ref* sender) { Back(sender); });

    addLevelPreview();

    SelectScene::playSelectMusic();
    ToolJni::init()->sendMessage("Enter ChallengeSelect", 2);
    Trace::screen("ChallengeSelectScene");
    return true;
}

void ChallengeSelectScene::addLevelPreview() {
    Global* global = Global::init();
    const int level = global->challengeLevel;
    if (level < 1 || level > game::kChallengeLevels) return;
    // Pictures, not buttons: they take no taps and no focus. The level's title on the top left of the
    // pedestal's panel, its opponents in a column beneath it, clear of the preview.
    eng::Sprite* title = eng::Sprite::create(game::challengeLevelPicture(level));
    title->setPosition(kLevelTitleX, kLevelTitleY);
    addChild(title);
    for (int i = 0; i < ladder::opponentCount(level); ++i) {
        const int id = global->challengeLevelTeams[level - 1][i];
        if (id < 0 || id >= game::kHeroCount) continue;
        eng::Sprite* frame = eng::Sprite::create(game::kPortraitFramePicture);
        eng::Sprite* face = eng::Sprite::create(game::heroPortraitPath(id));
        const eng::Vec2 at(kOpponentX, kOpponentTopY - float(i) * kOpponentStep);
        frame->setPosition(at);
        frame->setScale(kOpponentSize / 84.0f);
        face->setPosition(at);
        face->setScale(kOpponentSize * 0.86f / 128.0f);
        addChild(frame);
        addChild(face);
    }
}

void ChallengeSelectScene::touchTouXiang(eng::Ref* sender) {
    SelectScene::playPressSound();
    const eng::Vec2 spot = SelectScene::previewSpot(parsingMap);
    const int id = static_cast<eng::Node*>(sender)->getTag();
    switch (SelectScene::pickOf(id)) {
        case SelectScene::Pick::Unlocked:
            SelectScene::showPreview(this, heroShow, id, spot, true);
            Global::init()->playerHeroId = id;
            ShowTouXiang(id);
            break;
        case SelectScene::Pick::Locked:
            // A locked hero never joins the team.
            SelectScene::removePreview(heroShow);
            break;
        case SelectScene::Pick::NoHero:
            break;
    }
}

void ChallengeSelectScene::ShowTouXiang(int heroId) {
    int32_t* team = Global::init()->challengeTeam;
    // The first free slot takes the hero, unless one of the others already holds it.
    for (int k = 0; k < kSlots; ++k) {
        if (team[k] != -1) continue;
        if (team[(k + 1) % kSlots] == heroId || team[(k + 2) % kSlots] == heroId) continue;
        slot(k)->setNormalImage(SelectScene::touXiangPicture(heroId + 1));
        team[k] = heroId;
        return;
    }
}

void ChallengeSelectScene::touchQuXiao(eng::Ref* sender) {
    const int k = static_cast<eng::Node*>(sender)->getTag() - kFirstSlotTag;
    if (k < 0 || k >= kSlots) return;
    slot(k)->setNormalImage(kEmptySlotPicture);
    Global::init()->challengeTeam[k] = -1;
}

eng::Vec2 ChallengeSelectScene::resetHeroShowPoint(int heroId, eng::Vec2 point) {
    return SelectScene::resetHeroShowPoint(heroId, point);
}

void ChallengeSelectScene::Play(eng::Ref*) {
    Global* global = Global::init();
    for (int32_t member : global->challengeTeam)
        if (member == -1) return;  // the team is not complete yet
    const int level = global->challengeLevel;
    if (level >= 1 && level <= ladder::kLevels) {
        for (int i = 0; i < ladder::opponentCount(level); ++i)
            global->challengeOpponents[i] = global->challengeLevelTeams[level - 1][i];
    } else {
        ENG_LOGE(kChallengeSelectSceneTag, "ChallengeLevel %d,Error!", level);
    }
    eng::Audio::instance().stopMusic();
    flow::go(Screen::ChallengeSelect, Screen::Versus);
}

void ChallengeSelectScene::Back(eng::Ref*) {
    // A normal-mode match started from the menu must not read the (empty) challenge team.
    Global::init()->isChallengeMode = false;
    eng::Audio::instance().stopMusic();
    flow::go(Screen::ChallengeSelect, Screen::MainMenu);
}

eng::ImageButton* ChallengeSelectScene::slot(int index) const {
    eng::ImageButton* const slots[kSlots] = {teamSlot1, teamSlot2, teamSlot3};
    return slots[index];
}
