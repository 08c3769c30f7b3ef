// TMX reader on small fixtures: every tile data encoding, tilesets, the select screen's object layout,
// and a table of broken files that must each fail with one log line naming the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/tilemap/TileMapReader.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::LogCapture;

// Built by joining adjacent literals, so FIGHTGAME_SOURCE_DIR must be a string literal. There is
// no slash at the end; each use adds its own.
const std::string kReaderFixtures = FIGHTGAME_SOURCE_DIR "/tests/engine/tilemap/fixtures";

// Reads in binary mode so the bytes arrive unchanged. A missing file yields an empty string, so a
// caller that must notice the difference has to test the file first, as the loader further down
// does.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Encodings : public testing::TestWithParam<const char*> {};

// The parameter picks the file, for example "csv" opens encoding-csv.tmx. All files are held
// against one table of cells, so a difference between decoders shows up as a wrong cell in just
// one of the runs.
TEST_P(Encodings, EveryEncodingGivesTheSameCellsAndFlips) {
    const std::string path = kReaderFixtures + "/encoding-" + GetParam() + ".tmx";
    std::string error;
    std::optional<eng::TileMapData> map = eng::TileMapReader::readFile(path, {}, &error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->layers.size(), 1u);
    const eng::TileLayerData& layer = map->layers[0];
    EXPECT_FLOAT_EQ(layer.opacity, 0.5f);
    struct Want {
        uint32_t gid;
        bool h, v, d;
    };
    // Twelve cells row by row, four to a row. The gid stands without its flip flags: TMX packs
    // them into the top bits of the same number, and the reader must split them off. A gid of 0 is
    // an empty cell.
    const Want want[12] = {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, 0, 1},
                           {0, 0, 0, 0}, {5, 0, 0, 0}, {9, 0, 0, 0}, {10, 1, 1, 0},
                           {8, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {6, 0, 0, 0}};
    ASSERT_EQ(layer.cellCount(), 12u);
    for (int i = 0; i < 12; ++i) {
        // Turns the running index into column and row: i = 7 gives column 3, row 1, where gid 10
        // is flipped both ways.
        eng::TileCell c = layer.cell(i % 4, i / 4);
        EXPECT_EQ(c.gid, want[i].gid) << "cell " << i;
        EXPECT_EQ(c.flipHorizontal, want[i].h) << "horizontal flip of cell " << i;
        EXPECT_EQ(c.flipVertical, want[i].v) << "vertical flip of cell " << i;
        EXPECT_EQ(c.flipDiagonal, want[i].d) << "diagonal flip of cell " << i;
    }
    EXPECT_TRUE(layer.cell(4, 0).empty()) << "a cell outside the layer reads as empty";
    // Without a bounds check this would slip into the row above: 2 * 4 - 1 = 7, a cell that holds
    // gid 10.
    EXPECT_TRUE(layer.cell(-1, 2).empty());
}

// Each name needs a matching encoding-<name>.tmx among the fixtures.
INSTANTIATE_TEST_SUITE_P(TileMapReader, Encodings, testing::Values("csv", "xml", "base64", "zlib", "gzip"));

TEST(TileMapReader, EmbeddedAtlasAndExternalCollectionTilesets) {
    std::optional<eng::TileMapData> map = eng::TileMapReader::readFile(kReaderFixtures + "/encoding-csv.tmx");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->tilesets.size(), 2u);
    const eng::TileSetData& atlas = map->tilesets[0];
    EXPECT_EQ(atlas.firstGid, 1u);
    EXPECT_EQ(atlas.source, "");
    EXPECT_EQ(atlas.margin, 1);
    EXPECT_EQ(atlas.spacing, 1);
    EXPECT_EQ(atlas.columns, 4);
    EXPECT_EQ(atlas.tileCount, 8);
    EXPECT_EQ(atlas.imagePath, kReaderFixtures + "/tiles.png");
    // The end is exclusive: first gid 1 plus 8 tiles gives 9, which is also where the next tileset
    // starts.
    EXPECT_EQ(atlas.gidEnd(), 9u);
    EXPECT_EQ(map->tilesetForGid(8), &atlas);

    const eng::TileSetData& pics = map->tilesets[1];
    EXPECT_EQ(pics.firstGid, 9u);
    EXPECT_EQ(pics.source, "sub/pictures.tsx");
    EXPECT_EQ(pics.name, "pictures");
    EXPECT_TRUE(pics.isImageCollection());
    // tile takes the id within the tileset, counted from 0, not the map-wide gid; gid 10 is
    // therefore tile 1 here. The check comes first because the next lines use the pointer.
    ASSERT_NE(pics.tile(0), nullptr);
    EXPECT_EQ(pics.tile(0)->type, "tree");
    EXPECT_TRUE(pics.tile(0)->properties.find("solid")->toBool());
    // Pictures of an external tileset resolve against the tileset's own folder.
    EXPECT_EQ(pics.tile(0)->imagePath, kReaderFixtures + "/art/tree.png");
    EXPECT_EQ(pics.tile(1)->imagePath, kReaderFixtures + "/sub/rock.png");
    EXPECT_EQ(map->tilesetForGid(10), &pics);
    // The collection starts at 9 and holds two pictures, so 10 is its last gid.
    EXPECT_EQ(map->tilesetForGid(11), nullptr) << "gid past the last tileset";
    // Gid 0 means an empty cell and belongs to no tileset, although it lies below the first one.
    EXPECT_EQ(map->tilesetForGid(0), nullptr);
}

TEST(TileMapReader, SelectLayoutObjectsByNameInYUpCoordinates) {
    std::optional<eng::TileMapData> map = eng::TileMapReader::readFile(kReaderFixtures + "/select.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->pixelWidth(), 800);
    EXPECT_EQ(map->pixelHeight(), 480);
    EXPECT_EQ(map->properties.value("screen"), "select");
    const eng::ObjectGroupData* data = map->objectGroup("data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(map->objectGroup("missing"), nullptr);
    const eng::MapObject* info = data->object("info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->type, "13");
    // The objects stand shuffled in the file; lookups go by name.
    for (int k = 1; k <= 13; ++k) {
        // The expected positions form a grid with six objects to a row, 100 apart across and 80
        // down. The whole-number division picks the row: for k = 8, x is 40 + 1 * 100 = 140 and
        // yUp is 480 - (100 + 1 * 80) = 300.
        const eng::MapObject* e = data->object("e" + std::to_string(k));
        ASSERT_NE(e, nullptr) << "e" << k;
        EXPECT_FLOAT_EQ(e->x, 40.0f + (k - 1) % 6 * 100) << "e" << k;
        EXPECT_FLOAT_EQ(e->yUp, 480.0f - (100.0f + (k - 1) / 6 * 80)) << "e" << k << " y up";
        EXPECT_EQ(e->shape, eng::MapObject::Shape::Point);
    }
    EXPECT_FLOAT_EQ(data->object("play")->yUp, 50.0f);
    EXPECT_EQ(data->object("e14"), nullptr);

    const eng::MapObject* frame = data->object("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->type, "Panel") << "the newer class attribute counts as the type";
    // An object with a size has its height taken off as well, so yUp is the lower edge, here 380.
    // The points above have no height to subtract.
    EXPECT_FLOAT_EQ(frame->yUp, 480.0f - 40.0f - 60.0f);
    const eng::MapProperties& p = frame->properties;
    using T = eng::MapProperty::Type;
    struct Want {
        const char* name;
        T type;
        const char* raw;
    };
    // The value keeps the text as written in the file; conversion happens only in the to... calls
    // below. The size check after the table makes sure that no further property slips in.
    const Want want[] = {{"label", T::String, "Pick a hero"}, {"count", T::Int, "-3"},
                         {"scale", T::Float, "1.25"},         {"enabled", T::Bool, "false"},
                         {"tint", T::Color, "#80ff0000"},     {"icon", T::File, "../icons/frame.png"},
                         {"note", T::String, "two\nlines"}};
    ASSERT_EQ(p.size(), std::size(want));
    for (const Want& w : want) {
        const eng::MapProperty* prop = p.find(w.name);
        ASSERT_NE(prop, nullptr) << w.name;
        EXPECT_EQ(prop->type, w.type) << w.name;
        EXPECT_EQ(prop->value, w.raw) << w.name;
    }
    EXPECT_EQ(p.find("count")->toInt(), -3);
    EXPECT_FLOAT_EQ(p.find("scale")->toFloat(), 1.25f);
    // Passing true shows that a stored "false" wins over the argument.
    EXPECT_FALSE(p.find("enabled")->toBool(true));
    // The colour text is ordered alpha, red, green, blue: 80 is the alpha and ff the red.
    EXPECT_EQ(p.find("tint")->toArgb(), 0x80ff0000u);
    EXPECT_EQ(p.find("absent"), nullptr);
    EXPECT_EQ(p.value("absent", "dflt"), "dflt");
}

// Runs the reader on text already in memory. The folder argument replaces the location of a map
// file, the third argument is the label used in path and in log lines, and the loader stands in
// for reading files. The second half repeats the call with a folder that does not exist and no
// loader.
TEST(TileMapReader, ReadStringResolvesTilesetsAgainstTheGivenFolderAndLoader) {
    const std::string xml = slurp(kReaderFixtures + "/encoding-zlib.tmx");
    std::vector<std::string> asked;
    // Notes each requested path before answering. It holds asked by reference, so that vector must
    // outlive the loader.
    eng::TileMapReader::FileLoader loader = [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        std::ifstream in(path);
        // slurp cannot tell a missing file from an empty one, so the loader checks here and
        // reports the miss as nullopt.
        if (!in) return std::nullopt;
        return slurp(path);
    };
    std::optional<eng::TileMapData> map =
        eng::TileMapReader::readString(xml, kReaderFixtures, "zlib map", loader);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->path, "zlib map");
    ASSERT_EQ(asked.size(), 1u) << "only the external tileset is loaded";
    EXPECT_EQ(asked[0], kReaderFixtures + "/sub/pictures.tsx");

    LogCapture log;
    std::string error;
    EXPECT_FALSE(eng::TileMapReader::readString(xml, "/no/such/folder", "zlib map", {}, &error));
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    EXPECT_NE(log.lines[0].find("zlib map"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("/no/such/folder/sub/pictures.tsx"), std::string::npos) << log.lines[0];
    // The caller's error string and the logged text must be the same message; the log line just
    // adds the tag in front.
    EXPECT_EQ("TileMap: " + error, log.lines[0]);
}

struct BrokenCase {
    const char* file;
    // Matched anywhere in the line, so a short telling piece is enough.
    const char* problem;  // part of the log line
};

class BrokenInput : public testing::TestWithParam<BrokenCase> {};

// A failure must give no map and exactly one line. The line names the map's own path even when the
// trouble sits in a tileset file it refers to.
TEST_P(BrokenInput, FailsWithOneLogLineNamingTheFile) {
    const std::string path = kReaderFixtures + "/broken/" + GetParam().file;
    // Has to exist before the read, since it collects only what is logged during its lifetime.
    LogCapture log;
    std::optional<eng::TileMapData> map = eng::TileMapReader::readFile(path);
    EXPECT_FALSE(map) << GetParam().file << " was accepted";
    ASSERT_EQ(log.lines.size(), 1u) << "expected one log line, got:\n" << log.joined();
    EXPECT_EQ(log.lines[0].rfind("TileMap: ", 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << "line does not name the file: " << log.lines[0];
    EXPECT_NE(log.lines[0].find(GetParam().problem), std::string::npos)
        << "line does not say '" << GetParam().problem << "': " << log.lines[0];
}

// The cell data cases go both ways: a layer of 6 cells is refused with 5 and with more than 6, in
// plain and in compressed form. A compressed stream that is damaged and one that stops early give
// different messages. Sizes are held to limits too: 5000 falls outside 1..4096, and a separate
// case covers a total number of cells that is too large.
INSTANTIATE_TEST_SUITE_P(
    TileMapReader, BrokenInput,
    testing::Values(
        BrokenCase{"does-not-exist.tmx", "cannot read the file"},
        BrokenCase{"empty.tmx", "not well-formed XML"}, BrokenCase{"broken-xml.tmx", "not well-formed XML"},
        BrokenCase{"not-a-map.tmx", "not <map>"},
        BrokenCase{"missing-width.tmx", "missing attribute 'width'"},
        BrokenCase{"mistyped-height.tmx", "'height' on <map> (line 2) is not a whole number: 'ten'"},
        BrokenCase{"huge-map.tmx", "is 5000, outside 1..4096"},
        BrokenCase{"too-many-cells.tmx", "cells together"},
        BrokenCase{"tile-size.tmx", "'tilewidth' on <map> (line 2) is 100000"},
        BrokenCase{"picture-size.tmx", "'width' on <image> (line 4) is 100000"},
        BrokenCase{"negative-margin.tmx", "'margin'"},
        BrokenCase{"gid-beyond.tmx", "cell (1, 1) uses gid 5, which no tileset holds"},
        BrokenCase{"no-tileset.tmx", "uses gid 1, which no tileset holds"},
        BrokenCase{"object-gid-beyond.tmx", "uses gid 40"},
        BrokenCase{"short-data.tmx", "holds 5 cells, expected 6"},
        BrokenCase{"long-data.tmx", "more than the expected 6 cells"}, BrokenCase{"bad-csv.tmx", "not a gid"},
        BrokenCase{"base64-short.tmx", "holds 5 cells, expected 6"},
        BrokenCase{"bad-base64.tmx", "not valid base64"}, BrokenCase{"zlib-broken.tmx", "zlib stream"},
        BrokenCase{"zlib-truncated.tmx", "ends early"},
        BrokenCase{"zlib-too-long.tmx", "more than the expected 6 cells"},
        BrokenCase{"gzip-broken.tmx", "gzip stream"}, BrokenCase{"zstd.tmx", "'zstd' is not supported"},
        BrokenCase{"deep-groups.tmx", "nested deeper than 16"},
        BrokenCase{"deep-xml.tmx", "not well-formed XML"},
        BrokenCase{"deep-class-property.tmx", "nested deeper than 16"},
        BrokenCase{"missing-tileset.tmx", "cannot read its tileset file"},
        BrokenCase{"broken-tileset.tmx", "broken.tsx': the file is not well-formed XML"},
        BrokenCase{"isometric.tmx", "orientation 'isometric' is not supported"},
        BrokenCase{"infinite.tmx", "infinite maps are not supported"},
        BrokenCase{"no-data.tmx", "has no <data>"},
        BrokenCase{"mistyped-property.tmx", "declared int but holds 'abc'"},
        BrokenCase{"object-bad-x.tmx", "'x' on <object> (line 7) is not a number: '12px'"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        // Builds the test name from the file name, since googletest accepts only letters, digits
        // and underscores there: "gid-beyond.tmx" is cut at the first dot and becomes
        // "gid_beyond". Names must stay unique, so two files may not differ in punctuation alone.
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        // isalnum is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
