// Asset paths relative to one resource folder.
#include "engine/base/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

// Resolves asset paths against one root folder shared through a single instance, and reads whole
// files; lookups go through fullPath, so a changed root applies from the next call.
Resources& Resources::instance() {
    static Resources resources;
    return resources;
}

void Resources::setRoot(const std::string& dir) {
    _root = dir;
}

std::string Resources::fullPath(const std::string& relative) const {
    // An empty path stays empty instead of naming the root folder itself.
    if (relative.empty() || relative.front() == '/' || _root.empty()) return relative;
    if (_root.back() == '/') return _root + relative;
    return _root + "/" + relative;
}

bool Resources::exists(const std::string& relative) const {
    std::error_code ec;
    // The error_code overload makes a failed lookup return false instead of throwing.
    return std::filesystem::is_regular_file(fullPath(relative), ec);
}

std::optional<std::string> Resources::read(const std::string& relative) const {
    if (!exists(relative)) return std::nullopt;
    std::ifstream in(fullPath(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Only a read error counts: an empty file sets the fail bit on the output stream, yet is
    // returned as an empty string.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

}  // namespace eng
