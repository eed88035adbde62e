#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"

namespace stage {

// Keyed container that holds one reference to each value and iterates in
// insertion order (replacing a value keeps its place).
template <class Key>
class BasicDictionary : public Ref {
public:
    using Entry = std::pair<Key, Ref*>;

    static BasicDictionary* create() {
        auto* d = new BasicDictionary();
        d->autorelease();
        return d;
    }

    ~BasicDictionary() override { removeAllObjects(); }

    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    Ref* objectForKey(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].second;
    }
    template <class T>
    T* get(const Key& key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }

    // A null value removes the key.
    void setObject(Ref* object, const Key& key) {
        if (!object) {
            removeObjectForKey(key);
            return;
        }
        auto it = index_.find(key);
        if (it != index_.end()) {
            Ref*& slot = entries_[it->second].second;
            object->retain();
            slot->release();
            slot = object;
            return;
        }
        object->retain();
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, object);
    }

    void removeObjectForKey(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        std::size_t pos = it->second;
        Ref* old = entries_[pos].second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (std::size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        old->release();
    }

    void removeAllObjects() {
        std::vector<Entry> old;
        old.swap(entries_);
        index_.clear();
        for (auto& e : old) e.second->release();
    }

    std::vector<Key> keys() const {
        std::vector<Key> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }
    // Keys as boxed objects (String or Integer), in insertion order.
    Array* allKeys() const;

    using const_iterator = typename std::vector<Entry>::const_iterator;
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

protected:
    BasicDictionary() = default;

private:
    std::vector<Entry> entries_;
    std::unordered_map<Key, std::size_t> index_;
};

using Dictionary = BasicDictionary<std::string>;
using IntDictionary = BasicDictionary<std::int64_t>;

template <>
Array* BasicDictionary<std::string>::allKeys() const;
template <>
Array* BasicDictionary<std::int64_t>::allKeys() const;

}  // namespace stage
