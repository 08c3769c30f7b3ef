// The keyframed poses of the shared rig for each of the sixteen animations.
#pragma once

#include <vector>

#include "tools/assetgen/heroes/AnimationTable.h"
#include "tools/assetgen/heroes/HeroRig.h"

namespace heroes {

struct PoseKey {
    int frame;
    Pose pose;
};

class HeroAnimations {
public:
    explicit HeroAnimations(const HeroLook& look) : look_(look) {}

    // Keyframes of the named animation, first at frame 0 and last at its length.
    std::vector<PoseKey> keys(const AnimationSpec& spec) const;
    // The fighting stance at time t of the ready loop (0..1); also the skeleton's rest pose.
    Pose stance(double t = 0) const;
    // How far apart the feet stand (1 = standard). The kit sets it so that every fighter's stance is
    // about as wide as the others: the computer's distance rules compare the two fighters' widths.
    void setStanceSpread(double spread) { spread_ = spread; }
    double stanceSpread() const { return spread_; }

private:
    // The pose a fraction t of the way from a to b, with the limbs' targets mixed.
    static Pose between(const Pose& a, const Pose& b, double t);
    std::vector<PoseKey> ready(int n) const;
    std::vector<PoseKey> walk(int n) const;
    std::vector<PoseKey> somersault(int n) const;
    std::vector<PoseKey> airKick(int n) const;
    std::vector<PoseKey> crouch(int n) const;
    std::vector<PoseKey> crouchStrike(int n) const;
    std::vector<PoseKey> knockdown(int n) const;
    std::vector<PoseKey> hit(int n) const;
    std::vector<PoseKey> lightAttack(int n) const;
    std::vector<PoseKey> kick(int n) const;
    std::vector<PoseKey> heavyAttack(int n) const;
    std::vector<PoseKey> special(int n) const;
    std::vector<PoseKey> guard(int n) const;
    std::vector<PoseKey> frozen(int n) const;
    std::vector<PoseKey> blownAway(int n) const;
    std::vector<PoseKey> bound(int n) const;

    bool armed() const { return look_.weapon != Weapon::None && look_.weaponHand == WeaponHand::Front; }
    // Authored poses are for a standard fighter; unit() scales them to this one's legs.
    double unit() const;
    // Hand target x forward of the hip and dy above it; foot target on the floor (authored units).
    Limb hand(const Pose& p, double x, double dy) const;
    Limb foot(double x, double y) const;
    bool longWeapon() const;  // strikes with it must stop above the floor
    double hip() const;       // standing hip height
    double floorY(const Pose& p) const { return -(hip() + p.hipY); }  // floor in the hip's frame

    const HeroLook& look_;
    double spread_ = 1.0;
};

}  // namespace heroes
