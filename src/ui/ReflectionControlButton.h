#pragma once

#include <string>

#include "core/Control.h"

class ReflectionScaleSprite;

// The engine's push button on a mirror nine-patch: it takes touches over the
// whole mirrored picture, not only over its left half, and can keep its
// title off the centre (the game's fonts sit a little low, so most titles
// are raised).
class ReflectionControlButton : public stage::ControlButton {
public:
    static ReflectionControlButton* create(stage::Node* label, stage::Scale9Sprite* background);
    static ReflectionControlButton* create(const std::string& title, const std::string& fontName,
                                           float fontSize);
    static ReflectionControlButton* create(stage::Scale9Sprite* background);
    static ReflectionControlButton* buttonWithLabelAndBackgroundSprite(
        stage::Node* label, stage::Scale9Sprite* background) {
        return create(label, background);
    }
    static ReflectionControlButton* buttonWithTitleAndFontNameAndFontSize(
        const std::string& title, const std::string& fontName, float fontSize) {
        return create(title, fontName, fontSize);
    }
    static ReflectionControlButton* buttonWithBackgroundSprite(stage::Scale9Sprite* background) {
        return create(background);
    }

    // The bounding box, widened to the whole mirrored picture when the
    // background is a mirror nine-patch wider than half the box.
    bool isTouchInside(stage::Touch* touch) override;
    // From transparent to opaque over `duration` seconds.
    void fadeIn(float duration);

    // Moves the title from the centre the layout gives it, in every state.
    void setTitleOffset(const stage::Point& offset);
    const stage::Point& getTitleOffset() const { return titleOffset_; }

    void needsLayout() override;

private:
    stage::Point titleOffset_;
};
