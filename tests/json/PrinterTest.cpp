/*
 * Checks the text cwjson produces from a tree: indented and compact layout, string escapes and
 * number formatting. The layout tests parse source text and compare the output byte for byte,
 * while the number tests call Printer::writeNumber directly. The tests share no state, since trees
 * and output strings are local. The last test closes the loop by parsing printed text and printing
 * it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "JsonTestUtil.h"
#include "json/cwjson.h"

using jsontest::parseExact;

namespace {

// Parses into a fresh Root so that nothing carries over between cases. The flag true selects the
// indented layout.
std::string pretty(const std::string& text) {
    cwjson::Root root;
    parseExact(root, text);
    return root.printToString(true);
}

struct LayoutCase {
    std::string text;
    std::string pretty;
};

TEST(JsonPrinter, PrettyLayout) {
    // Nested levels indent by three spaces. An empty container still gets a line break after its
    // opening bracket and another before its closing one, which leaves a blank line between the
    // two.
    const std::vector<LayoutCase> cases = {
        {"{}", "{\n\n}"},
        {"[]", "[\n\n]"},
        {"7", "7"},
        {"\"s\"", "\"s\""},
        {"[1]", "[\n   1\n]"},
        {"{\"a\":1,\"b\":[true,null],\"c\":{}}",
         "{\n"
         "   \"a\" : 1,\n"
         "   \"b\" : [\n"
         "      true,\n"
         "      null\n"
         "   ],\n"
         "   \"c\" : {\n"
         "\n"
         "   }\n"
         "}"},
        {"[[[]],{\"k\":\"v\"}]",
         "[\n"
         "   [\n"
         "      [\n"
         "\n"
         "      ]\n"
         "   ],\n"
         "   {\n"
         "      \"k\" : \"v\"\n"
         "   }\n"
         "]"},
    };
    for (const auto& c : cases) EXPECT_EQ(pretty(c.text), c.pretty) << c.text;
}

TEST(JsonPrinter, CompactLayoutHasNoWhitespace) {
    const std::string text = "{ \"a\" : 1 , \"b\" : [ true , null , \"x y\" ] , \"c\" : { } }";
    EXPECT_EQ(jsontest::compact(text), "{\"a\":1,\"b\":[true,null,\"x y\"],\"c\":{}}");
}

TEST(JsonPrinter, PrintWritesToAStream) {
    cwjson::Root root;
    parseExact(root, "{\"a\":[1]}");
    std::ostringstream compactOut, prettyOut;
    root.print(compactOut, false);
    root.print(prettyOut, true);
    EXPECT_EQ(compactOut.str(), "{\"a\":[1]}");
    EXPECT_EQ(prettyOut.str(), "{\n   \"a\" : [\n      1\n   ]\n}");
}

TEST(JsonPrinter, EscapesStringsAndNames) {
    cwjson::Root root;
    auto* object = new cwjson::Object();
    root.linkValue(object);
    object->setString("q\"\\", std::string("\"\\\b\t\n\f\r\x01\x1f\x7f/\xC3\xA9", 13));
    EXPECT_EQ(root.printToString(false),
              "{\"q\\\"\\\\\":\"\\\"\\\\\\b\\t\\n\\f\\r\\u0001\\u001f\x7f/\xC3\xA9\"}");
    // An embedded NUL byte survives as an escape.
    object->setString("n", std::string("a\0b", 3));
    EXPECT_NE(root.printToString(false).find("\"a\\u0000b\""), std::string::npos);
}

TEST(JsonPrinter, NumbersPrintLikePercent16g) {
    // snprintf supplies the expectation, so the list picks values near its turning points: 1e15
    // prints in full, 1e16 as 1e+16, 0.30000000000000004 shortens to 0.3 and -0.0 keeps its sign.
    const std::vector<double> values = {
        0,
        1,
        -1,
        12,
        2.5,
        0.1,
        1.0 / 3,
        -2.5e-10,
        123.456,
        1e-5,
        1e-7,
        1e15,
        1e16,
        1e17,
        123456789012345.0,
        999999999999999.9,
        9007199254740993.0,
        4294967295.0,
        -2147483648.0,
        5e-324,
        1.79769313486231e308,
        0.30000000000000004,
        -0.0,
    };
    for (double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.16g", v);
        std::string out;
        cwjson::Printer::writeNumber(out, v);
        EXPECT_EQ(out, expected) << "value " << expected;
    }
    std::string spot;
    cwjson::Printer::writeNumber(spot, 1e16);
    EXPECT_EQ(spot, "1e+16");
    // The largest doubles would read back as infinity with 16 digits.
    const double max = std::numeric_limits<double>::max();
    // At 16 digits the maximum rounds up to 1.797693134862316e+308, beyond what a double can hold,
    // so these values need more digits. Comparing the value read back leaves the exact spelling
    // open.
    for (double v : {max, -max, std::nextafter(max, 0.0)}) {
        std::string out;
        cwjson::Printer::writeNumber(out, v);
        cwjson::Root root;
        root.parse(out.c_str());
        EXPECT_EQ(root.getContent()->toNumber().getValue(), v) << out;
    }
}

TEST(JsonPrinter, NonFiniteNumbersPrintAsNull) {
    for (double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        std::string out;
        cwjson::Printer::writeNumber(out, v);
        EXPECT_EQ(out, "null");
    }
    // The reader turns out-of-range literals into infinities, so they reach the printer and come
    // out as null.
    EXPECT_EQ(jsontest::compact("[1e400,-1e999]"), "[null,null]");
}

TEST(JsonPrinter, PrintedTextReadsBackToTheSameText) {
    const std::vector<std::string> texts = {
        "{\"a\":[1,2.5,-0,1e+16,0.1],\"b\":\"\\u0001\\\"\\\\/\",\"c\":{\"d\":null,\"e\":false}}",
        "[1.234567890123457e-300,4.940656458412465e-324,1.7976931348623157e+308]",
        "[\"\xF0\x9F\x98\x80\",\"\\b\\f\\n\\r\\t\"]",
    };
    for (const auto& text : texts) {
        for (bool prettyLayout : {false, true}) {
            cwjson::Root first;
            parseExact(first, text);
            std::string printed = first.printToString(prettyLayout);
            cwjson::Root second;
            parseExact(second, printed);
            // Compares the second printing with the first, not with the source, which may be
            // spelled differently: the escaped slash comes back as a plain '/'.
            EXPECT_EQ(second.printToString(prettyLayout), printed);
        }
    }
}

}  // namespace
