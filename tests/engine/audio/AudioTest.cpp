// Headless audio records every call in order; the SDL backend plays on the dummy driver and stays silent,
// after one log line, when no device can be opened.
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

// A short 16-bit mono sine as a WAV file, so the test needs no asset.
void writeWav(const fs::path& path, double seconds, double amplitude = 8000) {
    // The frame count is truncated: 2.0 s gives 44100 frames. The phase advances 0.05 radians per
    // frame, so the tone is about 175 Hz and starts at zero.
    const uint32_t rate = 22050;
    const auto frames = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(amplitude * std::sin(i * 0.05));
    std::ofstream out(path, std::ios::binary);
    // These two lambdas copy the value's bytes as they lie in memory, which matches the
    // little-endian fields of a WAV header only on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataSize = frames * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the samples. For
    // 2.0 s that is 36 + 88200 = 88236.
    u32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, the rate, bytes per second, 2 bytes per
    // frame and 16 bits per sample. Byte rate and frame size must change together with the channel
    // count or sample width.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    out.write(reinterpret_cast<const char*>(samples.data()), dataSize);
}

// A short mono sine encoded as MP3, the format of the game's music and effects.
void writeMp3(const fs::path& path, double seconds) {
    const int rate = 22050;
    const int frames = static_cast<int>(rate * seconds);
    std::vector<short> pcm(frames);
    for (int i = 0; i < frames; ++i) pcm[i] = static_cast<short>(8000 * std::sin(i * 0.05));
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, rate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_init_params(lame);
    // LAME's worst case is 1.25 bytes per sample plus 7200. One second is 22050 samples, so 27562
    // + 7200 = 34762 bytes.
    std::vector<unsigned char> mp3(frames * 5 / 4 + 7200);
    // The encoder takes a left and a right buffer; with a single channel the same samples serve as
    // both.
    int bytes =
        lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, mp3.data(), static_cast<int>(mp3.size()));
    // LAME holds back samples until it has a whole MP3 frame. The flush appends that rest after
    // the bytes already written; without it the end of the sound would be lost.
    bytes += lame_encode_flush(lame, mp3.data() + bytes, static_cast<int>(mp3.size()) - bytes);
    lame_close(lame);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mp3.data()), bytes);
}

// Gives each test its own folder of generated sounds and captures both the observed calls and the
// log text. The path resolver, observer and log sink are global to the process, so TearDown has to
// undo what SetUp installs.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This overwrites whatever driver an earlier test left in the environment. A test that
        // wants another driver sets it before its first play, since that is when the device is
        // opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("audio-test-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "Music");
        writeWav(dir_ / "Music" / "loop.wav", 2.0);
        writeWav(dir_ / "Music" / "hit.wav", 0.2);
        writeMp3(dir_ / "Music" / "bg.mp3", 1.0);
        writeMp3(dir_ / "Music" / "ti.mp3", 0.2);
        // The resolver, the observer and the log sink all capture this fixture, so none of them
        // may stay installed once the test object is gone.
        eng::Audio::setPathResolver([this](const std::string& p) { return (dir_ / p).string(); });
        eng::Audio::setCallObserver([this](const eng::AudioCall& c) { observed_.push_back(c); });
        eng::setLogToStderr(false);
        sink_ = eng::setLogSink(
            [this](eng::LogPriority, const char*, const char* text) { logs_.push_back(text); });
    }
    void TearDown() override {
        // Shutdown comes first, while the observer and the sink can still receive its call and
        // messages and before the sound files are deleted.
        eng::Audio::instance().shutdown();
        eng::Audio::setCallObserver(nullptr);
        eng::Audio::setPathResolver(nullptr);
        eng::removeLogSink(sink_);
        eng::setLogToStderr(true);
        fs::remove_all(dir_);
    }
    std::string logText() const {
        std::string all;
        for (const auto& l : logs_) all += l + "\n";
        return all;
    }

    fs::path dir_;
    std::vector<eng::AudioCall> observed_;
    std::vector<std::string> logs_;
    // Handle from setLogSink, needed to remove exactly this sink again.
    int sink_ = 0;
};

TEST_F(AudioTest, HeadlessRecordsEveryCallInOrder) {
    eng::HeadlessAudio& audio = eng::Audio::useHeadless();
    // The record has to start empty because it is compared index by index with observed_, which is
    // new for each test.
    audio.clearCalls();
    EXPECT_EQ(&eng::Audio::instance(), &audio) << "instance() should answer the selected backend";

    audio.playMusic("Music/bg.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    // No such file exists in the test folder, yet the headless backend returns an id and logs
    // nothing: it records the request without needing the sound.
    const unsigned first = audio.playEffect("Music/3/ti.mp3");
    const unsigned second = audio.playEffect("Music/zou.mp3", 1.5f, -0.5f, 0.25f);
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeMusic();
    audio.stopAllEffects();
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.shutdown();

    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first) << "effect ids should increase";
    using Op = eng::AudioOp;
    const std::vector<Op> expected = {Op::PlayMusic,   Op::PlayEffect,     Op::PlayEffect, Op::PauseMusic,
                                      Op::ResumeMusic, Op::StopAllEffects, Op::StopMusic,  Op::Shutdown};
    // The sizes are asserted, not just expected, because the loop below indexes both lists up to
    // the expected length.
    ASSERT_EQ(audio.calls().size(), expected.size());
    ASSERT_EQ(observed_.size(), expected.size()) << "the observer should see the same calls";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(audio.calls()[i].op, expected[i])
            << "call " << i << " is " << eng::audioOpName(audio.calls()[i].op);
        EXPECT_EQ(observed_[i].op, expected[i]) << "observed call " << i;
    }
    const eng::AudioCall& music = audio.calls()[0];
    EXPECT_EQ(music.path, "Music/bg.mp3");
    EXPECT_EQ(music.fullPath, (dir_ / "Music/bg.mp3").string()) << "paths go through the resolver";
    EXPECT_TRUE(music.loop);
    const eng::AudioCall& effect = audio.calls()[2];
    EXPECT_EQ(effect.path, "Music/zou.mp3");
    EXPECT_FLOAT_EQ(effect.pitch, 1.5f);
    EXPECT_FLOAT_EQ(effect.pan, -0.5f);
    EXPECT_FLOAT_EQ(effect.gain, 0.25f);
    // Index 2 is the second playEffect. The id is only known once the backend has handled the
    // call, so the observer's copy must carry the result as well as the arguments.
    EXPECT_EQ(observed_[2].effectId, second) << "the observer gets the id the call returned";
    EXPECT_TRUE(logs_.empty()) << logText();
}

TEST_F(AudioTest, SdlPlaysOnTheDummyDriverAndReopensAfterShutdown) {
    eng::Audio& audio = eng::Audio::useSdl();
    audio.playMusic("Music/loop.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying()) << logText();
    EXPECT_NE(audio.playEffect("Music/hit.wav"), 0u) << logText();
    // Pitch, pan and gain each leave their defaults here, with the pan hard to one side; the next
    // call takes the other side and a lower pitch.
    EXPECT_NE(audio.playEffect("Music/hit.wav", 1.5f, -1.0f, 0.5f), 0u)
        << "a pitched, panned effect: " << logText();
    EXPECT_NE(audio.playEffect("Music/hit.wav", 0.5f, 1.0f, 1.0f), 0u) << logText();
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPaused());
    audio.stopAllEffects();
    audio.shutdown();
    EXPECT_FALSE(audio.isMusicPlaying()) << "shutdown releases the device and the music";
    // Shutdown is not final: the next play has to bring the device up by itself, with no separate
    // open call.
    audio.playMusic("Music/loop.wav", false);
    EXPECT_TRUE(audio.isMusicPlaying()) << "a play after shutdown should open the device again";
    EXPECT_TRUE(logs_.empty()) << "nothing should have been logged, got:\n" << logText();
    // Nine calls: two playMusic, three playEffect, and one each of pause, resume, stop all effects
    // and shutdown. The isMusicPlaying and isMusicPaused queries are not reported.
    EXPECT_EQ(observed_.size(), 9u) << "the observer sees SDL calls too";
}

TEST_F(AudioTest, SdlPlaysMp3MusicAndEffects) {
    eng::Audio& audio = eng::Audio::useSdl();
    audio.playMusic("Music/bg.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying()) << "MP3 music did not start: " << logText();
    EXPECT_NE(audio.playEffect("Music/ti.mp3"), 0u) << "MP3 effect did not start: " << logText();
    EXPECT_TRUE(logs_.empty()) << logText();
}

TEST_F(AudioTest, SdlMissingFileLogsOnceAndPlaysNothing) {
    eng::Audio& audio = eng::Audio::useSdl();
    EXPECT_EQ(audio.playEffect("Music/none.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("Music/none.mp3"), 0u);
    audio.playMusic("Music/none.mp3", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Three plays fail but leave two lines: the repeated effect is logged once, and the same path
    // asked for as music counts separately.
    EXPECT_EQ(logs_.size(), 2u) << "one line per missing file and kind, got:\n" << logText();
}

TEST_F(AudioTest, NoDeviceMeansSilenceAfterOneLine) {
    // Set after SetUp chose the dummy driver and before anything plays, so the first play is the
    // one that finds no device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::Audio& audio = eng::Audio::useSdl();
    audio.playMusic("Music/loop.wav", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.playEffect("Music/hit.wav"), 0u);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopAllEffects();
    audio.playMusic("Music/loop.wav", false);
    // The first playMusic logs the failure. The later effect and the second playMusic find no
    // device either but must stay quiet, so a game without sound does not fill its log.
    EXPECT_EQ(logs_.size(), 1u) << "expected one line for the missing device, got:\n" << logText();
    // Two playMusic calls, one playEffect, pause, resume and stop all effects make six.
    EXPECT_EQ(observed_.size(), 6u) << "calls are still observed while silent";

    // Shutdown also forgets that opening failed. Without it the backend would stay silent although
    // the driver name is now valid.
    audio.shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(audio.playEffect("Music/hit.wav"), 0u)
        << "after shutdown a play tries the device again: " << logText();
}

TEST_F(AudioTest, SdlMixOfLoudSoundsNeverClips) {
    // Music and three effects, each a sine at 97% of full scale starting in phase: four times what the
    // device can carry. SDL's disk driver writes what a speaker would get.
    const fs::path samples = dir_ / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", samples.c_str(), 1);
    // 31800 of 32767 is 97%. At 1.5 s the sound outlasts the one-second wait, so all four voices
    // overlap for the whole recording.
    writeWav(dir_ / "Music" / "loud.wav", 1.5, 31800);
    eng::Audio& audio = eng::Audio::useSdl();
    audio.playMusic("Music/loud.wav", true);
    for (int k = 0; k < 3; ++k) EXPECT_NE(audio.playEffect("Music/loud.wav"), 0u) << logText();
    // The device pulls audio in real time on its own, so the test has to let time pass for samples
    // to reach the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // Closing the device before the file is read makes sure that nothing is still being written to
    // it.
    audio.shutdown();
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(samples, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One second is 44100 frames of 2 channels and 2 bytes, 176400 bytes, so half a second is
    // 88200. Without this check an empty file would pass the clipping test.
    ASSERT_GE(bytes.size(), size_t(44100 * 4 / 2)) << "less than half a second reached the device";
    size_t clipped = 0;
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + i, 2);
        // Widening to int first keeps the absolute value of -32768 in range.
        peak = std::max(peak, std::abs(int(v)));
        if (v >= 32767 || v <= -32767) ++clipped;
    }
    EXPECT_EQ(clipped, 0u) << "samples at full scale in the mix; peak " << peak;
    // -1 dBFS is about 0.89125 * 32767 = 29203.6; the bound leaves roughly one step for rounding.
    EXPECT_LE(peak, 29205) << "the mix should stay at or below -1 dBFS";
    EXPECT_GT(peak, 26000) << "the limiter should hold the mix near its ceiling, not far below";
}

TEST_F(AudioTest, AmbienceIsItsOwnLoopApartFromTheEffects) {
    eng::HeadlessAudio& audio = eng::Audio::useHeadless();
    audio.clearCalls();
    EXPECT_FALSE(audio.isAmbiencePlaying());
    audio.pauseAmbience();  // nothing playing: nothing to pause
    EXPECT_FALSE(audio.isAmbiencePaused());
    audio.playAmbience("Ambience/1.mp3");
    audio.playEffect("Music/3/ti.mp3");
    audio.stopAllEffects();
    EXPECT_TRUE(audio.isAmbiencePlaying()) << "stopping the effects must leave the ambience playing";
    audio.pauseAmbience();
    // Unlike the pause at the start of the test, this one has a loop to act on, so the paused
    // state must change.
    EXPECT_TRUE(audio.isAmbiencePaused());
    audio.resumeAmbience();
    EXPECT_FALSE(audio.isAmbiencePaused());
    audio.playAmbience("Ambience/2.mp3");  // replaces the first loop
    audio.stopAmbience();
    EXPECT_FALSE(audio.isAmbiencePlaying());
    audio.playAmbience("Ambience/3.mp3");
    audio.shutdown();
    EXPECT_FALSE(audio.isAmbiencePlaying()) << "shutdown ends the ambience too";

    using Op = eng::AudioOp;
    struct Expected {
        Op op;
        const char* path;  // as the observer sees it: the loop each call concerns
    };
    // A pause with nothing playing is still recorded, with an empty path. Replacing loop 1 by loop
    // 2 and shutting down during loop 3 add no StopAmbience entry of their own.
    const Expected expected[] = {{Op::PauseAmbience, ""},
                                 {Op::PlayAmbience, "Ambience/1.mp3"},
                                 {Op::PlayEffect, "Music/3/ti.mp3"},
                                 {Op::StopAllEffects, ""},
                                 {Op::PauseAmbience, "Ambience/1.mp3"},
                                 {Op::ResumeAmbience, "Ambience/1.mp3"},
                                 {Op::PlayAmbience, "Ambience/2.mp3"},
                                 {Op::StopAmbience, "Ambience/2.mp3"},
                                 {Op::PlayAmbience, "Ambience/3.mp3"},
                                 {Op::Shutdown, ""}};
    ASSERT_EQ(observed_.size(), std::size(expected));
    ASSERT_EQ(audio.calls().size(), std::size(expected)) << "the headless backend records them too";
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(observed_[i].op, expected[i].op)
            << "call " << i << " is " << eng::audioOpName(observed_[i].op);
        EXPECT_EQ(observed_[i].path, expected[i].path) << "call " << i;
    }
    EXPECT_STREQ(eng::audioOpName(Op::PlayAmbience), "playAmbience");
}

TEST_F(AudioTest, SdlAmbienceKeepsItsChannel) {
    // Forty effects at once (more than the effect channels) and then "stop all effects": the ambience on
    // its reserved channel plays on, as the disk driver's last samples show.
    const fs::path samples = dir_ / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", samples.c_str(), 1);
    eng::Audio& audio = eng::Audio::useSdl();
    audio.playAmbience("Music/hit.wav");  // 0.2 s, so only a loop is still sounding at the end
    // Each effect lasts 2 s, longer than the test, so none ends by itself to free a channel. A
    // full set of channels must still give every new effect an id.
    for (int k = 0; k < 40; ++k) EXPECT_NE(audio.playEffect("Music/loop.wav"), 0u) << logText();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.isAmbiencePlaying());
    // 0.6 s after the stop is three times the window measured below, so the effects are well out
    // of it and only the ambience can fill it.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    audio.stopAmbience();
    audio.shutdown();
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(samples, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 176400 bytes per second / 5 = 35280 bytes, which is 17640 samples or 8820 stereo frames.
    const size_t window = 44100 * 4 / 5;  // the last 0.2 s of stereo 16-bit samples
    ASSERT_GT(bytes.size(), 2 * window) << "too little reached the device";
    double sum = 0;
    for (size_t i = bytes.size() - window; i + 1 < bytes.size(); i += 2) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + i, 2);
        sum += double(v) * v;
    }
    // The window is in bytes, so half of it is the number of samples. A sine of amplitude 8000 has
    // an RMS near 5657 and silence has 0; the limit of 1000 tells them apart even if the tail
    // holds a little silence.
    const double rms = std::sqrt(sum / double(window / 2));
    EXPECT_GT(rms, 1000.0) << "the ambience went quiet with the effects: RMS " << rms;
    EXPECT_TRUE(logs_.empty()) << logText();
}

}  // namespace
