#include "content/DictionaryUtil.h"

#include "base/Value.h"

namespace {
const stage::String* textAt(const stage::Dictionary* dict, const std::string& key) {
    return dict ? dict->valueForKey(key) : stage::emptyString();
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
