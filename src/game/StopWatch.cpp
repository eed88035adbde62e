#include "game/StopWatch.h"

#include <chrono>
#include <vector>

#include "base/Log.h"
#include "bridge/TOVIContext.h"

namespace {

// The steady clock: the processor clock is a system call each time, and every
// opening of a game is timed.
using Clock = std::chrono::steady_clock;

struct Task {
    std::string name;
    Clock::time_point begin;
    Clock::time_point end;
};

// The current context's tasks: a context made afresh has none running and
// none to print.
struct Tasks {
    std::vector<Task> running;
    std::vector<Task> recorded;
};

Tasks& tasks() {
    return *TOVIContext::current().get<Tasks>([] { return new Tasks(); });
}

std::vector<Task>& running() {
    return tasks().running;
}

std::vector<Task>& recorded() {
    return tasks().recorded;
}

}  // namespace

void StopWatch::start(const std::string& name) {
    running().push_back({name, Clock::now(), Clock::time_point()});
}

void StopWatch::end() {
    if (running().empty()) return;
    Task task = running().back();
    running().pop_back();
    task.end = Clock::now();
    recorded().push_back(task);
}

void StopWatch::printStats() {
    for (const Task& task : recorded()) {
        stage::log("Task [%s] Elapsed Millis [%f]", task.name.c_str(),
                   std::chrono::duration<double, std::milli>(task.end - task.begin).count());
    }
    recorded().clear();
}

std::size_t StopWatch::recordedCount() {
    return recorded().size();
}

std::size_t StopWatch::runningCount() {
    return running().size();
}
