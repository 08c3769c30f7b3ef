// The skeletons' part of a fight's data for the pure step (game/rules/FightStep.h), taken from the fighters.
#pragma once

#include <cstdint>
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

    // Once a blend is over the pose follows from the animation and its frame alone: each animation's
    // widths frame by frame, as its file plays it (its own length and loop).
    struct Widths {
        int32_t length = 0;
        bool loop = false;
        std::vector<float> byFrame;  // frames 0..length
    };
    struct One {
        const eng::SkeletonData* data = nullptr;
        std::vector<eng::Size> pictureSizes;
        eng::AffineTransform toFighter;
        std::vector<Widths> widths;  // by animation
        float restWidth = 0;         // before the first play
    };

private:
    One _one[2];
    float _bodyWidth[2] = {}, _bodyHeight[2] = {};
};
