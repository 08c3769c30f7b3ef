// The challenge-mode select: the portrait grid, three team slots, the preview, Play and Back.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/assets/AssetCatalog.h"

namespace eng {
class ImageButton;
class Ref;
class Scene;
}  // namespace eng
class HerosAnim;
class ParsingMap;

// Touching an unlocked portrait shows the hero and puts it into the first free team slot
// (Global::challengeTeam); touching a slot empties it. Play, with all three slots filled, copies the
// opponents of Global::challengeLevel and opens the versus screen. The screen opens with an empty team
// and in challenge mode; Back leaves challenge mode.
class ChallengeSelectScene : public eng::Layer {
public:
    static ChallengeSelectScene* create();
    // A new scene holding a new challenge select layer.
    static eng::Scene* scene();
    bool init() override;

    // Portrait callback; the sender's tag is the hero id.
    void touchTouXiang(eng::Ref* sender);
    // Puts `heroId` into the first free slot unless it is already in the team or the team is full.
    void ShowTouXiang(int heroId);
    // "LEVEL n" and the portraits of that level's opponents.
    void addLevelPreview();
    // Slot callback (tags 12, 13, 14): empties that slot.
    void touchQuXiao(eng::Ref* sender);
    // The preview position of a hero, as on the normal select.
    static eng::Vec2 resetHeroShowPoint(int heroId, eng::Vec2 point);
    void Play(eng::Ref* sender);
    void Back(eng::Ref* sender);

    static constexpr int kFirstSlotTag = 12;
    static constexpr const char* kEmptySlotPicture = game::kEmptyTeamSlot;

    // Children of this layer and of its menu (owned by them); heroShow is null while no preview is shown.
    ParsingMap* parsingMap = nullptr;
    HerosAnim* heroShow = nullptr;
    eng::ImageButton* teamSlot1 = nullptr;
    eng::ImageButton* teamSlot2 = nullptr;
    eng::ImageButton* teamSlot3 = nullptr;

protected:
    ChallengeSelectScene() = default;

private:
    eng::ImageButton* slot(int index) const;
};
