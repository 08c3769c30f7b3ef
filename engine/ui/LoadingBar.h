// Horizontal bar that draws a share of its picture, cut (not squeezed) from its fixed end.
#pragma once

#include <string>

#include "engine/base/Redraw.h"
#include "engine/ui/Widget.h"

namespace eng {

class Texture;

class LoadingBar : public Widget {
public:
    static LoadingBar* create(const std::string& path = "", float percent = 100.f);
    ~LoadingBar() override;

    WidgetKind getKind() const override { return WidgetKind::LoadingBar; }

    void loadTexture(const std::string& path);
    Texture* getTexture() const { return _texture; }

    // Any value is kept as given (a bar may be asked for more than 100); drawing clamps to 0..100.
    void setPercent(float percent) {
        if (percent != _percent) Redraw::request();
        _percent = percent;
    }
    float getPercent() const { return _percent; }
    // The share actually drawn, 0..1.
    float drawnFraction() const;

    void setDirection(BarDirection direction) {
        if (direction != _direction) Redraw::request();
        _direction = direction;
    }
    BarDirection getDirection() const { return _direction; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

private:
    Texture* _texture = nullptr;  // retained
    float _percent = 100.f;
    BarDirection _direction = BarDirection::LeftToRight;
};

}  // namespace eng
