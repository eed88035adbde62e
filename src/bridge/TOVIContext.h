#pragma once

// The objects the game keeps one of (the match controller, the scene
// controller, the catalogues, the random source) live in one context, so
// that a test or a host can throw them all away and start again. Each
// sharedX() asks the current context for its one object, made on first
// request as before. A phone keeps the process's own context for good.
//
// The context knows nothing of the types it holds: each layer asks for its
// own, so the context sits in the lowest layer that the others all link.

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <type_traits>
#include <vector>

#include "base/Ref.h"

class TOVIContext {
public:
    TOVIContext() = default;
    // Destroys what it still holds (reset()); if it is still installed, the
    // process's own context becomes current.
    ~TOVIContext();
    TOVIContext(const TOVIContext&) = delete;
    TOVIContext& operator=(const TOVIContext&) = delete;

    // The context in use: the installed one, else the process's own, made on
    // first use and kept until the process ends.
    static TOVIContext& current();
    // Makes `context` current (null: the process's own again); returns the
    // previously installed one (null when none was).
    static TOVIContext* install(TOVIContext* context);

    // Destroys every object this context made, newest first, and forgets
    // them: the next request of each makes a fresh one. Objects that are
    // engine references are first taken off the scheduler and the
    // notification center (both hold them beyond the context), then
    // released. Not to be called while another thread uses the context.
    void reset();

    // This context's one T: made by `make()` (a T* it hands over) on the
    // first request. A stage::Ref is released at reset, anything else
    // deleted. A null from `make` is handed back and not kept.
    template <class T, class Make>
    T* get(Make make);

    // This context's T if it has made one; never makes it.
    template <class T>
    T* find() const {
        return static_cast<T*>(slots_[slotOf<T>()].load(std::memory_order_acquire));
    }

    // How many objects the context holds now.
    std::size_t size() const;

private:
    using Destroy = void (*)(void*);
    struct Made {
        std::size_t slot;
        void* object;
        Destroy destroy;
    };

    // Room for every type that asks; a new type beyond it is a build fault,
    // reported at its first request.
    static constexpr std::size_t kSlots = 64;

    static std::size_t newSlot();
    template <class T>
    static std::size_t slotOf() {
        static const std::size_t slot = newSlot();
        return slot;
    }
    template <class T>
    static void destroy(void* object) {
        T* typed = static_cast<T*>(object);
        if constexpr (std::is_base_of<stage::Ref, T>::value) {
            leaveEngine(typed);
            typed->release();
        } else {
            delete typed;
        }
    }
    static void leaveEngine(stage::Ref* object);
    void keep(std::size_t slot, void* object, Destroy drop);

    std::array<std::atomic<void*>, kSlots> slots_{};
    // In the order they were made.
    std::vector<Made> made_;
    // Held while an object is made (its init may ask for others) and while
    // the context resets.
    mutable std::recursive_mutex mutex_;
};

template <class T, class Make>
T* TOVIContext::get(Make make) {
    const std::size_t slot = slotOf<T>();
    if (void* existing = slots_[slot].load(std::memory_order_acquire))
        return static_cast<T*>(existing);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (void* existing = slots_[slot].load(std::memory_order_acquire))
        return static_cast<T*>(existing);
    T* object = make();
    if (object) keep(slot, object, &destroy<T>);
    return object;
}
