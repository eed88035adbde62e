#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace stage {

using SEL_CallFuncO = void (Ref::*)(Ref*);
// A qualified member name; &(Class::member) would not be a member pointer.
#define callfuncO_selector(SEL) \
    static_cast<::stage::SEL_CallFuncO>(&SEL)  // NOLINT(bugprone-macro-parentheses)

// Synchronous notifications by name. Observers are not retained; a target must
// remove itself before it dies (removeAllObservers in its destructor or onExit).
class NotificationCenter {
public:
    static NotificationCenter* sharedNotificationCenter();

    // `object` filters: when set, only posts with that object or with none reach
    // the observer. Adding the same target+name twice is ignored.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                     Ref* object = nullptr);
    void addObserver(Ref* target, const std::string& name, std::function<void(Ref*)> callback,
                     Ref* object = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(Ref* target);

    // Observers run in the order they were added. Observers removed during the
    // post are not called afterwards; observers added during it wait for the
    // next post.
    void postNotification(const std::string& name, Ref* object = nullptr);

    std::size_t observerCount() const;

private:
    struct Observer {
        Ref* target;
        std::string name;
        Ref* object;
        std::function<void(Ref*)> callback;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace stage
