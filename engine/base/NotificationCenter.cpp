/*
 * Keeps a list of observers and calls the matching ones directly from postNotification, on the
 * poster's stack. Each observer is shared between the list and the snapshots of posts in progress,
 * and its removed flag carries a removal from one to the other. The list has no lock, so calls
 * from different threads must not overlap.
 */
#include "base/NotificationCenter.h"

#include <algorithm>

namespace stage {

NotificationCenter* NotificationCenter::sharedNotificationCenter() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* object) {
    if (!target || !selector) return;
    // The closure holds the bare target pointer, which is why the target must unregister before it
    // dies.
    addObserver(
        target, name, [target, selector](Ref* sender) { (target->*selector)(sender); }, object);
}

void NotificationCenter::addObserver(Ref* target, const std::string& name,
                                     std::function<void(Ref*)> callback, Ref* object) {
    if (!target || !callback) return;
    for (const auto& o : observers_) {
        // The first registration stands: a repeat with another object filter or callback changes
        // nothing.
        if (!o->removed && o->target == target && o->name == name) return;
    }
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->name = name;
    observer->object = object;
    observer->callback = std::move(callback);
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name && !(*it)->removed) {
            (*it)->removed = true;
            // The flag was set first because a running post may still hold this observer in its
            // snapshot. Erasing invalidates the iterator, so the loop must end here.
            observers_.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    for (auto& o : observers_) {
        if (o->target == target && !o->removed) {
            o->removed = true;
            ++removed;
        }
    }
    // Flagging first and compacting in one pass keeps the remaining observers in the order they
    // were added.
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                     observers_.end());
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A snapshot keeps iteration valid while observers add or remove observers;
    // the shared flag tells us who was removed meanwhile.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : observers_) {
        if (o->name == name) snapshot.push_back(o);
    }
    for (const auto& o : snapshot) {
        if (o->removed) continue;
        // The filter applies only when both sides name an object: an observer for A hears posts
        // with A or with none, but not those with B.
        if (o->object && object && o->object != object) continue;
        // Copy: the call-back may remove this observer and free its closure.
        std::function<void(Ref*)> callback = o->callback;
        callback(object);
    }
}

std::size_t NotificationCenter::observerCount() const {
    return observers_.size();
}

}  // namespace stage
