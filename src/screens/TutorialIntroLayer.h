#pragma once

#include "core/Layer.h"

class ReflectionControlButton;

// The tutorial's first screen over the game: the title picture, the mascot
// with a welcome bubble, and two buttons, Continue (the guided game goes on)
// and Skip (the tutorial ends). It claims every touch while it is up, so only
// its two buttons answer.
class TutorialIntroLayer : public stage::Layer {
public:
    // Tags of the parts.
    static constexpr int kTitleTag = 1;
    static constexpr int kMascotTag = 2;
    static constexpr int kBubbleTag = 3;
    static constexpr int kTextTag = 4;
    static constexpr int kContinueTag = 5;
    static constexpr int kSkipTag = 6;

    static TutorialIntroLayer* node();
    bool init() override;

    void pressedContinue();
    void pressedSkip();

    ReflectionControlButton* getContinueButton() const { return continueButton_; }
    ReflectionControlButton* getSkipButton() const { return skipButton_; }

    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

private:
    ReflectionControlButton* makeButton(const char* titleKey, const char* up, const char* down,
                                        const stage::Point& at, int tag,
                                        void (TutorialIntroLayer::*action)());

    ReflectionControlButton* continueButton_ = nullptr;  // child
    ReflectionControlButton* skipButton_ = nullptr;      // child
};
