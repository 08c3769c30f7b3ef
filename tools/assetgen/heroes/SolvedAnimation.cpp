// Angles of a bone are kept continuous from key to key (no 350-degree swings between -170 and +170),
// except the root's turn, which the poses give on purpose (somersault, tumble).
#include "tools/assetgen/heroes/SolvedAnimation.h"

#include <algorithm>
#include <cmath>

namespace heroes {

SolvedAnimation::SolvedAnimation(const HeroRig& rig, const HeroAnimations& poses, const AnimationSpec& spec,
                                 const std::vector<int>& extraKeys)
    : spec_(spec) {
    for (const PoseKey& k : poses.keys(spec, extraKeys)) {
        Key key{k.frame, rig.solve(k.pose)};
        if (!keys_.empty()) {
            const auto& prev = keys_.back().bones;
            for (int b = 1; b < kBoneCount; ++b) {
                // The angle is compared with the previous key after that key's own correction, so
                // values may grow beyond 360. After 170, an angle of -170 becomes 190, a swing of
                // 20 degrees.
                double& a = key.bones[b].angle;
                while (a - prev[b].angle > 180) a -= 360;
                while (a - prev[b].angle < -180) a += 360;
            }
        }
        keys_.push_back(std::move(key));
    }
}

std::vector<BoneState> SolvedAnimation::sample(double t) const {
    t = std::clamp(t, 0.0, static_cast<double>(spec_.frames));
    size_t i = 0;
    while (i + 1 < keys_.size() && keys_[i + 1].frame <= t) ++i;
    // At or after the last key its pose holds. There must be at least one key, as back() is
    // undefined on an empty list.
    if (i + 1 >= keys_.size()) return keys_.back().bones;
    const Key& a = keys_[i];
    const Key& b = keys_[i + 1];
    // The search stopped at a next key later than t, so with ascending frames the divisor is
    // positive. Between keys 4 and 8, t = 5 gives 0.25.
    const double w = (t - a.frame) / (b.frame - a.frame);
    // Copying the earlier key is what makes picture and visibility step: the loop overwrites only
    // the numbers.
    std::vector<BoneState> out = a.bones;
    for (size_t j = 0; j < out.size(); ++j) {
        const BoneState& x = a.bones[j];
        const BoneState& y = b.bones[j];
        auto mix = [w](double p, double q) { return p + (q - p) * w; };
        out[j].x = mix(x.x, y.x);
        out[j].y = mix(x.y, y.y);
        out[j].angle = mix(x.angle, y.angle);
        out[j].scaleX = mix(x.scaleX, y.scaleX);
        out[j].scaleY = mix(x.scaleY, y.scaleY);
        out[j].opacity = mix(x.opacity, y.opacity);
        out[j].tint = {mix(x.tint.r, y.tint.r), mix(x.tint.g, y.tint.g), mix(x.tint.b, y.tint.b)};
    }
    return out;
}

}  // namespace heroes
