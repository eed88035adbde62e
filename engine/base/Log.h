#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace stage {

// The engine's debug log: one line per call.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

struct LogLine {
    int priority;     // Android priority; the engine debug log uses 3 (debug)
    std::string tag;  // empty for the engine debug log
    std::string text;
};

// The longest text a log line carries; a longer one is cut at a character
// boundary and ends in "...".
constexpr std::size_t kMaxLogLineBytes = 4096;

// Every log line goes to the sink: standard error, or the innermost LogCapture.
void writeLogLine(int priority, const char* tag, const std::string& text);

// Collects log lines in memory while alive (tests assert the system's texts).
// Thread-safe: bridges may log from other threads.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    // Whole-line match.
    bool contains(const std::string& text) const;
    bool containsSubstring(const std::string& part) const;
    std::size_t count(const std::string& text) const;
    void clear();
    // Echo captured lines to stderr as well (debugging a test).
    void setEcho(bool echo);

private:
    friend void writeLogLine(int, const char*, const std::string&);
    struct Impl;
    Impl* impl_;
};

}  // namespace stage
