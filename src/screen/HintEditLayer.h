#pragma once

#include <string>

#include "core/Layer.h"

class StyledLabelTTF;

// The hint of a custom phrase while its author types: the hint bar over the
// board and a speech bubble that echoes the hint while it is being typed.
// Tapping the bar of an editable hint goes back to typing the hint.
class HintEditLayer : public stage::Layer {
public:
    // The hint holds this many bytes at most (whole characters only).
    static constexpr std::size_t kMaxHintBytes = 30;
    static constexpr const char* kBackToHintText = "Create a hint";

    static HintEditLayer* node();
    ~HintEditLayer() override;
    bool init() override;

    stage::Node* getHintBackground() const { return hintBackground_; }
    void setHintBackground(stage::Node* node);
    StyledLabelTTF* getHintLabel() const { return hintLabel_; }
    void setHintLabel(StyledLabelTTF* label);
    StyledLabelTTF* getBubbleLabel() const { return bubbleLabel_; }
    void setBubbleLabel(StyledLabelTTF* label);
    stage::Node* getBubbleSprite() const { return bubbleSprite_; }
    void setBubbleSprite(stage::Node* node);
    bool getHintCustomizable() const { return hintCustomizable_; }
    void setHintCustomizable(bool on) { hintCustomizable_ = on; }

    // The hint as typed so far.
    const std::string& getString() const { return hint_; }
    // Both labels show the text; the bar's is shrunk to 280 points at most.
    void setString(const std::string& text);
    // Typing the hint (play state 10, bubble shown, the submit key "OK") or
    // the phrase (play state 9, no bubble, "SubmitBtnUpper").
    void setHintTypingMode(bool typing);
    // A letter that would take the hint past its limit is refused.
    void addLetterToHint(const std::string& letter);
    // The last whole character goes; an empty hint stays empty.
    void deleteLetterFromHint();

    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

private:
    stage::Node* hintBackground_ = nullptr;  // retained, and a child
    StyledLabelTTF* hintLabel_ = nullptr;    // retained, and a child
    StyledLabelTTF* bubbleLabel_ = nullptr;  // retained, a child of the bubble
    stage::Node* bubbleSprite_ = nullptr;    // retained, and a child
    bool hintCustomizable_ = false;
    std::string hint_;
};
