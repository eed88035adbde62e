#include "base/Ref.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace stage {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a destroyed object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a destroyed object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

struct AutoreleasePool::Impl {
    std::vector<Ref*> objects;
};

// The stack of pools: a base pool that lives for the process, plus any nested
// RAII pools.
struct PoolStack {
    std::vector<AutoreleasePool*> pools;
    static PoolStack& get() {
        static PoolStack stack;
        return stack;
    }
    AutoreleasePool& top() {
        if (pools.empty()) {
            // Never destroyed: objects still pending at exit belong to singletons
            // or to the last frame, and releasing them during static destruction
            // would run destructors against already-destroyed globals.
            static AutoreleasePool* base = new AutoreleasePool(false);
            pools.push_back(base);
        }
        return *pools.back();
    }
};

AutoreleasePool& AutoreleasePool::current() {
    return PoolStack::get().top();
}

AutoreleasePool::AutoreleasePool(bool pushed) : impl_(new Impl), pushed_(pushed) {}

AutoreleasePool::AutoreleasePool() : impl_(new Impl), pushed_(true) {
    PoolStack::get().top();  // make sure the base pool sits below
    PoolStack::get().pools.push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    if (pushed_) {
        auto& pools = PoolStack::get().pools;
        auto it = std::find(pools.begin(), pools.end(), this);
        if (it != pools.end()) pools.erase(it);
    }
    delete impl_;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) impl_->objects.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects (destructors building results):
    // keep draining until the pool stays empty.
    while (!impl_->objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(impl_->objects);
        for (Ref* object : batch) object->release();
    }
}

std::size_t AutoreleasePool::size() const {
    return impl_->objects.size();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(impl_->objects.begin(), impl_->objects.end(), object) != impl_->objects.end();
}

}  // namespace stage
