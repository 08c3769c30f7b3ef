// Runs actions one after another; zero-length actions run in the frame their turn comes, so a
// callback after a move runs in the move's last frame.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class Sequence : public FiniteTimeAction {
public:
    // Null entries are skipped. Retains the actions.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override;
    void stop() override;
    // The reversed actions in reverse order, or nullptr when one of them has no reverse.
    FiniteTimeAction* reverse() const override;

    ~Sequence() override;

protected:
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    // Starts and runs zero-length actions from the current index; false if the target went away.
    bool runInstants();

    std::vector<FiniteTimeAction*> _actions;
    size_t _index = 0;
    bool _currentStarted = false;
};

}  // namespace eng
