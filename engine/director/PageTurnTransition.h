// Scene change that turns the old scene away like a page (right edge first), uncovering the new one.
#pragma once

#include <vector>

#include "engine/director/TransitionScene.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture;

class PageTurnTransition : public TransitionScene {
public:
    static PageTurnTransition* create(float seconds, Scene* incoming);

    // The page mesh for `progress` over a page of `size`: a strip of columns, the part right of the fold
    // wrapped around a cylinder and laid back over the page. With `backIndices` the columns that show the
    // page's back (turned past upright) go there instead of into `indices`. Public for tests.
    static void buildPageMesh(float progress, Size size, std::vector<Vertex2D>& vertices,
                              std::vector<int>& indices, std::vector<int>* backIndices = nullptr);

protected:
    ~PageTurnTransition() override;
    void drawTransition(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parent,
                        float progress) override;

private:
    PageTurnTransition() = default;

    Texture* _page = nullptr;  // the outgoing scene drawn offscreen
    std::vector<Vertex2D> _vertices;
    std::vector<int> _indices;
    std::vector<int> _backIndices;
    std::vector<Vertex2D> _backVertices;
};

}  // namespace eng
