// The thirteen generated fighters, loaded through the engine: every skeleton has the sixteen animations
// with the lengths and loop flags of the tool's table, every picture draws, the feet stand on the floor
// line, the stances are about equally wide, the playback alone gives the pose and its width, and the
// portraits are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FrameTime.h"
#include "engine/base/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonPlayback.h"
#include "tests/game/heroes/HeroTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullRenderer.h"
#include "tools/assetgen/heroes/AnimationTable.h"

namespace {

using eng::SkeletonNode;

using herotest::advance;
using herotest::kHeroes;
// Position of the boss in kHeroes and, since widths is filled in that order, in widths too. The
// twelve entries before it are compared with one another, and this one against their maximum.
constexpr int kBoss = 12;

// Relative to the resource root that SetUp sets: "boss" gives Heros/boss/boss.ExportJson.
std::string skeletonPath(const std::string& name) {
    return "Heros/" + name + "/" + name + ".ExportJson";
}

struct LogCapture : testsupport::LogCapture {
    LogCapture() : testsupport::LogCapture(Form::TextOnly) {}
};

// Counts the quads drawn.
class CountingRenderer : public testsupport::NullRenderer {
public:
    // Grows for as long as the renderer lives, so a count per frame needs a new renderer for each
    // frame.
    int quads = 0;
    void drawTexture(eng::Texture*, const eng::Rect&, const eng::AffineTransform&, eng::Size,
                     const eng::DrawState&) override {
        ++quads;
    }
};

// Holds a reference to the nodes a test builds, so that they outlive the frames the test advances
// through, and gives the references back in TearDown.
class HeroSkeletons : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Resources::instance().setRoot(FIGHTGAME_RESOURCES_DIR);
        // Both caches are shared by the whole process. Emptying them makes a test load its
        // skeletons from the files instead of taking what an earlier test left there.
        eng::TextureCache::instance().clear();
        eng::SkeletonCache::instance().clear();
        advance();
    }
    // The order matters: the kept references go first, then the pool drops what it still holds,
    // and the cache is emptied last, once the nodes built from its skeletons have been let go.
    void TearDown() override {
        for (eng::Ref* r : kept_) r->release();
        eng::AutoreleasePool::instance().drain();
        eng::SkeletonCache::instance().clear();
    }
    // The file must be registered before create(), which finds the skeleton by name. A failed
    // registration is reported but does not stop the test, and the result may be null, so callers
    // assert on it before use.
    SkeletonNode* build(const std::string& name) {
        EXPECT_TRUE(eng::SkeletonCache::instance().registerFile(skeletonPath(name))) << name;
        SkeletonNode* node = SkeletonNode::create(name);
        if (node) {
            node->retain();
            kept_.push_back(node);
        }
        return node;
    }
    // For plain nodes made by the test itself. Unlike build() it has no null check, so n must be a
    // real node.
    eng::Node* keep(eng::Node* n) {
        n->retain();
        kept_.push_back(n);
        return n;
    }

private:
    // One entry for each retain() made in build() and keep(); TearDown answers each with one
    // release().
    std::vector<eng::Ref*> kept_;
};

TEST(HeroAnimationTable, GivesTheStateMachineWhatItNeeds) {
    const auto& table = heroes::animationTable();
    // Fatal on purpose: the loop below indexes order[] with the table's positions, so a longer
    // table would read past its end.
    ASSERT_EQ(table.size(), 16u);
    const char* order[] = {"zhunbei", "zou", "fangun",  "kongzhongti", "xia",    "xiachuji", "dao", "jizhong",
                           "qingji",  "ti",  "zhongji", "dazhao",      "fangyu", "bingdong", "fly", "jingu"};
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& a = table[i];
        EXPECT_STREQ(a.name, order[i]) << "the table follows the hero states";
        const std::string n = a.name;
        const bool timed = n == "bingdong" || n == "fly" || n == "jingu";
        EXPECT_EQ(a.loop, timed) << n << ": only the three timed states loop, so that no freeze ends early";
        if (n == "qingji" || n == "ti" || n == "zhongji" || n == "kongzhongti" || n == "xiachuji") {
            // Lengths are in frames at 60 a second: 18 / 60 = 0.3 s and 36 / 60 = 0.6 s.
            EXPECT_GE(a.frames, 18) << n << ": an attack lasts at least 0.3 s";
            EXPECT_LE(a.frames, 36) << n << ": an attack lasts at most 0.6 s";
        }
    }
    auto frames = [&](const char* name) {
        for (const auto& a : table)
            if (std::string(a.name) == name) return a.frames;
        // A missing name gives -1, which fails the lower bounds and the EXPECT_NEAR below. The
        // upper bound for kongzhongti would accept it, so there the name comparison in the loop
        // above is what reports the gap.
        return -1;
    };
    EXPECT_GE(frames("zou"), 40) << "one walk of the computer is 40 frames";
    EXPECT_GE(frames("fangun"), 36) << "the jump lasts 0.6 s; the air kick must stay possible until landing";
    EXPECT_LE(frames("kongzhongti"), 36) << "the air kick fits into the jump";
    // The tolerance accepts 15 to 21 frames.
    EXPECT_NEAR(frames("jizhong"), 18, 3) << "a hit lasts about 0.3 s";
}

// The equal count together with the lookup of each table name leaves no room for an extra
// animation that the table does not know.
TEST_F(HeroSkeletons, EveryHeroHasTheSixteenAnimationsOfTheTable) {
    for (const char* name : kHeroes) {
        SkeletonNode* node = build(name);
        ASSERT_TRUE(node) << name;
        const eng::SkeletonData* data = node->data();
        EXPECT_EQ(data->name, name);
        EXPECT_EQ(data->animations.size(), 16u) << name;
        for (const auto& spec : heroes::animationTable()) {
            const eng::SkeletonAnimation* a = data->findAnimation(spec.name);
            ASSERT_TRUE(a) << name << " has no animation " << spec.name;
            EXPECT_EQ(a->loop, spec.loop) << name << "/" << spec.name << " loop flag differs from the table";
            EXPECT_EQ(a->gameFrames(), spec.frames)
                << name << "/" << spec.name << " length differs from the table";
        }
    }
}

TEST_F(HeroSkeletons, EveryPictureOfEveryAnimationDraws) {
    for (const char* name : kHeroes) {
        // Must exist before build(), so that whatever is logged while the skeleton loads is
        // captured and fails the check below.
        LogCapture log;
        SkeletonNode* node = build(name);
        ASSERT_TRUE(node) << name;
        EXPECT_TRUE(log.lines.empty()) << name << ": " << (log.lines.empty() ? "" : log.lines.front());
        const eng::SkeletonData* data = node->data();
        for (const auto& anim : data->animations) {
            node->play(anim.name);
            // The end is included: an animation of 18 frames is checked in 19 poses, from the
            // first frame shown to the one at its full length.
            for (int k = 0; k <= anim.gameFrames(); ++k) {
                int shown = 0;
                for (size_t b = 0; b < data->bones.size(); ++b) {
                    const eng::BoneState& s = node->boneState(static_cast<int>(b));
                    // Opacity is rounded first: 0.4 counts as invisible, 0.5 as visible. If this
                    // condition and the node's own drawing disagree about a bone, the quad count
                    // below no longer matches.
                    if (!s.visible || s.picture < 0 || std::lround(s.opacity) == 0) continue;
                    ++shown;
                    const eng::Size size = node->pictureSize(s.picture);
                    EXPECT_GT(size.width * size.height, 0) << name << "/" << anim.name << " frame " << k;
                }
                CountingRenderer renderer;
                node->draw(renderer, eng::AffineTransform::identity(), eng::DrawState());
                // One quad is expected for each visible bone. The assertion is fatal, so a broken
                // picture is reported once and not again for each later frame.
                ASSERT_EQ(renderer.quads, shown)
                    << name << "/" << anim.name << " frame " << k << ": a visible picture did not draw";
                ASSERT_GE(shown, 14) << name << "/" << anim.name << " frame " << k
                                     << ": the body is incomplete";
                advance();
            }
        }
    }
}

TEST_F(HeroSkeletons, FeetStandOnTheFloorLineAndStancesAreAlike) {
    std::vector<float> widths;
    for (const char* name : kHeroes) {
        SkeletonNode* node = build(name);
        ASSERT_TRUE(node) << name;
        const eng::Size size = node->getContentSize();
        // The fight places a hero at y = -40 and its skeleton at (width / 2, height / 2 + 20) inside it.
        eng::Node* hero = keep(eng::Node::create());
        hero->setContentSize(size);
        hero->setPosition(50, -40);
        hero->addChild(node);
        // The node's parent is the hero, so this position and the bounding box read below are in
        // the hero's space, not the screen's.
        node->setPosition(size.width / 2, size.height / 2 + 20);
        node->play("zhunbei");
        advance();
        // Subtracting 40 from this box's y gives screen y, because the hero stands at y = -40. The
        // two bounds therefore accept a lower edge of 74 to 80 in the hero's space, which is 34 to
        // 40 on screen.
        const eng::Rect box = node->getBoundingBox();
        // The pictures keep a clear pixel and their outline below the sole.
        EXPECT_LE(box.getMinY() - 40, 40) << name << ": the feet reach screen y = 40";
        EXPECT_GE(box.getMinY() - 40, 34) << name << ": the feet stand on screen y = 40, not below";
        widths.push_back(box.size.width);
        // The boss is exempt from the common size. For the others the second check, 215 to 245, is
        // the tighter one; the first is kept apart because it has its own reason.
        if (std::string(name) != "boss") {
            EXPECT_GE(size.height, 200) << name << ": a standing attack must reach the wooden dummy's box";
            EXPECT_NEAR(size.height, 230, 15) << name;
            EXPECT_NEAR(size.width, 110, 10) << name;
        }
        // The node survives this, since build() holds a reference to it until TearDown.
        hero->removeChild(node);
    }
    float lo = widths[0], hi = widths[0];
    // Stops before kBoss, whose greater width would otherwise break the 8-point limit. The fatal
    // assertion in the loop above guarantees that widths has all thirteen entries here.
    for (int i = 0; i < kBoss; ++i) {
        lo = std::min(lo, widths[i]);
        hi = std::max(hi, widths[i]);
    }
    EXPECT_LE(hi - lo, 8) << "the twelve stances are about equally wide (" << lo << " to " << hi << ")";
    EXPECT_GT(widths[kBoss], hi) << "the boss is the widest";
}

TEST_F(HeroSkeletons, ReadyWalkAndLoopsEndWhereTheyStart) {
    for (const char* name : kHeroes) {
        SkeletonNode* node = build(name);
        ASSERT_TRUE(node) << name;
        const eng::SkeletonData* data = node->data();
        for (const auto& anim : data->animations) {
            // zhunbei and zou are not marked as loops in the table but are checked all the same;
            // other animations that play once may end in a different pose.
            if (!anim.loop && anim.name != "zhunbei" && anim.name != "zou") continue;
            std::vector<eng::BoneState> first(data->bones.size()), last(data->bones.size());
            // Samples the animation directly, without a node, so no blend from an earlier pose can
            // hide a jump between end and start. One state is written per bone, hence the size of
            // the two vectors.
            anim.sample(0, data->bones, first.data());
            anim.sample(static_cast<float>(anim.duration), data->bones, last.data());
            for (size_t b = 0; b < first.size(); ++b) {
                const std::string where =
                    std::string(name) + "/" + anim.name + " bone " + data->bones[b].name;
                EXPECT_NEAR(first[b].x, last[b].x, 0.05) << where;
                EXPECT_NEAR(first[b].y, last[b].y, 0.05) << where;
                // Brings the difference into -180 to 180 degrees, so that a full turn counts as
                // none: 359.98 against 0 gives -0.02 and passes, where a plain subtraction would
                // fail.
                const float turn = std::remainder(first[b].rotation - last[b].rotation, 360.0f);
                EXPECT_NEAR(turn, 0, 0.05) << where << " rotation";
                EXPECT_EQ(first[b].picture, last[b].picture) << where;
            }
        }
    }
}

// Width and height from a PNG's header.
bool pngSize(const std::string& path, uint32_t& w, uint32_t& h) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of its header
    // chunk. Width therefore starts at byte 16 and height at byte 20, and 24 bytes are enough.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof(head))) return false;
    if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return false;
    // Big-endian: the bytes 0, 0, 1, 14 give 256 + 14 = 270. On the failure paths above w and h
    // are left as they were.
    w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    return true;
}

// The playback alone, with the skeleton's data, gives the node's pose width bit for bit and what a play
// does to it: for every hero, through every animation, each played halfway into the one before so that it
// blends from a moving pose (with the file's blend or a longer one), placed as in the fight and mirrored.
TEST_F(HeroSkeletons, ThePlaybackAloneGivesTheNodesPlayAndWidth) {
    struct Placement {
        const char* what;
        float scaleX;
        eng::Vec2 offset;  // from the fight's place
    } placements[] = {{"as in the fight", 1, {0, 0}}, {"mirrored and moved", -1, {33.25f, -7.5f}}};
    for (const char* name : kHeroes) {
        SkeletonNode* node = build(name);
        ASSERT_TRUE(node) << name;
        const eng::SkeletonData& data = *node->data();
        ASSERT_LE(data.bones.size(), static_cast<size_t>(eng::SkeletonPlayback::kMaxBones)) << name;
        eng::Node* hero = keep(eng::Node::create());
        hero->setContentSize(node->getContentSize());
        hero->addChild(node);
        for (const Placement& at : placements) {
            const eng::Size size = node->getContentSize();
            node->setPosition(eng::Vec2(size.width / 2, size.height / 2 + 20) + at.offset);
            node->setScaleX(at.scaleX);
            for (size_t i = 0; i < data.animations.size(); ++i) {
                const eng::SkeletonAnimation& anim = data.animations[i];
                // Alternates by position: even animations pass -1 for the file's own blend, odd
                // ones ask for 8 frames.
                const int blend = i % 2 ? 8 : -1;
                // A copy, taken before node->play(), so that startPlayback() works from the same
                // half-played state as the node. Taken afterwards, it would already contain the
                // result it is meant to predict.
                eng::SkeletonPlayback expected = node->playback();
                eng::startPlayback(expected, data, static_cast<int>(i), blend, -1,
                                   eng::ActionManager::instance().currentFrame());
                node->play(anim.name, blend);
                const eng::SkeletonPlayback& played = node->playback();
                ASSERT_EQ(played.animation, expected.animation) << name << "/" << anim.name;
                ASSERT_EQ(played.loop, expected.loop);
                ASSERT_EQ(played.blend, expected.blend);
                ASSERT_EQ(played.length, expected.length);
                ASSERT_EQ(played.elapsed, expected.elapsed);
                ASSERT_EQ(played.playFrame, expected.playFrame);
                // Compares the whole array byte for byte, so even a rounding difference in the
                // starting pose fails.
                ASSERT_EQ(std::memcmp(played.blendFrom, expected.blendFrom, sizeof expected.blendFrom), 0)
                    << name << "/" << anim.name << " " << at.what << ": the blend starts from another pose";
                // Runs past the blend but not to the end, so the next play interrupts a pose still
                // in motion. With 36 frames and a blend of 8, k goes from 0 to 26.
                for (int k = 0; k <= anim.gameFrames() / 2 + std::max(played.blend, 1); ++k) {
                    const float width = node->getBoundingBox().size.width;
                    const float pure =
                        eng::playbackWidth(data, node->playback(), node->getNodeToParentTransform());
                    // Comparing the bits allows no tolerance at all and, unlike ==, also tells 0
                    // from -0.
                    ASSERT_EQ(std::bit_cast<uint32_t>(pure), std::bit_cast<uint32_t>(width))
                        << name << "/" << anim.name << " " << at.what << " frame " << k << ": " << pure
                        << " against the node's " << width;
                    advance();
                }
            }
        }
        hero->removeChild(node);
    }
}

// The files are numbered from 1 and the heroes from 0, which is why the last message prints n - 1.
TEST(HeroNames, EveryHeroHasANameCardAndALabelThatFitTheirPlaces) {
    std::vector<std::string> seen;
    for (int n = 1; n <= 13; ++n) {
        const std::string dir = std::string(FIGHTGAME_RESOURCES_DIR) + "/SelectScene/Hero/";
        uint32_t w = 0, h = 0;
        const std::string card = dir + "name" + std::to_string(n) + ".png";
        ASSERT_TRUE(pngSize(card, w, h)) << card << " is missing or not a PNG";
        // Under the pedestal (a 270-point panel) and two lines high.
        EXPECT_LE(w, 270u) << card;
        EXPECT_GE(h, 40u) << card << ": the name and its style are two lines";
        const std::string label = dir + "label" + std::to_string(n) + ".png";
        ASSERT_TRUE(pngSize(label, w, h)) << label << " is missing or not a PNG";
        // Between the portrait and the pause button of the top bar.
        EXPECT_LE(w, 240u) << label;
        EXPECT_LE(h, 26u) << label;
        std::ifstream in(card, std::ios::binary);
        seen.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Compares the card just read with the earlier ones and stops short of itself. The first
        // hero has nothing to compare; over all thirteen this covers each pair once.
        for (size_t i = 0; i + 1 < seen.size(); ++i)
            EXPECT_NE(seen[i], seen.back()) << "heroes " << i << " and " << n - 1 << " share a name card";
    }
}

// The size is read from the header alone; the picture itself is not decoded.
TEST(HeroPortraits, ThirteenPicturesOf128Pixels) {
    for (int n = 1; n <= 13; ++n) {
        const std::string path =
            std::string(FIGHTGAME_RESOURCES_DIR) + "/SelectScene/Hero/r" + std::to_string(n) + ".png";
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(pngSize(path, w, h)) << path << " is missing or not a PNG";
        EXPECT_EQ(w, 128u) << path;
        EXPECT_EQ(h, 128u) << path;
    }
}

}  // namespace
