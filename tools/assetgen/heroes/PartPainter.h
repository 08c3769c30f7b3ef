// Paints the body parts and the weapon of one fighter as separate pictures, each pivoted on its joint.
#pragma once

#include <vector>

#include "tools/assetgen/heroes/HeroLook.h"
#include "tools/assetgen/heroes/Picture.h"

namespace heroes {

// Picture names shared by the painter, the rig and the skeleton files.
namespace part {
inline constexpr const char* kHead = "head";
inline constexpr const char* kTorso = "torso";
inline constexpr const char* kUpperArmFront = "upperarm_f";
inline constexpr const char* kLowerArmFront = "lowerarm_f";
inline constexpr const char* kHandFront = "hand_f";
inline constexpr const char* kUpperArmBack = "upperarm_b";
inline constexpr const char* kLowerArmBack = "lowerarm_b";
inline constexpr const char* kHandBack = "hand_b";
inline constexpr const char* kThighFront = "thigh_f";
inline constexpr const char* kShinFront = "shin_f";
inline constexpr const char* kFootFront = "foot_f";
inline constexpr const char* kThighBack = "thigh_b";
inline constexpr const char* kShinBack = "shin_b";
inline constexpr const char* kFootBack = "foot_b";
inline constexpr const char* kWeapon = "weapon";
inline constexpr const char* kWeaponStowed = "weapon_stowed";  // the war fan folded
inline constexpr const char* kHeadHurt = "head_hurt";          // wincing face for hits and falls
}  // namespace part

class PartPainter {
public:
    explicit PartPainter(const HeroLook& look) : look_(look) {}

    // Every body picture (and the weapon, when the fighter has one).
    std::vector<Picture> paintAll() const;

    Picture head(bool hurt) const;
    Picture torso() const;
    Picture upperArm(bool back) const;
    Picture lowerArm(bool back) const;
    Picture hand(bool back) const;
    Picture thigh(bool back) const;
    Picture shin(bool back) const;
    Picture foot(bool back) const;
    Picture weapon() const;        // empty for bare-handed fighters
    Picture weaponStowed() const;  // the folded fan; empty for every other weapon

private:
    // Back limbs are drawn a little darker so that they read behind the body.
    Rgb tone(const Rgb& c, bool back) const { return back ? c.darker(0.2) : c; }
    void paintHair(cairo_t* cr, double cx, double cy, double r, bool behind) const;
    void paintFace(cairo_t* cr, double cx, double cy, double r, bool hurt) const;
    void paintOutfit(cairo_t* cr) const;

    const HeroLook& look_;
};

}  // namespace heroes
