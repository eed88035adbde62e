#pragma once

#include <cstddef>
#include <vector>

#include "base/Ref.h"

namespace stage {

// Ordered container of objects; holds one reference to each element.
class Array : public Ref {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    // A shallow copy: the same elements, each retained once more. Iterate a copy
    // when the loop body may remove elements from the original.
    static Array* createWithArray(const Array* other);

    ~Array() override;

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Out-of-range indices answer none.
    Ref* objectAtIndex(std::size_t index) const;
    Ref* lastObject() const;
    template <class T>
    T* at(std::size_t index) const {
        return dynamic_cast<T*>(objectAtIndex(index));
    }

    void addObject(Ref* object);
    void addObjectsFromArray(const Array* other);
    // Index past the end appends.
    void insertObject(Ref* object, std::size_t index);
    void replaceObjectAtIndex(std::size_t index, Ref* object);
    void removeObjectAtIndex(std::size_t index);
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeLastObject();
    void removeAllObjects();
    void exchangeObjectAtIndex(std::size_t a, std::size_t b);

    std::size_t indexOfObject(const Ref* object) const;
    bool containsObject(const Ref* object) const { return indexOfObject(object) != npos; }

    using const_iterator = std::vector<Ref*>::const_iterator;
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<Ref*>& data() const { return items_; }

private:
    Array() = default;
    std::vector<Ref*> items_;
};

}  // namespace stage
