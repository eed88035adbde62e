#pragma once

#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace stage {

// One finger. Locations are in design points: `getLocation` with y up (world
// space), `getLocationInView` with y down from the top of the design area.
class Touch : public Ref {
public:
    static Touch* create(int id, const Point& location, float viewHeight);

    int getID() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }
    Point getLocationInView() const { return toView(location_); }
    Point getPreviousLocationInView() const { return toView(previous_); }

    // The dispatcher moves the touch: the previous location becomes the old one.
    void moveTo(const Point& location);

private:
    Touch() = default;
    Point toView(const Point& p) const { return {p.x, viewHeight_ - p.y}; }
    int id_ = 0;
    Point location_, previous_, start_;
    float viewHeight_ = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A receiver of targeted touches. A delegate that answers true from
// onTouchBegan claims the touch: it alone (among those that claimed it) gets
// the touch's moves, end and cancel.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

// Targeted touch dispatch. Delegates are asked in ascending priority; among
// equal priorities the most recently registered goes first. A swallowing claim
// hides the touch from every delegate after the claimer. Registrations and
// removals made during a dispatch take effect when it ends, except that a
// removed delegate is no longer called. A delegate that is a Ref is retained
// while registered.
class TouchDispatcher : public Ref {
public:
    static TouchDispatcher* create();
    ~TouchDispatcher() override;

    // A delegate already registered takes the new priority and swallowing and
    // keeps the touches it claimed.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // Also drops the touches the delegate claimed.
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    // The priority of a registered delegate (0 when absent).
    int getPriority(const TouchDelegate* delegate) const;

    // Touch input, location in design points (y up). Unknown ids for moves,
    // ends and cancels are logged and skipped.
    void dispatch(TouchPhase phase, int id, const Point& location);
    // Cancels every live touch (e.g. when the app goes to the background).
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return touches_.size(); }

    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchEvents() const { return enabled_; }
    // Height of the design area, for the y-down view locations.
    void setViewHeight(float height) { viewHeight_ = height; }

private:
    TouchDispatcher() = default;
    struct Handler;
    void insertHandler(std::unique_ptr<Handler> handler);
    void applyPending();
    Handler* findHandler(const TouchDelegate* delegate) const;

    std::vector<std::unique_ptr<Handler>> handlers_;
    std::vector<std::unique_ptr<Handler>> toAdd_;
    std::vector<std::pair<int, Touch*>> touches_;
    int dispatching_ = 0;
    bool enabled_ = true;
    float viewHeight_ = 0;
};

}  // namespace stage
