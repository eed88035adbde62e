#pragma once

#include <string>

// Names that arrive with content (atlas and artwork file names, language codes
// written into the other player's game data) are outside input: they must not
// steer a path outside the directory they are joined to.
class ContentPath {
public:
    // A non-empty name without '/', '\\', ".." or NUL.
    static bool isPlainFileName(const std::string& name);

    // dir + exactly one '/' + name; empty when the name is not a plain file name.
    static std::string join(const std::string& dir, const std::string& name);

    // Two lower-case ASCII letters, otherwise "en".
    static std::string safeLanguageCode(const std::string& code);
};
