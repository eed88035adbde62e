/*
 * Formats log lines and sends each to one sink, which is the innermost live LogCapture or else
 * standard error. The engine's log and the two Android log functions defined at the end all pass
 * through writeLogLine, which shortens long text before delivering it. One mutex guards the choice
 * of sink and each capture has another for its own lines. Where both are needed the sink mutex is
 * taken first, and that order must be kept to avoid deadlock.
 */
#include "base/Log.h"

#include <android/log.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace stage {

// The capture's own mutex guards lines and echo; outer is read and written under the sink mutex
// instead.
struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    bool echo = false;
    LogCapture* outer = nullptr;
};

namespace {

std::mutex& sinkMutex() {
    // Created on first use, so logging works even from static initialisers that run before this
    // file's own.
    static std::mutex m;
    return m;
}

// Returns a reference so that callers can also assign it; hold sinkMutex() for either use.
LogCapture*& activeCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}

std::string formatArgs(const char* format, va_list args) {
    if (!format) return {};
    // Most lines are short: formatted once into a buffer on the stack, and
    // again only when longer.
    char small[256];
    va_list copy;
    // A va_list can be walked only once, so the first attempt uses a copy and leaves args intact
    // for the second.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    // n leaves out the terminator: 255 characters still fit in the buffer, while 256 need the
    // second pass.
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(&out[0], out.size() + 1, format, args);
    return out;
}

// A text of any length (a whole document, a host's string) must not become a
// line the log cannot take: keep its start, never half a UTF-8 character.
std::string cutForLog(const std::string& text) {
    // The text must be longer than the limit, as the caller checks, so that the byte at cut
    // exists. The dots come on top, giving at most 4099 bytes.
    std::size_t cut = kMaxLogLineBytes;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The byte at `cut` is the first dropped. When it continues a sequence,
    // drop the whole sequence from its lead byte; continuation bytes without
    // a lead (not UTF-8) are cut by bytes.
    std::size_t lead = cut;
    // For a three-byte character at 4094 to 4096, the byte at 4096 is a continuation; two steps
    // back reach the lead at 4094, and the cut moves there.
    for (int step = 0; step < 3 && lead > 0 && (byte(lead) & 0xC0) == 0x80; ++step) --lead;
    if (lead != cut && (byte(lead) & 0xC0) == 0xC0) cut = lead;
    return text.substr(0, cut) + "...";
}

}  // namespace

void writeLogLine(int priority, const char* tag, const std::string& whole) {
    std::string shortened;
    if (whole.size() > kMaxLogLineBytes) shortened = cutForLog(whole);
    const std::string& text = whole.size() > kMaxLogLineBytes ? shortened : whole;
    // Held until the line is delivered: a capture's destructor needs this mutex too, so the
    // capture cannot vanish in between, and lines from different threads do not mix.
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
    // Captures nest like a stack, each remembering the one it covers, so they must be destroyed in
    // reverse order of creation.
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
    // lines() returns a copy made under the lock, so this loop runs without holding it.
    for (const auto& line : lines()) out.push_back(line.text);
    return out;
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

bool LogCapture::containsSubstring(const std::string& part) const {
    std::lock_guard<std::mutex> l(impl_->mutex);
    for (const auto& line : impl_->lines) {
        if (line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

std::size_t LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> l(impl_->mutex);
    return static_cast<std::size_t>(
        std::count_if(impl_->lines.begin(), impl_->lines.end(),
                      [&](const LogLine& line) { return line.text == text; }));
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
    // The length of the full formatted text, even when the logged line was cut.
    return static_cast<int>(text.size());
}

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    stage::writeLogLine(prio, tag, text ? text : "");
    return 1;
}
