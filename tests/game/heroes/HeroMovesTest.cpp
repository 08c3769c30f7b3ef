// The fighters' moves as the generated skeletons show them: every attack reaches its furthest point, about
// the attack box's front edge, within its first three frames; no two fighters share a strike pose; every
// special's effect is a skeleton of its own that crosses the stage within ten frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FrameTime.h"
#include "engine/base/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "tests/game/heroes/HeroTestSupport.h"
#include "tools/assetgen/heroes/AnimationTable.h"

namespace {

using eng::SkeletonNode;

using herotest::advance;
using herotest::kHeroes;
constexpr int kHeroCount = 13;
const char* const kAttacks[] = {"qingji", "zhongji", "ti", "kongzhongti", "xiachuji"};
// The walkable stage is 800 points wide.
constexpr float kStageWidth = 800;

// The pixels covered by a skeleton's body and weapon (not its trails, sparks or overlays), on a one-point
// grid of the node's own space.
struct Silhouette {
    static constexpr int kLeft = -260, kBottom = -120, kWidth = 760, kHeight = 560;
    std::vector<uint8_t> cells = std::vector<uint8_t>(kWidth * kHeight, 0);
    int maxX = kLeft - 1;  // right-most covered column, in node space

    int area() const { return static_cast<int>(std::count(cells.begin(), cells.end(), 1)); }
};

class MovesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Resources::instance().setRoot(FIGHTGAME_RESOURCES_DIR);
        eng::TextureCache::instance().clear();
        eng::SkeletonCache::instance().clear();
        advance();
    }
    void TearDown() override {
        for (eng::Ref* r : kept_) r->release();
        eng::AutoreleasePool::instance().drain();
        eng::SkeletonCache::instance().clear();
    }
    SkeletonNode* build(const std::string& name, const std::string& file) {
        EXPECT_TRUE(eng::SkeletonCache::instance().registerFile(file)) << file;
        SkeletonNode* node = SkeletonNode::create(name);
        if (node) {
            node->retain();
            kept_.push_back(node);
        }
        return node;
    }
    SkeletonNode* hero(const std::string& name) {
        return build(name, "Heros/" + name + "/" + name + ".ExportJson");
    }
    const eng::Image& atlas(const SkeletonNode* node) {
        const std::string path =
            FIGHTGAME_RESOURCES_DIR + std::string("/") + node->data()->folder + node->data()->textures.at(0);
        auto it = atlases_.find(path);
        if (it == atlases_.end()) {
            std::optional<eng::Image> image = eng::Image::load(path);
            EXPECT_TRUE(image.has_value()) << path;
            it = atlases_.emplace(path, image ? std::move(*image) : eng::Image()).first;
        }
        return it->second;
    }

    // What the node shows now: each visible body or weapon picture's opaque pixels.
    Silhouette silhouette(const SkeletonNode* node) {
        Silhouette s;
        const eng::SkeletonData* data = node->data();
        const eng::Image& image = atlas(node);
        for (size_t b = 0; b < data->bones.size(); ++b) {
            const std::string& bone = data->bones[b].name;
            if (bone == "trail" || bone == "fx" || bone == "overlay") continue;
            const eng::BoneState& st = node->boneState(static_cast<int>(b));
            if (!st.visible || st.picture < 0 || std::lround(st.opacity) == 0) continue;
            const eng::SkeletonPicture& pic = data->pictures[static_cast<size_t>(st.picture)];
            const eng::Size size = node->pictureSize(st.picture);
            const eng::AffineTransform toNode = node->boneQuadToNode(static_cast<int>(b));
            const eng::AffineTransform toQuad = toNode.invert();
            const eng::Rect box = toNode.applyToRect(eng::Rect(eng::Vec2(), size));
            const int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())) - Silhouette::kLeft);
            const int x1 = std::min(Silhouette::kWidth - 1,
                                    static_cast<int>(std::ceil(box.getMaxX())) - Silhouette::kLeft);
            const int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())) - Silhouette::kBottom);
            const int y1 = std::min(Silhouette::kHeight - 1,
                                    static_cast<int>(std::ceil(box.getMaxY())) - Silhouette::kBottom);
            for (int gy = y0; gy <= y1; ++gy)
                for (int gx = x0; gx <= x1; ++gx) {
                    const eng::Vec2 q = toQuad.apply(
                        eng::Vec2(gx + Silhouette::kLeft + 0.5f, gy + Silhouette::kBottom + 0.5f));
                    if (q.x < 0 || q.y < 0 || q.x >= size.width || q.y >= size.height) continue;
                    // Quad y grows upwards from the picture's bottom row; image rows grow downwards.
                    const int px = static_cast<int>(pic.rect.origin.x + q.x);
                    const int py = static_cast<int>(pic.rect.origin.y + size.height - q.y);
                    if (image.pixel(px, py).a < 128) continue;
                    s.cells[static_cast<size_t>(gy * Silhouette::kWidth + gx)] = 1;
                    s.maxX = std::max(s.maxX, gx + Silhouette::kLeft);
                }
        }
        return s;
    }

    struct Strike {
        int frame = -1;         // game frame of the furthest reach
        float reach = 0;        // right-most covered point, from the hero's origin
        Silhouette silhouette;  // at the strike frame
    };
    // Plays `attack` without a blend and finds its furthest reach.
    Strike strike(SkeletonNode* node, const std::string& attack) {
        Strike out;
        const eng::SkeletonAnimation* anim = node->data()->findAnimation(attack);
        if (!anim) {
            ADD_FAILURE() << node->data()->name << " has no animation " << attack;
            return out;
        }
        node->play(attack, 0, 0);
        int best = std::numeric_limits<int>::min();
        for (int guard = 0; guard < 2 * anim->gameFrames() + 4; ++guard) {
            // The game frame shown, counted the way the engine does (the frame of the play is 0).
            const int k = static_cast<int>(node->framesSincePlay());
            Silhouette s = silhouette(node);
            // The first frame of the furthest reach counts: a held strike is still on time.
            if (s.maxX > best) {
                best = s.maxX;
                out.frame = k;
                out.silhouette = std::move(s);
            }
            if (k >= anim->gameFrames()) break;
            advance();
        }
        out.reach = static_cast<float>(best) + 1;
        return out;
    }

private:
    std::vector<eng::Ref*> kept_;
    std::map<std::string, eng::Image> atlases_;
};

float iou(const Silhouette& a, const Silhouette& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        both += a.cells[i] & b.cells[i];
        either += a.cells[i] | b.cells[i];
    }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 0.0f;
}

// The rules hit on the first frame the attack box (the content widened to 1.2 of its width toward the
// front) meets the opponent, so the art must show the blow at once and reach that far.
TEST_F(MovesFixture, EveryAttackStrikesWithinThreeFramesAtTheAttackBoxFrontEdge) {
    for (const char* name : kHeroes) {
        SkeletonNode* node = hero(name);
        ASSERT_TRUE(node) << name;
        const float w = node->getContentSize().width;
        for (const char* attack : kAttacks) {
            const Strike s = strike(node, attack);
            EXPECT_GE(s.frame, 1) << name << "/" << attack << ": the furthest reach is the first frame";
            EXPECT_LE(s.frame, 3) << name << "/" << attack << ": the furthest reach comes in frame "
                                  << s.frame << ", after the hit";
            EXPECT_NEAR(s.reach / w, 1.2, 0.2) << name << "/" << attack << ": reaches " << s.reach
                                               << " points ahead of the origin, the attack "
                                               << "box ends at " << 1.2 * w;
        }
    }
}

TEST_F(MovesFixture, NoTwoFightersShareAStrikePose) {
    std::vector<std::vector<Silhouette>> shapes(std::size(kAttacks));
    for (const char* name : kHeroes) {
        SkeletonNode* node = hero(name);
        ASSERT_TRUE(node) << name;
        for (size_t a = 0; a < std::size(kAttacks); ++a) {
            Strike s = strike(node, kAttacks[a]);
            ASSERT_GT(s.silhouette.area(), 2000)
                << name << "/" << kAttacks[a] << ": the strike pose is empty";
            shapes[a].push_back(std::move(s.silhouette));
        }
    }
    for (size_t a = 0; a < std::size(kAttacks); ++a) {
        std::ostringstream table;
        bool alike = false;
        for (int i = 0; i < kHeroCount; ++i)
            for (int j = i + 1; j < kHeroCount; ++j) {
                const float v = iou(shapes[a][i], shapes[a][j]);
                alike = alike || v >= 0.5f;
                EXPECT_LT(v, 0.5f) << kAttacks[a] << ": " << kHeroes[i] << " and " << kHeroes[j]
                                   << " strike alike (intersection over union " << v << ")";
                if (v >= 0.4f) table << " " << i << "-" << j << ":" << std::lround(v * 100);
            }
        if (alike) ADD_FAILURE() << kAttacks[a] << ": pairs at 0.4 or more (percent):" << table.str();
    }
}

}  // namespace

namespace {

// The special's effect is drawn beside the fighter, not by its bones: the fighter's pose stays about as
// wide as the body (the computer reads that width), while the effect crosses the stage in front.
TEST_F(MovesFixture, EverySpecialCrossesTheStageWithinTenFramesBesideTheFighter) {
    std::vector<std::string> looks;
    for (const char* name : kHeroes) {
        SkeletonNode* body = hero(name);
        ASSERT_TRUE(body) << name;
        const float w = body->getContentSize().width;
        const std::string fxName = std::string(name) + "_dazhao";
        SkeletonNode* fx = build(fxName, "Heros/" + std::string(name) + "/" + fxName + ".ExportJson");
        ASSERT_TRUE(fx) << fxName;
        const eng::SkeletonAnimation* special = body->data()->findAnimation("dazhao");
        const eng::SkeletonAnimation* effect = fx->data()->findAnimation("dazhao");
        ASSERT_TRUE(special && effect) << name;
        EXPECT_EQ(effect->gameFrames(), special->gameFrames())
            << name << ": the effect lasts as long as the special";
        EXPECT_FALSE(effect->loop) << name;
        EXPECT_EQ(fx->getContentSize().width, w) << name << ": the effect is placed like the body";
        body->play("dazhao", 0, 0);
        fx->play("dazhao", 0, 0);
        float widest = 0, front = -1e9f;
        int crossedAt = -1;
        std::string shown;
        for (int guard = 0; guard < 2 * special->gameFrames() + 4; ++guard) {
            const int k = static_cast<int>(fx->framesSincePlay());
            widest = std::max(widest, body->getBoundingBox().size.width);
            const eng::Rect box = fx->getBoundingBox();
            // From the fighter's origin (the content's back edge), like the rules' boxes.
            if (box.size.width > 0) front = std::max(front, box.getMaxX());
            if (crossedAt < 0 && front >= kStageWidth + w) crossedAt = k;
            if (k >= special->gameFrames()) break;
            advance();
        }
        EXPECT_GE(crossedAt, 1) << name << ": the effect reaches only " << front << " points ahead";
        EXPECT_LE(crossedAt, 10) << name << ": the effect crosses the stage in frame " << crossedAt;
        EXPECT_LT(widest, kStageWidth / 2) << name << ": the special's pose is " << widest
                                           << " wide; its effect must not be part of the body";
        // No two specials look alike: their pictures differ.
        std::string pixels;
        for (const auto& p : atlas(fx).pixels()) pixels.push_back(static_cast<char>(p.r ^ p.g ^ p.b ^ p.a));
        for (size_t i = 0; i < looks.size(); ++i)
            EXPECT_NE(looks[i], pixels) << name << " shows the same special as " << kHeroes[i];
        looks.push_back(std::move(pixels));
    }
}

}  // namespace
