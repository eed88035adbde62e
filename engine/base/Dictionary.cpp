/*
 * Boxes the keys of both dictionary kinds as objects, String for text and Int64 for integers, in
 * entry order, with the array sized up front.
 */
#include "base/Dictionary.h"

#include "base/Value.h"

namespace stage {

template <>
Array* BasicDictionary<std::string>::allKeys() const {
    Array* keys = Array::createWithCapacity(entries_.size());
    for (const auto& e : entries_) keys->addObject(String::create(e.first));
    return keys;
}

template <>
Array* BasicDictionary<std::int64_t>::allKeys() const {
    Array* keys = Array::createWithCapacity(entries_.size());
    for (const auto& e : entries_) keys->addObject(Int64::create(e.first));
    return keys;
}

}  // namespace stage
