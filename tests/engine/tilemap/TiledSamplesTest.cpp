// Reads the sample maps written by the Tiled editor and compares them with the summary an independent
// decoder wrote to expected.json (sizes, tilesets, per-layer cell statistics, object groups).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/tilemap/TileMapReader.h"

namespace {

// Runs the reader over real editor output and holds the result against numbers that don't come
// from the reader itself. The first test walks expected.json and passes each file name with its
// summary to checkMap, which compares map, tilesets, layers and objects in that order. The other
// two tests pin down details by hand, such as property types, object shapes and picture paths. The
// samples live outside the source folder, so each test first looks for a file it needs and skips
// if it is absent.
const std::string kSamples = FIGHTGAME_SOURCE_DIR "/../shared/testdata/tiled-maps";

// The summary writes null where a map leaves an attribute out, while the reader gives an empty
// string; this brings both to the same form.
std::string orEmpty(const nlohmann::json& j) {
    return j.is_null() ? std::string() : j.get<std::string>();
}

// A failed ASSERT leaves only this function, so the loop in the caller still goes on to the next
// map. The summary is read through a const reference, where operator[] can't add a missing key, so
// the keys used below must be present in it.
void checkMap(const std::string& file, const nlohmann::json& want) {
    SCOPED_TRACE(file);
    std::string error;
    std::optional<eng::TileMapData> map = eng::TileMapReader::readFile(kSamples + "/" + file, {}, &error);
    ASSERT_TRUE(map) << "reading failed: " << error;
    EXPECT_EQ(map->width, want["width"].get<int>());
    EXPECT_EQ(map->height, want["height"].get<int>());
    EXPECT_EQ(map->tileWidth, want["tilewidth"].get<int>());
    EXPECT_EQ(map->tileHeight, want["tileheight"].get<int>());

    // The counts have to match before the loop, because the index runs over the reader's tilesets
    // and is used on the summary as well.
    ASSERT_EQ(map->tilesets.size(), want["tilesets"].size()) << "tileset count";
    for (size_t i = 0; i < map->tilesets.size(); ++i) {
        const nlohmann::json& ts = want["tilesets"][i];
        EXPECT_EQ(map->tilesets[i].firstGid, ts["firstgid"].get<uint32_t>()) << "tileset " << i;
        EXPECT_EQ(map->tilesets[i].source, orEmpty(ts["source"])) << "tileset " << i;
        // A null name means the summary has nothing to compare with, so the check is left out
        // rather than treated as an empty name.
        if (!ts["name"].is_null()) {
            EXPECT_EQ(map->tilesets[i].name, ts["name"].get<std::string>());
        }
        EXPECT_GT(map->tilesets[i].tileWidth, 0) << "tileset " << i << " has no tile width";
    }

    ASSERT_EQ(map->layers.size(), want["layers"].size()) << "tile layer count";
    for (size_t i = 0; i < map->layers.size(); ++i) {
        const eng::TileLayerData& layer = map->layers[i];
        const nlohmann::json& wl = want["layers"][i];
        SCOPED_TRACE("layer " + layer.name);
        EXPECT_EQ(layer.name, wl["name"].get<std::string>());
        EXPECT_EQ(layer.width, wl["width"].get<int>());
        EXPECT_EQ(layer.height, wl["height"].get<int>());
        ASSERT_EQ(layer.cellCount(), wl["cells"].get<size_t>());
        size_t nonEmpty = 0, flipped = 0;
        // The sum is 64 bits wide because many large gids could overflow 32. It also shows flag
        // bits left in a gid: a single horizontal flip bit would add 2147483648.
        uint64_t gidSum = 0;
        for (size_t c = 0; c < layer.cellCount(); ++c) {
            eng::TileCell cell = layer.cellAt(c);
            nonEmpty += !cell.empty();
            flipped += cell.flipped();
            gidSum += cell.gid;
        }
        EXPECT_EQ(nonEmpty, wl["nonEmpty"].get<size_t>()) << "non-empty cells";
        EXPECT_EQ(flipped, wl["flipped"].get<size_t>()) << "flipped cells";
        EXPECT_EQ(gidSum, wl["gidSum"].get<uint64_t>()) << "sum of gids without flags";
        // The totals above would stay the same if cells swapped places, so the leading gids are
        // compared one by one. The bound is the list's own size, which allows for layers with
        // fewer than eight cells.
        for (size_t c = 0; c < wl["first8"].size(); ++c)
            EXPECT_EQ(layer.cellAt(c).gid, wl["first8"][c].get<uint32_t>()) << "cell " << c;
    }

    ASSERT_EQ(map->objectGroups.size(), want["objectgroups"].size()) << "object group count";
    for (const nlohmann::json& wg : want["objectgroups"]) {
        const std::string name = wg["name"].get<std::string>();
        SCOPED_TRACE("object group " + name);
        const eng::ObjectGroupData* group = map->objectGroup(name);
        ASSERT_NE(group, nullptr) << "group not found by name";
        ASSERT_EQ(group->objects.size(), wg["count"].get<size_t>());
        // Objects are matched by position, so the reader has to keep them in the summary's order.
        // The groups themselves are found by name, so their order doesn't matter.
        for (size_t k = 0; k < wg["objects"].size(); ++k) {
            const nlohmann::json& wo = wg["objects"][k];
            const eng::MapObject& o = group->objects[k];
            SCOPED_TRACE("object id " + wo["id"].get<std::string>());
            // Ids are strings in the summary, so the number is turned into text before comparing.
            EXPECT_EQ(std::to_string(o.id), wo["id"].get<std::string>());
            EXPECT_EQ(o.name, orEmpty(wo["name"]));
            EXPECT_EQ(o.type, orEmpty(wo["type"]));
            // Coordinates are floats in the engine; the decoder used doubles.
            const double tol = 1e-3;
            // Up to 32768 a float lies at most 1/1024, about 0.00098, from the double it was
            // rounded from, which just fits the tolerance of 0.001.
            EXPECT_NEAR(o.x, wo["x"].get<double>(), tol);
            EXPECT_NEAR(o.y, wo["y"].get<double>(), tol);
            EXPECT_NEAR(o.width, wo["width"].get<double>(), tol);
            EXPECT_NEAR(o.height, wo["height"].get<double>(), tol);
            EXPECT_NEAR(o.yUp, wo["yUp"].get<double>(), tol);
            // With equal counts, finding each expected name below also rules out extra properties.
            EXPECT_EQ(o.properties.size(), wo["properties"].size()) << "property count";
            for (const auto& [pname, pvalue] : wo["properties"].items()) {
                const eng::MapProperty* p = o.properties.find(pname);
                ASSERT_NE(p, nullptr) << "property " << pname << " missing";
                EXPECT_EQ(p->value, pvalue.get<std::string>()) << "property " << pname;
            }
        }
    }
}

TEST(TiledSamples, EveryMapReadsToTheIndependentSummary) {
    const std::string expectedPath = kSamples + "/expected.json";
    if (!std::filesystem::exists(expectedPath))
        GTEST_SKIP() << "sample maps not found at " << kSamples << " (a clone without the shared test data)";
    std::ifstream in(expectedPath);
    nlohmann::json expected = nlohmann::json::parse(in);
    // An empty summary would make the loop below run zero times and the test pass without reading
    // a map.
    ASSERT_FALSE(expected.empty());
    for (const auto& [file, want] : expected.items()) checkMap(file, want);
}

TEST(TiledSamples, PropertiesKeepTheirDeclaredTypes) {
    if (!std::filesystem::exists(kSamples + "/orthogonal-outside.tmx"))
        GTEST_SKIP() << "sample maps not found at " << kSamples;
    std::optional<eng::TileMapData> map = eng::TileMapReader::readFile(kSamples + "/orthogonal-outside.tmx");
    ASSERT_TRUE(map);
    const eng::MapProperty* tint = map->property("enemyTint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->type, eng::MapProperty::Type::Color);
    // The top byte is alpha, so this tint is fully opaque.
    EXPECT_EQ(tint->toArgb(), 0xffa33636u);
    const eng::ObjectGroupData* objects = map->objectGroup("Objects");
    ASSERT_NE(objects, nullptr);
    const eng::MapObject* maggots = objects->object("maggots");
    ASSERT_NE(maggots, nullptr);
    EXPECT_EQ(maggots->properties.find("spawncount")->type, eng::MapProperty::Type::Int);
    EXPECT_EQ(maggots->properties.find("spawncount")->toInt(), 5);
    EXPECT_EQ(objects->object("discover chest")->properties.find("script")->type,
              eng::MapProperty::Type::File);
    EXPECT_EQ(objects->object("discover chest")->shape, eng::MapObject::Shape::Ellipse);
    const eng::MapObject* unreachable = objects->object("unreachable");
    EXPECT_TRUE(unreachable->properties.find("static")->toBool());
    EXPECT_EQ(unreachable->shape, eng::MapObject::Shape::Polygon);
    EXPECT_EQ(unreachable->points.size(), 16u);
    EXPECT_EQ(objects->object("player-start")->shape, eng::MapObject::Shape::Point);
}

TEST(TiledSamples, ExternalAndCollectionTilesetsCarryTheirPictures) {
    if (!std::filesystem::exists(kSamples + "/desert.tmx"))
        GTEST_SKIP() << "sample maps not found at " << kSamples;
    std::optional<eng::TileMapData> desert = eng::TileMapReader::readFile(kSamples + "/desert.tmx");
    ASSERT_TRUE(desert);
    const eng::TileSetData& ts = desert->tilesets[0];
    EXPECT_EQ(ts.name, "Desert");
    EXPECT_EQ(ts.margin, 1);
    EXPECT_EQ(ts.spacing, 1);
    EXPECT_EQ(ts.columns, 8);
    EXPECT_EQ(ts.tileCount, 48);
    EXPECT_EQ(ts.imageSource, "tmw_desert_spacing.png");
    // The samples folder itself contains a ".." step and the reader returns normalized paths, so
    // the expected path has to be normalized before the strings can match.
    EXPECT_EQ(ts.imagePath,
              std::filesystem::path(kSamples + "/tmw_desert_spacing.png").lexically_normal().string());
    // The width agrees with the grid: two margins of 1, seven gaps of 1 and eight columns of 32
    // make 265.
    EXPECT_EQ(ts.imageWidth, 265);

    std::optional<eng::TileMapData> knight =
        eng::TileMapReader::readFile(kSamples + "/sticker-knight/map/sandbox.tmx");
    ASSERT_TRUE(knight);
    const eng::TileSetData& objs = knight->tilesets[0];
    EXPECT_TRUE(objs.isImageCollection());
    ASSERT_NE(objs.tile(6), nullptr);
    EXPECT_EQ(objs.tile(6)->imageSource, "cloud.png");
    EXPECT_EQ(objs.tile(6)->imageWidth, 384);
    // A tile object keeps its gid apart from the flip flag (2147483655 = flipped gid 7).
    const eng::MapObject& cloud = knight->objectGroup("parallax clouds")->objects[1];
    // In hexadecimal the stored number is 0x80000007: the top bit is the horizontal flip, and the
    // rest is gid 7.
    EXPECT_EQ(cloud.tile.gid, 7u);
    EXPECT_TRUE(cloud.tile.flipHorizontal);
}

}  // namespace
