// Skeleton node: playback timing, looping, blending, pausing, independence, bounding box and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FrameTime.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullRenderer.h"

namespace {

using eng::SkeletonNode;

const std::string kFixtures = std::string(FIGHTGAME_SOURCE_DIR) + "/tests/engine/skeleton/fixtures/";

struct LogCapture : testsupport::LogCapture {
    LogCapture() : testsupport::LogCapture(Form::TextOnly) {}
};

// Records the pictures drawn, in design space.
class RecordingRenderer : public testsupport::NullRenderer {
public:
    struct Quad {
        eng::Texture* texture;
        eng::Rect src;
        eng::Rect world;  // axis-aligned bounds of the drawn quad
        eng::DrawState state;
    };
    std::vector<Quad> quads;

    void beginFrame(eng::Color4B) override { quads.clear(); }
    void drawTexture(eng::Texture* texture, const eng::Rect& src, const eng::AffineTransform& quadToWorld,
                     eng::Size quadSize, const eng::DrawState& state) override {
        quads.push_back({texture, src, quadToWorld.applyToRect(eng::Rect(eng::Vec2(), quadSize)), state});
    }
};
void advance(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::ActionManager::instance().update(eng::FRAME_DT);
}

void expectRect(const eng::Rect& r, float minX, float minY, float maxX, float maxY, const char* what) {
    EXPECT_NEAR(r.getMinX(), minX, 1e-3) << what;
    EXPECT_NEAR(r.getMinY(), minY, 1e-3) << what;
    EXPECT_NEAR(r.getMaxX(), maxX, 1e-3) << what;
    EXPECT_NEAR(r.getMaxY(), maxY, 1e-3) << what;
}

class SkeletonNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SkeletonCache::instance().clear();
        ASSERT_TRUE(eng::SkeletonCache::instance().registerFile(kFixtures + "tiny.ExportJson"));
        // Work done before the very first update belongs to frame 0, which has no actions phase of its
        // own; one update puts the clock into the ordinary rhythm of later frames.
        advance();
    }
    void TearDown() override {
        for (eng::Ref* r : kept_) r->release();
        eng::AutoreleasePool::instance().drain();
        eng::SkeletonCache::instance().clear();
    }
    template <class T>
    T* keep(T* object) {
        object->retain();
        kept_.push_back(object);
        return object;
    }
    SkeletonNode* makeTiny() {
        SkeletonNode* node = SkeletonNode::create("tiny");
        EXPECT_TRUE(node) << "the tiny fixture must build";
        return node ? keep(node) : nullptr;
    }
    static constexpr int kArm = 2;

    // The frame clock of a test: play() runs in the game logic of the frame in progress, P (as it would
    // from a timer or a touch); advance() ends a frame with its actions phase, where skeletons step.
    void playAndStartClock(SkeletonNode* node, const std::string& name, int blend = -1, int loop = -1) {
        node->play(name, blend, loop);
        ended_ = 0;
    }
    // Ends frames until the game logic of frame P + j is next (frames P .. P + j - 1 have ended).
    void toLogicOf(int j) {
        ASSERT_GE(j, ended_) << "the test clock only runs forward";
        advance(j - ended_);
        ended_ = j;
    }
    // Ends frame P + k, whose pose is then on screen.
    void toShown(int k) { toLogicOf(k + 1); }

private:
    std::vector<eng::Ref*> kept_;
    int ended_ = 0;
};

TEST_F(SkeletonNodeTest, TakesContentSizeAnchorAndRestPoseFromTheFile) {
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getContentSize(), eng::Size(40, 80));
    EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(node->isPlaying()) << "nothing plays before the first play";
    EXPECT_EQ(node->currentAnimationName(), "");
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 90);
}

TEST_F(SkeletonNodeTest, UnknownSkeletonLogsAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(SkeletonNode::create("ghost"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("ghost"), std::string::npos) << log.lines[0];
}

// A non-looping animation of N game frames played in frame P: frame P + N shows its last key; game logic
// sees it playing in frames P .. P + N and stopped from P + N + 1 on.
struct PlayingCase {
    const char* animation;
    int loop;  // override, -1 = the file's
    int frames;
};

class SkeletonIsPlaying : public SkeletonNodeTest, public ::testing::WithParamInterface<PlayingCase> {};

TEST_P(SkeletonIsPlaying, StopsOnTheFrameAfterTheLastFrameIsShown) {
    const PlayingCase& c = GetParam();
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    playAndStartClock(node, c.animation, -1, c.loop);
    EXPECT_TRUE(node->isPlaying()) << "playing in the frame of the play";
    for (int j = 1; j <= c.frames; ++j) {
        toLogicOf(j);
        ASSERT_TRUE(node->isPlaying())
            << c.animation << ": expected playing in frame P + " << j << " of " << c.frames;
    }
    toShown(c.frames);
    EXPECT_EQ(node->framesSincePlay(), c.frames) << "frame P + N shows the last game frame";
    EXPECT_FALSE(node->isPlaying()) << c.animation << ": expected stopped in frame P + " << c.frames + 1;
    EXPECT_EQ(node->currentAnimationName(), c.animation) << "a finished animation stays current";
    advance(100);
    EXPECT_FALSE(node->isPlaying());
    node->play(c.animation, -1, c.loop);
    EXPECT_TRUE(node->isPlaying()) << "playing a finished animation again restarts it";
    EXPECT_EQ(node->framesSincePlay(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SkeletonIsPlaying,
                         ::testing::Values(PlayingCase{"idle", 0, 30},  // L = 30 at 60 fps, loop turned off
                                           PlayingCase{"punch", -1, 24}));  // L = 12 at 30 fps

TEST_F(SkeletonNodeTest, NonLoopingShowsTheLastKeyOnItsLastFrameAndHoldsIt) {
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    const eng::SkeletonData& d = *node->data();
    playAndStartClock(node, "punch");
    toShown(0);
    EXPECT_EQ(node->framesSincePlay(), 0) << "the frame of the play shows the first frame";
    toShown(8);  // animation time 12 * 8 / 24 = 4
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 0);
    EXPECT_EQ(node->boneState(kArm).picture, d.findPicture("fist"));
    toShown(23);  // t = 11.5
    EXPECT_EQ(node->boneState(kArm).picture, d.findPicture("fist"));
    toShown(24);  // the last key
    EXPECT_EQ(node->boneState(kArm).picture, d.findPicture("arm"));
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 90);
    toShown(34);
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 90) << "the last pose stays";
}

TEST_F(SkeletonNodeTest, LoopingWrapsWithThePeriodOfItsLength) {
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    playAndStartClock(node, "idle", 0);  // no blend, so game frame k shows time k exactly
    const int head = 1;
    const float expected[][2] = {{0, 40}, {15, 38}, {29, 38 + 2 * 14 / 15.f}, {30, 40}, {45, 38}, {615, 38}};
    for (const auto& e : expected) {
        const int k = static_cast<int>(e[0]);
        toShown(k);
        EXPECT_NEAR(node->boneState(head).y, e[1], 1e-4) << "head y in frame P + " << k;
        EXPECT_TRUE(node->isPlaying()) << "a looping animation always plays (frame P + " << k << ")";
    }
}

TEST_F(SkeletonNodeTest, BlendsFromTheShownPoseOverTheBlendLength) {
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    const eng::SkeletonData& d = *node->data();
    playAndStartClock(node, "punch");
    toShown(8);                       // arm straight out (0 degrees) holding the fist
    playAndStartClock(node, "idle");  // blend 4 from the file; idle leaves the arm at rest (90)
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 0) << "blend frame 0 shows the old pose";
    EXPECT_EQ(node->boneState(kArm).picture, d.findPicture("arm")) << "pictures switch at once";
    toShown(0);
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 0) << "the frame of the play still shows the old pose";
    toShown(2);
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 45) << "halfway through a 4-frame blend";
    toShown(4);
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 90) << "blend done after 4 frames";

    playAndStartClock(node, "punch");
    toShown(8);
    node->play("idle", 0);
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, 90) << "blend 0 given by the caller: no blend";
}

// A saved playback brought back goes on as it went from the save: during a blend and after it, with a new
// animation played at once, before anything looked at the pose, and on another node of the same skeleton.
TEST_F(SkeletonNodeTest, ARestoredPlaybackGoesOnAsFromTheSave) {
    SkeletonNode* node = makeTiny();
    SkeletonNode* other = makeTiny();
    ASSERT_TRUE(node && other);
    const size_t bones = node->data()->bones.size();
    auto poses = [&](SkeletonNode* on, const char* next) {
        std::vector<float> seen;
        on->play(next);
        for (int f = 0; f < 7; ++f) {
            advance();
            for (size_t b = 0; b < bones; ++b) {
                const eng::BoneState& s = on->boneState(static_cast<int>(b));
                seen.insert(seen.end(), {s.x, s.y, s.rotation, static_cast<float>(s.picture)});
            }
        }
        return seen;
    };
    struct Case {
        const char* what;
        int framesAfterPlay;  // of the blending "idle" before the save
        const char* next;
        bool elsewhere;  // brought back on the other node
    } cases[] = {{"during the blend", 1, "punch", false},
                 {"after the blend", 6, "punch", false},
                 {"during, then idle", 2, "idle", false},
                 {"during the blend, on another node", 2, "punch", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->play("punch");
        advance(8);
        node->play("idle");  // a 4-frame blend from the punch's last pose
        advance(c.framesAfterPlay);
        eng::SkeletonPlayback saved = node->playback();
        const std::vector<float> first = poses(node, c.next);
        saved.playFrame += 7;  // the 7 frames played since the save
        SkeletonNode* target = c.elsewhere ? other : node;
        ASSERT_TRUE(target->setPlayback(saved));
        EXPECT_EQ(poses(target, c.next), first);
    }
}

TEST_F(SkeletonNodeTest, APlaybackOfAnotherSkeletonIsRefused) {
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    node->play("punch");
    advance(3);
    eng::SkeletonPlayback foreign = node->playback();
    foreign.animation = static_cast<int>(node->data()->animations.size());  // no such animation here
    LogCapture log;
    EXPECT_FALSE(node->setPlayback(foreign));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("tiny"), std::string::npos) << log.lines[0];
    EXPECT_EQ(node->currentAnimationName(), "punch") << "the node plays on as it did";
    EXPECT_EQ(node->framesSincePlay(), node->playback().elapsed);
    EXPECT_EQ(node->framesSincePlay(), foreign.elapsed);
}

// A node pointed at a playback kept outside plays that one in place (its steps and plays write there), goes
// on from what played, shows it again once told it was rewritten, and takes its own back; a hosted node steps
// only when its host says so.
TEST_F(SkeletonNodeTest, APlaybackKeptOutsideIsPlayedInPlaceAndAHostedNodeStepsWhenTold) {
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    node->play("punch");
    advance(3);
    const eng::SkeletonPlayback before = node->playback();
    eng::SkeletonPlayback store;
    node->keepPlaybackIn(&store);
    EXPECT_EQ(&node->playback(), &store);
    EXPECT_EQ(store.animation, before.animation);
    advance(2);
    EXPECT_EQ(store.elapsed, before.elapsed + 2);
    node->play("idle");
    EXPECT_EQ(node->data()->animations[static_cast<size_t>(store.animation)].name, "idle");

    store = before;  // as a restore rewrites it
    ASSERT_TRUE(node->setPlayback(store));
    EXPECT_EQ(node->currentAnimationName(), "punch");
    node->setHosted(true);
    advance(2);
    EXPECT_EQ(store.elapsed, before.elapsed) << "a hosted node stepped by itself";
    node->advance();
    EXPECT_EQ(store.elapsed, before.elapsed + 1);

    node->setHosted(false);
    node->keepPlaybackIn(nullptr);
    advance();
    EXPECT_EQ(node->playback().elapsed, before.elapsed + 2);
    EXPECT_EQ(store.elapsed, before.elapsed + 1) << "the node still plays in the store it left";
}

TEST_F(SkeletonNodeTest, UnknownAnimationLogsAndKeepsPoseAndAnimation) {
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    playAndStartClock(node, "punch");
    toShown(2);
    const float before = node->boneState(kArm).rotation;
    LogCapture log;
    node->play("backflip");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("backflip"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("tiny"), std::string::npos) << log.lines[0];
    EXPECT_FLOAT_EQ(node->boneState(kArm).rotation, before);
    EXPECT_EQ(node->currentAnimationName(), "punch");
    EXPECT_EQ(node->framesSincePlay(), 2) << "the running animation is not restarted";
}

TEST_F(SkeletonNodeTest, NodesFromOneFileAreIndependentAndPauseAlone) {
    SkeletonNode* a = makeTiny();
    SkeletonNode* b = makeTiny();
    eng::Node* parent = keep(eng::Node::create());
    ASSERT_TRUE(a && b && parent);
    parent->addChild(b);
    a->play("punch");
    playAndStartClock(b, "idle");
    toShown(8);
    EXPECT_FLOAT_EQ(a->boneState(kArm).rotation, 0);
    EXPECT_FLOAT_EQ(b->boneState(kArm).rotation, 90);

    a->pause();
    parent->pause();
    advance(5);
    EXPECT_EQ(a->framesSincePlay(), 8) << "a paused skeleton does not advance";
    EXPECT_EQ(b->framesSincePlay(), 13) << "pausing the parent does not stop the skeleton";
    a->resume();
    advance(1);
    EXPECT_EQ(a->framesSincePlay(), 9) << "a resumed skeleton continues where it stopped";
}

TEST_F(SkeletonNodeTest, BoundingBoxFollowsThePoseAndMirroring) {
    SkeletonNode* node = makeTiny();
    ASSERT_TRUE(node);
    node->setPosition(100, 50);
    // Rest pose in node space: body x 10..30 y 0..40, head x 10..30 y 40..60, arm (pointing down)
    // x 16..24 y 10..30; the node space starts 20 left and 40 below the position.
    expectRect(node->getBoundingBox(), 90, 10, 110, 70, "rest pose");

    playAndStartClock(node, "punch");
    toShown(8);  // arm stretched forward
    const eng::Rect right = node->getBoundingBox();
    EXPECT_GT(right.getMaxX(), 125) << "the stretched arm reaches forward";
    node->setScaleX(-1);
    const eng::Rect left = node->getBoundingBox();
    expectRect(left, 200 - right.getMaxX(), right.getMinY(), 200 - right.getMinX(), right.getMaxY(),
               "mirrored about the position x = 100");

    node->play("punch", 0);  // back to frame 0: rest-like pose with the same box as before
    expectRect(node->getBoundingBox(), 90, 10, 110, 70, "the box changes with the pose");
}

TEST_F(SkeletonNodeTest, DrawsPicturesInZOrderWithCascadedOpacityAndTint) {
    SkeletonNode* node = makeTiny();
    eng::Node* parent = keep(eng::Node::create());
    ASSERT_TRUE(node && parent);
    parent->addChild(node);
    parent->setPosition(400, 100);
    parent->setScaleX(-1);  // a mirrored ancestor
    node->setPosition(50, 60);
    playAndStartClock(node, "punch");
    toShown(8);  // body tinted (255, 200, 200) at this key

    RecordingRenderer renderer;
    renderer.beginFrame(eng::Color4B());
    eng::DrawState state;
    state.opacity = 128;
    state.color = eng::Color3B(128, 128, 128);
    node->draw(renderer, node->getNodeToWorldTransform(), state);
    ASSERT_EQ(renderer.quads.size(), 3u) << "body, head and arm";
    const eng::SkeletonData& d = *node->data();
    EXPECT_EQ(renderer.quads[0].src, d.pictures[d.findPicture("body")].rect) << "z 0 first";
    EXPECT_EQ(renderer.quads[1].src, d.pictures[d.findPicture("head")].rect);
    EXPECT_EQ(renderer.quads[2].src, d.pictures[d.findPicture("fist")].rect) << "z 2 last, showing the fist";
    EXPECT_EQ(renderer.quads[0].state.opacity, 128);
    EXPECT_EQ(renderer.quads[0].state.color, eng::Color3B(128, 100, 100)) << "bone tint times node tint";
    EXPECT_EQ(renderer.quads[1].state.color, eng::Color3B(128, 128, 128));

    // The drawn pictures cover exactly the bounding box, carried into the mirrored world.
    eng::Rect drawn = renderer.quads[0].world;
    for (const auto& q : renderer.quads) drawn = drawn.unionWithRect(q.world);
    const eng::Rect expected = parent->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
    expectRect(drawn, expected.getMinX(), expected.getMinY(), expected.getMaxX(), expected.getMaxY(),
               "drawn area = bounding box in world space");
    EXPECT_LT(drawn.getMinX(), 350 - 25) << "mirrored: the arm reaches to the left of the skeleton";
}

TEST_F(SkeletonNodeTest, MissingTextureDrawsNothingButKeepsTheLayout) {
    LogCapture log;
    ASSERT_TRUE(eng::SkeletonCache::instance().registerFile(kFixtures + "missing_texture.ExportJson"));
    SkeletonNode* node = SkeletonNode::create("tiny_missing_texture");
    ASSERT_TRUE(node);
    keep(node);
    EXPECT_GE(log.lines.size(), 1u) << "the missing picture is reported";
    RecordingRenderer renderer;
    node->draw(renderer, eng::AffineTransform::identity(), eng::DrawState());
    EXPECT_TRUE(renderer.quads.empty());
    node->setPosition(100, 50);
    expectRect(node->getBoundingBox(), 90, 10, 110, 70, "picture rectangles still shape the box");
}

}  // namespace
