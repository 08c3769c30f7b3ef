// The controller and training test world: resource folders, injected touches, pad points.
#include "ControllerTestWorld.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/Resources.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/Settings.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/ui/Widget.h"
#include "game/core/Global.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/HerosAnim.h"

namespace controller_test {

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(FIGHTGAME_SOURCE_DIR) / "tests/game/controller/fixtures";
const fs::path kGenerated = fs::path(FIGHTGAME_RESOURCES_DIR);

// Builds thirteen hero folders, ids 0 to 12, from a single template, so HerosAnim can find a
// skeleton for each id by its usual path. The return type has to stay void because ASSERT_TRUE
// returns from the function on failure; it leaves only this function, not its caller.
void writeHeroes(const fs::path& root) {
    std::ifstream in(kFixtures / "hero.ExportJson");
    ASSERT_TRUE(in) << "fixture hero.ExportJson is missing";
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (int id = 0; id < 13; ++id) {
        const std::string name = HerosAnim::skeletonName(id);
        fs::create_directories(root / "Heros" / name);
        std::ofstream out(root / HerosAnim::animationFile(id));
        // Each line is taken by value, so the marker is still in the template for the next id.
        for (std::string line : lines) {
            const size_t at = line.find("@NAME@");
            // The 6 is the length of "@NAME@". Only the first marker on a line is replaced, so the
            // template may hold at most one per line.
            if (at != std::string::npos) line.replace(at, 6, name);
            out << line << "\n";
        }
    }
}

void writePicture(const fs::path& path, int width, int height, eng::Color4B colour) {
    fs::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(eng::Image(width, height, colour).savePng(path.string(), &error)) << path << ": " << error;
}

// Copies a generated picture when the generator has made it, else writes a plain one of the given size.
void generatedOrPlain(const fs::path& root, const std::string& relative, int width, int height) {
    if (fs::exists(kGenerated / relative)) {
        fs::create_directories((root / relative).parent_path());
        fs::copy_file(kGenerated / relative, root / relative, fs::copy_options::overwrite_existing);
    } else {
        writePicture(root / relative, width, height, eng::Color4B{120, 90, 60, 255});
    }
}

// The folders this process made, removed when it ends.
struct MadeFolders {
    std::vector<fs::path> paths;
    ~MadeFolders() {
        std::error_code ec;
        for (const fs::path& path : paths) fs::remove_all(path, ec);
    }
};

// Makes the resource folder for one layout source at most once while its marker stands; later
// calls return the same folder. The process id in the name keeps test processes running side by
// side out of each other's files.
fs::path buildRoot(LayoutSource source) {
    // Static, so its destructor removes the folders at normal process exit rather than after each
    // test.
    static MadeFolders made;
    const fs::path root =
        fs::temp_directory_path() / ("controller-" + layoutName(source) + "-" + std::to_string(::getpid()));
    if (fs::exists(root / ".ready")) return root;
    // Noted before anything is written, so a build that stops halfway is still removed at the end.
    made.paths.push_back(root);
    // A folder without the marker may be half built. It has to go first, since the copies below do
    // not allow overwriting and fail on a file that already exists.
    fs::remove_all(root);
    fs::create_directories(root / "ControllerScene");
    writeHeroes(root);
    writePicture(root / "stage.png", 2000, 480, eng::Color4B{60, 80, 100, 255});
    generatedOrPlain(root, "TrainingScene/TrainingSceneBg.jpg", 2000, 480);
    generatedOrPlain(root, "muzhuang.png", 100, 200);
    if (source == LayoutSource::Fixture) {
        fs::copy_file(kFixtures / "ControllerScene_1.ExportJson",
                      root / "ControllerScene/ControllerScene_1.ExportJson");
        writePicture(root / "ControllerScene/button.png", 8, 8, eng::Color4B{200, 200, 200, 255});
    } else {
        fs::copy(kGenerated / "ControllerScene", root / "ControllerScene", fs::copy_options::recursive);
    }
    // Written last: the marker stands for a finished build, and writing it earlier would let a
    // later call return an incomplete folder.
    std::ofstream(root / ".ready") << "ok\n";
    return root;
}

}  // namespace

// The result is also part of the temporary folder name, so the two sources must keep different
// names or they would share one folder.
std::string layoutName(LayoutSource source) {
    return source == LayoutSource::Fixture ? "fixture" : "generated";
}

bool generatedLayoutExists() {
    return fs::exists(kGenerated / "ControllerScene/ControllerScene_1.ExportJson");
}

// When the generated layout is absent, this returns with ready_ still false and sets nothing up,
// so callers can test ready_ before playing.
void PlayWorld::start(LayoutSource source) {
    ready_ = false;
    if (source == LayoutSource::Generated && !generatedLayoutExists()) return;
    root = buildRoot(source).string();
    begin(root, fs::path(root) / "data");
}

// Reads resources straight from the generated folder instead of a copy. The fixture root is built
// only to lend its data folder.
void PlayWorld::startOnGeneratedAssets() {
    ready_ = false;
    if (!generatedLayoutExists()) return;
    // The settings still go to a folder of this test run.
    const fs::path data = buildRoot(LayoutSource::Fixture) / "data";
    root = kGenerated.string();
    begin(root, data);
}

void PlayWorld::begin(const std::string& resources, const std::filesystem::path& data) {
    fs::create_directories(data);
    eng::Settings::instance().setFolder(data.string());
    eng::Resources::instance().setRoot(resources);
    // Skeletons loaded under an earlier root must not be served for the new one.
    eng::SkeletonCache::instance().clear();
    eng::Audio::useHeadless().clearCalls();
    Global::init()->isSoundEnable = true;
    // These flags are static and outlive any scene, so a collision left by one test would
    // otherwise reach the next.
    FightScene::isPlayerLeftCollision = false;
    FightScene::isPlayerRightCollision = false;

    eng::Director& director = eng::Director::instance();
    director.end();
    director.setEventSource(&platform_);
    ready_ = true;
}

void PlayWorld::stop() {
    eng::Director& director = eng::Director::instance();
    director.end();
    // Fingers still down belong to the scene that just ended.
    eng::InputDispatcher& input = director.inputDispatcher();
    input.cancelAllTouches();
    // The director holds a pointer to this object's platform_, so it must be let go before the
    // world is destroyed.
    director.setEventSource(nullptr);
    eng::SkeletonCache::instance().clear();
    FightScene::isPlayerLeftCollision = false;
    FightScene::isPlayerRightCollision = false;
}

void PlayWorld::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::instance().stepFrame();
}

void PlayWorld::down(int finger, eng::Vec2 screen) {
    platform_.touchBegan(finger, screen);
}
void PlayWorld::move(int finger, eng::Vec2 screen) {
    platform_.touchMoved(finger, screen);
}
void PlayWorld::up(int finger, eng::Vec2 screen) {
    platform_.touchEnded(finger, screen);
}
// The frame between down and up lets the press be handled on its own before the release; a tap
// therefore advances the game by two frames.
void PlayWorld::tap(int finger, eng::Vec2 screen) {
    down(finger, screen);
    frames(1);
    up(finger, screen);
    frames(1);
}

eng::Vec2 PlayWorld::padToScreen(ControllerScene* controller, eng::Vec2 local) {
    return controller->moveBg->convertToWorldSpace(local);
}

// Finds a screen point that belongs to the named zone alone among those listed before it. Zones
// may overlap, and the earlier one is taken to win, so the array must follow the order of
// kZoneNames.
eng::Vec2 PlayWorld::zonePoint(ControllerScene* controller, const std::string& name) {
    eng::Widget* zones[8] = {controller->upZone,     controller->downZone,    controller->rightZone,
                             controller->leftZone,   controller->rightUpZone, controller->rightDownZone,
                             controller->leftUpZone, controller->leftDownZone};
    int index = -1;
    for (int i = 0; i < 8; ++i)
        if (name == kZoneNames[i]) index = i;
    // A function that returns a value cannot use ASSERT, so the failure is recorded here and the
    // next line leaves before the index is used.
    EXPECT_GE(index, 0) << "no zone called " << name;
    if (index < 0) return {};
    const eng::Rect box = zones[index]->getBoundingBox();
    const eng::Vec2 middle(box.getMidX(), box.getMidY());
    eng::Vec2 best = middle;
    float bestDistance = std::numeric_limits<float>::max();
    const int steps = 40;
    // Tries a grid of 41 by 41 points, edges included. With a left edge of 20 and a width of 100,
    // i = 10 gives x = 20 + 100 * 10 / 40 = 45. Multiplying before dividing matters: i / steps
    // alone is integer division and stays 0 until the last step.
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const eng::Vec2 p(box.getMinX() + box.size.width * i / steps,
                              box.getMinY() + box.size.height * j / steps);
            bool earlier = false;
            for (int k = 0; k < index; ++k) earlier = earlier || zones[k]->getBoundingBox().containsPoint(p);
            if (earlier) continue;
            const float d = p.distance(middle);
            // Keeps the free point nearest the middle, well away from the edges where possible. On
            // a tie the first one found stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
    }
    // A distance still at its starting maximum means every grid point was covered; the middle is
    // then returned along with the failure.
    EXPECT_LT(bestDistance, std::numeric_limits<float>::max())
        << "zone " << name << " is covered by earlier zones";
    return padToScreen(controller, best);
}

// Halves the content size in the widget's own space and converts that to world space, so a size of
// 8 by 8 gives local point (4, 4). The name must exist under rootWidget.
eng::Vec2 PlayWorld::widgetCentre(ControllerScene* controller, const std::string& name) {
    eng::Widget* widget = controller->rootWidget->findWidget(name);
    const eng::Size size = widget->getContentSize();
    return widget->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

}  // namespace controller_test
