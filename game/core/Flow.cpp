// Flow: the installed builder and the scene change.
#include "game/core/Flow.h"

#include "engine/director/Director.h"
#include "engine/log/Log.h"

namespace flow {

namespace {
// Holds one function pointer that go asks for the next scene before handing it to the Director, so
// install has to come first.
Builder gBuilder = nullptr;
}  // namespace

void install(Builder builder) {
    gBuilder = builder;
}

bool installed() {
    return gBuilder != nullptr;
}

void go(Screen from, Screen to) {
    if (!gBuilder) {
        eng::logPrint(eng::LogPriority::Error, "flow", "no flow installed: screen %d cannot lead to %d",
                      static_cast<int>(from), static_cast<int>(to));
        return;
    }
    // A null scene from the builder leaves the running scene in place.
    if (eng::Scene* next = gBuilder(from, to)) eng::Director::instance().replaceScene(next);
}

}  // namespace flow
