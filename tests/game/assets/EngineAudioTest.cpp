// Every generated sound plays through the engine's audio (SDL2_mixer backend on the dummy device).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "game/assets/AssetCatalog.h"

namespace {

TEST(EngineAudio, EveryEffectAndBothTracksPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // CTest sets it; this keeps a direct run off the real device
    eng::Audio::setPathResolver(
        [](const std::string& p) { return std::string(FIGHTGAME_RESOURCES_DIR) + "/" + p; });
    eng::Audio& audio = eng::Audio::useSdl();
    for (const auto& path : game::soundEffectPaths()) {
        EXPECT_NE(audio.playEffect(path), 0u) << path << " did not play";
        audio.stopAllEffects();
    }
    for (const auto& path : game::musicPaths()) {
        audio.playMusic(path, true);
        EXPECT_TRUE(audio.isMusicPlaying()) << path << " did not start";
        audio.stopMusic();
    }
    audio.shutdown();
    eng::Audio::setPathResolver(nullptr);
}

}  // namespace
