// Keyframed poses of the sixteen animations. Poses are authored for a standard fighter (hip 111 points
// above the floor) and scaled with the fighter's legs, so the boss moves the same way, only bigger.
#include "tools/assetgen/heroes/HeroAnimations.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/heroes/EffectPainter.h"

namespace heroes {

namespace {

constexpr double kStandardHip = 111;

}  // namespace

bool HeroAnimations::longWeapon() const {
    return look_.weapon == Weapon::GreatSword || look_.weapon == Weapon::Hammer ||
           look_.weapon == Weapon::Staff;
}

double HeroAnimations::hip() const {
    return look_.body.thigh + look_.body.shin + look_.body.ankle;
}

double HeroAnimations::unit() const {
    return hip() / kStandardHip;
}

Limb HeroAnimations::hand(const Pose& p, double x, double dy) const {
    return Limb::at(p.hipX + x * unit(), hip() + p.hipY + dy * unit());
}

Limb HeroAnimations::foot(double x, double y) const {
    return Limb::at(x * unit(), y * unit());
}

Pose HeroAnimations::stance(double t) const {
    const double s = unit();
    Pose p;
    const double breathe = (1 - std::cos(2 * M_PI * t)) / 2;
    p.hipY = (-8 - 3 * breathe) * s;
    p.lean = -5;
    p.headTilt = 3;
    p.legF = foot(22 * spread_, 0);
    p.legB = foot(-22 * spread_, 0);
    const double sway = 2 * breathe;
    if (look_.weapon == Weapon::Gourd) {
        // the drunkard sways back with his gourd at the hip
        p.lean = 4;
        p.headTilt = 10;
        p.armF = hand(p, 20, 48 - sway);
        p.armB = hand(p, -6, 20 - sway);
        p.weapon = -90;
    } else if (armed()) {
        p.armF = hand(p, 26, 30 - sway);
        p.armB = hand(p, 16, 24 - sway);
        switch (look_.weapon) {
            case Weapon::Katana:
                p.weapon = 98;
                break;
            case Weapon::GreatSword:
                p.weapon = 100;
                break;
            case Weapon::Nunchaku:
                p.weapon = -92;
                break;  // hanging from the fist
            case Weapon::Sickle:
                p.weapon = 96;
                break;
            case Weapon::Fan:
                p.weapon = 100;  // folded and held up; it opens to strike and to guard
                p.weaponStowed = true;
                break;
            case Weapon::Broadsword:
                p.weapon = 102;
                break;
            case Weapon::Staff:
                p.weapon = 90;
                break;
            case Weapon::Hammer:
                // upright in front of him, its head resting on the floor, both hands on the grip
                p.weapon = -90;
                p.armF = hand(p, 8, 26 - sway);
                p.armB = hand(p, 2, 32 - sway);
                break;
            default:
                break;
        }
        p.handF = 20;
    } else {
        p.armF = hand(p, 36, 42 - sway);
        p.armB = hand(p, 22, 32 - sway);
        p.handF = 15;
    }
    return p;
}

std::vector<PoseKey> HeroAnimations::keys(const AnimationSpec& spec) const {
    const std::string n = spec.name;
    std::vector<PoseKey> k;
    if (n == "zhunbei")
        k = ready(spec.frames);
    else if (n == "zou")
        k = walk(spec.frames);
    else if (n == "fangun")
        k = somersault(spec.frames);
    else if (n == "kongzhongti")
        k = airKick(spec.frames);
    else if (n == "xia")
        k = crouch(spec.frames);
    else if (n == "xiachuji")
        k = crouchStrike(spec.frames);
    else if (n == "dao")
        k = knockdown(spec.frames);
    else if (n == "jizhong")
        k = hit(spec.frames);
    else if (n == "qingji")
        k = lightAttack(spec.frames);
    else if (n == "ti")
        k = kick(spec.frames);
    else if (n == "zhongji")
        k = heavyAttack(spec.frames);
    else if (n == "dazhao")
        k = special(spec.frames);
    else if (n == "fangyu")
        k = guard(spec.frames);
    else if (n == "bingdong")
        k = frozen(spec.frames);
    else if (n == "fly")
        k = blownAway(spec.frames);
    else if (n == "jingu")
        k = bound(spec.frames);
    else
        throw std::runtime_error("no poses for animation " + n);
    if (k.empty() || k.front().frame != 0 || k.back().frame != spec.frames)
        throw std::runtime_error("animation " + n + " must have keys at 0 and at its length");
    // In-betweens solved from mixed targets: interpolating joint angles alone would swing a planted
    // foot through the floor between two keys.
    std::vector<PoseKey> out;
    for (size_t i = 0; i < k.size(); ++i) {
        out.push_back(k[i]);
        if (i + 1 < k.size() && k[i + 1].frame - k[i].frame >= 4)
            out.push_back({(k[i].frame + k[i + 1].frame) / 2,
                           between(k[i].pose, k[i + 1].pose,
                                   double((k[i].frame + k[i + 1].frame) / 2 - k[i].frame) /
                                       (k[i + 1].frame - k[i].frame))});
    }
    return out;
}

Pose HeroAnimations::between(const Pose& a, const Pose& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    auto limb = [&](const Limb& x, const Limb& y) {
        if (x.reach != y.reach) return t < 1 ? x : y;
        Limb l = x;
        l.x = mix(x.x, y.x);
        l.y = mix(x.y, y.y);
        l.upper = mix(x.upper, y.upper);
        l.lower = mix(x.lower, y.lower);
        return l;
    };
    auto extra = [&](const Extra& x, const Extra& y) {
        if (x.picture != y.picture) return x;  // pictures step, like the engine's keys
        Extra e = x;
        e.x = mix(x.x, y.x);
        e.y = mix(x.y, y.y);
        e.angle = mix(x.angle, y.angle);
        e.scaleX = mix(x.scaleX, y.scaleX);
        e.scaleY = mix(x.scaleY, y.scaleY);
        e.opacity = mix(x.opacity, y.opacity);
        return e;
    };
    Pose p = a;  // stepped fields (face, weapon picture and visibility) stay those of the earlier key
    p.hipX = mix(a.hipX, b.hipX);
    p.hipY = mix(a.hipY, b.hipY);
    p.spin = mix(a.spin, b.spin);
    p.lean = mix(a.lean, b.lean);
    p.headTilt = mix(a.headTilt, b.headTilt);
    p.armF = limb(a.armF, b.armF);
    p.armB = limb(a.armB, b.armB);
    p.legF = limb(a.legF, b.legF);
    p.legB = limb(a.legB, b.legB);
    p.handF = mix(a.handF, b.handF);
    p.handB = mix(a.handB, b.handB);
    p.footF = mix(a.footF, b.footF);
    p.footB = mix(a.footB, b.footB);
    p.weapon = mix(a.weapon, b.weapon);
    p.trail = extra(a.trail, b.trail);
    p.fx = extra(a.fx, b.fx);
    p.overlay = extra(a.overlay, b.overlay);
    p.tint = {mix(a.tint.r, b.tint.r), mix(a.tint.g, b.tint.g), mix(a.tint.b, b.tint.b)};
    return p;
}

std::vector<PoseKey> HeroAnimations::ready(int n) const {
    return {{0, stance(0)},
            {n / 4, stance(0.25)},
            {n / 2, stance(0.5)},
            {3 * n / 4, stance(0.75)},
            {n, stance(0)}};
}

std::vector<PoseKey> HeroAnimations::walk(int n) const {
    const double s = unit();
    // Front and back foot positions (x, lift) over eight steps of the cycle.
    const double f[8][2] = {{22, 0}, {11, 0}, {0, 0}, {-11, 0}, {-20, 0}, {-6, 8}, {8, 10}, {18, 4}};
    const double b[8][2] = {{-20, 0}, {-6, 8}, {8, 10}, {18, 4}, {22, 0}, {11, 0}, {0, 0}, {-11, 0}};
    std::vector<PoseKey> out;
    for (int i = 0; i <= 8; ++i) {
        Pose p = stance(0);
        const int j = i % 8;
        const double bob = std::cos(j * M_PI / 2);  // low at the contacts, high when passing
        p.hipY = (-9 - 3 * bob) * s;
        p.legF = foot(f[j][0] * spread_, f[j][1]);
        p.legB = foot(b[j][0] * spread_, b[j][1]);
        p.footF = f[j][1] > 0 ? -15 : 0;
        p.footB = b[j][1] > 0 ? -15 : 0;
        p.lean = -7;
        const Pose base = stance(0);
        const double swing = 4 * std::sin(j * M_PI / 4);
        p.armF = base.armF;
        p.armB = base.armB;
        p.armF.x += swing * s;
        p.armB.x -= swing * s;
        p.armF.y += p.hipY - base.hipY;
        p.armB.y += p.hipY - base.hipY;
        out.push_back({i * n / 8, p});
    }
    return out;
}

std::vector<PoseKey> HeroAnimations::somersault(int n) const {
    const double s = unit();
    std::vector<PoseKey> out;
    Pose p = stance(0);
    out.push_back({0, p});

    Pose crouch = stance(0);
    crouch.hipY = -24 * s;
    crouch.lean = -16;
    crouch.armF = Limb::bent(-45, 30);
    crouch.armB = Limb::bent(-55, 30);
    crouch.weapon = 160;
    out.push_back({3, crouch});

    Pose up = stance(0);
    up.hipY = 6 * s;
    up.lean = 2;
    up.legF = foot(8, -6);
    up.legB = foot(-4, -6);
    up.footF = -40;
    up.footB = -40;
    up.armF = Limb::bent(165, 10);
    up.armB = Limb::bent(150, 15);
    up.weapon = 100;
    out.push_back({7, up});

    auto tuck = [&](double spin, double open) {
        Pose t = stance(0);
        t.hipY = 0;
        t.spin = spin;
        t.lean = -22 * (1 - open);
        t.headTilt = -20 * (1 - open);
        t.legF = Limb::bent(115 - 100 * open, -145 + 130 * open);
        t.legB = Limb::bent(100 - 95 * open, -140 + 125 * open);
        t.footF = 0;
        t.footB = 0;
        t.armF = Limb::bent(70 - 30 * open, 70 - 50 * open);
        t.armB = Limb::bent(55 - 30 * open, 70 - 50 * open);
        t.weapon = -60;
        return t;
    };
    out.push_back({11, tuck(-80, 0.3)});
    out.push_back({15, tuck(-170, 0)});
    out.push_back({19, tuck(-250, 0)});
    out.push_back({23, tuck(-320, 0.4)});
    out.push_back({27, tuck(-360, 0.9)});
    // The same pose with the turn taken off: frames are whole numbers, so the wrap is never shown.
    out.push_back({28, tuck(0, 1.0)});

    Pose land = stance(0);
    land.hipY = -20 * s;
    land.lean = -12;
    out.push_back({34, land});
    out.push_back({n, stance(0)});
    return out;
}

std::vector<PoseKey> HeroAnimations::airKick(int n) const {
    auto pose = [&](double chamber) {
        Pose p = stance(0);
        p.hipY = 0;
        p.lean = 4 + 12 * (1 - chamber);
        p.headTilt = -6;
        p.legF = Limb::bent(65 + 10 * chamber, -5 - 105 * chamber);
        p.legB = Limb::bent(20 + 20 * chamber, -115);
        p.footF = 30 + 20 * (1 - chamber);
        p.footB = -10;
        p.armF = Limb::bent(-30 + 60 * chamber, 50);
        p.armB = Limb::bent(-60 + 50 * chamber, 40);
        p.weapon = armed() ? 150 : p.weapon;
        return p;
    };
    Pose kick = pose(0);
    Pose k1 = kick;
    k1.trail = {fx::kSlash, 78 * unit(), -62 * unit(), -60, 0.7, 0.6, 230};
    Pose k2 = kick;
    k2.trail = k1.trail;
    k2.trail.opacity = 0;
    return {{0, pose(1)}, {4, k1}, {9, k2}, {10, kick}, {16, kick}, {n, pose(0.9)}};
}

std::vector<PoseKey> HeroAnimations::crouch(int n) const {
    const double s = unit();
    Pose p = stance(0);
    p.hipY = -46 * s;
    p.lean = -14;
    p.headTilt = 8;
    p.legF = foot(28, 0);
    p.legB = foot(-26, 0);
    p.footB = 0;
    p.armF = hand(p, 38, 38);
    p.armB = hand(p, 24, 30);
    if (armed()) p.weapon = 40;
    return {{0, stance(0)}, {n, p}};
}

std::vector<PoseKey> HeroAnimations::crouchStrike(int n) const {
    const double s = unit();
    const Pose low = crouch(8).back().pose;
    Pose sweep = low;
    sweep.hipY = -58 * s;
    sweep.lean = -24;
    sweep.legF = foot(90, 4);
    sweep.footF = 70;
    sweep.legB = foot(-20, 0);
    sweep.armB = hand(sweep, 0, 0);
    if (armed()) {
        sweep.armF = hand(sweep, 62, 10);
        sweep.weapon = -8;
    } else {
        sweep.armF = hand(sweep, 30, 40);
    }
    Pose s1 = sweep;
    s1.trail = {fx::kSlash, 84 * s, -36 * s, 0, 0.7, 0.35, 230};
    Pose s2 = s1;
    s2.trail.opacity = 0;
    Pose s3 = sweep;
    return {{0, low}, {4, s1}, {10, s2}, {11, s3}, {14, sweep}, {n, low}};
}

std::vector<PoseKey> HeroAnimations::knockdown(int n) const {
    const double s = unit();
    const double H = hip();
    auto lying = [&](double lift, double spin) {
        Pose p = stance(0);
        p.hurt = true;
        p.spin = spin;
        p.hipX = -4 * s;  // the body lies centred on its place
        p.hipY = -(H - (13 + lift) * s);
        p.lean = 0;
        p.headTilt = -30;  // the head lifts a little, so hair and hats stay above the floor
        p.legF = Limb::bent(18, -28);
        p.legB = Limb::bent(6, -12);
        p.footF = 0;
        p.footB = 0;
        p.armF = Limb::bent(150, 20);
        p.armB = Limb::bent(120, 25);
        p.weapon = 95;  // along the floor behind the head
        return p;
    };
    Pose recoil = stance(0);
    recoil.hurt = true;
    recoil.lean = 16;
    recoil.headTilt = 14;
    recoil.hipX = -6 * s;
    recoil.armF = Limb::bent(-20, 50);
    recoil.armB = Limb::bent(-40, 40);
    if (look_.weapon == Weapon::Hammer) recoil.weapon = 110;
    Pose fall = recoil;
    fall.spin = 38;
    fall.hipX = -14 * s;
    fall.hipY = -24 * s;
    fall.legF = foot(26, 0);  // the feet stay on the floor while the body goes down
    fall.legB = foot(8, 0);
    fall.armF = Limb::bent(150, 20);
    fall.armB = Limb::bent(130, 30);
    Pose fall2 = lying(10, 78);
    fall2.legF = foot(92, 0);
    fall2.legB = foot(80, 2);
    return {{0, recoil},        {6, fall},          {12, fall2},      {16, lying(0, 90)},
            {20, lying(7, 86)}, {25, lying(0, 90)}, {n, lying(0, 90)}};
}

std::vector<PoseKey> HeroAnimations::hit(int n) const {
    const double s = unit();
    Pose recoil = stance(0);
    recoil.hurt = true;
    recoil.hipX = -10 * s;
    recoil.lean = 20;
    recoil.headTilt = 16;
    recoil.armF = Limb::bent(-20, 60);
    recoil.armB = Limb::bent(-40, 50);
    if (look_.weapon == Weapon::Hammer) recoil.weapon = 110;
    recoil.legF = foot(18, 0);
    recoil.legB = foot(-26, 0);
    const double chestY = look_.body.torso * 0.7;
    Pose a = stance(0);
    a.hurt = true;
    a.fx = {fx::kSpark, 26 * s, chestY, 0, 0.6, 0.6, 255};
    Pose b = recoil;
    b.fx = {fx::kSpark, 30 * s, chestY, 20, 1.2, 1.2, 255};
    Pose c = recoil;
    c.lean = 12;
    c.fx = {fx::kSpark, 32 * s, chestY, 30, 1.5, 1.5, 0};
    Pose d = c;
    d.fx = {};
    return {{0, a}, {3, b}, {8, c}, {9, d}, {n, stance(0)}};
}

std::vector<PoseKey> HeroAnimations::lightAttack(int n) const {
    const double s = unit();
    Pose wind = stance(0);
    Pose strike = stance(0);
    strike.lean = -12;
    strike.hipX = 6 * s;
    strike.legF = foot(30, 0);
    if (armed()) {
        wind.armF = hand(wind, 6, 60);
        wind.weapon = 150;
        strike.armF = hand(strike, 64, 34);
        strike.weapon = look_.weapon == Weapon::Staff ? 0 : -12;
        strike.armB = hand(strike, 20, 24);
        if (look_.weapon == Weapon::Staff) wind.weapon = 20;
    } else {
        wind.armF = hand(wind, 16, 40);
        strike.armF = hand(strike, 92, 48);
        strike.handF = 80;
        strike.armB = hand(strike, 12, 30);
    }
    wind.weaponStowed = strike.weaponStowed = false;
    Pose t1 = strike;
    t1.trail = {fx::kSlash, 58 * s, look_.body.torso * 0.55, armed() ? -20.0 : 0.0, armed() ? 1.0 : 0.55,
                0.8,        230};
    Pose t2 = t1;
    t2.trail.opacity = 0;
    Pose t3 = strike;
    return {{0, stance(0)}, {4, wind}, {8, t1}, {12, t2}, {13, t3}, {n, stance(0)}};
}

std::vector<PoseKey> HeroAnimations::kick(int n) const {
    const double s = unit();
    Pose chamber = stance(0);
    chamber.legF = Limb::bent(80, -112);
    chamber.footF = 20;
    chamber.lean = 6;
    Pose ext = stance(0);
    ext.legF = Limb::bent(90, -4);
    ext.footF = 70;
    ext.legB = foot(-14, 0);
    ext.lean = 18;
    ext.hipX = -4 * s;
    ext.headTilt = -8;
    ext.armF = Limb::bent(20, 80);
    ext.armB = Limb::bent(-30, 60);
    if (armed()) ext.weapon = 140;
    Pose t1 = ext;
    t1.trail = {fx::kSlash, 92 * s, 4 * s, 0, 0.7, 0.6, 230};
    Pose t2 = t1;
    t2.trail.opacity = 0;
    return {{0, stance(0)}, {5, chamber}, {9, t1}, {14, t2}, {15, ext}, {n, stance(0)}};
}

std::vector<PoseKey> HeroAnimations::heavyAttack(int n) const {
    const double s = unit();
    Pose wind = stance(0);
    wind.lean = 16;
    wind.hipY = -4 * s;
    wind.hipX = -6 * s;
    wind.headTilt = -4;
    wind.legB = foot(-26, 0);
    Pose strike = stance(0);
    strike.lean = -24;
    strike.hipX = 18 * s;
    strike.hipY = -18 * s;
    strike.legF = foot(44, 0);
    strike.legB = foot(-26, 0);
    strike.headTilt = 10;
    if (armed()) {
        wind.armF = hand(wind, -8, 92);
        wind.armB = hand(wind, 0, 70);
        wind.weapon = 150;
        strike.armF = hand(strike, 66, 10);
        strike.armB = hand(strike, 40, 14);
        strike.weapon = longWeapon() ? -12 : -40;
        if (look_.weapon == Weapon::Staff) {
            wind.weapon = 130;
            strike.weapon = -20;
        }
    } else {
        wind.armF = hand(wind, -12, 82);
        wind.armB = hand(wind, 20, 40);
        strike.armF = hand(strike, 96, 20);
        strike.handF = 70;
        strike.armB = hand(strike, -14, 10);
    }
    wind.weaponStowed = strike.weaponStowed = false;
    Pose mid = strike;
    mid.lean = -6;
    mid.hipX = 8 * s;
    mid.hipY = -10 * s;
    mid.weapon = armed() ? 60 : mid.weapon;
    Pose t1 = strike;
    t1.trail = {fx::kSlash, 60 * s, look_.body.torso * 0.7, -30, 1.5, 1.2, 255};
    Pose t2 = t1;
    t2.trail.opacity = 0;
    Pose t0 = mid;
    t0.trail = t1.trail;
    t0.trail.opacity = 200;
    t0.trail.angle = 10;
    return {{0, stance(0)}, {11, wind}, {14, t0}, {17, t1}, {23, t2}, {24, strike}, {n, stance(0)}};
}

std::vector<PoseKey> HeroAnimations::special(int n) const {
    const double s = unit();
    const double T = look_.body.torso;
    std::vector<PoseKey> out;
    Pose charge = stance(0);
    charge.hipY = -18 * s;
    charge.lean = 10;
    charge.armF = hand(charge, -16, 26);
    charge.armB = hand(charge, -22, 20);
    charge.legF = foot(26, 0);
    charge.legB = foot(-26, 0);
    if (armed()) charge.weapon = 160;

    Pose release = stance(0);
    release.lean = -15;
    release.hipX = 10 * s;
    release.hipY = -12 * s;
    release.legF = foot(38, 0);
    release.legB = foot(-26, 0);
    release.armF = hand(release, 86, 56);
    release.armB = hand(release, 80, 48);
    release.handF = 90;
    release.handB = 90;
    if (armed()) release.weapon = 10;

    charge.weaponStowed = release.weaponStowed = false;
    auto with = [](Pose p, Extra e) {
        p.fx = e;
        return p;
    };
    const char* pic = EffectPainter::specialPicture(look_.special);
    switch (look_.special) {
        case SpecialEffect::Blast: {
            out.push_back({0, stance(0)});
            out.push_back({8, with(charge, {pic, -12 * s, T * 0.55, 0, 0.25, 0.25, 230})});
            out.push_back({14, with(release, {pic, 84 * s, T * 0.62, 40, 0.8, 0.8, 255})});
            out.push_back({24, with(release, {pic, 150 * s, T * 0.62, 120, 1.2, 1.2, 255})});
            out.push_back({34, with(release, {pic, 210 * s, T * 0.62, 200, 1.45, 1.45, 0})});
            out.push_back({35, release});
            break;
        }
        case SpecialEffect::IceWave: {
            Pose slam = release;
            slam.hipY = -40 * s;
            slam.lean = -30;
            slam.armF = hand(slam, 64, -30);
            slam.armB = hand(slam, 44, -20);
            slam.handF = 40;
            const double fy = floorY(slam);
            out.push_back({0, stance(0)});
            out.push_back({8, charge});
            out.push_back({13, with(slam, {pic, 40 * s, fy, 0, 0.15, 0.5, 255})});
            out.push_back({22, with(slam, {pic, 40 * s, fy, 0, 1.0, 1.0, 255})});
            out.push_back({32, with(slam, {pic, 40 * s, fy, 0, 1.05, 1.0, 230})});
            out.push_back({38, with(slam, {pic, 40 * s, fy, 0, 1.05, 1.0, 0})});
            out.push_back({39, slam});
            break;
        }
        case SpecialEffect::Chains: {
            Pose thrust = release;
            thrust.armB = hand(thrust, 10, 30);
            const double hx = 80 * s, hy = T * 0.74;
            out.push_back({0, stance(0)});
            out.push_back({8, charge});
            out.push_back({12, with(thrust, {pic, hx, hy, 4, 0.1, 1.0, 255})});
            out.push_back({20, with(thrust, {pic, hx, hy, 0, 1.05, 1.0, 255})});
            out.push_back({32, with(thrust, {pic, hx, hy, -2, 1.05, 1.0, 255})});
            out.push_back({38, with(thrust, {pic, hx, hy, 0, 1.1, 1.0, 0})});
            out.push_back({39, thrust});
            break;
        }
        case SpecialEffect::Crush: {
            Pose leap = stance(0);
            leap.hipY = 52 * s;
            leap.lean = 8;
            leap.legF = Limb::bent(70, -100);
            leap.legB = Limb::bent(40, -100);
            leap.footF = 0;
            leap.footB = -10;
            leap.armF = hand(leap, 4, 120);
            leap.armB = hand(leap, -4, 100);
            leap.weapon = 120;
            Pose smash = release;
            smash.hipY = -34 * s;
            smash.lean = -32;
            smash.hipX = 22 * s;
            smash.legF = foot(48, 0);
            smash.legB = foot(-28, 0);
            smash.armF = hand(smash, 70, -10);
            smash.armB = hand(smash, 54, -4);
            smash.handF = 30;
            smash.weapon = armed() ? (longWeapon() ? -20 : -35) : smash.weapon;
            const double fy = floorY(smash);
            out.push_back({0, stance(0)});
            out.push_back({7, charge});
            out.push_back({13, leap});
            out.push_back({18, with(smash, {pic, 64 * s, fy, 0, 0.4, 0.3, 255})});
            out.push_back({24, with(smash, {pic, 64 * s, fy, 0, 1.1, 1.1, 255})});
            out.push_back({32, with(smash, {pic, 64 * s, fy, 0, 1.2, 1.2, 220})});
            out.push_back({37, with(smash, {pic, 64 * s, fy, 0, 1.25, 1.25, 0})});
            out.push_back({38, smash});
            break;
        }
    }
    out.push_back({n, stance(0)});
    return out;
}

std::vector<PoseKey> HeroAnimations::guard(int n) const {
    const double s = unit();
    Pose g = stance(0);
    g.hipY = -12 * s;
    g.lean = 8;
    g.headTilt = -10;
    g.legB = foot(-26, 0);
    // forearms up in front of the face, fists high
    g.armF = hand(g, 36, 84);
    g.armB = hand(g, 30, 70);
    g.handF = armed() ? 10 : 50;
    g.handB = 50;
    if (armed()) g.weapon = look_.weapon == Weapon::Fan ? 80 : 95;
    g.weaponStowed = false;
    return {{0, stance(0)}, {n, g}};
}

std::vector<PoseKey> HeroAnimations::frozen(int n) const {
    Pose p = stance(0);
    p.lean = 8;
    p.headTilt = 10;
    p.armF = hand(p, 30, 70);
    p.armB = hand(p, 10, 40);
    p.tint = {0.55, 0.8, 1.0};
    p.overlay = {fx::kIceBlock, 0, floorY(p), 0, 1, 1, 255};
    return {{0, p}, {n, p}};
}

std::vector<PoseKey> HeroAnimations::blownAway(int n) const {
    const double s = unit();
    std::vector<PoseKey> out;
    for (int i = 0; i <= 4; ++i) {
        Pose p = stance(0);
        p.hurt = true;
        p.spin = 90.0 * i;
        p.hipY = (52 + 10 * std::sin(i * M_PI / 4) * (i % 4 ? 1 : 0)) * s;
        const double flail = i % 2 ? 1 : -1;
        p.lean = 10;
        p.headTilt = 15;
        p.armF = Limb::bent(150 + 15 * flail, 30);
        p.armB = Limb::bent(120 - 15 * flail, 40);
        p.legF = Limb::bent(40 + 10 * flail, -60);
        p.legB = Limb::bent(-20 - 10 * flail, -40);
        p.footF = 0;
        p.footB = 0;
        p.weapon = 200;
        if (i == 4) {
            p = out.front().pose;  // the loop ends where it starts, one turn further
            p.spin = 360;
        }
        out.push_back({i * n / 4, p});
    }
    return out;
}

std::vector<PoseKey> HeroAnimations::bound(int n) const {
    const double s = unit();
    std::vector<PoseKey> out;
    const double lean[] = {0, 3, 0, -3, 0};
    const double tilt[] = {0, 10, 0, -8, 0};
    for (int i = 0; i <= 4; ++i) {
        Pose p = stance(0);
        p.hipY = 0;
        p.lean = lean[i];
        p.headTilt = tilt[i];
        p.hurt = i == 1 || i == 3;
        p.armF = Limb::bent(4, 8);
        p.armB = Limb::bent(-4, 8);
        p.legF = foot(7, 0);
        p.legB = foot(-6, 0);
        p.weapon = 95;  // held upright against the body
        p.overlay = {fx::kBonds, lean[i] * 0.3 * s, 0, 0, 1, 1, 255};
        out.push_back({i * n / 4, p});
    }
    return out;
}

}  // namespace heroes
