// The computer's decision rules. The band limits are decimal fractions applied in double precision.
#include "game/rules/Brain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brain {

namespace {

// A centre in whole points for the distance rule. An extreme skeleton (bone scales compound along a chain)
// can have a box far beyond any int, or one that is not finite: such a centre is held in a band far
// outside the stage, so the conversion stays defined.
int wholePoints(float x) {
    constexpr float kFar = 1.0e6f;
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(x, -kFar, kFar));
}

}  // namespace

Sight look(float ownCentre, float opponentCentre) {
    const int c1 = std::abs(wholePoints(ownCentre));
    const int c2 = std::abs(wholePoints(opponentCentre));
    return Sight{c1 <= c2, static_cast<float>(std::abs(c1 - c2))};
}

bool wantsToWalk(float distance, float ownWidth) {
    return distance > 1.6 * ownWidth;
}

Attack chooseAttack(float distance, float opponentWidth, int r, bool farBandOpen) {
    const double w = opponentWidth;
    if (distance > 1.3 * w && (farBandOpen || distance <= 1.6 * w)) {
        if (r <= 4) return Attack{true, LIGHT_ATTACK, 40.0f, false};
        if (r <= 8) return Attack{true, HEAVY_ATTACK, 20.0f, true};
        return Attack{true, JUMP, 0, false};
    }
    if (distance > 0.7 * w && distance <= 1.3 * w)
        return Attack{true, r <= 4 ? KICK : r <= 6 ? HEAVY_ATTACK : LIGHT_ATTACK, 10.0f, true};
    if (distance >= 0 && distance <= 0.7 * w) {
        static constexpr HEROSTATE kClose[kAttackDraw] = {
            HEAVY_ATTACK, HEAVY_ATTACK, LIGHT_ATTACK, LIGHT_ATTACK, CROUCH, CROUCH,
            DEFEND,       DEFEND,       JUMP,         JUMP,         JUMP};
        return Attack{true, kClose[r], 0, false};
    }
    return Attack{};
}

bool wantsSpecial(int r, bool firstCharge, bool secondCharge) {
    return (r <= 3 && firstCharge) || secondCharge;
}

}  // namespace brain
