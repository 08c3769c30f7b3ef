// The two looping tracks, in pentatonic modes: "bg" (menu, calm, 16 bars) and "select" (hero select,
// driving, 20 bars). Tempi are chosen so that a sixteenth note is a whole number of samples and each loop
// is a whole number of 1152-sample MP3 frames.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/assetgen/sound/Instruments.h"
#include "tools/assetgen/sound/LoopMix.h"
#include "tools/assetgen/sound/Rng.h"
#include "tools/assetgen/sound/SoundList.h"

namespace assetgen::sound {

namespace {

constexpr size_t kMp3Frame = 1152;

struct Note {
    int midi;  // -1 = rest
    int step;  // start, in sixteenths from the start of the phrase
    int length;
};

int noteNumber(const std::string& name) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note " + name);
    int n = semis[name[0] - 'A'];
    size_t pos = 1;
    if (name[pos] == '#') {
        ++n;
        ++pos;
    }
    return 12 * (std::stoi(name.substr(pos)) + 1) + n;
}

// "E5:6 D5:2 r:4" -> notes with lengths in sixteenths.
std::vector<Note> phrase(const std::string& text, int startStep) {
    std::vector<Note> out;
    std::istringstream in(text);
    int step = startStep;
    for (std::string token; in >> token;) {
        const auto colon = token.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("bad token " + token);
        const int len = std::stoi(token.substr(colon + 1));
        const std::string name = token.substr(0, colon);
        if (name != "r") out.push_back({noteNumber(name), step, len});
        step += len;
    }
    return out;
}

// Pentatonic scale degree -> note number, from a base note and the mode's five steps.
struct Mode {
    int base;
    int steps[5];
    int degree(int d) const {
        const int oct = d >= 0 ? d / 5 : -((-d + 4) / 5);
        return base + 12 * oct + steps[((d % 5) + 5) % 5];
    }
};

struct Track {
    LoopMix mix;
    size_t step;  // samples per sixteenth
    size_t at(int bar, int sixteenth) const { return (static_cast<size_t>(bar) * 16 + sixteenth) * step; }
};

// A cymbal played backwards: a rush that swells into the loop's first downbeat, so the end of the loop
// is as full as its start and the seam has no drop in level.
Buffer swellInto(double seconds, uint64_t seed) {
    Buffer b = cymbal(seconds + 0.3, seed);
    b.resize(samplesOf(seconds));
    std::reverse(b.begin(), b.end());
    return b;
}

void addSwell(Track& tr, double seconds, double gain, uint64_t seed) {
    const Buffer b = swellInto(seconds, seed);
    tr.mix.add(b, tr.mix.length() - b.size(), gain, 0.0, 0.3);
}

// ---------------------------------------------------------------- menu music
std::vector<Buffer> renderMenu() {
    const size_t step = 6912;  // 95.7 beats per minute
    const int bars = 16;
    Track tr{LoopMix(static_cast<size_t>(bars) * 16 * step), step};
    static_assert((16 * 16 * 6912) % kMp3Frame == 0);
    const double stepSec = step / kSampleRate;
    const Mode mode{45, {0, 3, 5, 7, 10}};                                     // A minor pentatonic from A2
    const int roots[bars] = {0, 0, 4, 0, 0, 1, 2, 3, 0, 1, 4, 0, 0, 1, 4, 3};  // degrees: A A G A ...
    Rng rng(Rng::seedOf("Music/bg.mp3"));

    for (int bar = 0; bar < bars; ++bar) {
        const int r = roots[bar];
        const bool intro = bar < 4, climax = bar >= 12;
        // Zither arpeggio in eighths.
        const int arp[8] = {0, 2, 3, 5, 7, 5, 3, 2};
        for (int k = 0; k < 8; ++k) {
            const int note = mode.degree(r + 5 + arp[k]);
            const double g = (intro ? 0.16 : 0.11) * (k == 0 ? 1.2 : 1.0);
            tr.mix.add(pluck(midiToHz(note), 1.6, 0.55, 1.4, rng.next()), tr.at(bar, k * 2), g,
                       k % 2 ? 0.35 : -0.35, 0.35);
        }
        // Low plucked bass on beat 1 (and beat 3 once the tune runs).
        const int bass = mode.degree(r);
        tr.mix.add(pluck(midiToHz(bass), 2.4, 0.3, 2.2, rng.next()), tr.at(bar, 0), 0.3, 0.0, 0.15);
        if (!intro)
            tr.mix.add(pluck(midiToHz(bass), 1.2, 0.25, 1.2, rng.next()), tr.at(bar, 8), 0.18, 0.0, 0.15);
        // Soft bowed drone of root and fifth under the tune.
        if (!intro) {
            tr.mix.add(bowed(midiToHz(mode.degree(r + 5)), 16 * stepSec, 0, 0.0, rng.next()), tr.at(bar, 0),
                       0.05, -0.5, 0.5);
            tr.mix.add(bowed(midiToHz(mode.degree(r + 8)), 16 * stepSec, 0, 0.0, rng.next()), tr.at(bar, 0),
                       0.04, 0.5, 0.5);
        }
        // Drums.
        if (intro) {
            if (bar > 0) tr.mix.add(bigDrum(55, 1.0, 0.2, rng.next()), tr.at(bar, 0), 0.35, 0.0, 0.3);
            if (bar >= 2) {
                tr.mix.add(woodBlock(1150, 0.08, rng.next()), tr.at(bar, 4), 0.10, 0.4, 0.2);
                tr.mix.add(woodBlock(1150, 0.08, rng.next()), tr.at(bar, 12), 0.10, 0.4, 0.2);
            }
        } else {
            const int hits[] = {0, 8};
            for (int s : hits) tr.mix.add(bigDrum(55, 1.0, 0.35, rng.next()), tr.at(bar, s), 0.42, 0.0, 0.3);
            if (bar % 2 == 1) tr.mix.add(bigDrum(62, 0.6, 0.3, rng.next()), tr.at(bar, 14), 0.25, 0.0, 0.3);
            tr.mix.add(smallDrum(210, rng.next()), tr.at(bar, 4), 0.12, -0.2, 0.3);
            tr.mix.add(smallDrum(210, rng.next()), tr.at(bar, 12), 0.12, -0.2, 0.3);
            for (int s = 2; s < 16; s += 4)
                tr.mix.add(shaker(0.07, rng.next()), tr.at(bar, s), 0.05, 0.5, 0.1);
            if (climax) {
                tr.mix.add(bigDrum(58, 0.8, 0.4, rng.next()), tr.at(bar, 6), 0.3, 0.0, 0.3);
                tr.mix.add(woodBlock(1300, 0.07, rng.next()), tr.at(bar, 2), 0.10, 0.5, 0.2);
                tr.mix.add(woodBlock(1300, 0.07, rng.next()), tr.at(bar, 10), 0.10, 0.5, 0.2);
            }
        }
    }
    // Drum roll into the loop start.
    for (int s = 8; s < 16; ++s)
        tr.mix.add(smallDrum(230, rng.next()), tr.at(15, s), 0.06 + 0.018 * (s - 8), 0.0, 0.3);
    addSwell(tr, 1.2, 0.3, rng.next());
    // Gongs open the loop and the climax.
    tr.mix.add(gong(88, 4.0, rng.next()), tr.at(0, 0), 0.45, 0.0, 0.5);
    tr.mix.add(gong(96, 3.5, rng.next()), tr.at(12, 0), 0.32, 0.0, 0.5);

    // Tune: flute call (bars 3-4), fiddle phrase (5-8), flute answer (9-12), climax on fiddle and flute.
    auto playBowed = [&](const std::vector<Note>& notes, double gain, double pan) {
        int prev = -1;
        for (const auto& n : notes) {
            const double from = prev > 0 && prev != n.midi ? midiToHz(prev) : 0.0;
            tr.mix.add(bowed(midiToHz(n.midi), n.length * stepSec + 0.05, from, 0.3, rng.next()),
                       n.step * step, gain, pan, 0.45);
            prev = n.midi;
        }
    };
    auto playFlute = [&](const std::vector<Note>& notes, double gain, double pan) {
        for (const auto& n : notes)
            tr.mix.add(flute(midiToHz(n.midi), n.length * stepSec, rng.next()), n.step * step, gain, pan,
                       0.5);
    };
    auto playPluck = [&](const std::vector<Note>& notes, double gain, double pan) {
        for (const auto& n : notes) {
            const double len = n.length * stepSec + 0.6;
            tr.mix.add(pluck(midiToHz(n.midi), len, 0.75, 1.2, rng.next(), n.length >= 8 ? 0.8 : 0.0, 0.08),
                       n.step * step, gain, pan, 0.4);
        }
    };
    playFlute(phrase("r:4 A4:4 C5:4 D5:4 E5:12 r:4", 2 * 16), 0.20, 0.2);
    playBowed(phrase("E5:6 D5:2 C5:4 A4:4  G4:4 A4:4 C5:8  D5:6 E5:2 G5:4 E5:4  D5:12 r:4", 4 * 16), 0.30,
              -0.1);
    const auto answer =
        phrase("E5:6 G5:2 A5:4 G5:4  E5:4 D5:4 C5:8  D5:4 C5:2 A4:2 G4:4 C5:4  A4:12 r:4", 8 * 16);
    playFlute(answer, 0.24, 0.15);
    playPluck(answer, 0.14, -0.3);
    const auto climaxTune =
        phrase("A5:6 G5:2 E5:4 G5:4  A5:4 C6:4 A5:8  G5:4 E5:4 D5:4 E5:2 G5:2  A5:8 E5:4 D5:2 C5:2", 12 * 16);
    playBowed(climaxTune, 0.30, -0.1);
    auto octaveDown = climaxTune;
    for (auto& n : octaveDown) n.midi -= 12;
    playPluck(octaveDown, 0.12, 0.3);
    return tr.mix.render(0.72, 0.45, 0.8, dbToGain(-3.0));
}

// ---------------------------------------------------------------- hero select music
std::vector<Buffer> renderSelect() {
    const size_t step = 5760;  // 114.8 beats per minute
    const int bars = 20;
    Track tr{LoopMix(static_cast<size_t>(bars) * 16 * step), step};
    static_assert((20 * 16 * 5760) % kMp3Frame == 0);
    const double stepSec = step / kSampleRate;
    const Mode mode{40, {0, 3, 5, 7, 10}};  // E minor pentatonic from E2
    // Degrees: E=0 G=1 A=2 B=3 D=4.
    const int roots[bars] = {0, 0, 4, 0, 0, 4, 0, 3, 1, 2, 4, 0, 0, 1, 0, 2, 0, 1, 4, 0};
    Rng rng(Rng::seedOf("Music/select.mp3"));

    for (int bar = 0; bar < bars; ++bar) {
        const int r = roots[bar];
        const bool intro = bar < 4, second = bar >= 12;
        // Driving lute ostinato in sixteenths, short and damped.
        const int ost[16] = {0, 0, 2, 0, 3, 0, 2, 1, 0, 0, 2, 0, 4, 3, 2, 1};
        for (int k = 0; k < 16; ++k) {
            const int note = mode.degree(r + 5 + ost[k]);
            const double g = (k % 4 == 0 ? 0.13 : 0.08) * (intro ? 1.2 : 1.0);
            tr.mix.add(pluck(midiToHz(note), 0.35, 0.6, 0.35, rng.next()), tr.at(bar, k), g,
                       k % 2 ? 0.4 : -0.1, 0.2);
        }
        const int bass = mode.degree(r);
        tr.mix.add(pluck(midiToHz(bass), 0.9, 0.35, 0.8, rng.next()), tr.at(bar, 0), 0.3, 0.0, 0.1);
        tr.mix.add(pluck(midiToHz(bass), 0.5, 0.35, 0.5, rng.next()), tr.at(bar, 6), 0.2, 0.0, 0.1);
        tr.mix.add(pluck(midiToHz(bass), 0.5, 0.35, 0.5, rng.next()), tr.at(bar, 10), 0.22, 0.0, 0.1);
        // Drums: syncopated big drum, small drum backbeat, shaker sixteenths.
        const int big[] = {0, 3, 8, 11};
        for (int s : big)
            tr.mix.add(bigDrum(57, 0.7, 0.45, rng.next()), tr.at(bar, s), s % 8 ? 0.3 : 0.45, 0.0, 0.25);
        if (!intro || bar >= 2) {
            tr.mix.add(smallDrum(220, rng.next()), tr.at(bar, 4), 0.16, -0.2, 0.25);
            tr.mix.add(smallDrum(220, rng.next()), tr.at(bar, 12), 0.16, -0.2, 0.25);
        }
        for (int s = 0; s < 16; ++s)
            tr.mix.add(shaker(0.05, rng.next()), tr.at(bar, s), s % 2 ? 0.04 : 0.025, 0.45, 0.05);
        if (second) tr.mix.add(woodBlock(1250, 0.07, rng.next()), tr.at(bar, 14), 0.11, 0.5, 0.2);
        if (bar == 11 || bar == 19) {  // fills before the second half and before the loop start
            for (int s = 8; s < 16; ++s)
                tr.mix.add(bigDrum(64 + 2 * (s - 8), 0.4, 0.5, rng.next()), tr.at(bar, s),
                           0.18 + 0.03 * (s - 8), 0.0, 0.3);
        }
    }
    addSwell(tr, 1.0, 0.6, rng.next());
    tr.mix.add(gong(84, 4.0, rng.next()), tr.at(0, 0), 0.4, 0.0, 0.5);
    tr.mix.add(gong(92, 3.5, rng.next()), tr.at(12, 0), 0.35, 0.0, 0.5);
    tr.mix.add(cymbal(1.6, rng.next()), tr.at(12, 0), 0.12, 0.3, 0.4);

    // Tune A on the lute with an echo a dotted eighth later (bars 5-12), tune B on the fiddle (13-20).
    const auto tuneA = phrase(
        "E5:3 E5:3 G5:2 A5:4 B5:4  A5:3 G5:3 E5:2 D5:8  E5:3 E5:3 G5:2 A5:4 D6:4  B5:12 r:4 "
        "D6:4 B5:4 A5:4 G5:4  A5:3 B5:3 A5:2 G5:4 E5:4  D5:4 E5:4 G5:4 A5:2 G5:2  E5:12 r:4",
        4 * 16);
    for (const auto& n : tuneA) {
        const Buffer note = pluck(midiToHz(n.midi), n.length * stepSec + 0.5, 0.85, 1.0, rng.next(),
                                  n.length >= 8 ? 0.7 : 0.0, 0.07);
        tr.mix.add(note, n.step * step, 0.34, -0.15, 0.35);
        tr.mix.add(note, n.step * step + 6 * step, 0.10, 0.6, 0.35);
    }
    for (const auto& n : tuneA)
        if (n.step >= 8 * 16)
            tr.mix.add(flute(midiToHz(n.midi), n.length * stepSec, rng.next()), n.step * step, 0.14, 0.2,
                       0.5);
    const auto tuneB = phrase(
        "B4:8 D5:4 E5:4  G5:8 E5:4 D5:4  E5:12 D5:2 B4:2  A4:16 "
        "B4:8 D5:4 E5:4  G5:6 A5:2 B5:8  A5:4 G5:4 E5:4 D5:4  E5:12 r:4",
        12 * 16);
    int prev = -1;
    for (const auto& n : tuneB) {
        const double from = prev > 0 && prev != n.midi ? midiToHz(prev) : 0.0;
        tr.mix.add(bowed(midiToHz(n.midi), n.length * stepSec + 0.05, from, 0.35, rng.next()), n.step * step,
                   0.32, -0.1, 0.45);
        prev = n.midi;
    }
    return tr.mix.render(0.6, 0.5, 0.7, dbToGain(-3.0));
}

}  // namespace

std::vector<SoundSpec> musicSounds() {
    return {{"Music/bg.mp3", SoundSpec::Kind::Music, renderMenu},
            {"Music/select.mp3", SoundSpec::Kind::Music, renderSelect}};
}

}  // namespace assetgen::sound
