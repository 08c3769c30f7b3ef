// The asset lists: each kind has one function here; allAssetPaths() joins them.
#include "game/assets/AssetCatalog.h"

namespace game {

std::string heroSoundPath(int heroId, const std::string& cue) {
    return "Music/" + std::to_string(heroId) + "/" + cue + ".mp3";
}

std::vector<std::string> musicPaths() {
    return {kMusicMenu, kMusicSelect};
}

std::vector<std::string> soundEffectPaths() {
    std::vector<std::string> out = {kSoundGong,  kSoundVersus, kSoundVictory, kSoundFailure,
                                    kSoundPress, kSoundGuard,  kSoundWalk,    kSoundJump};
    for (int id = 0; id < kHeroCount; ++id)
        for (const char* cue : kHeroCues) out.push_back(heroSoundPath(id, cue));
    return out;
}

std::vector<std::string> allSoundPaths() {
    auto out = musicPaths();
    const auto effects = soundEffectPaths();
    out.insert(out.end(), effects.begin(), effects.end());
    return out;
}

std::vector<std::string> allAssetPaths() {
    std::vector<std::string> out;
    for (const auto& list : {allSoundPaths()}) out.insert(out.end(), list.begin(), list.end());
    return out;
}

}  // namespace game
