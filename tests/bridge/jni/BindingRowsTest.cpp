// Every operation of both bridges, row by row: found, with its method missing
// and with the whole host class missing.

#include <string>
#include <vector>

#include "BindingRows.h"
#include "JvmFixture.h"
#include "bridge/QLBindingsJNI.h"
#include "bridge/VantorBindingsJNI.h"

namespace {

using namespace jvmtest;

// Compile-time adapter that the typed tests take as TypeParam. It supplies the log tag, a class
// path that must not resolve, the setter that points the bridge at a host class, and the rows. The
// test bodies tell the bridges apart by these four names alone, so a further bridge needs a struct
// with the same four and an entry in Bridges.
struct FrameworkBridge {
    static constexpr const char* kTag = "JNI";
    static constexpr const char* kMissingClass = "com/orvane/missing/QLBindings";
    static void setClassPath(const std::string& path) {
        QLBindingsJNI::setHostClassPathForTesting(path);
    }
    static std::vector<BindingRow> rows() { return qlBindingRows(); }
};

struct GameServicesBridge {
    static constexpr const char* kTag = "VantorBindingsJNI";
    static constexpr const char* kMissingClass = "com/orvane/missing/VantorBindings";
    static void setClassPath(const std::string& path) {
        VantorBindingsJNI::setHostClassPathForTesting(path);
    }
    static std::vector<BindingRow> rows() { return vantorBindingRows(); }
};

// An empty failLine selects the default text: a row whose method is "foo" expects "Failed to call
// foo method". A non-empty one replaces the whole line.
std::string failLineOf(const BindingRow& r) {
    return r.failLine.empty() ? "Failed to call " + std::string(r.method) + " method" : r.failLine;
}

template <class Bridge>
class BindingRows : public JniTest {};

using Bridges = ::testing::Types<FrameworkBridge, GameServicesBridge>;
TYPED_TEST_SUITE(BindingRows, Bridges);

TYPED_TEST(BindingRows, EveryOperationPassesItsArgumentsAndConvertsItsResult) {
    for (const BindingRow& r : TypeParam::rows()) {
        SCOPED_TRACE(r.method + std::string(" -> ") + r.successLine);
        // Each row must start with no recorded calls and an empty log, because the checks below
        // compare the full call list and every line under the tag.
        reset();
        this->log.clear();
        if (!r.scripted.empty()) script(r.method, r.scripted);
        EXPECT_EQ(r.call(), r.result);
        auto c = calls();
        // Has to be fatal, since c[0] is read next.
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].name, r.method);
        EXPECT_EQ(c[0].args, r.args);
        std::vector<std::string> expected;
        if (!r.successLine.empty()) expected.push_back(r.successLine);
        EXPECT_EQ(this->linesOf(TypeParam::kTag), expected);
    }
}

TYPED_TEST(BindingRows, MissingMethodLogsAndAnswersTheFailureValue) {
    // A class without any of the host's methods.
    TypeParam::setClassPath("java/lang/Object");
    for (const BindingRow& r : TypeParam::rows()) {
        SCOPED_TRACE(r.method);
        this->log.clear();
        EXPECT_EQ(r.call(), r.failResult);
        // Order counts here: the lookup's line comes first, then the operation's own, with nothing
        // else under the tag.
        EXPECT_EQ(this->linesOf(TypeParam::kTag),
                  (std::vector<std::string>{
                      "Failed to find static method id of '" + std::string(r.method) + "'.",
                      failLineOf(r)}));
    }
    EXPECT_TRUE(calls().empty());
}

TYPED_TEST(BindingRows, MissingClassLogsAndAnswersTheFailureValue) {
    TypeParam::setClassPath(TypeParam::kMissingClass);
    // The class path stays set for the whole loop, so every row must log the failed class lookup
    // again.
    for (const BindingRow& r : TypeParam::rows()) {
        SCOPED_TRACE(r.method);
        this->log.clear();
        EXPECT_EQ(r.call(), r.failResult);
        EXPECT_EQ(this->linesOf(TypeParam::kTag),
                  (std::vector<std::string>{
                      "Failed to find class of '" + std::string(TypeParam::kMissingClass) + "'.",
                      failLineOf(r)}));
    }
    EXPECT_TRUE(calls().empty());
}

}  // namespace
