/*
 * Drives the engine's buttons, menus, nine-patch sprites, progress bars, particle emitters and
 * clipping nodes through their public calls and compares the outcome with worked numbers. Touch
 * tests put widgets under a running scene and feed phases straight to the dispatcher, so what is
 * claimed and which events fire can be read without a device. Drawing tests hand a
 * RecordingRenderer to draw() or drawScene() and check the recorded calls by index, so draw order
 * is part of what they pin down. Emitter tests advance time in fixed steps, and their frame counts
 * are chosen around the emitters' rates and lifetimes. The fixture loads the sprite sheet first,
 * because the sprites here are created by frame name.
 */
#include "EngineTest.h"

namespace stage::test {
namespace {

class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Captures the log only until SetUp returns, so messages logged later in a test are not
        // swallowed by it.
        LogCapture quiet;  // the sheet holds one deliberately broken frame
        SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    }
};

TouchDispatcher* dispatcher() {
    return Director::sharedDirector()->getTouchDispatcher();
}

// Records control events in the order they arrive. It derives from Ref so that it can serve as a
// control's target, and make() autoreleases it, so a test never releases it itself.
struct EventLog : Ref {
    std::vector<unsigned int> events;
    std::function<void(Ref*, unsigned int)> also;
    static EventLog* make() {
        auto* e = new EventLog();
        e->autorelease();
        return e;
    }
    void onEvent(Ref* sender, unsigned int event) {
        // The event is stored before the hook runs, so a hook that looks at the log finds its own
        // event there already.
        events.push_back(event);
        if (also) also(sender, event);
    }
};

ControlButton* makeButton(const std::string& title = "OK") {
    return ControlButton::create(LabelTTF::create(title, "gothamrndbold.ttf", 12),
                                 Scale9Sprite::createWithSpriteFrameName("plain.png"));
}

// Walks one button through three sizing modes: title plus margins (48 wide and 24 high in total),
// background at its own size, and a preferred size that overrides both.
TEST_F(WidgetTest, ButtonSizeWrapsTitleAndMarginsOrThePreferredSize) {
    ControlButton* b = makeButton("Play again");
    Size title = b->getTitleLabel()->getContentSize();
    EXPECT_EQ(b->getAnchorPoint(), Point(0.5f, 0.5f));
    expectNear(Rect(0, 0, b->getContentSize().width, b->getContentSize().height),
               Rect(0, 0, title.width + 48, title.height + 24));
    b->setAdjustBackgroundImage(false);  // the background keeps its own 16 x 16
    // Without margins the button is as large as the larger of title and background on each axis.
    // The width is compared with the title alone, so the title has to stay at least 16 wide; a
    // much shorter one would break this line.
    EXPECT_NEAR(b->getContentSize().width, title.width, 1e-3);
    EXPECT_NEAR(b->getContentSize().height, std::max(16.0f, title.height), 1e-3);
    // The preferred size applies although background adjustment is still off, and it stretches the
    // background too. The centre checked below is half of it: 200 / 2 = 100 and 40 / 2 = 20.
    b->setPreferredSize(Size(200, 40));
    EXPECT_EQ(b->getContentSize(), Size(200, 40));
    EXPECT_EQ(b->getBackgroundSprite()->getContentSize(), Size(200, 40));
    // Title and background sit at the centre.
    expectNear(b->getTitleLabel()->getPosition(), Point(100, 20));
}

TEST_F(WidgetTest, ButtonStatesPickTitleColourAndBackground) {
    ControlButton* b = makeButton("Go");
    // Highlighted gets its own background, title and colour, disabled only a colour, and selected
    // nothing. Whatever a state lacks must come from the normal state, which is why the disabled
    // and selected rows expect "Go".
    Scale9Sprite* pressed = Scale9Sprite::createWithSpriteFrameName("trimmed.png");
    b->setBackgroundSpriteForState(pressed, kControlStateHighlighted);
    b->setTitleForState("Going", kControlStateHighlighted);
    b->setTitleColorForState(Color3B{255, 0, 0}, kControlStateHighlighted);
    b->setTitleColorForState(Color3B{9, 9, 9}, kControlStateDisabled);
    b->setZoomOnTouchDown(false);

    // The rows also fix which flag wins when several are set: disabled beats highlighted in the
    // third, and selected beats highlighted in the fourth.
    struct Case {
        bool enabled, selected, highlighted;
        ControlState state;
        const char* title;
        Color3B colour;
        bool pressedBackground;
    } cases[] = {
        {true, false, false, kControlStateNormal, "Go", {255, 255, 255}, false},
        {true, false, true, kControlStateHighlighted, "Going", {255, 0, 0}, true},
        {false, false, true, kControlStateDisabled, "Go", {9, 9, 9}, false},
        {true, true, true, kControlStateSelected, "Go", {255, 255, 255}, false},
    };
    // One button goes through all the rows, so each row sets all three flags. The third row
    // thereby also checks that the highlighted look of the second is undone.
    for (const auto& c : cases) {
        b->setEnabled(c.enabled);
        b->setSelected(c.selected);
        b->setHighlighted(c.highlighted);
        EXPECT_EQ(b->getState(), c.state);
        EXPECT_EQ(b->getCurrentTitle(), c.title);
        EXPECT_EQ(static_cast<LabelTTF*>(b->getTitleLabel())->getString(), c.title);
        EXPECT_EQ(b->getTitleLabel()->getColor(), c.colour);
        EXPECT_EQ(b->getBackgroundSprite() == pressed, c.pressedBackground);
        EXPECT_TRUE(b->getBackgroundSprite()->isVisible());
        // A state's background stays hidden while another one is in use, so the two sprites are
        // never drawn on top of each other.
        EXPECT_EQ(pressed->isVisible(), c.pressedBackground);
    }
}

// Replays finger paths against a 40 x 20 button and expects at most one event for each dispatched
// phase.
TEST_F(WidgetTest, ButtonTouchEventsFollowTheFinger) {
    Scene* scene = runScene();
    ControlButton* b = makeButton();
    b->setPreferredSize(Size(40, 20));
    b->setPosition(Point(100, 100));  // covers x 80..120, y 90..110
    scene->addChild(b);
    EventLog* log = EventLog::make();
    // The mask sets the nine lowest bits, so an unexpected event among them would show up in the
    // log as well as the expected one.
    b->addTargetWithActionForControlEvents(log, control_selector(EventLog::onEvent), 0x1FF);

    struct Step {
        TouchPhase phase;
        Point at;
        unsigned int expected;  // 0: none
    };
    // Exit and enter are reported once, at the move that crosses the edge; further moves on the
    // same side give the outside or inside drag event. With the right edge at x = 120, the move to
    // 150 is the exit and the next one to 160 is a drag outside. In the last case the touch begins
    // off the button, so its end at the button's centre must give nothing.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"tap inside",
         {{TouchPhase::Began, {100, 100}, kControlEventTouchDown},
          {TouchPhase::Ended, {101, 100}, kControlEventTouchUpInside}}},
        {"drag out and back",
         {{TouchPhase::Began, {100, 100}, kControlEventTouchDown},
          {TouchPhase::Moved, {110, 100}, kControlEventTouchDragInside},
          {TouchPhase::Moved, {150, 100}, kControlEventTouchDragExit},
          {TouchPhase::Moved, {160, 100}, kControlEventTouchDragOutside},
          {TouchPhase::Moved, {100, 105}, kControlEventTouchDragEnter},
          {TouchPhase::Moved, {150, 150}, kControlEventTouchDragExit},
          {TouchPhase::Ended, {150, 150}, kControlEventTouchUpOutside}}},
        {"cancel",
         {{TouchPhase::Began, {90, 95}, kControlEventTouchDown},
          {TouchPhase::Cancelled, {90, 95}, kControlEventTouchCancel}}},
        {"a touch outside is not claimed",
         {{TouchPhase::Began, {10, 10}, 0}, {TouchPhase::Ended, {100, 100}, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& s : c.steps) {
            // Cleared before each phase, so the comparison sees the events of this step alone.
            log->events.clear();
            dispatcher()->dispatch(s.phase, 1, s.at);
            if (s.expected) {
                EXPECT_EQ(log->events, (std::vector<unsigned int>{s.expected}));
            } else {
                EXPECT_TRUE(log->events.empty());
            }
        }
        // However the touch ended, the button must be back at rest. The next case reuses both the
        // button and touch id 1.
        EXPECT_FALSE(b->isHighlighted());
        EXPECT_FALSE(b->isPushed());
    }
}

// Claims each touch it is offered and counts them, so the count tells whether a touch got past the
// widgets served before it.
struct CatchAll : Layer {
    int began = 0;
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
};

TEST_F(WidgetTest, ButtonClaimsOnlyWhenEnabledAndVisibleUpToTheRoot) {
    Scene* scene = runScene();
    auto* below = new CatchAll();
    below->init();
    below->autorelease();
    // Priority 0 places the layer behind the button's default priority, so it sees a touch only
    // when the button declines it.
    below->setTouchPriority(0);
    below->setTouchEnabled(true);
    scene->addChild(below);
    Node* holder = Node::create();
    scene->addChild(holder);
    ControlButton* b = makeButton();
    b->setPosition(Point(100, 100));
    holder->addChild(b);
    EventLog* log = EventLog::make();
    b->addTargetWithActionForControlEvents(log, control_selector(EventLog::onEvent),
                                           kControlEventTouchUpInside);
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool buttonClaims;
    } cases[] = {
        {"enabled and visible", [] {}, true},
        {"disabled", [&] { b->setEnabled(false); }, false},
        {"hidden", [&] { b->setVisible(false); }, false},
        {"hidden ancestor", [&] { holder->setVisible(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each setup switches off one condition on shared nodes, so all three are restored first;
        // otherwise a failure to claim could come from an earlier row.
        b->setEnabled(true);
        b->setVisible(true);
        holder->setVisible(true);
        c.setup();
        below->began = 0;
        log->events.clear();
        dispatcher()->dispatch(TouchPhase::Began, 1, Point(100, 100));
        dispatcher()->dispatch(TouchPhase::Ended, 1, Point(100, 100));
        // The button is registered for touch-up-inside only, so a claimed tap logs one event
        // although two phases are dispatched. The layer's count is the mirror image: a claimed
        // touch is not passed on, an unclaimed one reaches it once.
        EXPECT_EQ(log->events.size(), c.buttonClaims ? 1u : 0u);
        EXPECT_EQ(below->began, c.buttonClaims ? 0 : 1);
    }
}

// A lower number is served first. At -3101 the button comes before the modal layer at -3100 and
// takes the tap; at -3000 it comes after, and the layer takes it.
TEST_F(WidgetTest, ButtonTouchPriorityDecidesAgainstAModalLayer) {
    Scene* scene = runScene();
    auto* modal = new CatchAll();
    modal->init();
    modal->autorelease();
    modal->setTouchPriority(-3100);
    modal->setTouchEnabled(true);
    scene->addChild(modal);
    ControlButton* b = makeButton();
    b->setTouchPriority(-3101);
    b->setPosition(Point(100, 100));
    scene->addChild(b);
    EXPECT_EQ(dispatcher()->getPriority(b), -3101);
    dispatcher()->dispatch(TouchPhase::Began, 1, Point(100, 100));
    dispatcher()->dispatch(TouchPhase::Ended, 1, Point(100, 100));
    EXPECT_EQ(modal->began, 0);
    // Changed while the button is already in the scene, so the dispatcher must reorder a
    // registered target and not only read the priority when it is added.
    b->setTouchPriority(-3000);
    dispatcher()->dispatch(TouchPhase::Began, 2, Point(100, 100));
    dispatcher()->dispatch(TouchPhase::Ended, 2, Point(100, 100));
    EXPECT_EQ(modal->began, 1);
}

// The handler takes the button out of the scene while the button is still delivering the event, so
// the control has to survive until its dispatch returns.
TEST_F(WidgetTest, AHandlerMayRemoveItsButton) {
    Scene* scene = runScene();
    ControlButton* b = makeButton();
    b->setPosition(Point(100, 100));
    scene->addChild(b);
    int calls = 0;
    b->addHandlerForControlEvents(
        [&](Control* sender, unsigned int) {
            ++calls;
            sender->removeFromParentAndCleanup(true);
        },
        kControlEventTouchUpInside);
    dispatcher()->dispatch(TouchPhase::Began, 1, Point(100, 100));
    dispatcher()->dispatch(TouchPhase::Ended, 1, Point(100, 100));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Two more frames run after the removal, so that anything still pointing at the button would
    // be reached within the test.
    step(1.0f / 60, 2);
}

// The button is a composite: colour and opacity set on it must reach both the title and the
// background, since those are what gets drawn.
TEST_F(WidgetTest, ButtonTintsItsTitleAndBackgrounds) {
    ControlButton* b = makeButton();
    b->setColor(Color3B{10, 20, 30});
    b->setOpacity(77);
    EXPECT_EQ(b->getTitleLabel()->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(b->getBackgroundSprite()->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(b->getTitleLabel()->getOpacity(), 77);
    EXPECT_EQ(b->getBackgroundSprite()->getOpacity(), 77);
}

TEST_F(WidgetTest, MenuAlignsAnyChildrenAroundItsOrigin) {
    Menu* m = Menu::create();
    EXPECT_EQ(m->getPosition(), Point(160, 240));
    EXPECT_FALSE(m->isTouchEnabled());
    Node* a = Node::create();
    a->setContentSize(Size(10, 20));
    Node* b = Node::create();
    b->setContentSize(Size(30, 10));
    // Scaled, this node takes up 60 x 20, and both alignments must use that size and not the 30 x
    // 10 of its content.
    b->setScale(2);
    Node* c = Node::create();
    c->setContentSize(Size(20, 40));
    for (Node* n : {a, b, c}) m->addChild(n);
    // The column is centred, so its top is at 45. The first item is 20 high and centred at 35;
    // after it and the gap the second spans 20 to 0, centred at 10; the third spans -5 to -45,
    // centred at -25.
    m->alignItemsVerticallyWithPadding(5);  // total 20 + 20 + 40 + 10 = 90
    expectNear(a->getPosition(), Point(0, 35));
    expectNear(b->getPosition(), Point(0, 10));
    expectNear(c->getPosition(), Point(0, -25));
    // The row runs from -45 to 45: 10 wide centred at -40, 60 wide from -35 centred at -5, 20 wide
    // from 25 centred at 35. The y positions left by the vertical pass must return to 0.
    m->alignItemsHorizontallyWithPadding(0);  // total 10 + 60 + 20 = 90
    expectNear(a->getPosition(), Point(-40, 0));
    expectNear(b->getPosition(), Point(-5, 0));
    expectNear(c->getPosition(), Point(35, 0));
}

TEST_F(WidgetTest, MenuColourAndOpacityReachItsChildren) {
    Scene* scene = runScene();
    Menu* m = Menu::create();
    scene->addChild(m);
    Sprite* icon = Sprite::createWithSpriteFrameName("plain.png");
    ControlButton* button = makeButton();
    LabelTTF* label = LabelTTF::create("x", "gothamrndbold.ttf", 12);
    // The list type is spelled out because the three pointers have different types, from which a
    // braced list cannot deduce a common one.
    for (Node* n : std::initializer_list<Node*>{icon, button, label}) m->addChild(n);
    m->setOpacity(0);
    m->setColor(Color3B{200, 100, 50});
    EXPECT_EQ(m->getOpacity(), 0);
    for (Node* n : std::initializer_list<Node*>{icon, button, label}) {
        EXPECT_EQ(n->getOpacity(), 0);
        EXPECT_EQ(n->getColor(), (Color3B{200, 100, 50}));
    }
    EXPECT_EQ(button->getTitleLabel()->getOpacity(), 0) << "a button passes it on itself";

    // A fade of the whole menu fades what it draws.
    m->runAction(FadeIn::create(0.5f));
    // Three steps make 0.75 s, enough for the 0.5 s fade even if the first step only starts the
    // action.
    step(0.25f, 3);
    EXPECT_EQ(icon->getOpacity(), 255);
    RecordingRenderer r;
    director()->drawScene(r);
    // At least one image must have been drawn, or the loop over the calls could pass without
    // checking anything.
    ASSERT_GE(r.count(RecordingRenderer::Call::Image), 1u);
    for (const auto& call : r.calls) EXPECT_EQ(call.color.a, 255);
}

TEST_F(WidgetTest, NinePatchStretchesTheCentreAndKeepsTheCorners) {
    // The inner rectangle of the 16 x 16 frame leaves caps 4 wide on each side. At 40 x 30 the
    // centre therefore becomes 40 - 8 = 32 by 30 - 8 = 22, while the corners stay 4 x 4.
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("plain.png", Rect(4, 4, 8, 8));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPreferredSize(), Size(16, 16));
    s->setContentSize(Size(40, 30));
    RecordingRenderer r;
    s->draw(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 9u);
    // Drawn top row first; source rows run down the image, destination rows up.
    EXPECT_EQ(r.calls[0].source, Rect(0, 0, 4, 4));
    // The top row lies at y = 30 - 4 = 26, because destination y counts upwards from the bottom of
    // the node.
    EXPECT_EQ(r.calls[0].dest, Rect(0, 26, 4, 4));
    EXPECT_EQ(r.calls[4].source, Rect(4, 4, 8, 8));
    EXPECT_EQ(r.calls[4].dest, Rect(4, 4, 32, 22));
    EXPECT_EQ(r.calls[8].source, Rect(12, 12, 4, 4));
    EXPECT_EQ(r.calls[8].dest, Rect(36, 0, 4, 4));

    // Opposite caps want 4 + 4 = 8 but have 4, so each is halved to 2. Edges and centre have no
    // room left, and only four corners are drawn. The same recorder goes on filling, so they start
    // at index 9.
    s->setContentSize(Size(4, 4));  // smaller than the caps: corners shrink, no centre
    s->draw(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 9u + 4u);
    EXPECT_EQ(r.calls[9].dest, Rect(0, 2, 2, 2));
}

// A rotated frame's rectangle keeps its upright size, 8 x 20, while its pixels take up 20 x 8 in
// the sheet. A part's origin has to be turned into that footprint, but its size stays upright.
TEST_F(WidgetTest, PartsOfRotatedFramesMapIntoTheirFootprint) {
    // The rotated frame is 8 x 20, stored turned clockwise in (32, 0, 20, 8).
    const Rect frame(32, 0, 8, 20);
    // The part's y counts back from the footprint's right edge and its x becomes the row. For the
    // top-left corner, x is 32 + 20 - 0 - 2 = 50 and y is 0; for the bottom-right one, x is 32 +
    // 20 - 18 - 2 = 32 and y is 6.
    struct Case {
        const char* name;
        Rect part, expected;
    } cases[] = {
        {"whole frame", {0, 0, 8, 20}, {32, 0, 8, 20}},
        {"top-left corner lands top-right", {0, 0, 2, 2}, {50, 0, 2, 2}},
        {"bottom-right corner lands bottom-left", {6, 18, 2, 2}, {32, 6, 2, 2}},
        {"left column lands on the top rows", {0, 0, 2, 20}, {32, 0, 2, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frameSubSource(frame, true, c.part), c.expected);
    }
    // An unrotated frame only shifts the part by its origin: 32 + 1 = 33 and 0 + 2 = 2.
    EXPECT_EQ(frameSubSource(frame, false, Rect(1, 2, 3, 4)), Rect(33, 2, 3, 4));

    // Caps of 2 on each side make the first and last patches the same corners as in the table
    // above, so the sprite is checked against the mapping it should be using.
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("rotated.png", Rect(2, 2, 4, 16));
    s->setContentSize(Size(30, 40));
    RecordingRenderer r;
    s->draw(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 9u);
    EXPECT_TRUE(r.calls[0].rotated);
    EXPECT_EQ(r.calls[0].source, Rect(50, 0, 2, 2));
    EXPECT_EQ(r.calls[0].dest, Rect(0, 38, 2, 2));
    EXPECT_EQ(r.calls[8].source, Rect(32, 6, 2, 2));

    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("rotated.png"));
    bar->setType(ProgressTimerType::Bar);
    // Midpoint x = 0 pins the left edge and the change rate lets only the width vary, so 25
    // percent shows a strip 2 wide at full height, the last row of the table.
    bar->setMidpoint(Point(0, 0.5f));
    bar->setBarChangeRate(Point(1, 0));
    bar->setPercentage(25);  // the left 2 points of 8
    bar->draw(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 10u);
    EXPECT_TRUE(r.calls[9].rotated);
    EXPECT_EQ(r.calls[9].source, Rect(32, 0, 2, 20));
    EXPECT_EQ(r.calls[9].dest, Rect(0, 0, 2, 20));
}

// The midpoint is the end that stays put and the rate picks the axis that grows. From the right,
// 25 percent of 16 is 4 points starting at x = 12. Filling bottom up, the visible half is at y 0
// in the node but at y 8 in the image, since image rows run downwards.
TEST_F(WidgetTest, BarProgressShowsThePercentageFromTheMidpoint) {
    struct Case {
        const char* name;
        Point midpoint, rate;
        float percent;
        Rect visible, source;
    } cases[] = {
        {"fills left to right", {0, 0.5f}, {1, 0}, 25, {0, 0, 4, 16}, {0, 0, 4, 16}},
        {"fills right to left", {1, 0.5f}, {1, 0}, 25, {12, 0, 4, 16}, {12, 0, 4, 16}},
        {"fills bottom up", {0.5f, 0}, {0, 1}, 50, {0, 0, 16, 8}, {0, 8, 16, 8}},
        {"full", {0, 0.5f}, {1, 0}, 100, {0, 0, 16, 16}, {0, 0, 16, 16}},
        {"clamped above 100", {0, 0.5f}, {1, 0}, 250, {0, 0, 16, 16}, {0, 0, 16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* p = ProgressTimer::create(Sprite::createWithSpriteFrameName("plain.png"));
        p->setType(ProgressTimerType::Bar);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        EXPECT_EQ(p->getContentSize(), Size(16, 16));
        expectNear(p->visibleRect(), c.visible);
        RecordingRenderer r;
        p->draw(r, AffineTransform::identity());
        ASSERT_EQ(r.calls.size(), 1u);
        expectNear(r.calls[0].source, c.source);
    }
    // No percentage is set here, so the bar must start empty, and an empty bar issues no draw call
    // at all.
    ProgressTimer* empty = ProgressTimer::create(Sprite::createWithSpriteFrameName("plain.png"));
    empty->setType(ProgressTimerType::Bar);
    RecordingRenderer r;
    empty->draw(r, AffineTransform::identity());
    EXPECT_TRUE(r.calls.empty());
}

// At 40 particles a second, each living a quarter of a second, about 10 are alive at once, which
// is the upper bound checked below.
TEST_F(WidgetTest, ParticleEmitterRunsOutAndRemovesItself) {
    Scene* scene = runScene();
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Gravity);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 40);
    EXPECT_NE(p->getTexture(), nullptr);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    std::size_t most = 0;
    // Thirty frames cover the half-second burst. The last particles are then still alive, so the
    // emitter is still in the scene and can be read for the drawing check.
    for (int i = 0; i < 30; ++i) {
        step(1.0f / 60);
        most = std::max(most, p->getParticleCount());
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, 10u);
    RecordingRenderer r;
    director()->drawScene(r);
    EXPECT_EQ(r.count(RecordingRenderer::Call::Image), p->getParticleCount());
    // One more second outlasts the remaining particles. From here only the scene is examined, as
    // removal may have freed the emitter.
    step(1.0f / 60, 60);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, AStoppedSelfRemovingEmitterWaitsUntilItIsStartedAndRunsOut) {
    Scene* scene = runScene();
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    // Stopped before its first frame, the emitter is inactive and has no particles, just like one
    // that has run out. Two seconds of frames must not make it remove itself.
    p->stopSystem();
    scene->addChild(p);
    step(1.0f / 60, 120);
    EXPECT_EQ(p->getParticleCount(), 0u);
    ASSERT_EQ(p->getParent(), scene) << "never emitted: stays";

    p->resetSystem();  // the 0.5 s burst of quarter-second particles
    // Twenty frames are a third of a second, still inside the burst. With the 60 that follow, 1.33
    // s have passed, beyond the 0.75 s by which the last particle is dead.
    step(1.0f / 60, 20);
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene);
    step(1.0f / 60, 60);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "ran out after emitting: removed";
}

TEST_F(WidgetTest, AnEmitterStoppedByHandLeavesWhenItsLastParticleDies) {
    Scene* scene = runScene();
    ParticleSystem* p = ParticleSystem::create("swirl.plist");  // endless, one-second lives
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // A full second brings the emitter to its steady state, so particles of different ages exist
    // when it is stopped.
    step(1.0f / 60, 60);
    ASSERT_GT(p->getParticleCount(), 0u);
    p->stopSystem();
    // Half a second after the stop the youngest particles still live and must keep the node in
    // place. Forty more frames make 70, or 1.17 s, longer than any one-second life.
    step(1.0f / 60, 30);
    EXPECT_EQ(p->getParent(), scene) << "particles still alive";
    step(1.0f / 60, 40);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, RadiusEmitterWithEmbeddedTextureStopsAndResets) {
    Scene* scene = runScene();
    ParticleSystem* p = ParticleSystem::create("swirl.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Radius);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 2);
    scene->addChild(p);
    // Five particles living one second each, one every 0.2 s: never more than five.
    for (int i = 0; i < 180; ++i) {
        step(1.0f / 60);
        ASSERT_LE(p->getParticleCount(), 5u);
        // The slack of 0.01 allows for rounding in the distance from the emitter's centre, which
        // is otherwise bounded by 40.
        for (const auto& particle : p->getParticles()) ASSERT_LE(particle.pos.length(), 40.01f);
    }
    // Four is accepted as well as five, since the last frame may fall between one particle's death
    // and the next one's birth.
    EXPECT_GE(p->getParticleCount(), 4u);
    p->stopSystem();
    step(1.0f / 60, 70);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "no auto-remove unless asked";
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // A third of a second is longer than the 0.2 s between two births, so the restarted emitter
    // must have emitted by now.
    step(1.0f / 60, 20);
    EXPECT_GT(p->getParticleCount(), 0u);
}

// Both emitters are stepped in the same frames, so if they drew from one shared generator their
// values would interleave and differ. Exact equality therefore needs each to have a sequence of
// its own.
TEST_F(WidgetTest, EmittersWithTheSameSeedRepeatExactly) {
    Scene* scene = runScene();
    ParticleSystem* a = ParticleSystem::create("burst.plist");
    ParticleSystem* b = ParticleSystem::create("burst.plist");
    scene->addChild(a);
    scene->addChild(b);
    step(1.0f / 60, 10);
    // Must hold before the loop, which uses the first emitter's count to index the second one's
    // particles.
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (std::size_t i = 0; i < a->getParticleCount(); ++i)
        EXPECT_EQ(a->getParticles()[i].pos, b->getParticles()[i].pos);
}

TEST_F(WidgetTest, UnusableParticleFilesAreRefused) {
    LogCapture logs;
    EXPECT_EQ(ParticleSystem::create("nope.plist"), nullptr);
    // This file exists, having been loaded as a sprite sheet in SetUp, so the refusal comes from
    // its content and not from a failed read.
    EXPECT_EQ(ParticleSystem::create("sheet.plist"), nullptr);  // no maxParticles
    EXPECT_TRUE(logs.containsSubstring("maxParticles"));
}

TEST_F(WidgetTest, ClippingNodePushesItsWorldRectAroundItsSubtree) {
    Scene* scene = runScene();
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 50, 40));
    clip->setPosition(Point(10, 20));
    // The child is 100 x 100, larger than the clip, and its fill must be recorded between the push
    // and the pop.
    clip->addChild(LayerColor::create(Color4B{1, 1, 1, 255}, 100, 100));
    scene->addChild(clip);
    RecordingRenderer r;
    director()->drawScene(r);
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[0].kind, RecordingRenderer::Call::PushClip);
    // The clip rectangle is local to the node, so its position (10, 20) is added and the size
    // stays 50 x 40.
    expectNear(r.calls[0].dest, Rect(10, 20, 50, 40));
    EXPECT_EQ(r.calls[1].kind, RecordingRenderer::Call::RectFill);
    EXPECT_EQ(r.calls[2].kind, RecordingRenderer::Call::PopClip);
    clip->setClippingEnabled(false);
    director()->drawScene(r);
    // With clipping off only the fill remains. The count is 1 and not 4 because drawScene starts
    // the recording afresh, unlike a direct draw() call, which appends.
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST_F(WidgetTest, ANinePatchOfATrimmedFrameKeepsTheUntrimmedSizeAndLeavesTheMarginsClear) {
    // trimmed.png stores 10 x 12 of a 16 x 16 frame, centred 2 right and 1 down:
    // its pixels cover x 5..15 and y 3..15 of the frame (y down).
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPreferredSize(), Size(16, 16));
    struct Case {
        Size size;
        Rect covered;  // node space, y up
    };
    // The clear margins are 5 left, 1 right, 3 top and 1 bottom. With y up the covered area starts
    // at (5, 1), and at 32 x 32 it measures 32 - 6 = 26 by 32 - 4 = 28.
    const Case cases[] = {
        {{16, 16}, {5, 1, 10, 12}},
        // Stretched: the margins sit in the caps, which keep their size.
        {{32, 32}, {5, 1, 26, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        s->setContentSize(c.size);
        RecordingRenderer r;
        s->draw(r, AffineTransform::identity());
        ASSERT_FALSE(r.calls.empty());
        // Starts the bounds inside out, so the first patch sets all four; afterwards they grow
        // into the box around everything drawn.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, sourceArea = 0;
        for (const auto& call : r.calls) {
            x0 = std::min(x0, call.dest.getMinX());
            y0 = std::min(y0, call.dest.getMinY());
            x1 = std::max(x1, call.dest.getMaxX());
            y1 = std::max(y1, call.dest.getMaxY());
            sourceArea += call.source.size.width * call.source.size.height;
            // The stored pixels lie at x 16 to 26 and y 0 to 12 in the sheet. A patch reaching
            // past these bounds would sample a neighbouring frame.
            EXPECT_GE(call.source.getMinX(), 16 - 1e-3f);
            EXPECT_LE(call.source.getMaxX(), 26 + 1e-3f);
            EXPECT_LE(call.source.getMaxY(), 12 + 1e-3f);
        }
        expectNear(Rect(x0, y0, x1 - x0, y1 - y0), c.covered);
        // The stored area is 10 x 12 = 120 at either size, because stretching changes destinations
        // and not sources.
        EXPECT_NEAR(sourceArea, 120, 1e-2) << "every stored pixel drawn once";
    }
}

TEST_F(WidgetTest, ClippingNodeMapsItsRectThroughMovedScaledAndTurnedParentsAsABox) {
    // Dialogs pop in by scaling and strips slide in with their parent: the
    // clip follows the world transform, as the axis-aligned box around it.
    struct Case {
        const char* name;
        Point parentAt;
        float scale;
        float rotation;
        Rect world;
    } cases[] = {
        {"moved", {100, 50}, 1, 0, {110, 70, 50, 40}},
        {"scaled", {100, 50}, 0.5f, 0, {105, 60, 25, 20}},
        {"turned a quarter", {100, 50}, 1, 90, {120, -10, 40, 50}},
    };
    Scene* scene = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(c.parentAt);
        parent->setScale(c.scale);
        parent->setRotation(c.rotation);
        ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 50, 40));
        clip->setPosition(Point(10, 20));
        parent->addChild(clip);
        scene->addChild(parent);
        RecordingRenderer r;
        director()->drawScene(r);
        // The node has no children here, yet the push and its matching pop are both expected.
        ASSERT_EQ(r.calls.size(), 2u);
        EXPECT_EQ(r.calls[0].kind, RecordingRenderer::Call::PushClip);
        expectNear(r.calls[0].dest, c.world);
        // The scene is shared by the cases, so the parent is taken out before the next one records
        // its own pair.
        parent->removeFromParent();
    }
}

}  // namespace
}  // namespace stage::test
