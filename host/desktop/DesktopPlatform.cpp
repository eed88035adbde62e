// The native methods of com.orvane.desktop.DesktopPlatform: the Java host's
// handle on the desktop platform layer. All of them run on the Java main
// thread, the one thread that runs the engine's loop.
#include <jni.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "Desktop.h"
#include "base/Log.h"
#include "bridge/JniSupport.h"
#include "core/Director.h"

namespace {

// Host texts as the library reads them (UTF-16, null as the empty text).
std::string text(JNIEnv* env, jstring s) {
    // A null jstring comes back as empty text, so an absent title or content folder reaches the
    // desktop layer as "" and needs no check at the call sites.
    return tovijni::readHostString(env, s);
}

// Nothing unwinds into the VM.
template <class F>
auto guarded(const char* name, F f, decltype(f()) failed) -> decltype(f()) {
    // The call runs inside the try and its result is returned directly; a throw is logged under
    // the given name and falls through to the failure value. That value has f's own return type,
    // so f cannot return void.
    try {
        return f();
    } catch (const std::exception& e) {
        stage::log("DesktopPlatform.%s failed: %s", name, e.what());
    } catch (...) {
        stage::log("DesktopPlatform.%s failed", name);
    }
    return failed;
}

}  // namespace

extern "C" {

// The VM looks for a load hook in each library it loads, and a lookup in this
// one would otherwise find libtovi.so's and run it a second time.
JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) {
    return JNI_VERSION_1_4;
}

// Java strings are copied into the options first, so the start-up code works on plain C++ data. A
// false answer covers both a start that declined and one that threw; the log tells them apart.
JNIEXPORT jboolean JNICALL Java_com_orvane_desktop_DesktopPlatform_start(
    JNIEnv* env, jclass, jint width, jint height, jstring generatedAssets, jstring contentDir,
    jstring title, jboolean window) {
    desktop::StartOptions o;
    o.width = width;
    o.height = height;
    o.generatedAssets = text(env, generatedAssets);
    o.contentDir = text(env, contentDir);
    o.title = text(env, title);
    o.window = window;
    return guarded(
        "start", [&] { return jboolean(desktop::start(o)); }, jboolean(JNI_FALSE));
}

JNIEXPORT void JNICALL Java_com_orvane_desktop_DesktopPlatform_seedRandom(JNIEnv*, jclass,
                                                                          jlong seed) {
    // The lambda returns a dummy 0 because guarded needs a value to hand back; the result is
    // dropped, so the Java side learns of a failure only through the log. The other void methods
    // here do the same.
    guarded(
        "seedRandom",
        [&] {
            desktop::seedRandom(seed);
            return 0;
        },
        0);
}

JNIEXPORT jboolean JNICALL Java_com_orvane_desktop_DesktopPlatform_step(JNIEnv*, jclass,
                                                                        jfloat dt) {
    // A frame that throws answers false, just as a window asked to close does, so a host loop that
    // runs while this is true ends in both cases.
    return guarded(
        "step", [&] { return jboolean(desktop::step(dt)); }, jboolean(JNI_FALSE));
}

JNIEXPORT void JNICALL Java_com_orvane_desktop_DesktopPlatform_enterBackground(JNIEnv*, jclass) {
    guarded(
        "enterBackground",
        [] {
            desktop::enterBackground();
            return 0;
        },
        0);
}

JNIEXPORT void JNICALL Java_com_orvane_desktop_DesktopPlatform_enterForeground(JNIEnv*, jclass) {
    guarded(
        "enterForeground",
        [] {
            desktop::enterForeground();
            return 0;
        },
        0);
}

JNIEXPORT jboolean JNICALL Java_com_orvane_desktop_DesktopPlatform_screenshot(JNIEnv* env, jclass,
                                                                              jstring path) {
    const std::string p = text(env, path);
    return guarded(
        "screenshot", [&] { return jboolean(desktop::screenshot(p)); }, jboolean(JNI_FALSE));
}

JNIEXPORT jlong JNICALL Java_com_orvane_desktop_DesktopPlatform_pictureHash(JNIEnv*, jclass) {
    // The unsigned hash keeps its bits but may show up negative in Java. Only equality between two
    // hashes matters, and the conversion preserves that. A failure answers 0.
    return guarded(
        "pictureHash", [] { return jlong(desktop::pictureHash()); }, jlong(0));
}

JNIEXPORT void JNICALL Java_com_orvane_desktop_DesktopPlatform_touch(JNIEnv*, jclass, jint kind,
                                                                     jfloat x, jfloat y) {
    guarded(
        "touch",
        [&] {
            // The kind goes through as its TouchKind number, 0 for began up to 3 for cancelled, so
            // the Java constants must match that enum.
            desktop::touch(kind, stage::Point(x, y));
            return 0;
        },
        0);
}

JNIEXPORT jfloatArray JNICALL Java_com_orvane_desktop_DesktopPlatform_findControl(
    JNIEnv* env, jclass, jstring name, jboolean forTouch) {
    const std::string n = text(env, name);
    stage::Rect box;
    // No such control and a failed lookup both end as null in Java, so callers must test the array
    // before reading it.
    if (!guarded(
            "findControl", [&] { return desktop::findControl(n, box, forTouch == JNI_TRUE); },
            false))
        return nullptr;
    // The box is turned from corner and size into centre and size, so the first two values can go
    // straight back into touch. A box at (100, 200) sized 60 by 40 becomes 130, 220, 60, 40.
    const jfloat values[4] = {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2,
                              box.size.width, box.size.height};
    jfloatArray out = env->NewFloatArray(4);
    // NewFloatArray answers null with an OutOfMemoryError pending; no further array call may be
    // made then, and the null is returned as it is.
    if (out) env->SetFloatArrayRegion(out, 0, 4, values);
    return out;
}

JNIEXPORT void JNICALL Java_com_orvane_desktop_DesktopPlatform_showLobby(JNIEnv* env, jclass,
                                                                         jstring title,
                                                                         jobjectArray lines) {
    std::vector<std::string> out;
    // GetArrayLength must not be given null, so a null array counts as no lines and the lobby
    // shows only its title.
    const jsize n = lines ? env->GetArrayLength(lines) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto line = static_cast<jstring>(env->GetObjectArrayElement(lines, i));
        out.push_back(text(env, line));
        // Each element fetched is a new local reference that would otherwise live until this
        // method returns, so a long list could fill the VM's local reference table.
        if (line) env->DeleteLocalRef(line);
    }
    const std::string t = text(env, title);
    guarded(
        "showLobby",
        [&] {
            desktop::showLobby(t, out);
            return 0;
        },
        0);
}

JNIEXPORT jboolean JNICALL Java_com_orvane_desktop_DesktopPlatform_gameEndedOnScreen(JNIEnv*,
                                                                                     jclass) {
    return guarded(
        "gameEndedOnScreen", [] { return desktop::gameEndedOnScreen(); }, false);
}

JNIEXPORT jboolean JNICALL Java_com_orvane_desktop_DesktopPlatform_isLobbyShown(JNIEnv*, jclass) {
    return desktop::isLobbyShown();
}

JNIEXPORT jint JNICALL Java_com_orvane_desktop_DesktopPlatform_takeLobbyChoice(JNIEnv*, jclass) {
    return desktop::takeLobbyChoice();
}

JNIEXPORT jint JNICALL Java_com_orvane_desktop_DesktopPlatform_takeBackPresses(JNIEnv*, jclass) {
    return desktop::takeBackPresses();
}

JNIEXPORT jlong JNICALL Java_com_orvane_desktop_DesktopPlatform_directorAddress(JNIEnv*, jclass) {
    // The pointer travels as a plain number, 0 when there is no director. It carries no ownership,
    // so Java must not use it beyond the director's life.
    return jlong(reinterpret_cast<std::intptr_t>(desktop::director()));
}

JNIEXPORT void JNICALL Java_com_orvane_desktop_DesktopPlatform_close(JNIEnv*, jclass) {
    guarded(
        "close",
        [] {
            desktop::close();
            return 0;
        },
        0);
}

}  // extern "C"
