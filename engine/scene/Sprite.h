// A node that draws one picture (or a rectangle of it) through the shared texture cache.
#pragma once

#include <string>

#include "engine/base/Redraw.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

// Centre anchor by default; content size = the picture's size. A missing picture logs one line (from
// the texture cache), gives content size 0 and draws nothing.
class Sprite : public Node {
public:
    // Always returns a sprite, even when the picture is missing.
    static Sprite* create(const std::string& path);
    static Sprite* createWithTexture(Texture* texture);
    // `pixels` is a rectangle of the picture, origin at its top-left corner.
    static Sprite* createWithTexture(Texture* texture, const Rect& pixels);
    static Sprite* create();  // no picture yet
    bool init() override;
    ~Sprite() override;

    // Replaces the picture; the whole picture is shown and the content size follows it.
    // False when the picture could not be loaded (the sprite then shows nothing).
    bool setTexture(const std::string& path);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return _texture; }
    // Shows a rectangle of the picture (pixels, origin top-left); the content size follows it.
    void setTextureRect(const Rect& pixels);
    const Rect& getTextureRect() const { return _textureRect; }

    // Mirrors the picture inside the node without changing its transform or bounding box.
    void setFlippedX(bool flipped) {
        if (flipped != _flippedX) Redraw::request();
        _flippedX = flipped;
    }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped) {
        if (flipped != _flippedY) Redraw::request();
        _flippedY = flipped;
    }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

    // Draws `pixels` of `texture` over (0,0)-(size) of a node (shared by picture-drawing nodes).
    static void drawPicture(Renderer& renderer, Texture* texture, const Rect& pixels, Size size,
                            const AffineTransform& nodeToWorld, const DrawState& state, bool flippedX,
                            bool flippedY);

protected:
    Sprite() = default;

    Texture* _texture = nullptr;
    Rect _textureRect;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace eng
