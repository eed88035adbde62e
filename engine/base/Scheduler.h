#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace stage {

using SEL_SCHEDULE = void (Ref::*)(float);
// A qualified member name; &(Class::member) would not be a member pointer.
#define schedule_selector(SEL) \
    static_cast<::stage::SEL_SCHEDULE>(&SEL)  // NOLINT(bugprone-macro-parentheses)

constexpr unsigned int kRepeatForever = UINT_MAX - 1;

// Per-frame updates and timed call-backs. Time moves only through update(dt).
//
// Timing rules (classic engine behaviour):
// - A timer's first update after scheduling only starts its clock; time is
//   counted from the next one.
// - A timer fires at most once per update: when its elapsed time reaches the
//   interval it fires with the elapsed time and restarts from zero, so one big
//   step spanning several intervals fires once (no catching up). Elapsed
//   time is summed and compared as base/StepTime.h says: a 2 s timer at
//   1/60 s fires every 120 frames.
// - With a delay, the first firing waits for the delay, later ones for the
//   interval; `repeat` counts firings after the first (repeat 0 fires once).
// Targets are retained while they have anything scheduled. A target released
// during a pass (it unscheduled itself, or another call-back did) stays alive
// until the pass ends, so a call-back may unschedule and re-schedule its own
// target; re-scheduling before the pass ends keeps it.
class Scheduler : public Ref {
public:
    static Scheduler* create();
    ~Scheduler() override;

    // Calls target->update(dt) every frame; lower priority first.
    void scheduleUpdateForTarget(Ref* target, int priority, bool paused);
    void unscheduleUpdateForTarget(Ref* target);

    // Scheduling a selector that is already scheduled only changes its interval
    // (also from inside its own call-back).
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
        scheduleSelector(selector, target, interval, kRepeatForever, 0.0f, paused);
    }
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);

    // Keyed call-backs, for code that prefers lambdas.
    void schedule(std::function<void(float)> callback, Ref* target, float interval,
                  unsigned int repeat, float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;
    bool isScheduled(const std::string& key, Ref* target) const;

    // Multiplies every dt (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Runs updates (by priority), then timers (in scheduling order).
    void update(float dt) override;

private:
    Scheduler() = default;
    struct Timer;
    struct UpdateEntry;
    struct TargetState;
    TargetState* findTarget(Ref* target) const;
    TargetState& targetState(Ref* target);
    void dropTargetIfIdle(Ref* target);
    Timer* findTimer(Ref* target, SEL_SCHEDULE selector, const std::string& key) const;
    void addTimer(std::unique_ptr<Timer> timer);
    // Adds the timer, or only changes the interval of the same one already scheduled.
    void scheduleTimer(std::unique_ptr<Timer> timer, Ref* target, float interval,
                       unsigned int repeat, float delay, bool paused);

    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<TargetState>> targets_;
    std::vector<Ref*> releaseAfterPass_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace stage
