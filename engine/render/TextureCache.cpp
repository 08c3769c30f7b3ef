// TextureCache: one texture per picture path, loaded on first use.
#include "engine/render/TextureCache.h"

#include "engine/base/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/TextureLoader.h"

namespace eng {

// The map holds one reference for each texture it stores. load looks there first, then decodes the
// file and stores the result under its full path, while add uses its key unchanged; lookups
// therefore try the path as given before the resolved one. Removing or replacing an entry releases
// the cache's reference.
TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    clear();
}

std::string TextureCache::resolve(const std::string& path) const {
    return Resources::instance().fullPath(path);
}

Texture* TextureCache::find(const std::string& path) const {
    auto it = _textures.find(path);
    if (it == _textures.end()) it = _textures.find(resolve(path));
    return it == _textures.end() ? nullptr : it->second;
}

Texture* TextureCache::load(const std::string& path) {
    if (path.empty()) {
        ENG_LOGE("render", "cannot load a picture without a file name");
        return nullptr;
    }
    if (Texture* cached = find(path)) return cached;
    const std::string full = resolve(path);
    std::string error;
    Texture* texture = loadTextureFile(full, &error);
    if (!texture) {
        // The disk is asked again next time (the file may appear later), but the log line comes once.
        if (_failed.insert(full).second)
            ENG_LOGE("render", "cannot load picture %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    // A success forgets the earlier failure, so a later one for this path is logged again.
    _failed.erase(full);
    // The loader's texture is auto-released; this reference is what keeps the map's pointer valid.
    texture->retain();
    _textures[full] = texture;
    return texture;
}

void TextureCache::add(const std::string& key, Texture* texture) {
    if (!texture) return;
    // Retained before the old entry is released, so adding the same texture again under its key
    // cannot destroy it.
    texture->retain();
    auto [it, inserted] = _textures.try_emplace(key, texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

void TextureCache::remove(const std::string& path) {
    auto it = _textures.find(path);
    if (it == _textures.end()) it = _textures.find(resolve(path));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            // erase returns the next entry, so only the other branch advances the iterator.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::clear() {
    for (auto& [key, texture] : _textures) texture->release();
    _textures.clear();
    _failed.clear();
}

}  // namespace eng
