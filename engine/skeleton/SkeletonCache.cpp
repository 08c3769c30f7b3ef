// Skeleton data store; logs rejected files under the tag "skeleton". Main thread only.
#include "engine/skeleton/SkeletonCache.h"

#include "engine/base/Resources.h"
#include "engine/log/Log.h"
#include "engine/skeleton/SkeletonReader.h"

namespace eng {

// Loads skeletons on request and hands them out by name as shared, read-only data. One map
// remembers the outcome for each resolved path, the other holds the data by skeleton name. Data
// comes in from a file or ready-made, and both ways refuse a name that is already present, so a
// name keeps its data until the store is cleared.
SkeletonCache& SkeletonCache::instance() {
    static SkeletonCache cache;
    return cache;
}

bool SkeletonCache::registerFile(const std::string& path) {
    // Keyed by the resolved path so that a relative and an absolute spelling of one file are one file.
    const std::string key = Resources::instance().fullPath(path);
    // A remembered failure is returned here too, so a file corrected on disk is read again only
    // after clear().
    if (auto it = _files.find(key); it != _files.end()) return it->second;
    SkeletonReader::Result result = SkeletonReader::readFile(path);
    bool ok = false;
    if (!result.data) {
        logPrint(LogPriority::Error, "skeleton", "skeleton file \"%s\": %s", path.c_str(),
                 result.error.c_str());
    } else if (auto taken = _byName.find(result.data->name); taken != _byName.end()) {
        logPrint(LogPriority::Error, "skeleton",
                 "skeleton file \"%s\": skeleton name \"%s\" already registered from \"%s\"", path.c_str(),
                 result.data->name.c_str(), taken->second->sourcePath.c_str());
    } else {
        // The move hands over only the pointer; the name lives in the object it points to and can
        // still be read for the key.
        _byName.emplace(result.data->name, std::move(result.data));
        ok = true;
    }
    _files.emplace(key, ok);
    return ok;
}

bool SkeletonCache::registerData(std::shared_ptr<const SkeletonData> data) {
    // Null or unnamed data is refused without a log line, unlike the refusals below.
    if (!data || data->name.empty()) return false;
    if (data->bones.size() > static_cast<size_t>(SkeletonReader::kMaxBones)) {
        logPrint(LogPriority::Error, "skeleton",
                 "skeleton \"%s\" has %zu bones, more than the %d a skeleton may have", data->name.c_str(),
                 data->bones.size(), SkeletonReader::kMaxBones);
        return false;
    }
    if (_byName.count(data->name)) {
        logPrint(LogPriority::Error, "skeleton", "skeleton \"%s\" is already registered", data->name.c_str());
        return false;
    }
    _byName.emplace(data->name, std::move(data));
    return true;
}

std::shared_ptr<const SkeletonData> SkeletonCache::find(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

void SkeletonCache::clear() {
    _files.clear();
    _byName.clear();
}

}  // namespace eng
