// The visible body of a fighter: the skeleton of one hero, built from the hero's animation file.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/rules/FightState.h"

// Used as the only child of every Hero and on its own as the preview on the select screens.
class HerosAnim : public eng::SkeletonNode {
public:
    // Builds the skeleton of hero `id` (0..12); autoreleased.
    static HerosAnim* create(int id);
    // Registers the hero's animation file (again on every creation; the engine reads it once) and
    // builds the skeleton from it. An id outside 0..12 builds nothing. Always true.
    bool myInit(int id);
    ~HerosAnim() override;

    // Places the skeleton 20 points above `point`. Deliberately not an override: the engine's own
    // setter (used by move actions, for example) keeps placing the node exactly where it is told.
    void setPosition(eng::Vec2 point);
    int getId() const { return id; }
    // Plays the playback where `values` keeps it (FighterState::pose: the same bytes, field for field, as
    // the skeleton's own type), carrying on from what plays now; nullptr: the skeleton's own again. Not
    // owned: the values must stay while the skeleton plays there.
    void keepPoseIn(FighterState* values);
    // The values' playback was given back (a restore): the skeleton shows it from now on, its frames
    // `frameShift` later (the frames passed since the save). One of another skeleton is refused (one log
    // line; false) and the rest pose is shown instead.
    bool poseRestored(int64_t frameShift);

    // The skeleton name of hero `id` ("boss" for 12), or nullptr outside 0..12.
    static const char* skeletonName(int id);
    // "Heros/<name>/<name>.ExportJson", or "" outside 0..12.
    static std::string animationFile(int id);

    int id = -1;

protected:
    HerosAnim() = default;

private:
    eng::SkeletonPlayback* _keptPose = nullptr;  // in the values given to keepPoseIn
};
