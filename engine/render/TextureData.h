// Backend-owned pixel storage behind a Texture (opaque to everything outside the backend).
#pragma once

namespace eng {

class TextureData {
public:
    virtual ~TextureData() = default;
};

}  // namespace eng
