#pragma once

#include <string>

#include "core/Label.h"
#include "core/Node.h"
#include "core/Sprite.h"
#include "ui/StyleType.h"

// The shadow of a styled label. The label draws it (LabelTTF::enableShadow:
// the same text, moved, drawn first), so it follows every setString at no
// cost; this node is the handle callers move and colour: its position (in
// the styled label's space), colour, opacity and visibility are the
// shadow's. It draws nothing itself.
class TextShadow : public stage::Node {
public:
    static TextShadow* createFor(stage::LabelTTF* label);
    using Node::setPosition;
    void setPosition(const stage::Point& position) override;
    void setColor(const stage::Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;
    void setVisible(bool visible) override;
    // Hands the current values to the label again (after the label moved,
    // scaled or changed opacity).
    void sync();

private:
    stage::LabelTTF* label_ = nullptr;  // a sibling, owned by the styled label
};

// A text in one of the game's styles: a TTF label, a drop shadow when the
// style has one, wrapped in the style's box or shrunk to fit it.
//
// Placement: until setAnchorPoint is called the text is centred on the
// node's position, 2 points higher. setAnchorPoint(p) makes the text fill the
// node's box (its size is the text's), so p works as for any node.
class StyledLabelTTF : public stage::Node, public stage::LabelProtocol {
public:
    // None when the label cannot be made.
    static StyledLabelTTF* labelWithString(const std::string& text,
                                           const StyleType::FontStyle& style);
    static StyledLabelTTF* create(const std::string& text, const StyleType::FontStyle& style) {
        return labelWithString(text, style);
    }
    virtual bool initWithString(const std::string& text, const StyleType::FontStyle& style);

    void setString(const std::string& text) override;
    const std::string& getString() const override;
    // The text only; the shadow keeps its colour.
    void setColor(const stage::Color3B& color) override;
    const stage::Color3B& getColor() const override;
    // Text and shadow.
    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return opacity_; }
    // Shows or hides text and shadow; the node itself stays visible.
    virtual void setIsVisible(bool visible);
    void setAnchorPoint(const stage::Point& anchor) override;
    bool isOpacityModifyRGB() const { return false; }
    void setOpacityModifyRGB(bool) {}

    // The scale a fitting style draws a text of `size` at in `box`: 1 without
    // a box; otherwise at most 1, with the text's size halved, so a text less
    // than twice the box stays at 1. An empty text is at 1.
    float boundingBoxScale(const stage::Size& size, const stage::Size& box) const;

    stage::LabelTTF* getTextLabel() const { return label_; }
    // None when the style has no shadow.
    TextShadow* getTextShadow() const { return shadow_; }
    const StyleType::FontStyle& getStyle() const { return style_; }

protected:
    // Refits the text after it changed and takes its size.
    void refit();

    StyleType::FontStyle style_;
    stage::LabelTTF* label_ = nullptr;  // child
    TextShadow* shadow_ = nullptr;      // child
};

// A styled label with a small picture (the coin of prices) beside or above
// its text.
class StyledLabelTTFWithIcon : public StyledLabelTTF {
public:
    static StyledLabelTTFWithIcon* labelWithString(const std::string& text,
                                                   const StyleType::IconStyle& style);
    static StyledLabelTTFWithIcon* create(const std::string& text,
                                          const StyleType::IconStyle& style) {
        return labelWithString(text, style);
    }
    virtual bool initWithString(const std::string& text, const StyleType::IconStyle& style);
    using StyledLabelTTF::initWithString;

    // The text changes and the size follows; the items stay where they are.
    void setString(const std::string& text) override;
    // Zero when the text or the icon is missing.
    stage::Size calculateSize() const;
    void positionItems();
    void setAnchorPoint(const stage::Point& anchor) override;
    // Text, shadow and icon alike, so a fading price fades whole.
    void setOpacity(std::uint8_t opacity) override;
    void setIsVisible(bool visible) override;

    stage::Sprite* getIcon() const { return icon_; }
    const std::string& getIconName() const { return iconName_; }
    int getIconPosition() const { return iconPosition_; }
    int getVerticalAlignment() const { return verticalAlignment_; }
    float getSpacing() const { return spacing_; }

private:
    stage::Size textSize() const;
    std::string iconName_;
    int iconPosition_ = StyleType::kIconLeft;
    int verticalAlignment_ = StyleType::kVAlignMiddle;
    float spacing_ = 0;
    stage::Sprite* icon_ = nullptr;  // child
};
