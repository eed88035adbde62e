/*
 * Fills a printf-like pattern from a list of typed arguments, supporting %d, %i, %s, %@ and %%.
 * Arguments are used in order, and a placeholder that cannot be filled stays in the output as
 * written.
 */
#include "content/TextFormat.h"

#include <vector>

#include "base/Value.h"

// A null string becomes empty text and still takes up its place among the arguments.
TextFormat::Arg::Arg(const stage::String* v) : isText_(true), text_(v ? v->getString() : "") {}

std::string TextFormat::format(const std::string& format, std::initializer_list<Arg> args) {
    std::vector<const Arg*> values;
    values.reserve(args.size());
    for (const Arg& a : args) values.push_back(&a);

    std::string out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    const std::size_t n = format.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = format[i];
        if (c != '%' || i + 1 >= n) {
            out.push_back(c);
            continue;
        }
        char conversion = format[i + 1];
        if (conversion == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        bool wantsNumber = conversion == 'd' || conversion == 'i';
        bool wantsText = conversion == 's' || conversion == '@';
        if (!wantsNumber && !wantsText) {
            // Just the percent sign is copied here; the next turn handles what follows, so "%5d"
            // comes out unchanged.
            out.push_back(c);  // unknown sequence: copied as it stands
            continue;
        }
        // A mismatch does not use up the argument: "%d %s" with the single text "x" gives "%d x".
        if (next >= values.size() || (wantsNumber && values[next]->isText())) {
            out.push_back(c);
            out.push_back(conversion);
            ++i;
            continue;
        }
        const Arg& a = *values[next++];
        // A number is also accepted for %s and %@, and is written in decimal.
        if (a.isText())
            out += a.text();
        else
            out += std::to_string(a.number());
        ++i;
    }
    return out;
}

std::string TextFormat::format(const stage::String* format, std::initializer_list<Arg> args) {
    return TextFormat::format(format ? format->getString() : std::string(), args);
}
