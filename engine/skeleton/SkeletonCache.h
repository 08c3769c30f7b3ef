// Process-wide store of skeleton data: each file is read once, skeletons are found by name.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/skeleton/SkeletonData.h"

namespace eng {

class SkeletonCache {
public:
    static SkeletonCache& instance();

    // Reads and registers the skeleton in `path` (relative to the resource folder, or absolute).
    // Registering a path again is a map lookup and returns the first outcome. A file that cannot be
    // used logs one line naming it and the problem (once per path) and returns false. A skeleton whose
    // name is already taken by another file is refused the same way; the first one stays.
    bool registerFile(const std::string& path);
    // Registers data made in code (tests, tools); false (one log line) if the name is taken or it has more
    // bones than a skeleton may have (SkeletonPlayback::kMaxBones).
    bool registerData(std::shared_ptr<const SkeletonData> data);

    // The skeleton of that name, or null.
    std::shared_ptr<const SkeletonData> find(const std::string& name) const;

    // Forgets every file, skeleton and remembered failure. Nodes keep the data they were built from.
    void clear();

private:
    SkeletonCache() = default;

    std::unordered_map<std::string, bool> _files;  // resolved path -> registered successfully
    std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> _byName;
};

}  // namespace eng
