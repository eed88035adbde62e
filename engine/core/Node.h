#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "core/Renderer.h"

namespace stage {

class Action;
class ActionManager;
class Touch;

constexpr int kNodeTagInvalid = -1;

// A scene-graph node. Children are retained and kept ordered by z, then by the
// order they arrived in. A plain node's anchor is (0, 0).
class Node : public Ref {
public:
    static Node* create();
    static Node* node() { return create(); }
    ~Node() override;
    virtual bool init();

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setParent(Node* parent) { parent_ = parent; }
    // Moves the child behind the later arrivals of the new z.
    virtual void reorderChild(Node* child, int zOrder);
    // Cleanup stops the child's actions and timers, recursively.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return zOrder_; }
    // Only meaningful before the node is added; use the parent's reorderChild.
    void setZOrder(int z);
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // Opaque user data, not owned.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // Retained user object.
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* object) { assignRetained(userObject_, object); }

    // --- geometry ---
    // Both forms are virtual; the pair form goes through the point form, so a
    // subclass that overrides only the point form sees every move. One that
    // overrides either brings the other in with `using Node::setPosition`.
    virtual void setPosition(const Point& position);
    virtual void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchorPoint_; }
    Point getAnchorPointInPoints() const;
    // Layers and scenes place their bottom-left corner at the position.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    // Answers scaleX; meaningful when both are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Colour and opacity are stored on every node; sprites, labels, colour
    // layers and buttons draw with them. Only a passive menu passes them on
    // to its children.
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return color_; }
    virtual void setOpacity(std::uint8_t opacity);
    virtual std::uint8_t getOpacity() const { return opacity_; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // Relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- life cycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- actions ---
    // Runs the action on this node; paused until the node is running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

    // --- timers (through the director's scheduler) ---
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);  // every frame
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();

    // --- drawing ---
    // Draws this subtree: children with negative z, the node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws the node itself; `world` is its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& world);

public:
    Node();

protected:
    // Children call this when their z changes (keeps the order).
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void visitChildren(Renderer& renderer, const AffineTransform& world);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int tag_ = kNodeTagInvalid;
    int zOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    Color3B color_;
    std::uint8_t opacity_ = 255;
};

}  // namespace stage
