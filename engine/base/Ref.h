#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace stage {

// Base of every engine and game object: an intrusive reference count.
// A new object starts with one reference owned by its creator; factories hand
// that reference to the autorelease pool so callers get a borrowed pointer.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned int retainCount() const { return refCount_; }

    // Per-frame hook used by Scheduler::scheduleUpdateForTarget.
    virtual void update(float dt) { (void)dt; }

protected:
    Ref() = default;

private:
    unsigned int refCount_ = 1;
};

// Releases every object it was given when drained. The director drains the
// current pool at the end of each frame; tests may drain it directly.
class AutoreleasePool {
public:
    // The innermost pool; one is always present.
    static AutoreleasePool& current();
    // Pushes a nested pool (RAII); objects autoreleased meanwhile go to it and
    // are released when it goes out of scope.
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    void drain();
    std::size_t size() const;
    bool contains(const Ref* object) const;

private:
    struct Impl;
    Impl* impl_;
    bool pushed_;
    explicit AutoreleasePool(bool pushed);
    friend struct PoolStack;
};

template <class T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

inline void safeRetain(Ref* p) {
    if (p) p->retain();
}

// Retaining assignment for object properties: retains the new value first so
// that assigning an object to itself is safe, then releases the old one.
template <class T, class U>
inline void assignRetained(T*& field, U* value) {
    if (value) value->retain();
    if (field) field->release();
    field = value;
}

// Two-phase creation: construct, run an initialiser, autorelease; none when the
// initialiser fails.
template <class T, class... Args>
T* createWithInit(bool (T::*init)(Args...), std::decay_t<Args>... args) {
    T* object = new (std::nothrow) T();
    if (object && (object->*init)(std::move(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Owning smart pointer for C++ code that keeps objects outside the engine's
// containers (e.g. in std::vector). Holds one reference.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { safeRetain(p_); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : p_(o.p_) { safeRetain(p_); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { safeRelease(p_); }
    RefPtr& operator=(const RefPtr& o) {
        if (this != &o) assignRetained(p_, o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            safeRelease(p_);
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        assignRetained(p_, p);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    bool operator!=(const T* p) const { return p_ != p; }

private:
    T* p_ = nullptr;
};

}  // namespace stage

// Declares `static T* create()` running `bool init()`.
#define STAGE_CREATE_FUNC(T)                         \
    static T* create() {                             \
        return ::stage::createWithInit<T>(&T::init); \
    }
