// A fighter as the runner's dumps write it (the fight's "player" and "ai", the training hall's "player").
#pragma once

#include <nlohmann/json.hpp>

#include "game/fighters/Hero.h"

// id, state, hp, mp, x, y, isFacingRight, isMpBox1Full, isMpBox2Full. Inline: the fight and the training
// hall live in different libraries.
inline nlohmann::ordered_json fighterDump(const Hero& hero) {
    return {{"id", hero.getId()},
            {"state", heroStateName(hero.getState())},
            {"hp", hero.hp},
            {"mp", hero.mp},
            {"x", hero.getPositionX()},
            {"y", hero.getPositionY()},
            {"isFacingRight", hero.isFacingRight},
            {"isMpBox1Full", hero.isMpBox1Full},
            {"isMpBox2Full", hero.isMpBox2Full}};
}
