// The normal-mode hero select: the portrait grid, the preview of the picked hero, Play and Back.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Layer.h"
#include "game/assets/AssetCatalog.h"

namespace eng {
class Menu;
class Sprite;
class Ref;
class Scene;
}  // namespace eng
class HerosAnim;
class ParsingMap;
class PickFrame;

// Touching an unlocked portrait sets Global::playerHeroId and shows that hero's stance; a locked one
// (shown by the lock picture) clears the preview. Play goes to training through a 1 s fade, Back to the
// main menu. The grid helpers are shared with the challenge select.
//
// For two people on one machine (versusScene) player 1 picks, then player 2, with the same locks; a
// picture over the pedestal says whose pick it is. Play takes the shown player's pick into
// versus::current() (hero 0 when none was touched, as in normal mode) and, after player 2's, goes to the
// versus screen; Back during player 2's pick gives player 1 the pick again, during player 1's leads to the
// main menu. Global is not touched.
//
// For online play (onlineScene) the player picks this side's one hero, with the same locks, under the
// side's "PLAYER n PICKS" (1 hosting, 2 joining); Play hands it to the online lobby (hero 0 when none was
// touched) and Back cancels, both back to the online page.
class SelectScene : public eng::Layer {
public:
    static SelectScene* create(bool versusPicks = false);
    // A new scene holding a new select layer.
    static eng::Scene* scene();
    static eng::Scene* versusScene();
    static eng::Scene* onlineScene();
    bool init() override;

    // Versus picks: whose pick the screen waits for (0 or 1); -1 in normal mode.
    int picking() const { return _versus ? _picking : -1; }

    // Portrait callback; the sender's tag is the hero id.
    void touchTouXiang(eng::Ref* sender);
    // The preview position of a hero: `point` moved up or down so that every skeleton stands alike.
    static eng::Vec2 resetHeroShowPoint(int heroId, eng::Vec2 point);
    void Play(eng::Ref* sender);
    void Back(eng::Ref* sender);

    // Children of this layer (owned by it); heroShow is null while no preview is shown.
    ParsingMap* parsingMap = nullptr;
    HerosAnim* heroShow = nullptr;
    // The frame around the picked hero's portrait.
    PickFrame* pickFrame = nullptr;

    // Shared by both select screens.
    // "SelectScene/Hero/r<picture>.png"; hero id i uses picture i + 1, picture 13 is the lock.
    static std::string touXiangPicture(int picture);
    static constexpr int kLockPicture = 13;
    static constexpr int kPlayableHeroes = game::kPlayableHeroCount;
    // The scale of the portrait buttons and of the play and back buttons (the challenge screen's too).
    static constexpr float kPortraitScale = 0.9f;
    static constexpr float kMenuButtonScale = 0.8f;
    // What a portrait touch may do with hero `id`.
    enum class Pick { Unlocked, Locked, NoHero };
    static Pick pickOf(int id);
    // One button per portrait point of the map (all but the last entry, at most twelve): tag and name
    // "hero<id>", the lock picture for locked heroes, scale 0.9.
    static void addTouXiang(eng::Menu* menu, const ParsingMap* map,
                            const eng::ImageButton::Callback& onTouch);
    // A button with one picture for both looks, added to `menu`, scaled and placed at a map point.
    static eng::ImageButton* addMenuButton(eng::Menu* menu, const std::string& picture,
                                           const std::string& name, float scale, eng::Vec2 point,
                                           eng::ImageButton::Callback callback);
    // The last map point (where the preview stands), (0, 0) for a map without points.
    static eng::Vec2 previewSpot(const ParsingMap* map);
    // Replaces `heroShow` (a child of `layer`, or null) by a new preview of `heroId` playing its stance.
    // `nameOnly`: the hero's name in one line just under the pedestal (where the team slots leave room)
    // instead of the name over its style further down.
    static void showPreview(eng::Layer* layer, HerosAnim*& heroShow, int heroId, eng::Vec2 spot,
                            bool nameOnly = false);
    // Removes the preview, if any, with its actions and animation.
    static void removePreview(HerosAnim*& heroShow);
    // Plays the portrait press sound when sounds are on.
    static void playPressSound();
    // Starts the select music when background music is on.
    static void playSelectMusic();

protected:
    SelectScene() = default;

private:
    // The picture over the pedestal saying whose pick it is.
    void showWhosePick();

    bool _versus = false;
    bool _online = false;
    int _picking = 0;
    int _candidate = -1;  // the hero the picking player touched last
    eng::Sprite* _whosePick = nullptr;
};
