// What makes each of the thirteen fighters look like itself: palette, build, head, outfit, weapon, special.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/heroes/Rgb.h"

namespace heroes {

enum class HeadStyle {
    Hood,
    Spiky,
    Messy,
    StrawHat,
    Bowl,
    Headband,
    Bandana,
    Buns,
    Slick,
    Topknot,
    Ponytail,
    Bald,
    Helmet
};
enum class Outfit {
    Ninja,
    Vest,
    OpenRobe,
    Peasant,
    Jumpsuit,
    TankTop,
    Tunic,
    Qipao,
    Suit,
    HeavyVest,
    Wrap,
    MonkRobe,
    Armour
};
enum class Weapon { None, Katana, GreatSword, Gourd, Nunchaku, Sickle, Fan, Broadsword, Staff, Hammer };
// The bone that carries the weapon picture.
enum class WeaponHand { Front, Back };

struct Palette {
    Rgb skin, hair, cloth, cloth2, trim, pants, shoes, metal, accent;
    Rgb outline = Rgb::hex(0x1b1620);
};

// Body measures in points (1 point = 1 picture pixel), facing right, y up.
struct Build {
    double headR = 18, neck = 5, torso = 66, shoulder = 17, waist = 13, hip = 14;
    double upperArm = 35, lowerArm = 33, hand = 12, armW = 13, foreW = 11;
    double thigh = 52, shin = 50, ankle = 9, foot = 27, thighW = 19, shinW = 14;
};

struct HeroLook {
    int id = 0;
    std::string name;  // skeleton name, folder and file stem
    Palette pal;
    Build body;
    HeadStyle head = HeadStyle::Bowl;
    Outfit outfit = Outfit::Tunic;
    Weapon weapon = Weapon::None;
    WeaponHand weaponHand = WeaponHand::Front;
    bool female = false;
    bool bareArms = false;                  // forearms show skin
    double contentW = 110, contentH = 230;  // the skeleton's content size
};

// The thirteen fighters, indexed by hero id (0..11 playable, 12 the boss).
const std::vector<HeroLook>& heroLooks();

}  // namespace heroes
