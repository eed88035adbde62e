#pragma once

#include <cstdint>
#include <string>

#include "base/Dictionary.h"

namespace cwjson {
class Value;
}

// Readers over dictionaries of texts (property-list data). A missing key, or a
// value that is not a text, reads as 0, false or the empty text.
class DictionaryUtil {
public:
    static bool keyExists(const stage::Dictionary* dict, const std::string& key);
    static double doubleFromString(const stage::Dictionary* dict, const std::string& key);
    static int integerFromString(const stage::Dictionary* dict, const std::string& key);
    static bool boolFromString(const stage::Dictionary* dict, const std::string& key);
    static std::string stringFromString(const stage::Dictionary* dict, const std::string& key);
    static std::string LongLongToString(long long value);
    static std::string IntToString(int value);

    // Copies a JSON document into `dictionary`: named objects become nested
    // dictionaries, texts String, numbers Integer (a nameless number is keyed
    // by its value); arrays and nameless objects merge into their parent.
    static void loadMultiLevelDictionary(cwjson::Value* value, stage::Dictionary* dictionary);
};
