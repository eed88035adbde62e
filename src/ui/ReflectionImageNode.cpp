/*
 * Builds a symmetric picture from two sprites of one frame, the right one flipped. Each class's
 * factory runs its own init, which gets the sprites from makeHalves, then places and adds them;
 * the two inits differ in where the halves lie relative to the node's origin.
 */
#include "ui/ReflectionImageNode.h"

#include "base/Log.h"

bool ReflectionImageNode::makeHalves(const std::string& name) {
    left_ = stage::Sprite::createWithSpriteFrameName(name);
    right_ = stage::Sprite::createWithSpriteFrameName(name);
    if (!left_ || !right_) {
        stage::log("ReflectionImageNode: no frame %s", name.c_str());
        // Neither sprite has a parent yet, so no pointer to one is kept.
        left_ = right_ = nullptr;
        return false;
    }
    right_->setScaleX(-1);
    return true;
}

ReflectionImageNode* ReflectionImageNode::createWithSpriteFrameName(const std::string& name) {
    return stage::createWithInit<ReflectionImageNode>(&ReflectionImageNode::initWithFrameName,
                                                      name);
}

bool ReflectionImageNode::initWithFrameName(const std::string& name) {
    if (!Node::init() || !makeHalves(name)) return false;
    const stage::Size half = left_->getContentSize();
    // With a half 40 wide the centres go to -20 and 20, so the halves meet at x = 0.
    left_->setPosition(-half.width / 2, 0);
    right_->setPosition(half.width / 2, 0);
    addChild(left_, 0);
    addChild(right_, 0);
    setContentSize(stage::Size(half.width * 2, half.height));
    return true;
}

HackedReflectionImageNode* HackedReflectionImageNode::createWithSpriteFrameName(
    const std::string& name) {
    return stage::createWithInit<HackedReflectionImageNode>(
        &HackedReflectionImageNode::initWithFrameName, name);
}

bool HackedReflectionImageNode::initWithFrameName(const std::string& name) {
    if (!Node::init() || !makeHalves(name)) return false;
    const stage::Size half = left_->getContentSize();
    // A 40 x 30 half gives centres (20, 15) and (60, 15) in a box of 80 x 30.
    left_->setPosition(half.width / 2, half.height / 2);
    right_->setPosition(half.width * 1.5f, half.height / 2);
    addChild(left_, 0, kLeftTag);
    addChild(right_, 0, kRightTag);
    setContentSize(stage::Size(half.width * 2, half.height));
    return true;
}
