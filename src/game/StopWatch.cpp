#include "game/StopWatch.h"

#include <ctime>
#include <vector>

#include "base/Log.h"

namespace {

struct Task {
    std::string name;
    std::clock_t begin;
    std::clock_t end;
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
    running().push_back({name, std::clock(), 0});
}

void StopWatch::end() {
    if (running().empty()) return;
    Task task = running().back();
    running().pop_back();
    task.end = std::clock();
    recorded().push_back(task);
}

void StopWatch::printStats() {
    for (const Task& task : recorded()) {
        stage::log("Task [%s] Elapsed Millis [%f]", task.name.c_str(),
                   static_cast<double>(task.end - task.begin) / 1000.0);
    }
    recorded().clear();
}

std::size_t StopWatch::recordedCount() {
    return recorded().size();
}
