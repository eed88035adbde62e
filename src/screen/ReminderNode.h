#pragma once

#include <string>

#include "core/Node.h"

class HoverIndicator;
class StyledLabelTTF;

namespace stage {
class Sprite;
}

// The tutorial's prompts over the game scene: the mascot with a speech bubble
// for the steps drawn by code, or a pointing arrow where the reminder data
// asks for one. The scene owns one, at the window's origin, so its children
// are placed in window points.
class ReminderNode : public stage::Node {
public:
    // Tags of the children.
    static constexpr int kHoverIndicatorTag = 10;
    static constexpr int kMascotTag = 20;
    static constexpr int kHandTag = 21;
    static constexpr int kBodyTag = 22;
    static constexpr int kBubbleTag = 30;
    static constexpr int kSpinImageTag = 40;
    // Inside the bubble node.
    static constexpr int kBubbleSpriteTag = 0;
    static constexpr int kBubbleTextTag = 1;
    // Inside the spin image node: the upper arrow and its flipped twin.
    static constexpr int kSpinArrowUpTag = 0;
    static constexpr int kSpinArrowDownTag = 1;

    static constexpr int kAnimationSound = 69;
    // Mascot and bubble art is drawn at twice the size it is shown at.
    static constexpr float kSpriteScale = 0.5f;
    // The spin arrow shows the flick: up and back, for ever.
    static constexpr float kSpinArrowTravel = 60;
    static constexpr float kSpinArrowSeconds = 1.5f;
    static constexpr float kSpinArrowPause = 0.25f;
    static constexpr float kSpinArrowOffset = 175;

    static ReminderNode* create();
    ~ReminderNode() override;
    bool init() override;

    // Everything shown before goes; then the key's step drawn by code, or the
    // arrow its data asks for, or nothing.
    void showReminder(const std::string& key);
    // One of the steps drawn by code; a key without one shows nothing.
    void showHardcoded(const std::string& key);
    // The label reads the key's localized text (the tall screen's own text
    // for "FTUESolve").
    void setReminderText(const std::string& key);
    void removeAllStuffs();
    void showHoverIndicator(const stage::Point& position);
    void showSpinnerArrow(const stage::Point& position);

    // The mascot (a sprite, or a node holding body and hand) comes in from a
    // third of the window aside, then hovers and points; the bubble pops
    // after it, and goes again `bubbleSeconds` later when that is above 0.
    void performEntranceAnimation(stage::Node* mascot, stage::Node* hand, stage::Node* body,
                                  stage::Node* bubble, bool hover, bool fromLeft,
                                  float bubbleSeconds);
    // The mascot drops from above, shows the bubble for 2 s and goes back up.
    void performDropDownAnimation(stage::Node* mascot, stage::Node* bubble);
    void performShowBubbleAnimation(stage::Node* bubble, float seconds);
    void performBusterHoverAction(stage::Node* node);
    void performBusterPointAction(stage::Node* hand, bool leftSide);
    void scaleDownSprites(stage::Node* a, stage::Node* b = nullptr, stage::Node* c = nullptr);

    virtual StyledLabelTTF* getTextLabel() const { return textLabel_; }
    virtual void setTextLabel(StyledLabelTTF* label);
    virtual HoverIndicator* getHoverIndicator() const { return hoverIndicator_; }
    virtual void setHoverIndicator(HoverIndicator* indicator);
    virtual stage::Node* getBubbleSprite() const { return bubbleSprite_; }
    virtual void setBubbleSprite(stage::Node* bubble);
    virtual stage::Node* getSpinImageNode() const { return spinImageNode_; }
    virtual void setSpinImageNode(stage::Node* node);

private:
    // The bubble node at `position` with its picture and the text.
    stage::Node* addBubble(const std::string& picture, const stage::Point& position,
                           const std::string& text);
    stage::Sprite* addSprite(stage::Node* parent, const std::string& frame, int tag);

    StyledLabelTTF* textLabel_ = nullptr;       // retained
    HoverIndicator* hoverIndicator_ = nullptr;  // retained
    stage::Node* bubbleSprite_ = nullptr;       // retained
    stage::Node* spinImageNode_ = nullptr;      // retained
};
