/*
 * Carries a given node as its child and bobs by moving itself, so the child keeps its own place.
 * Entering the stage starts the motion and leaving it stops all actions.
 */
#include "ui/HoverIndicator.h"

#include "base/Log.h"
#include "core/Action.h"

HoverIndicator* HoverIndicator::createWithSprite(stage::Node* sprite, int direction) {
    return stage::createWithInit<HoverIndicator>(&HoverIndicator::initWithSprite, sprite,
                                                 direction);
}

bool HoverIndicator::initWithSprite(stage::Node* sprite, int direction) {
    if (!Node::init()) return false;
    direction_ = direction;
    if (!sprite) {
        stage::log("HoverIndicator: no sprite");
        return false;
    }
    sprite_ = sprite;
    addChild(sprite_);
    return true;
}

void HoverIndicator::setAnimated() {
    stopAllActions();
    // Stays zero for any other direction, and the pointer then stands still.
    stage::Point step;
    if (direction_ == kHoverHorizontal) step = stage::Point(5, 0);
    if (direction_ == kHoverVertical) step = stage::Point(0, 5);
    runAction(stage::RepeatForever::create(stage::Sequence::create(
        stage::MoveBy::create(0.5f, step), stage::MoveBy::create(0.2f, stage::Point() - step))));
}

void HoverIndicator::updatePosition(const stage::Point& position) {
    // A move still running would go on shifting the node from its new place. Off stage only the
    // place is set, and onEnter starts the bobbing later.
    stopAllActions();
    setPosition(position);
    if (isRunning()) setAnimated();
}

void HoverIndicator::onEnter() {
    Node::onEnter();
    setAnimated();
}

void HoverIndicator::onExit() {
    stopAllActions();
    Node::onExit();
}
