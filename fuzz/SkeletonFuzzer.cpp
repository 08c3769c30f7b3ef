// Fuzz target: the skeleton reader (docs/skeleton-format.md) on arbitrary bytes. An accepted skeleton is
// also posed, since sampling is where its numbers are used: every bone index and pose must stay sane.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonReader.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Parses the input and, on a rejection, checks the message and stops. An accepted skeleton first
// has its parent and texture indices checked, then each animation is sampled at several times into
// one shared pose buffer. This helper aborts on a number that is not finite or on a picture index
// outside -1 to pictures.size() - 1.
void checkPose(const eng::SkeletonData& data, const eng::BoneState& s) {
    const float values[] = {s.x, s.y, s.rotation, s.scaleX, s.scaleY, s.opacity, s.red, s.green, s.blue};
    for (float v : values)
        if (!std::isfinite(v)) std::abort();
    if (s.picture < -1 || s.picture >= static_cast<int>(data.pictures.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const eng::SkeletonReader::Result result = eng::SkeletonReader::parse(text, "fuzz/");
    if (!result.data) {
        fuzz::checkErrorLine(result.error, "skeleton");
        return 0;
    }
    const eng::SkeletonData& skeleton = *result.data;
    // A parent must stand earlier in the list than its child, which also rules out cycles; bone 0
    // can therefore only have a negative parent.
    for (size_t i = 0; i < skeleton.bones.size(); ++i)
        if (skeleton.bones[i].parent >= static_cast<int>(i)) std::abort();
    for (const eng::SkeletonPicture& picture : skeleton.pictures)
        if (picture.texture < -1 || picture.texture >= static_cast<int>(skeleton.textures.size()))
            std::abort();
    std::vector<eng::BoneState> pose(skeleton.bones.size());
    for (const eng::SkeletonAnimation& animation : skeleton.animations) {
        (void)animation.gameFrames();
        const float L = static_cast<float>(animation.duration);
        // With a duration of 10 the times are -1, 0, 0.5, 3.7, 9.5, 10 and 13: before the start,
        // between whole frames, on the end and past it.
        for (float t : {-1.0f, 0.0f, 0.5f, L * 0.37f, L - 0.5f, L, L + 3.0f}) {
            animation.sample(t, skeleton.bones, pose.data());
            for (const eng::BoneState& state : pose) checkPose(skeleton, state);
        }
    }
    return 0;
}
