#pragma once

#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace stage {

class Action;
class Node;

// Steps running actions in the order they were added. Holds a reference to
// each action and its target while it runs. Safe against actions and
// call-backs that stop themselves, stop everything, or remove their target
// during a step.
class ActionManager : public Ref {
public:
    static ActionManager* create();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActionsInTarget(Node* target) const;
    std::size_t numberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt) override;

private:
    ActionManager() = default;
    struct Entry {
        Action* action;  // null once removed (compacted after the step)
        Node* target;
        bool paused;
    };
    void removeAt(std::size_t index);
    void compact();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, int> counts_;  // live entries per target
    bool stepping_ = false;
    bool needsCompact_ = false;
};

}  // namespace stage
