// The drawing surface: design resolution, exact-fit mapping to the output, and the renderer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace eng {

// Colour, depth and stencil bits asked of the drawing context.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// ExactFit: the design area fills the whole output, x and y stretched independently.
enum class FitPolicy { ExactFit };

class View : public Ref {
public:
    using Factory = std::function<View*(const std::string& title)>;

    // A view from the installed factory (the application's platform: a window), or a headless view
    // when none is installed. Auto-released.
    static View* create(const std::string& title);
    // A view without output: frames are recorded, pixels made only for screenshots. Auto-released.
    static View* createHeadless(const std::string& title);
    static void setFactory(Factory factory);

    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& contextAttributes();

    void setDesignResolution(float width, float height, FitPolicy policy);
    Size designResolution() const { return _design; }
    FitPolicy fitPolicy() const { return _policy; }

    // Size of the output in the units its input events use (window points; the design size headless).
    virtual Size frameSize() const { return _frame; }
    void setFrameSize(Size size) { _frame = size; }
    // Output point (origin top-left, y down) -> design point (origin bottom-left, y up).
    Vec2 frameToDesign(Vec2 framePoint) const;
    Vec2 designToFrame(Vec2 designPoint) const;

    const std::string& title() const { return _title; }
    Renderer& renderer() { return *_renderer; }
    // False when the output is a window the player sees.
    virtual bool isHeadless() const { return true; }

    ~View() override;

protected:
    View(const std::string& title, std::unique_ptr<Renderer> renderer, Size frame);
    // For subclasses whose renderer must go before their output (a window) is destroyed.
    void destroyRenderer() { _renderer.reset(); }

private:
    std::string _title;
    std::unique_ptr<Renderer> _renderer;
    Size _frame;
    Size _design{Renderer::kDesignWidth, Renderer::kDesignHeight};
    FitPolicy _policy = FitPolicy::ExactFit;
};

}  // namespace eng
