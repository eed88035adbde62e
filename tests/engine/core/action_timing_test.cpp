// When actions end under steps that are not binary fractions: every kind of
// interval ends on the step whose summed dt reaches its duration, never a
// frame early or late, however long it runs.

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"

namespace stage::test {
namespace {

class ActionTimingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    Scene* scene = nullptr;
};

struct TimingCase {
    const char* name;
    float duration;
    float dt;
    int steps;  // counted steps (after the one showing the start) until the end
};

// Steps that neither sum to the duration in float arithmetic nor in exact
// arithmetic of their float values: 121 sixtieths for 2 s summed in float,
// 4 tenths for 0.3 s summed exactly.
const TimingCase kTimingCases[] = {
    {"sixtieths over 10 s", 10, 1.0f / 60, 600},
    {"sixtieths over 2 s", 2, 1.0f / 60, 120},
    {"sixtieths over a minute", 60, 1.0f / 60, 3600},
    {"tenths over 0.3 s", 0.3f, 0.1f, 3},
    {"tenths over 3 s", 3, 0.1f, 30},
    {"thirtieths over 1 s", 1, 1.0f / 30, 30},
    {"a step that passes the end", 0.5f, 0.3f, 2},
    {"a step longer than the action", 0.25f, 1, 1},
    {"zero length", 0, 1.0f / 60, 0},
};

struct Kind {
    const char* name;
    // An action of `duration` moving the node 120 points right at constant
    // speed; a composite also calls `ended` as it ends.
    std::function<FiniteTimeAction*(float duration, std::function<void()> ended)> make;
    bool callsEnded;
};

const Kind kKinds[] = {
    {"move", [](float d, std::function<void()>) { return MoveBy::create(d, Point(120, 0)); },
     false},
    {"sequence",
     [](float d, std::function<void()> ended) {
         return Sequence::create(
             MoveBy::create(d / 3, Point(40, 0)), MoveBy::create(d / 3, Point(40, 0)),
             MoveBy::create(d - 2 * (d / 3), Point(40, 0)), CallFunc::create(std::move(ended)));
     },
     true},
    {"spawn",
     [](float d, std::function<void()> ended) {
         return Spawn::create(MoveBy::create(d, Point(120, 0)),
                              Sequence::create(DelayTime::create(d), CallFunc::create(ended)));
     },
     true},
    {"repeat",
     [](float d, std::function<void()>) {
         return Repeat::create(MoveBy::create(d / 4, Point(30, 0)), 4);
     },
     false},
};

TEST_F(ActionTimingTest, EachKindEndsOnTheStepThatReachesItsDuration) {
    for (const TimingCase& c : kTimingCases) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(std::string(c.name) + ", " + kind.name);
            Node* n = addNode();
            int endedAt = -1;
            int counted = 0;
            FiniteTimeAction* action = kind.make(c.duration, [&] { endedAt = counted; });
            ASSERT_TRUE(action);
            n->runAction(action);
            director()->mainLoop(c.dt);  // shows the start
            if (c.steps > 0) {
                EXPECT_EQ(n->getPositionX(), 0);
            }
            while (n->numberOfRunningActions() > 0 && counted < c.steps + 5) {
                ++counted;
                director()->mainLoop(c.dt);
                if (counted < c.steps) {
                    // Constant speed, no drift on the way.
                    const double expected = 120.0 * counted * c.dt / c.duration;
                    EXPECT_NEAR(n->getPositionX(), expected, 1e-3) << "step " << counted;
                }
            }
            if (c.steps == 0) {
                EXPECT_EQ(counted, 0) << "a zero-length action ends as it starts";
            } else {
                EXPECT_EQ(counted, c.steps);
            }
            EXPECT_NEAR(n->getPositionX(), 120, 1e-3);
            if (kind.callsEnded) {
                EXPECT_EQ(endedAt, c.steps);
            }
            n->removeFromParentAndCleanup(true);
        }
    }
}

TEST_F(ActionTimingTest, SequenceChildrenEndOnTheStepsThatReachTheirBoundaries) {
    // Boundaries at 0.1, 0.3 and 0.6 s.
    struct Case {
        const char* name;
        float dt;
        std::vector<int> ends;  // counted step at which a, b and c are noted
    };
    const Case cases[] = {
        {"tenths", 0.1f, {1, 3, 6}},
        {"sixtieths", 1.0f / 60, {6, 18, 36}},
        {"twentieths", 0.05f, {2, 6, 12}},
        {"one step over all", 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        int counted = 0;
        std::vector<int> ends;
        auto note = [&] { return CallFunc::create([&] { ends.push_back(counted); }); };
        n->runAction(Sequence::create(DelayTime::create(0.1f), note(), DelayTime::create(0.2f),
                                      note(), DelayTime::create(0.3f), note()));
        director()->mainLoop(c.dt);
        while (n->numberOfRunningActions() > 0 && counted < 100) {
            ++counted;
            director()->mainLoop(c.dt);
        }
        EXPECT_EQ(ends, c.ends);
        n->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionTimingTest, RepeatForeverCarriesLatenessWithoutDrift) {
    // Cycle length, step, and the counted steps at which the first cycles end.
    struct Case {
        const char* name;
        float cycle;
        float dt;
        int cycles;
        std::function<int(int)> endOfCycle;  // counted step ending cycle k (1-based)
    };
    const Case cases[] = {
        // Each 2 s cycle takes 120 sixtieths; summed in float it took 121.
        {"sixtieths, 2 s cycles", 2, 1.0f / 60, 30, [](int k) { return 120 * k; }},
        {"tenths, 0.3 s cycles", 0.3f, 0.1f, 100, [](int k) { return 3 * k; }},
        // 0.25 s steps over 0.4 s cycles: every end falls inside a step, and
        // the lateness moves the next one (0.4 -> step 2, 0.8 -> 4, 1.2 -> 5).
        {"quarter steps, 0.4 s cycles", 0.4f, 0.25f, 50, [](int k) { return (k * 8 + 4) / 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        int counted = 0;
        std::vector<int> ends;
        n->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(c.cycle), CallFunc::create([&] { ends.push_back(counted); }))));
        director()->mainLoop(c.dt);
        const int last = c.endOfCycle(c.cycles);
        while (counted < last) {
            ++counted;
            director()->mainLoop(c.dt);
        }
        std::vector<int> expected;
        for (int k = 1; k <= c.cycles; ++k) expected.push_back(c.endOfCycle(k));
        EXPECT_EQ(ends, expected);
        n->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionTimingTest, ElapsedTimeIsTheExactSumOfTheSteps) {
    // A 100 s move at 60 frames a second: summed in float the position at
    // the last frame before the end was off by almost half a point.
    Node* n = addNode();
    MoveBy* move = MoveBy::create(100, Point(6000, 0));
    n->runAction(move);
    director()->mainLoop(1.0f / 60);
    step(1.0f / 60, 5999);
    EXPECT_NEAR(move->getElapsed(), 5999 * static_cast<double>(1.0f / 60), 1e-9);
    EXPECT_NEAR(n->getPositionX(), 5999, 0.01);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    step(1.0f / 60);
    EXPECT_EQ(n->getPositionX(), 6000);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace stage::test
