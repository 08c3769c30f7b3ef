// Repeats an action until it is stopped; the next round starts the frame after one ends.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class Forever : public Action {
public:
    // nullptr when `action` is null. Retains the action.
    static Forever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override { return false; }
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

    ~Forever() override;

protected:
    bool initWithAction(FiniteTimeAction* action);

    FiniteTimeAction* _inner = nullptr;
};

}  // namespace eng
