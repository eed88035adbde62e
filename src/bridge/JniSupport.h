#pragma once

// Shared machinery of the two host bridges: environments and thread
// attachment, host class resolution, text conversion and the per-call scope
// that keeps exceptions from leaking into later JNI calls.

#include <jni.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/HostMethodRef.h"

namespace tovijni {

// Library texts are UTF-8; JNI's own "UTF" is modified UTF-8, so texts travel
// as UTF-16. Invalid input becomes U+FFFD; valid texts round-trip unchanged.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const char16_t* data, std::size_t length);

// A new host string (null only when the VM is out of memory).
jstring newHostString(JNIEnv* env, const std::string& text);
// A null host string reads as the empty text. Does not delete the reference.
std::string readHostString(JNIEnv* env, jstring string);
// Reads and deletes the local reference.
std::string takeHostString(JNIEnv* env, jobject string);
bool isHostString(JNIEnv* env, jobject object);

// The calling thread's environment at JNI 1.4, attaching the thread when it
// is not attached yet (it stays attached until it ends). Failure lines go to
// the given tag; null when there is no environment.
JNIEnv* obtainEnv(JavaVM* vm, const char* tag);

// A host class, resolved once as a global reference so that threads attached
// later (whose class loader cannot see the app's classes) still find it. A
// test override path is looked up anew on every call.
class HostClass {
public:
    explicit HostClass(const char* path) : path_(path) {}
    // Tries to resolve the class now, quietly (at load time).
    void preload(JNIEnv* env);
    // A new local reference, or null with nothing pending.
    jclass resolve(JNIEnv* env);
    const char* path() const;
    void setOverridePath(const std::string& path);

private:
    const char* path_;
    std::string override_;
    std::atomic<jclass> global_{nullptr};
};

// Sets aside an exception pending on entry and raises it again on exit, so
// the JNI calls in between run with nothing pending.
class PendingExceptionGuard {
public:
    explicit PendingExceptionGuard(JNIEnv* env);
    ~PendingExceptionGuard();
    PendingExceptionGuard(const PendingExceptionGuard&) = delete;
    PendingExceptionGuard& operator=(const PendingExceptionGuard&) = delete;

private:
    JNIEnv* env_;
    jthrowable stashed_ = nullptr;
};

// Resolves the host record classes while the app's class loader is in reach.
void preloadRecordClasses(JNIEnv* env);

// The host's random draws (the wheel, hint and category picks) come from the
// system's generator; an embedding program that replays scripted games (the
// desktop host) makes them repeatable with a seed. Not called on a phone.
void seedHostRandom(std::uint64_t seed);

// How a bridge reacts to an exception thrown by a host method.
enum class HostExceptionPolicy {
    // Describe and clear it, and raise IllegalStateException("Exception in
    // QLBindingsJNI.") in the host as the last JNI action of the operation.
    ReRaise,
    // Describe and clear it; the operation reports the failure only.
    Clear,
};

struct BridgeConfig {
    const char* tag;
    HostClass* hostClass;
    HostExceptionPolicy policy;
};

// Argument that becomes null when the text is empty.
struct NullIfEmpty {
    const std::string& text;
};

// One bridge operation: looks up the static method, converts arguments,
// invokes, checks for a host exception and cleans up. An exception already
// pending on entry is set aside and restored (or replaced) at the end, so no
// JNI call in between runs with an exception pending.
class HostCall {
public:
    HostCall(JavaVM* vm, const BridgeConfig& config, const char* method, const char* signature);
    ~HostCall();
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    bool found() const { return ref_.methodID != nullptr; }
    JNIEnv* env() const { return ref_.env; }
    const HostMethodRef& ref() const { return ref_; }
    // The host call ran and did not throw.
    bool wentThrough() const { return called_ && !threw_; }

    jvalue arg(long long v) {
        jvalue j;
        j.j = static_cast<jlong>(v);
        return j;
    }
    jvalue arg(int v) {
        jvalue j;
        j.i = static_cast<jint>(v);
        return j;
    }
    jvalue arg(bool v) {
        jvalue j;
        j.z = v ? JNI_TRUE : JNI_FALSE;
        return j;
    }
    jvalue arg(const std::string& v) {
        jvalue j;
        j.l = track(newHostString(ref_.env, v));
        return j;
    }
    jvalue arg(NullIfEmpty v) {
        jvalue j;
        j.l = v.text.empty() ? nullptr : track(newHostString(ref_.env, v.text));
        return j;
    }
    jvalue arg(const char* v) = delete;  // would silently become a flag
    jvalue arg(jobject v) {
        jvalue j;
        j.l = v;
        return j;
    }

    template <class... A>
    void callVoid(const A&... a) {
        std::array<jvalue, sizeof...(A)> v{{arg(a)...}};
        ref_.env->CallStaticVoidMethodA(ref_.classID, ref_.methodID, v.data());
        afterCall();
    }
    template <class... A>
    jlong callLong(const A&... a) {
        std::array<jvalue, sizeof...(A)> v{{arg(a)...}};
        jlong r = ref_.env->CallStaticLongMethodA(ref_.classID, ref_.methodID, v.data());
        afterCall();
        return r;
    }
    template <class... A>
    jint callInt(const A&... a) {
        std::array<jvalue, sizeof...(A)> v{{arg(a)...}};
        jint r = ref_.env->CallStaticIntMethodA(ref_.classID, ref_.methodID, v.data());
        afterCall();
        return r;
    }
    template <class... A>
    bool callBool(const A&... a) {
        std::array<jvalue, sizeof...(A)> v{{arg(a)...}};
        jboolean r = ref_.env->CallStaticBooleanMethodA(ref_.classID, ref_.methodID, v.data());
        afterCall();
        return r == JNI_TRUE;
    }
    template <class... A>
    jfloat callFloat(const A&... a) {
        std::array<jvalue, sizeof...(A)> v{{arg(a)...}};
        jfloat r = ref_.env->CallStaticFloatMethodA(ref_.classID, ref_.methodID, v.data());
        afterCall();
        return r;
    }
    // A local reference the caller owns (null when the host threw).
    template <class... A>
    jobject callObject(const A&... a) {
        std::array<jvalue, sizeof...(A)> v{{arg(a)...}};
        jobject r = ref_.env->CallStaticObjectMethodA(ref_.classID, ref_.methodID, v.data());
        afterCall();
        if (threw_ && r) {
            ref_.env->DeleteLocalRef(r);
            r = nullptr;
        }
        return r;
    }
    template <class... A>
    std::string callString(const A&... a) {
        return takeHostString(ref_.env, callObject(a...));
    }

private:
    jobject track(jobject o);
    void afterCall();

    BridgeConfig config_;
    const char* method_;
    HostMethodRef ref_;
    jthrowable stashed_ = nullptr;
    std::vector<jobject> made_;
    bool called_ = false;
    bool threw_ = false;
};

}  // namespace tovijni
