#pragma once

#include <cstddef>
#include <string>

namespace logtext {

// A whole document is too long for one log line: its first `max` bytes
// (never half a character), followed by "..." when cut.
inline std::string excerpt(const std::string& text, std::size_t max = 512) {
    if (text.size() <= max) return text;
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

}  // namespace logtext
