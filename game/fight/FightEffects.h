// The impact of a fight drawn from what it resolves: sparks, the struck fighter's flash, the shake, the
// health bars' red trail, "K.O." and the fighters' shadows. A view only: it changes no rule of the fight.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/rules/FightRules.h"

namespace eng {
class LoadingBar;
class Sprite;
}  // namespace eng
class Hero;

// One blow as the fight resolved it.
struct FightHit {
    // Which kind a blow is, the fight's rules say (fightrules::blowKind).
    using Kind = fightrules::BlowKind;
    Kind kind = Kind::Light;
    // Where it landed, in the fight's space.
    eng::Vec2 point;
    bool victimIsPlayer = false;

    // The middle of the overlap of the attack box and the body box (the middle of the body box when they do
    // not overlap, as for a special, which needs no contact).
    static eng::Vec2 contactPoint(const eng::Rect& attack, const eng::Rect& body);
};

// Lives in the fight's layer above the fighters and below the controller, and draws the sparks; the
// shadows and the health trails are drawn by two small nodes it hands out (shadowLayer, trailLayer) that
// the fight puts under the fighters and right above its HUD. The fight asks shakeOffset() and
// flashTint() when it draws the stage and the fighters. Time runs in frames of the fight's own; nothing
// moves while `isFrozen` says the fight is frozen (intro, pause, result).
class FightEffects : public eng::Node {
public:
    static FightEffects* create();
    ~FightEffects() override;

    // Sizes (outer radius in points) and lifetimes of the sparks, the flash and the shakes.
    static constexpr int kSparkFrames = 12;
    static constexpr int kFlashFrames = 3;
    static constexpr int kHeavyShakeFrames = 8;
    static constexpr int kSpecialShakeFrames = 12;
    static constexpr int kKnockOutShakeFrames = 18;
    static constexpr float kMaxShake = 4.0f;
    // The lost part of a health bar stays this long before it drains.
    static constexpr int kTrailHoldFrames = 30;
    static constexpr float kTrailDrainPerFrame = 0.8f;  // percent of the bar

    static float sparkRadius(FightHit::Kind kind);
    static eng::Color4B sparkColour(FightHit::Kind kind);

    // The two fighters (shadows, flashes) and the two health bars (trails); none owned.
    void setFighters(Hero* player, Hero* ai);
    void setHealthBars(eng::LoadingBar* player, eng::LoadingBar* ai);
    void setFrozenCheck(std::function<bool()> isFrozen);
    // Off: no shake and no flash (sparks, trails, "K.O." and shadows stay).
    void setReduceMotion(bool reduce) { reduceMotion = reduce; }
    bool isReducingMotion() const { return reduceMotion; }
    // The shadows lie on `floorLine` (the fight's space) under fighters standing at `restY`; a fighter
    // above it (a jump, a hop) casts a smaller, fainter one.
    void setFloor(float restY, float floorLine) {
        fighterRestY = restY;
        floorY = floorLine;
    }

    // A blow resolved this frame.
    void onHit(const FightHit& hit);
    void setHitObserverForTesting(std::function<void(const FightHit&)> observer) {
        hitObserver = std::move(observer);
    }
    // A fighter's health reached 0: "K.O." and the strongest shake (once a fight).
    void onKnockOut();

    // Where the stage and the fighters are drawn now, from their place (0, 0 without a shake).
    eng::Vec2 shakeOffset() const;
    // The tint of a fighter drawn now (white when not flashing).
    eng::Color3B flashTint(bool player) const;
    // The percent of a health bar its red trail reaches now.
    float trailPercent(bool player) const { return trails[player ? 0 : 1].percent; }
    size_t sparkCount() const { return sparks.size(); }
    bool isKnockOutShown() const { return knockOutShown; }

    eng::Node* shadowLayer() const { return shadows; }
    eng::Node* trailLayer() const { return trailNode; }

    // One frame of the effects (sparks age, shakes and flashes run down, trails drain).
    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld,
              const eng::DrawState& state) override;

protected:
    FightEffects() = default;
    bool init() override;

private:
    struct Spark {
        FightHit::Kind kind;
        eng::Vec2 point;
        int age = 0;
        int seed = 0;
    };
    struct Trail {
        float percent = -1;  // -1 until the bar was first seen
        int hold = 0;
    };
    void step();
    void shake(int frames);
    void drawShadows(eng::Renderer& renderer) const;
    void drawTrails(eng::Renderer& renderer) const;
    void drawTrail(eng::Renderer& renderer, const eng::LoadingBar* bar, float percent) const;

    std::vector<Spark> sparks;
    Trail trails[2];
    Hero* fighters[2] = {nullptr, nullptr};
    eng::LoadingBar* bars[2] = {nullptr, nullptr};
    std::function<bool()> isFrozen;
    std::function<void(const FightHit&)> hitObserver;
    bool reduceMotion = false;
    float floorY = 40;
    float fighterRestY = -40;
    int shakeLeft = 0;
    int shakeLength = 0;
    int flashLeft[2] = {0, 0};
    int sparksMade = 0;
    bool knockOutShown = false;
    eng::Node* shadows = nullptr;    // retained
    eng::Node* trailNode = nullptr;  // retained
    eng::Sprite* knockOut = nullptr;
};
