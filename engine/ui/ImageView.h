// Widget showing one picture that code may replace at run time.
#pragma once

#include <string>

#include "engine/base/Redraw.h"
#include "engine/ui/Widget.h"

namespace eng {

class Texture;

class ImageView : public Widget {
public:
    static ImageView* create(const std::string& path = "");
    ~ImageView() override;

    WidgetKind getKind() const override { return WidgetKind::Image; }

    // Replaces the picture; the widget takes its size unless sized. A missing picture draws nothing.
    void loadTexture(const std::string& path);
    const std::string& getPicturePath() const { return _path; }
    Texture* getTexture() const { return _texture; }

    void setFlippedX(bool flipped) {
        if (flipped != _flippedX) Redraw::request();
        _flippedX = flipped;
    }
    bool isFlippedX() const { return _flippedX; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

private:
    Texture* _texture = nullptr;  // retained
    std::string _path;
    bool _flippedX = false;
};

}  // namespace eng
