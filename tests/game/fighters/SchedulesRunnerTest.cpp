// A node's timers as data call, frame by frame and in order, where the engine's keyed schedules of a node
// call: per frame and at intervals, started between frames and from inside a call, started again while they
// run, stopped by themselves or by another call in the same frame, stopped and started in one call, and
// through a pause of the node; and the same when a host runs the runner in place of its own schedule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/FrameTime.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"
#include "game/fighters/SchedulesRunner.h"

namespace {

// One way of running a node's timers; the case's script drives both the same way.
class Timers {
public:
    virtual ~Timers() = default;
    virtual void start(int32_t key, float interval) = 0;
    virtual void stop(int32_t key) = 0;

    eng::Node* node = nullptr;
    std::vector<std::pair<uint64_t, int32_t>> calls;  // (frame, key)
    // What a call does (its `nth` call of that key, from 1).
    std::function<void(Timers&, int32_t key, int nth)> onCall;
    int count = 0;  // a count the calls share, as the computer's two walks do

protected:
    void called(int32_t key) {
        calls.emplace_back(eng::Scheduler::instance().frameCount(), key);
        int nth = 0;
        for (const auto& c : calls) nth += c.second == key ? 1 : 0;
        if (onCall) onCall(*this, key, nth);
    }
};

class EngineTimers final : public Timers {
public:
    void start(int32_t key, float interval) override {
        node->schedule([this, key](float) { called(key); }, "k" + std::to_string(key), interval);
    }
    void stop(int32_t key) override { node->unschedule("k" + std::to_string(key)); }
};

// A node that knows the timers it runs.
class TimersNode final : public eng::Node {
public:
    Timers* timers = nullptr;
};

class DataTimers final : public Timers {
public:
    void start(int32_t key, float interval) override { runner().start(key, interval); }
    void stop(int32_t key) override { runner().stop(key); }
    SchedulesRunner& runner() {
        if (!_runner)
            _runner = std::make_unique<SchedulesRunner>(node, [](eng::Node* self, int32_t key) {
                static_cast<DataTimers*>(static_cast<TimersNode*>(self)->timers)->called(key);
            });
        return *_runner;
    }

private:
    std::unique_ptr<SchedulesRunner> _runner;
};

// The runner run by a host, as the fight runs its fighters' runners: a step in every frame from the one after
// the runner became needed in, not while the node is paused, from a schedule the host made first.
class HostedTimers final : public Timers, public SchedulesRunner::Host {
public:
    void start(int32_t key, float interval) override { runner().start(key, interval); }
    void stop(int32_t key) override { runner().stop(key); }
    void runnerNeeded(SchedulesRunner&, bool needed) override {
        if (needed && !_needed) _firstFrame = eng::Scheduler::instance().currentFrame() + 1;
        _needed = needed;
    }
    void step() {
        if (_needed && eng::Scheduler::instance().frameCount() >= _firstFrame && !node->isPaused())
            runner().step();
    }
    SchedulesRunner& runner() {
        if (!_runner) {
            _runner = std::make_unique<SchedulesRunner>(node, [](eng::Node* self, int32_t key) {
                static_cast<HostedTimers*>(static_cast<TimersNode*>(self)->timers)->called(key);
            });
            _runner->runBy(this);
        }
        return *_runner;
    }

private:
    std::unique_ptr<SchedulesRunner> _runner;
    bool _needed = false;
    uint64_t _firstFrame = 0;
};

struct Case {
    const char* name;
    // Between frames: what the input of frame `f` does.
    std::function<void(Timers&, int f)> input;
    std::function<void(Timers&, int32_t key, int nth)> onCall;
};

constexpr float kSlide = 0.15f;  // an interval of several frames, as the slide's step has

const Case kCases[] = {
    {"one per frame and one at an interval, stopped later",
     [](Timers& t, int f) {
         if (f == 1) t.start(0, 0);
         if (f == 3) t.start(1, kSlide);
         if (f == 30) t.stop(0);
         if (f == 40) t.stop(1);
     },
     nullptr},
    {"a timer started again while it runs keeps its count and takes the new interval",
     [](Timers& t, int f) {
         if (f == 1) t.start(0, kSlide);
         if (f == 5 || f == 6) t.start(0, kSlide);
         if (f == 20) t.start(0, 0);
     },
     nullptr},
    {"a timer that stops itself, then one started from its last call",
     [](Timers& t, int f) {
         if (f == 2) t.start(0, 0);
     },
     [](Timers& t, int32_t key, int nth) {
         if (key == 0 && nth == 5) {
             t.stop(0);
             t.start(1, 0);  // first called in the next frame
         }
         if (key == 1 && nth == 3) {
             t.stop(1);
             t.start(1, 0);  // the same key again, from the next frame on
         }
         if (key == 1 && nth == 6) t.stop(1);
     }},
    {"a call stops a later timer of the same frame, and an earlier one",
     [](Timers& t, int f) {
         if (f == 1) {
             t.start(0, 0);
             t.start(1, 0);
             t.start(2, 0);
         }
         if (f == 25) t.start(0, 0);
     },
     [](Timers& t, int32_t key, int nth) {
         if (key == 1 && nth == 4) t.stop(2);  // not called in this frame any more
         if (key == 1 && nth == 6) t.stop(0);  // already called in it
         if (key == 1 && nth == 10) t.stop(1);
     }},
    {"two walks on one count, the first to see it past the end stops",
     [](Timers& t, int f) {
         if (f == 1) t.start(0, 0);
         if (f == 8) t.start(1, 0);
     },
     [](Timers& t, int32_t key, int) {
         if (++t.count > 12) {
             t.stop(key);
             t.count = 0;
         }
     }},
    {"a pause of the node holds every count; the resume goes on where it stopped",
     [](Timers& t, int f) {
         if (f == 1) t.start(0, kSlide);
         if (f == 2) t.start(1, 0);
         if (f == 11) t.node->pause();
         if (f == 18) t.node->resume();
         if (f == 19) t.node->pause();
         if (f == 20) t.start(2, 0);  // started while paused
         if (f == 24) t.node->resume();
     },
     nullptr},
    {"a call that pauses the node leaves the rest of its frame",
     [](Timers& t, int f) {
         if (f == 1) {
             t.start(0, 0);
             t.start(1, 0);
         }
         if (f == 12) t.node->resume();
     },
     [](Timers& t, int32_t key, int nth) {
         if (key == 0 && nth == 5) t.node->pause();
     }},
    {"every timer stopped, then started anew in the same frame's input",
     [](Timers& t, int f) {
         if (f == 1) t.start(0, kSlide);
         if (f == 10) {
             t.stop(0);
             t.start(1, 0);
             t.start(0, kSlide);
         }
     },
     nullptr},
};

eng::Node* makeNode(Timers* timers) {
    auto* node = new TimersNode();
    node->init();
    node->timers = timers;
    return node;  // held by the case until it ends
}

TEST(SchedulesRunner, CallsWhereTheEnginesSchedulesCall) {
    eng::Scheduler& scheduler = eng::Scheduler::instance();
    for (const Case& c : kCases) {
        EngineTimers engine;
        DataTimers data;
        HostedTimers hosted;
        Timers* all[3] = {&engine, &data, &hosted};
        for (Timers* t : all) {
            t->node = makeNode(t);
            t->onCall = c.onCall;
        }
        eng::Node* host = makeNode(nullptr);
        host->schedule([&hosted](float) { hosted.step(); }, "host");
        for (int f = 1; f <= 48; ++f) {
            for (Timers* t : all) c.input(*t, f);
            scheduler.update(eng::FRAME_DT);
            scheduler.endFrame();
        }
        const uint64_t first = scheduler.frameCount() - 47;
        auto relative = [first](const Timers& t) {
            std::vector<std::pair<uint64_t, int32_t>> out;
            for (const auto& call : t.calls) out.emplace_back(call.first - first + 1, call.second);
            return out;
        };
        EXPECT_FALSE(engine.calls.empty()) << c.name;
        EXPECT_EQ(relative(data), relative(engine)) << c.name;
        EXPECT_TRUE(data.runner().schedules().empty() == !data.node->isScheduled(SchedulesRunner::kKey))
            << c.name << ": the runner is scheduled exactly while a timer runs";
        EXPECT_EQ(relative(hosted), relative(engine)) << c.name << ", run by a host";
        EXPECT_FALSE(hosted.node->isScheduled(SchedulesRunner::kKey))
            << c.name << ": a hosted runner scheduled itself";
        for (Timers* t : all) {
            t->node->unscheduleAll();
            t->node->release();
        }
        host->unscheduleAll();
        host->release();
    }
}

}  // namespace
