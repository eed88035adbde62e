/*
 * Drives the scheduler in fixed frame steps and checks when updates and interval timers fire, in
 * which order and how often. A TimerNode counts its calls, can add its name to a shared log and
 * runs an optional callback, through which tests change the schedule in the middle of a frame.
 * Updates run from the first step, whereas an interval timer spends its first step starting its
 * clock. Table tests end the director after each case, so the next begins with a new scene.
 */
#include "EngineTest.h"

namespace stage::test {
namespace {

using TimerTest = EngineTest;

struct TimerNode : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    int ticks = 0;
    int updates = 0;
    float lastDt = 0;
    std::function<void(TimerNode*)> onTick;
    std::function<void(TimerNode*)> onUpdate;

    static TimerNode* make(std::vector<std::string>* log = nullptr, std::string name = "") {
        auto* n = new TimerNode();
        n->log = log;
        n->name = std::move(name);
        n->autorelease();
        return n;
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
        if (log) log->push_back(name);
        if (onUpdate) onUpdate(this);
    }
    // Counts before the callback runs, so one that looks for ticks == 2 acts during the second
    // firing itself.
    void tick(float dt) {
        ++ticks;
        lastDt = dt;
        if (onTick) onTick(this);
    }
};

TEST_F(TimerTest, UpdatesRunByPriorityEveryFrame) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    TimerNode* late = TimerNode::make(&log, "late");
    TimerNode* early = TimerNode::make(&log, "early");
    TimerNode* mid = TimerNode::make(&log, "mid");
    // Added in an order that matches neither the priorities nor the expected log, so insertion
    // order cannot pass for the right one. A plain scheduleUpdate() ranks between -5 and 5.
    for (TimerNode* n : {late, early, mid}) scene->addChild(n);
    late->scheduleUpdateWithPriority(5);
    early->scheduleUpdateWithPriority(-5);
    mid->scheduleUpdate();
    step(1.0f / 60, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "mid", "late", "early", "mid", "late"}));
    EXPECT_FLOAT_EQ(mid->lastDt, 1.0f / 60);
    mid->unscheduleUpdate();
    step(1.0f / 60);
    EXPECT_EQ(mid->updates, 2);
}

TEST_F(TimerTest, UpdatesScheduledDuringAnUpdateShiftNobody) {
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        bool alreadyScheduled;
        int newPriority;
        Log firstFrame, secondFrame;
    } cases[] = {
        {"a new entry before the running one waits", false, -5, {"a", "z"}, {"b", "a", "z"}},
        {"a new entry after it waits", false, 10, {"a", "z"}, {"a", "z", "b"}},
        {"a re-prioritised entry runs once this frame", true, -5, {"a", "z", "b"}, {"b", "a", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Scene* scene = runScene();
        TimerNode* a = TimerNode::make(&log, "a");
        TimerNode* b = TimerNode::make(&log, "b");
        TimerNode* z = TimerNode::make(&log, "z");
        for (TimerNode* n : {a, b, z}) scene->addChild(n);
        a->scheduleUpdate();
        z->scheduleUpdateWithPriority(5);
        // Priority 7 puts b behind z, so in the third case b has not run yet when a moves it to
        // -5: it still runs last in this frame and leads from the next.
        if (c.alreadyScheduled) b->scheduleUpdateWithPriority(7);
        bool once = false;
        a->onUpdate = [&](TimerNode*) {
            if (!once) b->scheduleUpdateWithPriority(c.newPriority);
            once = true;
        };
        step(1.0f / 60);
        EXPECT_EQ(log, c.firstFrame);
        log.clear();
        step(1.0f / 60);
        EXPECT_EQ(log, c.secondFrame);
        director()->end();
    }
}

TEST_F(TimerTest, IntervalRepeatAndDelayTable) {
    // Quarter-second steps add up without rounding in binary. Nine frames give 8 x 0.25 = 2 s of
    // clock: four firings at every 0.5 s, or, after a delay of 1 s, firings at 1, 1.5 and 2 s. The
    // repeat count leaves out the first firing, so 2 means three.
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        float dt;
        int frames;
        int expectedTicks;
    } cases[] = {
        // The first frame only starts the clock.
        {"every 0.5 s over 2 s of quarter steps", 0.5f, kRepeatForever, 0, 0.25f, 9, 4},
        {"repeat 2 fires three times", 0.5f, 2, 0, 0.25f, 40, 3},
        {"delay 1 then every 0.5, repeat 2", 0.5f, 2, 1.0f, 0.25f, 9, 3},
        {"delay not yet reached", 0.5f, 2, 1.0f, 0.25f, 4, 0},
        {"one big step fires once (no catching up)", 0.1f, kRepeatForever, 0, 5.0f, 2, 1},
        {"interval 0 fires every frame", 0, kRepeatForever, 0, 1.0f / 60, 11, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        TimerNode* n = TimerNode::make();
        scene->addChild(n);
        n->schedule(schedule_selector(TimerNode::tick), c.interval, c.repeat, c.delay);
        step(c.dt, c.frames);
        EXPECT_EQ(n->ticks, c.expectedTicks);
        director()->end();
    }
}

TEST_F(TimerTest, ATimerFiresOnTheFrameItsSummedStepsReachTheInterval) {
    // Frames counted after the one that starts the clock. Summed in float, a
    // 2 s timer at 1/60 s fired on frame 121, and 3 s of tenths on frame 31.
    struct Case {
        const char* name;
        float interval;
        float delay;
        float dt;
        std::vector<int> firings;
    };
    // In the last case the clock reads 0.75 s at frame 1 (fires, 0.25 left over), 1.0 at frame 2
    // (fires, nothing left), 0.75 at frame 3 and 1.5 at frame 4 (fires).
    const Case cases[] = {
        {"sixtieths, every 2 s", 2, 0, 1.0f / 60, {120, 240, 360}},
        {"tenths, every 0.3 s", 0.3f, 0, 0.1f, {3, 6, 9}},
        {"tenths, every 3 s", 3, 0, 0.1f, {30, 60}},
        {"sixtieths, a 2 s delay then every 0.5 s", 0.5f, 2, 1.0f / 60, {120, 150, 180}},
        // 0.75 s steps: the delay is passed by 0.25 s, which counts towards
        // the next interval (reached after one more step, not two).
        {"a step past the delay", 1, 0.5f, 0.75f, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        TimerNode* n = TimerNode::make();
        scene->addChild(n);
        int frame = 0;
        std::vector<int> firings;
        // Records the frame number, which the loop below raises before it steps. Both variables
        // are captured by reference, so the director is ended while they still exist.
        n->onTick = [&](TimerNode*) { firings.push_back(frame); };
        n->schedule(schedule_selector(TimerNode::tick), c.interval, kRepeatForever, c.delay);
        step(c.dt);  // starts the clock
        while (frame < c.firings.back()) {
            ++frame;
            step(c.dt);
        }
        EXPECT_EQ(firings, c.firings);
        director()->end();
    }
}

TEST_F(TimerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Scene* scene = runScene();
    TimerNode* n = TimerNode::make();
    scene->addChild(n);
    n->scheduleOnce(schedule_selector(TimerNode::tick), 0.5f);
    // One step starts the clock and one adds 0.25 s, so the 0.5 s delay is reached on the third.
    step(0.25f, 2);
    EXPECT_EQ(n->ticks, 0);
    step(0.25f);
    EXPECT_EQ(n->ticks, 1);
    step(0.25f, 8);
    EXPECT_EQ(n->ticks, 1);
    // A timer that has used up its firings also leaves the scheduler.
    EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(TimerNode::tick), n));
}

TEST_F(TimerTest, UnscheduleFromInsideTheCallback) {
    Scene* scene = runScene();
    TimerNode* n = TimerNode::make();
    scene->addChild(n);
    n->onTick = [](TimerNode* self) {
        if (self->ticks == 2) self->unschedule(schedule_selector(TimerNode::tick));
    };
    n->schedule(schedule_selector(TimerNode::tick), 0.25f);
    // Ten steps would give nine firings if the second one did not remove the timer.
    step(0.25f, 10);
    EXPECT_EQ(n->ticks, 2);
}

TEST_F(TimerTest, ReschedulingFromInsideChangesTheInterval) {
    Scene* scene = runScene();
    TimerNode* n = TimerNode::make();
    scene->addChild(n);
    // Slow first firing, then fast ones: the selector reschedules itself.
    n->onTick = [](TimerNode* self) { self->schedule(schedule_selector(TimerNode::tick), 0.25f); };
    n->schedule(schedule_selector(TimerNode::tick), 1.0f);
    step(0.25f, 5);  // clock start + 1 s
    EXPECT_EQ(n->ticks, 1);
    // Four steps give four firings, so rescheduling from inside must not spend a frame on starting
    // the clock again, although each firing reschedules.
    step(0.25f, 4);
    EXPECT_EQ(n->ticks, 5);
}

TEST_F(TimerTest, TimersOfANodeOffStageArePausedUntilItEnters) {
    Scene* scene = runScene();
    TimerNode* n = TimerNode::make();
    n->scheduleUpdate();
    n->schedule(schedule_selector(TimerNode::tick), 0.25f);
    step(0.25f, 8);
    EXPECT_EQ(n->ticks, 0);
    EXPECT_EQ(n->updates, 0);
    scene->addChild(n);
    // The clock starts with the first frame on stage, not during the paused ones: three frames
    // give three updates but two ticks.
    step(0.25f, 3);
    EXPECT_EQ(n->updates, 3);
    EXPECT_EQ(n->ticks, 2);
    n->removeFromParentAndCleanup(true);
    EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(TimerNode::tick), n));
}

}  // namespace
}  // namespace stage::test
