/*
 * Drives ScrollableLayer and its swipe-detecting subclass through simulated touches and single
 * frames, then checks position, velocity, refresh state, scroll bars and clipping. Tests get their
 * layers from makeLayer or build one directly, always in the same 300 x 200 window, so expected
 * positions follow from topAligned and kOrigin. Owner stands in for the layer's delegate and
 * records refresh requests, while its RecordingRefreshBlock records the order of the block's
 * callbacks. Touches and steps alternate, because motion is worked out in step(), not when the
 * touch arrives. Tests that loop over cases remove the layer at the end of each pass, so that it
 * cannot take the next pass's touches.
 */
#include <cmath>
#include <functional>

#include "UiFixture.h"
#include "ui/Create.h"
#include "ui/ScrollableLayer.h"

using namespace stage;
using namespace uitest;

namespace {

// Window 300 x 200 at (10, 100): x 10..310, y 100..300.
const Point kOrigin(10, 100);
const Size kWindow(300, 200);

// The layer's y at which the top of the content meets the top of the window at y 300. Content 600
// high gives -300, content 100 high gives 200, and 675 gives -375. Scrolling towards the end of
// the content raises y from there up to kOrigin.y.
float topAligned(float contentHeight) {
    return kOrigin.y + kWindow.height - contentHeight;
}

// Logs each callback by name, so that a test can compare the whole sequence and also notice a call
// that should not have come.
class RecordingRefreshBlock : public RefreshBlock {
public:
    std::vector<std::string> calls;
    void pulled() override { calls.push_back("pulled"); }
    void letGo() override { calls.push_back("letGo"); }
    void refreshingStarted() override { calls.push_back("started"); }
    void refreshingStopped() override { calls.push_back("stopped"); }
    static RecordingRefreshBlock* make() {
        return createInitialised<RecordingRefreshBlock>([](RecordingRefreshBlock& b) {
            return b.initWithColorAndId(Color4B{0, 0, 0, 0}, "");
        });
    }
};

// The delegate passed to a layer. It holds its own reference to the block, so the call log can
// still be read whatever the layer does with the block. The layer gets a plain pointer to the
// Owner, which therefore has to outlive the layer's use of it.
struct Owner : ScrollLayerProtocol {
    float barWidth = 6;
    RefPtr<RecordingRefreshBlock> block = RecordingRefreshBlock::make();
    std::vector<ScrollableLayer*> requests;
    float widthForScrollBar() override { return barWidth; }
    RefreshBlock* refreshBlock() override { return block.get(); }
    float heightForRefreshArea() override { return 40; }
    void refreshRequest(ScrollableLayer* layer) override { requests.push_back(layer); }
};

// Counts the two hooks of the swipe detector, which the test compares with the gesture state
// reached.
class RecordingSwipeLayer : public SwipeDetectingScrollableLayer {
public:
    int cancels = 0;
    int swipes = 0;
    void handleTouchdownCancel() override { ++cancels; }
    void swipeDetectedAtTouch(Touch*) override { ++swipes; }
    void onEnter() override {
        SwipeDetectingScrollableLayer::onEnter();
        resetScheduler();
    }
};

class ScrollableLayerTest : public UiFixture {
protected:
    // Builds a vertically scrolling layer at kOrigin and adds it to the given parent, or to the
    // scene if there is none. The content size is set after the origin, and the layer comes back
    // already top-aligned. The plain pointer is good only while the layer stays in the tree,
    // unless the caller keeps a reference.
    ScrollableLayer* makeLayer(float contentHeight, ScrollLayerProtocol* owner = nullptr,
                               bool refreshable = false, Node* parent = nullptr) {
        ScrollableLayer* l = ScrollableLayer::layerWithSizeAndColor(
            owner, kWindow, Color4B{0, 0, 0, 0}, refreshable);
        l->setScrollBehavior(ScrollBehaviorVertical);
        l->setOrigin(kOrigin);
        l->setContentSize(Size(kWindow.width, contentHeight));
        (parent ? parent : scene())->addChild(l);
        return l;
    }
};

TEST_F(ScrollableLayerTest, ContentRestsTopAlignedAndSpringsBackAfterADrag) {
    // Long content, and content shorter than the window (which must not dip
    // towards a bottom alignment it cannot reach).
    for (float height : {600.0f, 100.0f}) {
        SCOPED_TRACE(height);
        ScrollableLayer* l = makeLayer(height);
        EXPECT_FLOAT_EQ(l->getPositionY(), topAligned(height));
        // Half a second without touches must not move content at rest, so the comparison is as
        // strict as before the steps.
        step(30);
        EXPECT_FLOAT_EQ(l->getPositionY(), topAligned(height));

        press(Point(100, 200));
        Point at = drag(Point(100, 200), Point(0, -60), 10);
        // Pulling down moves the content below its resting place. The margin of 10 leaves room for
        // the rubber band, which makes the content lag behind the finger.
        EXPECT_LT(l->getPositionY(), topAligned(height) - 10);
        release(at);
        // Three seconds at 60 frames a second let the spring settle. It approaches the edge
        // gradually, hence the tolerance of half a point.
        step(180);
        EXPECT_NEAR(l->getPositionY(), topAligned(height), 0.5f);
        l->removeFromParent();
    }
}

TEST_F(ScrollableLayerTest, ReleasedOutOfBoundsDeceleratesBySpringStepThenReturnsWithOvershoot) {
    // Per frame at 1/60 s the spring step is 20000 / 60 = 333.33; the rubber
    // band multiplies outward motion by (1 - overshoot / 150).
    struct Case {
        const char* name;
        bool vertical;
        // For the 600-high content, y may run from -300 (top) to 100 (end).
        float edge;           // the in-bounds position on the side overshot
        float overshootSign;  // which way past the edge
    } cases[] = {
        {"past the top", true, topAligned(600), -1},
        {"past the end", true, kOrigin.y, 1},
        // 900 wide in the 300-point window: x runs from 10 - 600 to 10.
        {"past the right end", false, kOrigin.x - 600, -1},
        {"past the left end", false, kOrigin.x, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollableLayer* l = makeLayer(600);
        auto along = [&](const Point& p) { return c.vertical ? p.y : p.x; };
        auto onAxis = [&](float v) { return c.vertical ? Point(0, v) : Point(v, 0); };
        if (!c.vertical) {
            l->setScrollBehavior(ScrollBehaviorHorizontal);
            l->setContentSize(Size(900, kWindow.height));
        }
        // Starts 30 points past the edge and still moving outward at 600. Past the top, for
        // example, that is y = -330 with velocity -600.
        Point start = l->getPosition();
        (c.vertical ? start.y : start.x) = c.edge + 30 * c.overshootSign;
        l->setPosition(start);
        l->setVelocity(onAxis(600 * c.overshootSign));

        step();  // (600 - 333.33) x (1 - 30 / 150)
        EXPECT_NEAR(along(l->getVelocity()), 213.333f * c.overshootSign, 0.01f);
        // The new speed is applied in the same frame: 213.33 / 60 = 3.56 points, so the overshoot
        // grows from 30 to 33.56.
        const float overshoot = 30 + 213.333f / 60;
        EXPECT_NEAR(along(l->getPosition()), c.edge + overshoot * c.overshootSign, 0.01f);
        // The remaining 213.33 is less than one spring step of 333.33, so the speed stops at zero
        // instead of turning round within the frame.
        step();  // the spring step takes the rest: at rest
        EXPECT_NEAR(along(l->getVelocity()), 0, 1e-4f);
        // 5 x 33.56 gives about 167.8 points per second, directed back to the edge.
        step();  // back at 5 x overshoot per second
        EXPECT_NEAR(along(l->getVelocity()), -5 * overshoot * c.overshootSign, 0.01f);
        step(240);
        EXPECT_NEAR(along(l->getPosition()), c.edge, 0.5f);
        l->removeFromParent();
    }
}

// A frame of zero length must leave both position and velocity alone. With a finger down, a
// velocity taken as distance over time would divide by zero, so the test also looks for NaN.
TEST_F(ScrollableLayerTest, ZeroTimeStepChangesNothingEvenWithAFingerDown) {
    ScrollableLayer* l = makeLayer(600);
    l->setPosition(Point(kOrigin.x, -100));
    l->setVelocity(Point(0, 300));
    stepBy(0);
    EXPECT_EQ(l->getPosition(), Point(kOrigin.x, -100));
    EXPECT_EQ(l->getVelocity(), Point(0, 300));
    touchNow(TouchPhase::Began, Point(100, 200));
    // The finger has moved 30 points, yet the content must stay at -100 because no time has
    // passed.
    touchNow(TouchPhase::Moved, Point(100, 230));
    stepBy(0);
    EXPECT_EQ(l->getPosition(), Point(kOrigin.x, -100));
    EXPECT_FALSE(std::isnan(l->getVelocity().y));
}

// Three ways for a drag to end other than lifting inside the window. Each must clear the touch
// flag and leave the speed built up by the drag, so that the content coasts on.
TEST_F(ScrollableLayerTest, DragEndsWhenTheFingerLeavesIsCancelledOrLiftsOutsideAndMomentumGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const Point& last)> end;
        // True if the finger is still on the screen after the end of the drag and can go on
        // sending moves.
        bool touchLives;
    } cases[] = {
        {"moves out of the window", [this](const Point& p) { moveTo(Point(p.x, 350)); }, true},
        {"is cancelled", [this](const Point&) { cancel(); }, false},
        {"lifts outside without a move there", [this](const Point&) { release(Point(100, 400)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollableLayer* l = makeLayer(600);
        // In the middle of the range from -300 to 100, so neither the spring nor the rubber band
        // takes part.
        l->setPosition(Point(kOrigin.x, -150));
        press(Point(100, 200));
        Point last = drag(Point(100, 200), Point(0, 40), 4);
        ASSERT_TRUE(l->isTouchIsDown());
        c.end(last);
        EXPECT_FALSE(l->isTouchIsDown());
        const float v = l->getVelocity().y;
        EXPECT_GT(v, 0);
        const float y = l->getPositionY();
        step();  // coasting, no longer following the finger
        // At the rate this layer starts with, one coasting frame moves it by v / 60, which means
        // the velocity is kept and not reduced.
        EXPECT_NEAR(l->getPositionY(), y + v / 60, 1e-3f);
        if (c.touchLives) {
            // Later moves of that finger back inside do not pick the drag up again.
            moveTo(Point(100, 150));
            step();
            EXPECT_FALSE(l->isTouchIsDown());
            EXPECT_NEAR(l->getVelocity().y, v, 1e-3f);
            release(Point(100, 150));
        }
        l->removeFromParent();
    }
}

// The rate multiplies the velocity once per frame, before the move: 300 becomes 270, then 243. The
// content therefore travels 4.5 + 4.05 points, from -150 to -141.45.
TEST_F(ScrollableLayerTest, CoastingAppliesTheDecelRateOncePerFrame) {
    ScrollableLayer* l = makeLayer(600);
    l->setPosition(Point(kOrigin.x, -150));
    l->setDecelRate(0.9f);
    l->setVelocity(Point(0, 300));
    step();
    EXPECT_NEAR(l->getVelocity().y, 270, 1e-3f);
    step();
    EXPECT_NEAR(l->getVelocity().y, 243, 1e-3f);
    EXPECT_NEAR(l->getPositionY(), -150 + (270 + 243) / 60.0f, 1e-3f);
}

TEST_F(ScrollableLayerTest, RotaryLayerHasNoVerticalBoundsButKeepsDecelerating) {
    ScrollableLayer* l = makeLayer(600);
    l->setIsRotary(true);
    l->setDecelRate(0.5f);
    // 500 points past the top edge, at y = -800, where an ordinary layer would be pulled back.
    l->setPosition(Point(kOrigin.x, topAligned(600) - 500));
    l->setVelocity(Point(0, -100));
    step();
    EXPECT_NEAR(l->getVelocity().y, -50, 1e-4f);  // no spring, no rubber band
    // With the speed set to zero, 30 more frames must add nothing. Only the single step of -50 /
    // 60 remains, so y stays near -800.83.
    l->setVelocity(Point());
    step(30);
    EXPECT_NEAR(l->getPositionY(), topAligned(600) - 500 - 50 / 60.0f, 1e-3f);
}

// The window's bounds are given in content coordinates: bottom = origin.y - position.y, so 100 +
// 100 = 200, and the top is 200 higher. Moving the origin shifts the layer by the same amount,
// which leaves these bounds as they were.
TEST_F(ScrollableLayerTest, WindowBoundsFollowEveryMoveAndTheOriginMovesTheWindow) {
    ScrollableLayer* l = makeLayer(600);
    l->setPosition(Point(kOrigin.x, -100));
    EXPECT_FLOAT_EQ(l->getWindowBottom(), 200);
    EXPECT_FLOAT_EQ(l->getWindowTop(), 400);
    l->setOrigin(Point(20, 150));
    EXPECT_EQ(l->getPosition(), Point(20, -50));
    EXPECT_FLOAT_EQ(l->getWindowBottom(), 200);  // the same part stays shown
    // Touches are taken only inside the moved window.
    press(Point(15, 120));
    EXPECT_FALSE(l->isTouchIsDown());
    release(Point(15, 120));
    press(Point(25, 155));
    EXPECT_TRUE(l->isTouchIsDown());
    release(Point(25, 155));
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(l), ScrollableLayer::kTouchPriority);
}

// The box reaches 30 points to each side of the touch and 3 up and down. Leaving it through the
// top or bottom means scrolling, through a side means swiping, and the gesture stays undecided
// until then.
TEST_F(ScrollableLayerTest, FingerLeavingTheSmallBoxDecidesBetweenScrollAndSwipe) {
    struct Case {
        Point move;
        SwipeGestureState state;
        int cancels, swipes;
        // Whether a vertical drag made after the first move still scrolls the content. A gesture
        // already settled as a swipe must ignore it.
        bool scrolls;
    } cases[] = {
        {{1, 4}, SwipeGestureScrolling, 1, 0, true},
        {{0, -4}, SwipeGestureScrolling, 1, 0, true},
        {{31, 2}, SwipeGestureSwiping, 1, 1, false},
        {{-31, -2}, SwipeGestureSwiping, 1, 1, false},
        // Still inside the 60 x 6 box; the later move leaves it through the top.
        {{20, 3}, SwipeGestureBegan, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << "," << c.move.y);
        auto* l = createInitialised<RecordingSwipeLayer>([](RecordingSwipeLayer& s) {
            return s.initWithSizeAndColor(nullptr, kWindow, Color4B{0, 0, 0, 0}, false,
                                          ScrollBehaviorVertical);
        });
        l->setOrigin(kOrigin);
        l->setContentSize(Size(300, 600));
        l->setPosition(Point(kOrigin.x, -150));
        scene()->addChild(l);
        EXPECT_EQ(director()->getTouchDispatcher()->getPriority(l),
                  SwipeDetectingScrollableLayer::kTouchPriority);
        const Point start(100, 200);
        press(start);
        moveTo(start + c.move);
        // The state is read after a frame, and the counts are taken before the second drag. The
        // undecided case therefore still shows no cancel, although that drag then turns it into
        // scrolling.
        step();
        EXPECT_EQ(l->getGestureState(), c.state);
        EXPECT_EQ(l->cancels, c.cancels);
        EXPECT_EQ(l->swipes, c.swipes);
        const float y = l->getPositionY();
        Point last = drag(start + c.move, Point(0, 40), 4);
        EXPECT_EQ(l->getPositionY() > y + 10, c.scrolls);
        release(last);
        EXPECT_FALSE(l->isTouchIsDown());
        EXPECT_EQ(l->getGestureState(), SwipeGestureIdle);
        l->removeFromParent();
    }
}

// Follows a refresh through its whole life: pulling arms it, lifting the finger starts it and
// sends one request, and stopRefreshing ends it. While armed or refreshing, the content is 75
// points higher than its usual 600.
TEST_F(ScrollableLayerTest, PullPastTheThresholdRefreshesUntilStopped) {
    Owner owner;
    ScrollableLayer* l = makeLayer(600, &owner, true);
    ASSERT_EQ(l->getRefreshBlock(), owner.block.get());
    // As wide as the window and as high as heightForRefreshArea says.
    EXPECT_EQ(owner.block->getContentSize(), Size(300, 40));
    EXPECT_EQ(owner.block->getParent(), l);

    press(Point(100, 280));
    Point at(100, 280);
    // The rubber band makes the content move less than the finger, so the loop pulls in small
    // steps until the layer is armed. The limit of 120 keeps a failure from looping forever.
    for (int i = 0; i < 120 && !l->isRefreshArmed(); ++i) at = drag(at, Point(0, -5), 1);
    ASSERT_TRUE(l->isRefreshArmed());
    EXPECT_EQ(owner.block->calls, std::vector<std::string>{"pulled"});
    EXPECT_FLOAT_EQ(l->getContentSize().height, 675);
    EXPECT_FLOAT_EQ(l->getPositionY(), topAligned(675));  // room for the strip on top
    // Being armed is not enough to send a request; that waits for the finger to lift.
    EXPECT_TRUE(owner.requests.empty());

    release(at);
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0], l);
    EXPECT_TRUE(l->isRefreshing());
    EXPECT_FALSE(l->isRefreshArmed());
    step(120);
    // The layer rests at -375 instead of -300, which keeps the strip in view while refreshing.
    EXPECT_NEAR(l->getPositionY(), topAligned(675), 0.5f);
    EXPECT_TRUE(l->isRefreshing());  // until the owner says otherwise

    l->stopRefreshing();
    EXPECT_FALSE(l->isRefreshing());
    EXPECT_FLOAT_EQ(l->getContentSize().height, 600);
    EXPECT_EQ(owner.block->calls, (std::vector<std::string>{"pulled", "started", "stopped"}));
}

// Both ways out of an armed refresh must give the 75 points back, call letGo and send no request.
TEST_F(ScrollableLayerTest, PullTakenBackOrCancelledDoesNotRefresh) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "pushed back");
        Owner owner;
        ScrollableLayer* l = makeLayer(600, &owner, true);
        press(Point(100, 280));
        Point at(100, 280);
        for (int i = 0; i < 120 && !l->isRefreshArmed(); ++i) at = drag(at, Point(0, -5), 1);
        ASSERT_TRUE(l->isRefreshArmed());
        if (cancelled) {
            cancel();
        } else {
            // Pushes the content back until the layer disarms, and only then lifts the finger;
            // lifting it earlier would start the refresh.
            for (int i = 0; i < 120 && l->isRefreshArmed(); ++i) at = drag(at, Point(0, 5), 1);
            release(at);
        }
        EXPECT_FALSE(l->isRefreshArmed());
        EXPECT_FALSE(l->isRefreshing());
        EXPECT_TRUE(owner.requests.empty());
        EXPECT_EQ(owner.block->calls, (std::vector<std::string>{"pulled", "letGo"}));
        EXPECT_FLOAT_EQ(l->getContentSize().height, 600);
        // Must happen before the end of the pass, where the Owner this layer points to is
        // destroyed.
        l->removeFromParent();
    }
}

// The bars live in content coordinates and have to follow the window's position, while the
// indicators scale by window / content. Without an owner the bars are 10 and 5 points thick; with
// one, both take its width of 6.
TEST_F(ScrollableLayerTest, ScrollBarsTrackTheWindowAndFadeWithTheFinger) {
    struct Case {
        bool withOwner;
        float vertical, horizontal;
    } cases[] = {{false, 10, 5}, {true, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withOwner);
        Owner owner;
        ScrollableLayer* l = ScrollableLayer::layerWithSizeAndColor(
            c.withOwner ? &owner : nullptr, kWindow, Color4B{0, 0, 0, 0}, false);
        l->setShouldShowHorizontalScrollbar(true);
        l->setOrigin(kOrigin);
        l->setContentSize(Size(900, 600));
        scene()->addChild(l);
        ScrollBar* v = l->getVerticalScrollBar();
        ScrollBar* h = l->getHorizontalScrollBar();
        ASSERT_TRUE(v && h);
        EXPECT_EQ(v->getContentSize(), Size(c.vertical, 200));
        // At the top of the content the window's bottom is 600 - 200 = 400, and the bar is moved
        // there.
        expectNear(v->getPosition(), Point(300 - c.vertical, 400));
        // A third of the content is visible, so the indicator takes a third of the bar: 66.67
        // points. At y = 133.33 its upper end reaches the bar's top at 200.
        EXPECT_NEAR(v->getIndicator()->getContentSize().height, 200 * 200 / 600.0f, 1e-3f);
        EXPECT_NEAR(v->getIndicator()->getPositionY(), 200 * 400 / 600.0f, 1e-3f);  // at the top
        EXPECT_EQ(h->getContentSize(), Size(300, c.horizontal));
        EXPECT_NEAR(h->getIndicator()->getContentSize().width, 100, 1e-3f);

        // x = 10 - 600 and y = kOrigin.y show the last 300 columns and the lowest 200 rows. The
        // horizontal indicator, 100 long, then sits at 300 x 600 / 900 = 200, against the end of
        // its bar.
        l->setPosition(Point(-590, kOrigin.y));  // the far corner
        step();
        expectNear(v->getPosition(), Point(300 - c.vertical, 0));
        EXPECT_NEAR(v->getIndicator()->getPositionY(), 0, 1e-3f);
        EXPECT_NEAR(h->getPositionX(), 600, 1e-3f);
        EXPECT_NEAR(h->getIndicator()->getPositionX(), 200, 1e-3f);

        ScrollIndicator* ind = v->getIndicator();
        EXPECT_EQ(ind->getState(), ScrollIndicatorHidden);
        press(Point(100, 200));
        step();
        EXPECT_EQ(ind->getState(), ScrollIndicatorFadingIn);
        // Twenty frames, a third of a second, are enough for a fade to finish in either direction.
        step(20);
        EXPECT_EQ(ind->getState(), ScrollIndicatorShown);
        EXPECT_EQ(ind->getOpacity(), ScrollIndicator::kMaxOpacity);
        release(Point(100, 200));
        step();
        EXPECT_EQ(ind->getState(), ScrollIndicatorFadingOut);
        step(20);
        EXPECT_EQ(ind->getState(), ScrollIndicatorHidden);
        EXPECT_EQ(ind->getOpacity(), 0);
        // Keeps the layer alive after its removal, so that it can still be asked for its bar.
        RefPtr<ScrollableLayer> kept = l;
        l->removeFromParent();
        EXPECT_EQ(l->getVerticalScrollBar(), nullptr);
    }
}

// With no content height, the indicator ratio window / content would divide by zero. The indicator
// must stay hidden, and no position may become infinite or NaN, even after a drag.
TEST_F(ScrollableLayerTest, BareLayerWithoutContentHeightShowsNoIndicator) {
    ScrollableLayer* l = makeLayer(0);
    ScrollIndicator* ind = l->getVerticalScrollBar()->getIndicator();
    EXPECT_FALSE(ind->isVisible());
    press(Point(100, 200));
    Point at = drag(Point(100, 200), Point(0, 30), 5);
    release(at);
    step(30);
    EXPECT_TRUE(std::isfinite(ind->getPositionY()));
    EXPECT_TRUE(std::isfinite(l->getPositionY()));
}

TEST_F(ScrollableLayerTest, ClippingIsTheWindowMappedThroughTheParent) {
    Node* holder = Node::create();
    holder->setPosition(Point(100, 50));
    holder->setScale(0.5f);
    scene()->addChild(holder);
    ScrollableLayer* l = makeLayer(600, nullptr, false, holder);
    // Records the clip rectangles pushed while drawing. Without scissoring there must be none;
    // with it, exactly one push and one matching pop.
    ClipRecorder r;
    director()->drawScene(r);
    EXPECT_TRUE(r.clips.empty());
    l->setShouldScissor(true);
    director()->drawScene(r);
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.pops, 1);
    // Half scale plus the holder's position: the corner (10, 100) maps to (105, 100), and 300 x
    // 200 shrinks to 150 x 100.
    expectNear(r.clips[0], Rect(100 + 10 * 0.5f, 50 + 100 * 0.5f, 150, 100));
}

}  // namespace
