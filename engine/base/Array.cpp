/*
 * Implements an ordered list of reference-counted pointers on top of a vector. Adding, inserting
 * or replacing retains the new object before it is stored, and dropped objects are released only
 * after the vector has let go of them, so code run by a release sees a consistent array. Null
 * objects are ignored on the way in, so elements are non-null and a null answer means an index out
 * of range.
 */
#include "base/Array.h"

#include <algorithm>
#include <utility>

namespace stage {

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(std::size_t capacity) {
    Array* a = create();
    a->items_.reserve(capacity);
    return a;
}

Array* Array::createWithArray(const Array* other) {
    Array* a = create();
    if (other) a->addObjectsFromArray(other);
    return a;
}

Array::~Array() {
    removeAllObjects();
}

Ref* Array::objectAtIndex(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

Ref* Array::lastObject() const {
    return items_.empty() ? nullptr : items_.back();
}

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    items_.push_back(object);
}

void Array::addObjectsFromArray(const Array* other) {
    if (!other || other == this) {
        if (other == this) {
            // Appending to items_ while looping over it would invalidate the iterators, so the
            // loop runs over a copy: [a, b] becomes [a, b, a, b].
            std::vector<Ref*> copy = items_;
            for (Ref* o : copy) addObject(o);
        }
        return;
    }
    items_.reserve(items_.size() + other->items_.size());
    for (Ref* o : other->items_) addObject(o);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    object->retain();
    if (index >= items_.size()) {
        items_.push_back(object);
    } else {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
}

void Array::replaceObjectAtIndex(std::size_t index, Ref* object) {
    if (!object || index >= items_.size()) return;
    // Retained before the old one is released, so that replacing an element with itself cannot
    // drop its last reference.
    object->retain();
    Ref* old = items_[index];
    items_[index] = object;
    old->release();
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) return;
    Ref* old = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    old->release();
}

void Array::removeObject(Ref* object) {
    // A missing object gives npos, the largest size_t, which the range check there rejects, so
    // nothing is removed.
    removeObjectAtIndex(indexOfObject(object));
}

void Array::removeLastObject() {
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    // Detach first: a destructor run by a release may look at this array.
    std::vector<Ref*> old;
    old.swap(items_);
    for (Ref* o : old) o->release();
}

void Array::exchangeObjectAtIndex(std::size_t a, std::size_t b) {
    if (a < items_.size() && b < items_.size()) std::swap(items_[a], items_[b]);
}

std::size_t Array::indexOfObject(const Ref* object) const {
    auto it = std::find(items_.begin(), items_.end(), object);
    return it == items_.end() ? npos : static_cast<std::size_t>(it - items_.begin());
}

}  // namespace stage
