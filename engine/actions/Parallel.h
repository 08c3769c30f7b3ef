// Runs actions at the same time; done when the longest is done.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class Parallel : public FiniteTimeAction {
public:
    // Null entries are skipped. Retains the actions.
    static Parallel* create(std::initializer_list<FiniteTimeAction*> actions);
    static Parallel* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override;
    void stop() override;
    FiniteTimeAction* reverse() const override;

    ~Parallel() override;

protected:
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

}  // namespace eng
