// The map node: content size, object lookups, missing pictures, and the exact quads it hands the renderer
// (source rectangles, flip transforms, layer opacity), plus a headless frame.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/tilemap/TileMap.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullRenderer.h"

namespace {

using testsupport::LogCapture;

// Loads fixture maps as nodes and checks the values they report, the lines they log and the quads
// they draw. LogCapture is declared before TileMap::create, because missing pictures are reported
// while the map loads, before anything is drawn. Held then keeps the created map alive until its
// scope ends. RecordingRenderer takes the place of a screen and stores the draw calls, so that
// they can be compared with numbers worked out by hand.
const std::string kFixtures = FIGHTGAME_SOURCE_DIR "/tests/engine/tilemap/fixtures";

// Keeps every textured quad it is asked to draw.
class RecordingRenderer : public testsupport::NullRenderer {
public:
    struct Quad {
        eng::Rect src;
        eng::AffineTransform transform;
        eng::Size size;
        uint8_t opacity;
    };
    // Quads stay in the order of the draw calls, which lets the first test compare them with its
    // table by index.
    std::vector<Quad> quads;

    void beginFrame(eng::Color4B) override { quads.clear(); }
    using Renderer::drawTexture;
    void drawTexture(eng::Texture*, const eng::Rect& src, const eng::AffineTransform& t, eng::Size size,
                     const eng::DrawState& state) override {
        quads.push_back({src, t, size, state.opacity});
    }
};

// Holds a node for the length of a test and drains the pool afterwards.
struct Held {
    // May be null: the tests assert on the map after Held is built, so both constructor and
    // destructor have to accept a failed create.
    eng::TileMap* map;
    explicit Held(eng::TileMap* m) : map(m) {
        if (map) map->retain();
    }
    // The reference taken above is given back first, then the drain drops what the pool still
    // holds, so nothing autoreleased here lives on into the next test.
    ~Held() {
        if (map) map->release();
        eng::AutoreleasePool::instance().drain();
    }
};

TEST(TileMapNode, DrawsEachCellWithItsSourceRectFlipAndLayerOpacity) {
    LogCapture log;
    Held held(eng::TileMap::create(kFixtures + "/encoding-csv.tmx"));
    eng::TileMap* map = held.map;
    ASSERT_NE(map, nullptr) << log.joined();
    EXPECT_EQ(map->getContentSize(), eng::Size(32, 24));
    // The atlas is there; both pictures of the collection tileset are not: one line for that tileset.
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    EXPECT_NE(log.lines[0].find("tileset 'pictures' misses 2 pictures"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("encoding-csv.tmx"), std::string::npos) << log.lines[0];

    RecordingRenderer r;
    r.beginFrame({});
    map->draw(r, eng::AffineTransform::identity(), eng::DrawState{});
    // 9 cells hold tiles; the two from the collection have no picture.
    struct Want {
        eng::Rect src;
        eng::AffineTransform t;
    };
    // Source x is the margin of 1 plus 9 per column (8 pixels and 1 of spacing): gid 6 is the
    // sixth picture, column 1 of row 1, so its source starts at 10, 10. A flip moves the origin to
    // the opposite edge: gid 2 covers x 8 to 16, so a is -1 and tx is 16. Under the diagonal flip
    // the picture point (8, 0) lands on (32, 24 - 8) = (32, 16).
    const Want want[] = {
        {{1, 1, 8, 8}, {1, 0, 0, 1, 0, 16}},      // gid 1 at column 0, top row (y up: 16..24)
        {{10, 1, 8, 8}, {-1, 0, 0, 1, 16, 16}},   // gid 2, horizontal flip
        {{19, 1, 8, 8}, {1, 0, 0, -1, 16, 24}},   // gid 3, vertical flip
        {{28, 1, 8, 8}, {0, -1, -1, 0, 32, 24}},  // gid 4, diagonal flip: picture x runs down the cell
        {{1, 10, 8, 8}, {1, 0, 0, 1, 8, 8}},      // gid 5: second atlas row
        {{28, 10, 8, 8}, {1, 0, 0, 1, 0, 0}},     // gid 8, bottom row
        {{10, 10, 8, 8}, {1, 0, 0, 1, 24, 0}},    // gid 6
    };
    ASSERT_EQ(r.quads.size(), std::size(want));
    for (size_t i = 0; i < r.quads.size(); ++i) {
        const auto& q = r.quads[i];
        EXPECT_EQ(q.src, want[i].src) << "quad " << i << " src " << q.src.origin.x << "," << q.src.origin.y;
        EXPECT_EQ(q.transform, want[i].t)
            << "quad " << i << ": " << q.transform.a << " " << q.transform.b << " " << q.transform.c << " "
            << q.transform.d << " " << q.transform.tx << " " << q.transform.ty;
        EXPECT_EQ(q.size, eng::Size(8, 8));
        // Half of 255 is 127.5, so the expected value is the one rounded up.
        EXPECT_EQ(q.opacity, 128) << "layer opacity 0.5 of a fully opaque node";
    }

    // A hidden layer, or a map moved out of the design area, draws nothing.
    r.beginFrame({});
    // This check has to come before the layer is hidden, since a hidden layer would leave the list
    // empty at any position. The map now covers x 900 to 932.
    map->draw(r, eng::AffineTransform::translation(900, 0), eng::DrawState{});
    EXPECT_TRUE(r.quads.empty()) << r.quads.size() << " quads drawn off screen";
    EXPECT_TRUE(map->setLayerVisible("ground", false));
    EXPECT_FALSE(map->setLayerVisible("nope", false));
    map->draw(r, eng::AffineTransform::identity(), eng::DrawState{});
    EXPECT_TRUE(r.quads.empty());
}

TEST(TileMapNode, HeadlessFrameCountsTheQuads) {
    LogCapture log;
    Held held(eng::TileMap::create(kFixtures + "/encoding-gzip.tmx"));
    ASSERT_NE(held.map, nullptr) << log.joined();
    eng::HeadlessRenderer renderer;
    renderer.beginFrame();
    held.map->setPosition(100, 50);
    held.map->visit(renderer, eng::AffineTransform::identity(), eng::DrawState{});
    renderer.endFrame();
    // Of the 9 filled cells, 2 belong to the collection without pictures, which leaves 7.
    EXPECT_EQ(renderer.stats().quads, 7);
}

TEST(TileMapNode, SelectLayoutObjectsAndAMissingBackgroundPicture) {
    LogCapture log;
    Held held(eng::TileMap::create(kFixtures + "/select.tmx"));
    eng::TileMap* map = held.map;
    ASSERT_NE(map, nullptr) << log.joined();
    EXPECT_EQ(map->getContentSize(), eng::Size(800, 480));
    EXPECT_EQ(map->mapSize(), eng::Size(25, 15));
    EXPECT_EQ(map->tileSize(), eng::Size(32, 32));
    // A missing picture costs one log line, not the load: the map exists and its objects stay
    // readable.
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    EXPECT_NE(log.lines[0].find("select-background.png' is missing"), std::string::npos) << log.lines[0];

    const eng::ObjectGroupData* data = map->objectGroup("data");
    ASSERT_NE(data, nullptr);
    const eng::MapObject* info = data->object("info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::stoi(info->type), 13);
    ASSERT_NE(data->object("e13"), nullptr);
    // The file counts y downwards from the top, so 260 becomes 480 - 260 = 220 from the bottom.
    EXPECT_EQ(eng::TileMap::objectPosition(*data->object("e13")), eng::Vec2(40, 480 - 260));
    EXPECT_EQ(eng::TileMap::objectPosition(*data->object("back")), eng::Vec2(60, 50));
    EXPECT_EQ(map->objectGroup("absent"), nullptr);
    EXPECT_EQ(map->property("screen")->value, "select");

    RecordingRenderer r;
    map->draw(r, eng::AffineTransform::identity(), eng::DrawState{});
    EXPECT_TRUE(r.quads.empty()) << "tiles without a picture must not be drawn";
}

TEST(TileMapNode, RelativePathsGoThroughTheResourceFolder) {
    const std::string oldRoot = eng::Resources::instance().root();
    // The root belongs to the shared Resources instance, so the old value is kept aside and put
    // back after the inner block has destroyed the map.
    eng::Resources::instance().setRoot(kFixtures);
    {
        LogCapture log;
        Held held(eng::TileMap::create("encoding-zlib.tmx"));
        ASSERT_NE(held.map, nullptr) << log.joined();
        // With a relative map path the picture paths stay relative too, so finding the atlas
        // depends on the root as well.
        EXPECT_EQ(held.map->data().tilesets[0].imagePath, "tiles.png");
        EXPECT_EQ(held.map->data().tilesets[1].tiles[1].imagePath, "sub/rock.png");
        RecordingRenderer r;
        held.map->draw(r, eng::AffineTransform::identity(), eng::DrawState{});
        EXPECT_EQ(r.quads.size(), 7u) << "the atlas found through the resource folder";
    }
    eng::Resources::instance().setRoot(oldRoot);
}

TEST(TileMapNode, UnreadableMapGivesNullAndOneLine) {
    LogCapture log;
    const std::string path = kFixtures + "/broken/zlib-truncated.tmx";
    EXPECT_EQ(eng::TileMap::create(path), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    EXPECT_EQ(eng::TileMap::create(kFixtures + "/nothing-here.tmx"), nullptr);
    EXPECT_EQ(log.lines.size(), 2u) << log.joined();
}

}  // namespace
