// Renderer: helpers shared by every backend.
#include "engine/render/Renderer.h"

namespace eng {

void Renderer::drawTexture(Texture* texture, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!texture) return;
    const Size size = texture->getContentSize();
    drawTexture(texture, Rect(0, 0, size.width, size.height), nodeToWorld, size, state);
}

}  // namespace eng
