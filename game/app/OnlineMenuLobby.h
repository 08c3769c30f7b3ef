// Online play from the menus: the online page's host and join, the look-up of the host's name off the
// frame loop, and the same OnlinePlay the command line runs, ticked at the start of every frame.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/core/Lobby.h"

class OnlinePlay;

class OnlineMenuLobby : public online::Lobby {
public:
    explicit OnlineMenuLobby(int inputDelay);
    // Waits for look-ups still running (a name server's answer or its time-out).
    ~OnlineMenuLobby() override;

    bool host(const std::string& port, std::string& error) override;
    bool join(const std::string& address, std::string& error) override;
    void pick(int hero) override;
    void cancel() override;
    State state() const override { return _state; }
    const std::string& problem() const override { return _problem; }
    const std::string& target() const override { return _target; }
    int seat() const override { return _state == State::Idle ? 0 : _hosting ? 1 : 2; }

    // The input phase of every frame: the look-up's answer, the setup, the session.
    void beforeFrame();
    // A name is being looked up or a link is open: the frames keep pace with real time (and with the
    // other game's).
    bool live() const { return _play != nullptr || _state == State::Resolving; }

private:
    struct Lookup;
    void fail(const std::string& problem);

    int _inputDelay;
    State _state = State::Idle;
    bool _hosting = false;
    uint16_t _port = 0;
    std::string _hostName;
    std::string _address;  // the host's name looked up (join)
    std::string _target;
    std::string _problem;
    std::shared_ptr<Lookup> _lookup;  // the look-up the page waits for; null once answered or cancelled
    // Every look-up thread with its answer; joined once answered (a cancelled one runs to its end).
    std::vector<std::pair<std::thread, std::shared_ptr<Lookup>>> _lookups;
    std::unique_ptr<OnlinePlay> _play;
    bool _fightShown = false;
    bool _summaryLogged = false;
};
