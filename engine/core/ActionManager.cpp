/*
 * Keeps a list of running actions, each tied to a node, and advances them by the frame time.
 * Adding retains both objects, and removal releases them, so an entry keeps its pair alive until
 * it ends. Removal first only empties the slot; the vector is compacted once no step is in
 * progress, which keeps indexes valid while call-backs add or remove actions. A per-target count
 * runs alongside the list and lets lookups by target return early.
 */
#include "core/ActionManager.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Action.h"
#include "core/Node.h"

namespace stage {

ActionManager* ActionManager::create() {
    auto* m = new ActionManager();
    m->autorelease();
    return m;
}

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: no action or no target");
        return;
    }
    for (const Entry& e : entries_) {
        if (e.action == action) {
            log("ActionManager::addAction: the action is already running");
            return;
        }
    }
    action->retain();
    target->retain();
    auto it = counts_.find(target);
    // The target's current state wins over the argument: adding with paused = false to a node
    // whose actions are paused stores the new entry as paused.
    if (it != counts_.end()) {
        // A target's entries share one paused state.
        for (const Entry& e : entries_)
            if (e.action && e.target == target) {
                paused = e.paused;
                break;
            }
        ++it->second;
    } else {
        counts_.emplace(target, 1);
    }
    entries_.push_back({action, target, paused});
    // Started last, once the entry and count exist, so code run by the start already finds the
    // action registered.
    action->startWithTarget(target);
}

void ActionManager::removeAt(std::size_t index) {
    Entry& e = entries_[index];
    if (!e.action) return;
    Action* action = e.action;
    Node* target = e.target;
    // Cleared before stop() so that a nested removal of the same action finds an empty slot and
    // returns, rather than releasing twice. The locals are used from here on, since stop() may
    // grow the vector and leave e dangling.
    e.action = nullptr;
    needsCompact_ = true;
    // A running action stopped from outside still gets its stop (a blink
    // restores visibility, a sequence stops its current child).
    if (action->getTarget()) action->stop();
    auto it = counts_.find(target);
    // Erased at zero, so a target's presence in the map means it has entries: with two actions,
    // the first removal leaves 1 and the second drops the key.
    if (it != counts_.end() && --it->second == 0) counts_.erase(it);
    action->release();
    target->release();
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.action == nullptr; }),
                   entries_.end());
    needsCompact_ = false;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action) {
            removeAt(i);
            break;
        }
    }
    if (!stepping_) compact();
}

// Removes just the earliest added match; a second action with the same tag keeps running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!counts_.count(target)) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.action && e.target == target && e.action->getTag() == tag) {
            removeAt(i);
            break;
        }
    }
    if (!stepping_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || !counts_.count(target)) return;
    // The entries may hold the last references to the node, and the loop still compares against it
    // after releasing them.
    target->retain();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].action && entries_[i].target == target) removeAt(i);
    if (!stepping_) compact();
    target->release();
}

void ActionManager::removeAllActions() {
    for (std::size_t i = 0; i < entries_.size(); ++i) removeAt(i);
    if (!stepping_) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (!counts_.count(target)) return nullptr;
    for (const Entry& e : entries_)
        if (e.action && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto it = counts_.find(target);
    return it == counts_.end() ? 0 : static_cast<std::size_t>(it->second);
}

std::size_t ActionManager::numberOfRunningActions() const {
    // Counted by hand because entries_.size() includes slots emptied during a step.
    std::size_t n = 0;
    for (const Entry& e : entries_)
        if (e.action) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (!counts_.count(target)) return;
    for (Entry& e : entries_)
        if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (!counts_.count(target)) return;
    for (Entry& e : entries_)
        if (e.target == target) e.paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    for (const Entry& e : entries_)
        if (e.action && e.target == target) return e.paused;
    return false;
}

void ActionManager::update(float dt) {
    if (stepping_) return;
    stepping_ = true;
    // A call-back may drop the manager's last outside reference, yet its members are still used
    // after the loop.
    retain();
    // Actions added during this pass start stepping next frame.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.action || e.paused) continue;
        // The step may stop this action, every action, or destroy the target's
        // other owners: keep both alive until we are done with them.
        Action* action = e.action;
        Node* target = e.target;
        action->retain();
        target->retain();
        action->step(dt);
        // The vector may have grown: look the entry up by index again.
        if (entries_[i].action == action && action->isDone()) {
            // stop() clears the action's target, so removeAt() does not stop it a second time.
            action->stop();
            removeAt(i);
        }
        action->release();
        target->release();
    }
    stepping_ = false;
    compact();
    release();
}

}  // namespace stage
