// The effect a fighter's special sends across the stage: a small skeleton of its own
// ("Heros/<name>/<name>_dazhao.ExportJson" with its atlas), which the fight shows beside the fighter while
// the special plays, so that the fighter's own pose stays as wide as its body.
#pragma once

#include <cairo.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/assetgen/heroes/HeroLook.h"
#include "tools/assetgen/heroes/Picture.h"

namespace heroes {

class SpecialFx {
public:
    // `frames`: the special's length; the effect lasts as long.
    SpecialFx(const HeroLook& look, int frames);

    // Skeleton name and file stem: "<hero>_dazhao".
    std::string name() const { return look_.name + "_dazhao"; }
    const std::map<std::string, Picture>& pictures() const { return pictures_; }
    // The skeleton file, its pictures packed in `textureFile` at the atlas slots given.
    std::string write(const class AtlasPacker& atlas, const std::string& textureFile) const;
    // Draws the effect at animation frame t; `cr` maps the effect's space (y up, floor at 0, x forward).
    void draw(cairo_t* cr, double t) const;

    // How far ahead of the fighter the effect's front has travelled at animation frame t (points; the
    // walkable stage is 800 wide, so 960 covers a target anywhere in front).
    static double front(double t);
    static constexpr double kReach = 960;
    static constexpr int kLaunch = 4;   // the frame it leaves the fighter
    static constexpr int kArrive = 10;  // the frame it is past the far edge

private:
    void paint();
    // The "bones" and "animations" of the skeleton file.
    nlohmann::ordered_json bonesAndAnimation() const;

    const HeroLook& look_;
    int frames_;
    std::map<std::string, Picture> pictures_;
};

}  // namespace heroes
