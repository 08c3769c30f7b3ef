// Both hero-select screens on the generated assets: the grid and its locks, portrait touches and the
// preview, the challenge team slots, and where Play and Back lead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/Resources.h"
#include "engine/director/Director.h"
#include "engine/director/FadeTransition.h"
#include "engine/render/Texture.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/Settings.h"
#include "engine/skeleton/SkeletonCache.h"
#include "game/core/Global.h"
#include "game/fighters/HerosAnim.h"
#include "game/screens/ChallengeSelectScene.h"
#include "game/screens/ParsingMap.h"
#include "game/screens/PickFrame.h"
#include "game/screens/SelectScene.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = FIGHTGAME_RESOURCES_DIR;
// Hero ids count from 0 while the heroLock fields count from 1, so id 1 goes with heroLock2 and id
// 11 with heroLock12. The list has to match the six locks that SetUp closes.
const int kLockable[] = {1, 3, 8, 9, 10, 11};

// A fresh store, the generated resources, recorded audio, and one screen running at a time.
class SelectScreens : public ::testing::Test {
protected:
    // Runs once for the suite, so the settings folder is shared by its tests. It is emptied first,
    // in case an earlier process with the same id left one behind.
    static void SetUpTestSuite() {
        data_ = fs::temp_directory_path() / ("menus-select-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_);
        eng::Settings::instance().setFolder(data_.string());
    }
    // The error_code overload reports a failed removal without throwing, so cleaning up cannot
    // fail the suite.
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(data_, ec);
    }

    void SetUp() override {
        // A skip here keeps the test body from running, but gtest still calls TearDown.
        if (!fs::exists(kResources / ParsingMap::kMapFile))
            GTEST_SKIP() << "the generated select map is missing";
        eng::Resources::instance().setRoot(kResources.string());
        eng::Director::instance().end();
        eng::SkeletonCache::instance().clear();
        // Global is one shared object that outlives a test, and init() returns it with its current
        // values. That is why the fields the tests change are put back by hand below.
        Global* global = Global::init();
        global->isSoundEnable = true;
        global->isBgMusicEnable = true;
        global->playerHeroId = 0;
        global->isChallengeMode = false;
        global->challengeLevel = 1;
        // -1 marks an empty slot, because 0 is a real hero id. The loop variable must be a
        // reference, or only copies would be set.
        for (int32_t& member : global->challengeTeam) member = -1;
        for (int32_t& opponent : global->challengeOpponents) opponent = -1;
        for (bool* lock : {&global->heroLock2, &global->heroLock4, &global->heroLock9, &global->heroLock10,
                           &global->heroLock11, &global->heroLock12})
            *lock = true;
        // Comes last, so that sounds recorded while the previous screen was ended are not counted
        // by the test.
        audio().clearCalls();
    }
    void TearDown() override {
        eng::Director::instance().end();
        eng::SkeletonCache::instance().clear();
    }

    // Called anew at each use, so it relies on useHeadless giving back the same recorder with its
    // calls kept; effects() would count nothing otherwise.
    static eng::HeadlessAudio& audio() { return eng::Audio::useHeadless(); }

    // Runs `scene` and returns its layer of type T.
    template <typename T>
    T* run(eng::Scene* scene) {
        eng::Director& director = eng::Director::instance();
        director.runScene(scene);
        // One step makes the scene the running one. It also leaves pendingScene() empty, so a
        // scene found there later was put there by the test's own action.
        director.stepFrame();
        // The screen layer is expected as the first child. An empty scene or another type gives
        // null, which is reported here and returned, so a caller that goes on needs its own
        // ASSERT.
        T* layer = scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren()[0]) : nullptr;
        EXPECT_NE(layer, nullptr) << "the scene should hold its screen layer";
        return layer;
    }

    // The search goes through the whole tree, so a button may sit below a menu node. A missing one
    // is reported but does not stop the test, and null is returned.
    static eng::ImageButton* button(eng::Node* layer, const std::string& name) {
        auto* found = dynamic_cast<eng::ImageButton*>(layer->findChildByNameRecursive(name));
        EXPECT_NE(found, nullptr) << "no button " << name;
        return found;
    }
    // A null button or one without a texture gives an empty path, which then fails the comparison
    // instead of crashing the test.
    static std::string picture(eng::ImageButton* button) {
        return button && button->getNormalTexture() ? button->getNormalTexture()->getPath() : "";
    }
    static bool endsWith(const std::string& text, const std::string& tail) {
        // The length check comes first because the subtraction is unsigned and would wrap for a
        // short text. Tails include the leading r where numbers matter: "r12.png" does not end
        // with "r2.png", though it does end with "2.png".
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    static int previews(eng::Node* layer) {
        int count = 0;
        // Adds 1 for each match, looking at direct children only, so a preview nested deeper would
        // not be counted.
        for (eng::Node* child : layer->getChildren()) count += dynamic_cast<HerosAnim*>(child) != nullptr;
        return count;
    }
    // The path is compared whole, so it must be given as the game passes it to the audio, without
    // the resource root.
    int effects(const std::string& path) {
        int count = 0;
        for (const eng::AudioCall& call : audio().calls())
            count += call.op == eng::AudioOp::PlayEffect && call.path == path;
        return count;
    }

    static fs::path data_;
};
fs::path SelectScreens::data_;

TEST_F(SelectScreens, GridShowsTheLockPictureForLockedHeroesOnAFreshStore) {
    for (bool challenge : {false, true}) {
        // Both branches are cast to Node* to give the conditional one type. The layer is cast back
        // by the same flag below to reach parsingMap.
        eng::Node* layer =
            challenge ? static_cast<eng::Node*>(run<ChallengeSelectScene>(ChallengeSelectScene::scene()))
                      : static_cast<eng::Node*>(run<SelectScene>(SelectScene::scene()));
        ASSERT_NE(layer, nullptr);
        const ParsingMap* map = challenge ? static_cast<ChallengeSelectScene*>(layer)->parsingMap
                                          : static_cast<SelectScene*>(layer)->parsingMap;
        ASSERT_EQ(map->heroPoints.size(), 13u);
        for (int id = 0; id < 12; ++id) {
            eng::ImageButton* portrait = button(layer, "hero" + std::to_string(id));
            ASSERT_NE(portrait, nullptr);
            const bool locked =
                std::find(std::begin(kLockable), std::end(kLockable), id) != std::end(kLockable);
            // Picture 13 is the lock, and an open hero shows id + 1: hero 0 expects r1.png, while
            // hero 1, locked on a fresh store, expects r13.png.
            const std::string want = "SelectScene/Hero/r" + std::to_string(locked ? 13 : id + 1) + ".png";
            EXPECT_TRUE(endsWith(picture(portrait), want))
                << "hero " << id << " shows " << picture(portrait) << ", expected " << want;
            EXPECT_EQ(portrait->getTag(), id);
            EXPECT_FLOAT_EQ(portrait->getScale(), 0.9f);
            // The hero id is also the index into heroPoints, which leaves index 12, the last of
            // the thirteen, for the preview.
            EXPECT_EQ(portrait->getPosition(), ParsingMap::position(map->heroPoints[id])) << "hero " << id;
        }
        EXPECT_EQ(layer->findChildByNameRecursive("hero12"), nullptr) << "the preview spot gets no portrait";
        EXPECT_EQ(button(layer, "play")->getPosition(), ParsingMap::position(map->playPoint));
        EXPECT_FLOAT_EQ(button(layer, "back")->getScale(), 0.8f);
    }
}

TEST_F(SelectScreens, UnlockedHeroesShowTheirOwnPortrait) {
    // The locks are opened before the screen is built. heroLock2 frees id 1, whose picture is r2,
    // and heroLock12 frees id 11, whose picture is r12.
    Global::init()->heroLock2 = false;
    Global::init()->heroLock12 = false;
    SelectScene* layer = run<SelectScene>(SelectScene::scene());
    EXPECT_TRUE(endsWith(picture(button(layer, "hero1")), "r2.png")) << picture(button(layer, "hero1"));
    EXPECT_TRUE(endsWith(picture(button(layer, "hero11")), "r12.png")) << picture(button(layer, "hero11"));
    EXPECT_TRUE(endsWith(picture(button(layer, "hero3")), "r13.png")) << "hero 3 is still locked";
}

TEST_F(SelectScreens, PortraitTouchesPickTheHeroAndPlaceItsPreview) {
    SelectScene* layer = run<SelectScene>(SelectScene::scene());
    ASSERT_NE(layer, nullptr);
    const eng::Vec2 spot = ParsingMap::position(layer->parsingMap->heroPoints.back());
    // Hero id, its offset on the preview spot (the skeleton itself stands 20 points higher).
    const struct {
        int id;
        float offset;
    } cases[] = {{0, 0}, {2, -15}, {5, 15}, {7, -20}, {4, 0}, {6, 0}};
    // These six ids are the ones open on a fresh store. With the extra 20 points, hero 2 stands at
    // -15 + 20 = 5 above the spot, and hero 7 at -20 + 20 = 0, exactly on it.
    for (const auto& c : cases) {
        layer->touchTouXiang(button(layer, "hero" + std::to_string(c.id)));
        ASSERT_NE(layer->heroShow, nullptr) << "hero " << c.id;
        EXPECT_EQ(layer->heroShow->getId(), c.id);
        EXPECT_EQ(Global::init()->playerHeroId, c.id);
        EXPECT_EQ(layer->heroShow->getPosition(), eng::Vec2(spot.x, spot.y + c.offset + 20))
            << "hero " << c.id;
        EXPECT_EQ(layer->heroShow->currentAnimationName(), "zhunbei");
        EXPECT_EQ(previews(layer), 1) << "never more than one preview";
        // The name and style under the pedestal, at the same place for every hero, going with the preview.
        auto* name = dynamic_cast<eng::Sprite*>(layer->heroShow->getChildByName("heroName"));
        ASSERT_NE(name, nullptr) << "hero " << c.id << " shows no name";
        ASSERT_NE(name->getTexture(), nullptr) << "hero " << c.id;
        EXPECT_TRUE(name->getTexture()->getPath().ends_with("SelectScene/Hero/name" +
                                                            std::to_string(c.id + 1) + ".png"));
        // The name is a child of the preview, so its position goes to world space through the
        // preview and back into the layer. This takes out the hero's own offset: hero 0 stands 20
        // points higher than hero 7, yet both names must end up 112 below the spot.
        const eng::Vec2 at =
            layer->convertToNodeSpace(layer->heroShow->convertToWorldSpace(name->getPosition()));
        // Two float conversions can leave a small rounding error, so the comparison allows a
        // hundredth of a point.
        EXPECT_NEAR(at.x, spot.x, 0.01) << "hero " << c.id;
        EXPECT_NEAR(at.y, spot.y - 112, 0.01) << "hero " << c.id;
    }
    const struct {
        int id;
        float y;
    } table[] = {{3, 15}, {9, 10}, {1, 0}, {8, 0}};
    // These ids are locked on a fresh store and cannot be previewed by touch, so the offset
    // function is called directly. Its result does not include the 20 points added for the
    // skeleton.
    for (const auto& c : table)
        EXPECT_FLOAT_EQ(SelectScene::resetHeroShowPoint(c.id, spot).y, spot.y + c.y) << "hero " << c.id;
    // One sound for each of the six touches; the direct calls just above add none.
    EXPECT_EQ(effects("Music/press.mp3"), 6);
}

TEST_F(SelectScreens, ALockedPortraitClearsThePreviewAndKeepsThePick) {
    SelectScene* layer = run<SelectScene>(SelectScene::scene());
    // An open hero is picked first, so that there is a preview to clear and a pick to keep.
    layer->touchTouXiang(button(layer, "hero5"));
    for (int id : kLockable) {
        layer->touchTouXiang(button(layer, "hero" + std::to_string(id)));
        EXPECT_EQ(layer->heroShow, nullptr) << "hero " << id;
        EXPECT_EQ(previews(layer), 0) << "hero " << id;
        EXPECT_EQ(Global::init()->playerHeroId, 5) << "a locked hero must not be picked: " << id;
    }
    // The recorder is not cleared in between: one touch on hero 5 plus six on locked heroes makes
    // 7. The same total must still stand after the silent touch below.
    EXPECT_EQ(effects("Music/press.mp3"), 7) << "locked portraits play the press sound too";

    Global::init()->isSoundEnable = false;
    layer->touchTouXiang(button(layer, "hero1"));
    EXPECT_EQ(effects("Music/press.mp3"), 7) << "no press sound with sounds off";
}

TEST_F(SelectScreens, ThePickedPortraitIsFramedAndALockedOneLeavesTheFrameOnThePick) {
    SelectScene* layer = run<SelectScene>(SelectScene::scene());
    // The frame exists from the moment the screen is built and is merely without a target, so only
    // its target has to be followed from here on.
    ASSERT_NE(layer->pickFrame, nullptr);
    EXPECT_EQ(layer->pickFrame->target(), nullptr) << "nothing is framed before a pick";
    layer->touchTouXiang(button(layer, "hero5"));
    EXPECT_EQ(layer->pickFrame->target(), button(layer, "hero5"));
    layer->touchTouXiang(button(layer, "hero1"));  // locked
    EXPECT_EQ(layer->pickFrame->target(), button(layer, "hero5")) << "the pick stays, and so does its frame";
    layer->touchTouXiang(button(layer, "hero7"));
    EXPECT_EQ(layer->pickFrame->target(), button(layer, "hero7"));
}

TEST_F(SelectScreens, ChallengeSelectShowsTheLevelsOpponentsAsPicturesOnly) {
    // Number of opponents at levels 1 to 4, read with level - 1 as the index, just like
    // challengeLevelTeams.
    const int opponents[] = {3, 4, 5, 1};
    for (int level = 1; level <= 4; ++level) {
        // The level has to be set before the screen is built, since its title and opponents are
        // looked for straight after.
        Global::init()->challengeLevel = level;
        ChallengeSelectScene* layer = run<ChallengeSelectScene>(ChallengeSelectScene::scene());
        ASSERT_NE(layer, nullptr);
        int titles = 0, portraits = 0, buttons = 0;
        // A walk over the whole tree with its own stack. Nodes come off the end, so the order is
        // not the drawing order, which does not matter for counting.
        std::vector<const eng::Node*> stack(layer->getChildren().begin(), layer->getChildren().end());
        while (!stack.empty()) {
            const eng::Node* node = stack.back();
            stack.pop_back();
            for (const eng::Node* child : node->getChildren()) stack.push_back(child);
            buttons += dynamic_cast<const eng::ImageButton*>(node) != nullptr;
            const auto* sprite = dynamic_cast<const eng::Sprite*>(node);
            // Buttons are left out after being counted, because the grid portraits use the same
            // r<n>.png pictures and would pass for opponents. Sprites without a texture have no
            // path to compare.
            if (!sprite || dynamic_cast<const eng::ImageButton*>(node) || !sprite->getTexture()) continue;
            const std::string path = sprite->getTexture()->getPath();
            titles += endsWith(path, "ChallengeSelect/level" + std::to_string(level) + ".png");
            for (int i = 0; i < opponents[level - 1]; ++i)
                portraits += endsWith(
                    path, "SelectScene/Hero/r" +
                              std::to_string(Global::init()->challengeLevelTeams[level - 1][i] + 1) + ".png");
        }
        EXPECT_EQ(titles, 1) << "level " << level << " shows its title";
        // A lower bound only, since a picture that matches two entries of the level's team is
        // counted twice.
        EXPECT_GE(portraits, opponents[level - 1]) << "level " << level << " shows each opponent";
        EXPECT_EQ(buttons, 12 + 3 + 2)
            << "level " << level << ": only the grid, the slots, play and back are buttons";
    }
}

TEST_F(SelectScreens, NormalPlayFadesToTrainingAndBackResetsThePick) {
    SelectScene* layer = run<SelectScene>(SelectScene::scene());
    layer->touchTouXiang(button(layer, "hero6"));
    layer->Play(nullptr);
    // No frame is stepped after Play, so the new scene is still pending and can be examined
    // without being run.
    auto* fade = dynamic_cast<eng::FadeTransition*>(eng::Director::instance().pendingScene());
    ASSERT_NE(fade, nullptr) << "Play should change the scene through a fade";
    EXPECT_EQ(fade->durationFrames(), 60) << "a one-second fade";
    EXPECT_EQ(Global::init()->playerHeroId, 6);
    EXPECT_FALSE(audio().isMusicPlaying());

    // Drops the pending fade, so that the second screen starts from an idle director.
    eng::Director::instance().end();
    layer = run<SelectScene>(SelectScene::scene());
    EXPECT_TRUE(audio().isMusicPlaying());
    // The screen's own music start is on record by now. Clearing it makes calls()[0] the first
    // thing Back does.
    audio().clearCalls();
    layer->Back(nullptr);
    EXPECT_EQ(Global::init()->playerHeroId, 0);
    // The select music stops before the menu is built (which starts its own music).
    ASSERT_FALSE(audio().calls().empty());
    // The order matters: a stop that came after the menu was built would silence the music the
    // menu had just started.
    EXPECT_EQ(audio().calls()[0].op, eng::AudioOp::StopMusic);
    eng::Scene* next = eng::Director::instance().pendingScene();
    ASSERT_NE(next, nullptr);
    // Tested against the base class, so it rules out other transitions as well as the fade.
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(next), nullptr) << "Back changes the scene at once";
}

TEST_F(SelectScreens, OpeningTheChallengeSelectEmptiesTheTeam) {
    Global* global = Global::init();
    // Leftovers go into the first and the third slot before the screen opens, as if an earlier
    // challenge had been left with a partly filled team.
    global->challengeTeam[0] = 4;
    global->challengeTeam[2] = 7;
    ChallengeSelectScene* layer = run<ChallengeSelectScene>(ChallengeSelectScene::scene());
    EXPECT_TRUE(global->isChallengeMode);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(global->challengeTeam[k], -1) << "slot " << k + 1 << " is drawn empty, so it must be empty";
        eng::ImageButton* slot = button(layer, "slot" + std::to_string(k + 1));
        // Slot tags carry on from the portraits' 0 to 11, giving 12, 13 and 14, so a tag tells a
        // slot from a hero.
        EXPECT_EQ(slot->getTag(), 12 + k);
        EXPECT_FLOAT_EQ(slot->getScale(), 0.7f);
        EXPECT_TRUE(endsWith(picture(slot), "l.png")) << picture(slot);
    }
    layer->touchTouXiang(button(layer, "hero4"));
    EXPECT_EQ(global->challengeTeam[0], 4) << "the leftover hero must not block the first slot";
}

TEST_F(SelectScreens, TeamSlotsFillFromTheFirstFreeOneWithoutDuplicates) {
    Global* global = Global::init();
    ChallengeSelectScene* layer = run<ChallengeSelectScene>(ChallengeSelectScene::scene());
    auto touch = [&](int id) { layer->touchTouXiang(button(layer, "hero" + std::to_string(id))); };
    auto team = [&] {
        return std::to_string(global->challengeTeam[0]) + "," + std::to_string(global->challengeTeam[1]) +
               "," + std::to_string(global->challengeTeam[2]);
    };
    // Hero 0 goes first on purpose: a check that took 0 for an empty slot would overwrite it with
    // hero 2.
    touch(0);
    touch(2);
    touch(5);
    EXPECT_EQ(team(), "0,2,5");
    EXPECT_TRUE(endsWith(picture(layer->teamSlot3), "r6.png")) << picture(layer->teamSlot3);
    touch(0);
    EXPECT_EQ(team(), "0,2,5") << "a hero already in the team is not added again";
    ASSERT_NE(layer->heroShow, nullptr);
    EXPECT_EQ(layer->heroShow->getId(), 0) << "but its preview shows again";
    // Here the team slots sit under the pedestal: the name alone shows, just under its disc.
    auto* name = dynamic_cast<eng::Sprite*>(layer->heroShow->getChildByName("heroName"));
    ASSERT_TRUE(name && name->getTexture());
    EXPECT_TRUE(endsWith(name->getTexture()->getPath(), "SelectScene/Hero/label1.png"))
        << name->getTexture()->getPath();

    layer->touchQuXiao(layer->teamSlot2);
    EXPECT_EQ(team(), "0,-1,5");
    EXPECT_TRUE(endsWith(picture(layer->teamSlot2), "l.png"));
    EXPECT_EQ(layer->heroShow->getId(), 0) << "emptying a slot leaves the preview";
    touch(6);
    EXPECT_EQ(team(), "0,6,5") << "the emptied middle slot is refilled first";
    EXPECT_TRUE(endsWith(picture(layer->teamSlot2), "r7.png"));

    layer->touchQuXiao(layer->teamSlot1);
    // Slot 1 is free and comes before hero 5's slot, so the search for a duplicate must cover the
    // whole team before a free slot is taken. Stopping at the first gap would give 5,6,5.
    touch(5);
    EXPECT_EQ(team(), "-1,6,5") << "hero 5 is already in slot 3";
    touch(3);
    EXPECT_EQ(team(), "-1,6,5") << "a locked hero never joins";
    EXPECT_EQ(layer->heroShow, nullptr);
    // Hero 5 was refused by the team but still became the pick, so playerHeroId follows the
    // touched portrait and not the slots. The locked hero 3 touched afterwards left it alone.
    EXPECT_EQ(global->playerHeroId, 5) << "the last unlocked hero touched";
}

TEST_F(SelectScreens, ChallengePlayNeedsAFullTeamAndCopiesTheLevelsOpponents) {
    Global* global = Global::init();
    ChallengeSelectScene* layer = run<ChallengeSelectScene>(ChallengeSelectScene::scene());
    for (int id : {0, 2}) layer->touchTouXiang(button(layer, "hero" + std::to_string(id)));
    // Changed after the screen was built at level 1, so the opponents checked below show that Play
    // reads the level when it is called.
    global->challengeLevel = 2;
    // A marker in the last entry. Level 2 has four opponents, so Play should fill indexes 0 to 3
    // and leave this 7 as it is.
    global->challengeOpponents[4] = 7;
    layer->Play(nullptr);
    EXPECT_EQ(eng::Director::instance().pendingScene(), nullptr) << "two slots filled: Play does nothing";
    // Still the -1 from SetUp, so a refused Play must not have begun copying opponents.
    EXPECT_EQ(global->challengeOpponents[0], -1);

    layer->touchTouXiang(button(layer, "hero5"));
    layer->Play(nullptr);
    const int want[5] = {3, 4, 8, 11, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(global->challengeOpponents[i], want[i]) << "challengeOpponents[" << i << "] at level 2";
    EXPECT_NE(eng::Director::instance().pendingScene(), nullptr) << "the versus screen should follow";
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(SelectScreens, ChallengeBackLeavesChallengeMode) {
    Global* global = Global::init();
    ChallengeSelectScene* layer = run<ChallengeSelectScene>(ChallengeSelectScene::scene());
    layer->touchTouXiang(button(layer, "hero7"));
    layer->Back(nullptr);
    // Opening this screen switched the mode on, so leaving it has to switch it off again. The pick
    // is treated differently from the normal select, whose Back puts it back to 0.
    EXPECT_FALSE(global->isChallengeMode) << "a normal match started later must not read the challenge team";
    EXPECT_EQ(global->playerHeroId, 7) << "the challenge select's Back keeps the pick";
    EXPECT_NE(eng::Director::instance().pendingScene(), nullptr);
}

}  // namespace
