/*
 * Gives table pieces their reuse identifier and a hook that runs when their size changes, and
 * builds the scroll bar with its fading thumb on top of that. The hook runs at once for a piece
 * with a parent; one without a parent but with an identifier remembers the change until it enters.
 */
#include "ui/TableContent.h"

#include "core/Action.h"
#include "ui/Create.h"

using namespace stage;

TableContent* TableContent::createWithColorAndId(const Color4B& color, const std::string& id) {
    return createWithInit<TableContent>(&TableContent::initWithColorAndId, color, id);
}

bool TableContent::initWithColorAndId(const Color4B& color, const std::string& id) {
    if (!LayerColor::initWithColor(color)) return false;
    reuseIdentifier_ = id;
    // An empty identifier marks a piece that the table's queues do not take.
    hasIdentifier_ = !id.empty();
    shouldReuse_ = true;
    return true;
}

void TableContent::setContentSize(const Size& size) {
    LayerColor::setContentSize(size);
    if (parent_) {
        postContentSizeUpdate();
    } else if (hasIdentifier_) {
        sizeUpdatePending_ = true;
    }
}

void TableContent::onEnter() {
    LayerColor::onEnter();
    if (sizeUpdatePending_) {
        sizeUpdatePending_ = false;
        postContentSizeUpdate();
    }
}

bool TableContent::containsTouchLocation(const Touch* touch) const {
    // The bounding box is in the parent's space, so the touch is converted to that space and not
    // to the piece's own.
    Point p = parent_ ? parent_->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return boundingBox().containsPoint(p);
}

TableBorder* TableBorder::borderWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBorder>([&](TableBorder& b) {
        return b.initWithColorAndId(Color4B{255, 255, 255, 255}, id);
    });
}

// --- scroll bars ---

ScrollIndicator* ScrollIndicator::create() {
    return createWithInit<ScrollIndicator>(&ScrollIndicator::init);
}

bool ScrollIndicator::init() {
    return initWithColorAndId(Color4B{0, 0, 0, 0}, "");
}

void ScrollIndicator::fadeTo(std::uint8_t target, ScrollIndicatorState during,
                             ScrollIndicatorState after) {
    // Also drops the closing callback of a fade still running, which would otherwise set the state
    // of the abandoned fade.
    stopAllActions();
    float distance = target > opacity_ ? target - opacity_ : opacity_ - target;
    state_ = during;
    // The time shrinks with the distance, so a reversed fade keeps its speed: from opacity 50 to
    // 100 takes 50 / 100 * 0.3 = 0.15 seconds.
    runAction(Sequence::create(FadeTo::create(distance / kMaxOpacity * kFadeSeconds, target),
                               CallFunc::create([this, after] { state_ = after; })));
}

// Does nothing while shown or fading in, so repeated calls do not restart the fade.
void ScrollIndicator::show() {
    if (state_ == ScrollIndicatorHidden || state_ == ScrollIndicatorFadingOut)
        fadeTo(kMaxOpacity, ScrollIndicatorFadingIn, ScrollIndicatorShown);
}

void ScrollIndicator::hide() {
    if (state_ == ScrollIndicatorShown || state_ == ScrollIndicatorFadingIn)
        fadeTo(0, ScrollIndicatorFadingOut, ScrollIndicatorHidden);
}

ScrollBar* ScrollBar::create() {
    return createWithInit<ScrollBar>(&ScrollBar::init);
}

bool ScrollBar::init() {
    if (!initWithColorAndId(Color4B{255, 255, 255, 0}, "")) return false;
    indicator_ = ScrollIndicator::create();
    addChild(indicator_);
    return true;
}
