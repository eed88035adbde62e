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
    EXPECT_EQ(lines[0].tag, "");
    EXPECT_EQ(lines[0].priority, ANDROID_LOG_DEBUG);
    EXPECT_EQ(lines[1].tag, "JNI");
    EXPECT_EQ(lines[1].text, "Failed to call getSeed method");
    EXPECT_EQ(lines[2].priority, ANDROID_LOG_WARN);
    EXPECT_TRUE(capture.contains("parsing error!!!!!"));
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
    EXPECT_EQ(outer.texts(), std::vector<std::string>{"outer line"});
}

TEST(Log, LinesFromOtherThreadsAreCaptured) {
    LogCapture capture;
    std::thread t([] {
        for (int i = 0; i < 100; ++i) __android_log_print(ANDROID_LOG_DEBUG, "JNI", "line %d", i);
    });
    for (int i = 0; i < 100; ++i) stage::log("main %d", i);
    t.join();
    EXPECT_EQ(capture.lines().size(), 200u);
}
