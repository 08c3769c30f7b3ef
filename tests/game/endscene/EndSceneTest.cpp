// The result screen: each mode's widgets, sounds under the music switch, stars, the combo digits, the
// unlock pictures decided before the level pass, the buttons by tag and the saved progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "../fight/FightWorld.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "game/core/Global.h"
#include "game/core/Versus.h"
#include "game/fight/EndScene.h"

namespace fight_test {
namespace {

// Puts an EndScene on a running scene and reads back what it did through FightWorld's records of
// sounds, trace events and screens. A test sets up Global or versus::current() where the result
// depends on them, calls show(), then presses buttons by widget name and looks at the last screen
// reached. The records span several screens unless cleared, so tests that compare whole lists
// clear them first.
class Result : public FightWorld {
protected:
    // A null from myCreate is passed on to the caller, and the scene then runs without a result.
    // Each call builds a new screen, so after a press has left one, the test must show again and
    // use the new pointer.
    EndScene* show(ENDSCENEMOD mode, int score = 0, int combo = 0) {
        eng::Scene* scene = eng::Scene::create();
        EndScene* end = EndScene::myCreate(mode, score, combo);
        if (end) scene->addChild(end);
        run(scene);
        return end;
    }
    static eng::Widget* widget(EndScene* end, const char* name) {
        return end->rootWidget->findWidgetOrNull(name);
    }
    // Presses and releases `name`; the scene change takes effect in the frame after.
    void press(EndScene* end, const char* name) {
        eng::Widget* button = widget(end, name);
        // A failed ASSERT ends this helper alone; the calling test goes on to its own checks.
        ASSERT_NE(button, nullptr) << name;
        tap(button);
        frames(1);
    }
    bool playedEffect(const std::string& path) const {
        const auto e = effects();
        return std::find(e.begin(), e.end(), path) != e.end();
    }
    std::vector<std::string> bridgeTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : traceEvents("bridge")) texts.push_back(line["text"]);
        return texts;
    }
};

// Sounds and trace are cleared for each mode, so comparing whole lists proves that one sound and
// one bridge message were made and no more. A button's name does not settle its tag: continue is 6
// for CHALLENGE_PASS but 5 for the other two challenge modes. A draw gets the failure sound.
TEST_F(Result, LayoutsSoundsAndButtonTagsOfEveryMode) {
    const struct {
        ENDSCENEMOD mode;
        const char* sound;
        std::vector<std::pair<const char*, int>> buttons;
    } cases[] = {
        {CHALLENGE_FAILURE, "Music/failure.mp3", {{"continue", 5}}},
        {CHALLENGE_PASS, "Music/victory.mp3", {{"continue", 6}}},
        {CHALLENGE_WIN, "Music/victory.mp3", {{"continue", 5}}},
        {NORMAL_FAILURE, "Music/failure.mp3", {{"restart", 8}, {"menu", 7}}},
        {NORMAL_WIN, "Music/victory.mp3", {{"menu", 7}}},
        {VERSUS_PLAYER1, "Music/victory.mp3", {{"rematch", 9}, {"menu", 7}}},
        {VERSUS_PLAYER2, "Music/victory.mp3", {{"rematch", 9}, {"menu", 7}}},
        {VERSUS_DRAW, "Music/failure.mp3", {{"rematch", 9}, {"menu", 7}}},
    };
    for (const auto& c : cases) {
        clearSounds();
        clearTrace();
        EndScene* end = show(c.mode, 2, 3);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(effects(), std::vector<std::string>{c.sound}) << endSceneModName(c.mode);
        for (const auto& [name, tag] : c.buttons) {
            eng::Widget* button = widget(end, name);
            ASSERT_NE(button, nullptr) << endSceneModName(c.mode) << " " << name;
            EXPECT_EQ(button->getTag(), tag) << endSceneModName(c.mode) << " " << name;
        }
        EXPECT_EQ(bridgeTexts(), std::vector<std::string>{"Game Over"});
        EXPECT_EQ(traceEvents("bridge").back()["code"], 7);
        const auto screen = traceEvents("screen").back();
        EXPECT_EQ(screen["name"], "EndScene");
        EXPECT_EQ(screen["mode"], endSceneModName(c.mode));
    }
}

TEST_F(Result, SoundsFollowTheMusicSwitch) {
    // Music off with sound on separates the two switches: silence here means that the result's
    // sound obeys the music one.
    Global::init()->isBgMusicEnable = false;
    Global::init()->isSoundEnable = true;
    show(NORMAL_WIN, 3, 0);
    EXPECT_TRUE(effects().empty()) << "no victory sound with the music off";
}

// With score 2, stars 1 and 2 are visible with one running action each, and star 3 is hidden with
// none. An unearned star must not be animated either, so the action count is checked as well.
TEST_F(Result, StarsByScore) {
    for (int score = 1; score <= 3; ++score) {
        EndScene* end = show(NORMAL_WIN, score, 0);
        for (int i = 1; i <= 3; ++i) {
            eng::Widget* star = widget(end, ("stars" + std::to_string(i)).c_str());
            ASSERT_NE(star, nullptr);
            const bool earned = i <= score;
            EXPECT_EQ(star->isVisible(), earned) << "score " << score << " star " << i;
            EXPECT_EQ(star->runningActionCount(), earned ? 1u : 0u) << "score " << score << " star " << i;
        }
    }
}

// Pins the timing by frames: after frame 1 the star is large and faint, after frame 31 it is
// opaque but still shrinking, and after frame 61 it has settled at 0.8. The fade therefore ends
// before the shrinking does.
TEST_F(Result, StarDropsFromEightTimesToPointEightFadingIn) {
    EndScene* end = show(CHALLENGE_WIN, 1, 0);
    eng::Widget* star = widget(end, "stars1");
    frames(1);
    EXPECT_GT(star->getScale(), 7.0f) << "starts from eight times its size";
    EXPECT_LT(star->getOpacity(), 30) << "nearly transparent at first";
    frames(30);
    EXPECT_EQ(star->getOpacity(), 255) << "opaque after half a second";
    EXPECT_GT(star->getScale(), 0.8f);
    frames(30);
    EXPECT_FLOAT_EQ(star->getScale(), 0.8f);
}

TEST_F(Result, ComboDigits) {
    for (ENDSCENEMOD mode : {CHALLENGE_WIN, NORMAL_WIN}) {
        EndScene* end = show(mode, 2, 12);
        // The cast gives null if comboNum is any other kind of widget, which stops the test before
        // the text is read.
        auto* label = dynamic_cast<eng::DigitLabel*>(widget(end, "comboNum"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getText(), "12") << endSceneModName(mode);
    }
}

// One mode gives two different screens, depending on Global. With a hero in the last slot,
// continue leads to the next fight; with that slot at -1, which means empty, and challenge mode
// off, it leads to the main menu.
TEST_F(Result, ChallengeFailureShowsYouLostThenGameOver) {
    Global* g = Global::init();
    g->isChallengeMode = true;
    g->challengeTeam[2] = 5;  // a hero is left
    EndScene* end = show(CHALLENGE_FAILURE);
    EXPECT_TRUE(widget(end, "youLost")->isVisible());
    EXPECT_FALSE(widget(end, "gameOver")->isVisible());
    press(end, "continue");
    EXPECT_EQ(screens().back(), "Vs") << "the next team hero fights";

    g->challengeTeam[2] = -1;
    g->isChallengeMode = false;
    end = show(CHALLENGE_FAILURE);
    EXPECT_FALSE(widget(end, "youLost")->isVisible());
    EXPECT_TRUE(widget(end, "gameOver")->isVisible());
    press(end, "continue");
    EXPECT_EQ(screens().back(), "HelloWorld");
}

TEST_F(Result, NormalModeButtons) {
    Global::init()->playerHeroId = 4;
    EndScene* end = show(NORMAL_FAILURE);
    press(end, "restart");
    EXPECT_EQ(screens().back(), "Vs");
    EXPECT_EQ(Global::init()->playerHeroId, 4) << "the same hero fights again";
    end = show(NORMAL_FAILURE);
    press(end, "menu");
    EXPECT_EQ(screens().back(), "HelloWorld");
    end = show(NORMAL_WIN, 3, 1);
    press(end, "menu");
    EXPECT_EQ(screens().back(), "HelloWorld");
}

TEST_F(Result, VersusResultNamesTheWinnerAndLeadsToARematchOrTheMenu) {
    const struct {
        ENDSCENEMOD mode;
        const char* title;
    } cases[] = {{VERSUS_PLAYER1, "player1Wins"}, {VERSUS_PLAYER2, "player2Wins"}, {VERSUS_DRAW, "draw"}};
    for (const auto& c : cases) {
        for (const char* button : {"rematch", "menu"}) {
            SCOPED_TRACE(std::string(endSceneModName(c.mode)) + ", " + button);
            // Set again in every pass, because the menu button of the pass before has cleared
            // active and put the heroes at -1.
            versus::current().active = true;
            versus::current().heroes[0] = 3;
            versus::current().heroes[1] = 7;
            clearTrace();
            EndScene* end = show(c.mode);
            // Checks all three titles, so a second one showing beside the right one fails too.
            for (const char* title : {"player1Wins", "player2Wins", "draw"})
                EXPECT_EQ(widget(end, title)->isVisible(), std::string(title) == c.title) << title;
            press(end, button);
            frames(1);
            EXPECT_TRUE(traceEvents("save").empty()) << "a versus result saves nothing";
            if (std::string(button) == "rematch") {
                EXPECT_EQ(screens().back(), "FightScene") << "straight back into the fight";
                EXPECT_TRUE(versus::current().active);
                EXPECT_EQ(versus::current().heroes[0], 3) << "the same picks fight again";
                EXPECT_EQ(versus::current().heroes[1], 7) << "the same picks fight again";
            } else {
                EXPECT_EQ(screens().back(), "HelloWorld");
                EXPECT_FALSE(versus::current().active) << "the menu ends the versus game";
                EXPECT_EQ(versus::current().heroes[0], -1);
            }
        }
    }
}

TEST_F(Result, AnOnlineResultOffersOnlyTheMenu) {
    versus::current() = versus::Setup{true, {3, 7}, true};
    EndScene* end = show(VERSUS_PLAYER2);
    // The rematch widget is still in the tree and merely hidden, so it can be looked up by name.
    EXPECT_FALSE(widget(end, "rematch")->isVisible()) << "no rematch online";
    EXPECT_FLOAT_EQ(widget(end, "menu")->getPositionX(), 400) << "the one button sits in the middle";
    press(end, "menu");
    frames(1);
    EXPECT_EQ(screens().back(), "HelloWorld");
    EXPECT_FALSE(versus::current().online);
}

// The finger goes down in the middle of the button and is lifted at 5, 5, outside it, so no click
// may follow. The frames between the steps let the screen run with the finger in each state.
TEST_F(Result, ATouchReleasedOutsideDoesNothing) {
    EndScene* end = show(NORMAL_WIN, 3, 1);
    // Drops the sound made when the screen opened, so that audioOps() can be empty at the end.
    clearSounds();
    eng::Widget* menu = widget(end, "menu");
    const eng::Size size = menu->getContentSize();
    eng::InputDispatcher::instance().touchBegan(
        0, menu->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    frames(1);
    eng::InputDispatcher::instance().touchMoved(0, eng::Vec2(5, 5));
    frames(1);
    eng::InputDispatcher::instance().touchEnded(0, eng::Vec2(5, 5));
    // A click changes the scene in the frame after it, so two frames are enough for an unwanted
    // one to show.
    frames(2);
    EXPECT_EQ(screens().back(), "EndScene");
    EXPECT_TRUE(audioOps().empty()) << "the sound is not stopped";
}

// The four levels run in order on one Global, so unlocks add up, and after the loop all six locks
// are open. Levels 1 to 3 advance by one; passing 4 goes back to 1 and shows no pictures, which
// the table marks with null.
TEST_F(Result, UnlockPicturesAndLevelPassPerLevel) {
    const struct {
        int level;
        const char* picture1;
        const char* picture2;
        int levelAfter;
        bool saved;
    } cases[] = {
        {1, "SelectScene/Hero/r2.png", "SelectScene/Hero/r4.png", 2, true},
        {2, "SelectScene/Hero/r9.png", "SelectScene/Hero/r10.png", 3, true},
        {3, "SelectScene/Hero/r11.png", "SelectScene/Hero/r12.png", 4, true},
        {4, nullptr, nullptr, 1, true},
    };
    Global* g = Global::init();
    for (const auto& c : cases) {
        // Passing a level empties the team, so each round fills the three slots again; otherwise
        // the later check for -1 would prove nothing.
        g->isChallengeMode = true;
        g->challengeLevel = c.level;
        g->challengeTeam[0] = 0;
        g->challengeTeam[1] = 2;
        g->challengeTeam[2] = 5;
        clearTrace();
        EndScene* end = show(CHALLENGE_PASS, 3, 4);
        auto* first = dynamic_cast<eng::ImageView*>(widget(end, "unlockHero1"));
        auto* second = dynamic_cast<eng::ImageView*>(widget(end, "unlockHero2"));
        ASSERT_TRUE(first && second);
        EXPECT_FLOAT_EQ(first->getScale(), 0.6f);
        if (c.picture1) {
            EXPECT_TRUE(first->isVisible() && second->isVisible()) << "level " << c.level;
            EXPECT_EQ(first->getPicturePath(), c.picture1);
            EXPECT_EQ(second->getPicturePath(), c.picture2);
        } else {
            EXPECT_FALSE(first->isVisible() || second->isVisible()) << "level 4 unlocks nobody";
        }
        press(end, "continue");
        EXPECT_EQ(g->challengeLevel, c.levelAfter) << "after passing level " << c.level;
        EXPECT_EQ(traceEvents("save").size(), c.saved ? 1u : 0u) << "level " << c.level;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g->challengeTeam[i], -1) << "team cleared, slot " << i;
        // Straight to the challenge select, also after level 3: no main menu built in between.
        const auto names = screens();
        // The trace was cleared at the start of this round, so names holds this level's screens
        // alone, and a HelloWorld that was merely passed through is caught too.
        EXPECT_EQ(names.back(), "ChallengeSelectScene") << "level " << c.level;
        EXPECT_EQ(std::count(names.begin(), names.end(), "HelloWorld"), 0) << "level " << c.level;
        for (const std::string& text : bridgeTexts()) EXPECT_NE(text, "Enter MainMenu");
    }
    EXPECT_FALSE(g->heroLock2 || g->heroLock4 || g->heroLock9 || g->heroLock10 || g->heroLock11 ||
                 g->heroLock12);
}

// One free hero of the pair is enough to hide both pictures, not just its own.
TEST_F(Result, UnlockPicturesHiddenWhenTheLevelsHeroesAreFree) {
    Global* g = Global::init();
    g->challengeLevel = 2;
    g->heroLock9 = false;  // one of the two already unlocked
    EndScene* end = show(CHALLENGE_PASS, 2, 0);
    EXPECT_FALSE(widget(end, "unlockHero1")->isVisible());
    EXPECT_FALSE(widget(end, "unlockHero2")->isVisible());
}

// A separate Global filled by loadData() shows what the store holds, whereas the shared one shows
// what is in memory. heroLock9 must still be set, since level 1 frees its own pair and not the
// next.
TEST_F(Result, PassingLevelOneIsSavedAndBeatingTheBossSavesLevelOne) {
    Global* g = Global::init();
    g->challengeLevel = 1;
    EndScene* end = show(CHALLENGE_PASS, 3, 0);
    press(end, "continue");
    frames(1);  // the store writes at the end of the frame
    Global fresh;
    fresh.loadData();
    EXPECT_EQ(fresh.challengeLevel, 2);
    EXPECT_FALSE(fresh.heroLock2 || fresh.heroLock4) << "heroes 1 and 3 unlocked for good";
    EXPECT_TRUE(fresh.heroLock9);

    g->challengeLevel = 4;
    // Level 4 is in the store before the boss is beaten, so the 1 read back shows that the pass
    // overwrote it.
    g->saveData();
    frames(1);
    end = show(CHALLENGE_PASS, 3, 0);
    press(end, "continue");
    frames(1);
    EXPECT_EQ(g->challengeLevel, 1) << "level 1 for the rest of the run";
    Global restarted;
    restarted.loadData();
    EXPECT_EQ(restarted.challengeLevel, 1) << "a restart after beating the boss starts at level 1, not 4";
    EXPECT_FALSE(restarted.heroLock2 || restarted.heroLock4) << "the unlocks stay";
}

// Levels 1 to 4 have a next step; with 7, LevelPass() logs the problem and leaves the level as it
// is, yet still empties the team.
TEST_F(Result, LevelOutOfRangeIsLogged) {
    Global* g = Global::init();
    g->challengeLevel = 7;
    g->challengeTeam[0] = 3;
    EndScene* end = show(CHALLENGE_PASS, 1, 0);
    std::vector<std::string> lines;
    // Installed after show(), so lines does not pick up what was logged while the screen was
    // built.
    const int sink =
        eng::setLogSink([&](eng::LogPriority, const char*, const char* text) { lines.push_back(text); });
    end->LevelPass();
    // The sink writes to a local vector by reference, so it has to go before the test returns.
    eng::removeLogSink(sink);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ChallengeLevel 7,Error!"), lines.end());
    EXPECT_EQ(g->challengeLevel, 7);
    EXPECT_EQ(g->challengeTeam[0], -1);
}

}  // namespace
}  // namespace fight_test
