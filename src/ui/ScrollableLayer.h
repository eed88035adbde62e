#pragma once

#include "core/Layer.h"
#include "ui/ScrollLayerProtocol.h"
#include "ui/TableContent.h"
#include "ui/TouchPriority.h"

// Which axes a scrollable layer moves along.
enum ScrollBehavior : int {
    ScrollBehaviorNone = 0,
    ScrollBehaviorHorizontal = 1,
    ScrollBehaviorVertical = 2,
    ScrollBehaviorBoth = 3,
};

// A colour layer that is its own content and scrolls by moving itself behind a
// fixed window (origin and window size, in the parent's space): the finger
// drags it, a flick coasts, the edges spring back, with optional scroll bars,
// clipping and pull-to-refresh.
class ScrollableLayer : public stage::LayerColor {
public:
    // How far past the top a pull must go to refresh, and the room the
    // refresh strip then takes.
    static constexpr float kRefreshThreshold = 75;
    // Spring step per second while coasting out of bounds.
    static constexpr float kSpringPerSecond = 20000;
    // Speed back into bounds per point of overshoot.
    static constexpr float kReturnPerPoint = 5;
    // Overshoot at which the rubber band stops outward motion.
    static constexpr float kRubberBandLength = 150;
    static constexpr float kDefaultVerticalBarWidth = 10;
    static constexpr float kDefaultHorizontalBarHeight = 5;
    static constexpr int kTouchPriority = TouchPriority::ScrollableLayer;
    // Bars draw over the rows.
    static constexpr int kBarZ = 1000;

    static ScrollableLayer* layerWithSizeAndColor(ScrollLayerProtocol* delegate,
                                                  const stage::Size& size,
                                                  const stage::Color4B& color, bool refreshable);
    ~ScrollableLayer() override;
    virtual bool initWithSizeAndColor(ScrollLayerProtocol* delegate, const stage::Size& size,
                                      const stage::Color4B& color, bool refreshable,
                                      ScrollBehavior behavior);
    void setScrollBehavior(ScrollBehavior behavior);

    virtual stage::Point getScrollToPoint() const { return scrollToPoint_; }
    virtual void setScrollToPoint(const stage::Point& p) { scrollToPoint_ = p; }
    virtual float getDecelRate() const { return decelRate_; }
    virtual void setDecelRate(float rate) { decelRate_ = rate; }
    virtual bool getIsRotary() const { return isRotary_; }
    virtual void setIsRotary(bool rotary) { isRotary_ = rotary; }
    virtual void handleTouchBegan(stage::Touch* touch);
    virtual void handleTouchMoved(stage::Touch* touch);
    virtual void handleTouchEnded(stage::Touch* touch);
    virtual bool getIsScrollable() const { return isScrollable_; }
    virtual void setIsScrollable(bool on) { isScrollable_ = on; }
    virtual bool getIsRefreshable() const { return isRefreshable_; }
    virtual void setIsRefreshable(bool on) { isRefreshable_ = on; }
    virtual bool getShouldShowVerticalScrollbar() const { return showVerticalBar_; }
    virtual void setShouldShowVerticalScrollbar(bool on) { showVerticalBar_ = on; }
    virtual bool getShouldShowHorizontalScrollbar() const { return showHorizontalBar_; }
    virtual void setShouldShowHorizontalScrollbar(bool on) { showHorizontalBar_ = on; }
    virtual stage::Point getOrigin() const { return origin_; }
    // Moves the window; the layer moves with it so the same part stays shown.
    virtual void setOrigin(const stage::Point& origin);
    virtual bool getShouldScissor() const { return shouldScissor_; }
    virtual void setShouldScissor(bool on) { shouldScissor_ = on; }
    virtual stage::Size getWindowSize() const { return windowSize_; }
    virtual void setWindowSize(const stage::Size& size) { windowSize_ = size; }
    virtual ScrollLayerProtocol* getDelegate() const { return delegate_; }
    virtual void setDelegate(ScrollLayerProtocol* delegate) { delegate_ = delegate; }
    virtual ScrollBar* getVerticalScrollBar() const { return verticalBar_; }
    virtual void setVerticalScrollBar(ScrollBar* bar) { stage::assignRetained(verticalBar_, bar); }
    virtual ScrollBar* getHorizontalScrollBar() const { return horizontalBar_; }
    virtual void setHorizontalScrollBar(ScrollBar* bar) {
        stage::assignRetained(horizontalBar_, bar);
    }
    virtual RefreshBlock* getRefreshBlock() const { return refreshBlock_; }
    virtual void setRefreshBlock(RefreshBlock* block) {
        stage::assignRetained(refreshBlock_, block);
    }

    // Top-aligns the content with the window.
    void setContentSize(const stage::Size& size) override;
    // Keeps the window bounds in step.
    void setPosition(const stage::Point& position) override;
    using stage::Node::setPosition;
    void update(float dt) override;
    void visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

    virtual bool containsTouchLocation(stage::Touch* touch);
    bool isTouchIsDown() const { return touchDown_; }
    bool isTouchMoved() const { return touchMoved_; }
    bool isRefreshing() const { return refreshing_; }
    bool isRefreshArmed() const { return refreshArmed_; }
    stage::Point getVelocity() const {
        return stage::Point(horizontalVelocity_, verticalVelocity_);
    }
    void setVelocity(const stage::Point& v) {
        horizontalVelocity_ = v.x;
        verticalVelocity_ = v.y;
    }
    float getWindowBottom() const { return windowBottom_; }
    float getWindowTop() const { return windowTop_; }
    void resetScheduler();
    void stopRefreshing();

    ScrollableLayer() = default;

protected:
    // A touch in the parent's space (where origin and window live).
    stage::Point touchPoint(const stage::Touch* touch) const;
    void updateYWindowBounds();
    void addScrollbar();
    void removeScrollbar();
    void addRefreshBlock();
    void removeRefreshBlock();
    void registerTouches(int priority);
    // The priority the entering step registers at.
    virtual int enteringTouchPriority() const { return kTouchPriority; }
    // Ends the drag of a finger that is gone, without the refresh release.
    void endTouchWithoutRelease();

    bool refreshing_ = false;
    bool refreshArmed_ = false;
    bool verticalEnabled_ = false;
    bool horizontalEnabled_ = false;
    bool touchMoved_ = false;
    bool touchDown_ = false;
    stage::Point currentTouchPoint_;
    stage::Point previousTouchPoint_;
    float verticalVelocity_ = 0;
    float horizontalVelocity_ = 0;
    float windowBottom_ = 0;
    float windowTop_ = 0;
    stage::Point scrollToPoint_;
    float decelRate_ = 1.0f;
    bool isRotary_ = false;
    bool isScrollable_ = false;
    bool isRefreshable_ = false;
    bool showVerticalBar_ = false;
    bool showHorizontalBar_ = false;
    stage::Point origin_;
    bool shouldScissor_ = false;
    stage::Size windowSize_;
    ScrollLayerProtocol* delegate_ = nullptr;  // not retained
    ScrollBar* verticalBar_ = nullptr;
    ScrollBar* horizontalBar_ = nullptr;
    RefreshBlock* refreshBlock_ = nullptr;
};

enum SwipeGestureState : unsigned {
    SwipeGestureIdle = 0,
    SwipeGestureBegan = 1,
    SwipeGestureScrolling = 3,
    SwipeGestureSwiping = 4,
};

// Decides at the start of every touch whether the finger scrolls or swipes
// sideways: leaving a 60 x 6 box around the start point through its top or
// bottom is a scroll, through a side a swipe.
class SwipeDetectingScrollableLayer : public ScrollableLayer {
public:
    static constexpr float kSwipeHalfWidth = 30;
    static constexpr float kSwipeHalfHeight = 3;
    static constexpr int kTouchPriority = TouchPriority::SwipeDetectingLayer;

    static SwipeDetectingScrollableLayer* layerWithSizeAndColor(ScrollLayerProtocol* delegate,
                                                                const stage::Size& size,
                                                                const stage::Color4B& color,
                                                                bool refreshable,
                                                                ScrollBehavior behavior);
    virtual void handleTouchdownCancel() {}
    virtual void swipeDetectedAtTouch(stage::Touch* touch) { (void)touch; }

    bool containsTouchLocation(stage::Touch* touch) override;
    void onEnter() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;
    SwipeGestureState getGestureState() const { return gestureState_; }

    SwipeDetectingScrollableLayer() = default;

protected:
    // Classifies a move of the finger to q while undecided.
    void classifyMove(stage::Touch* touch, const stage::Point& q);

    stage::Point touchStart_;
    stage::Point boxTopLeft_, boxTopRight_, boxBottomLeft_, boxBottomRight_;
    SwipeGestureState gestureState_ = SwipeGestureIdle;
};
