// Headless screenshots of every screen as the game assembles it (stage, fighters, layouts, map, overlays),
// written to build/screens-shots for review. Each shot is also checked for being drawn at all.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "ScreensTestSupport.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "game/assets/AssetCatalog.h"

using namespace eng;
using namespace screenstest;
namespace names = game;

namespace {

// The index is the hero id, 0 to 12, and is used without a range check. Each name is at once the
// folder, the file stem and the skeleton's name, so the order has to agree with the numbered
// portraits: id 7 is "shanzinv" here and r8.png in portrait().
const char* const kHeroNames[] = {"heirenwushi",  "dajiannan", "zuizi",    "caomaoren", "huangyi",
                                  "shuangjiegun", "liandao",   "shanzinv", "mojingnan", "dadao",
                                  "liandaonv",    "heshang",   "boss"};

// Ids count from 0 and the picture files from 1: hero 0 is r1.png, and id 12 is r13.png.
std::string portrait(int heroId) {
    return "SelectScene/Hero/r" + std::to_string(heroId + 1) + ".png";
}

// Gives back null when the layout does not load, and then nothing is added to the parent, so a
// caller has to check before it looks up widgets.
Widget* addLayout(Node* parent, const std::string& path) {
    Widget* root = LayoutReader::load(path);
    if (root) parent->addChild(root);
    return root;
}

// A hero's skeleton standing as a fighter placed at (x, -40) stands, when its file has been generated.
void addHero(Node* parent, int id, float x, bool facingRight, const char* animation = "zhunbei") {
    const std::string name = kHeroNames[id];
    const std::string file = "Heros/" + name + "/" + name + ".ExportJson";
    // A hero without a skeleton file is left out quietly and the shot goes on. Registering comes
    // before create(), which is given only the name and not the file.
    if (!Resources::instance().exists(file) || !SkeletonCache::instance().registerFile(file)) return;
    SkeletonNode* body = SkeletonNode::create(name);
    if (!body) return;
    Size size = body->getContentSize();
    if (size.width <= 0) size = Size(110, 230);
    Node* hero = Node::create();
    hero->setContentSize(size);
    hero->setPosition(Vec2(x, -40));
    hero->addChild(body);
    // The middle of the box, raised by 20: in the 110 by 230 box this is (55, 135).
    body->setPosition(Vec2(size.width / 2, size.height / 2 + 20));
    body->play(animation);
    if (!facingRight) {
        // Mirroring makes the box reach to the left of its position, so the position moves right
        // by one width to cover the same ground. At x = 460 with width 110 the hero is placed at
        // 570 and still fills 460 to 570.
        hero->setScaleX(-1);
        hero->setPosition(Vec2(x + size.width, -40));
    }
    parent->addChild(hero);
}

Sprite* addBackground(Node* parent, const std::string& picture, float x) {
    Sprite* bg = Sprite::create(picture);
    // With the anchor in the bottom left corner, x is the picture's left edge, and a negative x
    // scrolls the stage to the left.
    bg->setAnchorPoint(Vec2(0, 0));
    bg->setPosition(Vec2(x, 0));
    parent->addChild(bg);
    return bg;
}

// Fills the fight layout with fixed sample values. Apart from the layout itself no lookup is
// checked, so each name used here must exist in the layout with the type asked for.
Widget* addHud(Node* parent, int comboCount) {
    Widget* hud = addLayout(parent, names::kFightLayout);
    if (!hud) return nullptr;
    hud->find<LoadingBar>("playerHp")->setPercent(72);
    hud->find<LoadingBar>("AIHp")->setPercent(38);
    hud->find<LoadingBar>("playerMp")->setPercent(64);
    hud->find<LoadingBar>("AIMp")->setPercent(22);
    hud->find<ImageView>("playerMpFull2")->setVisible(false);
    hud->find<ImageView>("AIMpFull1")->setVisible(false);
    hud->find<ImageView>("AIMpFull2")->setVisible(false);
    // Heroes 0 and 7 are the same two that fight() puts on the stage; change them together.
    hud->find<ImageView>("touxiang1")->loadTexture(portrait(0));
    hud->find<ImageView>("touxiang2")->loadTexture(portrait(7));
    auto* combo = hud->find<DigitLabel>("comboNum");
    combo->setText(std::to_string(comboCount));
    // A count of 0 hides the number altogether, which the intro and the result shots rely on.
    combo->setVisible(comboCount > 0);
    return hud;
}

// The four widgets named below stay visible only in training; a fight hides them.
Widget* addController(Node* parent, bool training) {
    Widget* pad = addLayout(parent, names::kControllerLayout);
    if (pad && !training)
        for (const char* name : {"fight", "introduce", "guideMoveIntroduce", "guideAtkIntroduce"})
            pad->findWidget(name)->setVisible(false);
    return pad;
}

Widget* fight(Node* scene, int stage, int combo = 12) {
    // Stage pictures are named by number, 1.jpg to 4.jpg. The offset -620 lies near the middle of
    // the scroll range, whose ends are shot at -20 and -1180.
    addBackground(scene, std::to_string(stage) + ".jpg", -620);
    Widget* hud = addHud(scene, combo);
    addHero(scene, 0, 250, true);
    addHero(scene, 7, 460, false);
    addController(scene, false);
    return hud;
}

// Portraits, slots and buttons of a select screen at the map's points, as the select screens build them.
void select(Node* scene, bool challenge) {
    TileMap* map = TileMap::create(names::kSelectMap);
    // Without the map the scene stays empty, and the colour count in shoot() is left to report it.
    if (!map) return;
    scene->addChild(map);
    const ObjectGroupData* data = map->objectGroup("data");
    if (!data) return;
    auto at = [&](const std::string& name) {
        const MapObject* o = data->object(name);
        // A point missing from the map puts its picture in the corner at (0, 0) instead of
        // stopping the shot.
        return o ? TileMap::objectPosition(*o) : Vec2(0, 0);
    };
    Menu* menu = Menu::create();
    // The menu sits at the origin so that map points can be used unchanged as positions of its
    // children.
    menu->setPosition(Vec2(0, 0));
    scene->addChild(menu);
    const std::set<int> locked = {1, 3, 8, 9, 10, 11};
    for (int id = 0; id < 12; ++id) {
        // Locked heroes all show the picture of id 12, r13.png, in place of their own.
        const std::string picture = locked.count(id) ? portrait(12) : portrait(id);
        ImageButton* b = ImageButton::create(picture, picture, nullptr);
        b->setScale(0.9f);
        // Map points count from 1: heroes 0 to 11 stand at e1 to e12, and e13 is left for the
        // preview.
        b->setPosition(at("e" + std::to_string(id + 1)));
        menu->addChild(b);
    }
    if (challenge) {
        for (int k = 0; k < 3; ++k) {
            ImageButton* slot = ImageButton::create("l.png", "l.png", nullptr);
            // Only the first of the three slots is filled, with hero 2, who is also the one
            // previewed below.
            if (k == 0) slot->setNormalImage(portrait(2));
            slot->setScale(0.7f);
            slot->setPosition(at("a" + std::to_string(k + 1)));
            menu->addChild(slot);
        }
    }
    // One word serves as both the picture's file name and the map point's name.
    for (const char* button : {"play", "back"}) {
        const std::string picture = std::string(button) + ".png";
        ImageButton* b = ImageButton::create(picture, picture, nullptr);
        b->setScale(0.8f);
        b->setPosition(at(button));
        menu->addChild(b);
    }
    // The preview: placed at the spot, 20 points higher, as the hero preview places itself.
    const std::string name = kHeroNames[2];
    const std::string file = "Heros/" + name + "/" + name + ".ExportJson";
    if (Resources::instance().exists(file) && SkeletonCache::instance().registerFile(file)) {
        if (SkeletonNode* preview = SkeletonNode::create(name)) {
            preview->setPosition(at("e13") + Vec2(0, 20 - 15));
            preview->play("zhunbei");
            scene->addChild(preview);
        }
    }
}

// The finished fight lies behind the result layout, with the combo number hidden. setUp runs only
// when the layout has loaded, so it may use its widget without a null check.
void result(Node* scene, const char* layout, const std::function<void(Widget*)>& setUp) {
    fight(scene, 2, 0);
    if (Widget* root = addLayout(scene, layout)) setUp(root);
}

class ScreenShots : public ResourcesTest {
protected:
    // Builds a scene, draws one frame and writes it; the picture must show more than one colour.
    void shoot(const std::string& name, const std::function<void(Scene*)>& build) {
        SCOPED_TRACE(name);
        Director& director = Director::instance();
        // A failed ASSERT below leaves shoot() before its closing end(), so each shot also ends
        // the director first.
        director.end();
        Scene* scene = Scene::create();
        build(scene);
        director.runScene(scene);
        director.stepFrame();
        std::filesystem::create_directories(SCREENS_SHOT_DIR);
        const std::string path = std::string(SCREENS_SHOT_DIR) + "/" + name + ".png";
        // ASSERT returns from shoot() only; the test goes on with the next shot.
        ASSERT_TRUE(director.saveScreenshot(path)) << path;
        director.end();
        auto shot = Image::load(path);
        ASSERT_TRUE(shot.has_value()) << path;
        std::set<uint32_t> colours;
        // Looking at every 16th pixel both ways is enough here: an 800 by 480 picture gives 50 *
        // 30 = 1500 samples.
        for (int y = 0; y < shot->height(); y += 16)
            for (int x = 0; x < shot->width(); x += 16) {
                const Color4B c = shot->pixel(x, y);
                // Red, green and blue are packed into one number and alpha is left out, so (1, 2,
                // 3) becomes 0x010203.
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        // At least 21 different colours are needed, so a plain fill with a few flat shapes does
        // not pass.
        EXPECT_GT(colours.size(), 20u) << name << " looks empty";
    }
};

TEST_F(ScreenShots, EveryScreen) {
    shoot("main_menu", [](Scene* s) { addLayout(s, names::kMainLayout); });
    shoot("select_normal", [](Scene* s) { select(s, false); });
    shoot("select_challenge", [](Scene* s) { select(s, true); });
    shoot("training", [](Scene* s) {
        Sprite* bg = addBackground(s, "TrainingScene/TrainingSceneBg.jpg", -20);
        Sprite* dummy = Sprite::create("muzhuang.png");
        dummy->setPosition(Vec2(650, 150));
        // The dummy is a child of the background and moves with it: 650 in the picture is 630 on
        // the screen.
        bg->addChild(dummy);
        addHero(s, 0, 50, true);
        addController(s, true);
    });
    for (int stage = 1; stage <= 4; ++stage)
        shoot("fight_stage" + std::to_string(stage), [stage](Scene* s) { fight(s, stage); });
    shoot("fight_intro", [](Scene* s) {
        if (Widget* hud = fight(s, 1, 0)) hud->find<Button>("pause")->setEnabled(false);
        Sprite* ready = Sprite::create("ready.png");
        ready->setPosition(Vec2(400, 240));
        s->addChild(ready);
    });
    shoot("versus", [](Scene* s) {
        addBackground(s, "vs.jpg", 0);
        Sprite* player = Sprite::create(portrait(0));
        player->setScale(1.5f);
        // Lower left, about (133, 130); the opponent goes to the upper right, about (667, 320).
        player->setPosition(Vec2(800 / 6.0f, 480 / 3.0f - 30));
        s->addChild(player);
        Sprite* opponent = Sprite::create(portrait(7));
        opponent->setScale(1.5f);
        opponent->setPosition(Vec2(800 * 5 / 6.0f, 480 * 2 / 3.0f));
        s->addChild(opponent);
    });
    shoot("pause", [](Scene* s) {
        fight(s, 3);
        addLayout(s, names::kPauseLayout);
    });
    shoot("result_challenge_failure_game_over", [](Scene* s) {
        result(s, names::kChallengeFailureLayout,
               [](Widget* r) { r->findWidget("youLost")->setVisible(false); });
    });
    shoot("result_challenge_failure_you_lost", [](Scene* s) {
        result(s, names::kChallengeFailureLayout,
               [](Widget* r) { r->findWidget("gameOver")->setVisible(false); });
    });
    shoot("result_challenge_pass", [](Scene* s) {
        result(s, names::kChallengePassLayout, [](Widget* r) {
            r->find<ImageView>("unlockHero1")->loadTexture(portrait(1));
            r->find<ImageView>("unlockHero2")->loadTexture(portrait(3));
        });
    });
    shoot("result_challenge_pass_nothing_to_unlock", [](Scene* s) {
        result(s, names::kChallengePassLayout, [](Widget* r) {
            r->findWidget("unlockHero1")->setVisible(false);
            r->findWidget("unlockHero2")->setVisible(false);
        });
    });
    shoot("result_challenge_win", [](Scene* s) {
        result(s, names::kChallengeWinLayout, [](Widget* r) {
            r->findWidget("stars3")->setVisible(false);
            r->find<DigitLabel>("comboNum")->setText("12");
        });
    });
    shoot("result_normal_failure", [](Scene* s) { result(s, names::kNormalFailureLayout, [](Widget*) {}); });
    shoot("result_normal_win", [](Scene* s) {
        result(s, names::kNormalWinLayout, [](Widget* r) { r->find<DigitLabel>("comboNum")->setText("7"); });
    });
    for (const char* title : {"player1Wins", "player2Wins", "draw"})
        shoot(std::string("result_versus_") + title, [title](Scene* s) {
            result(s, names::kVersusResultLayout, [title](Widget* r) {
                // Comparing as std::string matters, since comparing the two char pointers would
                // compare addresses and not text.
                for (const char* other : {"player1Wins", "player2Wins", "draw"})
                    r->findWidget(other)->setVisible(std::string(other) == title);
            });
        });
    // Small pictures side by side, normal and pressed looks, the switches off, for a close look.
    shoot("sheet_pictures", [](Scene* s) {
        addBackground(s, "SelectScene/selectBg.png", 0);
        const char* pictures[] = {"l1.png",
                                  "l2.png",
                                  "y1.png",
                                  "y2.png",
                                  "l.png",
                                  "FightScene/pause.png",
                                  "FightScene/pause_down.png",
                                  "ControllerScene/knob.png",
                                  "ControllerScene/ti.png",
                                  "ControllerScene/ti_down.png",
                                  "ControllerScene/zhongji_down.png",
                                  "ControllerScene/qingji_down.png",
                                  "ControllerScene/fangyu_down.png",
                                  "MainScene/start_down.png",
                                  "PauseLayer/resume_down.png",
                                  "EndScene/restart_down.png",
                                  "fight.png",
                                  "EndScene/star.png",
                                  "EndScene/starSlot.png",
                                  "FightScene/charge.png",
                                  "FightScene/chargeSlot.png"};
        float x = 10, y = 470, rowHeight = 0;
        for (const char* p : pictures) {
            Sprite* sprite = Sprite::create(p);
            const Size size = sprite->getContentSize();
            // Wraps before placing: at x = 700 a picture 100 wide would end at 800, past 790, so
            // it starts a new row 10 below the tallest picture of the last one.
            if (x + size.width > 790) {
                x = 10;
                y -= rowHeight + 10;
                rowHeight = 0;
            }
            // Anchored at the top left, so pictures of different heights line up along the row's
            // top edge y.
            sprite->setAnchorPoint(Vec2(0, 1));
            sprite->setPosition(Vec2(x, y));
            s->addChild(sprite);
            x += size.width + 10;
            rowHeight = std::max(rowHeight, size.height);
        }
    });
    // The two ends of each stage's scroll range.
    for (const char* picture : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "TrainingScene/TrainingSceneBg.jpg"}) {
        // The stem drops the folder as well as the extension, which keeps a slash out of the
        // shot's file name.
        const std::string stem = std::filesystem::path(picture).stem().string();
        // Capturing by reference is fine because shoot() calls the builder before it returns.
        shoot("scroll_" + stem + "_left", [&](Scene* s) { addBackground(s, picture, -20); });
        shoot("scroll_" + stem + "_right", [&](Scene* s) { addBackground(s, picture, -1180); });
    }
}

}  // namespace
