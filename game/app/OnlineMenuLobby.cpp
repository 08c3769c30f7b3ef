// OnlineMenuLobby: the states of online play from the menus, the name look-up thread and the outcome
// lines for the page.
#include "game/app/OnlineMenuLobby.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/clock/Clock.h"
#include "engine/log/Log.h"
#include "engine/net/EnetLink.h"
#include "game/app/OnlinePlay.h"
#include "game/fight/FightScene.h"

namespace {
const char* const kOnlineMenuLobbyTag = "online";
// A joiner gives up on a host that does not answer after this long; a host waits until the player
// cancels.
constexpr int64_t kJoinTimeoutMs = 15000;
}  // namespace

// What the look-up thread hands back; the lobby drops its reference when the player cancels.
struct OnlineMenuLobby::Lookup {
    std::mutex mutex;
    std::atomic<bool> done{false};
    std::string address;
    std::string error;
};

OnlineMenuLobby::OnlineMenuLobby(int inputDelay) : _inputDelay(inputDelay) {}

OnlineMenuLobby::~OnlineMenuLobby() {
    _play.reset();
    for (auto& [thread, answer] : _lookups) thread.join();
}

bool OnlineMenuLobby::host(const std::string& port, std::string& error) {
    if (_state != State::Idle) return false;
    if (!online::parsePort(port, _port, error)) return false;
    _hosting = true;
    _target = "port " + std::to_string(_port);
    _problem.clear();
    _state = State::Picking;
    return true;
}

bool OnlineMenuLobby::join(const std::string& address, std::string& error) {
    if (_state != State::Idle) return false;
    std::string name;
    if (!online::parseAddress(address, name, _port, error)) return false;
    _hosting = false;
    _hostName = name;
    _target = name + ":" + std::to_string(_port);
    _problem.clear();
    // The look-up may take seconds (a name server far away, or none): off the frame loop.
    auto lookup = std::make_shared<Lookup>();
    _lookup = lookup;
    std::thread thread([lookup, name] {
        addrinfo hints{};
        hints.ai_family = AF_INET;  // the link speaks IPv4
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        const int status = getaddrinfo(name.c_str(), nullptr, &hints, &found);
        std::lock_guard<std::mutex> lock(lookup->mutex);
        if (status != 0 || !found) {
            lookup->error = "the name " + name + " does not resolve (" + gai_strerror(status) + ")";
        } else {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
            lookup->address = text;
        }
        if (found) freeaddrinfo(found);
        lookup->done = true;
    });
    _lookups.emplace_back(std::move(thread), lookup);
    _state = State::Resolving;
    return true;
}

void OnlineMenuLobby::pick(int hero) {
    if (_state != State::Picking) return;
    std::string error;
    const uint64_t build = FightScene::buildHash() ^ FightScene::assetHash();
    std::unique_ptr<eng::net::EnetLink> link = _hosting
                                                   ? eng::net::EnetLink::host(_port, build, error)
                                                   : eng::net::EnetLink::join(_address, _port, build, error);
    if (!link) {
        fail(error);
        return;
    }
    // The host's seed is the fight's clock, as from the command line.
    const uint64_t seed = static_cast<uint64_t>(eng::Clock::now().seconds);
    _play = std::make_unique<OnlinePlay>(std::move(link), _hosting ? netplay::Side::P1 : netplay::Side::P2,
                                         hero, _inputDelay, seed);
    _play->setSetupTimeout(_hosting ? 0 : kJoinTimeoutMs);
    _play->setFromMenus(true);
    _fightShown = false;
    _summaryLogged = false;
    _state = State::Waiting;
}

void OnlineMenuLobby::cancel() {
    _lookup.reset();
    if (_play) {
        _play->stop();
        if (_fightShown && !_summaryLogged)
            eng::logPrint(eng::LogPriority::Info, kOnlineMenuLobbyTag, "%s", _play->summaryLine().c_str());
        _play.reset();
    }
    _problem.clear();
    _state = State::Idle;
}

void OnlineMenuLobby::fail(const std::string& problem) {
    _lookup.reset();
    _play.reset();
    _problem = problem;
    _state = State::Idle;
    eng::logPrint(eng::LogPriority::Warning, kOnlineMenuLobbyTag, "%s", problem.c_str());
}

void OnlineMenuLobby::beforeFrame() {
    // An answered look-up's thread has nothing left to do but return.
    for (size_t i = 0; i < _lookups.size();) {
        if (_lookups[i].second->done) {
            _lookups[i].first.join();
            _lookups.erase(_lookups.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (_state == State::Resolving && _lookup && _lookup->done) {
        std::string address, error;
        {
            std::lock_guard<std::mutex> lock(_lookup->mutex);
            address = _lookup->address;
            error = _lookup->error;
        }
        _lookup.reset();
        if (address.empty()) {
            fail(error);
            return;
        }
        _address = address;
        _state = State::Picking;
        return;
    }
    if (!_play) return;
    _play->beforeFrame();
    switch (_play->phase()) {
        case OnlinePlay::Phase::Setup:
            break;
        case OnlinePlay::Phase::Intro:
        case OnlinePlay::Phase::Fight:
            _fightShown = true;
            _state = State::Playing;
            break;
        case OnlinePlay::Phase::Over:
            if (!_fightShown) {
                // The setup failed: the page says why, and the player tries again.
                const std::string why = _play->linkProblem();
                const std::string& outcome = _play->outcome();
                if (!why.empty())
                    fail(_target + ": " + why);
                else
                    fail(outcome == "no connection" ? "no answer from " + _target : outcome);
            } else if (!_summaryLogged) {
                // The fight shows its result or why it stopped; the way to the menu ends it (cancel).
                eng::logPrint(eng::LogPriority::Info, kOnlineMenuLobbyTag, "%s",
                              _play->summaryLine().c_str());
                _summaryLogged = true;
            }
            break;
    }
}
