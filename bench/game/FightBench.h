// Shared set-up of the game benchmarks: the game's services headless, fights built directly, a pilot for
// the player's side, and the statistics every figure prints as one JSON summary line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class Node;
}
class FightScene;

namespace bench {

// Points the game at `resources` (empty: the build's generated folder) with a fresh settings folder,
// the recording audio backend and the fixed engine clock; sound effects stay on as a player has them.
void setUpGame(const std::string& resources = "");

// A fight between two heroes as the versus screen starts it, now the running scene (intro included).
FightScene* startFight(int playerId, int aiId);
// The fight layer of the running scene, or nullptr.
FightScene* runningFight();
// The first node called `name` below `root` (depth first), or nullptr.
eng::Node* findNode(eng::Node* root, const std::string& name);
// Centre of `node` in design space.
struct Point {
    float x, y;
};
Point worldCentre(eng::Node* node);

// Plays the player's side through the controller's pad and buttons, the way a thumb would: walks
// toward the computer while far, then presses an attack (or the guard) every few frames. Touches go
// to the input dispatcher before the frame they act in. Deterministic for a given seed.
class Pilot {
public:
    explicit Pilot(uint32_t seed = 1) : _seed(seed) {}
    // Call once before each frame of the fight.
    void beforeFrame(FightScene* fight);
    // Lifts every finger (between fights).
    void reset();

private:
    uint32_t next();
    uint32_t _seed;
    int _padZone = 0;  // 0 none, 1 right, -1 left
    bool _buttonDown = false;
    int _cooldown = 0;
    Point _padPoint{0, 0};
    Point _buttonPoint{0, 0};
};

// Runs frames of the running fight with the pilot until the result layer shows (or `maxFrames`).
// Returns the frames stepped; `frameMicros`, when given, receives each frame's wall time.
int64_t playFight(Pilot& pilot, int64_t maxFrames, std::vector<double>* frameMicros = nullptr);

// min, median, p99 (nearest rank) and the sample count of `values`.
nlohmann::ordered_json summary(std::vector<double> values);
// Prints one JSON summary line to standard output (flushed).
void printFigure(const nlohmann::ordered_json& line);
// Resident memory of this process now and its peak, in kB (from /proc/self/status).
int64_t residentKb();
int64_t peakResidentKb();
// Bytes the allocator has handed out and not had back, in KB: unlike the resident memory, free space the
// allocator keeps for later does not count.
int64_t heapInUseKb();
// Monotonic clock in microseconds, comparable between processes.
double nowMicros();

}  // namespace bench
