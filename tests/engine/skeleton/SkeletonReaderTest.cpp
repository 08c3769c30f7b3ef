// Skeleton file reader and data cache: the valid fixture, keyframe sampling, and rejected input.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::SkeletonReader;
using json = nlohmann::json;

// The trailing slash matters twice: file names are appended directly to this string, and the first
// test expects the reader's folder field to equal it exactly.
const std::string kReaderFixtures = std::string(FIGHTGAME_SOURCE_DIR) + "/tests/engine/skeleton/fixtures/";

// Returns the whole file as one string. A file that cannot be opened gives an empty string instead
// of an error; the callers here hand the result to json::parse, which throws on empty text, so a
// lost fixture still fails the test.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Text only: the tests compare whole messages.
struct TextLogCapture : testsupport::LogCapture {
    TextLogCapture() : testsupport::LogCapture(Form::TextOnly) {}
};

// Reads the fixture through readFile and checks the parsed fields one by one. The size checks use
// ASSERT because the lines after them index into those vectors, and a failed EXPECT would let the
// test run on into a bad access.
TEST(SkeletonReader, ReadsTheDocumentedExample) {
    SkeletonReader::Result r = SkeletonReader::readFile(kReaderFixtures + "tiny.ExportJson");
    // On failure data converts to false and error holds the reason; data must not be dereferenced
    // before this check.
    ASSERT_TRUE(r.data) << r.error;
    const eng::SkeletonData& d = *r.data;
    EXPECT_EQ(d.name, "tiny");
    EXPECT_EQ(d.folder, kReaderFixtures);
    EXPECT_FLOAT_EQ(d.contentSize.width, 40);
    EXPECT_FLOAT_EQ(d.contentSize.height, 80);
    EXPECT_FLOAT_EQ(d.anchor.x, 0.5f);
    ASSERT_EQ(d.textures.size(), 1u);
    EXPECT_EQ(d.textures[0], "tiny.png");
    ASSERT_EQ(d.pictures.size(), 4u);
    EXPECT_FLOAT_EQ(d.pictures[3].rect.origin.y, 20);
    EXPECT_FLOAT_EQ(d.pictures[2].pivot.x, 0);
    ASSERT_EQ(d.bones.size(), 3u);
    // A parent of -1 marks a root bone. Other parents are indexes into the same vector, so bone 2
    // hangs from bone 0.
    EXPECT_EQ(d.bones[0].parent, -1);
    EXPECT_EQ(d.bones[2].parent, 0);
    EXPECT_FLOAT_EQ(d.bones[2].rest.rotation, 90);
    // The rest pose stores the picture in the form findPicture returns, not as a name, so the name
    // has already been resolved while reading.
    EXPECT_EQ(d.bones[1].rest.picture, d.findPicture("head"));

    const eng::SkeletonAnimation* idle = d.findAnimation("idle");
    const eng::SkeletonAnimation* punch = d.findAnimation("punch");
    ASSERT_TRUE(idle && punch);
    EXPECT_TRUE(idle->loop);
    EXPECT_EQ(idle->blend, 4);
    EXPECT_FALSE(punch->loop);
    // gameFrames converts the animation's own frames to game frames at 60 per second: 30 * 60 / 60
    // = 30 for idle, and 12 * 60 / 30 = 24 for punch.
    EXPECT_EQ(idle->gameFrames(), 30) << "30 frames at 60 fps";
    EXPECT_EQ(punch->gameFrames(), 24) << "12 frames at 30 fps";
    EXPECT_EQ(d.findAnimation("kick"), nullptr);
}

// Samples one animation at chosen times to tell two kinds of field apart: numbers such as
// rotation, scale and colour blend between neighbouring keys, while the picture switches at a key
// and holds until the next one. Times are in the animation's own frames, not game frames, and may
// be fractional.
TEST(SkeletonReader, SamplesLinearAndSteppedFields) {
    SkeletonReader::Result r = SkeletonReader::readFile(kReaderFixtures + "tiny.ExportJson");
    ASSERT_TRUE(r.data) << r.error;
    const eng::SkeletonData& d = *r.data;
    const eng::SkeletonAnimation& punch = *d.findAnimation("punch");
    // sample receives a bare pointer without a length, so the buffer needs one entry for each bone
    // before the first call. The same buffer is reused for each sample below.
    std::vector<eng::BoneState> pose(d.bones.size());
    // These indexes go straight into pose without a check, so all three bone names must exist in
    // the fixture.
    const int arm = d.findBone("arm"), body = d.findBone("body"), head = d.findBone("head");

    // Frame 2 lies halfway between the arm's keys at 0 and 4, which gives rotation 90 + (0 - 90) *
    // 0.5 = 45. The scaleX of 1.1 is likewise the midpoint between the rest value 1 and 1.2 at
    // frame 4.
    punch.sample(2, d.bones, pose.data());
    EXPECT_FLOAT_EQ(pose[arm].rotation, 45) << "halfway between 90 (frame 0) and 0 (frame 4)";
    EXPECT_FLOAT_EQ(pose[arm].scaleX, 1.1f) << "omitted scaleX at frame 0 is the rest value 1";
    EXPECT_EQ(pose[arm].picture, d.findPicture("arm")) << "picture is stepped: frame 0's until frame 4";
    EXPECT_FLOAT_EQ(pose[body].y, -40) << "a key without y holds the rest y";
    // The half shows that a blended colour channel stays a float and is not rounded to a whole
    // step.
    EXPECT_FLOAT_EQ(pose[body].green, 227.5f) << "colour interpolates per channel";
    EXPECT_FLOAT_EQ(pose[head].y, 40) << "a bone without a track keeps its rest pose";

    // A key already applies at its own frame: at exactly 4 the picture has switched and the
    // rotation has arrived at 0.
    punch.sample(4, d.bones, pose.data());
    EXPECT_EQ(pose[arm].picture, d.findPicture("fist"));
    EXPECT_FLOAT_EQ(pose[arm].rotation, 0);

    // Just short of the key at 12, a reader that rounded to the nearest frame would already show
    // the arm picture; stepped fields must wait for the key itself.
    punch.sample(11.9f, d.bones, pose.data());
    EXPECT_EQ(pose[arm].picture, d.findPicture("fist")) << "the arm picture returns only at frame 12";
    punch.sample(12, d.bones, pose.data());
    EXPECT_EQ(pose[arm].picture, d.findPicture("arm"));
    EXPECT_FLOAT_EQ(pose[arm].rotation, 90);
    punch.sample(50, d.bones, pose.data());
    EXPECT_FLOAT_EQ(pose[arm].rotation, 90) << "time beyond the last key holds the last key";
}

// A change to the valid example and the error it must produce (which names the field).
struct BrokenCase {
    // JSON pointer to the field to change. Array steps count from zero, so "/bones/1/x" is the x
    // of the second bone.
    const char* pointer;
    json value;  // null = remove the field
    // Matched as a substring, so an entry may give just the telling part of a longer message.
    const char* expected;
};

// Lets googletest print a case readably when it fails. It has to stay in the same namespace as
// BrokenCase, since the lookup goes by the argument's type. A removed field prints as null.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) {
    return os << c.pointer << " = " << c.value.dump();
}

class SkeletonReaderRejects : public ::testing::TestWithParam<BrokenCase> {};

// Applies one change to the valid document, turns it back into text and parses that. As the rest
// of the document stays valid, the error can be traced to that one change.
TEST_P(SkeletonReaderRejects, NamesTheFieldAndTheProblem) {
    const BrokenCase& c = GetParam();
    // Parsed afresh for each case, so changes do not pile up from one case to the next.
    json doc = json::parse(readText(kReaderFixtures + "tiny.ExportJson"));
    const json::json_pointer ptr(c.pointer);
    // Removal erases by key from the parent, so a null case must name a member of an object, not
    // an array element. For "/name" the parent pointer is the document root. Otherwise the
    // assignment replaces the field, or creates it if the object lacks it.
    if (c.value.is_null())
        doc[ptr.parent_pointer()].erase(ptr.back());
    else
        doc[ptr] = c.value;
    SkeletonReader::Result r = SkeletonReader::parse(doc.dump());
    EXPECT_FALSE(r.data) << "accepted although " << c;
    EXPECT_NE(r.error.find(c.expected), std::string::npos)
        << "error \"" << r.error << "\" should contain \"" << c.expected << "\"";
}

// Some changes surface at another field than the one edited. Shortening punch to 3 frames is
// reported at the key on frame 4, and emptying the texture list is reported at the first picture
// that uses an index. The parent cases pin the order rule: a bone may refer only to an earlier
// one, so bone 2 accepts 0..1 and bone 0 can have no parent index at all. Key frames must strictly
// increase, which is why a second key on frame 0 fails.
INSTANTIATE_TEST_SUITE_P(
    Table, SkeletonReaderRejects,
    ::testing::Values(
        BrokenCase{"/format", "layout", "format: expected \"skeleton\""},
        BrokenCase{"/version", 2, "unsupported version 2"},
        BrokenCase{"/name", nullptr, "missing field \"name\""},
        BrokenCase{"/name", 7, "name: expected a string, got number"},
        BrokenCase{"/contentSize/width", -5, "contentSize.width: value -5 out of range"},
        BrokenCase{"/contentSize/height", 1e9, "contentSize.height: value 1e+09 out of range"},
        BrokenCase{"/anchor", json::array({0.5, 0.5}), "anchor: expected an object, got array"},
        BrokenCase{"/bones", json::object(), "bones: expected an array, got object"},
        BrokenCase{"/bones", json::array(), "bones: a skeleton needs at least one bone"},
        BrokenCase{"/bones/1", 5, "bones[1]: expected an object"},
        BrokenCase{"/bones/2/parent", 5, "bones[2].parent: index 5 must refer to an earlier bone (0..1)"},
        BrokenCase{"/bones/0/parent", 0, "bones[0].parent: index 0 must refer to an earlier bone"},
        BrokenCase{"/bones/1/parent", -2, "bones[1].parent: value -2 out of range"},
        BrokenCase{"/bones/1/parent", "body", "bones[1].parent: expected an integer, got string"},
        BrokenCase{"/bones/1/picture", "nose", "bones[1].picture: unknown picture \"nose\""},
        BrokenCase{"/bones/1/name", "body", "bones[1]: duplicate bone name \"body\""},
        BrokenCase{"/bones/1/x", "12", "bones[1].x: expected a number, got string"},
        BrokenCase{"/bones/1/scaleX", 1e6, "bones[1].scaleX: value 1e+06 out of range"},
        BrokenCase{"/bones/1/opacity", 300, "bones[1].opacity: value 300 out of range 0..255"},
        BrokenCase{"/bones/1/z", 1.5, "bones[1].z: expected an integer, got a fraction"},
        BrokenCase{"/bones/1/visible", 1, "bones[1].visible: expected true or false"},
        BrokenCase{"/pictures/0/texture", 3, "pictures[0].texture: value 3 out of range 0..0"},
        BrokenCase{"/pictures/0/rect", nullptr, "pictures[0]: missing field \"rect\""},
        BrokenCase{"/pictures/0/rect/width", 0, "pictures[0].rect.width: value 0 out of range"},
        BrokenCase{"/pictures/0/rect/height", 100000, "pictures[0].rect.height: value 100000 out of range"},
        BrokenCase{"/pictures/0/file", "body.png", "pictures[0]: needs exactly one of"},
        BrokenCase{"/pictures/1/name", "body", "pictures[1]: duplicate picture name \"body\""},
        BrokenCase{"/textures/0", "../../secret.png",
                   "textures[0]: \"../../secret.png\" must be a relative path"},
        BrokenCase{"/textures", json::array(),
                   "pictures[0].texture: index given but the file has no textures"},
        BrokenCase{"/animations/0/fps", 0, "animations[0].fps: must be greater than 0"},
        BrokenCase{"/animations/0/fps", 1000, "animations[0].fps: value 1000 out of range"},
        BrokenCase{"/animations/0/loop", "yes", "animations[0].loop: expected true or false, got string"},
        BrokenCase{"/animations/0/blend", 10000, "animations[0].blend: value 10000 out of range 0..600"},
        BrokenCase{"/animations/0/duration", nullptr, "animations[0]: missing field \"duration\""},
        BrokenCase{"/animations/0/tracks", nullptr, "animations[0]: missing field \"tracks\""},
        BrokenCase{"/animations/1/name", "idle", "animations[1]: duplicate animation name \"idle\""},
        BrokenCase{"/animations/1/duration", 3,
                   "animations[1].tracks[0].keys[1].frame: value 4 out of range 0..3"},
        BrokenCase{"/animations/1/tracks/0/keys/1/frame", 0,
                   "animations[1].tracks[0].keys[1].frame: frame 0 does not follow frame 0"},
        BrokenCase{"/animations/1/tracks/0/keys", json::array(),
                   "animations[1].tracks[0].keys: a track needs"},
        BrokenCase{"/animations/1/tracks/0/bone", "tail",
                   "animations[1].tracks[0].bone: unknown bone \"tail\""},
        BrokenCase{"/animations/1/tracks/1/bone", "arm",
                   "animations[1].tracks[1].bone: second track for bone"},
        BrokenCase{"/animations/1/tracks/0/keys/1/picture", "cape",
                   "animations[1].tracks[0].keys[1].picture: unknown picture \"cape\""},
        BrokenCase{"/animations/1/tracks/1/keys/1/color/g", 256,
                   "animations[1].tracks[1].keys[1].color.g: value 256 out of range 0..255"}));

TEST(SkeletonReader, RejectsBrokenTextDeepNestingAndHugeFiles) {
    SkeletonReader::Result broken = SkeletonReader::parse("{\"format\": \"skeleton\", \"bones\": [");
    EXPECT_FALSE(broken.data);
    // rfind with position 0 matches only at the start, so this tests for a prefix.
    EXPECT_EQ(broken.error.rfind("broken JSON: ", 0), 0u) << broken.error;

    // The brackets balance, so this is well-formed JSON and must be refused for its depth rather
    // than for its syntax.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    SkeletonReader::Result nested = SkeletonReader::parse(deep);
    EXPECT_FALSE(nested.data);
    EXPECT_NE(nested.error.find("nested deeper than 32"), std::string::npos) << nested.error;

    // One byte over the limit. Blanks alone are not valid JSON either, so getting the size message
    // shows that the length is checked before the text is parsed.
    const std::string huge(SkeletonReader::kMaxFileBytes + 1, ' ');
    SkeletonReader::Result big = SkeletonReader::parse(huge);
    EXPECT_FALSE(big.data);
    EXPECT_NE(big.error.find("at most"), std::string::npos) << big.error;

    EXPECT_FALSE(SkeletonReader::parse("[1, 2]").data) << "a top-level array is not a skeleton";
    EXPECT_FALSE(SkeletonReader::parse("").data);
}

// A skeleton's playback holds the blend of kMaxBones bones: a file with one more is refused, naming the
// count and the limit, and so is data made in code, by the cache and by a node.
TEST(SkeletonReader, RefusesMoreBonesThanAPlaybackHolds) {
    // Pads the fixture's bones up to count and returns the JSON text. The new names carry their
    // index, "extra3", "extra4" and so on, to avoid the duplicate name error, and parent 0
    // satisfies the rule that a parent comes earlier. A count below the fixture's own leaves the
    // document as it is.
    auto withBones = [](size_t count) {
        json doc = json::parse(readText(kReaderFixtures + "tiny.ExportJson"));
        for (size_t i = doc["bones"].size(); i < count; ++i)
            doc["bones"].push_back({{"name", "extra" + std::to_string(i)}, {"parent", 0}});
        return doc.dump();
    };
    const size_t limit = static_cast<size_t>(eng::SkeletonPlayback::kMaxBones);
    // Exactly the limit must still load; this pins the boundary from the accepted side, and the
    // next parse pins it from the other.
    SkeletonReader::Result full = SkeletonReader::parse(withBones(limit));
    ASSERT_TRUE(full.data) << full.error;
    EXPECT_EQ(full.data->bones.size(), limit);

    SkeletonReader::Result over = SkeletonReader::parse(withBones(limit + 1));
    EXPECT_FALSE(over.data);
    EXPECT_NE(over.error.find("bones: " + std::to_string(limit + 1) + " bones, more than the " +
                              std::to_string(limit) + " a skeleton may have"),
              std::string::npos)
        << over.error;

    // Copies the parsed data so that the extra bone goes in behind the reader's back. The cache
    // and the node must therefore check the count themselves.
    auto tooMany = std::make_shared<eng::SkeletonData>(*full.data);
    tooMany->name = "many";
    tooMany->bones.push_back(tooMany->bones.back());
    // This test does not use the cache fixture below, so it empties the shared cache itself.
    eng::SkeletonCache::instance().clear();
    TextLogCapture log;
    EXPECT_FALSE(eng::SkeletonCache::instance().registerData(tooMany));
    EXPECT_EQ(eng::SkeletonCache::instance().find("many"), nullptr);
    struct BareNode : eng::SkeletonNode {};
    // Created with plain new, so the test holds a reference and must give it back with release
    // after the last use of node.
    auto* node = new BareNode();
    EXPECT_FALSE(node->initWithData(tooMany));
    EXPECT_EQ(node->data(), nullptr) << "the node stays an empty skeleton";
    node->release();
    ASSERT_EQ(log.lines.size(), 2u) << "the cache and the node each log one line";
    for (const std::string& line : log.lines)
        EXPECT_NE(line.find("\"many\" has " + std::to_string(limit + 1) + " bones"), std::string::npos)
            << line;
}

// The cache is one instance shared by the whole test program. Clearing it on both sides keeps
// names such as "tiny" from clashing between tests, whatever order they run in.
class SkeletonCacheTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SkeletonCache::instance().clear(); }
    void TearDown() override { eng::SkeletonCache::instance().clear(); }
};

TEST_F(SkeletonCacheTest, BadFilesLogOneLineNamingFileAndProblem) {
    struct FileCase {
        const char* file;
        const char* problem;
    };
    const FileCase cases[] = {
        {"does_not_exist.ExportJson", "cannot open"},
        {"broken_json.ExportJson", "broken JSON"},
        {"bad_parent.ExportJson", "bones[2].parent: index 7"},
        {"deep_nesting.ExportJson", "nested deeper than 32"},
    };
    for (const FileCase& c : cases) {
        const std::string path = kReaderFixtures + c.file;
        // A new capture for each file, so the count below covers that file alone.
        TextLogCapture log;
        EXPECT_FALSE(eng::SkeletonCache::instance().registerFile(path)) << c.file;
        // The second attempt must fail again but stay silent: the cache has to remember that this
        // path failed, or a caller that retries would fill the log.
        EXPECT_FALSE(eng::SkeletonCache::instance().registerFile(path)) << c.file << " registered twice";
        ASSERT_EQ(log.lines.size(), 1u) << c.file << ": expected one log line for two registrations";
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.problem), std::string::npos) << log.lines[0];
    }
    EXPECT_EQ(eng::SkeletonCache::instance().find("deep"), nullptr);
}

TEST_F(SkeletonCacheTest, LoadsOnceAndSharesTheData) {
    eng::SkeletonCache& cache = eng::SkeletonCache::instance();
    ASSERT_TRUE(cache.registerFile(kReaderFixtures + "tiny.ExportJson"));
    auto first = cache.find("tiny");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sourcePath, kReaderFixtures + "tiny.ExportJson");
    // Repeating a path that is already loaded counts as success, so callers need not check first.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(cache.registerFile(kReaderFixtures + "tiny.ExportJson"));
    EXPECT_EQ(cache.find("tiny"), first) << "repeated registration must not reload";
    EXPECT_EQ(cache.find("nobody"), nullptr);

    // Starts after the successful registrations, so that only the name clash is counted.
    TextLogCapture log;
    // A different path whose content carries the same name. Entries are looked up by the name
    // inside the file, so the second file is refused instead of replacing the first.
    EXPECT_FALSE(cache.registerFile(kReaderFixtures + "tiny_copy.ExportJson"))
        << "the name \"tiny\" is taken";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("already registered"), std::string::npos) << log.lines[0];
    EXPECT_EQ(cache.find("tiny"), first) << "the first registration stays";
}

}  // namespace
