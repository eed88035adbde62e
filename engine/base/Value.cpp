/*
 * Creates pooled text objects and reads numbers and truth values out of text. The integer readers
 * share textToInt64, and the narrower ones clamp its result to their own range.
 */
#include "base/Value.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace stage {

String* String::create(const std::string& text) {
    auto* s = new String(text);
    s->autorelease();
    return s;
}

const String* emptyString() {
    // Never released; a const text cannot be retained, released or changed.
    static const String* const empty = new String(std::string());
    return empty;
}

// A null format, a formatting error or an empty result gives an empty String.
String* String::createWithFormat(const char* format, ...) {
    if (!format) return create();
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring consumes an argument list, so it works on a copy and leaves `args` for the real
    // write.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // The measured length leaves out the terminator: "50%" measures 3 and needs 4 bytes.
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        out.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    return create(out);
}

std::int64_t textToInt64(const char* text) {
    if (!text) return 0;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);  // clamps to LLONG_MIN/MAX on overflow
    // No digits were found. Trailing text is ignored, so "12abc" reads as 12.
    if (end == text) return 0;
    return static_cast<std::int64_t>(v);
}

// "3000000000" fits 64 bits and is then clamped to 2147483647.
int textToInt(const char* text) {
    std::int64_t v = textToInt64(text);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

unsigned int textToUInt(const char* text) {
    std::int64_t v = textToInt64(text);
    // "-5" reads as 0 instead of wrapping to a huge value.
    if (v < 0) return 0;
    if (v > static_cast<std::int64_t>(UINT_MAX)) return UINT_MAX;
    return static_cast<unsigned int>(v);
}

int String::intValue() const {
    return textToInt(text_.c_str());
}

std::int64_t String::int64Value() const {
    return textToInt64(text_.c_str());
}

float String::floatValue() const {
    return text_.empty() ? 0.0f : std::strtof(text_.c_str(), nullptr);
}

double String::doubleValue() const {
    return text_.empty() ? 0.0 : std::atof(text_.c_str());
}

bool String::boolValue() const {
    // The comparison is exact, so "False", "00" and "0.0" are true.
    return !(text_.empty() || text_ == "0" || text_ == "false");
}

}  // namespace stage
