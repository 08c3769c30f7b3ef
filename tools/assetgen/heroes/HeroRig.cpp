// Two-bone reach for arms and legs, then plain angle sums: every bone's frame starts aligned with its
// parent's, so a world angle is the sum of the local angles above it.
#include "tools/assetgen/heroes/HeroRig.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/heroes/PartPainter.h"

namespace heroes {

namespace {

// Turns an authored pose into local transforms for the shared skeleton. solve() works in the hip's
// frame: it places torso and head, bends arms and legs either by two-bone reach or by given
// angles, then derives foot and weapon angles by subtracting the rotations above them. Limb angles
// must therefore be set before the weapon is aimed. Effects are copied straight onto root bones,
// and angles are wrapped last. boneInfo() supplies the matching parents and draw order.
constexpr double kDeg = 180.0 / M_PI;

struct Angles {
    double upper, lower;
};

// Angles (0 = hanging down, counter-clockwise) of a two-bone chain from `base` to `target`.
// bendForward: the middle joint points forward (knees); otherwise backward/down (elbows).
Angles reach(double bx, double by, double tx, double ty, double a, double b, bool bendForward) {
    const double dx = tx - bx, dy = ty - by;
    double d = std::hypot(dx, dy);
    // Keeps the triangle solvable. A target out of reach leaves the limb almost straight towards
    // it, and one too near leaves it almost folded. With equal bones the lower limit is 0.01, so
    // the division below never meets zero.
    d = std::clamp(d, std::fabs(a - b) + 0.01, a + b - 0.01);
    const double phi = std::atan2(dy, dx);
    const double alpha = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0, 1.0));
    // For a target straight down (phi -90) and alpha 30, a knee takes -60 and moves forward, while
    // an elbow takes -120 and moves backward.
    const double up = bendForward ? phi + alpha : phi - alpha;
    const double kx = bx + a * std::cos(up), ky = by + a * std::sin(up);
    const double low = std::atan2(ty - ky, tx - kx);
    // polar angle -> hanging angle: hanging down is polar -90 degrees
    const double upperHang = up * kDeg + 90;
    const double lowerHang = low * kDeg + 90;
    return {upperHang, lowerHang - upperHang};
}

// Brings an angle into -180 (excluded) to 180 (included): 270 becomes -90, and -180 becomes 180.
double wrap(double a) {
    while (a > 180) a -= 360;
    while (a <= -180) a += 360;
    return a;
}

void rotate(double& x, double& y, double deg) {
    const double c = std::cos(deg / kDeg), s = std::sin(deg / kDeg);
    const double nx = c * x - s * y, ny = s * x + c * y;
    x = nx;
    y = ny;
}

}  // namespace

BoneInfo boneInfo(int bone, const HeroLook& look) {
    // Indexed by BoneId, so the rows must stay in the enum's order.
    static const BoneInfo table[kBoneCount] = {
        {"root", -1, 0},
        {"torso", kRoot, 10},
        {"head", kTorso, 14},
        {"upperarm_b", kTorso, 1},
        {"lowerarm_b", kUpperArmB, 2},
        {"hand_b", kLowerArmB, 3},
        {"upperarm_f", kTorso, 16},
        {"lowerarm_f", kUpperArmF, 17},
        {"hand_f", kLowerArmF, 18},
        {"thigh_b", kRoot, 5},
        {"shin_b", kThighB, 6},
        {"foot_b", kShinB, 7},
        {"thigh_f", kRoot, 11},
        {"shin_f", kThighF, 12},
        {"foot_f", kShinF, 13},
        {"weapon", kHandF, 15},
        {"trail", kRoot, 19},
        {"fx", kRoot, 20},
        {"overlay", kRoot, 21},
    };
    BoneInfo info = table[bone];
    if (bone == kWeaponBone && look.weaponHand == WeaponHand::Back) {
        // Changes the copy, since the table is shared by all fighters. Order 4 places the weapon
        // between hand_b at 3 and thigh_b at 5.
        info.parent = kHandB;
        info.z = 4;
    }
    return info;
}

// Keeps a reference to the look, which must outlive the rig.
HeroRig::HeroRig(const HeroLook& look)
    : look_(look), hipHeight_(look.body.thigh + look.body.shin + look.body.ankle) {}

std::vector<BoneState> HeroRig::solve(const Pose& pose) const {
    const Build& b = look_.body;
    std::vector<BoneState> s(kBoneCount);
    const double hipX = pose.hipX, hipY = hipHeight_ + pose.hipY;
    s[kRoot].x = hipX;
    s[kRoot].y = hipY;
    s[kRoot].angle = pose.spin;

    s[kTorso].angle = pose.lean;
    s[kHead].x = 1;
    s[kHead].y = b.torso;
    s[kHead].angle = pose.headTilt;
    s[kHead].picture = pose.hurt ? part::kHeadHurt : part::kHead;
    s[kTorso].picture = part::kTorso;

    // Converts a floor-space target into the hip's frame (undoing the spin).
    auto toHip = [&](double x, double y) {
        double lx = x - hipX, ly = y - hipY;
        rotate(lx, ly, -pose.spin);
        return std::pair{lx, ly};
    };

    const double shoulderY = b.torso - 7;
    const double shoulderF = b.shoulder * 0.3, shoulderB = -b.shoulder * 0.35;
    // Relies on upper arm, lower arm and hand having consecutive ids. Each child joint sits at the
    // far end of its parent, hence the negative lengths.
    auto arm = [&](const Limb& limb, int upper, double sx) {
        s[upper].x = sx;
        s[upper].y = shoulderY;
        s[upper + 1].y = -b.upperArm;
        s[upper + 2].y = -b.lowerArm;
        if (limb.reach) {
            // shoulder in the hip's frame
            double px = sx, py = shoulderY;
            rotate(px, py, pose.lean);
            auto [tx, ty] = toHip(limb.x, limb.y);
            Angles a = reach(px, py, tx, ty, b.upperArm, b.lowerArm, false);
            // reach() answers in the hip's frame, but the upper arm hangs from the torso, so the
            // lean is taken out. The lower angle is already relative.
            s[upper].angle = a.upper - pose.lean;
            s[upper + 1].angle = a.lower;
        } else {
            s[upper].angle = limb.upper;
            s[upper + 1].angle = limb.lower;
        }
    };
    arm(pose.armF, kUpperArmF, shoulderF);
    arm(pose.armB, kUpperArmB, shoulderB);
    s[kHandF].angle = pose.handF;
    s[kHandB].angle = pose.handB;

    auto leg = [&](const Limb& limb, int thigh, double hx, double footAngle) {
        s[thigh].x = hx;
        s[thigh + 1].y = -b.thigh;
        s[thigh + 2].y = -b.shin;
        if (limb.reach) {
            // The target is given at the sole; the joint to be reached lies one ankle height above
            // it.
            auto [tx, ty] = toHip(limb.x, limb.y + b.ankle);
            Angles a = reach(hx, 0, tx, ty, b.thigh, b.shin, true);
            s[thigh].angle = a.upper;
            s[thigh + 1].angle = a.lower;
        } else {
            s[thigh].angle = limb.upper;
            s[thigh + 1].angle = limb.lower;
        }
        // Cancels the leg's bend so the foot keeps its own angle: thigh 30 and shin -50 with
        // footAngle 0 give 20.
        s[thigh + 2].angle = footAngle - s[thigh].angle - s[thigh + 1].angle;
    };
    leg(pose.legF, kThighF, 4, pose.footF);
    leg(pose.legB, kThighB, -4, pose.footB);

    const char* names[][3] = {{part::kUpperArmBack, part::kLowerArmBack, part::kHandBack},
                              {part::kUpperArmFront, part::kLowerArmFront, part::kHandFront},
                              {part::kThighBack, part::kShinBack, part::kFootBack},
                              {part::kThighFront, part::kShinFront, part::kFootFront}};
    const int firsts[] = {kUpperArmB, kUpperArmF, kThighB, kThighF};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) s[firsts[i] + j].picture = names[i][j];

    // Weapon direction in the hip's frame, minus everything between the hip and the weapon bone.
    const bool back = look_.weaponHand == WeaponHand::Back;
    const int hand = back ? kHandB : kHandF;
    s[kWeaponBone].y = -b.hand * 0.55;
    // Ids hand - 2 and hand - 1 are that hand's upper and lower arm. With lean 10, arm 30 and 20,
    // and wrist 0, a weapon at 0 gets -60 and points forward.
    s[kWeaponBone].angle = pose.weapon - (pose.lean + s[hand - 2].angle + s[hand - 1].angle + s[hand].angle);
    s[kWeaponBone].picture = look_.weapon == Weapon::None                         ? ""
                             : (pose.weaponStowed && look_.weapon == Weapon::Fan) ? part::kWeaponStowed
                                                                                  : part::kWeapon;
    s[kWeaponBone].visible = pose.weaponShown && look_.weapon != Weapon::None;

    auto extra = [&](const Extra& e, int bone) {
        s[bone].x = e.x;
        s[bone].y = e.y;
        s[bone].angle = e.angle;
        s[bone].scaleX = e.scaleX;
        s[bone].scaleY = e.scaleY;
        s[bone].opacity = e.opacity;
        s[bone].picture = e.picture;
        s[bone].visible = !e.picture.empty();
    };
    extra(pose.trail, kTrail);
    extra(pose.fx, kFx);
    extra(pose.overlay, kOverlay);

    for (int i = 0; i < kBoneCount; ++i) {
        // The root is left unwrapped, so a spin of 360 stays a full turn instead of becoming 0.
        if (i != kRoot) s[i].angle = wrap(s[i].angle);
        if (i < kWeaponBone) s[i].tint = pose.tint;
    }
    s[kWeaponBone].tint = pose.tint;
    return s;
}

}  // namespace heroes
