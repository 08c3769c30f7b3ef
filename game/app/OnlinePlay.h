// One side of an online fight, from the connection to the result: the picks and the host's seed are
// exchanged, then the fight runs as a versus fight whose two input words the rollback session decides.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioCall.h"
#include "engine/net/EnetLink.h"
#include "game/fight/FightSnapshot.h"
#include "game/net/RollbackSession.h"
#include "game/net/SetupExchange.h"
#include "game/rules/Input.h"

class FightScene;

// The fight as the session sees it: saved and restored whole, stepped one frame from two words, hashed.
struct FightSim {
    struct State {
        FightSnapshot snapshot;
        bool valid = false;
    };
    // What a frame wrote to the trace and played, in order: written and played once the frame is sure.
    struct Event {
        std::vector<std::string> traceLines;  // a line, or "" where a sound of `sounds` comes
        std::vector<eng::AudioCall> sounds;
    };

    FightScene* fight = nullptr;
    State save() const;
    void restore(const State& state);
    void advance(uint32_t player1, uint32_t player2, std::vector<Event>& events);
    uint64_t hash() const;
};

class OnlinePlay {
public:
    enum class Phase { Setup, Intro, Fight, Over };

    // `maxFrames`: the fight ends after this many frames of play if no result came first (0: only the
    // result ends it).
    OnlinePlay(std::unique_ptr<eng::net::EnetLink> link, netplay::Side side, int hero, int inputDelay,
               uint64_t hostSeed, uint32_t maxFrames = 0);
    ~OnlinePlay();
    // The run ends while the fight goes on.
    void stop() { finish("stopped"); }
    // How long the other side has to answer the setup (0: no limit; the host on the online page waits
    // until the player gives up). Default 15 s.
    void setSetupTimeout(int64_t ms) { _setupTimeoutMs = ms; }
    // Started from the menus: the fight comes through the versus screen (from the online page), and its
    // result offers no rematch. From the command line it starts at once.
    void setFromMenus(bool fromMenus) { _fromMenus = fromMenus; }
    // The running scene is a fight's.
    static bool onFightScreen();
    // Why the link closed or failed its handshake (one line), empty while it works.
    std::string linkProblem() const;

    // Called at the start of every frame (the input phase): the setup, then one session tick per frame.
    void beforeFrame();
    Phase phase() const { return _phase; }
    // How it ended: "finished", "desync", "opponent left", "stopped" (the run ended first), or why the
    // setup failed.
    const std::string& outcome() const { return _outcome; }
    // One line for the player and the tests: the outcome, the frames, the final hash and the rollbacks.
    std::string summaryLine() const;
    bool succeeded() const { return _outcome == "finished"; }

private:
    void startFight();
    void finish(const std::string& outcome);
    static void emit(const std::vector<FightSim::Event>& events);

    std::unique_ptr<eng::net::EnetLink> _link;
    netplay::Side _side;
    int _hero;
    int _inputDelay;
    uint32_t _maxFrames;
    Phase _phase = Phase::Setup;
    netplay::SetupExchange _setup;
    int64_t _setupStartMs = 0;
    int64_t _setupTimeoutMs = 15000;
    bool _fromMenus = false;
    FightSim _sim;
    std::optional<netplay::RollbackSession<FightSim>> _session;
    std::string _outcome;
    uint64_t _finalHash = 0;
    uint32_t _frames = 0;
    input::Frame _waiting;  // local events beyond a word's three, for the next frame
};
