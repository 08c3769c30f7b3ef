// SelectScene: the normal-mode hero select and the grid helpers both select screens use.
#include "game/screens/SelectScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Flow.h"
#include "game/core/Global.h"
#include "game/core/Lobby.h"
#include "game/core/ToolJni.h"
#include "game/core/Trace.h"
#include "game/core/Versus.h"
#include "game/fighters/HerosAnim.h"
#include "game/screens/ParsingMap.h"
#include "game/screens/PickFrame.h"

namespace {
// Builds the hero select for normal, versus and online play, and supplies the static grid and
// preview helpers. init lays the map, the menu and the pick frame over each other, using the map's
// points for the buttons. A portrait touch then records a pick, in Global for normal mode and in
// _candidate for the other two, and Play or Back acts on it. Both test _online first, then
// _versus, and fall through to normal mode. The mode flags must be set before init runs, because
// init reads them.
const char* const kStance = "zhunbei";
// The hero's name and style show this far below the preview spot, under the pedestal; the name alone
// higher, just under the pedestal's disc.
constexpr float kNameDrop = 112.0f;
constexpr float kLabelDrop = 66.0f;
}  // namespace

SelectScene* SelectScene::create(bool versusPicks) {
    auto* layer = new SelectScene();
    // Set before init, which reads it to decide whether to show whose pick it is.
    layer->_versus = versusPicks;
    if (!layer->init()) {
        // The layer is not in the autorelease pool yet, so a failed init has to delete it by hand.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* SelectScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (SelectScene* layer = SelectScene::create()) scene->addChild(layer);
    return scene;
}

eng::Scene* SelectScene::versusScene() {
    eng::Scene* scene = eng::Scene::create();
    if (SelectScene* layer = SelectScene::create(true)) scene->addChild(layer);
    return scene;
}

eng::Scene* SelectScene::onlineScene() {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new SelectScene();
    // Built by hand instead of through create, because _online must be set before init looks up
    // the lobby. If init fails, the caller still gets a scene, just an empty one.
    layer->_online = true;
    if (!layer->init()) {
        delete layer;
        return scene;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

bool SelectScene::init() {
    if (!eng::Layer::init()) return false;
    heroShow = nullptr;

    parsingMap = ParsingMap::getInit();
    // Added first, so that the buttons and the frame are drawn over the map.
    addChild(parsingMap);

    eng::Menu* menu = eng::Menu::create();
    addChild(menu);
    menu->setPosition(0, 0);

    addTouXiang(menu, parsingMap, [this](eng::Ref* sender) { touchTouXiang(sender); });
    addMenuButton(menu, game::kPlayButton, "play", kMenuButtonScale,
                  ParsingMap::position(parsingMap->playPoint), [this](eng::Ref* sender) { Play(sender); });
    addMenuButton(menu, game::kBackButton, "back", kMenuButtonScale,
                  ParsingMap::position(parsingMap->backPoint), [this](eng::Ref* sender) { Back(sender); });
    pickFrame = PickFrame::create();
    addChild(pickFrame);

    playSelectMusic();
    ToolJni::init()->sendMessage("Enter NormalSelect", 1);
    // The versus picks' screen event says whose pick it is; online, the side this game plays.
    const online::Lobby* lobby = _online ? online::lobby() : nullptr;
    // Seats count from 1 and _picking from 0, so seat 2 gives _picking 1 and player 2's picture.
    // Without a seat the screen is traced like the normal select.
    if (lobby && lobby->seat() > 0) _picking = lobby->seat() - 1;
    if (_versus || (lobby && lobby->seat() > 0))
        showWhosePick();
    else
        Trace::screen("SelectScene");
    return true;
}

// The sound plays before the hero is checked, so locked portraits click too. Only an unlocked hero
// changes the pick and moves the frame; after a locked touch the frame stays on the earlier
// portrait, which is still the pick.
void SelectScene::touchTouXiang(eng::Ref* sender) {
    playPressSound();
    const eng::Vec2 spot = previewSpot(parsingMap);
    const int id = static_cast<eng::Node*>(sender)->getTag();
    switch (pickOf(id)) {
        case Pick::Unlocked:
            showPreview(this, heroShow, id, spot);
            // Versus and online picks stay provisional until Play. Normal mode writes Global at
            // once, so its Play has nothing left to store.
            if (_versus || _online)
                _candidate = id;
            else
                Global::init()->playerHeroId = id;
            pickFrame->setTarget(static_cast<eng::Node*>(sender));
            break;
        case Pick::Locked:
            // The previous pick stays; only the preview goes.
            removePreview(heroShow);
            break;
        case Pick::NoHero:
            break;
    }
}

// The point is a copy, so the caller's spot stays as it was. With a spot at y 200, hero 7 stands
// at 180 and hero 3 at 215; an id not listed stays at 200.
eng::Vec2 SelectScene::resetHeroShowPoint(int heroId, eng::Vec2 point) {
    // Some skeletons stand higher or lower in their files than the others.
    switch (heroId) {
        case 2:
            point.y -= 15;
            break;
        case 3:
            point.y += 15;
            break;
        case 5:
            point.y += 15;
            break;
        case 7:
            point.y -= 20;
            break;
        case 9:
            point.y += 10;
            break;
        default:
            break;
    }
    return point;
}

void SelectScene::Play(eng::Ref*) {
    if (_online) {
        eng::Audio::instance().stopMusic();
        // A candidate of -1 means that no portrait was touched, and hero 0 is sent. The pick is
        // handed over before the screen changes, so the lobby has it when the online page follows.
        if (online::Lobby* lobby = online::lobby()) lobby->pick(_candidate < 0 ? 0 : _candidate);
        flow::go(Screen::OnlineSelect, Screen::Online);
        return;
    }
    if (_versus) {
        versus::Setup& setup = versus::current();
        setup.heroes[_picking] = _candidate < 0 ? 0 : _candidate;
        // Player 1's pick does not leave the screen: the same layer is reset for player 2.
        // Clearing _candidate keeps the first pick from passing to the second player. If player 1
        // touches hero 5 and player 2 touches nothing, heroes becomes 5 and 0.
        if (_picking == 0) {
            _picking = 1;
            _candidate = -1;
            removePreview(heroShow);
            pickFrame->setTarget(nullptr);
            showWhosePick();
            return;
        }
        eng::Audio::instance().stopMusic();
        flow::go(Screen::VersusSelect, Screen::Versus);
        return;
    }
    // Whatever hero was picked last (0 when none was) goes on to training.
    eng::Audio::instance().stopMusic();
    flow::go(Screen::NormalSelect, Screen::Training);
}

void SelectScene::showWhosePick() {
    // The picture of the previous turn goes first, or the two would lie on top of each other.
    if (_whosePick) _whosePick->removeFromParent();
    _whosePick = eng::Sprite::create(_picking == 0 ? game::kPlayer1PickPicture : game::kPlayer2PickPicture);
    if (!_whosePick) return;
    _whosePick->setName("whosePick");
    // Over the heading between Back and Play.
    const eng::Vec2 back = ParsingMap::position(parsingMap->backPoint);
    const eng::Vec2 play = ParsingMap::position(parsingMap->playPoint);
    // Halfway between the buttons at Play's height: with Back at x 100 and Play at x 700 it stands
    // at x 400.
    _whosePick->setPosition((back.x + play.x) / 2, play.y);
    addChild(_whosePick);
    // The trace counts players from 1, so _picking 0 is reported as 1.
    Trace::screen("SelectScene", nlohmann::ordered_json{{"picking", _picking + 1}});
}

void SelectScene::Back(eng::Ref*) {
    if (_online) {
        eng::Audio::instance().stopMusic();
        // The lobby is told before the page changes, so that the online page does not go on
        // waiting for this game.
        if (online::Lobby* lobby = online::lobby()) lobby->cancel();
        flow::go(Screen::OnlineSelect, Screen::Online);
        return;
    }
    if (_versus) {
        // Going back one turn undoes what Play stored: player 1's slot returns to -1 and the
        // preview, frame and candidate are cleared. The music plays on because the screen stays.
        if (_picking == 1) {
            versus::current().heroes[0] = -1;
            _picking = 0;
            _candidate = -1;
            removePreview(heroShow);
            pickFrame->setTarget(nullptr);
            showWhosePick();
            return;
        }
        eng::Audio::instance().stopMusic();
        flow::go(Screen::VersusSelect, Screen::MainMenu);
        return;
    }
    // Touches write Global directly, so leaving without playing has to put the default hero back.
    Global::init()->playerHeroId = 0;
    eng::Audio::instance().stopMusic();
    flow::go(Screen::NormalSelect, Screen::MainMenu);
}

std::string SelectScene::touXiangPicture(int picture) {
    return game::portraitPath(picture);
}

SelectScene::Pick SelectScene::pickOf(int id) {
    // Which heroes can be locked is Global's table; ids past the roster are no hero (and not asked about).
    if (id < 0 || id >= kPlayableHeroes) return Pick::NoHero;
    return Global::init()->isHeroLock(id) ? Pick::Locked : Pick::Unlocked;
}

void SelectScene::addTouXiang(eng::Menu* menu, const ParsingMap* map,
                              const eng::ImageButton::Callback& onTouch) {
    // size() is unsigned, so on an empty list size() - 1 would wrap to a huge number, the minimum
    // would be twelve, and the loop would read past the end.
    if (map->heroPoints.empty()) return;
    // The last point is the preview spot; the roster has twelve playable heroes, so a map with more
    // points gets no portraits beyond them.
    const size_t portraits = std::min<size_t>(map->heroPoints.size() - 1, kPlayableHeroes);
    Global* global = Global::init();
    for (size_t i = 0; i < portraits; ++i) {
        const int id = static_cast<int>(i);
        // The lock is read once here for the picture and again by pickOf at the touch. Hero 4
        // shows picture 5 when unlocked and picture 13 when locked.
        const int picture = global->isHeroLock(id) ? kLockPicture : id + 1;
        eng::ImageButton* portrait =
            addMenuButton(menu, touXiangPicture(picture), "hero" + std::to_string(id), kPortraitScale,
                          ParsingMap::position(map->heroPoints[i]), onTouch);
        // touchTouXiang reads the hero id back from this tag, so the tag must stay equal to the
        // index in the roster.
        portrait->setTag(id);
    }
}

// The returned pointer is for further setup only, such as the portrait's tag; the button belongs
// to the menu.
eng::ImageButton* SelectScene::addMenuButton(eng::Menu* menu, const std::string& picture,
                                             const std::string& name, float scale, eng::Vec2 point,
                                             eng::ImageButton::Callback callback) {
    eng::ImageButton* button = eng::ImageButton::create(picture, picture, std::move(callback));
    button->setName(name);
    menu->addChild(button);
    button->setScale(scale);
    button->setPosition(point);
    return button;
}

eng::Vec2 SelectScene::previewSpot(const ParsingMap* map) {
    return map->heroPoints.empty() ? eng::Vec2(0, 0) : ParsingMap::position(map->heroPoints.back());
}

void SelectScene::showPreview(eng::Layer* layer, HerosAnim*& heroShow, int heroId, eng::Vec2 spot,
                              bool nameOnly) {
    // heroShow is a reference to the caller's pointer, so the old preview is taken off the layer
    // before the pointer is overwritten; otherwise it would stay on screen with nothing left to
    // remove it by.
    removePreview(heroShow);
    heroShow = HerosAnim::create(heroId);
    layer->addChild(heroShow);  // after the menu, so it stands above the buttons
    heroShow->setPosition(resetHeroShowPoint(heroId, spot));
    heroShow->play(kStance, -1, -1);
    // A child of the preview, so it goes with it; placed by the spot, whatever the hero's own offset.
    const std::string picture = nameOnly ? game::heroNameLabelPath(heroId) : game::heroNamePath(heroId);
    if (eng::Sprite* name = eng::Sprite::create(picture)) {
        name->setName("heroName");
        heroShow->addChild(name);
        const eng::Vec2 at(spot.x, spot.y - (nameOnly ? kLabelDrop : kNameDrop));
        // The conversion depends on where the preview stands, so it has to follow addChild and
        // setPosition. It cancels the hero's own offset: for a spot at y 200, hero 7 stands at 180
        // while its name still lands at 200 - 112 = 88.
        name->setPosition(heroShow->convertToNodeSpace(layer->convertToWorldSpace(at)));
    }
}

void SelectScene::removePreview(HerosAnim*& heroShow) {
    if (heroShow) heroShow->removeFromParentAndCleanup(true);
    // Cleared even when there was nothing to remove, so a second call does nothing and no pointer
    // to a removed preview is kept.
    heroShow = nullptr;
}

void SelectScene::playPressSound() {
    // The setting is read at each press, so a change takes effect from the next touch.
    if (Global::init()->isSoundEnable) eng::Audio::instance().playEffect(game::kSoundPress, 1.0f, 0.0f, 1.0f);
}

void SelectScene::playSelectMusic() {
    if (Global::init()->isBgMusicEnable) eng::Audio::instance().playMusic(game::kMusicSelect, true);
}
