// Each hero's five cues (kick, being hit, light attack, heavy attack, special): the hero's own voice over
// the sound of its weapon. One table below holds every hero's voice, weapon and special effect.
#include <array>
#include <string>

#include "tools/assetgen/sound/Instruments.h"
#include "tools/assetgen/sound/Reverb.h"
#include "tools/assetgen/sound/Rng.h"
#include "tools/assetgen/sound/SoundList.h"
#include "tools/assetgen/sound/Voice.h"

namespace assetgen::sound {

namespace {

// Builds the effects as layers of synthesised sound. heroSounds() pairs each row of kHeroes with
// five cue functions and returns jobs that render later; a job seeds one Rng from its output path,
// runs its function and sends the result through room(). The attack cues and special() combine
// voice() with weaponSound(), while kick() and beingHit() build their own impact. Seeds are drawn
// from that Rng in call order, so adding or moving a draw changes the later layers of the same cue
// but leaves other cues as they were.
enum class Weapon {
    Sword,
    GreatSword,
    Gourd,
    Pole,
    Fists,
    Nunchaku,
    Sickle,
    Fan,
    Knuckles,
    Broadsword,
    Staff,
    Club
};
enum class Special { Blast, Ice, Chains, Crush };

// The position of a row in kHeroes is the hero's id and becomes part of the file path. Moving a
// row therefore moves its sounds to another folder and also changes them, because the seeds come
// from the path.
struct HeroVoice {
    const char* who;  // for reading the table only
    VoiceTraits voice;
    char shoutVowel;  // vowel of the short attack shout
    Weapon weapon;
    Special special;
    // kick(), beingHit() and room() scale with this. weaponSound() and bodyFlavour() use it only
    // to tell the two sickle carriers apart, at 0.4 and 0.1, so raising it does not lower or
    // lengthen the other weapons.
    double weight;  // 0 light .. 1 heavy: lower, longer weapon sounds
    double blowHz;  // the ring of the crack when a blow lands on this hero
};

// f0, formant scale, breath, rough, drive, wobble, sub
const std::array<HeroVoice, 13> kHeroes = {{
    {"dark-clad swordsman",
     {125, 1.00, 0.15, 0.10, 1.6, 0.0, 0.0},
     'a',
     Weapon::Sword,
     Special::Blast,
     0.3,
     4400},
    {"great sword",
     {104, 0.95, 0.10, 0.25, 2.0, 0.0, 0.05},
     'A',
     Weapon::GreatSword,
     Special::Crush,
     0.8,
     2600},
    {"drunken boxer", {135, 1.02, 0.30, 0.30, 1.5, 0.8, 0.0}, 'o', Weapon::Gourd, Special::Ice, 0.4, 3200},
    {"straw hat", {120, 0.98, 0.20, 0.10, 1.4, 0.0, 0.0}, 'e', Weapon::Pole, Special::Crush, 0.4, 4900},
    {"fighter in yellow",
     {148, 1.05, 0.10, 0.05, 1.7, 0.0, 0.0},
     'a',
     Weapon::Fists,
     Special::Blast,
     0.2,
     5600},
    {"nunchaku", {155, 1.06, 0.10, 0.05, 1.8, 0.0, 0.0}, 'a', Weapon::Nunchaku, Special::Ice, 0.2, 6400},
    {"sickle", {115, 0.97, 0.20, 0.20, 1.6, 0.0, 0.0}, 'A', Weapon::Sickle, Special::Crush, 0.4, 3600},
    {"woman with a war fan",
     {290, 1.18, 0.30, 0.00, 1.2, 0.0, 0.0},
     'a',
     Weapon::Fan,
     Special::Blast,
     0.1,
     7200},
    {"dark glasses",
     {110, 0.96, 0.10, 0.15, 1.5, 0.0, 0.0},
     'o',
     Weapon::Knuckles,
     Special::Chains,
     0.6,
     3300},
    {"broadsword",
     {100, 0.93, 0.15, 0.30, 2.0, 0.0, 0.05},
     'A',
     Weapon::Broadsword,
     Special::Crush,
     0.7,
     2100},
    {"woman with a sickle",
     {262, 1.15, 0.25, 0.05, 1.3, 0.0, 0.0},
     'e',
     Weapon::Sickle,
     Special::Crush,
     0.1,
     6000},
    {"monk with a staff",
     {96, 0.92, 0.15, 0.10, 1.4, 0.0, 0.1},
     'o',
     Weapon::Staff,
     Special::Crush,
     0.6,
     3900},
    {"armoured boss", {70, 0.82, 0.20, 0.50, 3.0, 0.0, 0.45}, 'o', Weapon::Club, Special::Crush, 1.0, 1800},
}};

// Weapon swing (and contact) for a light or heavy attack.
Buffer weaponSound(const HeroVoice& h, bool heavy, Rng& rng) {
    // Stretches the main swing of a heavy attack: the sword's 0.22 becomes 0.297. Layers without
    // this factor keep their length, and fists and nunchaku get extra strokes instead.
    const double len = heavy ? 1.35 : 1.0;
    Buffer out;
    switch (h.weapon) {
        case Weapon::Sword:
            mix(out, swish(0.22 * len, 2400, 5200, 4.0, rng.next()), 0.0, 1.0);
            mix(out, metalRing(2650, 0.3, 0.5, rng.next()), 0.05, 0.12);
            // The return cut: its two frequencies fall where those of the first swing rise.
            if (heavy) mix(out, swish(0.2, 4800, 2200, 4.0, rng.next()), 0.16, 0.8);
            break;
        case Weapon::GreatSword:
        case Weapon::Broadsword: {
            const bool great = h.weapon == Weapon::GreatSword;
            mix(out, swish(0.34 * len, great ? 600 : 900, great ? 1900 : 2600, 2.5, rng.next()), 0.0, 1.0);
            mix(out, metalRing(great ? 880 : 1350, 0.45, 0.6, rng.next()), 0.1, 0.22);
            if (heavy) mix(out, thump(140, 60, 0.3, 0.8, rng.next()), 0.3, 0.7);
            break;
        }
        case Weapon::Gourd:
            mix(out, swish(0.2 * len, 600, 1300, 1.5, rng.next()), 0.0, 0.9);
            mix(out, woodBlock(340, 0.16, rng.next()), 0.12, 0.7);
            mix(out, woodBlock(510, 0.1, rng.next()), 0.15, 0.3);
            if (heavy) mix(out, thump(170, 80, 0.2, 0.9, rng.next()), 0.16, 0.7);
            break;
        case Weapon::Pole:
        case Weapon::Staff: {
            const double low = h.weapon == Weapon::Staff ? 0.75 : 1.0;
            mix(out, swish(0.3 * len, 380 * low, 950 * low, 3.0, rng.next()), 0.0, 1.0);
            // The knock moves with the stretched swing, from 0.24 s to 0.324 s, and so stays four
            // fifths of the way through it.
            mix(out, woodBlock(720 * low, 0.1, rng.next()), 0.24 * len, 0.55);
            if (heavy) mix(out, swish(0.25, 900 * low, 400 * low, 3.0, rng.next()), 0.2, 0.7);
            break;
        }
        case Weapon::Fists:
        case Weapon::Knuckles: {
            // A frequency factor, not h.weight: knuckles turn 190 and 85 into 152 and 68.
            const double weight = h.weapon == Weapon::Knuckles ? 0.8 : 1.0;
            const int punches = heavy ? 2 : 1;
            // A punch is a swish with its thump 0.08 s later, so a heavy attack lands at 0.08 s
            // and again at 0.22 s.
            for (int k = 0; k < punches; ++k) {
                mix(out, swish(0.12, 1000 * weight, 2300 * weight, 1.2, rng.next()), 0.14 * k, 0.6);
                mix(out, thump(190 * weight, 85 * weight, 0.14, 0.9, rng.next()), 0.14 * k + 0.08, 1.0);
            }
            break;
        }
        case Weapon::Nunchaku:
            mix(out, swish(0.15, 1600, 3600, 3.0, rng.next()), 0.0, 0.8);
            mix(out, swish(0.15, 1800, 3800, 3.0, rng.next()), 0.1, 0.7);
            mix(out, woodBlock(1900, 0.06, rng.next()), 0.03, 0.6);
            mix(out, woodBlock(2100, 0.06, rng.next()), 0.17, 0.6);
            if (heavy) {
                mix(out, swish(0.15, 2000, 4000, 3.0, rng.next()), 0.2, 0.7);
                mix(out, woodBlock(1700, 0.07, rng.next()), 0.3, 0.8);
            }
            break;
        case Weapon::Sickle: {
            // Splits the sickle carriers by weight: at 0.1 the ring of 3300 becomes 3960, at 0.4
            // it stays. bodyFlavour() repeats this test and has to change with it.
            const double high = h.weight < 0.2 ? 1.2 : 1.0;
            mix(out, swish(0.18 * len, 3000 * high, 6000 * high, 5.0, rng.next()), 0.0, 0.9);
            mix(out, metalRing(3300 * high, 0.32, 0.7, rng.next()), 0.06, 0.18);
            if (heavy) mix(out, metalRing(2100 * high, 0.3, 0.6, rng.next()), 0.2, 0.2);
            break;
        }
        case Weapon::Fan:
            mix(out, flutter(0.28 * len, 30, 1300, rng.next()), 0.0, 0.7);
            mix(out, swish(0.25 * len, 800, 2100, 1.0, rng.next()), 0.0, 0.6);
            if (heavy)
                for (int k = 0; k < 3; ++k)
                    mix(out, woodBlock(2600 + 200 * k, 0.03, rng.next()), 0.015 * k, 0.4);
            break;
        case Weapon::Club:
            mix(out, swish(0.42 * len, 180, 700, 2.0, rng.next()), 0.0, 1.0);
            mix(out, metalRing(330, 0.35, 0.8, rng.next()), 0.02, 0.3);
            mix(out, chains(0.3, rng.next()), 0.0, 0.15);
            if (heavy) mix(out, thump(95, 38, 0.45, 0.9, rng.next()), 0.35, 1.0);
            break;
    }
    return out;
}

// Picks between two calls. The rising one slides from 'i' into the hero's vowel while the pitch
// climbs to 1.32 and then drops to 0.92; the other holds the vowel from the start and begins
// higher, at 1.18. heavyAttack() takes the rising one, lightAttack() the other.
Utterance shout(const HeroVoice& h, double seconds, bool rising) {
    Utterance u;
    u.seconds = seconds;
    u.aspiration = 0.035;
    u.vowels = rising ? std::vector<std::pair<double, char>>{{0.0, 'i'}, {0.22, h.shoutVowel}}
                      : std::vector<std::pair<double, char>>{{0.0, h.shoutVowel}};
    u.pitch = rising ? std::vector<std::pair<double, double>>{{0.0, 1.0}, {0.25, 1.32}, {1.0, 0.92}}
                     : std::vector<std::pair<double, double>>{{0.0, 1.18}, {0.3, 1.22}, {1.0, 0.86}};
    u.attack = 0.012;
    u.release = 0.45;
    u.strain = rising ? 1.4 : 1.2;
    return u;
}

// Weight lowers both impact layers and makes them longer. At 1.0 the swish gets 0.22, 450 and 1200
// and the thump 100, 45 and 0.26; at 0.2 the swish gets 0.172, 650 and 1600. The thump enters at
// 0.11 s, inside the 0.15 s grunt that began with the swing.
Buffer kick(const HeroVoice& h, Rng& rng) {
    Buffer out;
    const double heavy = h.weight;
    mix(out, swish(0.16 + 0.06 * heavy, 700 - 250 * heavy, 1700 - 500 * heavy, 1.4, rng.next()), 0.0, 0.8);
    mix(out, thump(150 - 50 * heavy, 70 - 25 * heavy, 0.16 + 0.1 * heavy, 0.8, rng.next()), 0.11, 1.0);
    Utterance u;
    u.seconds = 0.15;
    u.plosive = true;
    // Heroes who shout 'o' keep that vowel; the rest grunt on 'A'.
    u.vowels = {{0.0, h.shoutVowel == 'o' ? 'o' : 'A'}};
    u.pitch = {{0.0, 1.25}, {1.0, 1.05}};
    u.release = 0.5;
    u.strain = 1.3;
    mix(out, voice(h.voice, u, rng.next()), 0.0, 0.8);
    return out;
}

// What a blow on this hero rings of besides flesh: the blade or armour it carries, a wooden weapon, bare
// skin for the boxers, the fan's paper.
Buffer bodyFlavour(const HeroVoice& h, Rng& rng) {
    // Every branch draws exactly one seed, so giving a hero another weapon does not shift the seed
    // of the grunt that beingHit() adds next. The sword, sickle, gourd and nunchaku frequencies
    // repeat those in weaponSound(), so a weapon rings alike when swung and when struck; change
    // them together.
    switch (h.weapon) {
        case Weapon::Sword:
        case Weapon::Sickle:
            return metalRing(h.weapon == Weapon::Sword ? 2650 : 3300 * (h.weight < 0.2 ? 1.2 : 1.0), 0.18,
                             0.7, rng.next());
        case Weapon::GreatSword:
        case Weapon::Broadsword:
            return metalRing(h.weapon == Weapon::GreatSword ? 880 : 1350, 0.25, 0.6, rng.next());
        case Weapon::Gourd:
        case Weapon::Pole:
        case Weapon::Staff:
        case Weapon::Nunchaku:
            return woodBlock(h.weapon == Weapon::Nunchaku ? 1900
                             : h.weapon == Weapon::Gourd  ? 340
                                                          : 720,
                             0.1, rng.next());
        case Weapon::Fists:
        case Weapon::Knuckles:
            return crack(h.weapon == Weapon::Fists ? 7000 : 5200, 0.03, rng.next());
        case Weapon::Fan:
            return flutter(0.12, 30, 2400, rng.next());
        case Weapon::Club:
            return metalRing(300, 0.3, 0.8, rng.next());
    }
    return {};
}

Buffer beingHit(const HeroVoice& h, Rng& rng) {
    // The blow lands with a crack (each hero's own ring) over the body's thud;
    // the grunt follows once the crack has gone, under it, so the blow is what the ear catches first.
    // The crack starts 5 ms in: the fade-in and the MP3's short blocks need that much silence ahead.
    Buffer out;
    // The three cracks start about 22 samples apart and all follow one table value: a blowHz of
    // 4400 puts them at 4400, 7480 and 5280.
    mix(out, crack(h.blowHz, 0.09 + 0.03 * h.weight, rng.next()), 0.005, 1.0);
    mix(out, crack(h.blowHz * 1.7, 0.08, rng.next()), 0.0055, 0.7);
    mix(out, crack(h.blowHz * 1.2, 0.3, rng.next()), 0.006, 0.5);  // the sting that lingers
    // Saturated, the crack is dense rather than spiky: the limiter then leaves it the loudest moment of
    // the sound, not just its highest sample.
    scale(out, 1.0 / peakOf(out));
    // With the peak just scaled to 1, the same drive bends every hero's crack equally, and the
    // peak stays at 1. The layers below are added afterwards, so they escape the saturation and
    // their gains of about 0.2 are measured against that peak.
    saturate(out, 1.8);
    mix(out, thump(170 - 60 * h.weight, 70 - 20 * h.weight, 0.2, 0.6, rng.next()), 0.005,
        0.18 + 0.05 * h.weight);
    mix(out, bodyFlavour(h, rng), 0.006, 0.22);
    Utterance u;
    u.seconds = 0.34;
    u.vowels = {{0.0, 'a'}, {0.5, 'A'}, {1.0, 'u'}};
    u.pitch = {{0.0, 1.45}, {0.2, 1.3}, {1.0, 0.72}};
    u.attack = 0.01;
    u.release = 0.6;
    u.strain = 1.2;
    // A copy, because the table row is shared by all five cues. The boss goes from a rough of 0.5
    // to 0.75 here.
    VoiceTraits pained = h.voice;
    pained.rough = std::min(1.0, pained.rough + 0.25);
    pained.breath += 0.15;
    mix(out, voice(pained, u, rng.next()), 0.07, 0.18);
    return out;
}

// Voice and weapon start together, with the voice slightly under the weapon.
Buffer lightAttack(const HeroVoice& h, Rng& rng) {
    Buffer out = weaponSound(h, false, rng);
    mix(out, voice(h.voice, shout(h, 0.2, false), rng.next()), 0.0, 0.85);
    return out;
}

Buffer heavyAttack(const HeroVoice& h, Rng& rng) {
    Buffer out = voice(h.voice, shout(h, 0.33, true), rng.next());
    // Scaled before the weapon is mixed in, so only the voice gets quieter. The weapon then enters
    // 0.1 s after the shout.
    scale(out, 0.85);
    mix(out, weaponSound(h, true, rng), 0.1, 1.0);
    return out;
}

Buffer specialEffect(Special s, uint64_t seed) {
    switch (s) {
        case Special::Blast:
            return blast(1.0, seed);
        case Special::Ice:
            return iceWave(1.0, seed);
        case Special::Chains:
            return chains(1.0, seed);
        // One seed has to serve three layers, so the second and third use seed + 1 and seed + 2.
        // The caller thus draws once whichever effect is chosen.
        case Special::Crush: {
            Buffer out = thump(110, 40, 0.8, 1.0, seed);
            mix(out, blast(0.9, seed + 1), 0.0, 0.5);
            mix(out, metalRing(240, 0.5, 0.5, seed + 2), 0.0, 0.15);
            return out;
        }
    }
    return {};
}

// Staggers three parts: the cry at 0, the heavy weapon swing at 0.12 s and the effect at 0.32 s,
// while the cry is still running. For the sword, the return cut falls at 0.12 + 0.16 = 0.28 s,
// just ahead of the effect.
Buffer special(const HeroVoice& h, Rng& rng) {
    Utterance u;
    u.seconds = h.weapon == Weapon::Club ? 0.85 : 0.7;
    u.aspiration = 0.04;
    u.vowels = {{0.0, 'i'}, {0.18, 'a'}, {0.8, h.shoutVowel}};
    u.pitch = {{0.0, 1.0}, {0.18, 1.38}, {0.65, 1.3}, {1.0, 0.95}};
    u.attack = 0.015;
    u.release = 0.4;
    u.strain = 1.6;
    Buffer out = voice(h.voice, u, rng.next());
    scale(out, 0.8);
    mix(out, weaponSound(h, true, rng), 0.12, 0.7);
    mix(out, specialEffect(h.special, rng.next()), 0.32, 0.9);
    return out;
}

// Heavier heroes get a larger first reverb argument, from 0.27 at weight 0.1 to 0.45 at weight
// 1.0. The other three are the same for everyone.
Buffer room(const Buffer& dry, double weight) {
    return Reverb::apply(dry, 0.25 + 0.2 * weight, 0.6, 0.18, 0.12);
}

}  // namespace

std::vector<SoundSpec> heroSounds() {
    std::vector<SoundSpec> out;
    using K = SoundSpec::Kind;
    for (int id = 0; id < static_cast<int>(kHeroes.size()); ++id) {
        const std::string folder = "Music/" + std::to_string(id) + "/";
        auto cue = [&](const char* name, Buffer (*fn)(const HeroVoice&, Rng&)) {
            const std::string path = folder + name + ".mp3";
            // The job runs after this loop has ended, so it holds copies of id, path and fn rather
            // than references to locals. kHeroes is static and can be read by reference at that
            // time.
            out.push_back({path, K::Effect, [id, path, fn] {
                               // Seeding from the path, such as Music/3/ti.mp3, makes a cue come
                               // out the same whatever else is rendered and in whatever order.
                               // Renaming a cue changes its sound as well as its file.
                               Rng rng(Rng::seedOf(path));
                               const HeroVoice& h = kHeroes[id];
                               return std::vector<Buffer>{room(fn(h, rng), h.weight)};
                           }});
        };
        cue("ti", kick);
        cue("jizhong", beingHit);
        cue("qingji", lightAttack);
        cue("zhongji", heavyAttack);
        cue("dazhao", special);
    }
    return out;
}

}  // namespace assetgen::sound
