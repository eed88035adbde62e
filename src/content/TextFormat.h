#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "bridge/LogExcerpt.h"

namespace stage {
class String;
}

// Fills a text that arrives from the host and is used as a format ("RoundX",
// "More coins %d", a promotional caption, ...). Only %d, %i (integers), %s, %@
// (texts; an integer is written in decimal) and %% are understood, filled by
// order from the given values. Any other sequence, %n included, a placeholder
// whose value has the wrong kind and a placeholder with no value left are
// copied literally, so a hostile text can never read or write memory.
class TextFormat {
public:
    class Arg {
    public:
        Arg(int v) : isText_(false), number_(v) {}        // NOLINT: implicit by design
        Arg(long v) : isText_(false), number_(v) {}       // NOLINT
        Arg(long long v) : isText_(false), number_(v) {}  // NOLINT
        Arg(unsigned v) : isText_(false), number_(v) {}   // NOLINT
        Arg(unsigned long v) : isText_(false), number_(static_cast<std::int64_t>(v)) {}  // NOLINT
        Arg(const char* v) : isText_(true), text_(v ? v : "") {}                         // NOLINT
        Arg(const std::string& v) : isText_(true), text_(v) {}                           // NOLINT
        Arg(const stage::String* v);  // NOLINT: none gives the empty text

        bool isText() const { return isText_; }
        std::int64_t number() const { return number_; }
        const std::string& text() const { return text_; }

    private:
        bool isText_;
        std::int64_t number_ = 0;
        std::string text_;
    };

    static std::string format(const std::string& format, std::initializer_list<Arg> args);
    static std::string format(const stage::String* format, std::initializer_list<Arg> args);

    // A whole document is too long for one log line: its first `max` bytes
    // (never half a character), followed by "..." when cut.
    static std::string excerpt(const std::string& text, std::size_t max = 512) {
        return logtext::excerpt(text, max);
    }
};
