#include "bridge/TOVIContext.h"

#include <cstdlib>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "core/Director.h"

namespace {
std::atomic<TOVIContext*> gInstalled{nullptr};
std::atomic<std::size_t> gNextSlot{0};
}  // namespace

TOVIContext::~TOVIContext() {
    reset();
    // Gone while installed: the process's own context is current again
    // rather than a dangling one.
    TOVIContext* self = this;
    gInstalled.compare_exchange_strong(self, nullptr);
}

TOVIContext& TOVIContext::current() {
    if (TOVIContext* installed = gInstalled.load()) return *installed;
    // Never destroyed: objects of the process's own context may be asked for
    // until the very end.
    static TOVIContext* own = new TOVIContext();
    return *own;
}

TOVIContext* TOVIContext::install(TOVIContext* context) {
    return gInstalled.exchange(context);
}

std::size_t TOVIContext::newSlot() {
    const std::size_t slot = gNextSlot.fetch_add(1);
    if (slot >= kSlots) {
        stage::log("TOVIContext: more than %zu kinds of shared object; raise kSlots", kSlots);
        std::abort();
    }
    return slot;
}

void TOVIContext::keep(std::size_t slot, void* object, Destroy drop) {
    made_.push_back({slot, object, drop});
    slots_[slot].store(object, std::memory_order_release);
}

void TOVIContext::reset() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Newest first: an object may use those made before it while it goes.
    // One that a destructor asks for again is made afresh and goes too.
    while (!made_.empty()) {
        Made last = made_.back();
        made_.pop_back();
        slots_[last.slot].store(nullptr, std::memory_order_release);
        last.destroy(last.object);
    }
}

std::size_t TOVIContext::size() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return made_.size();
}

void TOVIContext::leaveEngine(stage::Ref* object) {
    stage::Director::sharedDirector()->getScheduler()->unscheduleAllForTarget(object);
    stage::NotificationCenter::sharedNotificationCenter()->removeAllObservers(object);
}
