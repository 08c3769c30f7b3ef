// Global's fields by member name: as JSON for the trace, and set from script words for test set-up.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Global;

class GlobalFields {
public:
    // Every field in declaration order, keyed by its member name.
    static nlohmann::ordered_json toJson(const Global& global);
    // The persisted values keyed by their settings keys, in save order.
    static nlohmann::ordered_json savedValues(const Global& global);
    // True when `name` is a field.
    static bool has(const std::string& name);
    // Sets a field from words ("true", "3", "0 2 5", "40.5"); on a wrong count or value, false and `error`.
    static bool set(Global& global, const std::string& name, const std::vector<std::string>& words,
                    std::string& error);
};
