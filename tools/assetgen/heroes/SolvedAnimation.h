// An animation of one fighter with every key solved into bone states, sampled like the engine does.
#pragma once

#include <vector>

#include "tools/assetgen/heroes/HeroAnimations.h"

namespace heroes {

class SolvedAnimation {
public:
    SolvedAnimation(const HeroRig& rig, const HeroAnimations& poses, const AnimationSpec& spec,
                    const std::vector<int>& extraKeys = {});

    const AnimationSpec& spec() const { return spec_; }
    struct Key {
        int frame;
        std::vector<BoneState> bones;
    };
    const std::vector<Key>& keys() const { return keys_; }
    // Pose at animation frame t: numbers interpolate linearly, pictures and visibility step.
    std::vector<BoneState> sample(double t) const;

private:
    AnimationSpec spec_;
    std::vector<Key> keys_;
};

}  // namespace heroes
