/*
 * Checks how actions change their nodes over time, how composite actions order their children, and
 * what happens when a call-back stops or removes its own run. Tests attach nodes to a running
 * scene, start an action and move the director's clock to chosen times, comparing node state or a
 * log of call-backs. An action's first step shows its state at time zero, and start takes care of
 * that step so that later times count from there.
 */
#include <functional>

#include "EngineTest.h"

namespace stage::test {
namespace {

class ActionTest : public EngineTest {
protected:
    // The base set-up resets the director, so it must run before a scene is started on it.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Steps by exact binary fractions so sampled times are exact.
    void advanceTo(float t) {
        // t is an absolute time since start, while the main loop takes a difference: going from
        // 0.25 to 1 passes 0.75. Times within a test therefore must not decrease.
        director()->mainLoop(t - now);
        now = t;
    }
    void start(Node* n, Action* a) {
        n->runAction(a);
        director()->mainLoop(1.0f / 60);  // the first step shows t = 0
        // The 1/60 s passed above does not count towards the action, so its time is zero here.
        // Instant actions at the front have already run by now.
        now = 0;
    }
    Scene* scene = nullptr;
    float now = 0;
};

// One row of a table test: prepare the node, build the action, then compare the probed value at
// each sample time. The action is built by a function so that it is created only when its own case
// runs.
struct ValueCase {
    const char* name;
    std::function<void(Node*)> setup;
    std::function<Action*()> make;
    std::function<float(Node*)> probe;
    std::vector<std::pair<float, float>> samples;  // (time, value)
};

float px(Node* n) {
    return n->getPositionX();
}
float py(Node* n) {
    return n->getPositionY();
}
float sx(Node* n) {
    return n->getScaleX();
}
float sy(Node* n) {
    return n->getScaleY();
}
float rot(Node* n) {
    return n->getRotation();
}
float opacity(Node* n) {
    return n->getOpacity();
}

TEST_F(ActionTest, EachKindMovesAtConstantSpeed) {
    auto none = [](Node*) {};
    // Expected values follow from the start and end points. RotateTo from 10 to 350 takes the
    // short way of -20 degrees, giving 0 halfway and -10 at the end, not 350. From 270 to 0 it
    // adds 90, giving 315 and then 360. ScaleBy 2 on a scale of 1.5 ends at 3, with 2.25 halfway.
    // Half of 255 is 127.5, which reads back as 127 because opacity holds whole numbers.
    const ValueCase cases[] = {
        {"MoveTo",
         none,
         [] { return MoveTo::create(1, Point(100, 0)); },
         px,
         {{0, 0}, {0.25f, 25}, {1, 100}, {2, 100}}},
        {"MoveBy",
         [](Node* n) { n->setPosition(Point(5, 5)); },
         [] { return MoveBy::create(2, Point(10, -20)); },
         py,
         {{0, 5}, {1, -5}, {2, -15}}},
        {"MoveTo with zero duration reaches the end",
         none,
         [] { return MoveTo::create(0, Point(7, 0)); },
         px,
         {{0, 7}}},
        {"ScaleTo uniform", none, [] { return ScaleTo::create(1, 3); }, sx, {{0.5f, 2}, {1, 3}}},
        {"ScaleTo per axis (x)", none, [] { return ScaleTo::create(1, 2, 4); }, sx, {{0.5f, 1.5f}}},
        {"ScaleTo per axis (y)", none, [] { return ScaleTo::create(1, 2, 4); }, sy, {{0.5f, 2.5f}}},
        {"ScaleBy multiplies the start",
         [](Node* n) { n->setScale(1.5f); },
         [] { return ScaleBy::create(1, 2); },
         sx,
         {{0.5f, 2.25f}, {1, 3}}},
        {"ScaleBy mirrors",
         none,
         [] { return ScaleBy::create(1, -1, 1); },
         sx,
         {{0.5f, 0}, {1, -1}}},
        {"RotateTo the short way across 0",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateTo::create(1, 350); },
         rot,
         {{0.5f, 0}, {1, -10}}},
        {"RotateTo forward", none, [] { return RotateTo::create(1, 90); }, rot, {{0.5f, 45}}},
        {"RotateTo from 270 to 0 goes up",
         [](Node* n) { n->setRotation(270); },
         [] { return RotateTo::create(1, 0); },
         rot,
         {{0.5f, 315}, {1, 360}}},
        {"RotateBy keeps whole turns",
         none,
         [] { return RotateBy::create(1, 720); },
         rot,
         {{0.5f, 360}, {1, 720}}},
        {"FadeOut", none, [] { return FadeOut::create(1); }, opacity, {{0.5f, 127}, {1, 0}}},
        {"FadeIn",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeIn::create(1); },
         opacity,
         {{0.5f, 127}, {1, 255}}},
        {"FadeIn from a half-faded node starts from transparent",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeIn::create(1); },
         opacity,
         {{0, 0}, {0.5f, 127}, {1, 255}}},
        {"FadeOut from a dimmed node starts from opaque",
         [](Node* n) { n->setOpacity(60); },
         [] { return FadeOut::create(1); },
         opacity,
         {{0, 255}, {0.5f, 127}, {1, 0}}},
        {"FadeTo",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeTo::create(1, 100); },
         opacity,
         {{0.5f, 150}, {1, 100}}},
        {"DelayTime changes nothing",
         [](Node* n) { n->setPosition(Point(3, 0)); },
         [] { return DelayTime::create(1); },
         px,
         {{0.5f, 3}, {1, 3}}},
        {"Place", none, [] { return Place::create(Point(9, 9)); }, px, {{0, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own node, so values start at their defaults unless setup changes them.
        Node* n = addNode();
        c.setup(n);
        start(n, c.make());
        for (const auto& s : c.samples) {
            // A sample at time 0 passes a zero step, so it reads the state that start left.
            // Samples past the duration, such as MoveTo at 2, must keep the end value.
            advanceTo(s.first);
            EXPECT_NEAR(c.probe(n), s.second, 1e-3) << "at t = " << s.first;
        }
        n->removeFromParent();
    }
}

TEST_F(ActionTest, ProgressActionsDriveThePercentage) {
    // probe is null here because the loop reads the percentage from the bar itself. ProgressTo
    // begins at the current value, so 20 to 80 gives 50 halfway; ProgressFromTo brings its own
    // start of 100.
    const ValueCase cases[] = {
        {"ProgressTo",
         [](Node* n) { static_cast<ProgressTimer*>(n)->setPercentage(20); },
         [] { return ProgressTo::create(1, 80); },
         nullptr,
         {{0, 20}, {0.5f, 50}, {1, 80}}},
        {"ProgressFromTo",
         [](Node*) {},
         [] { return ProgressFromTo::create(1, 100, 0); },
         nullptr,
         {{0, 100}, {0.25f, 75}, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* bar = ProgressTimer::create(Sprite::create());
        scene->addChild(bar);
        // The setup function casts its node to ProgressTimer, which is valid only because a
        // ProgressTimer is passed here.
        c.setup(bar);
        start(bar, c.make());
        for (const auto& s : c.samples) {
            advanceTo(s.first);
            EXPECT_NEAR(bar->getPercentage(), s.second, 1e-3);
        }
        bar->removeFromParent();
    }
}

TEST_F(ActionTest, SequenceRunsChildrenInOrderAtTheirBoundaries) {
    Node* n = addNode();
    std::vector<std::string> log;
    start(n, Sequence::create(
                 MoveBy::create(1, Point(10, 0)), CallFunc::create([&] { log.push_back("a"); }),
                 MoveBy::create(1, Point(0, 10)), CallFunc::create([&] { log.push_back("b"); })));
    advanceTo(0.5f);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-4);
    EXPECT_TRUE(log.empty());
    // The first move ends exactly at 1, and the call-back behind it takes no time, so both happen
    // in this step.
    advanceTo(1);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    advanceTo(1.5f);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-4);
    advanceTo(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The last call-back ends the sequence at 2, and the finished action is dropped in the same
    // step.
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, OneBigStepFinishesEveryChildOnceAndInOrder) {
    Node* n = addNode();
    std::vector<std::string> log;
    auto note = [&](const char* s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    // The children last 0.3 s together. The leading call-back takes no time, so it already runs
    // during start.
    start(n, Sequence::create(note("start"), MoveBy::create(0.1f, Point(10, 0)), note("a"),
                              DelayTime::create(0.1f), note("b"),
                              MoveBy::create(0.1f, Point(0, 10)), note("c")));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // One step far beyond the end must still visit each child in turn and leave both moves
    // complete, hence (10, 10).
    director()->mainLoop(5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "a", "b", "c"}));
    expectNear(n->getPosition(), Point(10, 10));
    // Further frames must not run the call-backs of a finished sequence again.
    step(1, 3);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestChild) {
    Node* n = addNode();
    Spawn* spawn = Spawn::create(MoveBy::create(1, Point(10, 0)), RotateBy::create(2, 90));
    // The duration is the longer of 1 and 2.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    start(n, spawn);
    advanceTo(1);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(n->getRotation(), 45, 1e-4);
    // The move has finished and has to hold its end value while the rotation carries on at 45
    // degrees per second.
    advanceTo(1.5f);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    advanceTo(2);
    EXPECT_NEAR(n->getRotation(), 90, 1e-4);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatCarriesOvershootIntoTheNextCycle) {
    Node* n = addNode();
    int calls = 0;
    start(n, Repeat::create(Sequence::create(MoveBy::create(1, Point(10, 0)),
                                             CallFunc::create([&] { ++calls; })),
                            3));
    // Steps of 0.75 never land on the end of a one-second cycle here. At 1.5 the node has done one
    // full cycle plus half of the next, so x is 10 + 5 = 15; at 2.25 it is 20 + 2.5 = 22.5. If the
    // overshoot were dropped, x at 1.5 would be only 10.
    const std::pair<float, float> samples[] = {{0.75f, 7.5f}, {1.5f, 15}, {2.25f, 22.5f}};
    for (const auto& s : samples) {
        advanceTo(s.first);
        EXPECT_NEAR(n->getPositionX(), s.second, 1e-3) << "at " << s.first;
    }
    EXPECT_EQ(calls, 2);
    // The time goes far past the three cycles, yet the moves add up to exactly 3 x 10 and the
    // call-back is not run a fourth time.
    advanceTo(10);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCatchesUpOverABigStep) {
    Node* n = addNode();
    int calls = 0;
    start(n, RepeatForever::create(
                 Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }))));
    advanceTo(0.25f);
    EXPECT_EQ(calls, 0);
    advanceTo(0.5f);
    EXPECT_EQ(calls, 1);
    // The 2 s passed here hold four cycles of 0.5, so the count goes from 1 to 5. The quarter
    // second after that completes no cycle.
    advanceTo(2.5f);  // four more cycles in one step
    EXPECT_EQ(calls, 5);
    advanceTo(2.75f);
    EXPECT_EQ(calls, 5);
    advanceTo(3.0f);
    EXPECT_EQ(calls, 6);
    // The action has no end, so it is still running whatever the time.
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, BlinkTogglesAndRestoresTheVisibilityItStartedWith) {
    struct Case {
        bool startVisible;
        bool stopEarly;
    } cases[] = {{true, false}, {false, false}, {true, true}};
    for (const auto& c : cases) {
        Node* n = addNode();
        n->setVisible(c.startVisible);
        // Two blinks in one second make slices of 0.5 s, each hidden for its first 0.25 s. So
        // 0.375 falls in the visible half of the first slice and 0.625 in the hidden half of the
        // second.
        Action* blink = Blink::create(1, 2);
        start(n, blink);
        EXPECT_FALSE(n->isVisible()) << "first half of a slice is hidden";
        advanceTo(0.375f);
        EXPECT_TRUE(n->isVisible());
        advanceTo(0.625f);
        EXPECT_FALSE(n->isVisible());
        if (c.stopEarly) {
            // The node is hidden at this moment, so stopping the action has to bring back the
            // starting visibility by itself.
            n->stopAction(blink);
        } else {
            advanceTo(1);
        }
        // A node that was hidden at the start must end hidden, even though it was shown in
        // between.
        EXPECT_EQ(n->isVisible(), c.startVisible);
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, ShowHideAndToggleAreInstant) {
    Node* n = addNode();
    // Hide has no duration and runs inside start; Show and ToggleVisibility run at 1 and 2, when
    // the delays before them end.
    start(n, Sequence::create(Hide::create(), DelayTime::create(1), Show::create(),
                              DelayTime::create(1), ToggleVisibility::create()));
    EXPECT_FALSE(n->isVisible());
    advanceTo(1);
    EXPECT_TRUE(n->isVisible());
    advanceTo(2);
    EXPECT_FALSE(n->isVisible());
}

// Records what each form of call-back passes to its target. The pointers are stored without a
// retain and serve only for comparison.
struct Receiver : Ref {
    std::vector<Node*> senders;
    std::vector<Ref*> objects;
    int plain = 0;
    static Receiver* make() {
        auto* r = new Receiver();
        r->autorelease();
        return r;
    }
    void onPlain() { ++plain; }
    void onSender(Node* n) { senders.push_back(n); }
    void onObject(Ref* o) { objects.push_back(o); }
};

TEST_F(ActionTest, CallFuncFormsPassSenderAndRetainedData) {
    Node* n = addNode();
    RefPtr<Receiver> r = Receiver::make();  // outlives the finished actions
    String* data = String::create("payload");
    Action* seq =
        Sequence::create(CallFunc::create(r.get(), callfunc_selector(Receiver::onPlain)),
                         CallFuncN::create(r.get(), callfuncN_selector(Receiver::onSender)),
                         CallFuncO::create(r.get(), callfuncO_selector(Receiver::onObject), data));
    EXPECT_EQ(data->retainCount(), 2u);  // the pool and the action
    start(n, seq);
    // The three calls take no time, so the whole sequence has finished by the end of start.
    EXPECT_EQ(r->plain, 1);
    EXPECT_EQ(r->senders, (std::vector<Node*>{n}));
    EXPECT_EQ(r->objects, (std::vector<Ref*>{data}));
    AutoreleasePool::current().drain();  // the finished action is gone too
}

struct DataReceiver : Ref {
    std::vector<std::string> texts;
    std::vector<void*> pointers;
    // The cast holds only for data that really is a String, so this selector must not be paired
    // with other pointers.
    void onText(Node*, void* data) { texts.push_back(static_cast<String*>(data)->getString()); }
    void onPointer(Node*, void* data) { pointers.push_back(data); }
};

TEST_F(ActionTest, CallFuncNDKeepsADataObjectAliveUntilTheDelayedCallRuns) {
    Node* n = addNode();
    RefPtr<DataReceiver> r;
    r = new DataReceiver();
    // Gives up the reference from new; the RefPtr has taken its own and keeps the receiver alive
    // for the checks at the end.
    r->release();
    // Data that is not a reference-counted object: its address, like the null pointer, has to
    // arrive unchanged.
    int plain = 7;
    {
        AutoreleasePool handOver;  // the caller's autoreleased text goes away first
        String* text = String::create("the gift's name");
        // The actions are created while the inner pool is current, so once that pool is gone they
        // live on only because the node is running the sequence.
        n->runAction(Sequence::create(
            DelayTime::create(0.5f),
            CallFuncND::create(r.get(), callfuncND_selector(DataReceiver::onText), text),
            CallFuncND::create(r.get(), callfuncND_selector(DataReceiver::onPointer), &plain),
            CallFuncND::create(r.get(), callfuncND_selector(DataReceiver::onPointer), nullptr)));
        EXPECT_EQ(text->retainCount(), 2u);  // the pool and the action
    }
    // The first of the four steps shows time zero, so the delay of 0.5 is over on the third, long
    // after the pool released the text.
    step(0.25f, 4);
    EXPECT_EQ(r->texts, std::vector<std::string>{"the gift's name"});
    EXPECT_EQ(r->pointers, (std::vector<void*>{&plain, nullptr}));
}

TEST_F(ActionTest, CallbackRemovingItsOwnNodeStopsTheRestSafely) {
    Node* n = addNode();
    int after = 0;
    start(n, Sequence::create(DelayTime::create(0.5f), CallFuncN::create([](Node* s) {
                                  s->removeFromParentAndCleanup(true);
                              }),
                              CallFunc::create([&] { ++after; }), MoveBy::create(1, Point(5, 0))));
    // The call-back takes the node off the stage during this step. The checks below ask the scene
    // and the action manager instead of n, which may no longer exist.
    advanceTo(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Cleanup stops the sequence at once, so the call-back and the move behind it are not reached
    // even though the step has time left.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(director()->getActionManager()->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbacksThatStopOrRemoveTheirOwnRunAreSurvived) {
    // Each case pairs something a call-back may do to its own run with the state expected
    // afterwards. Stopping the action, directly or through cleanup, cancels the rest of the
    // sequence; removal without cleanup only pauses it.
    struct Case {
        const char* name;
        std::function<void(Node*, Action*)> inCallback;
        bool nodeStaysOnStage;
        int afterRuns;  // the call-back after it in the same sequence
    } cases[] = {
        {"stops its own sequence", [](Node* n, Action* seq) { n->stopAction(seq); }, true, 0},
        {"stops every action of its node", [](Node* n, Action*) { n->stopAllActions(); }, true, 0},
        {"stops every action anywhere",
         [](Node*, Action*) { Director::sharedDirector()->getActionManager()->removeAllActions(); },
         true, 0},
        {"removes its node with cleanup",
         [](Node* n, Action*) { n->removeFromParentAndCleanup(true); }, false, 0},
        {"removes its node without cleanup",
         [](Node* n, Action*) { n->removeFromParentAndCleanup(false); }, false,
         1},  // paused from the next frame on; the step in progress completes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();  // only the scene holds it
        int after = 0;
        // Declared before it is assigned because the call-back inside the sequence needs a pointer
        // to that same sequence. It is captured by reference and read only when the call-back
        // runs.
        Action* seq = nullptr;
        seq = Sequence::create(DelayTime::create(0.25f),
                               CallFuncN::create([&](Node* sender) { c.inCallback(sender, seq); }),
                               CallFunc::create([&] { ++after; }), MoveBy::create(1, Point(5, 0)));
        start(n, seq);
        // Passes the delay of 0.25, so the call-back runs in this step with 0.25 s to spare. The
        // next call gives a surviving action time to show itself.
        advanceTo(0.5f);
        advanceTo(2);
        EXPECT_EQ(after, c.afterRuns);
        EXPECT_EQ(scene->getChildrenCount(), c.nodeStaysOnStage ? 1u : 0u);
        if (c.nodeStaysOnStage) {
            // n may be used only if it stayed on the stage, because the scene was the one keeping
            // it alive.
            EXPECT_EQ(n->numberOfRunningActions(), 0u);
            n->removeFromParent();
        }
        // Without cleanup the paused action keeps its node: clear it as the
        // director does when it ends.
        director()->getActionManager()->removeAllActions();
    }
}

TEST_F(ActionTest, CallbackStoppingEverythingKeepsOtherTargetsSafe) {
    Node* a = addNode();
    Node* b = addNode();
    int bSteps = 0;
    // a was given its action first, so this clears the manager while b's action is still waiting
    // for its turn in the same pass.
    a->runAction(CallFunc::create([] { director()->getActionManager()->removeAllActions(); }));
    b->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++bSteps; }))));
    // Each step of 1/60 s is longer than b's delay of 0.01 s, so b would have counted within three
    // frames if its action had survived.
    step(1.0f / 60, 3);
    EXPECT_EQ(director()->getActionManager()->numberOfRunningActions(), 0u);
    EXPECT_EQ(bSteps, 0);
}

TEST_F(ActionTest, ActionsStepInTheOrderAddedAcrossTargets) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> log;
    a->runAction(CallFunc::create([&] { log.push_back("a1"); }));
    b->runAction(CallFunc::create([&] { log.push_back("b"); }));
    a->runAction(CallFunc::create([&] { log.push_back("a2"); }));
    step(1.0f / 60);
    // The order is global and not grouped by target, which would have put a2 before b.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b", "a2"}));
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Node* n = addNode();
    Action* move = MoveBy::create(1, Point(10, 0));
    move->setTag(7);
    n->runAction(move);
    // This action is given no tag, so stopping tag 7 has to leave it running.
    n->runAction(RotateBy::create(1, 10));
    EXPECT_EQ(n->getActionByTag(7), move);
    EXPECT_EQ(n->getActionByTag(8), nullptr);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnimateShowsFramesAtTheirDelayAndCanRestore) {
    // The bare file name is found through the search path that the base fixture sets.
    Texture2D* tex = TextureCache::sharedTextureCache()->addImage("sheet.png");
    ASSERT_NE(tex, nullptr);
    Array* frames = Array::create();
    for (float x : {0.0f, 10.0f, 20.0f})
        frames->addObject(SpriteFrame::createWithTexture(tex, Rect(x, 0, 10, 10)));
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.25f);
    anim->setRestoreOriginalFrame(true);
    // The sprite starts with a rect that none of the three frames uses, so the restore at the end
    // can be recognised.
    Sprite* s = Sprite::createWithTexture(tex, Rect(0, 20, 4, 4));
    scene->addChild(s);
    start(s, Animate::create(anim));
    EXPECT_FLOAT_EQ(s->getTextureRect().origin.x, 0);
    // Each frame is shown for 0.25 s, so the second appears at 0.25, the third at 0.5, and the
    // animation ends at 0.75.
    advanceTo(0.25f);
    EXPECT_FLOAT_EQ(s->getTextureRect().origin.x, 10);
    advanceTo(0.5f);
    EXPECT_FLOAT_EQ(s->getTextureRect().origin.x, 20);
    advanceTo(0.75f);
    // Compares the whole rect, because the original and the first frame both have an x of 0.
    EXPECT_EQ(s->getTextureRect(), Rect(0, 20, 4, 4));
}

TEST_F(ActionTest, BadCompositesAreRefusedWithoutCrashing) {
    LogCapture logs;
    // Factories return nullptr when there is nothing to run, so their callers have to expect it.
    // Passing such a null on to runAction is tolerated and gives null back.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    // A failed factory inside a sequence is skipped.
    Sequence* s = Sequence::create(std::vector<FiniteTimeAction*>{nullptr, DelayTime::create(1)});
    ASSERT_NE(s, nullptr);
    // Only the one-second delay counts; the null entry adds no time.
    EXPECT_FLOAT_EQ(s->getDuration(), 1);
    Node* n = addNode();
    EXPECT_EQ(n->runAction(nullptr), nullptr);
}

}  // namespace
}  // namespace stage::test
