#pragma once

// Desktop stand-in for the NDK's <android/log.h>: library code logs exactly as
// it would on Android, and the lines land in the engine's log sink.

#ifdef __cplusplus
extern "C" {
#endif

typedef enum android_LogPriority {
    ANDROID_LOG_UNKNOWN = 0,
    ANDROID_LOG_DEFAULT,
    ANDROID_LOG_VERBOSE,
    ANDROID_LOG_DEBUG,
    ANDROID_LOG_INFO,
    ANDROID_LOG_WARN,
    ANDROID_LOG_ERROR,
    ANDROID_LOG_FATAL,
    ANDROID_LOG_SILENT,
} android_LogPriority;

// The NDK's names, reserved as they are.
// NOLINTNEXTLINE(clang-diagnostic-reserved-identifier)
int __android_log_print(int prio, const char* tag, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// NOLINTNEXTLINE(clang-diagnostic-reserved-identifier)
int __android_log_write(int prio, const char* tag, const char* text);

#ifdef __cplusplus
}
#endif
