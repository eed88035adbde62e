/*
 * Checks when the scheduler calls timers and per-frame updates, and how long it keeps its targets
 * alive. Tests register a Target, drive the scheduler by hand with step, and then look at the
 * recorded time steps. The scheduler retains a target while something is scheduled for it, so
 * stack targets have to be unscheduled before they go out of scope. A timer's first step only
 * starts its clock, which is why many expected counts are one less than the number of frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/Scheduler.h"

using namespace stage;

namespace {

struct Target : Ref {
    std::vector<float> fired;
    std::vector<float> updates;
    Scheduler* scheduler = nullptr;
    // The default of -1 never equals a firing count, so the timer keeps going. A value of 2
    // unschedules it during the second firing.
    int stopAfter = -1;       // unschedules itself on this firing
    // Only a positive value has an effect. Scheduling the same selector again while it runs
    // replaces its interval.
    float rescheduleTo = -1;  // changes its own interval on the first firing
    void tick(float dt) {
        fired.push_back(dt);
        if (static_cast<int>(fired.size()) == stopAfter)
            scheduler->unscheduleSelector(schedule_selector(Target::tick), this);
        if (rescheduleTo > 0 && fired.size() == 1)
            scheduler->scheduleSelector(schedule_selector(Target::tick), this, rescheduleTo, false);
    }
    void update(float dt) override { updates.push_back(dt); }
};

class SchedulerTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the pool exists before the
    // scheduler is created and outlasts the target.
    AutoreleasePool pool;
    Scheduler* s = Scheduler::create();
    Target t;
    void SetUp() override { t.scheduler = s; }
    // Runs before the members are destroyed, so the scheduler lets go of t while t is still valid.
    void TearDown() override { s->unscheduleAll(); }
    void step(int frames, float dt) {
        for (int i = 0; i < frames; ++i) s->update(dt);
    }
};

TEST_F(SchedulerTest, IntervalFiresOncePerReachedIntervalAndFirstStepOnlyStartsTheClock) {
    s->scheduleSelector(schedule_selector(Target::tick), &t, 0.5f, false);
    step(1, 0.25f);  // starts the clock
    EXPECT_TRUE(t.fired.empty());
    step(1, 0.25f);
    EXPECT_TRUE(t.fired.empty());
    step(1, 0.25f);  // 0.5 elapsed
    ASSERT_EQ(t.fired.size(), 1u);
    EXPECT_FLOAT_EQ(t.fired[0], 0.5f);
    // Four steps of 0.25 add one second, which is two more intervals of 0.5, so the total goes
    // from one firing to three.
    step(4, 0.25f);
    EXPECT_EQ(t.fired.size(), 3u);
}

TEST_F(SchedulerTest, OneBigStepSpanningSeveralIntervalsFiresOnceWithTheWholeStep) {
    s->scheduleSelector(schedule_selector(Target::tick), &t, 0.1f, false);
    // A zero step starts the clock without using up time, so the next step counts in full. It
    // spans ten intervals of 0.1 yet gives one call, which receives 1.0.
    step(1, 0.0f);
    step(1, 1.0f);
    ASSERT_EQ(t.fired.size(), 1u);
    EXPECT_FLOAT_EQ(t.fired[0], 1.0f);
}

TEST_F(SchedulerTest, RepeatAndDelayAreHonoured) {
    struct Case {
        unsigned repeat;
        float delay;
        int frames;
        std::size_t expectedFirings;
    };
    // interval 1, dt 0.5: the clock starts on the first frame.
    const Case cases[] = {
        {0, 0, 20, 1},    // fires once
        {2, 0, 20, 3},    // first + two repeats
        {2, 3.0f, 6, 0},  // delay of 3 not reached after 2.5 s of counted time
        {2, 3.0f, 7, 1},  // delay reached
        {2, 3.0f, 30, 3},
    };
    for (const auto& c : cases) {
        // A fresh target for each case starts with an empty record, so firings do not add up
        // across cases.
        Target local;
        local.scheduler = s;
        s->scheduleSelector(schedule_selector(Target::tick), &local, 1.0f, c.repeat, c.delay,
                            false);
        // The first frame is not counted: 6 frames give 5 x 0.5 = 2.5 s, short of the delay of 3,
        // and the 7th frame reaches it.
        step(c.frames, 0.5f);
        EXPECT_EQ(local.fired.size(), c.expectedFirings)
            << "repeat " << c.repeat << " delay " << c.delay << " frames " << c.frames;
        // local dies at the end of this iteration, and a case that still has repeats left would
        // otherwise leave the scheduler holding it.
        s->unscheduleAllForTarget(&local);
    }
}

TEST_F(SchedulerTest, UnscheduleFromInsideTheCallback) {
    t.stopAfter = 2;
    s->scheduleSelector(schedule_selector(Target::tick), &t, 0.0f, false);
    // With interval 0 the timer fires on every frame after the first, so it fires on frames 2 and
    // 3 and stays quiet for the other seven.
    step(10, 0.1f);
    EXPECT_EQ(t.fired.size(), 2u);
    EXPECT_FALSE(s->isScheduled(schedule_selector(Target::tick), &t));
    EXPECT_EQ(t.retainCount(), 1u);  // released once nothing is scheduled
}

TEST_F(SchedulerTest, ReschedulingFromInsideTheCallbackChangesTheInterval) {
    t.rescheduleTo = 0.5f;
    s->scheduleSelector(schedule_selector(Target::tick), &t, 1.0f, false);
    step(1, 0.25f);
    step(4, 0.25f);  // fires at 1.0, switching to 0.5
    ASSERT_EQ(t.fired.size(), 1u);
    // The new interval counts from the firing that set it: 2 x 0.25 = 0.5 gives the second firing,
    // and two more steps give the third.
    step(2, 0.25f);
    EXPECT_EQ(t.fired.size(), 2u);
    step(2, 0.25f);
    EXPECT_EQ(t.fired.size(), 3u);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndPausedTargetsWait) {
    std::vector<int> order;
    struct Ordered : Ref {
        std::vector<int>* order;
        int id;
        void update(float) override { order->push_back(id); }
    } a, b, c;
    a.order = b.order = c.order = &order;
    a.id = 1, b.id = 2, c.id = 3;
    // Lower numbers run earlier, so b at -5 comes before a and c at 10, and equal priorities keep
    // the order in which they were added.
    s->scheduleUpdateForTarget(&a, 10, false);
    s->scheduleUpdateForTarget(&b, -5, false);
    s->scheduleUpdateForTarget(&c, 10, false);  // same priority: after a
    step(1, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));

    s->scheduleSelector(schedule_selector(Target::tick), &t, 0.0f, false);
    s->scheduleUpdateForTarget(&t, 0, false);
    // Pausing holds back both the timer and the update of t, and neither makes up for the missed
    // frames after the resume.
    s->pauseTarget(&t);
    step(3, 0.1f);
    EXPECT_TRUE(t.fired.empty());
    EXPECT_TRUE(t.updates.empty());
    s->resumeTarget(&t);
    step(2, 0.1f);
    EXPECT_EQ(t.updates.size(), 2u);
    EXPECT_EQ(t.fired.size(), 1u);  // the timer's clock started on resume
    // a, b and c are local to this test and disappear before TearDown runs, so they are
    // unscheduled here. t is a fixture member and can wait.
    s->unscheduleAllForTarget(&a);
    s->unscheduleAllForTarget(&b);
    s->unscheduleAllForTarget(&c);
}

TEST_F(SchedulerTest, KeyedCallbacksAndRetainingTargets) {
    int count = 0;
    s->schedule([&](float) { ++count; }, &t, 0.0f, kRepeatForever, 0.0f, false, "k");
    // One reference is t's own and the other is the scheduler's.
    EXPECT_EQ(t.retainCount(), 2u);
    step(4, 0.1f);
    EXPECT_EQ(count, 3);
    s->schedule([&](float) { count += 100; }, &t, 0.0f, kRepeatForever, 0.0f, false, "k");
    step(1, 0.1f);
    EXPECT_EQ(count, 4);  // same key: the first call-back stays, only the interval changes
    s->schedule(
        [&](float) {
            ++count;
            s->unschedule("self", &t);
        },
        &t, 0.0f, kRepeatForever, 0.0f, false, "self");
    step(5, 0.1f);
    // The "k" timer adds one on each of the five steps. The "self" timer starts its clock on the
    // first step, fires on the second and removes itself, adding one.
    EXPECT_EQ(count, 4 + 5 + 1);
    s->unscheduleAllForTarget(&t);
    EXPECT_EQ(t.retainCount(), 1u);
}

TEST_F(SchedulerTest, TimeScaleMultipliesSteps) {
    s->setTimeScale(2.0f);
    s->scheduleUpdateForTarget(&t, 0, false);
    step(1, 0.25f);
    ASSERT_EQ(t.updates.size(), 1u);
    EXPECT_FLOAT_EQ(t.updates[0], 0.5f);
}

// A target that only the scheduler holds: its call-backs unschedule it and
// then go on using it.
struct Orphan : Ref {
    // Selects which unschedule call releases the target. All is scheduled as a selector timer,
    // like Selector, but released with unscheduleAllForTarget.
    enum class Release { Selector, Update, Key, All };
    static int alive;
    Scheduler* scheduler;
    Release how;
    bool reschedule;
    int calls = 0;
    static std::vector<int> aliveAfterRelease;  // outlives the targets
    Orphan(Scheduler* s, Release h, bool again) : scheduler(s), how(h), reschedule(again) {
        ++alive;
    }
    ~Orphan() override { --alive; }
    // Drops the scheduler's hold on this object and then keeps using its members. That works only
    // if the scheduler keeps the target alive until the call-back has returned.
    void releaseSelf() {
        switch (how) {
            case Release::Selector:
                scheduler->unscheduleSelector(schedule_selector(Orphan::tick), this);
                break;
            case Release::Update:
                scheduler->unscheduleUpdateForTarget(this);
                break;
            case Release::Key:
                scheduler->unschedule("k", this);
                break;
            case Release::All:
                scheduler->unscheduleAllForTarget(this);
                break;
        }
        ++calls;  // still running on this object
        // Recorded in a static vector because the object may be gone by the time the test looks.
        // An entry of 1 means it was still alive here.
        aliveAfterRelease.push_back(alive);
        if (reschedule) {
            // Cleared before scheduling again, so the next run releases the object for good
            // instead of looping.
            reschedule = false;
            scheduleSelf();
        }
    }
    void scheduleSelf() {
        if (how == Release::Update) {
            scheduler->scheduleUpdateForTarget(this, 0, false);
        } else if (how == Release::Key) {
            scheduler->schedule([this](float) { releaseSelf(); }, this, 0.0f, kRepeatForever, 0.0f,
                                false, "k");
        } else {
            scheduler->scheduleSelector(schedule_selector(Orphan::tick), this, 0.0f, false);
        }
    }
    void tick(float) { releaseSelf(); }
    void update(float) override { releaseSelf(); }
};
int Orphan::alive = 0;
std::vector<int> Orphan::aliveAfterRelease;

TEST_F(SchedulerTest, ATargetOnlyTheSchedulerHoldsOutlivesTheCallBackThatReleasedIt) {
    struct Case {
        const char* name;
        Orphan::Release how;
        bool reschedule;
    };
    const Case cases[] = {
        {"own timer", Orphan::Release::Selector, false},
        {"own update", Orphan::Release::Update, false},
        {"own keyed timer", Orphan::Release::Key, false},
        {"everything of its own", Orphan::Release::All, false},
        {"own timer, scheduled again", Orphan::Release::Selector, true},
        {"own update, scheduled again", Orphan::Release::Update, true},
        {"own keyed timer, scheduled again", Orphan::Release::Key, true},
        {"everything, scheduled again", Orphan::Release::All, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are static, so they are reset for each case.
        Orphan::alive = 0;
        Orphan::aliveAfterRelease.clear();
        auto* o = new Orphan(s, c.how, c.reschedule);
        o->scheduleSelf();
        // Creation gave one reference and scheduleSelf added the scheduler's; this gives up the
        // first.
        o->release();  // now only the scheduler holds it
        ASSERT_EQ(Orphan::alive, 1);
        step(1, 0.1f);  // starts a timer's clock; an update runs
        if (c.how != Orphan::Release::Update) step(1, 0.1f);
        EXPECT_EQ(Orphan::aliveAfterRelease, std::vector<int>{1}) << "alive inside its call-back";
        if (!c.reschedule) {
            EXPECT_EQ(Orphan::alive, 0) << "released once the pass ended";
            // o has been deleted at this point, so the checks below must not read it.
            continue;
        }
        EXPECT_EQ(Orphan::alive, 1) << "scheduling again in the pass kept it";
        EXPECT_EQ(o->calls, 1);
        // Two steps are enough for either kind: a timer may need one to start its clock before it
        // fires, while an update already runs on the first.
        step(2, 0.1f);  // it runs again, releases itself for good
        EXPECT_EQ(Orphan::alive, 0);
    }
}

}  // namespace
