/*
 * Scrolls a layer by changing its own position while the window stays put in the parent's space.
 * Touch handlers record finger points and flags; update turns them into a velocity per axis, moves
 * the layer, shifts the bars against that motion and arms or disarms the refresh. onEnter creates
 * the bars and refresh strip, schedules update and registers for touches, and onExit undoes this.
 * The swipe-detecting subclass holds moves back until the gesture is classified, and passes them
 * on if it is a scroll.
 */
#include "ui/ScrollableLayer.h"

#include <algorithm>
#include <cmath>

#include "core/Director.h"
#include "ui/Create.h"

using namespace stage;

namespace {

TouchDispatcher* dispatcher() {
    return Director::sharedDirector()->getTouchDispatcher();
}

// Rubber band: outward motion slows with the overshoot and stops at its length.
float rubberBand(float overshoot) {
    // An overshoot of 75 halves the speed; the clamp at 0 keeps a longer one from reversing it.
    return std::max(0.0f, 1 - overshoot / ScrollableLayer::kRubberBandLength);
}

// One axis of the per-frame motion. `low` and `high` are the layer positions
// between which the content fills the window.
float stepAxis(float v, float p, float low, float high, bool bounded, bool touchDown,
               float fingerDelta, float dt, float decel) {
    // The most the spring can change the velocity in this frame: 320 for a dt of 0.016.
    const float c = ScrollableLayer::kSpringPerSecond * dt;
    const float back = ScrollableLayer::kReturnPerPoint;
    if (touchDown) {
        // Averages the finger's speed with the old velocity to smooth out jitter: 10 points in
        // 0.02 s is 500, which with an old velocity of 100 gives 300.
        v = fingerDelta / dt * 0.5f + v * 0.5f;
    } else if (bounded && p < low) {
        // Below the range, a layer still moving outward is braked to zero at most. Once it is at
        // rest or heading back, its speed is 5 per point of overshoot, so 40 points out gives 200
        // and the return slows as it nears the edge.
        v = v >= 0 ? back * std::fabs(low - p) : std::min(v + c, 0.0f);
    } else if (bounded && p > high) {
        v = v <= 0 ? -back * std::fabs(p - high) : std::max(v - c, 0.0f);
    } else {
        // The factor applies once per frame, whatever dt is; at 1 the layer coasts at constant
        // speed.
        v *= decel;
    }
    // Comes after the branches so that it also damps a finger dragging outward. Inward motion is
    // left alone.
    if (bounded) {
        if (p < low && v < 0) v *= rubberBand(low - p);
        if (p > high && v > 0) v *= rubberBand(p - high);
    }
    return v;
}

}  // namespace

ScrollableLayer* ScrollableLayer::layerWithSizeAndColor(ScrollLayerProtocol* delegate,
                                                        const Size& size, const Color4B& color,
                                                        bool refreshable) {
    return createWithInit<ScrollableLayer>(&ScrollableLayer::initWithSizeAndColor, delegate, size,
                                           color, refreshable, ScrollBehaviorBoth);
}

ScrollableLayer::~ScrollableLayer() {
    safeRelease(verticalBar_);
    safeRelease(horizontalBar_);
    safeRelease(refreshBlock_);
}

bool ScrollableLayer::initWithSizeAndColor(ScrollLayerProtocol* delegate, const Size& size,
                                           const Color4B& color, bool refreshable,
                                           ScrollBehavior behavior) {
    // The window is known before the first content size, so a new layer
    // starts top-aligned in its own window.
    windowSize_ = size;
    if (!LayerColor::initWithColor(color, size.width, size.height)) return false;
    showVerticalBar_ = true;
    showHorizontalBar_ = false;
    delegate_ = delegate;
    isRefreshable_ = refreshable;
    setTouchEnabled(false);
    setScrollBehavior(behavior);
    return true;
}

void ScrollableLayer::setScrollBehavior(ScrollBehavior behavior) {
    horizontalEnabled_ = behavior == ScrollBehaviorHorizontal || behavior == ScrollBehaviorBoth;
    verticalEnabled_ = behavior == ScrollBehaviorVertical || behavior == ScrollBehaviorBoth;
    // With neither axis enabled, update returns at once and addScrollbar makes no bars.
    isScrollable_ = horizontalEnabled_ || verticalEnabled_;
}

void ScrollableLayer::setContentSize(const Size& size) {
    LayerColor::setContentSize(size);
    // Puts the top edge of the content at the top of the window: origin 100, window 400 and
    // content 1000 give y = -500, and -500 + 1000 = 500. Any resize therefore drops the current
    // vertical scroll offset.
    setPosition(Point(origin_.x, origin_.y - size.height + windowSize_.height));
}

void ScrollableLayer::setPosition(const Point& position) {
    LayerColor::setPosition(position);
    updateYWindowBounds();
}

void ScrollableLayer::updateYWindowBounds() {
    // The window's lower and upper edges in the layer's own coordinates: origin 100 and position
    // -500 give 600, and a window of 400 gives 1000. They are refreshed by setPosition, so a new
    // window size shows here after the next move.
    windowBottom_ = origin_.y - position_.y;
    windowTop_ = windowBottom_ + windowSize_.height;
}

void ScrollableLayer::setOrigin(const Point& origin) {
    Point delta = origin - origin_;
    // Must be stored before setPosition, which computes the window bounds from it.
    origin_ = origin;
    setPosition(position_ + delta);
}

Point ScrollableLayer::touchPoint(const Touch* touch) const {
    return parent_ ? parent_->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

bool ScrollableLayer::containsTouchLocation(Touch* touch) {
    return Rect(origin_.x, origin_.y, windowSize_.width, windowSize_.height)
        .containsPoint(touchPoint(touch));
}

void ScrollableLayer::handleTouchBegan(Touch* touch) {
    // Equal points make the first frame's finger movement zero. Clearing the velocities below
    // stops a layer that is still coasting.
    currentTouchPoint_ = previousTouchPoint_ = touchPoint(touch);
    touchDown_ = true;
    touchMoved_ = false;
    verticalVelocity_ = horizontalVelocity_ = 0;
}

void ScrollableLayer::handleTouchMoved(Touch* touch) {
    // Just records the point; update measures from the last frame's point, so several moves within
    // one frame add up.
    currentTouchPoint_ = touchPoint(touch);
    touchMoved_ = true;
}

void ScrollableLayer::handleTouchEnded(Touch* touch) {
    (void)touch;
    // The velocity is left as it is, which is what lets a flick coast.
    touchDown_ = false;
    touchMoved_ = false;
}

bool ScrollableLayer::onTouchBegan(Touch* touch) {
    if (!containsTouchLocation(touch)) return false;
    handleTouchBegan(touch);
    return true;
}

void ScrollableLayer::onTouchMoved(Touch* touch) {
    if (containsTouchLocation(touch)) {
        handleTouchMoved(touch);
    } else if (touchDown_) {
        // The drag ends when the finger leaves the window; momentum goes on.
        handleTouchEnded(touch);
    }
}

void ScrollableLayer::onTouchEnded(Touch* touch) {
    if (!touchDown_) return;
    if (isRefreshable_ && refreshArmed_ && !refreshing_) {
        refreshArmed_ = false;
        // Set before the delegate is called, because stopRefreshing does nothing unless this flag
        // is on and the delegate may call it straight away.
        refreshing_ = true;
        if (refreshBlock_) refreshBlock_->refreshingStarted();
        if (delegate_) delegate_->refreshRequest(this);
    }
    // A finger lifted outside the window ends the drag as well: otherwise
    // the layer would keep following a finger that is gone.
    handleTouchEnded(touch);
}

void ScrollableLayer::onTouchCancelled(Touch* touch) {
    (void)touch;
    endTouchWithoutRelease();
}

void ScrollableLayer::endTouchWithoutRelease() {
    if (!touchDown_) return;
    if (refreshArmed_) {
        refreshArmed_ = false;
        if (refreshBlock_) refreshBlock_->letGo();
        // Takes back the height that update added when the pull was armed, and so top-aligns the
        // content again.
        setContentSize(Size(contentSize_.width, contentSize_.height - kRefreshThreshold));
    }
    touchDown_ = false;
    touchMoved_ = false;
}

void ScrollableLayer::update(float dt) {
    // stepAxis divides by dt, so a zero step must not get through.
    if (dt == 0 || !isScrollable_) return;
    const Size cs = contentSize_;
    const Size ws = windowSize_;
    const Point p = position_;

    if (horizontalEnabled_) {
        // Left-aligned is the rest position of content narrower than the window.
        float leftAligned = origin_.x;
        float rightAligned = origin_.x + ws.width - cs.width;
        // A window of 300 and content of 500 at origin 0 give a range of -200 to 0. For content of
        // 100, right alignment would be 200, so the min reduces the range to the single point 0.
        horizontalVelocity_ = stepAxis(
            horizontalVelocity_, p.x, std::min(rightAligned, leftAligned), leftAligned, !isRotary_,
            touchDown_, currentTouchPoint_.x - previousTouchPoint_.x, dt, decelRate_);
    }
    if (verticalEnabled_) {
        // Top-aligned is the rest position of content shorter than the window.
        float topAligned = origin_.y + ws.height - cs.height;
        float bottomAligned = origin_.y;
        // A rotary layer is unbounded vertically while its scroll target is the zero point; the
        // horizontal axis looks at the rotary flag alone.
        bool bounded = !(isRotary_ && scrollToPoint_ == Point());
        // Window 400, content 1000 and origin 0 give -600 to 0. With content of 300 both ends
        // become 100, which holds it at the top.
        verticalVelocity_ = stepAxis(verticalVelocity_, p.y, topAligned,
                                     std::max(bottomAligned, topAligned), bounded, touchDown_,
                                     currentTouchPoint_.y - previousTouchPoint_.y, dt, decelRate_);
    }

    if (touchDown_) {
        // Uses up the finger's movement. A finger held still then yields zero, and the velocity
        // halves each frame, so letting go after a pause hardly coasts.
        previousTouchPoint_ = currentTouchPoint_;
        if (verticalEnabled_ && verticalBar_) verticalBar_->getIndicator()->show();
        if (horizontalEnabled_ && horizontalBar_) horizontalBar_->getIndicator()->show();
    } else {
        if (verticalBar_) verticalBar_->getIndicator()->hide();
        if (horizontalBar_) horizontalBar_->getIndicator()->hide();
    }

    setPosition(Point(p.x + horizontalVelocity_ * dt, p.y + verticalVelocity_ * dt));
    const Point q = position_;

    if (verticalBar_) {
        // The bar is a child of the moving layer, so it is moved the opposite way to stay still in
        // the window.
        verticalBar_->setPosition(Point(verticalBar_->getPositionX(), origin_.y - q.y));
        ScrollIndicator* ind = verticalBar_->getIndicator();
        // Scales the scroll offset to the window: 300 into content of 1000 with a window of 400
        // puts the indicator at 120. Empty content would divide by zero.
        if (cs.height > 0)
            ind->setPosition(Point(ind->getPositionX(), ws.height * (origin_.y - q.y) / cs.height));
    }
    if (horizontalBar_) {
        horizontalBar_->setPosition(Point(origin_.x - q.x, horizontalBar_->getPositionY()));
        ScrollIndicator* ind = horizontalBar_->getIndicator();
        if (cs.width > 0)
            ind->setPosition(Point(ws.width * (origin_.x - q.x) / cs.width, ind->getPositionY()));
    }

    if (isRefreshable_ && touchDown_) {
        // Distance below the top-aligned position: for origin 0, window 400 and content 1000 that
        // position is -600, so a layer at -680 is 80 past it and arms the refresh.
        const float pulledPast = -q.y - (cs.height - ws.height - origin_.y);
        if (!refreshArmed_ && pulledPast > kRefreshThreshold) {
            if (refreshBlock_) refreshBlock_->pulled();
            // The extra height makes the position with the strip in view the new top-aligned one,
            // so the strip does not spring out of sight.
            setContentSize(Size(cs.width, cs.height + kRefreshThreshold));
            refreshArmed_ = true;
            return;
        }
        // Measured against the enlarged height, a negative value means the finger has pushed the
        // content back up, which calls the refresh off.
        if (refreshArmed_ && pulledPast < 0) {
            if (refreshBlock_) refreshBlock_->letGo();
            setContentSize(Size(cs.width, cs.height - kRefreshThreshold));
            refreshArmed_ = false;
        }
    }
}

void ScrollableLayer::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!shouldScissor_ || !visible_) {
        LayerColor::visit(renderer, parentTransform);
        return;
    }
    // The window lives in the parent's space; the clip is its world box.
    renderer.pushClip(parentTransform.applyToRect(
        Rect(origin_.x, origin_.y, windowSize_.width, windowSize_.height)));
    LayerColor::visit(renderer, parentTransform);
    // Balances the push above, so that nodes drawn later are not clipped to this window.
    renderer.popClip();
}

namespace {

ScrollBar* makeBar(const Size& barSize, const Size& indicatorSize, bool hasIndicator) {
    ScrollBar* bar = ScrollBar::create();
    bar->setContentSize(barSize);
    ScrollIndicator* ind = bar->getIndicator();
    ind->setContentSize(indicatorSize);
    // Bare content (height 0) has nothing to indicate.
    ind->setVisible(hasIndicator);
    return bar;
}

}  // namespace

void ScrollableLayer::addScrollbar() {
    // Calling this again replaces the bars instead of stacking new ones.
    removeScrollbar();
    if (!isScrollable_) return;
    const Size cs = contentSize_;
    const Size ws = windowSize_;
    const Point p = position_;
    if (verticalEnabled_ && showVerticalBar_) {
        float width = delegate_ ? delegate_->widthForScrollBar() : kDefaultVerticalBarWidth;
        bool has = cs.height > 0;
        // The indicator takes the share of the bar that the window takes of the content: 400 * 400
        // / 1000 = 160.
        ScrollBar* bar = makeBar(Size(width, ws.height),
                                 Size(width, has ? ws.height * ws.height / cs.height : 0), has);
        bar->setPosition(Point(ws.width - width, origin_.y - p.y));
        if (has)
            bar->getIndicator()->setPosition(Point(0, ws.height * (origin_.y - p.y) / cs.height));
        addChild(bar, kBarZ);
        setVerticalScrollBar(bar);
    }
    if (horizontalEnabled_ && showHorizontalBar_) {
        // The delegate's one thickness serves as this bar's height too.
        float height = delegate_ ? delegate_->widthForScrollBar() : kDefaultHorizontalBarHeight;
        bool has = cs.width > 0;
        ScrollBar* bar = makeBar(Size(ws.width, height),
                                 Size(has ? ws.width * ws.width / cs.width : 0, height), has);
        bar->setPosition(Point(origin_.x - p.x, ws.height - height));
        if (has)
            bar->getIndicator()->setPosition(Point(ws.width * (origin_.x - p.x) / cs.width, 0));
        addChild(bar, kBarZ);
        setHorizontalScrollBar(bar);
    }
}

void ScrollableLayer::removeScrollbar() {
    if (verticalBar_) verticalBar_->removeFromParent();
    if (horizontalBar_) horizontalBar_->removeFromParent();
    // The retained reference keeps each bar valid through removeFromParent; clearing it afterwards
    // gives up this layer's hold.
    setVerticalScrollBar(nullptr);
    setHorizontalScrollBar(nullptr);
}

void ScrollableLayer::addRefreshBlock() {
    removeRefreshBlock();
    if (!isRefreshable_ || !delegate_) return;
    RefreshBlock* block = delegate_->refreshBlock();
    if (!block) return;
    block->setContentSize(Size(windowSize_.width, delegate_->heightForRefreshArea()));
    // Sits directly above the content in the layer's space, so it scrolls with it and comes into
    // view when the top is pulled down.
    block->setPosition(Point(0, contentSize_.height));
    addChild(block);
    setRefreshBlock(block);
}

void ScrollableLayer::removeRefreshBlock() {
    if (refreshBlock_) refreshBlock_->removeFromParent();
    setRefreshBlock(nullptr);
}

void ScrollableLayer::resetScheduler() {
    // Clears every selector of this layer first, so repeated calls do not schedule update twice.
    unscheduleAllSelectors();
    scheduleUpdate();
}

void ScrollableLayer::registerTouches(int priority) {
    // Removing first keeps a single registration, at the newest priority.
    dispatcher()->removeDelegate(this);
    dispatcher()->addTargetedDelegate(this, priority, true);
}

// Bars and strip are built from the settings of this moment, so the behaviour, delegate and bar
// flags have to be set before the layer enters.
void ScrollableLayer::onEnter() {
    LayerColor::onEnter();
    addScrollbar();
    addRefreshBlock();
    resetScheduler();
    registerTouches(enteringTouchPriority());
}

void ScrollableLayer::onExit() {
    removeScrollbar();
    removeRefreshBlock();
    unscheduleAllSelectors();
    dispatcher()->removeDelegate(this);
    LayerColor::onExit();
}

// The owner calls this once its loading is done. Until then the strip keeps its 75 points of
// height and a further release sends no request.
void ScrollableLayer::stopRefreshing() {
    if (!isRefreshable_ || !refreshing_) return;
    setContentSize(Size(contentSize_.width, contentSize_.height - kRefreshThreshold));
    if (refreshBlock_) refreshBlock_->refreshingStopped();
    refreshing_ = false;
}

// --- swipe detection ---

SwipeDetectingScrollableLayer* SwipeDetectingScrollableLayer::layerWithSizeAndColor(
    ScrollLayerProtocol* delegate, const Size& size, const Color4B& color, bool refreshable,
    ScrollBehavior behavior) {
    return createInitialised<SwipeDetectingScrollableLayer>([&](SwipeDetectingScrollableLayer& l) {
        return l.initWithSizeAndColor(delegate, size, color, refreshable, behavior);
    });
}

// Accepting every location also means that the base onTouchMoved does not end a drag at the
// window's edge.
bool SwipeDetectingScrollableLayer::containsTouchLocation(Touch* touch) {
    (void)touch;
    return true;
}

void SwipeDetectingScrollableLayer::onEnter() {
    // Bars, refresh strip and the update are the derived layers' business.
    LayerColor::onEnter();
    // This is the subclass's own constant, which hides the base one; enteringTouchPriority is not
    // consulted here.
    registerTouches(kTouchPriority);
}

bool SwipeDetectingScrollableLayer::onTouchBegan(Touch* touch) {
    // The box is set once per gesture, so another touch beginning meanwhile does not move it,
    // though it does restart the drag below.
    if (gestureState_ == SwipeGestureIdle) {
        const Point p = touch->getLocation();
        touchStart_ = p;
        boxTopLeft_ = Point(p.x - kSwipeHalfWidth, p.y + kSwipeHalfHeight);
        boxTopRight_ = Point(p.x + kSwipeHalfWidth, p.y + kSwipeHalfHeight);
        boxBottomLeft_ = Point(p.x - kSwipeHalfWidth, p.y - kSwipeHalfHeight);
        boxBottomRight_ = Point(p.x + kSwipeHalfWidth, p.y - kSwipeHalfHeight);
        gestureState_ = SwipeGestureBegan;
    }
    handleTouchBegan(touch);
    return true;
}

namespace {

// Whether the segment p -> q crosses the horizontal edge y = edgeY between x0 and x1.
bool crossesHorizontal(const Point& p, const Point& q, float edgeY, float x0, float x1) {
    // Strictly past the edge: a move of exactly the half-size stays inside.
    if ((p.y - edgeY) * (q.y - edgeY) >= 0) return false;
    // The two ends lie strictly on opposite sides of the edge, so the divisor cannot be zero.
    float t = (edgeY - p.y) / (q.y - p.y);
    if (t < 0 || t > 1) return false;
    float x = p.x + t * (q.x - p.x);
    return x >= x0 && x <= x1;
}

bool crossesVertical(const Point& p, const Point& q, float edgeX, float y0, float y1) {
    // Swaps x and y so that the horizontal test serves for side edges.
    return crossesHorizontal(Point(p.y, p.x), Point(q.y, q.x), edgeX, y0, y1);
}

}  // namespace

void SwipeDetectingScrollableLayer::classifyMove(Touch* touch, const Point& q) {
    const Point& p = touchStart_;
    // Tests the line from the start point, not from the last move, so slow drags count too. From
    // (100, 100), a move to (110, 110) crosses y = 103 at x = 103 and scrolls; one to (140, 102)
    // crosses x = 130 at y = 101.5 and swipes. Testing top and bottom first makes an exact corner
    // a scroll.
    bool vertical = crossesHorizontal(p, q, boxTopLeft_.y, boxTopLeft_.x, boxTopRight_.x) ||
                    crossesHorizontal(p, q, boxBottomLeft_.y, boxBottomLeft_.x, boxBottomRight_.x);
    if (vertical) {
        // The deciding move is not forwarded. The recorded point is still the start, so the next
        // move carries the whole distance.
        gestureState_ = SwipeGestureScrolling;
        handleTouchdownCancel();
        return;
    }
    bool sideways = crossesVertical(p, q, boxTopLeft_.x, boxBottomLeft_.y, boxTopLeft_.y) ||
                    crossesVertical(p, q, boxTopRight_.x, boxBottomRight_.y, boxTopRight_.y);
    if (sideways) {
        gestureState_ = SwipeGestureSwiping;
        handleTouchdownCancel();
        swipeDetectedAtTouch(touch);
    }
}

void SwipeDetectingScrollableLayer::onTouchMoved(Touch* touch) {
    switch (gestureState_) {
        case SwipeGestureBegan:
            classifyMove(touch, touch->getLocation());
            break;
        case SwipeGestureScrolling:
            ScrollableLayer::onTouchMoved(touch);
            break;
        // Once a swipe is recognised, the rest of the finger's path is ignored.
        default:
            break;
    }
}

void SwipeDetectingScrollableLayer::onTouchEnded(Touch* touch) {
    if (gestureState_ == SwipeGestureSwiping) {
        // A swipe never scrolled; the finger is simply up.
        endTouchWithoutRelease();
    } else {
        ScrollableLayer::onTouchEnded(touch);
    }
    // Reset last, since the branch above depends on the state; the next touch then sets a fresh
    // box.
    gestureState_ = SwipeGestureIdle;
}

void SwipeDetectingScrollableLayer::onTouchCancelled(Touch* touch) {
    ScrollableLayer::onTouchCancelled(touch);
    gestureState_ = SwipeGestureIdle;
}
