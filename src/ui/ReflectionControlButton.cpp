/*
 * Builds the button through one of the base's initialisers and adapts two things to mirrored art:
 * the area that takes touches and the place of the title.
 */
#include "ui/ReflectionControlButton.h"

#include "core/Action.h"
#include "core/Touch.h"
#include "ui/ReflectionScaleSprite.h"

namespace {

// The initialisers are the base's: build this class, then run one of them.
template <class Init>
ReflectionControlButton* build(Init&& init) {
    // A failed initialiser deletes the button. A successful one returns it autoreleased, so the
    // caller must add it to a parent or retain it.
    auto* button = new ReflectionControlButton();
    if (!init(button)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

}  // namespace

ReflectionControlButton* ReflectionControlButton::create(stage::Node* label,
                                                         stage::Scale9Sprite* background) {
    return build([&](ReflectionControlButton* b) {
        return b->initWithLabelAndBackgroundSprite(label, background);
    });
}

ReflectionControlButton* ReflectionControlButton::create(const std::string& title,
                                                         const std::string& fontName,
                                                         float fontSize) {
    return build([&](ReflectionControlButton* b) {
        return b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize);
    });
}

ReflectionControlButton* ReflectionControlButton::create(stage::Scale9Sprite* background) {
    return build(
        [&](ReflectionControlButton* b) { return b->initWithBackgroundSprite(background); });
}

bool ReflectionControlButton::isTouchInside(stage::Touch* touch) {
    if (!touch) return false;
    // The bounding box is in the parent's space, so the touch is converted to that space first.
    const stage::Point p =
        parent_ ? parent_->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    stage::Rect box = boundingBox();
    if (auto* mirror = dynamic_cast<ReflectionScaleSprite*>(backgroundSprite_)) {
        // With a box 75 wide and a sprite width of 75, widen is 150 - 75 = 75: the box grows to
        // 150, by 37.5 on each side. Other backgrounds keep the plain box.
        const float widen = 2 * mirror->getSpriteWidth() - box.size.width;
        if (widen > 0) {
            box = stage::Rect(box.origin.x - widen / 2, box.origin.y, box.size.width + widen,
                              box.size.height);
        }
    }
    return box.containsPoint(p);
}

void ReflectionControlButton::fadeIn(float duration) {
    setOpacity(0);
    runAction(stage::FadeIn::create(duration));
}

void ReflectionControlButton::setTitleOffset(const stage::Point& offset) {
    // Replaces the earlier offset: (0, 2) followed by (0, 3) raises the title by 3, not 5, because
    // the layout starts from the centre again.
    titleOffset_ = offset;
    needsLayout();
}

void ReflectionControlButton::needsLayout() {
    // The base centres title and background again on every state change.
    ControlButton::needsLayout();
    if (titleLabel_) titleLabel_->setPosition(titleLabel_->getPosition() + titleOffset_);
}
