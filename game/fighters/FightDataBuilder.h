// The skeletons' part of a fight's data for the pure step (game/rules/FightStep.h), taken from the fighters.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/rules/FightStep.h"

class Hero;

// What the step's skeleton functions read of both fighters: each skeleton's file, its pictures' sizes and
// where it stands in its fighter. Keeps the files alive; must outlive the FightData it fills.
class FighterSkeletons {
public:
    FighterSkeletons(const Hero& player, const Hero& opponent);
    FighterSkeletons(const FighterSkeletons&) = delete;
    FighterSkeletons& operator=(const FighterSkeletons&) = delete;

    // The skeletons and the bodies' sizes into `data`.
    void fill(fightstep::FightData& data) const;

    struct One {
        const eng::SkeletonData* data = nullptr;
        std::vector<eng::Size> pictureSizes;
        eng::AffineTransform toFighter;
    };

private:
    One _one[2];
    float _bodyWidth[2] = {}, _bodyHeight[2] = {};
};
