// The keyframed poses of the shared rig for each of the sixteen animations.
#pragma once

#include <functional>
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

    // Keyframes of the named animation, first at frame 0 and last at its length; `extra` frames get keys
    // of their own (in-betweens that a blow must keep short of its strike).
    std::vector<PoseKey> keys(const AnimationSpec& spec, const std::vector<int>& extra = {}) const;
    static bool isBlow(const std::string& animation);
    // The fighting stance at time t of the ready loop (0..1); also the skeleton's rest pose.
    Pose stance(double t = 0) const;
    // How far apart the feet stand (1 = standard). The kit sets it so that every fighter's stance is
    // about as wide as the others: the computer's distance rules compare the two fighters' widths.
    void setStanceSpread(double spread) { spread_ = spread; }
    double stanceSpread() const { return spread_; }
    // Where the rules' attack box ends, in floor space (x forward of the standing hip), and how to measure
    // a pose's furthest point (body and weapon, no effects): every strike is fitted to reach that far.
    // The measure gives the box {minX, minY, maxX, maxY} in floor space.
    void setReach(double frontEdge, std::function<std::vector<double>(const Pose&)> measure) {
        frontEdge_ = frontEdge;
        measure_ = std::move(measure);
    }

    enum class Blow { Light, Heavy, Kick, AirKick, Low };
    // The pose of a blow at its furthest reach, fitted to the front edge; the strike frame of its animation.
    Pose strike(Blow blow) const;
    static constexpr int kStrikeFrame = 2;
    // How far short of the strike every other moment of a blow stays.
    static constexpr double kShortOfStrike = 14;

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

    // This fighter's own poses (HeroMoves.cpp): the blow as authored, before it is fitted.
    Pose authoredStrike(Blow blow) const;
    Pose ownStance(Pose p, double sway) const;
    Pose specialCharge() const;
    Pose specialRelease() const;
    struct Gait {
        double stride = 1, bob = 3, lean = -7, swing = 4, lift = 1, sway = 0, tilt = 0;
    };
    Gait gait() const;
    // Turns the weapon and moves the upper body so that the pose's furthest point is at `target` (or, with
    // onlyBack, no further than it).
    Pose fitted(Pose p, double target, bool onlyBack) const;

    // Strike, follow-through and recovery between `from` and `to`.
    std::vector<PoseKey> blow(Blow b, int n, const Pose& from, const Pose& to) const;
    Pose airPose(double chamber) const;
    Pose low() const;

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
    double frontEdge_ = 0;
    std::function<std::vector<double>(const Pose&)> measure_;
};

}  // namespace heroes
