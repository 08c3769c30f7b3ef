// Picture slots of widgets (see WidgetTexture.h).
#include "engine/ui/WidgetTexture.h"

#include "engine/base/Redraw.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

// Swaps or clears the counted texture pointer a widget keeps, requesting a redraw only when the
// slot changes, and builds the transform for drawing at a local offset.
void replaceWidgetTexture(Texture*& slot, const std::string& path) {
    Texture* next = path.empty() ? nullptr : TextureCache::instance().load(path);
    if (next != slot) Redraw::request();
    // Retaining before releasing keeps a picture that is already in the slot from losing its last
    // reference in between.
    if (next) next->retain();
    if (slot) slot->release();
    slot = next;
}

void releaseWidgetTexture(Texture*& slot) {
    if (slot) Redraw::request();
    if (slot) slot->release();
    slot = nullptr;
}

AffineTransform widgetLocalShift(const AffineTransform& nodeToWorld, float x, float y) {
    AffineTransform shift = AffineTransform::identity();
    shift.tx = x;
    shift.ty = y;
    return AffineTransform::concat(shift, nodeToWorld);
}

}  // namespace eng
