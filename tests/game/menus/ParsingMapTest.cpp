// The select layout map read from small fixture maps: name order, team points, counts and broken maps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/tilemap/TileMap.h"
#include "game/screens/ParsingMap.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(FIGHTGAME_SOURCE_DIR) / "tests/game/menus/fixtures";

struct XY {
    float x, y;
};

using testsupport::LogCapture;

// A map read for one test, kept alive until the test ends.
class Loaded {
public:
    // getInit has to hand back an object even for a broken file, because the result is retained
    // without a null check. The retain matches the release in the destructor and keeps the map
    // valid when the autorelease pool is drained.
    explicit Loaded(const fs::path& path) : map(ParsingMap::getInit(path.string())) { map->retain(); }
    // The reference goes first and the pool is drained after it, so one test's objects do not pile
    // up into the next. With two Loaded objects in a test, the second one's drain runs while the
    // first map is held only by its own retain.
    ~Loaded() {
        map->release();
        eng::AutoreleasePool::instance().drain();
    }
    ParsingMap* map;
};

// The ASSERT leaves only this helper, not the calling test, so the other points are still
// compared. It has to come first, since at() throws on a missing key.
void expectPoint(const ParsingMap::Point& point, XY want, const std::string& what) {
    ASSERT_EQ(point.size(), 2u) << what << " should hold exactly x and y";
    EXPECT_FLOAT_EQ(point.at("x"), want.x) << what << ".x";
    EXPECT_FLOAT_EQ(point.at("y"), want.y) << what << ".y";
}

// A 128 x 96 map whose "info" has the given type and which holds objects e1..e<objects>.
fs::path writeCountMap(const std::string& infoType, int objects) {
    // The process id keeps test programs running at the same time apart. Within one process each
    // call writes the same path again, so a map must be read before the next one is asked for.
    const fs::path path = fs::temp_directory_path() / ("menus-count-" + std::to_string(::getpid()) + ".tmx");
    std::ofstream out(path);
    out << "<map version=\"1.8\" orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"32\" "
           "tileheight=\"32\">\n <objectgroup id=\"1\" name=\"data\">\n  <object id=\"1\" name=\"info\" "
           "type=\""
        << infoType << "\" x=\"0\" y=\"0\"><point/></object>\n";
    // The info object takes id 1, so e<k> gets id k + 1, and x is set to k to tell the points
    // apart.
    for (int k = 1; k <= objects; ++k)
        out << "  <object id=\"" << k + 1 << "\" name=\"e" << k << "\" x=\"" << k
            << "\" y=\"0\"><point/></object>\n";
    out << " </objectgroup>\n</map>\n";
    // The stream is closed and flushed when it goes out of scope here, so the caller can open the
    // file at once.
    return path;
}

TEST(ParsingMap, HeroPointsFollowTheObjectNamesNotTheFileOrder) {
    Loaded loaded(kFixtures / "shuffled.tmx");
    ParsingMap* map = loaded.map;
    EXPECT_EQ(map->getNodeCount(), 4);
    ASSERT_EQ(map->heroPoints.size(), 4u) << "info type 4 names e1..e4";
    // Positions are design points with y up: map height 96 - y - object height.
    const XY want[] = {{10, 60}, {20.5f, 85.75f}, {30, 90}, {40, 0}};
    // Index i stands for e<i + 1>, wherever that object sits in the file. The fractional pair
    // would show a reader that cuts coordinates to whole numbers.
    for (size_t i = 0; i < 4; ++i)
        expectPoint(map->heroPoints[i], want[i], "heroPoints[" + std::to_string(i) + "]");
    expectPoint(map->playPoint, {100, 6}, "playPoint");
    expectPoint(map->backPoint, {4, 6}, "backPoint");
}

TEST(ParsingMap, TeamPointsAreAlwaysTheThreeAObjects) {
    Loaded loaded(kFixtures / "shuffled.tmx");
    ASSERT_EQ(loaded.map->teamPoints.size(), 3u) << "a4 must not become a fourth slot";
    const XY want[] = {{51, 35}, {52, 36}, {53, 28}};
    for (size_t i = 0; i < 3; ++i)
        expectPoint(loaded.map->teamPoints[i], want[i], "teamPoints[" + std::to_string(i) + "]");
}

TEST(ParsingMap, ThirteenPointsGiveTwelvePortraitsAndThePreviewSpot) {
    Loaded loaded(kFixtures / "thirteen.tmx");
    ASSERT_EQ(loaded.map->heroPoints.size(), 13u);
    // Indexes count from 0 and names from 1, so hero id 11 reads e12, and the preview spot is
    // whatever comes last.
    expectPoint(loaded.map->heroPoints[11], {650, 380}, "portrait of hero 11 (e12)");
    expectPoint(loaded.map->heroPoints.back(), {650, 280}, "preview spot (e13)");
    ASSERT_NE(loaded.map->tiledMap, nullptr);
    EXPECT_EQ(loaded.map->tiledMap->getParent(), loaded.map) << "the drawn map is a child of the layer";
    EXPECT_EQ(loaded.map->getPosition(), eng::Vec2(0, 0));
}

TEST(ParsingMap, InfoTypeDecidesHowManyPointsAreRead) {
    struct Case {
        const char* type;
        int objects;
        size_t points;
        bool logs;
    };
    const Case cases[] = {
        {"3", 5, 3, false},                              // fewer than the file holds
        {"0", 2, 0, false},                              // nothing
        {"-2", 2, 0, false},       {"two", 2, 0, true},  // not a number
        {"4", 3, 4, true},                               // e4 missing: read as (0, 0) and logged
        {"999999999", 1, 2, true},                       // capped at the group's object count (info and e1)
    };
    for (const Case& c : cases) {
        // The capture has to exist before the map is read, or the lines logged by getInit would be
        // missed.
        LogCapture log;
        const fs::path file = writeCountMap(c.type, c.objects);
        Loaded loaded(file);
        // The file can go at once because the layout is already held in memory, and the next case
        // writes to the same path.
        fs::remove(file);
        EXPECT_EQ(loaded.map->heroPoints.size(), c.points) << "info type \"" << c.type << "\"";
        EXPECT_EQ(loaded.map->teamPoints.size(), 3u) << "info type \"" << c.type << "\"";
        if (!c.logs) {
            // Only the missing a1..a3 / play / back of this small map are reported.
            for (const std::string& line : log.lines)
                EXPECT_EQ(line.find("\"e"), std::string::npos) << c.type << ": " << line;
        } else {
            EXPECT_FALSE(log.lines.empty()) << "info type \"" << c.type << "\" should be reported";
        }
        // Runs only where more points than objects came back: type "4" with 3 objects checks index
        // 3, and the capped case with 1 object checks index 1.
        for (size_t i = c.objects; i < loaded.map->heroPoints.size(); ++i)
            expectPoint(loaded.map->heroPoints[i], {0, 0}, "missing e" + std::to_string(i + 1));
    }
}

TEST(ParsingMap, BrokenMapsGiveAnEmptyLayoutAndALogLine) {
    for (const char* file : {"missing.tmx", "nogroup.tmx"}) {
        LogCapture log;
        Loaded loaded(kFixtures / file);
        EXPECT_TRUE(loaded.map->heroPoints.empty()) << file;
        // The team list keeps its three entries even with no map behind it, unlike the hero list,
        // so code that indexes the three slots still finds them.
        EXPECT_EQ(loaded.map->teamPoints.size(), 3u) << file;
        EXPECT_EQ(loaded.map->getNodeCount(), 0) << file;
        EXPECT_FALSE(log.lines.empty()) << file << " should be reported";
    }
}

TEST(ParsingMap, EveryCallReadsAnIndependentMap) {
    Loaded first(kFixtures / "thirteen.tmx");
    Loaded second(kFixtures / "thirteen.tmx");
    ASSERT_NE(first.map, second.map);
    ASSERT_NE(first.map->tiledMap, second.map->tiledMap);
    // The edit is made in place on the first map. If the two shared their points or came from a
    // cache, the second would read -1 here instead of 100.
    first.map->heroPoints[0]["x"] = -1;
    EXPECT_FLOAT_EQ(second.map->heroPoints[0].at("x"), 100);
}

}  // namespace
