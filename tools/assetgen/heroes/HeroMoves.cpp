// Each fighter's own way of fighting: stance, gait, the five blows at their furthest reach and the special's
// gesture, drawn from its weapon and build. Blows are authored for a standard fighter and then fitted to the
// attack box's front edge (HeroAnimations::strike), so only their shape is set here, not their exact reach.
//
//  0 heirenwushi  katana: low, quick draws and leaping cuts
//  1 dajiannan    great sword: wide, rooted, two-handed arcs
//  2 zuizi        gourd: the drunkard's lurches, the gourd swung from the back hand
//  3 caomaoren    fists: farmer's horse stance, straight punches and stamps
//  4 huangyi      fists and feet: bouncing on the toes, high flying kicks
//  5 shuangjiegun nunchaku: whips from high, snapping turns
//  6 liandao      sickle: a crouching reaper, hooks from low
//  7 shanzinv     fan: a dancer on one leg, sweeps and flicks
//  8 mojingnan    fists: a boxer's guard, jabs and hooks
//  9 dadao        broadsword: heavy lunges and chops
// 10 liandaonv    sickle: wheels and cartwheels
// 11 heshang      staff: the monk's thrusts and vaults
// 12 boss         hammer: slow, huge, the floor shakes
#include <cmath>

#include "tools/assetgen/heroes/HeroAnimations.h"

namespace heroes {

Pose HeroAnimations::ownStance(Pose p, double sway) const {
    const double s = unit();
    switch (look_.id) {
        case 0:  // crouched, the katana upright by the face
            p.hipY -= 8 * s;
            p.lean = -12;
            p.armF = hand(p, 18, 40 - sway);
            p.armB = hand(p, 8, 34 - sway);
            p.weapon = 96;
            break;
        case 1:  // the great sword held upright before him in both hands
            p.lean = 2;
            p.armF = hand(p, 20, 34 - sway);
            p.armB = hand(p, 14, 30 - sway);
            p.weapon = 93;
            p.handF = 0;
            break;
        case 3:  // fists at the hips in a low, wide stance
            p.hipY -= 10 * s;
            p.lean = 0;
            p.armF = hand(p, 24, 26 - sway);
            p.armB = hand(p, 12, 16 - sway);
            p.handF = 0;
            break;
        case 4:  // light on the toes, the front hand loose and open
            p.hipY += 4 * s;
            p.lean = -2;
            p.armF = hand(p, 30, 56 - sway);
            p.armB = hand(p, 18, 46 - sway);
            p.handF = 40;
            break;
        case 5:  // the nunchaku hangs from one fist, the other fist high
            p.armF = hand(p, 20, 46 - sway);
            p.armB = hand(p, 26, 58 - sway);
            p.weapon = -92;
            break;
        case 6:  // a crouching reaper, the sickle low in front
            p.hipY -= 12 * s;
            p.lean = -14;
            p.armF = hand(p, 22, 22 - sway);
            p.armB = hand(p, 10, 30 - sway);
            p.weapon = 84;
            break;
        case 7:  // upright, the folded fan up by the face, the other hand at the hip
            p.hipY += 2 * s;
            p.lean = 3;
            p.armF = hand(p, 22, 70 - sway);
            p.armB = hand(p, -6, 8 - sway);
            p.weapon = 110;
            break;
        case 8:  // a boxer's guard: fists at the chin
            p.hipY -= 4 * s;
            p.lean = -8;
            p.armF = hand(p, 26, 66 - sway);
            p.armB = hand(p, 16, 62 - sway);
            p.handF = 60;
            break;
        case 9:  // the broadsword held out, its point up
            p.hipY -= 6 * s;
            p.armF = hand(p, 24, 28 - sway);
            p.armB = hand(p, 18, 24 - sway);
            p.weapon = 84;
            break;
        case 10:  // low, the sickle raised behind the guard
            p.hipY -= 10 * s;
            p.lean = -10;
            p.armF = hand(p, 20, 46 - sway);
            p.armB = hand(p, 10, 36 - sway);
            p.weapon = 112;
            break;
        case 11:  // the staff upright at his side, an open palm forward
            p.lean = 0;
            p.armF = hand(p, 14, 34 - sway);
            p.armB = hand(p, 26, 50 - sway);
            p.handB = 80;
            p.weapon = 92;
            break;
        default:  // 2 sways with his gourd, 12 leans on his hammer
            break;
    }
    return p;
}

HeroAnimations::Gait HeroAnimations::gait() const {
    Gait g;
    switch (look_.id) {
        case 0:
            g = {1.1, 2, -14, 2, 0.6, 0, 0};
            break;  // low and gliding
        case 1:
            g = {0.9, 5, -4, 2, 1.0, 0, 2};
            break;  // heavy, rolling shoulders
        case 2:
            g = {0.8, 3, 6, 6, 1.2, 8, 8};
            break;  // lurching from side to side
        case 3:
            g = {0.8, 4, -2, 3, 0.7, 0, 0};
            break;  // short firm steps
        case 4:
            g = {1.2, 6, -8, 6, 1.6, 0, 0};
            break;  // springy, on the toes
        case 5:
            g = {1.0, 3, -6, 5, 1.0, 2, 3};
            break;
        case 6:
            g = {1.0, 2, -20, 2, 0.8, 0, 0};
            break;  // stalking, bent low
        case 7:
            g = {0.7, 2, 2, 3, 1.3, 0, 4};
            break;  // small dancing steps
        case 8:
            g = {0.9, 2, -10, 1, 0.8, 3, 0};
            break;  // a boxer's shuffle
        case 9:
            g = {1.1, 5, -8, 3, 1.0, 0, 0};
            break;
        case 10:
            g = {1.2, 3, -12, 4, 1.1, 0, 0};
            break;
        case 11:
            g = {0.9, 2, 0, 2, 0.9, 0, 0};
            break;  // calm, upright
        case 12:
            g = {1.0, 7, -4, 2, 0.8, 0, 3};
            break;  // the floor shakes
        default:
            break;
    }
    return g;
}

Pose HeroAnimations::authoredStrike(Blow b) const {
    const double s = unit();
    Pose p = stance(0);
    p.weaponStowed = false;
    auto at = [&](double hx, double hy, double lean) {
        p.hipX = hx * s;
        p.hipY = hy * s;
        p.lean = lean;
    };
    auto armF = [&](double x, double dy) { p.armF = hand(p, x, dy); };
    auto armB = [&](double x, double dy) { p.armB = hand(p, x, dy); };
    auto feet = [&](double f, double k) {
        p.legF = foot(f, 0);
        p.legB = foot(k, 0);
    };
    const int id = look_.id;
    if (b == Blow::AirKick) p = airPose(0);
    if (b == Blow::Low) p = low();
    switch (b) {
        case Blow::Light:
            switch (id) {
                case 0:  // a quick draw: deep lunge, the blade level
                    at(26, -34, -24);
                    feet(62, -36);
                    armF(26, 46);
                    armB(-34, 40);
                    p.weapon = 34;
                    p.headTilt = 10;
                    break;
                case 1:  // a rising cut from the hip, leaning back
                    at(-18, -6, 20);
                    feet(34, -40);
                    armF(20, 30);
                    armB(12, 26);
                    p.weapon = 62;
                    break;
                case 2:  // a lurching gourd swing, one leg up
                    at(-10, -16, 30);
                    p.legF = Limb::bent(60, -70);
                    p.legB = foot(-20, 0);
                    armF(20, 70);
                    armB(40, 30);
                    p.weapon = 10;
                    p.headTilt = 18;
                    break;
                case 3:  // a two-fisted punch, stepping in on one leg
                    at(10, -20, -20);
                    p.legF = foot(30, 0);
                    p.legB = Limb::bent(-60, -50);
                    armF(80, 40);
                    armB(70, 30);
                    p.handF = 0;
                    break;
                case 4:  // a snapping high punch, the back leg lifted
                    at(12, 4, -18);
                    p.legF = foot(26, 0);
                    p.legB = Limb::bent(-70, -60);
                    armF(70, 86);
                    armB(-20, 50);
                    p.handF = 0;
                    break;
                case 5:  // the nunchaku whipped forward from high
                    at(4, -12, -6);
                    feet(30, -30);
                    armF(30, 96);
                    armB(-16, 30);
                    p.weapon = -12;
                    break;
                case 6:  // a low hook of the sickle
                    at(18, -44, -36);
                    feet(50, -30);
                    armF(44, 6);
                    armB(-10, 36);
                    p.weapon = 40;
                    break;
                case 7:  // the fan flicked open on one leg
                    at(0, 0, -4);
                    p.legF = foot(8, 0);
                    p.legB = Limb::bent(-100, -30);
                    armF(50, 80);
                    armB(-30, 60);
                    p.weapon = 30;
                    break;
                case 8:  // a jab at head height
                    at(-6, -14, -14);
                    feet(32, -34);
                    armF(76, 74);
                    armB(20, 64);
                    p.handF = 0;
                    break;
                case 9:  // a hopping chop, the front knee drawn up
                    at(0, 10, -10);
                    p.legF = Limb::bent(80, -90);
                    p.legB = foot(-10, 0);
                    armF(34, 60);
                    armB(-10, 20);
                    p.weapon = 40;
                    break;
                case 10:  // a backhand slash turning on the spot
                    at(-8, -24, 16);
                    p.spin = 14;
                    feet(40, -20);
                    armF(60, 20);
                    armB(-40, 70);
                    p.weapon = -60;
                    break;
                case 11:  // the staff thrust from the hip, level
                    at(-20, -34, 6);
                    feet(40, -60);
                    armF(20, 40);
                    armB(-6, 40);
                    p.weapon = 8;
                    break;
                case 12:  // the hammer jabbed forward
                    at(0, -6, -12);
                    feet(30, -34);
                    armF(30, 40);
                    armB(10, 40);
                    p.weapon = 24;
                    break;
                default:
                    break;
            }
            break;
        case Blow::Heavy:
            switch (id) {
                case 0:  // a leaping downward cut
                    at(20, 30, -20);
                    p.legF = Limb::bent(80, -100);
                    p.legB = Limb::bent(10, -90);
                    armF(40, 40);
                    armB(30, 40);
                    p.weapon = -40;
                    break;
                case 1:  // the great sword brought round at full stretch, bent forward
                    at(16, -20, -44);
                    feet(50, -44);
                    armF(50, 10);
                    armB(40, 10);
                    p.weapon = -64;
                    break;
                case 2:  // the gourd smashed down, toppling forward
                    at(14, -30, -50);
                    p.spin = -10;
                    feet(56, -40);
                    armF(40, -10);
                    armB(40, 10);
                    p.weapon = -40;
                    break;
                case 3:  // both fists forward, stepping in
                    at(30, -30, -16);
                    feet(60, -40);
                    armF(80, 40);
                    armB(74, 24);
                    p.handF = 0;
                    break;
                case 4:  // a flying punch
                    at(30, 20, -34);
                    p.legF = Limb::bent(40, -60);
                    p.legB = Limb::bent(-50, -30);
                    armF(80, 60);
                    armB(-30, 40);
                    break;
                case 5:  // the nunchaku crashing down in a crouch
                    at(6, -56, -20);
                    feet(40, -40);
                    armF(40, 30);
                    armB(-30, 70);
                    p.weapon = -50;
                    break;
                case 6:  // a leaping hook, knees up
                    at(10, 40, -10);
                    p.legF = Limb::bent(100, -120);
                    p.legB = Limb::bent(60, -120);
                    armF(50, 50);
                    armB(-20, 80);
                    p.weapon = 20;
                    break;
                case 7:  // a spinning sweep of the open fan, leaning far back
                    at(-20, -8, 34);
                    p.spin = 10;
                    feet(40, -26);
                    armF(50, 60);
                    armB(-50, 40);
                    p.weapon = 70;
                    break;
                case 8:  // an uppercut rising from a crouch
                    at(10, -30, 10);
                    feet(44, -30);
                    armF(60, 90);
                    armB(10, 50);
                    p.handF = 80;
                    break;
                case 9:  // an overhead chop from the toes
                    at(-10, 6, 10);
                    feet(30, -24);
                    armF(30, 90);
                    armB(20, 90);
                    p.weapon = 30;
                    break;
                case 10:  // a reaping slash low to the side
                    at(-10, -50, 24);
                    feet(50, -50);
                    armF(60, -10);
                    armB(-30, 60);
                    p.weapon = 20;
                    break;
                case 11:  // the staff brought down from overhead, standing tall
                    at(0, -2, -6);
                    feet(34, -28);
                    armF(30, 70);
                    armB(10, 76);
                    p.weapon = 36;
                    break;
                case 12:  // the hammer swung down onto the floor
                    at(14, -24, -30);
                    feet(50, -40);
                    armF(40, 10);
                    armB(20, 20);
                    p.weapon = -52;
                    break;
                default:
                    break;
            }
            break;
        case Blow::Kick:
            p.footF = 60;
            switch (id) {
                case 0:  // a high roundhouse, leaning back
                    at(-10, 0, 30);
                    p.legF = Limb::bent(120, -10);
                    p.legB = foot(-16, 0);
                    armF(10, 40);
                    armB(-30, 50);
                    p.weapon = 180;
                    break;
                case 1:  // a push kick at the belly, the sword held back
                    at(-16, -8, 12);
                    p.legF = Limb::bent(84, -30);
                    p.legB = foot(-22, 0);
                    armF(-10, 60);
                    armB(-20, 56);
                    p.weapon = 150;
                    break;
                case 2:  // a stumbling low kick, almost falling over
                    at(-30, -30, 40);
                    p.spin = 14;
                    p.legF = Limb::bent(50, -6);
                    p.legB = foot(-40, 0);
                    armF(30, 90);
                    armB(-30, 80);
                    break;
                case 3:  // a stamping kick at the knee
                    at(-4, -24, 4);
                    p.legF = Limb::bent(56, -20);
                    p.legB = foot(-30, 0);
                    armF(30, 50);
                    armB(20, 40);
                    p.footF = 20;
                    break;
                case 4:  // a side kick at head height, the body tipped far back
                    at(-20, 0, 50);
                    p.spin = 20;
                    p.legF = Limb::bent(110, -2);
                    p.legB = foot(-14, 0);
                    armF(-10, 60);
                    armB(-40, 30);
                    break;
                case 5:  // an axe kick coming down
                    at(0, 4, 6);
                    p.legF = Limb::bent(150, -20);
                    p.legB = foot(-10, 0);
                    armF(20, 40);
                    armB(-30, 30);
                    p.weapon = -100;
                    break;
                case 6:  // a spinning hook kick
                    at(0, -20, -20);
                    p.spin = -30;
                    p.legF = Limb::bent(110, -50);
                    p.legB = foot(-30, 0);
                    armF(20, 20);
                    armB(-10, 30);
                    p.weapon = 100;
                    break;
                case 7:  // a scissor jump kick
                    at(0, 36, 10);
                    p.legF = Limb::bent(100, -6);
                    p.legB = Limb::bent(-40, -40);
                    armF(10, 90);
                    armB(-40, 60);
                    p.weapon = 140;
                    break;
                case 8:  // a snap kick, the guard kept up
                    at(-8, -4, 8);
                    p.legF = Limb::bent(96, -30);
                    p.legB = foot(-20, 0);
                    armF(24, 70);
                    armB(14, 66);
                    break;
                case 9:  // a low side stamp, leaning over the sword
                    at(-10, -20, -30);
                    p.legF = Limb::bent(60, 0);
                    p.legB = foot(-40, 0);
                    armF(20, 50);
                    armB(10, 50);
                    p.weapon = 110;
                    p.footF = 80;
                    break;
                case 10:  // a cartwheel kick, the hands to the floor
                    at(-10, 0, 0);
                    p.spin = 100;
                    p.legF = Limb::bent(70, -10);
                    p.legB = Limb::bent(10, -20);
                    p.armF = Limb::bent(170, 10);
                    p.armB = Limb::bent(160, 10);
                    p.weapon = 0;
                    break;
                case 11:  // a vaulting kick, both hands on the planted staff
                    at(-10, 30, -4);
                    p.legF = Limb::bent(94, -10);
                    p.legB = Limb::bent(70, -40);
                    armF(0, -10);
                    armB(-4, 0);
                    p.weapon = -90;
                    break;
                case 12:  // a big front boot
                    at(-20, -6, 18);
                    p.legF = Limb::bent(86, -10);
                    p.legB = foot(-24, 0);
                    armF(20, 60);
                    armB(0, 60);
                    p.weapon = 110;
                    break;
                default:
                    break;
            }
            break;
        case Blow::AirKick:
            switch (id) {
                case 0:  // a diving kick, the body tipped forward
                    p.spin = -40;
                    p.legF = Limb::bent(40, -4);
                    p.legB = Limb::bent(60, -120);
                    p.weapon = 160;
                    break;
                case 1:  // both knees up, the sword high
                    p.spin = 0;
                    p.legF = Limb::bent(100, -50);
                    p.legB = Limb::bent(90, -110);
                    p.armF = Limb::bent(150, 10);
                    p.armB = Limb::bent(140, 20);
                    p.weapon = 90;
                    break;
                case 2:  // flat on his back in the air, both feet forward
                    p.spin = 70;
                    p.legF = Limb::bent(20, -10);
                    p.legB = Limb::bent(30, -20);
                    p.armF = Limb::bent(160, 30);
                    p.armB = Limb::bent(120, 30);
                    break;
                case 3:  // a flying stamp, straight down and forward
                    p.spin = -20;
                    p.legF = Limb::bent(30, 0);
                    p.legB = Limb::bent(-40, -80);
                    p.armF = Limb::bent(60, 60);
                    p.armB = Limb::bent(-60, 40);
                    break;
                case 4:  // a flying side kick, level
                    p.spin = 30;
                    p.lean = 30;
                    p.legF = Limb::bent(80, -2);
                    p.legB = Limb::bent(40, -120);
                    p.armF = Limb::bent(30, 80);
                    p.armB = Limb::bent(-40, 40);
                    break;
                case 5:  // a spinning hook kick with the nunchaku out behind
                    p.spin = 50;
                    p.legF = Limb::bent(100, -40);
                    p.legB = Limb::bent(-10, -20);
                    p.armF = Limb::bent(-100, 20);
                    p.weapon = 200;
                    break;
                case 6:  // curled up, one heel shooting forward
                    p.spin = -70;
                    p.legF = Limb::bent(90, 0);
                    p.legB = Limb::bent(120, -140);
                    p.armF = Limb::bent(40, 90);
                    p.weapon = 120;
                    break;
                case 7:  // a split leap, legs wide
                    p.spin = 0;
                    p.lean = 0;
                    p.legF = Limb::bent(95, 0);
                    p.legB = Limb::bent(-95, 0);
                    p.armF = Limb::bent(130, 10);
                    p.armB = Limb::bent(-130, 10);
                    p.weapon = 60;
                    break;
                case 8:  // a knee and a kick, guard up
                    p.spin = 10;
                    p.legF = Limb::bent(60, 0);
                    p.legB = Limb::bent(90, -130);
                    p.armF = hand(p, 24, 70);
                    p.armB = hand(p, 14, 66);
                    break;
                case 9:  // a dropping kick, the sword swung behind
                    p.spin = -60;
                    p.legF = Limb::bent(60, -10);
                    p.legB = Limb::bent(20, -10);
                    p.armF = Limb::bent(-140, 10);
                    p.weapon = -180;
                    break;
                case 10:  // upside down, a heel over the head
                    p.spin = 150;
                    p.legF = Limb::bent(-30, -10);
                    p.legB = Limb::bent(-80, -50);
                    p.armF = Limb::bent(170, 0);
                    p.armB = Limb::bent(150, 0);
                    p.weapon = -90;
                    break;
                case 11:  // seated in the air, the staff across
                    p.spin = 20;
                    p.legF = Limb::bent(90, -20);
                    p.legB = Limb::bent(100, -90);
                    p.armF = Limb::bent(80, 10);
                    p.armB = Limb::bent(80, 30);
                    p.weapon = 10;
                    break;
                case 12:  // a crashing knee-drop, the hammer up
                    p.spin = -10;
                    p.legF = Limb::bent(70, -20);
                    p.legB = Limb::bent(40, -130);
                    p.armF = Limb::bent(170, 10);
                    p.armB = Limb::bent(160, 20);
                    p.weapon = 100;
                    break;
                default:
                    break;
            }
            break;
        case Blow::Low: {
            const double lowY = p.hipY / s;
            switch (id) {
                case 0:  // a sliding cut, stretched out long and low
                    at(30, lowY + 10, -50);
                    feet(76, -52);
                    armF(40, 10);
                    armB(-40, 20);
                    p.weapon = 16;
                    break;
                case 1:  // a rising cut from a long, low step
                    at(20, lowY - 12, 4);
                    feet(70, -30);
                    armF(30, 10);
                    armB(20, 10);
                    p.weapon = 50;
                    break;
                case 2:  // rolling on the floor, a foot lashing out
                    at(-10, lowY - 20, 40);
                    p.spin = 40;
                    p.legF = Limb::bent(80, 0);
                    p.legB = Limb::bent(120, -90);
                    armF(-40, -10);
                    armB(-50, -10);
                    break;
                case 3:  // a sweep along the floor, a hand down
                    at(-6, lowY - 10, -20);
                    p.legF = foot(90, 4);
                    p.legB = foot(-24, 0);
                    p.footF = 80;
                    armF(20, -30);
                    armB(-10, 30);
                    break;
                case 4:  // a low spinning sweep, the body nearly flat
                    at(-20, lowY - 14, -60);
                    p.spin = -20;
                    p.legF = foot(80, 2);
                    p.legB = foot(-40, 0);
                    p.footF = 70;
                    armF(20, -50);
                    armB(0, -40);
                    break;
                case 5:  // squatting deep, the nunchaku snapped along the floor
                    at(0, lowY - 14, 30);
                    feet(40, -34);
                    armF(50, -20);
                    armB(-30, 60);
                    p.weapon = -10;
                    break;
                case 6:  // a reaping cut at the ankles, bent double
                    at(-6, lowY - 6, -40);
                    feet(36, -44);
                    armF(50, -20);
                    armB(20, 40);
                    p.weapon = 10;
                    break;
                case 7:  // a fan sweep on one knee
                    at(-4, lowY - 4, 6);
                    feet(40, -40);
                    armF(60, 10);
                    armB(-40, 70);
                    p.weapon = 0;
                    break;
                case 8:  // ducking under, a body blow from bent over
                    at(0, lowY + 26, -60);
                    feet(30, -36);
                    armF(60, -10);
                    armB(20, 30);
                    p.handF = 0;
                    break;
                case 9:  // kneeling back, a rising cut
                    at(-10, lowY - 10, 20);
                    feet(46, -56);
                    armF(30, 20);
                    armB(20, 20);
                    p.weapon = 40;
                    break;
                case 10:  // a sliding cut, lying back
                    at(-10, lowY - 16, 40);
                    p.spin = 20;
                    p.legF = foot(60, 0);
                    p.legB = foot(-30, 0);
                    armF(50, -30);
                    armB(-40, 20);
                    p.weapon = -20;
                    break;
                case 11:  // the staff swept at the feet
                    at(-16, lowY, 10);
                    feet(40, -40);
                    armF(20, 10);
                    armB(0, 20);
                    p.weapon = -20;
                    break;
                case 12:  // the hammer dragged along the floor
                    at(0, lowY, -20);
                    feet(40, -40);
                    armF(40, -10);
                    armB(20, 10);
                    p.weapon = -10;
                    break;
                default:
                    break;
            }
            break;
        }
    }
    return p;
}

Pose HeroAnimations::specialCharge() const {
    const double s = unit();
    Pose p = stance(0);
    p.weaponStowed = false;
    p.hipY = -18 * s;
    p.lean = 10;
    p.legF = foot(26, 0);
    p.legB = foot(-26, 0);
    switch (look_.id) {
        case 0:  // the katana drawn back along the hip
        case 9:
            p.armF = hand(p, -20, 30);
            p.armB = hand(p, -24, 26);
            p.weapon = 180;
            break;
        case 1:
        case 12:  // the blade or hammer raised high
            p.hipY = -6 * s;
            p.armF = hand(p, -6, 110);
            p.armB = hand(p, -10, 100);
            p.weapon = 100;
            break;
        case 2:  // a deep draught from the gourd
            p.lean = 24;
            p.headTilt = 30;
            p.armB = hand(p, 14, 86);
            p.armF = hand(p, 20, 40);
            p.weapon = 60;
            break;
        case 3:
        case 11:  // both palms drawn to the hip, breathing in
            p.hipY = -34 * s;
            p.legF = foot(46, 0);
            p.legB = foot(-46, 0);
            p.armF = hand(p, -10, 30);
            p.armB = hand(p, -16, 26);
            p.weapon = 92;
            break;
        case 4:  // coiled, one fist back at the ear
            p.armF = hand(p, -30, 70);
            p.armB = hand(p, 30, 60);
            break;
        case 5:  // the nunchaku whirled overhead
            p.hipY = -4 * s;
            p.armF = hand(p, 4, 120);
            p.armB = hand(p, 20, 50);
            p.weapon = 170;
            break;
        case 6:
        case 10:  // the sickle wound back for the throw
            p.lean = 20;
            p.armF = hand(p, -40, 80);
            p.armB = hand(p, 30, 50);
            p.weapon = 140;
            break;
        case 7:  // the fan folded to the chest, turning
            p.spin = 6;
            p.armF = hand(p, 0, 60);
            p.armB = hand(p, -20, 60);
            p.weapon = 200;
            break;
        case 8:  // the hands crossed, gathering the chains
            p.armF = hand(p, 10, 60);
            p.armB = hand(p, 20, 66);
            break;
        default:
            break;
    }
    return p;
}

Pose HeroAnimations::specialRelease() const {
    const double s = unit();
    Pose p = stance(0);
    p.weaponStowed = false;
    p.lean = -15;
    p.hipX = 10 * s;
    p.hipY = -12 * s;
    p.legF = foot(38, 0);
    p.legB = foot(-26, 0);
    p.armF = hand(p, 70, 56);
    p.armB = hand(p, 60, 48);
    switch (look_.id) {
        case 0:  // the blade cut through the air, rising
            p.armF = hand(p, 40, 50);
            p.armB = hand(p, -40, 50);
            p.weapon = 30;
            break;
        case 1:
        case 12:  // driven into the floor
            p.hipY = -36 * s;
            p.lean = -34;
            p.legF = foot(48, 0);
            p.legB = foot(-30, 0);
            p.armF = hand(p, 40, -4);
            p.armB = hand(p, 30, 0);
            p.weapon = -74;
            break;
        case 2:  // the wine spat out in a freezing spray
            p.lean = -20;
            p.headTilt = -10;
            p.armB = hand(p, 10, 40);
            p.armF = hand(p, 50, 70);
            p.weapon = -60;
            break;
        case 3:  // a palm slammed onto the floor
            p.hipY = -60 * s;
            p.lean = -40;
            p.legF = foot(50, 0);
            p.legB = foot(-40, 0);
            p.armF = hand(p, 50, -40);
            p.armB = hand(p, -20, 40);
            p.handF = 90;
            break;
        case 4:  // a flying fist
            p.hipX = 24 * s;
            p.hipY = 10 * s;
            p.lean = -30;
            p.legF = Limb::bent(30, -60);
            p.legB = Limb::bent(-60, -40);
            p.armF = hand(p, 80, 64);
            p.armB = hand(p, -30, 40);
            p.handF = 0;
            break;
        case 5:  // the nunchaku flung level
            p.armF = hand(p, 70, 70);
            p.armB = hand(p, -20, 40);
            p.weapon = 0;
            break;
        case 6:
        case 10:  // the sickle thrown: the hand is empty
            p.armF = hand(p, 80, 60);
            p.armB = hand(p, -30, 40);
            p.weaponShown = false;
            break;
        case 7:  // the fan swept wide open
            p.spin = -6;
            p.lean = 10;
            p.armF = hand(p, 70, 80);
            p.armB = hand(p, -50, 70);
            p.weapon = 60;
            break;
        case 8:  // both hands flung forward
            p.armF = hand(p, 80, 60);
            p.armB = hand(p, 76, 54);
            break;
        case 9:  // the broadsword brought down at full stretch
            p.hipX = 20 * s;
            p.hipY = -30 * s;
            p.lean = -30;
            p.legF = foot(56, 0);
            p.armF = hand(p, 50, 20);
            p.armB = hand(p, 40, 20);
            p.weapon = -20;
            break;
        case 11:  // a great open palm pushed forward, the staff held back
            p.hipY = -34 * s;
            p.legF = foot(50, 0);
            p.legB = foot(-44, 0);
            p.armB = hand(p, 80, 60);
            p.armF = hand(p, -10, 40);
            p.handB = 90;
            p.weapon = 92;
            break;
        default:
            break;
    }
    return p;
}

}  // namespace heroes
