// Screen files the game's code names: pictures it loads by path, the layouts with the widgets it looks up,
// and the select map with its objects. Kept here until the game's asset catalogue takes them over.
#pragma once

#include <string>
#include <vector>

namespace screens::assets {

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
inline constexpr const char* kSelectMap = "SelectScene/selectScene.tmx";

// Pictures loaded by path (stages, intro titles, versus background, select buttons, switches, training).
inline std::vector<std::string> picturePaths() {
    return {"1.jpg",        "2.jpg",  "3.jpg",     "4.jpg",     "TrainingScene/TrainingSceneBg.jpg",
            "muzhuang.png", "vs.jpg", "ready.png", "fight.png", "play.png",
            "back.png",     "l.png",  "l1.png",    "l2.png",    "y1.png",
            "y2.png"};
}

inline std::vector<std::string> layoutPaths() {
    return {kMainLayout,
            kFightLayout,
            kControllerLayout,
            kPauseLayout,
            kChallengeFailureLayout,
            kChallengePassLayout,
            kChallengeWinLayout,
            kNormalFailureLayout,
            kNormalWinLayout};
}

// Widget names the code finds in a layout; empty for a path that is not a layout.
inline std::vector<std::string> requiredWidgets(const std::string& layout) {
    const std::string l = layout;
    if (l == kMainLayout) return {"start", "challenge", "bgMusic", "sound"};
    if (l == kFightLayout)
        return {"playerHp",      "AIHp",      "playerMp",  "AIMp",  "playerMpFull1",
                "playerMpFull2", "AIMpFull1", "AIMpFull2", "pause", "comboPicture",
                "comboNum",      "touxiang1", "touxiang2"};
    if (l == kControllerLayout)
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
    if (l == kPauseLayout) return {"resume", "menu"};
    if (l == kChallengeFailureLayout) return {"gameOver", "youLost", "continue"};
    if (l == kChallengePassLayout)
        return {"stars1", "stars2", "stars3", "unlockHero1", "unlockHero2", "continue"};
    if (l == kChallengeWinLayout) return {"stars1", "stars2", "stars3", "comboNum", "continue"};
    if (l == kNormalFailureLayout) return {"restart", "menu"};
    if (l == kNormalWinLayout) return {"stars1", "stars2", "stars3", "comboNum", "menu"};
    return {};
}

// Objects of the select map's group "data".
inline std::vector<std::string> selectMapObjects() {
    std::vector<std::string> out = {"info"};
    for (int k = 1; k <= 13; ++k) out.push_back("e" + std::to_string(k));
    for (int k = 1; k <= 3; ++k) out.push_back("a" + std::to_string(k));
    out.push_back("play");
    out.push_back("back");
    return out;
}

}  // namespace screens::assets
