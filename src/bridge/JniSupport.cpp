/*
 * Carries calls and text between native code and the VM under JNI's rules on threads, references
 * and pending exceptions. A HostCall obtains the thread's environment, sets aside a pending
 * exception, then resolves the class and the static method. After the Java call, afterCall must
 * run to collect what was thrown, and the destructor releases the references and restores or
 * raises an exception. Text crosses as UTF-16, with a shortcut for plain ASCII, because JNI's own
 * UTF-8 form differs from the standard one. Class references are cached as globals in atomics, so
 * threads may race to fill them.
 */
#include "bridge/JniSupport.h"

#include <android/log.h>

#include "bridge/HostOperation.h"

namespace tovijni {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Detaches, when the thread ends, a thread the bridges attached: a thread
// that ends while attached leaks its VM state (and aborts on Android).
struct AttachedThread {
    // Set by obtainEnv when it attached the thread itself. Null means the thread was attached by
    // someone else or not at all, and the destructor leaves it alone.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

// Expects a code point that is not a surrogate; utf16ToUtf8 replaces those first. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    // Never more UTF-16 units than UTF-8 bytes; the size is trimmed at the end.
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::u16string buffer(n, u'\0');
    char16_t* o = &buffer[0];
    std::size_t used = 0;
    // Writes by index into the presized buffer and shares the counter with the ASCII path, so both
    // append at the same position.
    struct Sink {
        char16_t* o;
        std::size_t& used;
        void push_back(char16_t c) { o[used++] = c; }
    } out{o, used};
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            o[used++] = b;
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        char32_t c = 0;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2, c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, c = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;  // overlong
            if (b == 0xED) hi = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4, c = b & 0x07;
            if (b == 0xF0) lo = 0x90;  // overlong
            if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
        } else {
            out.push_back(kReplacement);  // stray continuation or invalid lead byte
            ++i;
            continue;
        }
        // A broken sequence's maximal valid prefix becomes one U+FFFD.
        std::size_t k = 1;
        // k counts the accepted bytes, lead included, and stops at the first bad byte or the end
        // of the text. For E2 82 41 it stops at 2: one U+FFFD is written, i moves by 2, and 41 is
        // then read as "A".
        for (; k < len && i + k < n; ++k) {
            unsigned char t = s[i + k];
            bool inRange = k == 1 ? (t >= lo && t <= hi) : (t & 0xC0) == 0x80;
            if (!inRange) break;
            c = (c << 6) | (t & 0x3F);
        }
        if (k < len) {
            out.push_back(kReplacement);
            i += k;
            continue;
        }
        // Splits into a surrogate pair. U+1F600 leaves 0xF600, whose upper bits give D83D and
        // lower ten bits DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += len;
    }
    buffer.resize(used);
    return buffer;
}

std::string utf16ToUtf8(const char16_t* data, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = data[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The low half is consumed only when it completes a pair. After a lone high surrogate
            // the next unit is decoded on its own, so one bad unit costs one U+FFFD and no
            // neighbour.
            if (i + 1 < length && data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (data[i + 1] - 0xDC00);
                ++i;
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring newHostString(JNIEnv* env, const std::string& text) {
    // Plain ASCII without NUL reads the same in modified UTF-8: the VM's own
    // (faster) path takes it. Everything else goes through UTF-16.
    bool ascii = true;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // NewStringUTF would end at a NUL byte, and it expects modified UTF-8, which encodes
        // characters above U+FFFF differently.
        if (c == 0 || c >= 0x80) {
            ascii = false;
            break;
        }
    }
    jstring s;
    if (ascii) {
        s = env->NewStringUTF(text.c_str());
    } else {
        std::u16string u = utf8ToUtf16(text);
        s = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    }
    if (!s && env->ExceptionCheck()) env->ExceptionClear();  // out of memory: pass null
    return s;
}

// Copies the units into a native buffer, so there is nothing to release afterwards. The string's
// reference stays with the caller, unlike in takeHostString.
std::string readHostString(JNIEnv* env, jstring string) {
    if (!string) return std::string();
    jsize n = env->GetStringLength(string);
    std::u16string buf(static_cast<std::size_t>(n), u'\0');
    if (n > 0) env->GetStringRegion(string, 0, n, reinterpret_cast<jchar*>(&buf[0]));
    return utf16ToUtf8(buf.data(), buf.size());
}

bool isHostString(JNIEnv* env, jobject object) {
    if (!object) return false;
    // A boot class: one global reference serves every thread.
    static std::atomic<jclass> stringClass{nullptr};
    jclass cls = stringClass.load();
    if (!cls) {
        jclass local = env->FindClass("java/lang/String");
        if (!local) {
            env->ExceptionClear();
            return false;
        }
        auto global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        jclass expected = nullptr;
        // If two threads get here together, one stores its reference. The other deletes its own
        // and uses the winner's, which the failed exchange has put into expected.
        if (stringClass.compare_exchange_strong(expected, global)) {
            cls = global;
        } else {
            env->DeleteGlobalRef(global);
            cls = expected;
        }
    }
    return env->IsInstanceOf(object, cls) == JNI_TRUE;
}

// Consumes the reference in every case, even when the object is not a string; that case gives an
// empty text, as null does.
std::string takeHostString(JNIEnv* env, jobject string) {
    if (!string) return std::string();
    std::string text;
    if (isHostString(env, string)) text = readHostString(env, static_cast<jstring>(string));
    env->DeleteLocalRef(string);
    return text;
}

JNIEnv* obtainEnv(JavaVM* vm, const char* tag) {
    if (!vm) {
        __android_log_print(ANDROID_LOG_DEBUG, tag, "Failed to get the environment using GetEnv()");
        __android_log_print(ANDROID_LOG_DEBUG, tag,
                            "Failed to get the environment using AttachCurrentThread()");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    bool wasAttached = true;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        __android_log_print(ANDROID_LOG_DEBUG, tag, "Failed to get the environment using GetEnv()");
        env = nullptr;
        wasAttached = false;
    }
    JNIEnv* attached = nullptr;
    // On a thread that is already attached this changes nothing and returns the same environment.
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) < 0) {
        __android_log_print(ANDROID_LOG_DEBUG, tag,
                            "Failed to get the environment using AttachCurrentThread()");
    } else {
        env = attached;
        // Registered only if GetEnv had failed before. Otherwise a thread that belongs to the VM
        // would be detached by this library when it ends.
        if (!wasAttached) tAttached.vm = vm;
    }
    return env;
}

PendingExceptionGuard::PendingExceptionGuard(JNIEnv* env) : env_(env) {
    if (env_ && env_->ExceptionCheck()) {
        stashed_ = env_->ExceptionOccurred();
        env_->ExceptionClear();
    }
}

PendingExceptionGuard::~PendingExceptionGuard() {
    if (!stashed_) return;
    // Whatever went wrong in between was cleared; the earlier one wins.
    if (env_->ExceptionCheck()) env_->ExceptionClear();
    env_->Throw(stashed_);
    env_->DeleteLocalRef(stashed_);
}

const char* HostClass::path() const {
    return override_.empty() ? path_ : override_.c_str();
}

void HostClass::setOverridePath(const std::string& path) {
    override_ = path;
}

// Caches the class under path_; an override is not considered here. With an exception pending it
// gives up, since FindClass may not run then, and a later call can try again.
void HostClass::preload(JNIEnv* env) {
    if (!env || global_.load()) return;
    if (env->ExceptionCheck()) return;
    jclass local = env->FindClass(path_);
    if (!local) {
        env->ExceptionClear();
        return;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    jclass expected = nullptr;
    if (!global_.compare_exchange_strong(expected, global)) env->DeleteGlobalRef(global);
}

// Either way the caller gets a local reference that it must delete, or null. An override is looked
// up afresh on each call and never enters the cache.
jclass HostClass::resolve(JNIEnv* env) {
    if (override_.empty()) {
        jclass global = global_.load();
        if (!global) {
            preload(env);
            global = global_.load();
        }
        return global ? static_cast<jclass>(env->NewLocalRef(global)) : nullptr;
    }
    jclass local = env->FindClass(override_.c_str());
    if (!local) env->ExceptionClear();
    return local;
}

HostCall::HostCall(JavaVM* vm, const BridgeConfig& config, const char* method,
                   const char* signature)
    : config_(config), method_(method) {
    JNIEnv* env = obtainEnv(vm, config_.tag);
    if (!env) return;
    ref_.env = env;
    if (env->ExceptionCheck()) {
        stashed_ = env->ExceptionOccurred();
        env->ExceptionClear();
    }
    ref_.classID = config_.hostClass->resolve(env);
    if (!ref_.classID) {
        __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "Failed to find class of '%s'.",
                            config_.hostClass->path());
        return;
    }
    ref_.methodID = env->GetStaticMethodID(ref_.classID, method, signature);
    if (!ref_.methodID) {
        env->ExceptionClear();  // NoSuchMethodError
        __android_log_print(ANDROID_LOG_DEBUG, config_.tag,
                            "Failed to find static method id of '%s'.", method);
    }
}

// Remembers a local reference for the destructor to delete and returns it unchanged, so it can
// wrap a JNI call in place.
jobject HostCall::track(jobject o) {
    if (o) made_.push_back(o);
    return o;
}

// Must follow the Java call directly, before any other JNI use. Under the ReRaise policy the
// exception is only noted here and raised by the destructor.
void HostCall::afterCall() {
    called_ = true;
    JNIEnv* env = ref_.env;
    if (!env->ExceptionCheck()) return;
    threw_ = true;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionDescribe();
    env->ExceptionClear();
    env->DeleteLocalRef(thrown);
    if (config_.policy == HostExceptionPolicy::Clear)
        __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "Host exception in %s", method_);
}

HostCall::~HostCall() {
    JNIEnv* env = ref_.env;
    if (!env) return;
    for (jobject o : made_) env->DeleteLocalRef(o);
    if (ref_.classID) env->DeleteLocalRef(ref_.classID);
    // Raised last, after the references are released, so that no cleanup runs with it pending. It
    // takes the place of an exception stashed on entry, which is dropped.
    if (threw_ && config_.policy == HostExceptionPolicy::ReRaise) {
        jclass ise = env->FindClass("java/lang/IllegalStateException");
        if (ise) {
            env->ThrowNew(ise, "Exception in QLBindingsJNI.");
            env->DeleteLocalRef(ise);
        } else {
            env->ExceptionClear();
        }
        if (stashed_) env->DeleteLocalRef(stashed_);
        return;
    }
    if (stashed_) {
        env->Throw(stashed_);
        env->DeleteLocalRef(stashed_);
    }
}

void HostBridge::logFailure(const char* method, const char* line) const {
    if (line)
        __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "%s", line);
    else
        __android_log_print(ANDROID_LOG_DEBUG, config_.tag, "Failed to call %s method", method);
}

}  // namespace tovijni
