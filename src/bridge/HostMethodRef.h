#pragma once

#include <jni.h>

// One host call's lookup: the calling thread's environment, a local reference
// to the host class and the static method id. Lives for one operation.
struct HostMethodRef {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};
