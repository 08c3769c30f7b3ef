// Every asset path the game's code names, in one place (used by the game, the start-up check and tests).
#pragma once

#include <string>
#include <vector>

namespace game {

constexpr int kHeroCount = 13;  // ids 0..11 playable, 12 the boss

// Music, played looping as background music.
inline constexpr const char* kMusicMenu = "Music/bg.mp3";
inline constexpr const char* kMusicSelect = "Music/select.mp3";

// Shared sound effects.
inline constexpr const char* kSoundGong = "Music/begin.mp3";        // fight start
inline constexpr const char* kSoundVersus = "Music/vs.mp3";         // versus screen
inline constexpr const char* kSoundVictory = "Music/victory.mp3";   // won fight
inline constexpr const char* kSoundFailure = "Music/failure.mp3";   // lost fight
inline constexpr const char* kSoundPress = "Music/press.mp3";       // portrait / button press
inline constexpr const char* kSoundGuard = "Music/hit_fangyu.mp3";  // a blow met by a guard
inline constexpr const char* kSoundWalk = "Music/zou.mp3";          // any hero starts walking
inline constexpr const char* kSoundJump = "Music/fangun.mp3";       // any hero jumps

// The five cues every hero has in its own folder "Music/<id>/".
inline constexpr const char* kHeroCues[] = {"ti", "jizhong", "qingji", "zhongji", "dazhao"};

// "Music/<heroId>/<cue>.mp3", e.g. heroSoundPath(10, "ti") == "Music/10/ti.mp3".
std::string heroSoundPath(int heroId, const std::string& cue);

// Background music files.
std::vector<std::string> musicPaths();
// Every sound effect: the shared ones, then each hero's five cues.
std::vector<std::string> soundEffectPaths();
// Music and sound effects together.
std::vector<std::string> allSoundPaths();

// Every asset file the game needs, of all kinds (sounds, pictures, layouts, skeletons...).
std::vector<std::string> allAssetPaths();

}  // namespace game
