// What the scenario runner may ask of a running fight; the fight (and the training hall, for its hero)
// registers one with Trace while it runs.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class FightProbe {
public:
    virtual ~FightProbe() = default;
    // Adds "player" and "ai" (the fighters that exist) to a dump line; a fight also "comboCount" and
    // "maxComboNum".
    virtual void addToDump(nlohmann::ordered_json& line) = 0;
    // Sets `field` ("hp" or "mp") of `who` ("player" or "ai"); false with `error` when it cannot.
    virtual bool setFighterValue(const std::string& who, const std::string& field, float value,
                                 std::string& error) = 0;
};
