/*
 * Keeps the tree of nodes and carries position, life cycle, timers and drawing through it. A
 * parent holds one reference to each child and keeps its list sorted by z, which lets visit draw
 * the negative part, the node and the rest in one pass. Geometry setters only store values;
 * transforms are computed from them on request. Entering and exiting spread from parent to child
 * and resume or pause the node's actions and timers, which live in the director's action manager
 * and scheduler.
 */
#include "core/Node.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "core/Action.h"
#include "core/ActionManager.h"
#include "core/Director.h"
#include "core/Touch.h"

namespace stage {

namespace {
// One counter for all nodes. It only grows, so a child inserted later has a higher number than its
// earlier siblings.
std::uint64_t g_arrival = 0;

Scheduler* scheduler() {
    return Director::sharedDirector()->getScheduler();
}
ActionManager* actionManager() {
    return Director::sharedDirector()->getActionManager();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child that someone else still retains outlives this node, so its parent pointer is
        // cleared before the release.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    safeRelease(userObject_);
}

Node* Node::create() {
    return createWithInit<Node>(&Node::init);
}

bool Node::init() {
    return true;
}

// --- tree ---

void Node::addChild(Node* child) {
    // The shorter forms pass on the child's own z and tag; a null child travels through to the
    // last form, which logs it.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: no child given");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    // Starts at this node, so adding a node to itself is refused too. A cycle would make the walks
    // up parent_ and the recursion in visit endless.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("Node::addChild: a node cannot be its own descendant");
            return;
        }
    }
    // This reference belongs to the list; detachChild, removeAllChildrenWithCleanup or the
    // destructor gives it back.
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // The child is linked before it enters, so its callbacks can already see the parent. Under a
    // parent that is not running it waits for the parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Needs a sorted list that does not hold the child yet. With z values -1, 0, 0, 2, a new child of
// z 0 goes to index 3, before the 2.
void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    child->orderOfArrival_ = ++g_arrival;
    // Later arrivals of the same z go after earlier ones.
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const Node* n) { return zz < n->zOrder_; });
    children_.insert(it, child);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only; when tags repeat, the first in draw order wins.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

// The list's reference moves along with the child, so no retain or release is needed, and no
// life-cycle callback runs. Even an unchanged z puts the child behind its equals.
void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, zOrder);
}

// The callbacks run while the child is still linked, so they can use its parent. The release comes
// last because it may destroy the child.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit or cleanup may have changed the list: find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A callback has already removed the child and given up the list's reference; releasing
        // again would be one too many.
        if (it == children_.end()) return;
        index = static_cast<std::size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Emptying the list first means a callback that calls removeChild on this parent finds
    // nothing, so no child is released twice. A child added by a callback goes into the new list
    // and stays.
    old.swap(children_);
    for (Node* child : old) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so the node may be gone when this returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

// --- geometry ---

void Node::setPosition(const Point& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScaleX(float scale) {
    scaleX_ = scale;
}
void Node::setScaleY(float scale) {
    scaleY_ = scale;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}
void Node::setVisible(bool visible) {
    visible_ = visible;
}
void Node::setColor(const Color3B& color) {
    color_ = color;
}
void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}

Point Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the size: (0.5, 0.5) of a 100 by 50 node is the point (50, 25).
    return Point(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
}

// Scales, rotates about the anchor, then moves. An unscaled, unrotated 100 by 50 node with a
// centred anchor at (10, 20) gets the offset (-40, -5); with ignoreAnchor_ the anchor is added
// first and the offset is (10, 20).
AffineTransform Node::nodeToParentTransform() const {
    Point ap = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    float cr = 1, sr = 0;
    if (rotation_ != 0) {
        // Clockwise in degrees.
        float rad = -rotation_ * static_cast<float>(M_PI) / 180.0f;
        // For 90 degrees cr is 0 and sr is -1, so the node's x axis points along the parent's
        // negative y.
        cr = std::cos(rad);
        sr = std::sin(rad);
    }
    AffineTransform t;
    t.a = cr * scaleX_;
    t.b = sr * scaleX_;
    t.c = -sr * scaleY_;
    t.d = cr * scaleY_;
    // The anchor point lands on the position.
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the node's own transform first and
    // the root's last. Nothing is cached; the cost grows with the depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // Measured from the anchor: in a 100 by 50 node with a centred anchor, the node point (50, 25)
    // becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

// --- life cycle ---

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by addChild at once.
    running_ = true;
    // Children may be removed while entering: walk a retained copy.
    std::vector<Node*> copy = children_;
    for (Node* c : copy) c->retain();
    for (Node* c : copy) {
        // Skips a child that a sibling's callback removed, and one that was removed and added
        // again, which addChild has already entered.
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
    for (Node* c : copy) c->release();
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> copy = children_;
    for (Node* c : copy) c->retain();
    for (Node* c : copy)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    for (Node* c : copy) c->release();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> copy = children_;
    for (Node* c : copy) c->retain();
    for (Node* c : copy)
        if (c->parent_ == this) c->onExitTransitionDidStart();
    for (Node* c : copy) c->release();
}

void Node::onExit() {
    // Pausing keeps actions and timers registered, so a later onEnter resumes them; cleanup is
    // what drops them.
    pauseSchedulerAndActions();
    running_ = false;
    std::vector<Node*> copy = children_;
    for (Node* c : copy) c->retain();
    for (Node* c : copy)
        if (c->parent_ == this && c->running_) c->onExit();
    for (Node* c : copy) c->release();
}

void Node::cleanup() {
    // Dropping actions and timers may release references to this node, so it holds itself until
    // the end.
    retain();
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> copy = children_;
    for (Node* c : copy) c->retain();
    for (Node* c : copy) c->cleanup();
    for (Node* c : copy) c->release();
    release();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument starts the action paused when the node is not running; onEnter resumes it.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, const_cast<Node*>(this));
}
std::size_t Node::numberOfRunningActions() const {
    return actionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

Scheduler* Node::getScheduler() const {
    return scheduler();
}
ActionManager* Node::getActionManager() const {
    return actionManager();
}

// --- timers ---

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdateForTarget(this, priority, !running_);
}
void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdateForTarget(this);
}
void Node::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0.0f);
}
void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, kRepeatForever, 0.0f);
}
void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    // The other forms end here, filling in interval 0, endless repeat or no delay. As with
    // actions, a node that is not running registers its timer paused.
    scheduler()->scheduleSelector(selector, this, interval, repeat, delay, !running_);
}
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    schedule(selector, 0.0f, 0, delay);
}
void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler()->unscheduleSelector(selector, this);
}
void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Hiding a node hides its whole subtree, since the children are reached only from here.
    if (!visible_) return;
    AffineTransform world = parentTransform.concat(nodeToParentTransform());
    // The index carries over from the first loop to the second, which works because the list is
    // sorted. With z values -1, 0 and 2 the order is -1, the node, 0, 2.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& world) {
    // Expects this node's own world transform, as draw gets it, not the parent's.
    for (Node* child : children_) child->visit(renderer, world);
}

void Node::draw(Renderer& renderer, const AffineTransform& world) {
    (void)renderer, (void)world;
}

}  // namespace stage
