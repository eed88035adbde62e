#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"
#include "base/Value.h"

namespace stage {

// Keyed container that holds one reference to each value and iterates in
// insertion order. Setting a key again moves it to the end, so a later record
// with the same key also comes later in the order.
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
    // The text stored under the key; the empty text when the key is missing or
    // holds something else. Never null.
    const String* valueForKey(const Key& key) const {
        if (const String* s = get<String>(key)) return s;
        return emptyString();
    }

    // A null value removes the key.
    void setObject(Ref* object, const Key& key) {
        if (!object) {
            removeObjectForKey(key);
            return;
        }
        object->retain();
        // Released only once the entry is in place: it may own the new value.
        Ref* old = nullptr;
        auto it = index_.find(key);
        if (it != index_.end()) {
            old = entries_[it->second].second;
            eraseEntry(it);
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, object);
        if (old) old->release();
    }

    void removeObjectForKey(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        Ref* old = entries_[it->second].second;
        eraseEntry(it);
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
    using IndexIterator = typename std::unordered_map<Key, std::size_t>::iterator;
    // Drops the entry without releasing its value.
    void eraseEntry(IndexIterator it) {
        std::size_t pos = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (std::size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    }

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
