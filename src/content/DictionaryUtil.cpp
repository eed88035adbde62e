/*
 * Reads typed values out of text dictionaries and copies JSON documents into nested dictionaries.
 * The readers share one lookup that covers a null dictionary, then leave the conversion to the
 * String they get back. The JSON copy walks the document with its own work stack, pairing each
 * value with the dictionary it belongs in, so that named objects open a new level while arrays and
 * nameless objects stay on the current one.
 */
#include "content/DictionaryUtil.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "json/cwjson.h"

namespace {
// The readers dereference the result unchecked, so a null dictionary gives emptyString() and not
// null.
const stage::String* textAt(const stage::Dictionary* dict, const std::string& key) {
    return dict ? dict->valueForKey(key) : stage::emptyString();
}

// A JSON number as an int: clamped, NaN reads 0.
int wholeNumber(double value) {
    // NaN is the only value unequal to itself; it would slip past both range tests below and reach
    // a cast that is undefined for it.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

bool DictionaryUtil::keyExists(const stage::Dictionary* dict, const std::string& key) {
    return dict && dict->objectForKey(key) != nullptr;
}

double DictionaryUtil::doubleFromString(const stage::Dictionary* dict, const std::string& key) {
    return textAt(dict, key)->doubleValue();
}

int DictionaryUtil::integerFromString(const stage::Dictionary* dict, const std::string& key) {
    return textAt(dict, key)->intValue();
}

bool DictionaryUtil::boolFromString(const stage::Dictionary* dict, const std::string& key) {
    return textAt(dict, key)->boolValue();
}

std::string DictionaryUtil::stringFromString(const stage::Dictionary* dict,
                                             const std::string& key) {
    return textAt(dict, key)->getString();
}

std::string DictionaryUtil::LongLongToString(long long value) {
    return std::to_string(value);
}

std::string DictionaryUtil::IntToString(int value) {
    return std::to_string(value);
}

void DictionaryUtil::loadMultiLevelDictionary(cwjson::Value* value, stage::Dictionary* dictionary) {
    if (!value || !dictionary) return;
    // Depth-first in document order, with an explicit stack: host documents may
    // nest deeper than the call stack allows.
    std::vector<std::pair<const cwjson::Value*, stage::Dictionary*>> work;
    work.emplace_back(value, dictionary);
    auto pushChildren = [&work](const cwjson::Value* container, stage::Dictionary* into) {
        std::size_t mark = work.size();
        for (const cwjson::Value* c = container->getFirstChild(); c; c = c->getNext()) {
            work.emplace_back(c, into);
        }
        // The stack pops from the back: children a, b, c are turned into c, b, a so that a comes
        // off first. Entries below mark keep their order.
        std::reverse(work.begin() + static_cast<std::ptrdiff_t>(mark), work.end());
    };
    while (!work.empty()) {
        // Copied out before the pop, since the entry is gone afterwards and pushChildren may
        // reallocate the vector.
        const cwjson::Value* v = work.back().first;
        stage::Dictionary* into = work.back().second;
        work.pop_back();
        switch (v->getType()) {
            case cwjson::TypeObject:
                if (!v->getName().empty()) {
                    stage::Dictionary* inner = stage::Dictionary::create();
                    into->setObject(inner, v->getName());
                    pushChildren(v, inner);
                    break;
                }
                pushChildren(v, into);
                break;
            case cwjson::TypeRoot:
            case cwjson::TypeArray:
                // An array's own name is dropped: {"ids":[3,5]} adds "3" -> 3 and "5" -> 5 to the
                // current dictionary.
                pushChildren(v, into);
                break;
            case cwjson::TypeString: {
                const std::string& text = v->toString().getValue();
                std::printf("%s : (TypeString) %s\n", v->getName().c_str(), text.c_str());
                into->setObject(stage::String::create(text), v->getName());
                break;
            }
            case cwjson::TypeNumber: {
                double number = v->toNumber().getValue();
                std::printf("%s : (TypeNumber) %g\n", v->getName().c_str(), number);
                int whole = wholeNumber(number);
                // The key uses the truncated number, so nameless 7.2 and 7.9 both go under "7".
                std::string key = v->getName().empty() ? std::to_string(whole) : v->getName();
                into->setObject(stage::Integer::create(whole), key);
                break;
            }
            default:
                // JSON's true, false and null add no entry.
                break;
        }
    }
}
