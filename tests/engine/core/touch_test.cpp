/*
 * Feeds touch phases to the dispatcher and checks which layers hear of them, in which order and
 * with what coordinates. A TouchLayer writes its callbacks to a log shared by a test's layers;
 * what it returns from onTouchBegan decides whether it claims the touch and so receives the later
 * phases. Layers register by being both touch-enabled and on stage, so tests run a scene and add
 * layers to it. The last test goes through the director's queue instead, where frame pixels are
 * mapped to design coordinates.
 */
#include <functional>

#include "EngineTest.h"

namespace stage::test {
namespace {

using TouchTest = EngineTest;

struct TouchLayer : Layer {
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool claim = true;
    std::function<void(TouchLayer*, Touch*)> onBegan;
    Point lastLocation, lastDelta;

    static TouchLayer* make(std::vector<std::string>* log, const std::string& name, int priority,
                            bool swallows = true, bool claim = true) {
        auto* l = new TouchLayer();
        l->init();
        l->log = log;
        l->name = name;
        l->claim = claim;
        l->setTouchPriority(priority);
        l->setSwallowsTouches(swallows);
        // The layer is not on stage yet, so this does not register it; that happens when a test
        // adds it to a running scene.
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch* t) override {
        log->push_back(name + " began");
        if (onBegan) onBegan(this, t);
        // Read after the callback, so onBegan can still decide the claim touch by touch, as the
        // two-finger test does.
        return claim;
    }
    void onTouchMoved(Touch* t) override {
        log->push_back(name + " moved");
        lastLocation = t->getLocation();
        lastDelta = t->getDelta();
    }
    void onTouchEnded(Touch* t) override {
        log->push_back(name + " ended");
        lastLocation = t->getLocation();
    }
    void onTouchCancelled(Touch*) override { log->push_back(name + " cancelled"); }
};

using Log = std::vector<std::string>;

TouchDispatcher* dispatcher() {
    return Director::sharedDirector()->getTouchDispatcher();
}

void tap(int id = 1, Point at = Point(10, 10)) {
    dispatcher()->dispatch(TouchPhase::Began, id, at);
    dispatcher()->dispatch(TouchPhase::Ended, id, at);
}

TEST_F(TouchTest, AscendingPriorityAndSwallowingTable) {
    struct Layer_ {
        const char* name;
        int priority;
        bool swallows, claims;
    };
    // Swallowing counts only together with a claim: in the first case all three layers swallow,
    // yet none claims, so each is asked in turn. A claiming, swallowing layer at -4001 hides the
    // touch from the one at 1000, while a non-swallowing claim at -10 lets -9 claim too, and both
    // get the end.
    struct Case {
        const char* title;
        std::vector<Layer_> layers;  // registered in this order
        Log expected;
    } cases[] = {
        {"non-claimers are asked lowest priority first",
         {{"p10", 10, true, false}, {"m5", -5, true, false}, {"p0", 0, true, false}},
         {"m5 began", "p0 began", "p10 began"}},
        {"a swallowing claim hides the touch from later delegates",
         {{"low", -4001, true, true}, {"high", 1000, true, true}},
         {"low began", "low ended"}},
        {"a claim without swallowing lets the next one claim too",
         {{"first", -10, false, true}, {"second", -9, true, true}},
         {"first began", "second began", "first ended", "second ended"}},
        {"equal priorities: the newest registration wins",
         {{"older", -142, true, true}, {"newer", -142, true, true}},
         {"newer began", "newer ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Log log;
        Scene* scene = runScene();
        for (const auto& l : c.layers)
            scene->addChild(TouchLayer::make(&log, l.name, l.priority, l.swallows, l.claims));
        tap();
        EXPECT_EQ(log, c.expected);
        director()->end();
    }
}

TEST_F(TouchTest, OnlyTheClaimerReceivesMovesAndTheEnd) {
    Log log;
    Scene* scene = runScene();
    auto* passive = TouchLayer::make(&log, "passive", -10, true, false);
    auto* owner = TouchLayer::make(&log, "owner", 0);
    scene->addChild(passive);
    scene->addChild(owner);
    dispatcher()->dispatch(TouchPhase::Began, 3, Point(10, 10));
    dispatcher()->dispatch(TouchPhase::Moved, 3, Point(14, 7));
    EXPECT_EQ(owner->lastLocation, Point(14, 7));
    // Deltas are measured from the previous position, not from the start: (14 - 10, 7 - 10) here,
    // (20 - 14, 7 - 7) after the next move.
    EXPECT_EQ(owner->lastDelta, Point(4, -3));
    dispatcher()->dispatch(TouchPhase::Moved, 3, Point(20, 7));
    EXPECT_EQ(owner->lastDelta, Point(6, 0));
    dispatcher()->dispatch(TouchPhase::Cancelled, 3, Point(20, 7));
    EXPECT_EQ(log, (Log{"passive began", "owner began", "owner moved", "owner moved",
                        "owner cancelled"}));
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

TEST_F(TouchTest, TwoFingersAreClaimedIndependently) {
    Log log;
    Scene* scene = runScene();
    auto* a = TouchLayer::make(&log, "a", 0);
    auto* b = TouchLayer::make(&log, "b", 1);
    scene->addChild(a);
    scene->addChild(b);
    // Sets the claim just before onTouchBegan returns it. Layer a takes touch 1 and, as it
    // swallows, b is not asked; for touch 2 a declines and b claims. The ends arrive in the
    // opposite order and must still find their own layers.
    a->onBegan = [](TouchLayer* self, Touch* t) { self->claim = t->getID() == 1; };
    dispatcher()->dispatch(TouchPhase::Began, 1, Point(1, 1));
    dispatcher()->dispatch(TouchPhase::Began, 2, Point(2, 2));
    dispatcher()->dispatch(TouchPhase::Ended, 2, Point(2, 2));
    dispatcher()->dispatch(TouchPhase::Ended, 1, Point(1, 1));
    EXPECT_EQ(log, (Log{"a began", "a began", "b began", "b ended", "a ended"}));
}

TEST_F(TouchTest, RegistrationsDuringADispatchTakeEffectAfterIt) {
    Log log;
    Scene* scene = runScene();
    auto* host = TouchLayer::make(&log, "host", 0, false, false);
    scene->addChild(host);
    // The child count is 1 only while host is alone, so the second tap adds nothing. At -100 the
    // new layer ranks before host, yet it is first asked on the second tap; it does not claim, so
    // host is asked after it.
    host->onBegan = [&](TouchLayer* self, Touch*) {
        if (self->getParent()->getChildrenCount() == 1)
            self->getParent()->addChild(TouchLayer::make(&log, "added", -100, false, false));
    };
    tap();
    EXPECT_EQ(log, (Log{"host began"}));
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"added began", "host began"}));
}

TEST_F(TouchTest, ADelegateRemovedDuringADispatchIsNotCalledAgain) {
    Log log;
    Scene* scene = runScene();
    // The remover runs first and declines the touch, so victim would be next in line at the moment
    // it is removed.
    auto* remover = TouchLayer::make(&log, "remover", 0, false, false);
    auto* victim = TouchLayer::make(&log, "victim", 5, false, false);
    scene->addChild(remover);
    scene->addChild(victim);
    remover->onBegan = [&](TouchLayer*, Touch*) { victim->removeFromParentAndCleanup(true); };
    tap();
    EXPECT_EQ(log, (Log{"remover began"}));
    EXPECT_FALSE(dispatcher()->isRegistered(victim));
}

TEST_F(TouchTest, RemovingADelegateDropsTheTouchesItClaimed) {
    Log log;
    Scene* scene = runScene();
    auto* l = TouchLayer::make(&log, "l", 0);
    scene->addChild(l);
    dispatcher()->dispatch(TouchPhase::Began, 1, Point(5, 5));
    // Switching off unregisters the layer and drops its claim; switching on registers it anew but
    // does not give touch 1 back, so the move and the end reach nobody.
    l->setTouchEnabled(false);
    l->setTouchEnabled(true);
    dispatcher()->dispatch(TouchPhase::Moved, 1, Point(6, 6));
    dispatcher()->dispatch(TouchPhase::Ended, 1, Point(6, 6));
    EXPECT_EQ(log, (Log{"l began"}));
}

TEST_F(TouchTest, LayersRegisterOnlyWhileOnStage) {
    Log log;
    Scene* scene = runScene();
    auto* l = TouchLayer::make(&log, "l", 0);
    // The layer is touch-enabled but has no parent, so this tap finds no delegate. On stage a tap
    // adds two entries, its start and its end.
    tap();
    EXPECT_TRUE(log.empty());
    scene->addChild(l);
    EXPECT_TRUE(dispatcher()->isRegistered(l));
    tap();
    EXPECT_EQ(log.size(), 2u);
    l->removeFromParentAndCleanup(true);
    EXPECT_FALSE(dispatcher()->isRegistered(l));
    tap();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TouchTest, PriorityChangesReorderDelegates) {
    Log log;
    Scene* scene = runScene();
    auto* a = TouchLayer::make(&log, "a", 0, true, false);
    auto* b = TouchLayer::make(&log, "b", 10, true, false);
    scene->addChild(a);
    scene->addChild(b);
    // Changed while registered: -1 now comes before a's 0. Neither layer claims, so the log shows
    // the whole order.
    b->setTouchPriority(-1);
    EXPECT_EQ(dispatcher()->getPriority(b), -1);
    tap();
    EXPECT_EQ(log, (Log{"b began", "a began"}));
}

// Registers at a priority of its own, whatever its touch priority says.
struct FixedPriorityLayer : TouchLayer {
    void registerWithTouchDispatcher() override {
        dispatcher()->addTargetedDelegate(this, -151, false);
    }
};

TEST_F(TouchTest, SettingThePriorityGoesThroughTheLayersOwnRegistration) {
    struct Case {
        const char* name;
        bool ownRegistration;
        bool midTouch;
        int expectedPriority;
    };
    const Case cases[] = {
        {"plain layer", false, false, 5},
        {"plain layer holding a touch", false, true, 5},
        {"own registration", true, false, -151},
        {"own registration holding a touch", true, true, -151},
    };
    Scene* scene = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        TouchLayer* l = c.ownRegistration ? new FixedPriorityLayer() : new TouchLayer();
        l->init();
        l->autorelease();
        l->log = &log;
        l->name = "l";
        l->setTouchEnabled(true);
        scene->addChild(l);
        if (c.midTouch) dispatcher()->dispatch(TouchPhase::Began, 1, Point(10, 10));
        // The layer's own priority becomes 5 in each case, but what the dispatcher holds comes
        // from registerWithTouchDispatcher, so the override keeps -151. A touch claimed beforehand
        // must survive this, unlike switching touches off and on.
        l->setTouchPriority(5);
        EXPECT_EQ(l->getTouchPriority(), 5);
        EXPECT_EQ(dispatcher()->getPriority(l), c.expectedPriority);
        if (c.midTouch) {
            dispatcher()->dispatch(TouchPhase::Moved, 1, Point(12, 10));
            dispatcher()->dispatch(TouchPhase::Ended, 1, Point(12, 10));
            EXPECT_EQ(log, (Log{"l began", "l moved", "l ended"})) << "the claim is kept";
        }
        // Registered once: a tap reaches it once.
        log.clear();
        tap();
        EXPECT_EQ(log, (Log{"l began", "l ended"}));
        // The cases share one scene, so the layer has to leave before the next one is added and
        // before the log it writes to goes out of scope.
        scene->removeChild(l);
        EXPECT_FALSE(dispatcher()->isRegistered(l));
    }
}

TEST_F(TouchTest, UnknownTouchIdsAreLoggedAndSkipped) {
    Log log;
    Scene* scene = runScene();
    scene->addChild(TouchLayer::make(&log, "l", 0));
    LogCapture logs;
    dispatcher()->dispatch(TouchPhase::Moved, 42, Point(1, 1));
    dispatcher()->dispatch(TouchPhase::Ended, 42, Point(1, 1));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(logs.count("TouchDispatcher: no live touch 42; event skipped"), 2u);
}

TEST_F(TouchTest, DirectorMapsFramePixelsThroughTheLetterbox) {
    director()->setFrameSize(Size(640, 1136));
    // The smaller of 640 / 320 = 2 and 1136 / 504 = 2.25 sets the scale, so the view is 640 x 1008
    // pixels, with (1136 - 1008) / 2 = 64 left above and below.
    director()->setDesignResolutionSize(320, 504, ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(director()->getViewScale(), 2);
    expectNear(director()->getViewport(), Rect(0, 64, 640, 1008));
    Log log;
    Scene* scene = runScene();
    auto* l = TouchLayer::make(&log, "l", 0);
    scene->addChild(l);
    Touch* seen = nullptr;
    Point began, inView;
    // The positions are copied in the callback, because the same step also delivers the end at
    // another point.
    l->onBegan = [&](TouchLayer*, Touch* t) {
        seen = t;
        began = t->getLocation();
        inView = t->getLocationInView();
    };
    director()->queueTouch(TouchPhase::Began, 7, Point(100, 64));
    EXPECT_EQ(seen, nullptr);  // dispatched at the start of the next frame
    director()->queueTouch(TouchPhase::Ended, 7, Point(100, 1072));
    step(1.0f / 60);
    ASSERT_NE(seen, nullptr);
    // Frame and view coordinates run downwards, locations upwards: frame y 64 is (64 - 64) / 2 = 0
    // in the view and 504 - 0 = 504 as a location. The end at 1072 gives (1072 - 64) / 2 = 504, so
    // location 0, and convertToUI goes the way back.
    expectNear(began, Point(50, 504));
    expectNear(inView, Point(50, 0));
    expectNear(l->lastLocation, Point(50, 0));
    expectNear(director()->convertToUI(Point(50, 0)), Point(100, 1072));
}

}  // namespace
}  // namespace stage::test
