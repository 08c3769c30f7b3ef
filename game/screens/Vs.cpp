// Vs: the opponent's draw or settling, the splash with its two sliding portraits, the sound and the
// change to the fight.
#include "game/screens/Vs.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Flow.h"
#include "game/core/Global.h"
#include "game/core/Trace.h"
#include "game/core/Versus.h"
#include "game/fight/FightScene.h"
#include "game/rules/Ladder.h"
#include "game/rules/Random48.h"

namespace {

// Settles which two heroes meet, shows them sliding in from both sides, and then starts the fight.
// init chooses one of three sources: the versus setup, a random draw for normal mode, or the
// challenge ladder. The last two write their result back to Global, so the choice outlasts this
// layer. All three end in buildSplash, whose action sequence on the player's portrait calls
// startFight; no input is needed.
const char* const kVsTag = "Vs";
constexpr float kPortraitScale = 1.5f;
constexpr float kNameScale = 0.9f;
constexpr float kPlayerHoldSeconds = 1.0f;
constexpr float kAiHoldSeconds = 1.5f;
// Opponents per challenge level 1..3 (level 4 is the boss alone).

}  // namespace

Vs* Vs::create() {
    auto* layer = new Vs();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* Vs::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (Vs* layer = Vs::create()) scene->addChild(layer);
    return scene;
}

bool Vs::init() {
    if (!eng::Layer::init()) return false;
    Global* global = Global::init();
    // An active versus setup comes before the challenge flag, and both of its heroes are taken as
    // picked, so the two players may have the same one.
    if (const versus::Setup& setup = versus::current(); setup.active)
        buildSplash(setup.heroes[0], setup.heroes[1], true);
    else if (global->isChallengeMode)
        playChallengeModVs();
    else
        playNormalModVs();
    if (global->isSoundEnable) eng::Audio::instance().playEffect(game::kSoundVersus);
    Trace::screen("Vs");
    return true;
}

// Changes heroId in place by a single step when it equals otherId; -1 stands for no hero and never
// clashes. Past the end of the twelve heroes it steps back by 8: a clash on 5 gives 6, and a clash
// on 11 gives 12, then 4.
void Vs::stopSameHero(int& heroId, int otherId) {
    if (otherId == -1) return;
    if (heroId != otherId) return;
    heroId += 1;
    if (heroId >= game::kPlayableHeroCount) heroId -= 8;
}

void Vs::playNormalModVs() {
    Global* global = Global::init();
    // The opponent is drawn by a generator of its own, seeded with the engine clock's seconds.
    Random48 random;
    // Only whole seconds go into the seed, so two draws within the same second start from the same
    // state.
    random.seed(eng::Clock::now().seconds);
    int drawn = random.below(game::kPlayableHeroCount);
    // A clash moves on to the next hero instead of drawing again, so that hero comes up for two
    // draws: with player hero 2, both 2 and 3 give 3.
    stopSameHero(drawn, global->playerHeroId);
    global->aiHeroId = drawn;
    buildSplash(global->playerHeroId, global->aiHeroId);
}

void Vs::playChallengeModVs() {
    const int playerId = FightScene::currentPlayerHeroId();
    buildSplash(playerId, getAiIdAndStopSameHero());
}

int Vs::getAiIdAndStopSameHero() {
    Global* global = Global::init();
    int32_t* opponents = global->challengeOpponents;
    const int level = global->challengeLevel;
    // The boss is returned as stored, without a comparison against the player's team.
    if (level == 4) return opponents[0];
    // A level outside 1 to 4 is logged, and the first entry is used so that the splash still has
    // an opponent.
    if (level < 1 || level > 4) {
        ENG_LOGE(kVsTag, "ChallengeLevel %d,Error!", level);
        return opponents[0];
    }
    const int count = ladder::opponentCount(level);
    for (int slot = 0; slot < count; ++slot) {
        // Beaten opponents are marked -1, so the first other entry is the next to fight: from -1,
        // 7, 3 the second slot is taken.
        if (opponents[slot] == -1) continue;
        // A reference into Global's table, so a hero moved by the checks below stays moved for
        // whoever reads the table next.
        int& opponent = opponents[slot];
        // The predecessor is always empty by now, so this never changes anything.
        if (slot > 0) stopSameHero(opponent, opponents[slot - 1]);
        stopSameHero(opponent, global->challengeTeam[2]);
        stopSameHero(opponent, global->challengeTeam[1]);
        stopSameHero(opponent, global->challengeTeam[0]);
        return opponent;
    }
    // Every opponent of the level is beaten: the fight would meet hero 0 (FightScene::getAiId).
    return 0;
}

void Vs::buildSplash(int playerId, int aiId, bool twoPlayers) {
    const eng::Size visible = eng::Director::instance().visibleSize();
    const float w = visible.width;
    const float h = visible.height;

    eng::Sprite* background = eng::Sprite::create(game::kVersusBackground);
    background->setAnchorPoint(eng::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background);

    // Pictures 1..6 look right, 7..13 left: each portrait is mirrored to look toward the other.
    eng::Sprite* player = eng::Sprite::create(game::heroPortraitPath(playerId));
    player->setName("playerPortrait");
    player->setScale(kPortraitScale);
    // Starts beyond the left edge at the height where it comes to rest, so the slide is purely
    // horizontal. The opponent does the same from the right.
    player->setPosition(-100, h / 3 - 30);
    // Picture numbers are ids plus one, so hero 5 (picture 6) already looks right on this side,
    // while hero 6 (picture 7) is mirrored.
    if (playerId + 1 > 6) player->setFlippedX(true);
    addChild(player);

    eng::Sprite* ai = eng::Sprite::create(game::heroPortraitPath(aiId));
    ai->setName("aiPortrait");
    ai->setScale(kPortraitScale);
    ai->setPosition(900, 2 * h / 3);
    if (aiId + 1 <= 6) ai->setFlippedX(true);
    addChild(ai);

    // Each name and style under its portrait, kept on the screen where the portrait comes to rest (a
    // child, it slides in with the portrait).
    auto nameUnder = [&](eng::Sprite* portrait, int id, eng::Vec2 rest, const char* name) {
        eng::Sprite* card = eng::Sprite::create(game::heroNamePath(id));
        if (!card) return;
        const float cw = card->getContentSize().width * kNameScale;
        const float ch = card->getContentSize().height * kNameScale;
        const float ph = portrait->getContentSize().height * kPortraitScale;
        // Half the portrait, a gap of 2 and half the card below the resting centre: with rest.y
        // 130, a portrait 150 high and a card 30 high, that is 130 - 75 - 2 - 15 = 38.
        eng::Vec2 at(rest.x, rest.y - ph / 2 - 2 - ch / 2);
        at.x = std::clamp(at.x, cw / 2 + 4, w - cw / 2 - 4);
        at.y = std::max(at.y, ch / 2 + 2);
        card->setName(name);
        // The card inherits the portrait's scale of 1.5, so 0.9 / 1.5 = 0.6 here shows it at 0.9
        // on the screen.
        card->setScale(kNameScale / kPortraitScale);
        const eng::Size local = portrait->getContentSize();
        // Turns the screen offset from the resting centre into the portrait's own coordinates,
        // which start at its corner and are unscaled. A card 92 below the centre on the screen
        // sits about 61 below it here.
        card->setPosition(local.width / 2 + (at.x - rest.x) / kPortraitScale,
                          local.height / 2 + (at.y - rest.y) / kPortraitScale);
        portrait->addChild(card);
    };
    nameUnder(player, playerId, eng::Vec2(w / 6, h / 3 - 30), "playerName");
    nameUnder(ai, aiId, eng::Vec2(5 * w / 6, 2 * h / 3), "aiName");
    // Two people: whose hero is whose, over each portrait, kept on the screen.
    auto tagOver = [&](eng::Sprite* portrait, const char* picture, eng::Vec2 rest, const char* name) {
        eng::Sprite* tag = eng::Sprite::create(picture);
        if (!tag) return;
        const float tw = tag->getContentSize().width;
        const float th = tag->getContentSize().height;
        const float ph = portrait->getContentSize().height * kPortraitScale;
        const float x = std::clamp(rest.x, tw / 2 + 4, w - tw / 2 - 4);
        // Sits on the portrait's top edge unless that would leave the screen: with rest.y 320, a
        // portrait 150 high and a tag 20 high it is at 405, and on a screen 480 high it could go
        // no higher than 468.
        const float y = std::min(rest.y + ph / 2 + th / 2, h - th / 2 - 2);
        tag->setName(name);
        // Undoes the inherited scale, so the tag appears at its picture's own size, as the sizes
        // used above assume.
        tag->setScale(1 / kPortraitScale);
        const eng::Size local = portrait->getContentSize();
        tag->setPosition(local.width / 2 + (x - rest.x) / kPortraitScale,
                         local.height / 2 + (y - rest.y) / kPortraitScale);
        portrait->addChild(tag);
    };
    if (twoPlayers) {
        tagOver(player, game::kPlayer1TagPicture, eng::Vec2(w / 6, h / 3 - 30), "player1Tag");
        tagOver(ai, game::kPlayer2TagPicture, eng::Vec2(5 * w / 6, 2 * h / 3), "player2Tag");
    }

    // A MoveBy of zero distance serves as a pause, so the fight starts one second after the
    // portrait arrives. This sequence alone carries the callback; a second one on the opponent
    // would ask for the fight twice.
    player->runAction(eng::Sequence::create({eng::MoveTo::create(kSlideSeconds, eng::Vec2(w / 6, h / 3 - 30)),
                                             eng::MoveBy::create(kPlayerHoldSeconds, eng::Vec2(0, 0)),
                                             eng::CallFunction::create([this] { startFight(); })}));
    // Slides for the same time but holds half a second longer, so the opponent's sequence is still
    // running when the player's one calls startFight.
    ai->runAction(eng::Sequence::create({eng::MoveTo::create(kSlideSeconds, eng::Vec2(5 * w / 6, 2 * h / 3)),
                                         eng::MoveBy::create(kAiHoldSeconds, eng::Vec2(0, 0))}));
}

void Vs::startFight() {
    flow::go(Screen::Versus, Screen::Fight);
}
