#pragma once

#include <new>

// Two-phase creation for classes whose initialiser lives in a base class:
// constructs, runs `init` on the new object, autoreleases; none on failure.
template <class T, class Init>
T* createInitialised(Init&& init) {
    T* object = new (std::nothrow) T();
    if (object && init(*object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}
