#include "content/DictionaryUtil.h"

#include "base/Value.h"

namespace {
const stage::String* textAt(const stage::Dictionary* dict, const std::string& key) {
    return dict ? dict->get<stage::String>(key) : nullptr;
}
}  // namespace

bool DictionaryUtil::keyExists(const stage::Dictionary* dict, const std::string& key) {
    return dict && dict->objectForKey(key) != nullptr;
}

double DictionaryUtil::doubleFromString(const stage::Dictionary* dict, const std::string& key) {
    const stage::String* s = textAt(dict, key);
    return s ? s->doubleValue() : 0.0;
}

int DictionaryUtil::integerFromString(const stage::Dictionary* dict, const std::string& key) {
    const stage::String* s = textAt(dict, key);
    return s ? s->intValue() : 0;
}

bool DictionaryUtil::boolFromString(const stage::Dictionary* dict, const std::string& key) {
    const stage::String* s = textAt(dict, key);
    return s ? s->boolValue() : false;
}

std::string DictionaryUtil::stringFromString(const stage::Dictionary* dict,
                                             const std::string& key) {
    const stage::String* s = textAt(dict, key);
    return s ? s->getString() : std::string();
}

std::string DictionaryUtil::LongLongToString(long long value) {
    return std::to_string(value);
}

std::string DictionaryUtil::IntToString(int value) {
    return std::to_string(value);
}
