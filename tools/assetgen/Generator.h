// Registry of asset groups: each group turns code into files below the resource folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/GenContext.h"

namespace assetgen {

// A command-line option that a group understands, e.g. {"listen", "FILE", "write one WAV of all sounds"}.
struct GroupOption {
    std::string name;
    std::string valueName;
    std::string help;
};

struct GeneratorGroup {
    std::string name;
    std::function<void(const GenContext&)> generate;
    std::vector<GroupOption> options;
};

// All registered groups, sorted by name.
std::vector<GeneratorGroup> registeredGroups();

// Registers a group at static-initialisation time:
//   static assetgen::GroupRegistration reg{"sounds", &generateSounds, {{"listen", "FILE", "..."}}};
struct GroupRegistration {
    GroupRegistration(std::string name, std::function<void(const GenContext&)> generate,
                      std::vector<GroupOption> options = {});
};

}  // namespace assetgen
