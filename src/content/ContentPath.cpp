/*
 * Checks names and language codes that come with content before they are used further.
 */
#include "content/ContentPath.h"

bool ContentPath::isPlainFileName(const std::string& name) {
    if (name.empty()) return false;
    // C file functions stop at a NUL, so the name opened would differ from the name checked.
    if (name.find('\0') != std::string::npos) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find("..") != std::string::npos) return false;
    return true;
}

std::string ContentPath::join(const std::string& dir, const std::string& name) {
    if (!isPlainFileName(name)) return std::string();
    // Trailing slashes go first: "/art//" and "a.png" give "/art/a.png".
    std::string out = dir;
    while (!out.empty() && out.back() == '/') out.pop_back();
    out.push_back('/');
    out += name;
    return out;
}

std::string ContentPath::safeLanguageCode(const std::string& code) {
    // "EN" and "en-US" both become "en".
    if (code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z')
        return code;
    return "en";
}
