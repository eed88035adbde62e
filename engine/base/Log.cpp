#include "base/Log.h"

#include <android/log.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace stage {

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    bool echo = false;
    LogCapture* outer = nullptr;
};

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogCapture*& activeCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}

std::string formatArgs(const char* format, va_list args) {
    if (!format) return {};
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(&out[0], out.size() + 1, format, args);
    return out;
}

}  // namespace

void writeLogLine(int priority, const char* tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogCapture* capture = activeCapture();
    bool toStderr = !capture;
    if (capture) {
        std::lock_guard<std::mutex> l(capture->impl_->mutex);
        capture->impl_->lines.push_back({priority, tag ? tag : "", text});
        toStderr = capture->impl_->echo;
    }
    if (toStderr) {
        if (tag && *tag) {
            std::fprintf(stderr, "%s: %s\n", tag, text.c_str());
        } else {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatArgs(format, args);
    va_end(args);
    writeLogLine(ANDROID_LOG_DEBUG, "", text);
}

LogCapture::LogCapture() : impl_(new Impl) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    impl_->outer = activeCapture();
    activeCapture() = this;
}

LogCapture::~LogCapture() {
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        if (activeCapture() == this) activeCapture() = impl_->outer;
    }
    delete impl_;
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> l(impl_->mutex);
    return impl_->lines;
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (const auto& line : lines()) out.push_back(line.text);
    return out;
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

bool LogCapture::containsSubstring(const std::string& part) const {
    for (const auto& line : lines()) {
        if (line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

std::size_t LogCapture::count(const std::string& text) const {
    auto all = lines();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [&](const LogLine& line) { return line.text == text; }));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> l(impl_->mutex);
    impl_->lines.clear();
}

void LogCapture::setEcho(bool echo) {
    std::lock_guard<std::mutex> l(impl_->mutex);
    impl_->echo = echo;
}

}  // namespace stage

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = stage::formatArgs(fmt, args);
    va_end(args);
    stage::writeLogLine(prio, tag, text);
    return static_cast<int>(text.size());
}

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    stage::writeLogLine(prio, tag, text ? text : "");
    return 1;
}
