// Picture slots of widgets: load through the texture cache and keep a reference while shown.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {

class Texture;

// Puts the picture at `path` in `slot` (an empty path empties it), retaining the new picture and
// releasing the old one. A missing picture leaves the slot empty; the texture cache logs it once.
void replaceWidgetTexture(Texture*& slot, const std::string& path);
// Releases what the slot holds.
void releaseWidgetTexture(Texture*& slot);
// Translation by (x, y) in local space, applied before `nodeToWorld`.
AffineTransform widgetLocalShift(const AffineTransform& nodeToWorld, float x, float y);

}  // namespace eng
