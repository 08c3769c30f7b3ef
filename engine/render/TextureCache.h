// Loads pictures once and shares them; missing files and refused headers give nullptr and one log line.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& instance();

    // `path` is relative to the resource folder (Resources) or absolute. The cache keeps a reference;
    // callers retain what they keep. Failures are remembered so the log line appears once per path.
    Texture* load(const std::string& path);
    // Already loaded texture for `path`, or nullptr; never touches the disk.
    Texture* find(const std::string& path) const;
    // Registers a texture made in code under `key` (replacing an older one).
    void add(const std::string& key, Texture* texture);
    void remove(const std::string& path);
    // Drops textures that nobody but the cache holds.
    void removeUnused();
    // Drops everything, including remembered failures (e.g. after the resource folder changes).
    void clear();
    size_t size() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    std::string resolve(const std::string& path) const;

    std::unordered_map<std::string, Texture*> _textures;
    std::unordered_set<std::string> _failed;
};

}  // namespace eng
