// A picture in memory (or an offscreen render target), shared by reference counting.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureData.h"

namespace eng {

class Texture : public Ref {
public:
    // Wraps decoded pixels; the texture owns `data`. Auto-released.
    static Texture* createWithData(std::unique_ptr<TextureData> data, int pixelsWide, int pixelsHigh,
                                   const std::string& path);
    // An offscreen target of the given size that renderers draw into (see Renderer::pushRenderTarget).
    static Texture* createRenderTarget(int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return _wide; }
    int getPixelsHigh() const { return _high; }
    // One design point per pixel.
    Size getContentSize() const { return Size{float(_wide), float(_high)}; }
    const std::string& getPath() const { return _path; }
    bool isRenderTarget() const { return _renderTarget; }

    // Backend use only (render targets get their backend data when first drawn into).
    TextureData* data() const { return _data.get(); }
    void setData(std::unique_ptr<TextureData> data) { _data = std::move(data); }

    ~Texture() override;

private:
    Texture() = default;

    std::unique_ptr<TextureData> _data;
    int _wide = 0;
    int _high = 0;
    std::string _path;
    bool _renderTarget = false;
};

}  // namespace eng
