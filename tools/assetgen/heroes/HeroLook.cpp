// The roster's looks. Each fighter keeps a small palette of its own so that it reads at a glance.
#include "tools/assetgen/heroes/HeroLook.h"

namespace heroes {

namespace {

Rgb h(uint32_t v) {
    return Rgb::hex(v);
}

// Returns a copy of the build with its lengths and thicknesses multiplied by separate factors; the
// caller's build stays as it was. The head radius counts as a length, so the head grows with the
// height. A build measurement named in neither list passes through unscaled, so a new one has to
// join a list to follow the size.
Build scaled(Build b, double length, double width) {
    for (double* v : {&b.headR, &b.neck, &b.torso, &b.upperArm, &b.lowerArm, &b.hand, &b.thigh, &b.shin,
                      &b.ankle, &b.foot})
        *v *= length;
    for (double* v : {&b.shoulder, &b.waist, &b.hip, &b.armW, &b.foreW, &b.thighW, &b.shinW}) *v *= width;
    return b;
}

// Sets the trunk, head, leg and limb-width figures and leaves the rest, such as the neck, arm
// lengths and feet, at the defaults of Build. A change to those defaults therefore shows here too.
Build female() {
    Build b;
    b.headR = 17;
    b.shoulder = 14;
    b.waist = 10.5;
    b.hip = 14;
    b.armW = 11;
    b.foreW = 9.5;
    b.thighW = 17;
    b.shinW = 12.5;
    b.torso = 64;
    b.thigh = 54;
    b.shin = 51;
    return b;
}

std::vector<HeroLook> makeLooks() {
    // Sized before any look is filled in, because the references below point into the vector:
    // growing it later could move the elements and leave them dangling. Another fighter needs this
    // count and the bound of the id loop raised together.
    std::vector<HeroLook> v(13);
    auto& s0 = v[0];
    s0.name = "heirenwushi";
    // The palette is filled by position, so the nine colours must keep the same order in every
    // look.
    s0.pal = {h(0xe8b48a), h(0x16141c), h(0x2c2a36), h(0x44414f), h(0xc0202c),
              h(0x25232d), h(0x141218), h(0xd4dde6), h(0x9040ff)};
    s0.head = HeadStyle::Hood;
    s0.outfit = Outfit::Ninja;
    s0.weapon = Weapon::Katana;

    auto& s1 = v[1];
    s1.name = "dajiannan";
    s1.pal = {h(0xd99a6c), h(0x4a2c16), h(0x6e4a2a), h(0x9a7048), h(0xd0a840),
              h(0x3b4a5e), h(0x2a1d14), h(0xb4c2d0), h(0xff9a2a)};
    // Body figures feed the measured stance as well as the drawing: HeroKit sets the feet apart
    // again for each look, aiming at a width of 94.
    s1.body.shoulder = 20;
    s1.body.waist = 15;
    s1.body.armW = 15;
    s1.body.foreW = 13;
    s1.body.thighW = 21;
    s1.body.shinW = 15.5;
    s1.head = HeadStyle::Spiky;
    s1.outfit = Outfit::Vest;
    s1.bareArms = true;
    s1.weapon = Weapon::GreatSword;

    auto& s2 = v[2];
    s2.name = "zuizi";
    s2.pal = {h(0xe2a070), h(0x2a2020), h(0xc4562a), h(0xeadab2), h(0x7a2a18),
              h(0x6a4a30), h(0x222222), h(0xdaa040), h(0x8fdcff)};
    s2.body.torso = 63;
    s2.body.waist = 16.5;
    s2.body.hip = 16;
    s2.body.headR = 19;
    s2.head = HeadStyle::Messy;
    s2.outfit = Outfit::OpenRobe;
    s2.weapon = Weapon::Gourd;
    // With the weapon in the back hand, armed() in HeroAnimations is false, so the poses treat
    // this fighter as unarmed although it carries one.
    s2.weaponHand = WeaponHand::Back;

    auto& s3 = v[3];
    s3.name = "caomaoren";
    s3.pal = {h(0xe3a878), h(0x222222), h(0x55789a), h(0x8aa6bf), h(0x4a3220),
              h(0x46566a), h(0x5a4028), h(0xdcbc6a), h(0xffa030)};
    s3.head = HeadStyle::StrawHat;
    s3.outfit = Outfit::Peasant;

    auto& s4 = v[4];
    s4.name = "huangyi";
    s4.pal = {h(0xf0c090), h(0x151515), h(0xf4c418), h(0xffe27a), h(0x1a1a1a),
              h(0xf4c418), h(0x1a1a1a), h(0xd0d0d0), h(0xffd830)};
    s4.body.shoulder = 18;
    s4.body.waist = 12;
    s4.head = HeadStyle::Bowl;
    s4.outfit = Outfit::Jumpsuit;

    auto& s5 = v[5];
    s5.name = "shuangjiegun";
    s5.pal = {h(0xe8b080), h(0x202020), h(0xf2f2ec), h(0xd02828), h(0xd02828),
              h(0x2a4a8a), h(0x1a1a1a), h(0x8a5a2a), h(0x8fdcff)};
    s5.body.armW = 14;
    s5.body.foreW = 12;
    s5.head = HeadStyle::Headband;
    s5.outfit = Outfit::TankTop;
    s5.bareArms = true;
    s5.weapon = Weapon::Nunchaku;

    auto& s6 = v[6];
    s6.name = "liandao";
    s6.pal = {h(0xd8a070), h(0x1a1a1a), h(0x3e6b3a), h(0x7aa65a), h(0x2a2a22),
              h(0x3a3a2a), h(0x1a1a1a), h(0xc4ccd4), h(0xff8a30)};
    s6.body.shoulder = 16;
    s6.body.thigh = 54;
    s6.head = HeadStyle::Bandana;
    s6.outfit = Outfit::Tunic;
    s6.weapon = Weapon::Sickle;

    auto& s7 = v[7];
    s7.name = "shanzinv";
    s7.pal = {h(0xf6c8a8), h(0x1a1018), h(0xd8306a), h(0xf7a8c4), h(0xf0c040),
              h(0xd8306a), h(0xa01840), h(0xfbe8ee), h(0xff6ab0)};
    // Replaces the whole build, so single measurements for this fighter must be set after this
    // line or they are lost.
    s7.body = female();
    // Separate from the build: neither setting brings the other with it.
    s7.female = true;
    s7.head = HeadStyle::Buns;
    s7.outfit = Outfit::Qipao;
    s7.bareArms = true;
    s7.weapon = Weapon::Fan;

    auto& s8 = v[8];
    s8.name = "mojingnan";
    s8.pal = {h(0xe0a878), h(0x101010), h(0x22242c), h(0xf0f0f0), h(0xb01818),
              h(0x22242c), h(0x0a0a0a), h(0x30343c), h(0xe0c050)};
    s8.body.shoulder = 18.5;
    s8.head = HeadStyle::Slick;
    s8.outfit = Outfit::Suit;

    auto& s9 = v[9];
    s9.name = "dadao";
    s9.pal = {h(0xc88858), h(0x201510), h(0xa02a1a), h(0x3a3030), h(0xe0b030),
              h(0x2a2a30), h(0x1a1a1a), h(0xc8d0d8), h(0xff7a20)};
    s9.body.shoulder = 20;
    s9.body.waist = 16;
    s9.body.armW = 15;
    s9.body.foreW = 13;
    s9.body.thighW = 21;
    s9.head = HeadStyle::Topknot;
    s9.outfit = Outfit::HeavyVest;
    s9.bareArms = true;
    s9.weapon = Weapon::Broadsword;

    auto& s10 = v[10];
    s10.name = "liandaonv";
    s10.pal = {h(0xf2c4a0), h(0x4a1e10), h(0x1f8a8a), h(0x86d6cc), h(0x173a48),
               h(0x1a4a5a), h(0x1a2a30), h(0xc8d0d8), h(0x60e0d0)};
    s10.body = female();
    s10.female = true;
    s10.head = HeadStyle::Ponytail;
    s10.outfit = Outfit::Wrap;
    s10.weapon = Weapon::Sickle;

    auto& s11 = v[11];
    s11.name = "heshang";
    s11.pal = {h(0xd8a070), h(0x2a2020), h(0xe48c1a), h(0xa8281a), h(0x5a3416),
               h(0xcdb27a), h(0x4a3a2a), h(0x8a5a2a), h(0xffb040)};
    s11.body.shoulder = 19;
    s11.body.waist = 16;
    s11.head = HeadStyle::Bald;
    s11.outfit = Outfit::MonkRobe;
    s11.weapon = Weapon::Staff;

    auto& s12 = v[12];
    s12.name = "boss";
    s12.pal = {h(0xa87c60), h(0x101010), h(0x3c424e), h(0x5e6878), h(0xd0a030),
               h(0x2a2a32), h(0x202024), h(0x8a929e), h(0xe82020)};
    // Thickness grows more than length, which makes the figure stockier as well as taller: a part
    // 10 long and 10 wide becomes 12.4 by 13.8.
    s12.body = scaled(Build{}, 1.24, 1.38);
    s12.head = HeadStyle::Helmet;
    s12.outfit = Outfit::Armour;
    s12.weapon = Weapon::Hammer;
    // Strikes are fitted to this width: HeroKit puts the front edge 0.7 of it ahead of the rest
    // pose's centre, here 105.
    s12.contentW = 150;
    s12.contentH = 290;

    // The id is the position in the vector, so reordering the looks renumbers the fighters.
    for (int i = 0; i < 13; ++i) v[i].id = i;
    return v;
}

}  // namespace

const std::vector<HeroLook>& heroLooks() {
    // Built on the first call and kept until the program ends. HeroKit and HeroAnimations hold
    // references to a look, not copies, so the looks must outlive them.
    static const std::vector<HeroLook> looks = makeLooks();
    return looks;
}

}  // namespace heroes
