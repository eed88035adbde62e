#pragma once

#include <string>

// A static timer for named tasks, measured with the steady clock. The tasks
// belong to the current context (bridge/TOVIContext.h).
class StopWatch {
public:
    // Pushes a task that starts now.
    static void start(const std::string& name);
    // Ends the newest running task; nothing running does nothing.
    static void end();
    // Logs each ended task as "Task [name] Elapsed Millis [ms]" and clears them.
    static void printStats();
    // Tasks ended and not yet printed.
    static std::size_t recordedCount();
    // Tasks started and not yet ended.
    static std::size_t runningCount();
};
