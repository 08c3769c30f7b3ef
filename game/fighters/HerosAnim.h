// The visible body of a fighter: the skeleton of one hero, built from the hero's animation file.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/rules/PosePlayback.h"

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
    // The skeleton's playback as a fight's state keeps it, and back: the same values, field for field.
    void savePose(PosePlayback& out) const;
    // False, nothing changed, without a skeleton or for the playback of another one (one log line).
    bool restorePose(const PosePlayback& saved);

    // The skeleton name of hero `id` ("boss" for 12), or nullptr outside 0..12.
    static const char* skeletonName(int id);
    // "Heros/<name>/<name>.ExportJson", or "" outside 0..12.
    static std::string animationFile(int id);

    int id = -1;

protected:
    HerosAnim() = default;
};
