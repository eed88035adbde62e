/*
 * Checks how Root::parse turns text into a tree or throws a JsonError. Tables pair input text with
 * an error message, a compact printing, decoded bytes or a double, and loops run the rows through
 * jsontest helpers or a fresh Root. Further tests cover both sides of the nesting limit and what a
 * Root holds after a failed parse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "JsonTestUtil.h"
#include "json/cwjson.h"

using jsontest::compact;
using jsontest::parseError;
using jsontest::parseExact;

namespace {

struct ErrorCase {
    std::string text;
    std::string message;
};

TEST(JsonReader, RefusesMalformedTextWithItsMessage) {
    // Some messages name a later symptom, since a key's first byte is taken as its opening quote
    // and the end of the text closes a string. In {"a":1,} the last '}' is taken as that quote,
    // the key is empty and the missing ':' is reported. In ["ab the string is accepted and the
    // array then lacks its ']'.
    const std::vector<ErrorCase> cases = {
        {"", "unexpected character"},
        {"  \t\r\n", "unexpected character"},
        {"x", "unexpected character"},
        {"+1", "unexpected character"},
        {"tru", "unexpected character"},
        {"nul", "unexpected character"},
        {"fals", "unexpected character"},
        {"True", "unexpected character"},
        {"[", "unexpected character"},
        {"[1,]", "unexpected character"},
        {"[,1]", "unexpected character"},
        {"[1 2]", "expected ']' or ',' after array element"},
        {"[1", "expected ']' or ',' after array element"},
        {"01", "leading zeros are not allowed"},
        {"-01", "leading zeros are not allowed"},
        {"1.", "expected digit after '.'"},
        {"1.e5", "expected digit after '.'"},
        {"1e", "expected digit after 'e' or 'E'"},
        {"1E+", "expected digit after 'e' or 'E'"},
        {"1e-x", "expected digit after 'e' or 'E'"},
        {"{\"a\" 1}", "expected ':' before object value"},
        {"{\"a\"", "expected ':' before object value"},
        {"{\"a\":1 \"b\":2}", "expected '}' or ',' after object element"},
        {"{\"a\":1", "expected '}' or ',' after object element"},
        {"{\"a\":", "unexpected character"},
        {"{\"a\":1,}", "expected ':' before object value"},
        {"[\"ab", "expected ']' or ',' after array element"},
        {"{'k':1}", "expected ':' before object value"},
        // Texts that end where the reader expects more.
        {"{", "unexpected end of text"},
        {"{ \n", "unexpected end of text"},
        {"{\"a\":1,", "unexpected end of text"},
        {"\"ab\\", "unexpected end of text"},
        {"[\"\\", "unexpected end of text"},
        {"{\"k\\", "unexpected end of text"},
        // Escapes.
        {"\"\\u12\"", "bad escaped character"},
        {"\"\\u12G4\"", "bad escaped character"},
        {"\"\\u", "bad escaped character"},
        {"\"\\u0000\"", "bad unicode character"},
        {"\"\\uDC00\"", "bad unicode character"},
        {"\"\\udfff\"", "bad unicode character"},
        {"\"\\uD83D\"", "expected second unicode surrogate part"},
        {"\"\\uD83D", "expected second unicode surrogate part"},
        {"\"\\uD83Dx\"", "expected second unicode surrogate part"},
        {"\"\\uD83D\\", "expected second unicode surrogate part"},
        {"\"\\uD83D\\n\"", "expected second unicode surrogate part"},
        {"\"\\uD83D\\uDE0\"", "expected second unicode surrogate part"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseError(c.text), c.message) << "text: " << c.text;
    }
}

TEST(JsonReader, ParseErrorsArePlainJsonErrors) {
    cwjson::Root root;
    // The JsonNull handler must come first: that type derives from JsonError, so a JsonError
    // handler above it would take both and the check could not fail.
    try {
        root.parse("[1 2]");
        FAIL() << "no error";
    } catch (const cwjson::JsonNull&) {
        FAIL() << "parse errors are not JsonNull";
    } catch (const cwjson::JsonError&) {
    }
}

TEST(JsonReader, BoundsNestingDepth) {
    // The deepest accepted document is read, printed, copied and destroyed.
    std::string deepest = std::string(cwjson::kMaxDepth, '[') + std::string(cwjson::kMaxDepth, ']');
    cwjson::Root root;
    parseExact(root, deepest);
    EXPECT_EQ(root.printToString(false), deepest);
    // The caller owns the clone. Its static type is Value, but copying a Root yields a Root, so
    // the downcast on the next line is valid.
    std::unique_ptr<cwjson::Value> copy(root.clone());
    EXPECT_EQ(static_cast<cwjson::Root&>(*copy).printToString(false), deepest);

    std::string objects;
    // Builds kMaxDepth nested objects around the number 1. The number lies inside the deepest
    // container yet is accepted, so the limit counts containers and not scalars.
    for (int i = 0; i < cwjson::kMaxDepth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(cwjson::kMaxDepth, '}');
    EXPECT_EQ(compact(objects), objects);

    // The third text mixes kinds: one object plus kMaxDepth arrays is one level too many. The
    // unclosed texts must report the depth and not the missing end, so the limit has to be checked
    // on the way down.
    const std::vector<std::string> tooDeep = {
        std::string(cwjson::kMaxDepth + 1, '['),
        std::string(200000, '['),
        "{\"a\":" + std::string(cwjson::kMaxDepth, '['),
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const auto& text : tooDeep) {
        EXPECT_EQ(parseError(text), "nesting too deep") << "length " << text.size();
    }
}

struct AcceptCase {
    std::string text;
    std::string printed;  // compact
};

TEST(JsonReader, AcceptsWhatTheFormatAllows) {
    // In the row {'k'":1} the first single quote opens the key and the double quote closes it, so
    // the second single quote stays in the name.
    const std::vector<AcceptCase> cases = {
        {"{}", "{}"},
        {"[]", "[]"},
        {" \t\r\n[ 1 , 2 ]", "[1,2]"},
        {"{ \"a\" : [ ] , \"b\" : { } }", "{\"a\":[],\"b\":{}}"},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        // The read stops after the first complete value.
        {"[1] trailing [", "[1]"},
        {"1 2", "1"},
        {"truex", "true"},
        // The end of the text ends a string.
        {"\"ab", "\"ab\""},
        // Duplicate keys stay separate members.
        {"{\"a\":1,\"a\":2}", "{\"a\":1,\"a\":2}"},
        // The key's first byte is its opening quote, whatever it is.
        {"{a\":1}", "{\"\":1}"},
        {"{'k'\":1}", "{\"k'\":1}"},
        // Other escaped bytes stand for themselves.
        {"\"\\/\\q\\'\"", "\"/q'\""},
        {"\"\\\"\\\\\"", "\"\\\"\\\\\""},
        // A '-' without digits reads as zero.
        {"-", "-0"},
        {"[-,1]", "[-0,1]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compact(c.text), c.printed) << "text: " << c.text;
    }
}

// Holds the decoded value rather than printed text, so the printer's own escaping plays no part in
// the comparison.
struct StringCase {
    std::string text;
    std::string bytes;
};

TEST(JsonReader, DecodesEscapesToBytes) {
    const std::vector<StringCase> cases = {
        {"\"\\b\\f\\n\\r\\t\"", "\b\f\n\r\t"},
        {"\"\\u0041\"", "A"},
        {"\"\\u00e9\"", "\xC3\xA9"},
        {"\"\\u00E9\"", "\xC3\xA9"},
        {"\"\\u20AC\"", "\xE2\x82\xAC"},
        {"\"\\uD83D\\uDE00\"", "\xF0\x9F\x98\x80"},
        {"\"\\udbff\\udfff\"", "\xF4\x8F\xBF\xBF"},
        // The second surrogate part is used as it stands.
        {"\"\\uD800\\u0041\"", "\xF0\x90\x81\x81"},
        // Raw control bytes and UTF-8 are kept.
        {std::string("\"a\x01\x1f"
                     "\xC3\xA9\""),
         std::string("a\x01\x1f\xC3\xA9")},
    };
    for (const auto& c : cases) {
        cwjson::Root root;
        parseExact(root, c.text);
        EXPECT_EQ(root.getContent()->toString().getValue(), c.bytes) << c.text;
    }
}

struct NumberCase {
    std::string text;
    double value;
};

TEST(JsonReader, ReadsNumbers) {
    // Digits and exponent have to be weighed together: 400 zeros after the point, then 1e400, give
    // 10^-401 x 10^400 = 0.1, though the exponent alone is out of range. 9007199254740993 is 2^53
    // + 1, which a double cannot hold, so 2^53 is expected.
    const std::vector<NumberCase> cases = {
        {"0", 0},
        {"12", 12},
        {"-7", -7},
        {"2.5", 2.5},
        {"0.1", 0.1},
        {"1E2", 100},
        {"1e+2", 100},
        {"-0.5e1", -5},
        {"25e-1", 2.5},
        {"123456789012345", 123456789012345.0},
        {"9007199254740993", 9007199254740992.0},
        {"1.234567890123457e-300", 1.234567890123457e-300},
        {"4.9e-324", 4.9e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        // The value counts, not the way it is spelled.
        {"0." + std::string(400, '0') + "1e400", 0.1},
        {"1" + std::string(400, '0') + "e-400", 1},
        // Beyond the range of a double.
        {"1e-400", 0},
        {"0e999", 0},
        {"-1e-400", -0.0},
        {"1e-" + std::string(5000, '9'), 0},
        {"0e" + std::string(5000, '9'), 0},
    };
    for (const auto& c : cases) {
        cwjson::Root root;
        parseExact(root, c.text);
        double v = root.getContent()->toNumber().getValue();
        EXPECT_EQ(v, c.value) << c.text;
        // -0.0 equals 0.0, so the comparison above cannot tell them apart; this one makes sure
        // that -1e-400 underflows to a negative zero.
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    }
    // Overflow is not a parse error: the value becomes an infinity with the sign of the text. The
    // last entry has an exponent within range, but its twenty digits bring it to about 1.2e319.
    const std::vector<std::string> overflow = {"1e400", "-1e400", "1e" + std::string(5000, '9'),
                                               "12345678901234567890e300"};
    for (const auto& text : overflow) {
        cwjson::Root root;
        parseExact(root, text);
        double v = root.getContent()->toNumber().getValue();
        EXPECT_TRUE(std::isinf(v)) << text;
        EXPECT_EQ(std::signbit(v), text[0] == '-') << text;
    }
}

TEST(JsonReader, KeepsWhatWasReadBeforeAnError) {
    cwjson::Root root;
    // The input fails at x inside an open array. The object, its first member and the array with
    // true must already be attached to the Root when the error is thrown.
    EXPECT_THROW(parseExact(root, "{\"a\":1,\"b\":[true,x"), cwjson::JsonError);
    EXPECT_EQ(root.printToString(false), "{\"a\":1,\"b\":[true]}");
    // The next parse starts afresh; a null text leaves the content alone.
    parseExact(root, "[3]");
    EXPECT_EQ(root.printToString(false), "[3]");
    root.parse(nullptr);
    EXPECT_EQ(root.printToString(false), "[3]");
}

}  // namespace
