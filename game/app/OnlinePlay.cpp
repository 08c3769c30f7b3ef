// OnlinePlay: the setup exchange, the fight's start, one session tick per frame and the end.
// Limits: one online fight per object (the menus make one for each fight; a rematch goes through the menus of
// both games again).
#include "game/app/OnlinePlay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/Flow.h"
#include "game/core/Trace.h"
#include "game/core/Versus.h"
#include "game/fight/FightScene.h"
#include "game/rules/Input.h"

namespace {

const char* const kOnlinePlayTag = "online";

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FightScene* runningFight() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* fight = dynamic_cast<FightScene*>(child)) return fight;
    return nullptr;
}

}  // namespace

FightSim::State FightSim::save() const {
    State state;
    state.valid = fight && fight->save(state.snapshot);
    return state;
}

void FightSim::restore(const State& state) {
    if (fight && state.valid) fight->restore(state.snapshot);
}

void FightSim::advance(uint32_t player1, uint32_t player2, std::vector<Event>& events) {
    Event event;
    if (fight) {
        fight->setOnlineWords(player1, player2);
        Trace::setCapture([&event](std::string line) { event.traceLines.push_back(std::move(line)); });
        eng::Audio::instance().setEffectCapture([&event](const eng::AudioCall& call) {
            event.traceLines.emplace_back();
            event.sounds.push_back(call);
        });
        fight->stepFrames(1, false);
        Trace::setCapture({});
        eng::Audio::instance().setEffectCapture({});
    }
    events.push_back(std::move(event));
}

uint64_t FightSim::hash() const {
    if (!fight) return 0;
    fight->captureState();
    return hashFightState(fight->fightState);
}

OnlinePlay::OnlinePlay(std::unique_ptr<eng::net::EnetLink> link, netplay::Side side, int hero, int inputDelay,
                       uint64_t hostSeed, uint32_t maxFrames)
    : _link(std::move(link)),
      _side(side),
      _hero(hero),
      _inputDelay(inputDelay),
      _maxFrames(maxFrames),
      _setup(*_link, side, std::to_string(hero), hostSeed),
      _setupStartMs(nowMs()) {}

OnlinePlay::~OnlinePlay() {
    if (_sim.fight) {
        _sim.fight->setHeld(false);
        _sim.fight->release();
    }
    if (_link) _link->close(200);
}

void OnlinePlay::beforeFrame() {
    switch (_phase) {
        case Phase::Setup: {
            const auto status = _setup.tick();
            if (status == netplay::SetupExchange::Status::Done) {
                startFight();
            } else if (status == netplay::SetupExchange::Status::OpponentLeft) {
                finish("opponent left");
            } else if (_setupTimeoutMs > 0 && nowMs() - _setupStartMs > _setupTimeoutMs) {
                finish(_link->connected() ? "the other game sent no picks" : "no connection");
            }
            return;
        }
        case Phase::Intro: {
            FightScene* fight = runningFight();
            FightSnapshot probe;
            // The session starts with the fight's first frame after the intro, the same on both sides.
            if (!fight || !fight->save(probe)) {
                // The other side's fight may begin first: it hears from this one meanwhile.
                if (_setup.tick() == netplay::SetupExchange::Status::OpponentLeft) finish("opponent left");
                return;
            }
            // Kept alive while the session holds it: the player may leave it (the back key, "menu" under
            // the result) before the end is written.
            _sim.fight = fight;
            fight->retain();
            fight->setHeld(true);
            netplay::SessionOptions options;
            options.inputDelay = _inputDelay;
            // Every bit is an event of its frame: a predicted frame holds none.
            options.heldMask = 0;
            options.combine = [](uint32_t waiting, uint32_t input) {
                return input::Frame::join32(waiting, input);
            };
            _session.emplace(_sim, *_link, _side, std::move(options));
            _phase = Phase::Fight;
            [[fallthrough]];
        }
        case Phase::Fight: {
            FightScene* fight = _sim.fight;
            if (fight != runningFight()) {
                finish("left");
                return;
            }
            // This frame's local events, three to a word; more wait for the next.
            input::Frame local = _waiting;
            const input::Frame fresh = fight->takeLocalInput();
            for (int i = 0; i < fresh.count; ++i) local.push(fresh.events[i].kind, fresh.events[i].arg);
            local.flags |= fresh.flags;
            _waiting = input::Frame{};
            for (int i = 3; i < local.count; ++i) _waiting.push(local.events[i].kind, local.events[i].arg);
            std::vector<FightSim::Event> events;
            const netplay::SessionStatus status = _session->tick(local.pack32(), events);
            emit(events);
            // The fight ends with its result: once it shows, no frame comes after it (a rollback that undoes
            // the result lets the fight go on).
            _session->setEndFrame(fight->isResultShown ? _session->frame() : _maxFrames);
            if (status != netplay::SessionStatus::Running) finish(netplay::statusText(status));
            return;
        }
        case Phase::Over:
            return;
    }
}

void OnlinePlay::startFight() {
    const int remote = std::atoi(_setup.remotePicks().c_str());
    const int mine = _hero;
    versus::current() = versus::Setup{
        true, {_side == netplay::Side::P1 ? mine : remote, _side == netplay::Side::P1 ? remote : mine}, true};
    for (int32_t hero : versus::current().heroes)
        if (hero < 0 || hero > 12) {
            finish("the other game picked no hero this game has");
            return;
        }
    FightScene::playOnlineNext(static_cast<int64_t>(_setup.seed()));
    if (_fromMenus)
        flow::go(Screen::Online, Screen::Versus);
    else
        eng::Director::instance().replaceScene(FightScene::scene());
    _phase = Phase::Intro;
}

void OnlinePlay::emit(const std::vector<FightSim::Event>& events) {
    for (const FightSim::Event& event : events) {
        size_t sound = 0;
        for (const std::string& line : event.traceLines) {
            if (!line.empty())
                Trace::writeCaptured(line);
            else if (sound < event.sounds.size()) {
                const eng::AudioCall& call = event.sounds[sound++];
                eng::Audio::instance().playEffect(call.path, call.pitch, call.pan, call.gain);
            }
        }
    }
}

void OnlinePlay::finish(const std::string& outcome) {
    if (_phase == Phase::Over) return;
    _outcome = outcome;
    if (_session) {
        _frames = _session->confirmed();
        _finalHash = _session->hash();
    }
    if (_sim.fight) {
        _sim.fight->setHeld(false);
        _sim.fight->endOnline();
        // Both games say on the fight why it stopped; a fight that was left has no screen to say it on.
        if ((outcome == "desync" || outcome == "opponent left") && _sim.fight == runningFight())
            _sim.fight->showOnlineStop(outcome == "desync");
        // From now on the fight is the screen's alone, and goes with it.
        _sim.fight->release();
        _sim.fight = nullptr;
    }
    _phase = Phase::Over;
    Trace::event("online", {{"status", outcome}, {"frames", _frames}});
    if (outcome != "finished")
        eng::logPrint(eng::LogPriority::Warning, kOnlinePlayTag, "the online fight ended: %s",
                      outcome.c_str());
}

bool OnlinePlay::onFightScreen() {
    return runningFight() != nullptr;
}

std::string OnlinePlay::linkProblem() const {
    return _link ? _link->closedReason() : std::string();
}

std::string OnlinePlay::summaryLine() const {
    char hash[17];
    formatHash(_finalHash, hash);
    std::string line = "online: " + _outcome + ", frames " + std::to_string(_frames) + ", hash " + hash;
    if (_session) {
        const netplay::SessionStats& s = _session->stats();
        line += ", rollbacks " + std::to_string(s.rollbacks) + ", deepest " +
                std::to_string(s.deepestRollback) + ", frames waited " + std::to_string(s.framesWaited);
    }
    return line;
}
