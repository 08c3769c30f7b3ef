// The versus splash before every fight: settles the opponent, slides both portraits in, then the fight.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

// Writes what it decides to Global: aiHeroId in normal mode, the current challenge opponent (changed
// in place when it clashes with the team) in challenge mode. In a versus game it shows the two picks of
// versus::current() (player 1 left, player 2 right) and writes nothing. Reacts to no touches; 1.5 s after
// creation it replaces itself by a new fight (through a 1.0 s fade in challenge mode).
class Vs : public eng::Layer {
public:
    static Vs* create();
    static eng::Scene* scene();
    bool init() override;

    // Normal mode: draws the opponent (0..11, locked heroes included, never the player's hero) and
    // builds the splash.
    void playNormalModVs();
    // Challenge mode: the next opponent of the level, kept apart from the team, and the splash.
    void playChallengeModVs();
    // The current opponent of the level after stopSameHero against team slots 2, 1 and 0 in this order
    // (each against the value the previous left, so a clash with an earlier slot can remain). Level 4
    // is the boss, unchanged.
    int getAiIdAndStopSameHero();
    // When heroId equals otherId (not an empty -1), moves it to the next id; 11 moves to 4.
    static void stopSameHero(int& heroId, int otherId);

    // Where the fight is replaced in; tests read them.
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kFadeSeconds = 1.0f;

protected:
    Vs() = default;

private:
    // The background and both portraits with their slides; the player's slide ends in the fight.
    void buildSplash(int playerId, int aiId, bool twoPlayers = false);
    void startFight();
};
