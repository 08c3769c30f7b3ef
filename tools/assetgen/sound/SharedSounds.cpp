// Shared effects and jingles: the fight gong, the versus sting, victory and defeat jingles, the menu click,
// a guarded blow, footsteps and the somersault whoosh.
#include "tools/assetgen/sound/Instruments.h"
#include "tools/assetgen/sound/Reverb.h"
#include "tools/assetgen/sound/Rng.h"
#include "tools/assetgen/sound/SoundList.h"

namespace assetgen::sound {

namespace {

Buffer fightGong() {
    // A bright temple gong rather than a deep one: its partials sit where a phone's speaker plays them,
    // and the mallet's knock and a low drum give it weight without a boom the speaker cannot carry.
    Rng rng(Rng::seedOf("begin"));
    Buffer out = gong(196.0, 2.8, rng.next(), 0.12, 0.5);
    highpassInPlace(out, 170.0);
    mixAt(out, crack(2400.0, 0.04, rng.next()), 0, 0.35);
    mixAt(out, bigDrum(62.0, 0.6, 0.6, rng.next()), 0, 0.25);
    return Reverb::apply(out, 0.6, 0.5, 0.25, 0.0);
}

Buffer versus() {
    Rng rng(Rng::seedOf("vs"));
    Buffer out;
    mix(out, bigDrum(52.0, 0.6, 0.8, rng.next()), 0.0, 0.8);
    mix(out, bigDrum(52.0, 0.6, 0.8, rng.next()), 0.2, 0.8);
    const double hitAt = 0.45;
    mix(out, bigDrum(46.0, 1.2, 0.9, rng.next()), hitAt, 1.0);
    mix(out, cymbal(1.5, rng.next()), hitAt, 0.35);
    const int chord[] = {52, 59, 64, 71};  // E B E B
    for (int k = 0; k < 4; ++k)
        mix(out, pluck(midiToHz(chord[k]), 1.5, 0.8, 1.3, rng.next()), hitAt + 0.018 * k, 0.35);
    mix(out, bowed(midiToHz(76), 1.3, midiToHz(74), 0.3, rng.next()), hitAt + 0.05, 0.45);
    out.resize(samplesOf(2.2));
    return Reverb::apply(out, 0.5, 0.5, 0.3, 0.3);
}

Buffer victory() {
    Rng rng(Rng::seedOf("victory"));
    Buffer out;
    // Rising major-pentatonic run into a held chord, then a bright flourish.
    const int run[] = {67, 72, 74, 76, 79};
    for (int k = 0; k < 5; ++k) {
        const double at = 0.13 * k;
        mix(out, pluck(midiToHz(run[k]), k == 4 ? 1.3 : 0.5, 0.85, 1.0, rng.next()), at, 0.5);
        mix(out, smallDrum(240, rng.next()), at, 0.18);
    }
    const double hold = 0.52;
    mix(out, flute(midiToHz(79), 0.75, rng.next()), hold, 0.45);
    mix(out, bigDrum(55, 0.8, 0.6, rng.next()), hold, 0.7);
    mix(out, cymbal(1.2, rng.next()), hold, 0.2);
    const int chord[] = {48, 55, 60, 64};
    for (int k = 0; k < 4; ++k)
        mix(out, pluck(midiToHz(chord[k]), 2.0, 0.6, 1.6, rng.next()), hold + 0.02 * k, 0.3);
    const int flourish[] = {81, 79, 84};
    const double fAt[] = {1.3, 1.42, 1.55};
    for (int k = 0; k < 3; ++k) {
        mix(out, pluck(midiToHz(flourish[k]), k == 2 ? 1.2 : 0.4, 0.9, 1.0, rng.next()), fAt[k], 0.45);
        mix(out, flute(midiToHz(flourish[k]), k == 2 ? 0.9 : 0.12, rng.next()), fAt[k], 0.35);
    }
    mix(out, bigDrum(50, 1.0, 0.7, rng.next()), 1.55, 0.8);
    mix(out, gong(110, 1.3, rng.next()), 1.55, 0.3);
    out.resize(samplesOf(2.75));
    return Reverb::apply(out, 0.5, 0.5, 0.3, 0.0);
}

Buffer failure() {
    Rng rng(Rng::seedOf("failure"));
    Buffer out;
    // A falling fiddle line over slow low drums, ending on the low tonic.
    const int line[] = {69, 67, 64, 62, 57};
    const double at[] = {0.0, 0.42, 0.78, 1.14, 1.5};
    const double len[] = {0.45, 0.4, 0.4, 0.4, 1.1};
    for (int k = 0; k < 5; ++k) {
        const double from = k ? midiToHz(line[k - 1]) : 0.0;
        mix(out, bowed(midiToHz(line[k]), len[k], from, 0.3, rng.next()), at[k], 0.5);
    }
    mix(out, bigDrum(45, 1.2, 0.3, rng.next()), 0.0, 0.6);
    mix(out, bigDrum(41, 1.4, 0.3, rng.next()), 1.5, 0.8);
    mix(out, pluck(midiToHz(33), 1.3, 0.3, 1.5, rng.next()), 1.5, 0.45);
    out.resize(samplesOf(2.7));
    return Reverb::apply(out, 0.6, 0.6, 0.3, 0.0);
}

Buffer press() {
    Rng rng(Rng::seedOf("press"));
    Buffer out = woodBlock(1500.0, 0.07, rng.next());
    mix(out, woodBlock(3100.0, 0.03, rng.next()), 0.0, 0.3);
    return out;
}

Buffer guardedBlow() {
    Rng rng(Rng::seedOf("hit_fangyu"));
    Buffer out(samplesOf(0.005), 0.0f);  // silence ahead of the clack, as for the blows
    mix(out, thump(220.0, 120.0, 0.18, 0.9, rng.next()), 0.005);
    mix(out, woodBlock(520.0, 0.12, rng.next()), 0.005, 0.6);
    mix(out, metalRing(780.0, 0.3, 0.6, rng.next()), 0.007, 0.35);
    scale(out, 1.0 / peakOf(out));
    saturate(out, 3.0);  // a dense, solid knock rather than a thin spike
    scale(out, 0.3);
    // The clack of the blow on the guard, ahead of the knock.
    Buffer clack = crack(3800.0, 0.12, rng.next());
    mix(clack, metalRing(2900.0, 0.12, 0.7, rng.next()), 0.0, 0.25);
    mix(out, clack, 0.005, 1.0);
    return Reverb::apply(out, 0.3, 0.5, 0.2, 0.05);
}

Buffer footsteps() {
    Rng rng(Rng::seedOf("zou"));
    Buffer out;
    for (int k = 0; k < 2; ++k) {
        const double at = 0.3 * k;
        Buffer step = thump(130.0, 75.0, 0.14, 0.7, rng.next());
        lowpassInPlace(step, 1400.0);
        mix(out, step, at, k ? 0.8 : 1.0);
        mix(out, swish(0.1, 1800.0, 900.0, 0.9, rng.next()), at + 0.01, 0.2);
    }
    return out;
}

Buffer somersault() {
    Rng rng(Rng::seedOf("fangun"));
    Buffer out;
    mix(out, swish(0.35, 350.0, 1400.0, 1.6, rng.next()), 0.0, 0.8);
    mix(out, swish(0.38, 1300.0, 450.0, 1.6, rng.next()), 0.2, 0.8);
    mix(out, flutter(0.5, 17.0, 900.0, rng.next()), 0.05, 0.35);
    return out;
}

}  // namespace

std::vector<SoundSpec> sharedSounds() {
    using K = SoundSpec::Kind;
    auto mono = [](Buffer (*fn)()) { return [fn] { return std::vector<Buffer>{fn()}; }; };
    return {
        {"Music/begin.mp3", K::Effect, mono(fightGong)},
        {"Music/vs.mp3", K::Effect, mono(versus)},
        {"Music/victory.mp3", K::Effect, mono(victory)},
        {"Music/failure.mp3", K::Effect, mono(failure)},
        {"Music/press.mp3", K::Effect, mono(press)},
        {"Music/hit_fangyu.mp3", K::Effect, mono(guardedBlow)},
        {"Music/zou.mp3", K::Effect, mono(footsteps)},
        {"Music/fangun.mp3", K::Effect, mono(somersault)},
    };
}

}  // namespace assetgen::sound
