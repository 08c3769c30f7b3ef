// The asset lists: each kind has one function here; allAssetPaths() joins them.
#include "game/assets/AssetCatalog.h"

namespace game {

// The id and cue go into the path unchecked, unlike in the functions that index
// kHeroSkeletonNames: heroSoundPath(99, "ti") still gives "Music/99/ti.mp3". Callers keep the id
// within 0..kHeroCount - 1 and take the cue from kHeroCues.
std::string heroSoundPath(int heroId, const std::string& cue) {
    return "Music/" + std::to_string(heroId) + "/" + cue + ".mp3";
}

std::string stageAmbiencePath(int n) {
    return "Ambience/" + std::to_string(n) + ".mp3";
}

// Stage numbers are one-based and the bound is inclusive, so raising kStageCount asks for one more
// "Ambience/<n>.mp3" as well as one more stage picture in screenPicturePaths().
std::vector<std::string> ambiencePaths() {
    std::vector<std::string> out;
    for (int n = 1; n <= kStageCount; ++n) out.push_back(stageAmbiencePath(n));
    out.push_back(kAmbienceTraining);
    return out;
}

std::vector<std::string> musicPaths() {
    return {kMusicMenu, kMusicSelect};
}

std::vector<std::string> soundEffectPaths() {
    std::vector<std::string> out = {kSoundGong,  kSoundVersus, kSoundVictory, kSoundFailure,
                                    kSoundPress, kSoundGuard,  kSoundWalk,    kSoundJump};
    // Hero ids are zero-based here and include the boss, id 12. With 13 heroes and five cues this
    // adds 65 paths after the 8 shared ones, 73 in all.
    for (int id = 0; id < kHeroCount; ++id)
        for (const char* cue : kHeroCues) out.push_back(heroSoundPath(id, cue));
    return out;
}

// Covers music and effects but not the ambience loops; allAssetPaths() adds those from
// ambiencePaths() itself.
std::vector<std::string> allSoundPaths() {
    auto out = musicPaths();
    const auto effects = soundEffectPaths();
    out.insert(out.end(), effects.begin(), effects.end());
    return out;
}

std::vector<std::string> allAssetPaths() {
    std::vector<std::string> out;
    // A list function that is not named in these braces contributes nothing to the whole. Every
    // entry has to return the same vector type for the braced list to compile, and the temporaries
    // live until the loop ends. Paths are appended as they come, without removing duplicates.
    for (const auto& list : {allSoundPaths(), ambiencePaths(), portraitPaths(), heroNamePaths(),
                             screenPicturePaths(), layoutPaths(), mapPaths()})
        out.insert(out.end(), list.begin(), list.end());
    return out;
}

std::string heroSkeletonPath(int heroId) {
    // The check must come before the name is looked up, since an id outside the table would read
    // past the array. The boss, id 12, passes because the limit is kHeroCount and not
    // kPlayableHeroCount.
    if (heroId < 0 || heroId >= kHeroCount) return "";
    const std::string name = kHeroSkeletonNames[heroId];
    return "Heros/" + name + "/" + name + ".ExportJson";
}

// The result is a skeleton name, not a file: id 0 gives "heirenwushi_dazhao".
// heroSpecialEffectPath() uses the same string as the file's base name, so the two cannot drift
// apart.
std::string heroSpecialEffectName(int heroId) {
    if (heroId < 0 || heroId >= kHeroCount) return "";
    return std::string(kHeroSkeletonNames[heroId]) + "_dazhao";
}

std::string heroSpecialEffectPath(int heroId) {
    // This needs its own check although heroSpecialEffectName() has one, because the folder name
    // is read from kHeroSkeletonNames directly. For id 12 the result is
    // "Heros/boss/boss_dazhao.ExportJson".
    if (heroId < 0 || heroId >= kHeroCount) return "";
    return "Heros/" + std::string(kHeroSkeletonNames[heroId]) + "/" + heroSpecialEffectName(heroId) +
           ".ExportJson";
}

std::string portraitPath(int picture) {
    return "SelectScene/Hero/r" + std::to_string(picture) + ".png";
}

std::string heroNamePath(int heroId) {
    if (heroId < 0 || heroId >= kHeroCount) return "";
    // File numbers start at 1 while ids start at 0, so id 0 reads name1.png and id 12 reads
    // name13.png. heroNameLabelPath() shifts the id the same way.
    return "SelectScene/Hero/name" + std::to_string(heroId + 1) + ".png";
}

std::string heroNameLabelPath(int heroId) {
    if (heroId < 0 || heroId >= kHeroCount) return "";
    return "SelectScene/Hero/label" + std::to_string(heroId + 1) + ".png";
}

std::vector<std::string> heroNamePaths() {
    std::vector<std::string> out;
    for (int id = 0; id < kHeroCount; ++id) {
        out.push_back(heroNamePath(id));
        out.push_back(heroNameLabelPath(id));
    }
    return out;
}

// There is no range check here. Id 12 gives picture 13, the same file as kLockPortrait, so the
// boss's portrait and the lock picture are one image.
std::string heroPortraitPath(int heroId) {
    return portraitPath(heroId + 1);
}

std::vector<std::string> portraitPaths() {
    std::vector<std::string> out;
    for (int n = 1; n <= kPortraitCount; ++n) out.push_back(portraitPath(n));
    return out;
}

// Stage pictures sit at the asset root, with no folder before the number.
std::string stagePicturePath(int n) {
    return std::to_string(n) + ".jpg";
}

std::vector<std::string> screenPicturePaths() {
    std::vector<std::string> out;
    for (int n = 1; n <= kStageCount; ++n) out.push_back(stagePicturePath(n));
    for (const char* p :
         {kTrainingBackground, kTrainingDummy, kVersusBackground, kReadyPicture, kFightPicture, kPlayButton,
          kBackButton, kEmptyTeamSlot, kMusicOnPicture, kMusicOffPicture, kSoundOnPicture, kSoundOffPicture,
          kNotSavedUnreadablePicture, kNotSavedInUsePicture})
        out.push_back(p);
    for (const char* p : {kEditorHintPicture, kEditorSizePicture, kEditorOpacityPicture, kKnockOutPicture,
                          kControlsButton, kControlsButtonDown})
        out.push_back(p);
    for (const char* p : {kPlayer1PickPicture, kPlayer2PickPicture, kPlayer1TagPicture, kPlayer2TagPicture})
        out.push_back(p);
    for (const char* p : {kOnlineFieldPicture, kOnlineActiveFieldPicture, kOnlineCharMap}) out.push_back(p);
    // The editor's buttons are listed once, and their pressed pictures are derived in the loop.
    // kControlsButton differs: its pressed picture has a constant of its own and is listed by name
    // above.
    for (const char* p : {kEditorMinusButton, kEditorPlusButton, kEditorMotionOffButton,
                          kEditorMotionOnButton, kEditorResetButton, kEditorDoneButton}) {
        out.push_back(p);
        out.push_back(pressedPicturePath(p));
    }
    for (int level = 1; level <= kChallengeLevels; ++level) out.push_back(challengeLevelPicture(level));
    return out;
}

std::string challengeLevelPicture(int level) {
    return "ChallengeSelect/level" + std::to_string(level) + ".png";
}

std::string pressedPicturePath(const std::string& picture) {
    // Splitting at the last dot puts the suffix before the extension: "ControlsEditor/minus.png"
    // becomes "ControlsEditor/minus_down.png". A name without a dot just gets "_down" at its end.
    const size_t dot = picture.rfind('.');
    if (dot == std::string::npos) return picture + "_down";
    return picture.substr(0, dot) + "_down" + picture.substr(dot);
}

std::vector<std::string> layoutPaths() {
    return {kMainLayout,
            kFightLayout,
            kControllerLayout,
            kPauseLayout,
            kChallengeFailureLayout,
            kChallengePassLayout,
            kChallengeWinLayout,
            kNormalFailureLayout,
            kNormalWinLayout,
            kVersusResultLayout,
            kVersusChoiceLayout,
            kOnlineLayout,
            kOnlineStopLayout};
}

std::vector<std::string> mapPaths() {
    return {kSelectMap};
}

// The parameter is a std::string, so each test compares the text of the path, not pointers. The
// names returned are those the layout file must use, spelled exactly alike, and a new layout needs
// a branch here as well as an entry in layoutPaths().
std::vector<std::string> requiredWidgets(const std::string& layout) {
    if (layout == kMainLayout) return {"start", "challenge", "versus", "bgMusic", "sound", "controls"};
    if (layout == kFightLayout)
        return {"playerHp",      "AIHp",      "playerMp",  "AIMp",  "playerMpFull1",
                "playerMpFull2", "AIMpFull1", "AIMpFull2", "pause", "comboPicture",
                "comboNum",      "touxiang1", "touxiang2"};
    if (layout == kControllerLayout)
        return {"fight",
                "introduce",
                "guideMoveIntroduce",
                "guideAtkIntroduce",
                "moveBg",
                "yuan",
                "up",
                "down",
                "right",
                "left",
                "right_up",
                "right_down",
                "left_up",
                "left_down",
                "ti",
                "zhongji",
                "qingji",
                "fangyu"};
    if (layout == kPauseLayout) return {"resume", "menu", "bgMusic", "sound", "controls"};
    if (layout == kChallengeFailureLayout) return {"gameOver", "youLost", "continue"};
    // The two challenge results ask for different widgets: the pass layout has the two unlockHero
    // entries, the win layout has comboNum instead.
    if (layout == kChallengePassLayout)
        return {"stars1", "stars2", "stars3", "unlockHero1", "unlockHero2", "continue"};
    if (layout == kChallengeWinLayout) return {"stars1", "stars2", "stars3", "comboNum", "continue"};
    if (layout == kNormalFailureLayout) return {"restart", "menu"};
    if (layout == kNormalWinLayout) return {"stars1", "stars2", "stars3", "comboNum", "menu"};
    if (layout == kVersusResultLayout) return {"player1Wins", "player2Wins", "draw", "rematch", "menu"};
    if (layout == kVersusChoiceLayout) return {"twoPlayers", "online", "back"};
    if (layout == kOnlineLayout)
        return {"portField", "portText", "addressField", "addressText", "host",
                "join",      "back",     "status",       "waiting"};
    if (layout == kOnlineStopLayout)
        return {"desync", "desyncLine", "opponentLeft", "opponentLeftLine", "menu"};
    // Every branch above returns at least two names, so an empty result can only mean an unknown
    // path.
    return {};
}

std::vector<std::string> selectMapObjectNames() {
    std::vector<std::string> out = {"info"};
    // The counts 13 and 3 are written out, so a change to kHeroCount does not reach this list.
    // With "info", "play" and "back" it holds 19 names.
    for (int k = 1; k <= 13; ++k) out.push_back("e" + std::to_string(k));
    for (int k = 1; k <= 3; ++k) out.push_back("a" + std::to_string(k));
    out.push_back("play");
    out.push_back("back");
    return out;
}

}  // namespace game
