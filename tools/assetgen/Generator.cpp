// The process-wide list of asset groups, filled by static registrations.
#include "tools/assetgen/Generator.h"

#include <algorithm>
#include <stdexcept>

namespace assetgen {

namespace {

std::vector<GeneratorGroup>& groups() {
    static std::vector<GeneratorGroup> list;  // function-local so registration order across files is safe
    return list;
}

}  // namespace

GroupRegistration::GroupRegistration(std::string name, std::function<void(const GenContext&)> generate,
                                     std::vector<GroupOption> options) {
    groups().push_back({std::move(name), std::move(generate), std::move(options)});
}

std::vector<GeneratorGroup> registeredGroups() {
    auto list = groups();
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return list;
}

}  // namespace assetgen
