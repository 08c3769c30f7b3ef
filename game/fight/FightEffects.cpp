// FightEffects: spark meshes, the shake pattern, flashes, health trails, "K.O." and the soft shadows.
// Limits: two fighters; effects age only while the fight is not frozen; no randomness (fixed patterns).
#include "game/fight/FightEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/assets/AssetCatalog.h"
#include "game/fighters/Hero.h"

namespace {

constexpr float kPi = 3.14159265f;

// A node that draws through a function of its owner.
class DrawHook : public eng::Node {
public:
    // The node comes back autoreleased, so whoever wants to keep it must retain it or add it to a
    // parent. FightEffects passes functions that capture its own this, so the hooks rely on that
    // object while they draw.
    static DrawHook* create(std::function<void(eng::Renderer&)> fn) {
        auto* node = new DrawHook();
        node->fn = std::move(fn);
        node->autorelease();
        return node;
    }
    // The transform and draw state handed in are ignored. The function has to work out world
    // positions and opacity itself, as drawTrail does through the bar's parent.
    void draw(eng::Renderer& renderer, const eng::AffineTransform&, const eng::DrawState&) override {
        if (fn) fn(renderer);
    }

private:
    std::function<void(eng::Renderer&)> fn;
};

// Directions of the shake, one a frame: a fixed jitter that never repeats the same side twice in a row.
constexpr eng::Vec2 kShakePattern[] = {{1.0f, 0.35f}, {-0.8f, -0.6f}, {0.45f, -1.0f}, {-1.0f, 0.5f},
                                       {0.7f, 0.9f},  {-0.3f, -0.9f}, {0.95f, -0.3f}, {-0.6f, 0.8f}};

eng::Color4B withAlpha(eng::Color4B c, float alpha) {
    // Scales the alpha the colour already has rather than replacing it: 255 with a factor of 0.55
    // gives 140, cut down from 140.25. The clamp keeps the result within a byte.
    c.a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * c.a);
    return c;
}

}  // namespace

// ---- FightHit ----

eng::Vec2 FightHit::contactPoint(const eng::Rect& attack, const eng::Rect& body) {
    // The overlap runs from the larger minimum to the smaller maximum on each axis. Attack x
    // 100..180 against body x 150..230 gives 150..180, so the point lies at x 165. Boxes that
    // merely touch still count as overlapping.
    const float x0 = std::max(attack.getMinX(), body.getMinX()),
                x1 = std::min(attack.getMaxX(), body.getMaxX());
    const float y0 = std::max(attack.getMinY(), body.getMinY()),
                y1 = std::min(attack.getMaxY(), body.getMaxY());
    if (x0 > x1 || y0 > y1) return {body.getMidX(), body.getMidY()};
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

// ---- FightEffects ----

float FightEffects::sparkRadius(FightHit::Kind kind) {
    switch (kind) {
        case FightHit::Kind::Light:
            return 30;
        case FightHit::Kind::Heavy:
            return 48;
        case FightHit::Kind::Special:
            return 64;
        case FightHit::Kind::Guard:
            return 36;
    }
    return 30;
}

eng::Color4B FightEffects::sparkColour(FightHit::Kind kind) {
    switch (kind) {
        case FightHit::Kind::Light:
            return {255, 236, 130, 255};
        case FightHit::Kind::Heavy:
            return {255, 128, 36, 255};
        case FightHit::Kind::Special:
            return {214, 110, 255, 255};
        case FightHit::Kind::Guard:
            return {90, 176, 255, 255};
    }
    return {255, 255, 255, 255};
}

FightEffects* FightEffects::create() {
    auto* effects = new FightEffects();
    if (!effects->init()) {
        delete effects;
        return nullptr;
    }
    effects->autorelease();
    return effects;
}

FightEffects::~FightEffects() {
    eng::assignRef(shadows, static_cast<eng::Node*>(nullptr));
    eng::assignRef(trailNode, static_cast<eng::Node*>(nullptr));
}

bool FightEffects::init() {
    if (!eng::Node::init()) return false;
    // Both hooks are autoreleased and are not added as children here, so these references keep
    // them alive until the fight places them in its own drawing order. The destructor gives them
    // up again. The "K.O." sprite needs no such reference, since addChild holds it.
    eng::assignRef(shadows,
                   static_cast<eng::Node*>(DrawHook::create([this](eng::Renderer& r) { drawShadows(r); })));
    eng::assignRef(trailNode,
                   static_cast<eng::Node*>(DrawHook::create([this](eng::Renderer& r) { drawTrails(r); })));
    knockOut = eng::Sprite::create(game::kKnockOutPicture);
    knockOut->setPosition(400, 250);
    knockOut->setVisible(false);
    addChild(knockOut);
    scheduleUpdate();
    return true;
}

void FightEffects::setFighters(Hero* player, Hero* ai) {
    fighters[0] = player;
    fighters[1] = ai;
}

void FightEffects::setHealthBars(eng::LoadingBar* player, eng::LoadingBar* ai) {
    bars[0] = player;
    bars[1] = ai;
}

void FightEffects::setFrozenCheck(std::function<bool()> check) {
    isFrozen = std::move(check);
}

void FightEffects::onHit(const FightHit& hit) {
    if (hitObserver) hitObserver(hit);
    // step() asks for a redraw just for effects it finds already running, so a new blow has to ask
    // for its own first picture.
    eng::Redraw::request();
    sparks.push_back(Spark{hit.kind, hit.point, 0, sparksMade++});
    // A guarded blow leaves its spark and nothing else: no flash and no shake.
    if (hit.kind == FightHit::Kind::Guard) return;
    // Sets the count instead of adding to it, so quick blows in a row do not pile up a longer
    // flash. Index 0 is the player, as in the other two-element arrays here.
    flashLeft[hit.victimIsPlayer ? 0 : 1] = kFlashFrames;
    if (hit.kind == FightHit::Kind::Heavy) shake(kHeavyShakeFrames);
    if (hit.kind == FightHit::Kind::Special) shake(kSpecialShakeFrames);
}

void FightEffects::onKnockOut() {
    if (knockOutShown) return;
    knockOutShown = true;
    // This is the longest of the shakes, so the check in shake() cannot turn it down.
    shake(kKnockOutShakeFrames);
    knockOut->setVisible(true);
    knockOut->setScale(2.2f);
    knockOut->setOpacity(0);
    // These are node actions, so step() does not advance them; the sprite shrinks from 2.2 to its
    // normal size while it fades in, and then stays.
    knockOut->runAction(
        eng::Parallel::create({eng::ScaleTo::create(0.25f, 1.0f), eng::FadeIn::create(0.15f)}));
}

void FightEffects::shake(int frames) {
    if (frames < shakeLeft) return;  // a stronger shake already runs
    shakeLeft = frames;
    // The length is stored with the count because shakeOffset() divides one by the other. A heavy
    // shake (8) is dropped while a special one has 10 frames left, but with 5 left it takes over
    // and starts again at full strength.
    shakeLength = frames;
}

eng::Vec2 FightEffects::shakeOffset() const {
    if (reduceMotion || shakeLeft <= 0 || shakeLength <= 0) return {0, 0};
    // Fades in a straight line while the pattern advances one entry a frame. For a heavy shake the
    // first frame has strength 4 and gives (4, 1), the second has 3.5 and gives (-3, -2), and the
    // last has 0.5 and rounds to nothing.
    const float strength = kMaxShake * float(shakeLeft) / float(shakeLength);
    const eng::Vec2 dir = kShakePattern[size_t(shakeLength - shakeLeft) % std::size(kShakePattern)];
    return {std::round(dir.x * strength), std::round(dir.y * strength)};
}

eng::Color3B FightEffects::flashTint(bool player) const {
    // The fight multiplies this tint into the fighter's colour, so white leaves it unchanged.
    if (reduceMotion || flashLeft[player ? 0 : 1] <= 0) return eng::Color3B::white();
    return {255, 96, 96};
}

void FightEffects::update(float) {
    // Without a check set, the effects count as never frozen.
    if (isFrozen && isFrozen()) return;
    step();
}

void FightEffects::step() {
    // Anything still running changes the picture this frame (a spark, a shake, a flash, a trail).
    bool changed = !sparks.empty() || shakeLeft > 0 || flashLeft[0] > 0 || flashLeft[1] > 0;
    // The changed flag was taken before these countdowns, so the frame in which the last spark
    // expires still requests the redraw that clears it from the screen.
    for (Spark& s : sparks) ++s.age;
    sparks.erase(
        std::remove_if(sparks.begin(), sparks.end(), [](const Spark& s) { return s.age >= kSparkFrames; }),
        sparks.end());
    if (shakeLeft > 0) --shakeLeft;
    for (int& f : flashLeft)
        if (f > 0) --f;
    for (int i = 0; i < 2; ++i) {
        if (!bars[i]) continue;
        const float now = std::clamp(bars[i]->getPercent(), 0.0f, 100.0f);
        Trail& t = trails[i];
        const float before = t.percent;
        if (t.percent < 0 || now >= t.percent) {
            // First sight, or health came back: nothing lost to show.
            t.percent = now;
            t.hold = 0;
        } else if (t.hold < kTrailHoldFrames) {
            // A further blow during the wait does not restart it, and one during the drain does
            // not pause it. A bar falling from 100 to 80 holds for 30 frames, then drains for
            // about 25.
            ++t.hold;
        } else {
            t.percent = std::max(now, t.percent - kTrailDrainPerFrame);
            // max() returns exactly the bar's value on arrival, so this comparison is reliable.
            // Resetting the hold here gives the next loss its full wait.
            if (t.percent == now) t.hold = 0;
        }
        changed = changed || t.percent != before;
    }
    if (changed) eng::Redraw::request();
}

void FightEffects::draw(eng::Renderer& renderer, const eng::AffineTransform&, const eng::DrawState&) {
    // The fight shifts the stage and the fighters but not this node, so the sparks add the offset
    // themselves to stay on the body they hit.
    const eng::Vec2 offset = shakeOffset();
    for (const Spark& s : sparks) {
        const float t = float(s.age) / float(kSparkFrames);
        // Grows from 80% of the kind's radius, quickly at first: a light spark starts at 24 and
        // reaches 27 at age 3. The fade works the other way, still 0.75 at half its life.
        const float outer = sparkRadius(s.kind) * (0.8f + 0.2f * std::sqrt(t));
        const float fade = 1.0f - t * t;
        const eng::Color4B tip = sparkColour(s.kind);
        const eng::Color4B core{255, 255, 240, 255};
        const int rays = s.kind == FightHit::Kind::Special ? 14 : s.kind == FightHit::Kind::Heavy ? 11 : 8;
        const eng::Vec2 c = s.point + offset;
        std::vector<eng::Vertex2D> v;
        std::vector<int> idx;
        auto disc = [&](float radius, eng::Color4B centre, eng::Color4B rim) {
            // Indices count from the vertices already in the list, which lets the glow, the star
            // and the core share one mesh. The modulo joins the last rim point to the first.
            const int base = int(v.size()), n = 16;
            v.push_back({c, {0, 0}, centre});
            for (int k = 0; k < n; ++k) {
                const float a = float(k) * 2 * kPi / float(n);
                v.push_back({c + eng::Vec2(std::cos(a), std::sin(a)) * radius, {0, 0}, rim});
            }
            for (int k = 0; k < n; ++k) {
                idx.push_back(base);
                idx.push_back(base + 1 + k);
                idx.push_back(base + 1 + (k + 1) % n);
            }
        };
        // A glow of the blow's colour under the star.
        disc(outer * 0.75f, withAlpha(tip, fade * 0.55f), withAlpha(tip, 0));
        // A star: long and short rays in turn, turned a little for each spark so no two look the same.
        const int base = int(v.size());
        v.push_back({c, {0, 0}, withAlpha(core, fade)});
        // Seven different angles, then they repeat: seeds 1 and 8 both turn the star by 0.37
        // radians.
        const float turn = float(s.seed % 7) * 0.37f;
        const int points = rays * 2;
        for (int k = 0; k < points; ++k) {
            const float a = turn + float(k) * 2 * kPi / float(points);
            const bool ray = k % 2 == 0;
            // Even points are ray tips, alternately full and 0.7 long; odd points are the notches
            // between them at 0.24.
            const float r = ray ? outer * (k % 4 == 0 ? 1.0f : 0.7f) : outer * 0.24f;
            v.push_back({c + eng::Vec2(std::cos(a), std::sin(a)) * r, {0, 0}, withAlpha(tip, fade)});
        }
        for (int k = 0; k < points; ++k) {
            idx.push_back(base);
            idx.push_back(base + 1 + k);
            idx.push_back(base + 1 + (k + 1) % points);
        }
        // A white-hot core.
        disc(outer * 0.22f, withAlpha(core, fade), withAlpha(core, fade * 0.3f));
        renderer.drawTriangles(nullptr, v, idx);
    }
}

void FightEffects::drawShadows(eng::Renderer& renderer) const {
    for (const Hero* hero : fighters) {
        if (!hero || !hero->isVisible()) continue;
        const eng::Rect body = hero->getHurtBoundingBox();
        // Higher in the air, smaller and fainter.
        const float lift = std::max(0.0f, hero->getPositionY() - fighterRestY);
        // A fighter 90 above its rest height gets 0.7 of the size and darkness. From 195 upward
        // the factor stays at 0.35, so a shadow never vanishes in a high jump.
        const float k = std::clamp(1.0f - lift / 300.0f, 0.35f, 1.0f);
        const float rx = std::max(30.0f, body.size.width * 0.5f) * k, ry = 13.0f * k;
        // Follows the body sideways but stays on the floor line, whatever the fighter's height.
        const eng::Vec2 c(body.getMidX(), floorY);
        std::vector<eng::Vertex2D> v;
        std::vector<int> idx;
        // Dark in the middle, soft toward the rim: a centre, an inner ring and a clear outer ring.
        const int n = 20;
        v.push_back({c, {0, 0}, eng::Color4B{0, 0, 0, uint8_t(175 * k)}});
        for (int i = 0; i < n; ++i) {
            const float a = float(i) * 2 * kPi / n;
            v.push_back({c + eng::Vec2(std::cos(a) * rx * 0.6f, std::sin(a) * ry * 0.6f),
                         {0, 0},
                         eng::Color4B{0, 0, 0, uint8_t(135 * k)}});
        }
        for (int i = 0; i < n; ++i) {
            const float a = float(i) * 2 * kPi / n;
            v.push_back(
                {c + eng::Vec2(std::cos(a) * rx, std::sin(a) * ry), {0, 0}, eng::Color4B{0, 0, 0, 0}});
        }
        for (int i = 0; i < n; ++i) {
            // Vertex 0 is the centre, 1..20 the inner ring and 21..40 the outer. Each step adds
            // one inner triangle and two for the band outside it.
            const int a = 1 + i, b = 1 + (i + 1) % n, oa = 1 + n + i, ob = 1 + n + (i + 1) % n;
            idx.insert(idx.end(), {0, a, b, a, oa, ob, a, ob, b});
        }
        renderer.drawTriangles(nullptr, v, idx);
    }
}

void FightEffects::drawTrails(eng::Renderer& renderer) const {
    for (int i = 0; i < 2; ++i)
        if (bars[i]) drawTrail(renderer, bars[i], trails[i].percent);
}

void FightEffects::drawTrail(eng::Renderer& renderer, const eng::LoadingBar* bar, float percent) const {
    if (!bar->isVisible()) return;
    const float now = std::clamp(bar->getPercent(), 0.0f, 100.0f) / 100;
    const float lost = percent / 100;
    // Also covers a bar not yet seen, whose percent of -1 lies below any fill.
    if (lost <= now) return;
    const eng::Node* parent = bar->getParent();
    const eng::Rect box =
        parent ? parent->getNodeToWorldTransform().applyToRect(bar->getBoundingBox()) : bar->getBoundingBox();
    // The lost share lies past the filled one, on the side the bar empties toward.
    const bool fromLeft = bar->getDirection() == eng::BarDirection::LeftToRight;
    const float w = box.size.width;
    // With a bar at x 100, 200 wide, now 0.6 and lost 0.8, the strip covers 220..260 when filled
    // from the left, and 140..180 when filled from the right.
    const float x0 = fromLeft ? box.origin.x + w * now : box.origin.x + w * (1 - lost);
    const float width = w * (lost - now);
    const float inset = box.size.height * 0.12f;
    renderer.drawSolidRect(eng::Rect(x0, box.origin.y + inset, width, box.size.height - 2 * inset),
                           eng::Color4B{214, 30, 24, 235});
}
