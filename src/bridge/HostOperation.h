#pragma once

// One host operation as data: the host method's name, its types (from which
// the JNI signature is spelled at compile time), the value answered when the
// method cannot be found, the line logged then, and the line logged after
// the call. HostBridge runs it: lookup, arguments, call, exception check,
// logging and local references, the same way for every operation of a bridge.

#include <android/log.h>
#include <jni.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <type_traits>

#include "bridge/JniSupport.h"

namespace tovijni {

// --- JNI signatures spelled from C++ types, at compile time ---

template <std::size_t N>
struct SignatureText {
    char text[N + 1] = {};
    constexpr const char* c_str() const { return text; }
};

constexpr std::size_t textLength(const char* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

template <std::size_t N>
constexpr SignatureText<N - 1> signatureText(const char (&s)[N]) {
    SignatureText<N - 1> out;
    for (std::size_t i = 0; i + 1 < N; ++i) out.text[i] = s[i];
    return out;
}

template <std::size_t A, std::size_t B>
constexpr SignatureText<A + B> operator+(const SignatureText<A>& a, const SignatureText<B>& b) {
    SignatureText<A + B> out;
    for (std::size_t i = 0; i < A; ++i) out.text[i] = a.text[i];
    for (std::size_t i = 0; i < B; ++i) out.text[A + i] = b.text[i];
    return out;
}

// A host array of the class at `ClassPath` (a constexpr character array),
// e.g. HostArray<kPrizeGoodClass> for "[Lcom/orvane/tovi/jni/PrizeGood;". As
// a result it is a local reference the caller deletes.
template <const char* ClassPath>
struct HostArray {};

inline constexpr char kJavaStringClass[] = "java/lang/String";
using HostTextArray = HostArray<kJavaStringClass>;

// A text that reaches the host as null when it is empty (as an argument
// type; callers pass a std::string).
struct TextOrNull {};

// What each C++ type is on the wire: its signature letter(s), what the
// library passes in and what it gets back.
template <class T>
struct WireType;

template <>
struct WireType<void> {
    static constexpr auto signature = signatureText("V");
    using Result = bool;  // whether the host call went through
};
template <>
struct WireType<bool> {
    static constexpr auto signature = signatureText("Z");
    using Param = bool;
    using Result = bool;
};
template <>
struct WireType<int> {
    static constexpr auto signature = signatureText("I");
    using Param = int;
    using Result = int;
};
template <>
struct WireType<long long> {
    static constexpr auto signature = signatureText("J");
    using Param = long long;
    using Result = long long;
};
template <>
struct WireType<float> {
    static constexpr auto signature = signatureText("F");
    using Result = float;
};
template <>
struct WireType<std::string> {
    static constexpr auto signature = signatureText("Ljava/lang/String;");
    using Param = std::string;
    using Result = std::string;
};
template <>
struct WireType<TextOrNull> {
    static constexpr auto signature = signatureText("Ljava/lang/String;");
    using Param = std::string;
};

template <const char* ClassPath>
struct WireType<HostArray<ClassPath>> {
    static constexpr SignatureText<textLength(ClassPath) + 3> spell() {
        SignatureText<textLength(ClassPath) + 3> out;
        out.text[0] = '[';
        out.text[1] = 'L';
        for (std::size_t i = 0; ClassPath[i]; ++i) out.text[2 + i] = ClassPath[i];
        out.text[textLength(ClassPath) + 2] = ';';
        return out;
    }
    static constexpr auto signature = spell();
    using Param = jobjectArray;
    using Result = jobjectArray;
};

template <class R, class... A>
constexpr auto methodSignature() {
    return (signatureText("(") + ... + WireType<A>::signature) + signatureText(")") +
           WireType<R>::signature;
}

template <class R, class... A>
inline constexpr auto kMethodSignature = methodSignature<R, A...>();

// --- operations ---

// The line logged after the call.
enum class ResultLine {
    BridgeDefault,  // what the bridge does unless told otherwise
    ByType,         // name, then " %lld", " %i", " %f", " %s" (text, or TRUE/FALSE) or nothing
    AsInt,          // a 64-bit result written with " %i" (narrowed)
    None,
};

template <class Sig>
class HostOperation;

template <class R, class... A>
class HostOperation<R(A...)> {
public:
    using Result = typename WireType<R>::Result;

    constexpr HostOperation(const char* method, Result failValue = Result())
        : method_(method), failValue_(failValue) {}

    // Logged instead of "Failed to call <method> method".
    constexpr HostOperation failLine(const char* line) const {
        HostOperation op = *this;
        op.failLine_ = line;
        return op;
    }
    // The result line's name instead of "jni" + the capitalised method.
    constexpr HostOperation resultName(const char* name) const {
        HostOperation op = *this;
        op.resultName_ = name;
        if (op.resultLine_ == ResultLine::BridgeDefault || op.resultLine_ == ResultLine::None)
            op.resultLine_ = ResultLine::ByType;
        return op;
    }
    constexpr HostOperation resultLine(ResultLine line) const {
        HostOperation op = *this;
        op.resultLine_ = line;
        return op;
    }

    const char* method() const { return method_; }
    static constexpr const char* signature() { return kMethodSignature<R, A...>.c_str(); }
    const Result& failValue() const { return failValue_; }
    const char* failLineText() const { return failLine_; }
    const char* resultNameText() const { return resultName_; }
    ResultLine resultLineKind() const { return resultLine_; }

private:
    const char* method_;
    Result failValue_;
    const char* failLine_ = nullptr;
    const char* resultName_ = nullptr;
    ResultLine resultLine_ = ResultLine::BridgeDefault;
};

// One bridge: its VM handle, log tag, host class and exception policy, and
// whether its operations log their result unless told otherwise.
class HostBridge {
public:
    HostBridge(const std::atomic<JavaVM*>& vm, const BridgeConfig& config, bool logsResults)
        : vm_(vm), config_(config), logsResults_(logsResults) {}

    // The class is held once (HostClass); the method is looked up on every
    // call: each failing call logs its own lookup line before the failure
    // line, a class path swapped by a test is seen at once, and no id cache
    // has to be shared between threads. The lookup is about a tenth of a
    // bridge call (bench_bridge).
    template <class R, class... A>
    typename WireType<R>::Result call(const HostOperation<R(A...)>& op,
                                      const typename WireType<A>::Param&... args) const {
        HostCall c(vm_.load(), config_, op.method(), op.signature());
        if (!c.found()) {
            logFailure(op.method(), op.failLineText());
            return op.failValue();
        }
        typename WireType<R>::Result r = invoke<R, A...>(c, args...);
        ResultLine line = op.resultLineKind();
        if (line == ResultLine::BridgeDefault)
            line = logsResults_ ? ResultLine::ByType : ResultLine::None;
        if (line != ResultLine::None) logResult<R>(resultName(op), line == ResultLine::AsInt, r);
        return r;
    }

    // "Failed to call <method> method", unless the operation has its own line.
    void logFailure(const char* method, const char* line) const;

private:
    template <class R, class... A>
    static typename WireType<R>::Result invoke(HostCall& c,
                                               const typename WireType<A>::Param&... args) {
        if constexpr (std::is_same_v<R, void>) {
            c.callVoid(pass<A>(args)...);
            return c.wentThrough();
        } else if constexpr (std::is_same_v<R, bool>) {
            return c.callBool(pass<A>(args)...);
        } else if constexpr (std::is_same_v<R, int>) {
            return c.callInt(pass<A>(args)...);
        } else if constexpr (std::is_same_v<R, long long>) {
            return c.callLong(pass<A>(args)...);
        } else if constexpr (std::is_same_v<R, float>) {
            return c.callFloat(pass<A>(args)...);
        } else if constexpr (std::is_same_v<R, std::string>) {
            return c.callString(pass<A>(args)...);
        } else {
            return static_cast<jobjectArray>(c.callObject(pass<A>(args)...));
        }
    }

    // What HostCall::arg takes for each argument type.
    template <class A>
    static decltype(auto) pass(const typename WireType<A>::Param& v) {
        if constexpr (std::is_same_v<A, TextOrNull>) {
            return NullIfEmpty{v};
        } else if constexpr (std::is_same_v<typename WireType<A>::Param, jobjectArray>) {
            return static_cast<jobject>(v);
        } else {
            return (v);
        }
    }

    template <class Op>
    std::string resultName(const Op& op) const {
        if (op.resultNameText()) return op.resultNameText();
        std::string name = std::string("jni") + op.method();
        if (name.size() > 3 && name[3] >= 'a' && name[3] <= 'z')
            name[3] = static_cast<char>(name[3] - 'a' + 'A');
        return name;
    }

    template <class R>
    void logResult(const std::string& name, bool asInt,
                   const typename WireType<R>::Result& r) const {
        const char* n = name.c_str();
        if constexpr (std::is_same_v<R, void>) {
            __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "%s", n);
        } else if constexpr (std::is_same_v<R, bool>) {
            __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "%s %s", n, r ? "TRUE" : "FALSE");
        } else if constexpr (std::is_same_v<R, int>) {
            __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "%s %i", n, r);
        } else if constexpr (std::is_same_v<R, long long>) {
            if (asInt)
                __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "%s %i", n,
                                    static_cast<int>(r));
            else
                __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "%s %lld", n, r);
        } else if constexpr (std::is_same_v<R, float>) {
            __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "%s %f", n, static_cast<double>(r));
        } else if constexpr (std::is_same_v<R, std::string>) {
            __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "%s %s", n, r.c_str());
        }
        // Arrays have no result line.
        (void)asInt;
    }

    const std::atomic<JavaVM*>& vm_;
    BridgeConfig config_;
    bool logsResults_;
};

}  // namespace tovijni
