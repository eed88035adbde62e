/*
 * Keeps a nine-patch and its flipped child in step, so that the two look like one picture. Size,
 * colour and opacity are set on this node first and then passed to the child, while setPosition
 * shifts by half of spriteWidth_, which setContentSize refreshes.
 */
#include "ui/ReflectionScaleSprite.h"

#include "base/Log.h"

ReflectionScaleSprite* ReflectionScaleSprite::createWithSpriteFrameName(const std::string& name) {
    return stage::createWithInit<ReflectionScaleSprite>(
        &ReflectionScaleSprite::initWithSpriteFrameName, name);
}

ReflectionScaleSprite::~ReflectionScaleSprite() {
    stage::safeRelease(rightImage_);
}

bool ReflectionScaleSprite::initWithSpriteFrameName(const std::string& name) {
    stage::SpriteFrame* frame =
        stage::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) {
        stage::log("ReflectionScaleSprite: no frame %s", name.c_str());
        return false;
    }
    if (!initWithSpriteFrame(frame, stage::Rect())) return false;
    isLoaded_ = true;
    spriteWidth_ = contentSize_.width;
    stage::Scale9Sprite* right = stage::Scale9Sprite::createWithSpriteFrame(frame);
    if (!right) return false;
    right->setScaleX(-1);
    setRightImage(right);
    // Sizes and places the flipped half, which did not exist when the base init ran; setRightImage
    // does neither.
    setContentSize(contentSize_);
    setPosition(stage::Point());
    return true;
}

void ReflectionScaleSprite::setRightImage(stage::Scale9Sprite* image) {
    // Setting the same image again must not detach and re-add it.
    if (image == rightImage_) return;
    if (rightImage_) removeChild(rightImage_, true);
    stage::assignRetained(rightImage_, image);
    if (rightImage_) addChild(rightImage_, 0);
}

void ReflectionScaleSprite::setPosition(const stage::Point& position) {
    // With a half 40 wide, x = 100 puts this node at 80. The width is the one at the time of the
    // call, so set the size first.
    Scale9Sprite::setPosition(stage::Point(position.x - spriteWidth_ / 2, position.y));
}

void ReflectionScaleSprite::setContentSize(const stage::Size& size) {
    Scale9Sprite::setContentSize(size);
    if (!rightImage_) return;
    // The flipped half mirrors this one at its right edge, whatever its size.
    spriteWidth_ = size.width;
    rightImage_->setPreferredSize(size);
    // In this node's space a half 40 wide has its twin centred at 60, covering 40 to 80.
    rightImage_->Node::setPosition(stage::Point(size.width * 1.5f, size.height / 2));
}

void ReflectionScaleSprite::setColor(const stage::Color3B& color) {
    Scale9Sprite::setColor(color);
    if (rightImage_) rightImage_->setColor(color);
}

void ReflectionScaleSprite::setOpacity(std::uint8_t opacity) {
    Scale9Sprite::setOpacity(opacity);
    if (rightImage_) rightImage_->setOpacity(opacity);
}
