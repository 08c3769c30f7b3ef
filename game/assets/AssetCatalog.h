// Every asset path the game's code names, in one place (used by the game, the start-up check and tests).
#pragma once

#include <string>
#include <vector>

namespace game {

constexpr int kHeroCount = 13;  // ids 0..11 playable, 12 the boss
constexpr int kPlayableHeroCount = 12;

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

// Quiet loops under the places where one fights: stage n (1..4, the stage picture n.jpg) has
// "Ambience/<n>.mp3", the training hall its own.
inline constexpr const char* kAmbienceTraining = "Ambience/training.mp3";
std::string stageAmbiencePath(int n);
// The five ambience loops: the stages 1..4, then the training hall.
std::vector<std::string> ambiencePaths();

// Background music files.
std::vector<std::string> musicPaths();
// Every sound effect: the shared ones, then each hero's five cues.
std::vector<std::string> soundEffectPaths();
// Music and sound effects together.
std::vector<std::string> allSoundPaths();

// Every asset file the game needs, of all kinds: sounds, ambience loops, portraits, screen pictures, layouts
// and maps (the skeleton files come from heroSkeletonPath, one per hero id).
std::vector<std::string> allAssetPaths();

// ---- Heroes: skeleton files and portraits ----

// Skeleton names by hero id; a hero's skeleton file is "Heros/<name>/<name>.ExportJson".
inline constexpr const char* kHeroSkeletonNames[kHeroCount] = {
    "heirenwushi", "dajiannan", "zuizi", "caomaoren", "huangyi", "shuangjiegun", "liandao",
    "shanzinv",    "mojingnan", "dadao", "liandaonv", "heshang", "boss"};
// The skeleton file of hero `heroId`; "" for an id outside 0..12.
std::string heroSkeletonPath(int heroId);
// What hero `heroId`'s special sends across the stage: skeleton "<name>_dazhao" in
// "Heros/<name>/<name>_dazhao.ExportJson" (its one animation is "dazhao"); "" for an id outside 0..12.
std::string heroSpecialEffectName(int heroId);
std::string heroSpecialEffectPath(int heroId);

// Portrait picture n (1..13): "SelectScene/Hero/r<n>.png". Hero id i shows picture i + 1; the last one
// doubles as the lock picture.
inline constexpr int kPortraitCount = 13;
inline constexpr int kLockPortrait = 13;
std::string portraitPath(int picture);
// The portrait of hero `heroId` (picture heroId + 1).
std::string heroPortraitPath(int heroId);
std::vector<std::string> portraitPaths();
// Hero `heroId`'s name over a few words of its style ("SelectScene/Hero/name<id + 1>.png", for the select
// and versus screens) and its name alone ("SelectScene/Hero/label<id + 1>.png", for the fight's top bar);
// "" for an id outside 0..12.
std::string heroNamePath(int heroId);
std::string heroNameLabelPath(int heroId);
std::vector<std::string> heroNamePaths();

// ---- Screens: pictures loaded by path, the UI layouts and the select map ----

inline constexpr int kStageCount = 4;
// Stage picture n (1..4) in decimal followed by ".jpg": "1.jpg" .. "4.jpg".
std::string stagePicturePath(int n);
inline constexpr const char* kTrainingBackground = "TrainingScene/TrainingSceneBg.jpg";
inline constexpr const char* kTrainingDummy = "muzhuang.png";
inline constexpr const char* kVersusBackground = "vs.jpg";
inline constexpr const char* kReadyPicture = "ready.png";  // intro titles, at most 200 wide
inline constexpr const char* kFightPicture = "fight.png";
inline constexpr const char* kPlayButton = "play.png";  // select screens
inline constexpr const char* kBackButton = "back.png";
inline constexpr const char* kEmptyTeamSlot = "l.png";
inline constexpr const char* kMusicOnPicture = "l1.png";  // main-menu switches
inline constexpr const char* kMusicOffPicture = "l2.png";
inline constexpr const char* kSoundOnPicture = "y1.png";
inline constexpr const char* kSoundOffPicture = "y2.png";
// The main menu's banners when progress is not being saved: the settings file cannot be read, or another
// game holds the data folder.
inline constexpr const char* kNotSavedUnreadablePicture = "MainScene/notSavedUnreadable.png";
inline constexpr const char* kNotSavedInUsePicture = "MainScene/notSavedInUse.png";

// The controls editor (buttons have a "_down" picture beside them) and its digits.
inline constexpr const char* kEditorHintPicture = "ControlsEditor/hint.png";
inline constexpr const char* kEditorSizePicture = "ControlsEditor/size.png";
inline constexpr const char* kEditorOpacityPicture = "ControlsEditor/opacity.png";
inline constexpr const char* kEditorMinusButton = "ControlsEditor/minus.png";
inline constexpr const char* kEditorPlusButton = "ControlsEditor/plus.png";
inline constexpr const char* kEditorMotionOffButton = "ControlsEditor/motionOff.png";
inline constexpr const char* kEditorMotionOnButton = "ControlsEditor/motionOn.png";
inline constexpr const char* kEditorResetButton = "ControlsEditor/reset.png";
inline constexpr const char* kEditorDoneButton = "ControlsEditor/done.png";
inline constexpr const char* kEditorDigits = "EndScene/digits.png";
// The button that opens the editor, on the main menu and the pause overlay.
inline constexpr const char* kControlsButton = "MainScene/controls.png";
inline constexpr const char* kControlsButtonDown = "MainScene/controls_down.png";
// "LEVEL n" over the opponents on the challenge select, n 1..4: "ChallengeSelect/level<n>.png".
inline constexpr int kChallengeLevels = 4;
inline constexpr const char* kPortraitFramePicture = "FightScene/portraitFrame.png";
std::string challengeLevelPicture(int level);
// The pressed look beside a button picture: "X.png" gives "X_down.png".
std::string pressedPicturePath(const std::string& picture);
// The "K.O." title over a fight that has ended.
inline constexpr const char* kKnockOutPicture = "FightScene/ko.png";
// Two people on one machine: whose pick the select screen waits for, the players' tags on the versus
// splash.
inline constexpr const char* kPlayer1PickPicture = "SelectScene/player1Pick.png";
inline constexpr const char* kPlayer2PickPicture = "SelectScene/player2Pick.png";
inline constexpr const char* kPlayer1TagPicture = "Vs/player1.png";
inline constexpr const char* kPlayer2TagPicture = "Vs/player2.png";

inline constexpr const char* kMainLayout = "MainScene/MainScene_1.ExportJson";
inline constexpr const char* kFightLayout = "FightScene/FightScene_1.ExportJson";
inline constexpr const char* kControllerLayout = "ControllerScene/ControllerScene_1.ExportJson";
inline constexpr const char* kPauseLayout = "PauseLayer/PauseLayer_1.ExportJson";
inline constexpr const char* kChallengeFailureLayout =
    "EndScene/ChallengeFailure/ChallengeFailure_1.ExportJson";
inline constexpr const char* kChallengePassLayout = "EndScene/ChallengePass/ChallengePass_1.ExportJson";
inline constexpr const char* kChallengeWinLayout = "EndScene/ChallengeWin/ChallengeWin_1.ExportJson";
inline constexpr const char* kNormalFailureLayout = "EndScene/NormalFailure/NormalFailure_1.ExportJson";
inline constexpr const char* kNormalWinLayout = "EndScene/NormalWin/NormalWin_1.ExportJson";
inline constexpr const char* kVersusResultLayout = "EndScene/VersusResult/VersusResult_1.ExportJson";
// Versus on a build with online play: "two players here" or "online"; the online page (host, join, the
// wait); the message over an online fight that stopped.
inline constexpr const char* kVersusChoiceLayout = "OnlineScene/VersusChoice/VersusChoice_1.ExportJson";
inline constexpr const char* kOnlineLayout = "OnlineScene/Online/Online_1.ExportJson";
inline constexpr const char* kOnlineStopLayout = "EndScene/OnlineStop/OnlineStop_1.ExportJson";
// The online page's character map: printable ASCII from ' ', kOnlineGlyphColumns cells a row.
inline constexpr const char* kOnlineCharMap = "OnlineScene/chars.png";
inline constexpr int kOnlineGlyphW = 11, kOnlineGlyphH = 24, kOnlineGlyphColumns = 16;
// A box that typed text shows in, and the look of the box that typing goes to.
inline constexpr const char* kOnlineFieldPicture = "OnlineScene/field.png";
inline constexpr const char* kOnlineActiveFieldPicture = "OnlineScene/fieldActive.png";

inline constexpr const char* kSelectMap = "SelectScene/selectScene.tmx";
inline constexpr const char* kSelectMapGroup = "data";

// Pictures the screens load by path (stages, training, versus, intro titles, select buttons, switches).
std::vector<std::string> screenPicturePaths();
// The UI layouts: main menu, fight HUD, controller, pause, the five results, the versus and online pages
// and the online fight's stop message.
std::vector<std::string> layoutPaths();
// Tile maps (the select map).
std::vector<std::string> mapPaths();
// Widget names the code finds in a layout (empty for a path that is not one of the layouts).
std::vector<std::string> requiredWidgets(const std::string& layoutPath);
// Objects the select screens read from the select map's group "data": "info", "e1".."e13", "a1".."a3",
// "play", "back".
std::vector<std::string> selectMapObjectNames();

}  // namespace game
