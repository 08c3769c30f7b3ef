// The game state shared by every screen: sound switches, picks, the challenge team and the saved progress.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

// One object per process, reached through Global::init(); screens read and write the fields directly.
// Four kinds of values persist in the settings store: the first-time flag, the challenge level and the
// six hero locks. Everything else starts from its default on every run.
class Global : public eng::Ref {
public:
    // The single instance; the first call creates it and loads the saved progress.
    static Global* init();
    static Global* global;

    // Defaults only; init() also loads the saved values. Screens use init(); tests may build their own.
    Global();
    ~Global() override;

    // Reads the persisted fields from the settings store. A stored challenge level outside 1..4 (a
    // damaged or hand-edited file) reads as 1, with one log line.
    void loadData();
    // Writes the persisted fields to the settings store (it saves them at the end of the frame).
    void saveData();
    // Whether hero `id` is locked; an id outside 0..11 logs "Hero id Error!" and answers false.
    bool isHeroLock(int id);

    bool isFirstTime = true;
    bool isBgMusicEnable = true;
    bool isSoundEnable = true;
    int32_t playerHeroId = 0;
    int32_t aiHeroId = 1;
    int32_t challengeTeam[3] = {-1, -1, -1};
    int32_t challengeOpponents[5] = {-1, -1, -1, -1, -1};
    bool isChallengeMode = false;
    // Opponents of each challenge level in fight order (row = level - 1); unused cells hold -1.
    int32_t challengeLevelTeams[4][6];
    int32_t challengeLevel = 1;
    // Carried from one challenge fight to the next; exactly -1.0 means "nothing carried".
    float playerRemainingHp = -1.0f;
    float playerRemainingMp = -1.0f;
    float aiRemainingHp = -1.0f;
    float aiRemainingMp = -1.0f;
    // The number in each name is the hero id plus one.
    bool heroLock2 = true;
    bool heroLock4 = true;
    bool heroLock9 = true;
    bool heroLock10 = true;
    bool heroLock11 = true;
    bool heroLock12 = true;
};
