// Texts cross JNI as UTF-16: the conversions must round-trip valid UTF-8 and
// replace what is not valid with U+FFFD, never reading past the input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/JniSupport.h"

namespace {

using tovijni::utf16ToUtf8;
using tovijni::utf8ToUtf16;

// Passes the length along, so a NUL inside the text doesn't end it early.
std::string toUtf8(const std::u16string& s) {
    return utf16ToUtf8(s.data(), s.size());
}

struct Utf8Case {
    const char* label;
    std::string in;
    std::u16string out;
};

// A sequence that starts well but breaks off becomes one U+FFFD, as with "\xE2\x82". Where the
// second byte already isn't allowed after the lead, each byte is replaced on its own, so the
// surrogate "\xED\xA0\x80" gives three. The byte that breaks a sequence is read again, which is
// why the "A" after a truncated one survives.
TEST(TextConversion, Utf8ToUtf16) {
    const char16_t R = 0xFFFD;
    const std::vector<Utf8Case> cases = {
        {"empty", "", u""},
        {"ascii", "Hello", u"Hello"},
        {"two bytes", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"invalid byte",
         "a\xFF"
         "b",
         std::u16string{u'a', R, u'b'}},
        {"stray continuation", "\x80", std::u16string{R}},
        {"overlong two", "\xC0\xAF", std::u16string{R, R}},
        {"overlong three", "\xE0\x80\xAF", std::u16string{R, R, R}},
        {"surrogate", "\xED\xA0\x80", std::u16string{R, R, R}},
        {"above range", "\xF4\x90\x80\x80", std::u16string{R, R, R, R}},
        {"truncated at end", "\xE2\x82", std::u16string{R}},
        {"truncated four at end", "x\xF0\x9F\x98", std::u16string{u'x', R}},
        {"truncated before ascii",
         "\xE2\x82"
         "A",
         std::u16string{R, u'A'}},
        {"lead then lead", "\xC3\xC3\xA9", std::u16string{R, u'\u00E9'}},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.label;
}

// Only a high surrogate directly followed by a low one forms a character. Any other surrogate
// becomes one U+FFFD, and the unit after it is still converted.
TEST(TextConversion, Utf16ToUtf8) {
    // U+FFFD written as its three UTF-8 bytes.
    const std::string R = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"", ""},
        {u"abc", "abc"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {u"\u00E9\u20AC\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {std::u16string{0xD83D}, R},                         // lone high surrogate
        {std::u16string{0xDE00, u'x'}, R + "x"},             // lone low surrogate
        {std::u16string{0xDE00, 0xD83D}, R + R},             // pair in the wrong order
        {std::u16string{0xD83D, u'x', 0xDE00}, R + "x" + R}  // broken by a character
    };
    for (const auto& c : cases) EXPECT_EQ(toUtf8(c.first), c.second);
}

// Covers texts of one to four bytes per character. The one with a NUL is built with its length of
// 10, as the literal alone would end after "nul".
TEST(TextConversion, ValidTextsRoundTrip) {
    const std::vector<std::string> texts = {
        "",
        "plain",
        "\xC3\xBC\xC3\xB1\xC3\xAF\xC3\xA7\xC3\xB8\xC3\xB0\xC3\xA9",
        "\xE4\xB8\xAD\xE6\x96\x87",
        "\xF0\x9F\x8E\xA1\xF0\x9F\x92\xB0 spin!",
        std::string("nul\0inside", 10),
        "{\"m\":\"\xF0\x9F\x98\x80\"}"};
    for (const auto& t : texts) EXPECT_EQ(toUtf8(utf8ToUtf16(t)), t);
}

}  // namespace
