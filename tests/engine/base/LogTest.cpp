/*
 * Checks that a LogCapture collects lines from the engine's own log call and from the Android log
 * functions, whichever thread writes them. A capture works from its construction to the end of its
 * scope, and the innermost one takes the lines. The last two tests cover formatting at various
 * lengths and the cut applied to long lines.
 */
#include <android/log.h>
#include <gtest/gtest.h>

#include <thread>

#include "base/Log.h"

using namespace stage;

TEST(Log, CaptureCollectsEngineAndAndroidLinesWithTagsAndPriorities) {
    LogCapture capture;
    stage::log("parsing error!!!!!");
    __android_log_print(ANDROID_LOG_DEBUG, "JNI", "Failed to call %s method", "getSeed");
    __android_log_write(ANDROID_LOG_WARN, "XQL", "plain");
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    // The engine's call takes no tag or priority; its lines show an empty tag and debug priority.
    EXPECT_EQ(lines[0].tag, "");
    EXPECT_EQ(lines[0].priority, ANDROID_LOG_DEBUG);
    EXPECT_EQ(lines[1].tag, "JNI");
    EXPECT_EQ(lines[1].text, "Failed to call getSeed method");
    EXPECT_EQ(lines[2].priority, ANDROID_LOG_WARN);
    EXPECT_TRUE(capture.contains("parsing error!!!!!"));
    // contains wants the whole line, so a mere beginning does not match; containsSubstring is the
    // looser test.
    EXPECT_FALSE(capture.contains("parsing error"));
    EXPECT_TRUE(capture.containsSubstring("getSeed"));
    capture.clear();
    EXPECT_TRUE(capture.lines().empty());
}

TEST(Log, NestedCaptureTakesLinesUntilItEnds) {
    LogCapture outer;
    {
        LogCapture inner;
        stage::log("inner line");
        EXPECT_EQ(inner.count("inner line"), 1u);
    }
    stage::log("outer line");
    // The inner line must be absent: a nested capture takes lines away from the outer one instead
    // of sharing them.
    EXPECT_EQ(outer.texts(), std::vector<std::string>{"outer line"});
}

TEST(Log, LinesFromOtherThreadsAreCaptured) {
    LogCapture capture;
    std::thread t([] {
        for (int i = 0; i < 100; ++i) __android_log_print(ANDROID_LOG_DEBUG, "JNI", "line %d", i);
    });
    for (int i = 0; i < 100; ++i) stage::log("main %d", i);
    // Joining first makes sure that all 100 lines of the thread are in before counting. The order
    // between the threads is not fixed, so only the total is checked.
    t.join();
    EXPECT_EQ(capture.lines().size(), 200u);
}

TEST(Log, FormattedLinesOfEveryShortLengthAreWhole) {
    // Across the sizes where formatting moves from a small buffer to the heap.
    for (std::size_t size : {0u, 1u, 200u, 254u, 255u, 256u, 257u, 511u, 512u, 1000u}) {
        const std::string text(size, 'x');
        LogCapture capture;
        stage::log("[%s]%d", text.c_str(), 7);
        ASSERT_EQ(capture.lines().size(), 1u);
        // The closing bracket and the 7 come after the long part, so a line cut short by even one
        // byte fails.
        EXPECT_EQ(capture.lines()[0].text, "[" + text + "]7") << size;
    }
}

TEST(Log, ALongTextIsCutAtACharacterBoundaryAndMarked) {
    const std::size_t max = kMaxLogLineBytes;
    const std::string euro = "\xE2\x82\xAC";       // three bytes
    const std::string emoji = "\xF0\x9F\x8F\x86";  // four bytes
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // A character that would cross the limit is dropped whole: max - 1 letters and a three-byte
    // sign keep just the letters. The marker is added after the cut, so a result can be max + 3
    // bytes long. Stray continuation bytes offer no character start to go back to, so that text is
    // cut at exactly max bytes.
    const Case cases[] = {
        {"at the limit", std::string(max, 'a'), std::string(max, 'a')},
        {"one byte over", std::string(max + 1, 'a'), std::string(max, 'a') + "..."},
        {"a megabyte", std::string(1 << 20, 'b'), std::string(max, 'b') + "..."},
        {"a character across the limit", std::string(max - 1, 'c') + euro,
         std::string(max - 1, 'c') + "..."},
        {"a character ending at the limit", std::string(max - 3, 'c') + euro + "d",
         std::string(max - 3, 'c') + euro + "..."},
        {"a four-byte character across the limit", std::string(max - 2, 'e') + emoji,
         std::string(max - 2, 'e') + "..."},
        {"not UTF-8: cut by bytes", std::string(max - 1, 'f') + std::string(8, '\x80'),
         std::string(max - 1, 'f') + "\x80" + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        stage::log("%s", c.text.c_str());
        __android_log_write(ANDROID_LOG_INFO, "JNI", c.text.c_str());
        // All three ways of writing a line must apply the same limit.
        writeLogLine(ANDROID_LOG_INFO, "Facade", c.text);
        auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 3u);
        for (const LogLine& line : lines) EXPECT_EQ(line.text, c.expected) << line.tag;
    }
}
