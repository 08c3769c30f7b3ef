// A button of a Menu with a normal and a pressed picture; acts when a touch ends on it.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Redraw.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

// Centre anchor; content size = the normal picture's size. The pressed picture shows while a finger
// holds the button (the normal one when there is no pressed picture).
class ImageButton : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    // pressedPath may be "". Returns a button even when a picture is missing (it then has no size).
    static ImageButton* create(const std::string& normalPath, const std::string& pressedPath,
                               Callback callback);
    bool initWithImages(const std::string& normalPath, const std::string& pressedPath, Callback callback);
    ~ImageButton() override;

    // Replaces the normal picture at run time; the content size follows it.
    bool setNormalImage(const std::string& path);
    bool setPressedImage(const std::string& path);
    Texture* getNormalTexture() const { return _normal; }
    Texture* getPressedTexture() const { return _pressed; }

    void setCallback(Callback callback) { _callback = std::move(callback); }
    // A disabled button ignores touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // Menu use: press state and activation.
    void setPressed(bool pressed) {
        if (pressed != _isPressed) Redraw::request();
        _isPressed = pressed;
    }
    bool isPressed() const { return _isPressed; }
    void activate();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    ImageButton() = default;

    Texture* _normal = nullptr;
    Texture* _pressed = nullptr;
    Callback _callback;
    bool _enabled = true;
    bool _isPressed = false;
};

}  // namespace eng
