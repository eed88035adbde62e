#pragma once

#include <functional>
#include <string>

#include "core/Label.h"
#include "core/Node.h"

class ReflectionImageNode;
class StyledLabelTTF;

// The two-line centre message (round won, your turn, ...): a small upper
// line and a big lower one, texts by key.
class MessageNode : public stage::Node {
public:
    static constexpr float kMaxTitleWidth = 300;

    // An empty first key gives an empty upper line; an empty second key no
    // big line.
    static MessageNode* nodeWithLocString(const std::string& textKey, const std::string& titleKey);
    ~MessageNode() override;
    bool initWithLocString(const std::string& textKey, const std::string& titleKey);

    stage::LabelBMFont* getTextLabel() const { return textLabel_; }
    void setTextLabel(stage::LabelBMFont* label) { stage::assignRetained(textLabel_, label); }
    stage::LabelBMFont* getTitleLabel() const { return titleLabel_; }
    void setTitleLabel(stage::LabelBMFont* label) { stage::assignRetained(titleLabel_, label); }

private:
    stage::LabelBMFont* textLabel_ = nullptr;
    stage::LabelBMFont* titleLabel_ = nullptr;
};

// The green amount that flies up from a revealed tile.
class RewardNode : public stage::Node {
public:
    static const stage::Color3B kColour;

    static RewardNode* nodeWithAmount(int amount);
    ~RewardNode() override;
    bool initWithAmount(int amount);
    // Grows and fades over 1.5 s, then hands itself to the call-back (which
    // removes it).
    void animateWithCallback(std::function<void(RewardNode*)> done);

    stage::LabelBMFont* getLabel() const { return label_; }
    void setLabel(stage::LabelBMFont* label) { stage::assignRetained(label_, label); }

private:
    stage::LabelBMFont* label_ = nullptr;
};

// The category hint bubble above the board.
class HintNode : public stage::Node {
public:
    static constexpr float kMaxLabelWidth = 280;

    static HintNode* node();
    ~HintNode() override;
    bool init() override;
    // Longer texts are shrunk to fit the bubble.
    void setString(const std::string& text);

    stage::Node* getHintBackground() const { return hintBackground_; }
    StyledLabelTTF* getHintLabel() const { return hintLabel_; }

private:
    stage::Node* hintBackground_ = nullptr;  // retained
    StyledLabelTTF* hintLabel_ = nullptr;    // retained
};
