// Global on a clean store, after a save and a restart of the store, the hero locks and a damaged level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "game/core/Global.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Each test points the process-wide settings store at a temporary folder of its own, then builds
// Global objects through loaded() and compares their fields and the captured log lines with fixed
// values. To stand in for a second run, a test saves, flushes the store and sets the same folder
// again before it builds the next Global. TearDown takes the folder away from the store while the
// temporary folder member still exists. Objects from loaded() end with release() in the test that
// made them.
class GlobalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a folder.
        ASSERT_FALSE(dir_.empty()) << "no temporary folder could be made";
        eng::Settings::instance().setFolder(dir_);
    }
    void TearDown() override { eng::Settings::instance().setFolder(""); }

    // A Global as a new process would make it: defaults, then the store's values.
    Global* loaded() {
        // Made with new because Global::init() hands back one shared object, while the restart and
        // damage tests need a fresh one for each load.
        auto* global = new Global();
        global->loadData();
        return global;
    }
    // The store as the next run reads it from disk.
    void restartStore() {
        ASSERT_TRUE(eng::Settings::instance().flush());
        eng::Settings::instance().setFolder(dir_);
    }

    // Members are initialised in declaration order: dir_ reads tmp_ and logs_ binds to log_, so
    // each must stay below its source.
    testsupport::TempDir tmp_{"global-test"};
    std::string dir_ = tmp_.path().string();
    // Text only: the tests compare the messages.
    testsupport::LogCapture log_{testsupport::LogCapture::Form::TextOnly};
    std::vector<std::string>& logs_ = log_.lines;
};

TEST_F(GlobalTest, CleanStoreGivesTheDefaults) {
    Global* g = loaded();
    EXPECT_TRUE(g->isFirstTime);
    EXPECT_TRUE(g->isBgMusicEnable);
    EXPECT_TRUE(g->isSoundEnable);
    EXPECT_EQ(g->playerHeroId, 0);
    EXPECT_EQ(g->aiHeroId, 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(g->challengeTeam[slot], -1) << "team slot " << slot;
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(g->challengeOpponents[slot], -1) << "opponent slot " << slot;
    EXPECT_FALSE(g->isChallengeMode);
    EXPECT_EQ(g->challengeLevel, 1);
    for (float carried : {g->playerRemainingHp, g->playerRemainingMp, g->aiRemainingHp, g->aiRemainingMp})
        EXPECT_EQ(carried, -1.0f) << "carried values start as exactly -1.0 (nothing carried)";

    // Row 0 holds level 1. The inner loop follows each row's own length (3, 4, 5 and 1), so slots
    // past a roster are not compared.
    const std::vector<std::vector<int>> rosters = {{0, 6, 2}, {3, 4, 8, 11}, {0, 1, 5, 10, 9}, {12}};
    for (int level = 0; level < 4; ++level)
        for (size_t slot = 0; slot < rosters[level].size(); ++slot)
            EXPECT_EQ(g->challengeLevelTeams[level][slot], rosters[level][slot])
                << "level " << level + 1 << " slot " << slot;

    // Stops at 11 because id 12 writes a log line, which would break the empty-log check below.
    for (int id = 0; id <= 11; ++id) {
        const bool locked = id == 1 || id == 3 || id == 8 || id == 9 || id == 10 || id == 11;
        EXPECT_EQ(g->isHeroLock(id), locked)
            << "hero " << id << (locked ? " starts locked" : " is never locked");
    }
    EXPECT_TRUE(logs_.empty()) << "unexpected log line: " << logs_.front();
    g->release();
}

TEST_F(GlobalTest, PassingLevelOneSurvivesARestart) {
    Global* g = loaded();
    g->challengeLevel = 2;
    g->heroLock2 = false;
    g->heroLock4 = false;
    g->isFirstTime = false;
    g->playerHeroId = 7;         // not persisted
    g->isBgMusicEnable = false;  // not persisted
    g->saveData();
    g->release();
    // Without the restart the second load could be answered from memory and would prove nothing
    // about the file.
    restartStore();

    Global* next = loaded();
    EXPECT_EQ(next->challengeLevel, 2);
    EXPECT_FALSE(next->isHeroLock(1));
    EXPECT_FALSE(next->isHeroLock(3));
    EXPECT_TRUE(next->isHeroLock(8)) << "only the level-1 unlocks were saved";
    EXPECT_FALSE(next->isFirstTime);
    EXPECT_EQ(next->playerHeroId, 0) << "picks are not saved";
    EXPECT_TRUE(next->isBgMusicEnable) << "the switches start on with every run";
    next->release();

    // The save writes the eight persisted keys and nothing else.
    std::ifstream file(dir_ + "/settings.txt");
    std::vector<std::string> keys;
    // A bool or int record is three tokens: type, key and value. If "end" is the last token,
    // reading the key fails and the loop stops that way instead.
    for (std::string type, key, value; file >> type >> key;) {
        if (type == "end") break;
        if (type == "bool" || type == "int") {
            file >> value;
            keys.push_back(key);
        }
    }
    // The comparison covers order as well: "heroLock10" precedes "heroLock2" because '1' sorts
    // before '2'. A repeated key would also fail it.
    const std::vector<std::string> expected = {"ChallengeLevel", "heroLock10", "heroLock11", "heroLock12",
                                               "heroLock2",      "heroLock4",  "heroLock9",  "isFirstTime"};
    EXPECT_EQ(keys, expected);
}

TEST_F(GlobalTest, HeroIdsOutsideTheRosterLogAndAreNotLocked) {
    Global* g = loaded();
    // -1 and 12 are the nearest ids on either side of the lockable range 0 to 11; 12 appears in
    // the level 4 roster but has no lock.
    for (int id : {-1, 12, 13, 100}) {
        logs_.clear();
        EXPECT_FALSE(g->isHeroLock(id)) << "hero " << id;
        ASSERT_EQ(logs_.size(), 1u) << "hero " << id << " should log one line";
        EXPECT_EQ(logs_[0], "Hero id Error!");
    }
    g->release();
}

TEST_F(GlobalTest, DamagedChallengeLevelReadsAsOne) {
    struct Case {
        int stored;
        int read;
        size_t logLines;
    };
    // 1 and 4 are the ends of the accepted range, 0 and 5 their neighbours outside it. A stored 5
    // must read as 1 and log one line containing "5".
    const Case cases[] = {{1, 1, 0}, {4, 4, 0}, {0, 1, 1}, {5, 1, 1}, {-3, 1, 1}, {2147483647, 1, 1}};
    for (const Case& c : cases) {
        eng::Settings::instance().setInt("ChallengeLevel", c.stored);
        logs_.clear();
        Global* g = loaded();
        EXPECT_EQ(g->challengeLevel, c.read) << "stored level " << c.stored;
        EXPECT_EQ(logs_.size(), c.logLines) << "stored level " << c.stored;
        if (c.logLines) {
            EXPECT_NE(logs_[0].find(std::to_string(c.stored)), std::string::npos) << logs_[0];
        }
        g->release();
    }
}

TEST_F(GlobalTest, InitCreatesOneObjectThatLoadedTheStore) {
    eng::Settings::instance().setInt("ChallengeLevel", 3);
    // Must be read before init(), after which the pointer is set in either case.
    const bool createdHere = Global::global == nullptr;  // another test of this process may have made it
    Global* first = Global::init();
    EXPECT_EQ(Global::global, first);
    if (createdHere) {
        EXPECT_EQ(first->challengeLevel, 3) << "the first init() loads the store";
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Global::init(), first);
}

}  // namespace
