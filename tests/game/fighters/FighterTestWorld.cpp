// Fixture heroes written from the template, and the running stage every fighter test uses.
#include "FighterTestWorld.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/Resources.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/skeleton/SkeletonCache.h"
#include "game/core/Global.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"
#include "tests/support/EmptyStage.h"
#include "tests/support/FreshGame.h"
#include "tests/support/TempDir.h"

namespace fighters_test {

namespace fs = std::filesystem;

// useHeroes spells out the same "fighters-" prefix in a path of its own, so a change to the naming
// here has to be made there too.
std::string makeTempFolder(const std::string& label) {
    return testsupport::freshFolder("fighters-" + label).string();
}

// A missing template ends only this function, as ASSERT_TRUE returns from the function it stands
// in; the caller runs on with no heroes written.
void writeFixtureHeroes(const std::string& root, const std::set<std::string>& looping) {
    std::ifstream in(std::string(FIGHTGAME_SOURCE_DIR) + "/tests/game/fighters/fixtures/hero.ExportJson");
    ASSERT_TRUE(in) << "fixture hero.ExportJson is missing";
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The template must keep an animation's name and its "loop": false on one line. If the
        // flag is not found on a matching line, replace gets npos as its position and throws
        // std::out_of_range.
        for (const std::string& name : looping)
            if (line.find("\"name\": \"" + name + "\"") != std::string::npos)
                line.replace(line.find("\"loop\": false"), 13, "\"loop\": true");
        lines.push_back(line);
    }
    for (int id = 0; id < 13; ++id) {
        const std::string name = HerosAnim::skeletonName(id);
        // Comes before the stream is opened, since std::ofstream does not create folders.
        fs::create_directories(fs::path(root) / "Heros" / name);
        std::ofstream out(fs::path(root) / HerosAnim::animationFile(id));
        // Each line is copied, so the template keeps its @NAME@ for the next hero. Only the first
        // mark on a line is replaced.
        for (std::string line : lines) {
            const size_t at = line.find("@NAME@");
            if (at != std::string::npos) line.replace(at, 6, name);
            out << line << "\n";
        }
    }
}

void FighterWorld::SetUp() {
    // Static, so the tests of one process share a single data folder, made at the first SetUp.
    static const std::string data = makeTempFolder("data");
    testsupport::resetSingletons(data);  // Global reads its saved progress from there
    useHeroes({});

    stage = testsupport::runEmptyStage();
}

void FighterWorld::TearDown() {
    // The stage and its heroes go before the skeleton data they were built from.
    eng::Director::instance().end();
    eng::SkeletonCache::instance().clear();
    // A test may have switched sound off in the shared Global, which outlives the fixture.
    Global::init()->isSoundEnable = true;
}

// Each set of looping names gets its own folder: {"zhunbei"} gives the key "-zhunbei", the empty
// set an empty key. The set is sorted, so the order in which names are given makes no difference.
void FighterWorld::useHeroes(const std::set<std::string>& looping) {
    std::string key;
    for (const std::string& name : looping) key += "-" + name;
    static std::set<std::string> written;
    const std::string root =
        (fs::temp_directory_path() / ("fighters-heroes" + key + "-" + std::to_string(::getpid()))).string();
    // insert reports true only for a new path, so the thirteen files are written once per process
    // and later tests reuse them.
    if (written.insert(root).second) {
        makeTempFolder("heroes" + key);
        writeFixtureHeroes(root, looping);
    }
    eng::Resources::instance().setRoot(root);
    // The files have the same relative names under every root, so a skeleton cached from the
    // previous root would hide the new one.
    eng::SkeletonCache::instance().clear();
}

Hero* FighterWorld::addHero(int id) {
    Hero* hero = Hero::myCreate(id);
    stage->addChild(hero);
    // This is an accepted change like any other: it starts zhunbei and, with a trace open, writes
    // a state event.
    hero->changeState(READY);
    return hero;
}

void FighterWorld::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::instance().stepFrame();
}

std::vector<eng::AudioCall> FighterWorld::sounds() const {
    std::vector<eng::AudioCall> effects;
    for (const eng::AudioCall& call : eng::Audio::useHeadless().calls())
        if (call.op == eng::AudioOp::PlayEffect) effects.push_back(call);
    return effects;
}

// Drops every recorded call, not just the effects that sounds() picks out.
void FighterWorld::clearSounds() {
    eng::Audio::useHeadless().clearCalls();
}

}  // namespace fighters_test
