// Decodes every sound the game names, as the game's audio library does, and checks lengths, levels,
// fades at the edges, even loudness, a seamless music loop and the total size.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/assets/AssetCatalog.h"

namespace {

namespace fs = std::filesystem;

// Decodes the catalogue's sounds through SDL_mixer into mono samples and measures them: length,
// peak, loudness, spectrum and how well loops join. The suite setup opens the audio device and
// fills one static map keyed by path, and the fixture's tests look their sounds up there instead
// of decoding again. The free functions above the fixture work on plain sample vectors and know
// nothing of SDL. A sound that fails to load stays in the map with no samples and rate 0, so a
// test has to rule that out before it divides by the rate or indexes the samples. The size test at
// the end reads file sizes from disk and needs no audio device.
struct Decoded {
    int rate = 0;
    std::vector<float> mono;  // channels averaged, -1..1
    double peak = 0;          // over all channels
};

std::string readBytes(const std::string& path) {
    std::ifstream in(std::string(FIGHTGAME_RESOURCES_DIR) + "/" + path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The floor of 1e-9 turns silence into -180 dB instead of minus infinity, so comparisons and
// differences of levels stay finite. A gain of 0.5 gives about -6 dB.
double db(double g) {
    return 20.0 * std::log10(std::max(g, 1e-9));
}

// Slides a window over the sound with a running sum of squares, adding the newest sample and
// dropping the one that leaves, so the cost does not grow with the window. The window is cut to
// the sound's length: a 0.03 s effect measured with a 0.2 s window is averaged over its own 0.03 s
// and not diluted with silence.
double loudestRms(const std::vector<float>& x, size_t window) {
    window = std::min(window, x.size());
    double sum = 0, best = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += double(x[i]) * x[i];
        if (i >= window) sum -= double(x[i - window]) * x[i - window];
        // The sum covers a full window from i = window - 1 on; with a window of 3 the first
        // candidate is at i = 2. Earlier partial sums are left out.
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return std::sqrt(std::max(0.0, best) / double(window));
}

// Energy per frequency bin of the whole sound (one zero-padded FFT); bin k is k * rate / size Hz.
struct Spectrum {
    std::vector<double> energy;
    double binHz = 0;
    double shareAbove(double hz) const { return shareBetween(hz, 1e9); }
    // The range is half open, so octaves laid end to end do not count a bin on their border twice.
    double shareBetween(double lo, double hi) const {
        double total = 0, part = 0;
        // Bin 0 is skipped because it holds the constant offset of the samples, which is not heard
        // and would distort the shares.
        for (size_t k = 1; k < energy.size(); ++k) {
            total += energy[k];
            if (double(k) * binHz >= lo && double(k) * binHz < hi) part += energy[k];
        }
        return total > 0 ? part / total : 0;
    }
};

// An in-place radix-2 FFT: pad with zeros to a power of two, reorder, then combine ever longer
// blocks. 10000 samples become 16384 points, which at 44100 Hz puts the bins about 2.7 Hz apart.
Spectrum spectrumOf(const std::vector<float>& x, int rate) {
    size_t n = 1;
    while (n < x.size()) n *= 2;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < x.size(); ++i) a[i] = x[i];
    // Puts the samples into bit-reversed order, which the in-place passes below rely on. j counts
    // in step with i but carries from the top bit down: for n = 8, i = 1, 2, 3, 4 gives j = 4, 2,
    // 6, 1. Swapping only when i < j exchanges each pair once; without that test the second visit
    // would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins two neighbouring transforms of len / 2 points into one of len points; wk
    // walks round the unit circle in steps of w to give the second half its phase.
    for (size_t len = 2; len <= n; len *= 2) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                // Both inputs are copied before either is overwritten, since the results go back
                // into the same two places.
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    Spectrum s;
    s.binHz = double(rate) / double(n);
    // Real input gives a spectrum whose upper half mirrors the lower, so the first n / 2 bins are
    // enough for energy shares.
    for (size_t k = 0; k < n / 2; ++k) s.energy.push_back(std::norm(a[k]));
    return s;
}

// The strict comparison keeps the earliest of several equal peaks, so a sound that reaches the
// same height twice is judged by its first.
double secondsToPeak(const std::vector<float>& x, int rate) {
    size_t at = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > std::fabs(x[at])) at = i;
    return double(at) / rate;
}

// Where the loudest 10 ms begin: the peak as the ear hears it, whatever the highest sample.
double secondsToLoudest10Ms(const std::vector<float>& x, int rate) {
    const size_t w = size_t(rate / 100);
    double sum = 0, best = -1;
    size_t at = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += double(x[i]) * x[i];
        // From here the sum spans the last w samples, 441 of them at 44100 Hz.
        if (i >= w) sum -= double(x[i - w]) * x[i - w];
        if (i + 1 >= w && sum > best) {
            best = sum;
            // The window that ends at sample i begins at i + 1 - w; with w = 441 the first full
            // one ends at 440 and begins at 0.
            at = i + 1 - w;
        }
    }
    return double(at) / rate;
}

// The caller must keep from + count within the samples, as nothing is checked here. A count of 0
// divides by 1 instead and yields the -180 dB floor.
double rmsDb(const std::vector<float>& x, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(x[i]) * x[i];
    return db(std::sqrt(sum / double(std::max<size_t>(count, 1))));
}

// What the ear hears where a loop starts again: the step from the last sample to the first against the
// largest step elsewhere in the last second, and the level just before against just after.
void expectSeamlessLoop(const std::string& path, const std::vector<float>& x, int rate) {
    // More than two seconds are required because the loop below reads x[i - 1] from the start of
    // the last second, and the level checks take up to half a second from each end. A failed
    // ASSERT leaves just this helper; the calling test goes on.
    ASSERT_GT(x.size(), size_t(2 * rate)) << path;
    double largest = 0;
    for (size_t i = x.size() - size_t(rate); i < x.size(); ++i)
        largest = std::max(largest, double(std::fabs(x[i] - x[i - 1])));
    const double seam = std::fabs(x.front() - x.back());
    EXPECT_LE(seam, largest) << path << ": the step across the seam is " << seam
                             << ", the largest in the loop's last second " << largest;
    // Two window lengths are compared, so both a short dip at the seam and a slower change of
    // level show up. The 3 dB allowed is about a doubling of power.
    for (double seconds : {0.25, 0.5}) {
        const size_t n = size_t(seconds * rate);
        const double before = rmsDb(x, x.size() - n, n), after = rmsDb(x, 0, n);
        EXPECT_LE(std::fabs(after - before), 3.0) << path << ": " << seconds << " s before the seam at "
                                                  << before << " dB, after it at " << after << " dB";
    }
}

// Device and decoded sounds belong to the suite, not to a single test: the static members are set
// up once and the tests read them.
class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This must come before SDL_Init, which picks the audio driver. The 0 keeps a driver that
        // is already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int channels = 0;
        Uint16 format = 0;
        // The device may open with other values than were asked for, and chunks are converted to
        // what it really uses. decode() therefore takes rate and channel count from here, and
        // reads the samples as 16-bit, which the next assertion makes sure of.
        Mix_QuerySpec(&rate_, &format, &channels);
        ASSERT_EQ(format, AUDIO_S16SYS);
        _channels = channels;
        for (const auto& path : game::allSoundPaths()) decoded_[path] = decode(path);
        for (const auto& path : game::ambiencePaths()) decoded_[path] = decode(path);
    }
    static void TearDownTestSuite() {
        decoded_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    static Decoded decode(const std::string& path) {
        Decoded d;
        const std::string file = std::string(FIGHTGAME_RESOURCES_DIR) + "/" + path;
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        // An unloadable file is reported by its empty mono vector and rate 0, so one bad file does
        // not stop the rest from being decoded.
        if (!chunk) return d;
        const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen counts bytes: two per sample for each channel. In stereo 17640 bytes are 4410
        // frames, 0.1 s at 44100 Hz.
        const size_t frames = chunk->alen / (2 * _channels);
        d.rate = rate_;
        d.mono.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            double sum = 0;
            for (int c = 0; c < _channels; ++c) {
                const double v = s[i * _channels + c] / 32768.0;
                // The peak is taken per channel, before averaging, since two channels of opposite
                // sign would cancel in mono and hide a loud sample.
                d.peak = std::max(d.peak, std::fabs(v));
                sum += v;
            }
            d.mono[i] = float(sum / _channels);
        }
        Mix_FreeChunk(chunk);
        return d;
    }
    static bool isMusic(const std::string& p) { return p == game::kMusicMenu || p == game::kMusicSelect; }
    static bool isJingle(const std::string& p) {
        return p == game::kSoundGong || p == game::kSoundVersus || p == game::kSoundVictory ||
               p == game::kSoundFailure;
    }
    // Matches on the end part of the path, so one test covers this sound in whichever hero's
    // folder it lies.
    static bool isSpecial(const std::string& p) { return p.find("/dazhao.mp3") != std::string::npos; }

    static int rate_, _channels;
    static std::map<std::string, Decoded> decoded_;
};

int SoundFiles::rate_ = 0;
int SoundFiles::_channels = 0;
std::map<std::string, Decoded> SoundFiles::decoded_;

TEST_F(SoundFiles, EverySoundDecodesWithItsLengthAndLevels) {
    for (const auto& path : game::allSoundPaths()) {
        const Decoded& d = decoded_[path];
        // Guards the division by d.rate and the sample indexing below; being an ASSERT it ends the
        // test at the first such sound, while the level checks report and carry on.
        ASSERT_FALSE(d.mono.empty()) << path << " is missing or does not decode";
        const double seconds = double(d.mono.size()) / d.rate;
        // The kinds are tried from left to right, and whatever is no music, jingle or special
        // falls to the 0.8 s limit of a plain effect.
        const double maxSeconds = isMusic(path) ? 60.0 : isJingle(path) ? 3.0 : isSpecial(path) ? 1.5 : 0.8;
        const double minSeconds = isMusic(path) ? 30.0 : 0.03;
        EXPECT_LE(seconds, maxSeconds)
            << path << ": " << seconds << " s, at most " << maxSeconds << " s allowed";
        EXPECT_GE(seconds, minSeconds)
            << path << ": " << seconds << " s, at least " << minSeconds << " s expected";
        EXPECT_LE(db(d.peak), -1.0) << path << ": peak " << db(d.peak) << " dBFS, at most -1 dBFS allowed";
        EXPECT_GE(db(d.peak), -20.0) << path << ": peak " << db(d.peak) << " dBFS, nearly silent";
        // Music is exempt from the edge checks: it loops, and a fade at each end would be heard as
        // a dip at the seam.
        if (isMusic(path)) continue;
        // Faded edges, so starting and stopping never clicks: the first quarter millisecond rises from
        // zero (a hard attack is fine, a jump is not) and the last millisecond has died away.
        const size_t quarterMs = size_t(d.rate / 4000), ms = size_t(d.rate / 1000);
        double head = 0, tail = 0;
        for (size_t i = 0; i < quarterMs; ++i) head = std::max(head, double(std::fabs(d.mono[i])));
        for (size_t i = 0; i < ms; ++i)
            tail = std::max(tail, double(std::fabs(d.mono[d.mono.size() - 1 - i])));
        EXPECT_LE(head, 0.05) << path << ": starts with a jump to " << head;
        EXPECT_LE(tail, 0.02) << path << ": ends at level " << tail;
    }
}

TEST_F(SoundFiles, EffectsHaveSimilarLoudness) {
    std::vector<std::pair<double, std::string>> levels;
    for (const auto& path : game::soundEffectPaths())
        if (path != game::kSoundWalk)  // footsteps sit under the rest (below)
            levels.push_back({db(loudestRms(decoded_[path].mono, size_t(0.2 * rate_))), path});
    std::sort(levels.begin(), levels.end());
    // Pairs sort by level first, so the middle element is the median; with an even number of
    // sounds it is the upper of the two middle ones. A median is not dragged along by the one
    // outlier the test looks for.
    const double median = levels[levels.size() / 2].first;
    for (const auto& [level, path] : levels)
        EXPECT_NEAR(level, median, 5.0)
            << path << " is " << level << " dB against a median of " << median << " dB";
}

TEST_F(SoundFiles, MusicLoopsWithoutGapOrClick) {
    for (const char* path : {game::kMusicMenu, game::kMusicSelect}) {
        const auto& x = decoded_[path].mono;
        ASSERT_GT(x.size(), 1000u) << path;
        // No encoder delay or padding left: the loop is a whole number of MP3 frames long.
        EXPECT_EQ(x.size() % 1152, 0u) << path << ": " << x.size() << " samples, padding was not removed";
        expectSeamlessLoop(path, x, rate_);
        // The jump across the seam is no bigger than ordinary jumps between neighbouring samples.
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
        // Places the step at the 99.9 % rank without sorting the rest. This is stricter than the
        // largest step used by expectSeamlessLoop(), as the sharpest thousandth of steps cannot
        // excuse a jump at the seam.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const double usual = steps[steps.size() * 999 / 1000];
        const double seam = std::fabs(x.front() - x.back());
        EXPECT_LE(seam, usual) << path << ": seam jump " << seam << " against " << usual
                               << " inside the loop";
        // And no silence on either side of it.
        const size_t edge = size_t(0.02 * rate_);
        const std::vector<float> head(x.begin(), x.begin() + edge), tail(x.end() - edge, x.end());
        EXPECT_GT(db(loudestRms(head, edge)), -45.0) << path << " starts with silence";
        EXPECT_GT(db(loudestRms(tail, edge)), -45.0) << path << " ends with silence";
    }
}

// The blow that lands (each hero's own) and the guarded blow.
std::vector<std::string> hitPaths() {
    // Heroes come first, in id order, because the pairwise comparison below uses the hero id as
    // index into the bands. The guard comes last and stays out of that comparison.
    std::vector<std::string> out;
    for (int id = 0; id < game::kHeroCount; ++id) out.push_back(game::heroSoundPath(id, "jizhong"));
    out.push_back(game::kSoundGuard);
    return out;
}

TEST_F(SoundFiles, HitsCrackAtOnceAndStepsSitUnderThem) {
    double quietestHit = 0;
    std::vector<std::vector<double>> bands;  // dB share of each octave from 62.5 Hz
    for (const auto& path : hitPaths()) {
        const Decoded& d = decoded_[path];
        ASSERT_FALSE(d.mono.empty()) << path;
        const Spectrum spectrum = spectrumOf(d.mono, d.rate);
        const double share = spectrum.shareAbove(2000);
        const double toPeak = secondsToPeak(d.mono, d.rate);
        EXPECT_GE(share, 0.15) << path << ": " << share * 100 << "% of the energy above 2 kHz, 15% wanted";
        EXPECT_LE(toPeak, 0.015) << path << ": the peak comes " << toPeak * 1000 << " ms after the start";
        const double toLoudest = secondsToLoudest10Ms(d.mono, d.rate);
        EXPECT_LE(toLoudest, 0.015) << path << ": the loudest 10 ms begin " << toLoudest * 1000
                                    << " ms after the start";
        const double level = db(loudestRms(d.mono, size_t(0.2 * d.rate)));
        // 0 means no hit measured yet; the levels themselves lie below 0 dB, so the first one
        // replaces it.
        quietestHit = quietestHit == 0 ? level : std::min(quietestHit, level);
        bands.emplace_back();
        // Eight octaves, from 62.5-125 Hz up to 8000-16000 Hz.
        for (double lo = 62.5; lo < 16000; lo *= 2)
            bands.back().push_back(db(spectrum.shareBetween(lo, 2 * lo)));
    }
    // Each hero's blow its own: every two differ by at least 1 dB in some octave.
    for (int a = 0; a < game::kHeroCount; ++a)
        for (int b = a + 1; b < game::kHeroCount; ++b) {
            double most = 0;
            for (size_t k = 0; k < bands[a].size(); ++k)
                most = std::max(most, std::fabs(bands[a][k] - bands[b][k]) / 2);  // energy dB: halve
            EXPECT_GE(most, 1.0) << "heroes " << a << " and " << b << " have nearly the same blow (octaves "
                                 << "within " << most << " dB)";
        }
    const auto& steps = decoded_[game::kSoundWalk].mono;
    const double stepLevel = db(loudestRms(steps, size_t(0.2 * rate_)));
    // 6 dB lower is about half the amplitude.
    EXPECT_LE(stepLevel, quietestHit - 6.0)
        << "footsteps at " << stepLevel << " dB against the quietest hit at " << quietestHit << " dB";
}

TEST_F(SoundFiles, GongCarriesOnASmallSpeaker) {
    const Decoded& d = decoded_[game::kSoundGong];
    const double share = spectrumOf(d.mono, d.rate).shareAbove(300);
    EXPECT_GE(share, 0.5) << "the gong has " << share * 100 << "% of its energy above 300 Hz, half wanted";
}

// The first MP3 frame header's channel mode (the two top bits of its fourth byte: 3 = one channel).
bool isMonoMp3(const std::string& bytes) {
    // The bound keeps the fourth header byte inside the data; a file without a frame sync counts
    // as not mono.
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (uint8_t(bytes[i]) == 0xFF && (uint8_t(bytes[i + 1]) & 0xE0) == 0xE0)
            return (uint8_t(bytes[i + 3]) >> 6) == 3;
    return false;
}

TEST_F(SoundFiles, AmbienceLoopsAreQuietSeamlessAndSmall) {
    for (const auto& path : game::ambiencePaths()) {
        const Decoded& d = decoded_[path];
        ASSERT_GT(d.mono.size(), size_t(4 * rate_)) << path << " is missing, does not decode or is too short";
        EXPECT_EQ(d.mono.size() % 1152, 0u) << path << ": " << d.mono.size() << " samples, padding left in";
        expectSeamlessLoop(path, d.mono, rate_);
        // Quiet: far under the effects, yet never the digital silence of a fight without it.
        const double level = rmsDb(d.mono, 0, d.mono.size());
        EXPECT_LE(level, -34.0) << path << " at " << level << " dB RMS is too loud for a background";
        EXPECT_GE(level, -48.0) << path << " at " << level << " dB RMS can hardly be heard";
        EXPECT_LE(db(d.peak), -10.0) << path << ": a peak at " << db(d.peak) << " dBFS stands out";
        double quietest = 0;
        // Steps through whole seconds and leaves out a remainder: 10.4 s are judged by ten
        // windows. The average above could hide a silent stretch that this finds.
        for (size_t at = 0; at + size_t(rate_) <= d.mono.size(); at += size_t(rate_))
            quietest = std::min(quietest, rmsDb(d.mono, at, size_t(rate_)));
        EXPECT_GT(quietest, -60.0) << path << " has a second at " << quietest << " dB, near silence";
        // Short, one channel, a modest rate: the web build carries every file.
        const std::string bytes = readBytes(path);
        EXPECT_TRUE(isMonoMp3(bytes)) << path << " should be one channel";
        EXPECT_LE(bytes.size(), 128u * 1024) << path << " takes " << bytes.size() << " bytes";
    }
}

TEST(SoundFileSizes, AllSoundsTogetherStayUnderFourMegabytes) {
    uintmax_t total = 0;
    for (const auto& path : game::allSoundPaths()) {
        // With an error code a missing file is reported by name instead of throwing. Its returned
        // size is then the largest possible number, so 0 is added in its place.
        std::error_code ec;
        const auto size = fs::file_size(fs::path(FIGHTGAME_RESOURCES_DIR) / path, ec);
        EXPECT_FALSE(ec) << path << ": " << ec.message();
        total += ec ? 0 : size;
    }
    EXPECT_LT(total, 4u * 1024 * 1024) << "sounds take " << total << " bytes";
}

}  // namespace
