// Builds the pictures first: the animations name them, and the rest pose is measured with them.
#include "tools/assetgen/heroes/HeroKit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/heroes/EffectPainter.h"
#include "tools/assetgen/heroes/PartPainter.h"
#include "tools/assetgen/heroes/PoseRenderer.h"

namespace heroes {

namespace {
int specialFrames() {
    for (const AnimationSpec& spec : animationTable())
        if (std::string(spec.name) == "dazhao") return spec.frames;
    throw std::runtime_error("the animation table has no special");
}
}  // namespace

HeroKit::HeroKit(const HeroLook& look) : look_(look), rig_(look), poses_(look), fx_(look, specialFrames()) {
    for (Picture& p : PartPainter(look).paintAll()) pictures_.emplace(p.name(), std::move(p));
    for (Picture& p : EffectPainter(look).paintAll()) pictures_.emplace(p.name(), std::move(p));
    // The computer stops walking at 1.6 of its own stance width but attacks within 1.6 of the player's, so
    // every stance is made 94 points wide by setting the feet apart (the broad boss stays a little wider
    // even with its feet together). Width grows almost linearly with the spread: a few secant steps do.
    const double target = 94;
    double a = 0.7, b = 1.5;
    poses_.setStanceSpread(a);
    double wa = stanceWidth();
    poses_.setStanceSpread(b);
    double wb = stanceWidth();
    for (int i = 0; i < 6 && std::fabs(wb - target) > 0.5 && wb != wa; ++i) {
        const double c = std::clamp(b + (target - wb) * (b - a) / (wb - wa), 0.5, 2.0);
        a = b;
        wa = wb;
        b = c;
        poses_.setStanceSpread(b);
        wb = stanceWidth();
    }
    // The rules' attack box reaches 1.2 content widths ahead of the fighter's origin, which lies half a
    // width behind the skeleton origin (the centre of the rest pose, where the skeleton file puts it).
    const auto rest = PoseRenderer(look_, pictures_).bounds(rig_.solve(poses_.stance(0)));
    const double origin = std::round((rest[0] + rest[2]) / 2);
    poses_.setReach(origin + 0.7 * look_.contentW, [this](const Pose& p) {
        std::vector<BoneState> bones = rig_.solve(p);
        for (int b : {kTrail, kFx, kOverlay}) bones[b].picture.clear();
        return PoseRenderer(look_, pictures_).bounds(bones);
    });
    // Between two keys the bones turn in straight lines, and a blade turning through the level can reach
    // further than either key: such frames get keys of their own, held short of the strike.
    const PoseRenderer renderer(look_, pictures_);
    auto reach = [&](std::vector<BoneState> bones) {
        for (int b : {kTrail, kFx, kOverlay}) bones[b].picture.clear();
        return renderer.bounds(bones)[2];
    };
    for (const AnimationSpec& spec : animationTable()) {
        std::vector<int> extra;
        for (int round = 0;; ++round) {
            SolvedAnimation anim(rig_, poses_, spec, extra);
            bool added = false;
            if (HeroAnimations::isBlow(spec.name) && round < 4) {
                const double strike = reach(anim.sample(HeroAnimations::kStrikeFrame));
                for (int f = 0; f <= spec.frames; ++f)
                    if ((f < 1 || f > 4) &&
                        reach(anim.sample(f)) > strike - HeroAnimations::kShortOfStrike / 2 &&
                        std::find(extra.begin(), extra.end(), f) == extra.end()) {
                        extra.push_back(f);
                        added = true;
                    }
            }
            if (!added) {
                animations_.push_back(std::move(anim));
                break;
            }
        }
    }
}

double HeroKit::stanceWidth() const {
    const auto box = PoseRenderer(look_, pictures_).bounds(rig_.solve(poses_.stance(0)));
    return box[2] - box[0];
}

const SolvedAnimation& HeroKit::animation(const std::string& name) const {
    for (const auto& a : animations_)
        if (name == a.spec().name) return a;
    throw std::runtime_error("no animation " + name);
}

}  // namespace heroes
