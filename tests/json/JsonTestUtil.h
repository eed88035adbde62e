#pragma once
#include <cstring>
#include <memory>
#include <string>

#include "json/cwjson.h"

namespace jsontest {

// Parses from a heap buffer of exactly the text's size, so that a read past
// the terminating NUL is caught by AddressSanitizer.
inline void parseExact(cwjson::Root& root, const std::string& text) {
    std::unique_ptr<char[]> buffer(new char[text.size() + 1]);
    std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
    root.parse(buffer.get());
}

// The message of the JsonError thrown by parsing, or "" when it parses.
inline std::string parseError(const std::string& text) {
    cwjson::Root root;
    try {
        parseExact(root, text);
    } catch (const cwjson::JsonError& e) {
        return e.what();
    }
    return "";
}

inline std::string compact(const std::string& text) {
    cwjson::Root root;
    parseExact(root, text);
    return root.printToString(false);
}

}  // namespace jsontest
