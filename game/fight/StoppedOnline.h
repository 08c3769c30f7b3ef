// The message over an online fight that stopped before its result: a desync or a silent opponent.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Widget;
}

// Added by the fight as its own child, over the frozen fight; swallows every touch. "menu" (and the
// fight's back key) leaves for the main menu.
class StoppedOnline : public eng::Layer {
public:
    enum class Why { Desync, OpponentLeft };
    static StoppedOnline* create(Why why);
    bool init() override;
    Why why() const { return _why; }

    eng::Widget* rootWidget = nullptr;

protected:
    StoppedOnline() = default;

private:
    Why _why = Why::Desync;
};
