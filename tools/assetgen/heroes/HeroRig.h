// The one humanoid rig shared by every fighter: its bones, and the solver that turns an authored pose
// (hip offset, lean, hand and foot targets or joint angles, effects) into local bone transforms.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/heroes/HeroLook.h"

namespace heroes {

enum BoneId {
    kRoot,
    kTorso,
    kHead,
    kUpperArmB,
    kLowerArmB,
    kHandB,
    kUpperArmF,
    kLowerArmF,
    kHandF,
    kThighB,
    kShinB,
    kFootB,
    kThighF,
    kShinF,
    kFootF,
    kWeaponBone,
    kTrail,
    kFx,
    kOverlay,
    kBoneCount
};

struct BoneInfo {
    const char* name;
    int parent;
    int z;
};

// Bone names, parents and draw order; the weapon's parent depends on the fighter.
BoneInfo boneInfo(int bone, const HeroLook& look);

// One bone's local transform and look. Angles are degrees counter-clockwise (y up); the skeleton files
// store the negated value because the engine turns clockwise.
struct BoneState {
    double x = 0, y = 0, angle = 0, scaleX = 1, scaleY = 1;
    std::string picture;
    bool visible = true;
    double opacity = 255;
    Rgb tint{1, 1, 1};
};

// A limb either reaches for a target (the wrist or ankle, in floor space: x forward, y up from the floor
// below the standing hip) or takes two joint angles (parent-relative, degrees counter-clockwise, 0 =
// hanging).
struct Limb {
    bool reach = true;
    double x = 0, y = 0;
    double upper = 0, lower = 0;
    static Limb at(double x, double y) { return {true, x, y, 0, 0}; }
    static Limb bent(double upper, double lower) { return {false, 0, 0, upper, lower}; }
};

// An extra picture on a free bone (effect, swing trail, overlay), placed in the hip's space.
struct Extra {
    std::string picture;  // "" hides the bone
    double x = 0, y = 0, angle = 0, scaleX = 1, scaleY = 1, opacity = 255;
};

struct Pose {
    double hipX = 0, hipY = 0, spin = 0;  // hip offset from the standing hip; spin turns the whole body
    double lean = 0, headTilt = 0;        // torso against the hip, head against the torso
    Limb armF = Limb::bent(10, 20), armB = Limb::bent(-10, 20);
    Limb legF = Limb::at(14, 0), legB = Limb::at(-14, 0);
    double handF = 0, handB = 0;  // wrist angles
    double footF = 0, footB = 0;  // foot angle against the hip's frame (0 = flat when upright)
    double weapon = 0;            // weapon direction in the hip's frame (0 = pointing forward)
    bool weaponShown = true;
    bool weaponStowed = false;  // show the weapon's folded picture, when it has one
    bool hurt = false;          // wincing face
    Extra trail, fx, overlay;
    Rgb tint{1, 1, 1};  // multiplies every body picture (the frozen look)
};

class HeroRig {
public:
    explicit HeroRig(const HeroLook& look);

    // Height of the hip joint above the floor when standing straight.
    double hipHeight() const { return hipHeight_; }
    // Local transforms of all bones; the root is placed in floor space (floor at y = 0).
    std::vector<BoneState> solve(const Pose& pose) const;
    const HeroLook& look() const { return look_; }

private:
    const HeroLook& look_;
    double hipHeight_;
};

}  // namespace heroes
