#pragma once

// A Java VM for the bridge tests, started once per process with -Xcheck:jni
// and the test host classes on its class path. Everything the VM prints goes
// through a hook, so a test fails on any CheckJNI warning or error it causes.

#include <gtest/gtest.h>
#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"

namespace jvmtest {

using JText = std::optional<std::u16string>;  // a host string, or null

JavaVM* vm();
JNIEnv* env();
// Everything the VM has printed so far.
std::string vmOutput();

struct Call {
    std::string name;
    std::vector<JText> args;
    std::string thread;
};

// The test host's recorder (com.orvane.testsupport.Recorder).
void reset();
void script(const char* method, const std::string& asciiValue);
void scriptText(const char* method, const std::u16string& value);
void scriptNull(const char* method);
void scriptThrow(const char* method);
void fixture(const char* name);
void fixture(const char* name, int n);
jobject fixtureObject(const char* name);  // a local reference
std::vector<Call> calls();
int argArrayLength(int call, int arg);
int activeThreads();

JText text(const char* ascii);
std::u16string readString(jstring s);

// Resets the recorder and the bridges' class paths, captures the log, keeps
// local references in a frame of the test's own, and fails the test when the
// VM printed a CheckJNI complaint or an exception is left pending.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Line of the given tag with exactly this text.
    bool hasLine(const char* tag, const std::string& text) const;
    std::vector<std::string> linesOf(const char* tag) const;

    JNIEnv* e = nullptr;
    stage::LogCapture log;

private:
    std::size_t outputMark_ = 0;
};

// The bridge class the host calls, and the log tag of the host bindings.
constexpr const char* kBridgeClass = "com/orvane/tovi/jni/VantorJNIBridge";
constexpr const char* kVantorTag = "VantorBindingsJNI";

// Numbers and flags as the recorded host calls show them.
inline std::string s(long long v) {
    return std::to_string(v);
}
inline std::string b(bool v) {
    return v ? "true" : "false";
}

}  // namespace jvmtest
