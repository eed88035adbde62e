/*
 * Starts one Java VM for the process on first use and lets tests steer and inspect it through
 * static methods of two Java classes, Recorder and Fixtures. The helpers get their environment
 * from env(), which starts the VM if needed but does not attach threads, so they must run on a
 * thread the VM already knows. Scripted answers go in before the code under test runs and calls()
 * reads back what the host received. SetUp and TearDown enclose each test in a local reference
 * frame and search what the VM printed meanwhile for warnings.
 */
#include "JvmFixture.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "bridge/JniSupport.h"
#include "bridge/QLBindingsJNI.h"
#include "bridge/VantorBindingsJNI.h"

// Declared by hand because startVm calls it directly; a VM calls it itself only when Java loads a
// library.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace jvmtest {

namespace {

// Guards gOutput, since the VM may print from threads of its own.
std::mutex gOutputMutex;
// Only ever grows, so an offset taken earlier still marks the same place later.
std::string gOutput;
// Written once, inside the call_once in vm().
JavaVM* gVm = nullptr;

// Has the signature of vfprintf, as the VM expects of this hook. It keeps a copy of the text and
// still prints it.
extern "C" jint captureVmOutput(FILE* stream, const char* format, va_list args) {
    char buf[4096];
    va_list copy;
    // The arguments are walked twice, here and in the final vfprintf, and a va_list cannot be
    // reused once it has been consumed.
    va_copy(copy, args);
    int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(gOutputMutex);
        // vsnprintf returns the length the full text needs, even when it was cut. For a text of
        // 5000 characters the buffer holds 4095 and a terminator, so 4095 are appended.
        gOutput.append(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n)
                                                                     : sizeof buf - 1);
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

void startVm() {
    // Must stay alive until the VM is created, because the option holds a pointer into it.
    std::string classPath = std::string("-Djava.class.path=") + TOVI_TEST_HOST_CLASSES;
    JavaVMOption options[3];
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[0].extraInfo = nullptr;
    // Makes the VM check JNI use and print warnings, which TearDown then looks for.
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[1].extraInfo = nullptr;
    options[2].optionString = const_cast<char*>("vfprintf");
    options[2].extraInfo = reinterpret_cast<void*>(&captureVmOutput);
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An option the VM does not know stops the start instead of being silently dropped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    // Also attaches the calling thread. The environment is not stored, since env() looks it up per
    // thread.
    jint rc = JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        std::fprintf(stderr, "JNI_CreateJavaVM failed: %d\n", static_cast<int>(rc));
        // No test can run without a VM, so the process ends here.
        std::abort();
    }
    // The library's load hook hands the VM to both bridges.
    JNI_OnLoad(gVm, nullptr);
}

// Returns a new local reference, which the caller deletes.
jclass recorder(JNIEnv* env) {
    return env->FindClass("com/orvane/testsupport/Recorder");
}

// Clears the exception after reporting it, because the helper goes on making JNI calls that are
// not allowed with one pending.
void checkJava(JNIEnv* env, const char* what) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "Java exception in test helper " << what;
    }
}

// Passes UTF-16 with its length, so surrogates and embedded zeros arrive intact, which
// NewStringUTF does not offer.
jstring newText(JNIEnv* env, const std::u16string& s) {
    return env->NewString(reinterpret_cast<const jchar*>(s.data()), static_cast<jsize>(s.size()));
}

// The value may be null and stays the caller's to release.
void scriptObject(const char* method, jobject value) {
    // Qualified because the new local already hides the function's name in its own initialiser.
    JNIEnv* env = jvmtest::env();
    jclass r = recorder(env);
    jmethodID m = env->GetStaticMethodID(r, "script", "(Ljava/lang/String;Ljava/lang/Object;)V");
    jstring name = env->NewStringUTF(method);
    env->CallStaticVoidMethod(r, m, name, value);
    checkJava(env, "script");
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(r);
}

}  // namespace

JavaVM* vm() {
    // Callers that arrive while the VM is starting wait until it is ready.
    static std::once_flag once;
    std::call_once(once, startVm);
    return gVm;
}

// Gives null on a thread that is not attached to the VM.
JNIEnv* env() {
    JNIEnv* env = nullptr;
    vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    return env;
}

std::string vmOutput() {
    std::lock_guard<std::mutex> lock(gOutputMutex);
    return gOutput;
}

// Widens byte by byte without decoding UTF-8, so it is right for ASCII alone.
JText text(const char* ascii) {
    std::u16string s;
    for (const char* p = ascii; *p; ++p) s.push_back(static_cast<char16_t>(*p));
    return s;
}

// Needs a non-null string. The length is asked for separately because GetStringChars does not
// promise a terminating zero.
std::u16string readString(jstring s) {
    JNIEnv* env = jvmtest::env();
    jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    std::u16string out(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(n));
    env->ReleaseStringChars(s, chars);
    return out;
}

void reset() {
    JNIEnv* env = jvmtest::env();
    jclass r = recorder(env);
    env->CallStaticVoidMethod(r, env->GetStaticMethodID(r, "reset", "()V"));
    checkJava(env, "reset");
    env->DeleteLocalRef(r);
}

// Meant for ASCII, since NewStringUTF reads modified UTF-8; scriptText takes other texts.
void script(const char* method, const std::string& asciiValue) {
    JNIEnv* env = jvmtest::env();
    jstring v = env->NewStringUTF(asciiValue.c_str());
    scriptObject(method, v);
    env->DeleteLocalRef(v);
}

void scriptText(const char* method, const std::u16string& value) {
    JNIEnv* env = jvmtest::env();
    jstring v = newText(env, value);
    scriptObject(method, v);
    env->DeleteLocalRef(v);
}

void scriptNull(const char* method) {
    scriptObject(method, nullptr);
}

void scriptThrow(const char* method) {
    JNIEnv* env = jvmtest::env();
    jclass r = recorder(env);
    jmethodID m =
        env->GetStaticMethodID(r, "scriptThrow", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring name = env->NewStringUTF(method);
    jstring message = env->NewStringUTF("scripted host failure");
    env->CallStaticVoidMethod(r, m, name, message);
    checkJava(env, "scriptThrow");
    env->DeleteLocalRef(message);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(r);
}

// The name must be that of a static Fixtures method without arguments; the overload below calls
// one that takes an int.
void fixture(const char* name) {
    JNIEnv* env = jvmtest::env();
    jclass f = env->FindClass("com/orvane/testsupport/Fixtures");
    env->CallStaticVoidMethod(f, env->GetStaticMethodID(f, name, "()V"));
    checkJava(env, name);
    env->DeleteLocalRef(f);
}

void fixture(const char* name, int n) {
    JNIEnv* env = jvmtest::env();
    jclass f = env->FindClass("com/orvane/testsupport/Fixtures");
    env->CallStaticVoidMethod(f, env->GetStaticMethodID(f, name, "(I)V"), static_cast<jint>(n));
    checkJava(env, name);
    env->DeleteLocalRef(f);
}

// The result is a local reference and dies with the test's frame.
jobject fixtureObject(const char* name) {
    JNIEnv* env = jvmtest::env();
    jclass f = env->FindClass("com/orvane/testsupport/Fixtures");
    jobject o =
        env->CallStaticObjectMethod(f, env->GetStaticMethodID(f, name, "()Ljava/lang/Object;"));
    checkJava(env, name);
    env->DeleteLocalRef(f);
    return o;
}

// Copies the recording into plain C++ values, so the result stays usable after a reset. References
// are deleted on each turn to keep long recordings within the frame.
std::vector<Call> calls() {
    JNIEnv* env = jvmtest::env();
    jclass r = recorder(env);
    jmethodID count = env->GetStaticMethodID(r, "callCount", "()I");
    jmethodID name = env->GetStaticMethodID(r, "callName", "(I)Ljava/lang/String;");
    jmethodID thread = env->GetStaticMethodID(r, "callThread", "(I)Ljava/lang/String;");
    jmethodID argCount = env->GetStaticMethodID(r, "argCount", "(I)I");
    jmethodID arg = env->GetStaticMethodID(r, "arg", "(II)Ljava/lang/String;");
    std::vector<Call> out;
    jint n = env->CallStaticIntMethod(r, count);
    checkJava(env, "callCount");
    for (jint i = 0; i < n; ++i) {
        Call c;
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(r, name, i));
        checkJava(env, "callName");
        std::u16string u = readString(s);
        // Narrows each unit to a char, which suits ASCII method names.
        c.name.assign(u.begin(), u.end());
        env->DeleteLocalRef(s);
        s = static_cast<jstring>(env->CallStaticObjectMethod(r, thread, i));
        checkJava(env, "callThread");
        u = readString(s);
        c.thread.assign(u.begin(), u.end());
        env->DeleteLocalRef(s);
        jint args = env->CallStaticIntMethod(r, argCount, i);
        checkJava(env, "argCount");
        for (jint k = 0; k < args; ++k) {
            auto a = static_cast<jstring>(env->CallStaticObjectMethod(r, arg, i, k));
            checkJava(env, "arg");
            // Null is kept apart from an empty string.
            if (a) {
                c.args.emplace_back(readString(a));
                env->DeleteLocalRef(a);
            } else {
                c.args.emplace_back(std::nullopt);
            }
        }
        out.push_back(std::move(c));
    }
    env->DeleteLocalRef(r);
    return out;
}

// Both indexes start at 0. The joined text alone cannot tell an array with one blank element from
// an empty array.
int argArrayLength(int call, int arg) {
    JNIEnv* env = jvmtest::env();
    jclass r = recorder(env);
    jint n = env->CallStaticIntMethod(r, env->GetStaticMethodID(r, "argArrayLength", "(II)I"),
                                      static_cast<jint>(call), static_cast<jint>(arg));
    checkJava(env, "argArrayLength");
    env->DeleteLocalRef(r);
    return n;
}

int activeThreads() {
    JNIEnv* env = jvmtest::env();
    jclass r = recorder(env);
    jint n = env->CallStaticIntMethod(r, env->GetStaticMethodID(r, "activeThreads", "()I"));
    checkJava(env, "activeThreads");
    env->DeleteLocalRef(r);
    return n;
}

void JniTest::SetUp() {
    e = env();
    // The first test starts the VM, whose load hook lines are not the test's.
    log.clear();
    // Collects the test's local references so that TearDown can free them together.
    ASSERT_EQ(e->PushLocalFrame(64), 0);
    reset();
    // The bridges keep the override between tests, so it is set here and again in TearDown.
    QLBindingsJNI::setHostClassPathForTesting("");
    VantorBindingsJNI::setHostClassPathForTesting("");
    // Taken last, so that output from start-up and reset is not held against the test.
    outputMark_ = vmOutput().size();
}

void JniTest::TearDown() {
    QLBindingsJNI::setHostClassPathForTesting("");
    VantorBindingsJNI::setHostClassPathForTesting("");
    // Checked before the frame is popped, and cleared so that one test's exception cannot reach
    // the next.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "a Java exception was left pending";
    }
    e->PopLocalFrame(nullptr);
    std::string printed = vmOutput().substr(outputMark_);
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("FATAL"), std::string::npos) << printed;
}

// Wants the exact text and priority, not just a part of the line.
bool JniTest::hasLine(const char* tag, const std::string& text) const {
    for (const auto& l : log.lines())
        if (l.tag == tag && l.text == text && l.priority == 3) return true;
    return false;
}

// Keeps the order of logging and ignores priority.
std::vector<std::string> JniTest::linesOf(const char* tag) const {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.tag == tag) out.push_back(l.text);
    return out;
}

}  // namespace jvmtest
