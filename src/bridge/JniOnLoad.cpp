// The library's load hook: hands the VM to both bridges.

#include <android/log.h>
#include <jni.h>

#include <cstdint>

#include "bridge/QLBindingsJNI.h"
#include "bridge/VantorBindingsJNI.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    // The line's "%X" takes 32 bits: the handles are shown truncated, as before.
    __android_log_print(ANDROID_LOG_DEBUG, "XQL", "JNI_OnLoad vm : 0x%X, reserved : 0x%X",
                        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(vm)),
                        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(reserved)));
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    QLBindingsJNI::setJavaVM(vm);
    VantorBindingsJNI::setJavaVM(vm);
    __android_log_print(ANDROID_LOG_DEBUG, "XQL", "return JNI_VERSION_1_4");
    return JNI_VERSION_1_4;
}
