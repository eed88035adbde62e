#include "game/StopWatch.h"

#include <chrono>
#include <vector>

#include "base/Log.h"

namespace {

// The steady clock: the processor clock is a system call each time, and every
// opening of a game is timed.
using Clock = std::chrono::steady_clock;

struct Task {
    std::string name;
    Clock::time_point begin;
    Clock::time_point end;
};

std::vector<Task>& running() {
    static std::vector<Task> tasks;
    return tasks;
}

std::vector<Task>& recorded() {
    static std::vector<Task> tasks;
    return tasks;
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
