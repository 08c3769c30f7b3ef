// Keyframed poses of the sixteen animations. Poses are authored for a standard fighter (hip 111 points
// above the floor) and scaled with the fighter's legs, so the boss moves the same way, only bigger.
#include "tools/assetgen/heroes/HeroAnimations.h"

#include <algorithm>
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
    return ownStance(p, sway);
}

bool HeroAnimations::isBlow(const std::string& n) {
    return n == "qingji" || n == "ti" || n == "zhongji" || n == "kongzhongti" || n == "xiachuji";
}

std::vector<PoseKey> HeroAnimations::keys(const AnimationSpec& spec, const std::vector<int>& extra) const {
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
    for (int f : extra) {
        size_t i = 0;
        while (i + 1 < out.size() && out[i + 1].frame <= f) ++i;
        if (out[i].frame == f || i + 1 >= out.size()) continue;
        const double t = double(f - out[i].frame) / (out[i + 1].frame - out[i].frame);
        out.insert(out.begin() + static_cast<long>(i) + 1, {f, between(out[i].pose, out[i + 1].pose, t)});
    }
    // Blows: nothing but the strike reaches as far as the strike.
    if (isBlow(n))
        for (PoseKey& key : out)
            if (key.frame != kStrikeFrame && key.frame != 4)
                key.pose = fitted(key.pose, frontEdge_ - kShortOfStrike, true);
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
    const Gait g = gait();
    // Front and back foot positions (x, lift) over eight steps of the cycle.
    const double f[8][2] = {{22, 0}, {11, 0}, {0, 0}, {-11, 0}, {-20, 0}, {-6, 8}, {8, 10}, {18, 4}};
    const double b[8][2] = {{-20, 0}, {-6, 8}, {8, 10}, {18, 4}, {22, 0}, {11, 0}, {0, 0}, {-11, 0}};
    const Pose base = stance(0);
    std::vector<PoseKey> out;
    for (int i = 0; i <= 8; ++i) {
        Pose p = base;
        const int j = i % 8;
        const double bob = std::cos(j * M_PI / 2);   // low at the contacts, high when passing
        const double side = std::sin(j * M_PI / 4);  // one way on the front step, the other on the back
        p.hipY = base.hipY + (-1 - g.bob * bob) * s;
        p.hipX = g.sway * side * s;
        p.legF = foot(f[j][0] * spread_ * g.stride, f[j][1] * g.lift);
        p.legB = foot(b[j][0] * spread_ * g.stride, b[j][1] * g.lift);
        p.footF = f[j][1] > 0 ? -15 : 0;
        p.footB = b[j][1] > 0 ? -15 : 0;
        p.lean = g.lean + g.tilt * side;
        p.headTilt = base.headTilt - g.tilt * side * 0.5;
        const double swing = g.swing * side;
        p.armF = base.armF;
        p.armB = base.armB;
        auto follow = [&](Limb& arm, double dx) {
            if (!arm.reach) return;
            arm.x += dx * s + p.hipX;
            arm.y += p.hipY - base.hipY;
        };
        follow(p.armF, swing);
        follow(p.armB, -swing);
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

Pose HeroAnimations::airPose(double chamber) const {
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
    p.weaponStowed = false;
    return p;
}

std::vector<PoseKey> HeroAnimations::airKick(int n) const {
    return blow(Blow::AirKick, n, airPose(1), airPose(0.9));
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

Pose HeroAnimations::low() const {
    return crouch(8).back().pose;
}

std::vector<PoseKey> HeroAnimations::crouchStrike(int n) const {
    return blow(Blow::Low, n, low(), low());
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
    return blow(Blow::Light, n, stance(0), stance(0));
}

std::vector<PoseKey> HeroAnimations::kick(int n) const {
    return blow(Blow::Kick, n, stance(0), stance(0));
}

std::vector<PoseKey> HeroAnimations::heavyAttack(int n) const {
    return blow(Blow::Heavy, n, stance(0), stance(0));
}

Pose HeroAnimations::fitted(Pose p, double target, bool onlyBack) const {
    if (!measure_) return p;
    auto beyond = [&](const Pose& q) { return measure_(q)[2] - target; };
    if (onlyBack && beyond(p) <= 0) return p;
    // Each lever pulls the reach in as u grows (pushes it out for u < 0); it is solved for the edge by
    // bisection within its range, and what it cannot do is left to the next one.
    auto lever = [&](auto apply, double lo, double hi) {
        if (onlyBack) lo = std::max(lo, 0.0);
        if (lo >= hi) return;
        auto at = [&](double u) {
            Pose q = p;
            apply(q, u);
            return q;
        };
        if (std::fabs(beyond(p)) < 0.5) return;
        double u;
        if (beyond(at(hi)) > 0) {
            u = hi;
        } else if (beyond(at(lo)) < 0) {
            u = lo;
        } else {
            double a = lo, b = hi;
            for (int i = 0; i < 20; ++i) ((beyond(at((a + b) / 2)) > 0) ? a : b) = (a + b) / 2;
            u = (a + b) / 2;
        }
        p = at(u);
    };
    const double s = unit();
    auto hands = [](Pose& q, double u) {
        for (Limb* arm : {&q.armF, &q.armB})
            if (arm->reach) arm->x -= u;
    };
    // The body: the hip and the reaching hands move, planted feet half as far (a short step).
    auto body = [&](Pose& q, double u) {
        q.hipX -= u;
        hands(q, u);
        for (Limb* leg : {&q.legF, &q.legB})
            if (leg->reach) leg->x -= u / 2;
    };
    // A staff is held at its middle: both of its ends reach.
    if (look_.weapon == Weapon::Staff) p.weapon = std::remainder(p.weapon, 180.0);
    const double w = p.weapon;
    auto blade = [w](Pose& q, double u) { q.weapon = w + (w >= 0 ? u : -u); };
    if (armed() && p.weaponShown) {
        const Pose authored = p;
        lever(body, -30 * s, (onlyBack ? 50 : 30) * s);
        lever(hands, -20 * s, 30 * s);
        if (std::fabs(w) <= 90) lever(blade, -std::fabs(w), 62 - std::fabs(w));
        lever(hands, -20 * s, 40 * s);
        // A blade turned down into the floor is turned up instead, the same amount.
        if (measure_(p)[1] < -3 && w < 0 && std::fabs(w) <= 90) {
            Pose up = authored;
            up.weapon = -w;
            return fitted(up, target, onlyBack);
        }
    } else {
        lever(body, -40 * s, (onlyBack ? 70 : 40) * s);
        lever(hands, -20 * s, 30 * s);
    }
    return p;
}

Pose HeroAnimations::strike(Blow b) const {
    return fitted(authoredStrike(b), frontEdge_, false);
}

std::vector<PoseKey> HeroAnimations::blow(Blow b, int n, const Pose& from, const Pose& to) const {
    const double s = unit();
    const Pose hit = strike(b);
    // Follow-through: the body settles back, the hands come in, the blade or leg carries on past the
    // target and away from it, so the reach only shrinks after the strike frame.
    Pose follow = hit;
    follow.hipX -= 8 * s;
    follow.hipY -= 3 * s;
    follow.lean += 6;
    follow.spin *= 0.85;
    for (Limb* arm : {&follow.armF, &follow.armB}) {
        if (arm->reach) {
            arm->x -= 22 * s;
            arm->y -= 8 * s;
        } else {
            arm->upper *= 0.85;
        }
    }
    for (Limb* leg : {&follow.legF, &follow.legB}) {
        if (leg->reach) continue;  // a planted foot stays where it is
        leg->upper *= 0.75;
        leg->lower = std::min(leg->lower, 0.0) - 40;
    }
    const double w = hit.weapon;
    if (std::fabs(w) <= 90) follow.weapon = w + (w >= 0 ? 35 : -35);
    // The swing's trail ends at the front edge, at the height the blow lands; extras live in the hip's
    // turned frame.
    const double height = (b == Blow::Low ? 24 : b == Blow::Kick ? 60 : 80) * s;
    double tx = frontEdge_ - 0.8 * 66 - hit.hipX, ty = height - hip() - hit.hipY;
    const double turn = -hit.spin * M_PI / 180;
    const double rx = tx * std::cos(turn) - ty * std::sin(turn),
                 ry = tx * std::sin(turn) + ty * std::cos(turn);
    Pose trailed = hit;
    trailed.trail = {fx::kSlash, rx, ry, -hit.spin + (b == Blow::Low ? 0.0 : -20.0), 0.8, 0.7, 230};
    Pose held = trailed;
    held.trail.opacity = 150;
    Pose fading = follow;
    fading.trail = trailed.trail;
    fading.trail.opacity = 0;
    Pose settle = between(follow, to, 0.5);
    const int settleAt = std::max(12, n * 3 / 5);
    // A key on the frame before the strike, so the way in is not an arc through the strike's reach.
    const Pose in = between(from, hit, 0.5);
    return {{0, from},   {1, in},     {kStrikeFrame, trailed}, {4, held},
            {8, fading}, {9, follow}, {settleAt, settle},      {n, to}};
}

std::vector<PoseKey> HeroAnimations::special(int n) const {
    // The gesture only: what it sends across the stage is a skeleton of its own that the fight shows
    // beside the fighter, so this pose stays about as wide as the body.
    const Pose charge = specialCharge();
    const Pose release = specialRelease();
    Pose hold = between(release, charge, 0.15);
    hold.weaponShown = release.weaponShown;
    Pose back = between(hold, stance(0), 0.5);
    back.weaponShown = true;
    return {{0, stance(0)}, {3, charge}, {6, release}, {28, hold}, {36, back}, {n, stance(0)}};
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
