// Push button: normal, pressed and disabled pictures; shows the pressed one while a finger holds it.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Texture;

class Button : public Widget {
public:
    // Pictures may be empty: pressed and disabled fall back to the normal picture.
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    ~Button() override;

    WidgetKind getKind() const override { return WidgetKind::Button; }

    // Replaces the normal picture (e.g. a switch showing on/off); the button takes its size unless sized.
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    const std::string& getNormalPath() const { return _normalPath; }

    // A disabled button shows its disabled picture and claims no touches; a touch held when it is
    // disabled still ends normally.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // The picture drawn now (nullptr when none loaded).
    Texture* currentTexture() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    bool canClaimTouch() const override { return _enabled && Widget::canClaimTouch(); }

private:
    bool initWithPictures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    static void replace(Texture*& slot, const std::string& path);

    Texture* _normal = nullptr;  // all three retained
    Texture* _pressed = nullptr;
    Texture* _disabled = nullptr;
    std::string _normalPath;
    bool _enabled = true;
};

}  // namespace eng
