// Costs of crossing into the host: texts both ways (our UTF-16 path against
// JNI's modified UTF-8), one host call through the JNI bridge against the
// in-process host, class lookup cached against per call, the per-call method
// lookup against the bare call, and reading a catalogue of 10,000 host
// records.

#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "InProcessHost.h"
#include "base/Log.h"
#include "bridge/JniSupport.h"
#include "bridge/QLBindingsJNI.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIHost.h"

// Runs inside a hand-started Java VM in this same process. main calls startVm first, which fills
// gVm and gEnv, and the benchmarks registered by the macros then run on that thread and use gEnv
// directly. The loops never return to Java, so they delete their local references themselves. The
// two host call benchmarks time the same TOVIBridgeCpp call and differ in the host behind it,
// which ScopedHost swaps for the length of one benchmark.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

JavaVM* gVm = nullptr;
// A JNIEnv belongs to the thread it was obtained on, here the one that created the VM, so a
// benchmark using it must not be given several threads.
JNIEnv* gEnv = nullptr;

void startVm() {
    std::string classPath = std::string("-Djava.class.path=") + TOVI_TEST_HOST_CLASSES;
    JavaVMOption options[1];
    // The option points into classPath rather than copying it, so that string has to stay alive
    // until JNI_CreateJavaVM returns.
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[0].extraInfo = nullptr;
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 1;
    args.options = options;
    // With JNI_FALSE an option the VM doesn't know makes creation fail, and the process aborts
    // below.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&gEnv), &args) != JNI_OK) std::abort();
    // The VM runs this hook when Java code loads a library. Nothing is loaded that way here, so it
    // is called by hand, once the VM exists.
    JNI_OnLoad(gVm, nullptr);
}

// Repeats a 25-character piece and cuts it to exactly n bytes: for 32, two pieces make 50
// characters and the last 18 go. The cut can fall inside a piece, which does no harm because the
// text is converted but not parsed. It is pure ASCII, so bytes and UTF-16 units are equal in
// number.
std::string sampleText(std::size_t n) {
    std::string s;
    while (s.size() < n) s += "{\"guess\":\"E\",\"value\":500}";
    s.resize(n);
    return s;
}

// Our path; the non-ASCII case has one emoji at the end.
void BM_ToHost_Ours(benchmark::State& state) {
    std::string text = sampleText(static_cast<std::size_t>(state.range(0)));
    // Four bytes replace four, so the byte count stays n. In UTF-16 the emoji takes a surrogate
    // pair, so 32 bytes become 28 + 2 = 30 units.
    if (state.range(1)) text.replace(text.size() - 4, 4, "\xF0\x9F\x8E\xA1");
    for (auto _ : state) {
        jstring s = tovijni::newHostString(gEnv, text);
        benchmark::DoNotOptimize(s);
        // Local references are otherwise freed when a native method returns to Java, which doesn't
        // happen here, so they would pile up with the iterations.
        gEnv->DeleteLocalRef(s);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Four runs: both lengths, each without (0) and with (1) the emoji.
BENCHMARK(BM_ToHost_Ours)->ArgsProduct({{32, 4096}, {0, 1}});

// The conversion alone, without the VM.
void BM_Utf8ToUtf16Only(benchmark::State& state) {
    std::string text = sampleText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tovijni::utf8ToUtf16(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Utf8ToUtf16Only)->Arg(32)->Arg(4096);

void BM_ToHost_ModifiedUtf8(benchmark::State& state) {
    std::string text = sampleText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // NewStringUTF expects modified UTF-8, which encodes characters beyond U+FFFF differently
        // from standard UTF-8. The sample is ASCII, where the two agree, so there is no emoji case
        // here.
        jstring s = gEnv->NewStringUTF(text.c_str());
        benchmark::DoNotOptimize(s);
        gEnv->DeleteLocalRef(s);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ToHost_ModifiedUtf8)->Arg(32)->Arg(4096);

void BM_FromHost_Utf16(benchmark::State& state) {
    jstring s = gEnv->NewStringUTF(sampleText(static_cast<std::size_t>(state.range(0))).c_str());
    for (auto _ : state) benchmark::DoNotOptimize(tovijni::readHostString(gEnv, s));
    gEnv->DeleteLocalRef(s);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FromHost_Utf16)->Arg(32)->Arg(4096);

void BM_FromHost_ModifiedUtf8(benchmark::State& state) {
    jstring s = gEnv->NewStringUTF(sampleText(static_cast<std::size_t>(state.range(0))).c_str());
    for (auto _ : state) {
        const char* chars = gEnv->GetStringUTFChars(s, nullptr);
        // The characters are copied before the release, after which the pointer may not be used.
        std::string copy(chars);
        gEnv->ReleaseStringUTFChars(s, chars);
        benchmark::DoNotOptimize(copy);
    }
    gEnv->DeleteLocalRef(s);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FromHost_ModifiedUtf8)->Arg(32)->Arg(4096);

// The bridges log a line per call; keep the lines in memory and drop them.
void BM_HostCall_Jni(benchmark::State& state) {
    stage::LogCapture log;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TOVIBridgeCpp::getCurrentUserId());
        // True at every 1024th call, so the captured log stays bounded while the cost of clearing
        // it is spread thin.
        if ((++i & 1023) == 0) log.clear();
    }
}
BENCHMARK(BM_HostCall_Jni);

void BM_HostCall_InProcess(benchmark::State& state) {
    InProcessHost host;
    // Declared after the host, so it is destroyed first and the host outlives its use.
    ScopedHost use(host);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TOVIBridgeCpp::getCurrentUserId());
        if ((++i & 1023) == 0) host.clearCalls();
    }
}
BENCHMARK(BM_HostCall_InProcess);

void BM_ClassLookup_Cached(benchmark::State& state) {
    // Made outside the loop, so what it remembers carries over from one iteration to the next.
    tovijni::HostClass cls("com/orvane/qlframework/jni/QLBindings");
    for (auto _ : state) {
        jclass c = cls.resolve(gEnv);
        benchmark::DoNotOptimize(c);
        gEnv->DeleteLocalRef(c);
    }
}
BENCHMARK(BM_ClassLookup_Cached);

void BM_ClassLookup_FindClass(benchmark::State& state) {
    for (auto _ : state) {
        // Called with no Java method on the stack, FindClass uses the system class loader, which
        // searches the class path given in startVm.
        jclass c = gEnv->FindClass("com/orvane/qlframework/jni/QLBindings");
        benchmark::DoNotOptimize(c);
        gEnv->DeleteLocalRef(c);
    }
}
BENCHMARK(BM_ClassLookup_FindClass);

// The bridges look the method up on every call; against the call itself.
void BM_MethodLookup_PerCall(benchmark::State& state) {
    jclass cls = gEnv->FindClass("com/orvane/qlframework/jni/QLBindings");
    for (auto _ : state) {
        jmethodID id = gEnv->GetStaticMethodID(cls, "getUserId", "()J");
        benchmark::DoNotOptimize(id);
    }
    gEnv->DeleteLocalRef(cls);
}
BENCHMARK(BM_MethodLookup_PerCall);

void BM_HostStaticCall_CachedId(benchmark::State& state) {
    jclass cls = gEnv->FindClass("com/orvane/qlframework/jni/QLBindings");
    // Looked up before the loop, so the timing holds the bare call; the lookup is timed on its own
    // in BM_MethodLookup_PerCall.
    jmethodID id = gEnv->GetStaticMethodID(cls, "getUserId", "()J");
    for (auto _ : state) benchmark::DoNotOptimize(gEnv->CallStaticLongMethod(cls, id));
    gEnv->DeleteLocalRef(cls);
}
BENCHMARK(BM_HostStaticCall_CachedId);

void BM_ReadCatalogue10k(benchmark::State& state) {
    jclass fixtures = gEnv->FindClass("com/orvane/testsupport/Fixtures");
    // The Java side is set up with its records before timing starts. The count has to match the
    // 10000 in SetItemsProcessed, or the items per second come out wrong.
    gEnv->CallStaticVoidMethod(fixtures,
                               gEnv->GetStaticMethodID(fixtures, "scriptManyCategoryItems", "(I)V"),
                               static_cast<jint>(10000));
    gEnv->DeleteLocalRef(fixtures);
    std::vector<HostCategoryItem> items;
    for (auto _ : state) {
        TOVIHost::jniHost()->loadCategoryItems(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ReadCatalogue10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the benchmarks run, since gEnv is null until then.
    startVm();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
