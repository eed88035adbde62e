/*
 * Computes vector length and parses the brace notation for points, sizes and rectangles through
 * one shared number reader. The reader checks that braces balance and how many numbers there are,
 * not how they are grouped, so "{1, 2, 3, 4}" is also accepted as a rect.
 */
#include "base/Geometry.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace stage {

float Point::length() const {
    return std::sqrt(x * x + y * y);
}

namespace {

// Reads exactly `count` numbers from a brace-nested text such as
// "{{1, 2}, {3, 4}}". Fails on anything but braces, commas, spaces and numbers.
bool readNumbers(const std::string& text, std::size_t count, std::vector<float>& out) {
    out.clear();
    const char* p = text.c_str();
    int depth = 0;
    bool sawBrace = false;
    while (*p) {
        char c = *p;
        if (c == '{') {
            ++depth;
            sawBrace = true;
            ++p;
        } else if (c == '}') {
            if (--depth < 0) return false;
            ++p;
        } else if (c == ',' || c == ' ' || c == '\t' || c == '\n') {
            ++p;
        } else {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // Nothing consumed means the text is not a number; the finite check also refuses
            // "inf", "nan" and values too large for a float, such as 1e99.
            if (end == p || !std::isfinite(v)) return false;
            out.push_back(v);
            p = end;
        }
    }
    // Refuses "1, 2" for having no braces, "{1, 2" for an open one, and any surplus or shortage of
    // numbers.
    return sawBrace && depth == 0 && out.size() == count;
}

}  // namespace

Point pointFromString(const std::string& text) {
    std::vector<float> v;
    if (!readNumbers(text, 2, v)) return {};
    return {v[0], v[1]};
}

Size sizeFromString(const std::string& text) {
    std::vector<float> v;
    if (!readNumbers(text, 2, v)) return {};
    return {v[0], v[1]};
}

Rect rectFromString(const std::string& text) {
    std::vector<float> v;
    if (!readNumbers(text, 4, v)) return {};
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace stage
