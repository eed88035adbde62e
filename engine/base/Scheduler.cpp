/*
 * Runs per-frame updates and timed call-backs whenever update is called with a time step. Two
 * lists hold the work, and a third holds one record per target: its pause flag, a count of its
 * live entries and the one reference that keeps it alive. Scheduling creates the record on demand;
 * unscheduling lowers the count and drops the record at zero. While a pass runs, removal only
 * marks entries invalid and parks the target's reference, so call-backs can change the schedule;
 * the end of update frees the entries first and releases the targets after.
 */
#include "base/Scheduler.h"

#include <algorithm>

#include "base/Log.h"
#include "base/StepTime.h"

namespace stage {

// Driven either by a selector or by a keyed callback: scheduleSelector leaves `callback` empty,
// schedule leaves `selector` null. `target` is a plain pointer, kept alive by the reference its
// TargetState stands for.
struct Scheduler::Timer {
    Ref* target = nullptr;
    SEL_SCHEDULE selector = nullptr;
    std::string key;
    std::function<void(float)> callback;
    float interval = 0;
    float delay = 0;
    unsigned int repeat = kRepeatForever;
    double elapsed = -1;  // -1: clock not started yet; summed exactly (base/StepTime.h)
    unsigned int timesExecuted = 0;
    bool useDelay = false;
    bool runForever = true;
    bool invalid = false;

    void fire(double elapsedTime) {
        const auto dt = static_cast<float>(elapsedTime);
        if (selector) {
            (target->*selector)(dt);
        } else if (callback) {
            // Copy: the call-back may unschedule itself and free its closure.
            std::function<void(float)> cb = callback;
            cb(dt);
        }
    }
};

struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    int priority = 0;
    bool invalid = false;
};

// `uses` must equal the number of this target's entries not marked invalid, so whoever sets
// `invalid` also lowers it by one.
struct Scheduler::TargetState {
    Ref* target = nullptr;
    bool paused = false;
    int uses = 0;  // timers + update entry
};

Scheduler* Scheduler::create() {
    auto* s = new Scheduler();
    s->autorelease();
    return s;
}

Scheduler::~Scheduler() {
    unscheduleAll();
}

Scheduler::TargetState* Scheduler::findTarget(Ref* target) const {
    for (const auto& t : targets_) {
        if (t->target == target) return t.get();
    }
    return nullptr;
}

// Finds or creates the record. A new record takes one reference to the target, which
// dropTargetIfIdle gives back; a new record has no uses yet, so the caller must add one.
Scheduler::TargetState& Scheduler::targetState(Ref* target) {
    if (TargetState* t = findTarget(target)) return *t;
    auto state = std::make_unique<TargetState>();
    state->target = target;
    target->retain();
    targets_.push_back(std::move(state));
    return *targets_.back();
}

// Outside a pass this may delete the target, so a caller must not touch the target afterwards
// unless it holds its own reference.
void Scheduler::dropTargetIfIdle(Ref* target) {
    auto it =
        std::find_if(targets_.begin(), targets_.end(),
                     [&](const std::unique_ptr<TargetState>& t) { return t->target == target; });
    if (it == targets_.end() || (*it)->uses > 0) return;
    targets_.erase(it);
    // The target's own call-back may be what released it: not inside a pass.
    if (updating_) {
        // The record's reference moves to this list. If the target is scheduled again before the
        // pass ends, its new record takes a fresh reference, so the later release stays balanced.
        releaseAfterPass_.push_back(target);
    } else {
        target->release();
    }
}

Scheduler::Timer* Scheduler::findTimer(Ref* target, SEL_SCHEDULE selector,
                                       const std::string& key) const {
    for (const auto& t : timers_) {
        if (t->invalid || t->target != target) continue;
        // With a null selector the search is by key among callback timers only; the selector test
        // keeps selector timers, whose key is empty, from matching an empty key.
        if (selector ? t->selector == selector : (!t->selector && t->key == key)) return t.get();
    }
    return nullptr;
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer) {
    TargetState& state = targetState(timer->target);
    ++state.uses;
    timers_.push_back(std::move(timer));
}

// A target has at most one live update entry. A second call only moves it to the new priority and
// ignores `paused`.
void Scheduler::scheduleUpdateForTarget(Ref* target, int priority, bool paused) {
    if (!target) return;
    for (auto& u : updates_) {
        if (u->target == target && !u->invalid) {
            u->priority = priority;
            std::stable_sort(
                updates_.begin(), updates_.end(),
                [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                    return a->priority < b->priority;
                });
            return;
        }
    }
    TargetState& state = targetState(target);
    // The pause flag is shared by everything the target has scheduled, so it is set only when
    // nothing else is using it.
    if (state.uses == 0) state.paused = paused;
    ++state.uses;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    // After every entry of the same or lower priority.
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    // With priorities 0, 0, 5 a new 0 goes in at index 2, behind its equals, so equal priorities
    // run in scheduling order.
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdateForTarget(Ref* target) {
    for (auto& u : updates_) {
        if (u->target == target && !u->invalid) {
            u->invalid = true;
            if (TargetState* s = findTarget(target)) --s->uses;
            if (!updating_) {
                // This frees the entry `u` refers to, so the loop must not go on; the return below
                // ends it.
                updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                              [](const std::unique_ptr<UpdateEntry>& e) {
                                                  return e->invalid;
                                              }),
                               updates_.end());
            }
            dropTargetIfIdle(target);
            return;
        }
    }
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval,
                                 unsigned int repeat, float delay, bool paused) {
    if (!target || !selector) return;
    auto timer = std::make_unique<Timer>();
    timer->selector = selector;
    scheduleTimer(std::move(timer), target, interval, repeat, delay, paused);
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!target || !callback) return;
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    scheduleTimer(std::move(timer), target, interval, repeat, delay, paused);
}

// Expects a non-null target, which both public callers check first.
void Scheduler::scheduleTimer(std::unique_ptr<Timer> timer, Ref* target, float interval,
                              unsigned int repeat, float delay, bool paused) {
    // The new timer is discarded here with its callback, repeat and delay; the existing one also
    // keeps the time it has already counted.
    if (Timer* existing = findTimer(target, timer->selector, timer->key)) {
        existing->interval = interval;
        return;
    }
    timer->target = target;
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->useDelay = delay > 0.0f;
    timer->runForever = repeat == kRepeatForever;
    // `paused` counts only for a target with no record yet; otherwise the target's present pause
    // state applies to the new timer too.
    if (!findTarget(target)) targetState(target).paused = paused;
    addTimer(std::move(timer));
}

namespace {
template <class T>
void eraseInvalid(std::vector<std::unique_ptr<T>>& v) {
    v.erase(
        std::remove_if(v.begin(), v.end(), [](const std::unique_ptr<T>& t) { return t->invalid; }),
        v.end());
}
}  // namespace

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    Timer* t = findTimer(target, selector, {});
    if (!t) return;
    t->invalid = true;
    if (TargetState* s = findTarget(target)) --s->uses;
    if (!updating_) eraseInvalid(timers_);
    dropTargetIfIdle(target);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    Timer* t = findTimer(target, nullptr, key);
    if (!t) return;
    t->invalid = true;
    if (TargetState* s = findTarget(target)) --s->uses;
    if (!updating_) eraseInvalid(timers_);
    dropTargetIfIdle(target);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target || !findTarget(target)) return;
    // Keep the target alive until we are done touching its state.
    target->retain();
    for (auto& t : timers_) {
        if (t->target == target && !t->invalid) {
            t->invalid = true;
            if (TargetState* s = findTarget(target)) --s->uses;
        }
    }
    // If an update entry exists, this already drops the record, and the dropTargetIfIdle below
    // finds nothing. Without one, that later call does the dropping.
    unscheduleUpdateForTarget(target);
    if (!updating_) eraseInvalid(timers_);
    dropTargetIfIdle(target);
    target->release();
}

void Scheduler::unscheduleAll() {
    std::vector<Ref*> all;
    // Copied first because unscheduleAllForTarget erases from targets_. Pointers are only compared
    // there until the target is found to be still listed.
    for (const auto& t : targets_) all.push_back(t->target);
    for (Ref* target : all) unscheduleAllForTarget(target);
}

void Scheduler::pauseTarget(Ref* target) {
    if (TargetState* s = findTarget(target)) s->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetState* s = findTarget(target)) s->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    TargetState* s = findTarget(target);
    return s && s->paused;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    return findTimer(target, selector, {}) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    return findTimer(target, nullptr, key) != nullptr;
}

void Scheduler::update(float dt) {
    if (updating_) return;  // re-entrant stepping would double-count time
    updating_ = true;
    retain();  // a call-back may drop the last outside reference to us
    dt *= timeScale_;

    // Entries added during this pass wait for the next one. Walk a snapshot:
    // an update that schedules another target (inserted by priority) or
    // changes a priority (re-sorted) must not shift the entries still to run.
    // Entries are only freed after the pass, so the pointers stay valid.
    std::vector<UpdateEntry*> pass;
    pass.reserve(updates_.size());
    for (const auto& u : updates_) pass.push_back(u.get());
    for (UpdateEntry* u : pass) {
        if (u->invalid || isTargetPaused(u->target)) continue;
        u->target->update(dt);
    }

    // Counted after the updates, so a timer they scheduled starts its clock in this pass, while
    // one scheduled by a timer's call-back waits. Nothing is erased during the pass, so indexes
    // hold.
    std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount && i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->invalid || isTargetPaused(t->target)) continue;
        if (t->elapsed < 0) {
            t->elapsed = 0;
            t->timesExecuted = 0;
            continue;
        }
        t->elapsed += dt;
        bool fired = false;
        // Time past the interval is dropped: with an interval of 0.5 and steps of 0.2 it fires at
        // 0.6 and restarts from 0. An interval of 0 fires on each update once the clock runs.
        if (t->runForever && !t->useDelay) {
            if (reachesTime(t->elapsed, t->interval)) {
                t->fire(t->elapsed);
                if (!t->invalid) t->elapsed = 0;
            }
            continue;
        }
        if (t->useDelay) {
            if (reachesTime(t->elapsed, t->delay)) {
                t->fire(t->elapsed);
                if (!t->invalid) {
                    // Time past the delay does count towards the interval: a delay of 1.0 reached
                    // at 1.25 leaves 0.25. The tolerance can let it fire slightly early, and a
                    // negative result would read as a clock not started, hence the max.
                    t->elapsed = std::max(0.0, t->elapsed - t->delay);
                    t->useDelay = false;
                }
                fired = true;
            }
        } else if (reachesTime(t->elapsed, t->interval)) {
            t->fire(t->elapsed);
            if (!t->invalid) t->elapsed = 0;
            fired = true;
        }
        if (fired && !t->invalid) {
            ++t->timesExecuted;
            // With repeat 2 the count reaches 3 on the third firing, which exceeds 2 and ends the
            // timer.
            if (!t->runForever && t->timesExecuted > t->repeat) {
                // unschedule* look the timer up by identity; do it directly.
                Ref* target = t->target;
                t->invalid = true;
                if (TargetState* s = findTarget(target)) --s->uses;
                dropTargetIfIdle(target);
            }
        }
    }

    // Cleared before anything is released, so a destructor that unschedules takes the direct path
    // instead of parking more references.
    updating_ = false;
    eraseInvalid(updates_);
    eraseInvalid(timers_);
    // A released target's destructor may unschedule others: take the list first.
    std::vector<Ref*> released;
    released.swap(releaseAfterPass_);
    // A target unscheduled, rescheduled and unscheduled again in one pass is listed twice, once
    // for each reference taken.
    for (Ref* target : released) target->release();
    // May delete this scheduler, so it has to stay the last statement.
    release();
}

}  // namespace stage
