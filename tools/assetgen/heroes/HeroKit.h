// Everything made for one fighter: its pictures, its rig and its sixteen solved animations.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/heroes/HeroAnimations.h"
#include "tools/assetgen/heroes/HeroLook.h"
#include "tools/assetgen/heroes/HeroRig.h"
#include "tools/assetgen/heroes/Picture.h"
#include "tools/assetgen/heroes/SolvedAnimation.h"
#include "tools/assetgen/heroes/SpecialFx.h"

namespace heroes {

class HeroKit {
public:
    explicit HeroKit(const HeroLook& look);
    HeroKit(const HeroKit&) = delete;
    HeroKit& operator=(const HeroKit&) = delete;

    const HeroLook& look() const { return look_; }
    const HeroRig& rig() const { return rig_; }
    const HeroAnimations& poses() const { return poses_; }
    // Pictures by name, in name order (the atlas order).
    const std::map<std::string, Picture>& pictures() const { return pictures_; }
    const std::vector<SolvedAnimation>& animations() const { return animations_; }
    const SolvedAnimation& animation(const std::string& name) const;
    // What the special sends across the stage, a skeleton file of its own.
    const SpecialFx& specialFx() const { return fx_; }

    // Width of the stance's bounding box (what the computer's distance rules measure).
    double stanceWidth() const;

private:
    const HeroLook& look_;
    HeroRig rig_;
    HeroAnimations poses_;
    std::map<std::string, Picture> pictures_;
    std::vector<SolvedAnimation> animations_;
    SpecialFx fx_;
};

}  // namespace heroes
