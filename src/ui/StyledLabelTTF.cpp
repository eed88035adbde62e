/*
 * Turns a style record into a node that shows text, with an optional shadow and icon.
 * StyledLabelTTF makes the label, adds a TextShadow when the style has an offset, and lets refit
 * scale and measure the result, as setString does again later. The shadow handle's setters end in
 * sync, which translates its values into the label's own shadow settings. Since sync reads the
 * label, the label has to change before the handle does. The icon variant runs the base setup
 * first, then adds a sprite, sizes the whole row and places its items.
 */
#include "ui/StyledLabelTTF.h"

#include <algorithm>

#include "base/Log.h"

using stage::Color3B;
using stage::Point;
using stage::Size;

namespace {

// Where a new label's text sits in the styled label: 2 points up, which the
// game's fonts need to look centred.
const Point kTextOrigin(0, 2);

stage::TextAlignment alignment(int code) {
    switch (code) {
        case StyleType::kAlignLeft:
            return stage::TextAlignment::Left;
        case StyleType::kAlignRight:
            return stage::TextAlignment::Right;
        default:
            return stage::TextAlignment::Center;
    }
}

}  // namespace

// --- shadow ---

TextShadow* TextShadow::createFor(stage::LabelTTF* label) {
    auto* s = new TextShadow();
    s->init();
    // Set without taking ownership: the styled label holds both nodes as children. Until this line
    // sync returns at its null check, so a setter called earlier touches no label.
    s->label_ = label;
    s->autorelease();
    return s;
}

void TextShadow::setPosition(const Point& position) {
    Node::setPosition(position);
    sync();
}

void TextShadow::setColor(const Color3B& color) {
    Node::setColor(color);
    sync();
}

void TextShadow::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    sync();
}

void TextShadow::setVisible(bool visible) {
    Node::setVisible(visible);
    sync();
}

void TextShadow::sync() {
    if (!label_) return;
    // The label goes on drawing a shadow once it is enabled, so hiding this handle has to switch
    // it off there. Showing it again runs the rest of sync and enables it anew.
    if (!visible_) {
        label_->disableShadow();
        return;
    }
    // The label draws its shadow in its own space and multiplies it by its
    // own opacity: undo both so the shadow shows this node's values.
    const float sx = label_->getScaleX(), sy = label_->getScaleY();
    const Point delta = position_ - label_->getPosition();
    // With the label at (0, 2), this node at (0, 1) and a scale of 0.5, delta is (0, -1) and the
    // offset (0, -2), which the label's scale brings back to one point. A scale of 0 gives offset
    // 0 instead of a division by zero.
    const Size offset(sx != 0 ? delta.x / sx : 0, sy != 0 ? delta.y / sy : 0);
    const int textOpacity = label_->getOpacity();
    // A shadow of 64 under a text of 128 gives 64 * 255 / 128 = 127, which shows as about 64 once
    // the text's opacity is applied. The cap keeps the shadow from showing stronger than the text,
    // and a text at 0 skips the division.
    const int alpha = textOpacity > 0 ? std::min(255, opacity_ * 255 / textOpacity) : 0;
    label_->enableShadow(
        offset, stage::Color4B{color_.r, color_.g, color_.b, static_cast<std::uint8_t>(alpha)});
}

// --- styled label ---

StyledLabelTTF* StyledLabelTTF::labelWithString(const std::string& text,
                                                const StyleType::FontStyle& style) {
    return stage::createWithInit<StyledLabelTTF>(
        static_cast<bool (StyledLabelTTF::*)(const std::string&, const StyleType::FontStyle&)>(
            &StyledLabelTTF::initWithString),
        text, style);
}

bool StyledLabelTTF::initWithString(const std::string& text, const StyleType::FontStyle& style) {
    if (!Node::init()) return false;
    style_ = style;
    stage::LabelTTF* label = nullptr;
    // A fitting style also makes its label without a box, so the text is not wrapped and refit can
    // measure its full width. Only the wrapped case passes the alignment on.
    if (!style.hasBox() || style.fitToBox) {
        label = stage::LabelTTF::create(text, style.font, style.fontSize);
    } else {
        label =
            stage::LabelTTF::create(text, style.font, style.fontSize, style.dimensions,
                                    alignment(style.hAlignment), stage::VerticalTextAlignment::Top);
    }
    if (!label) {
        stage::log("StyledLabelTTF: no label for font %s", style.font.c_str());
        return false;
    }
    label_ = label;
    label_->setColor(style.textColor);
    label_->setPosition(kTextOrigin);
    addChild(label_, 1);
    if (style.hasShadow()) {
        shadow_ = TextShadow::createFor(label_);
        shadow_->setAnchorPoint(label_->getAnchorPoint());
        shadow_->setColor(style.shadowColor);
        shadow_->setPosition(kTextOrigin + style.shadowOffset);
        addChild(shadow_, 0);
    }
    color_ = style.textColor;
    // The anti-alias flag asks for linear filtering; the software backend
    // always samples smoothly, so it changes nothing here.
    refit();
    return true;
}

float StyledLabelTTF::boundingBoxScale(const Size& size, const Size& box) const {
    if (!style_.hasBox()) return 1;
    const float halfW = size.width / 2, halfH = size.height / 2;
    // An empty text has nothing to shrink.
    const float a = halfW > 0 ? std::min(1.0f, box.width / halfW) : 1.0f;
    const float b = halfH > 0 ? std::min(1.0f, box.height / halfH) : 1.0f;
    // One factor serves both axes, so the letters keep their proportions. In a 65 by 40 box, a
    // text of 200 by 20 gives a = 65 / 100 = 0.65 and b = 1, hence 0.65; a text of 100 by 20 stays
    // at 1.
    return (a < 1 || b < 1) ? std::min(a, b) : 1.0f;
}

void StyledLabelTTF::refit() {
    if (style_.fitToBox) {
        const float s = boundingBoxScale(label_->getContentSize(), style_.dimensions);
        label_->setScale(s);
        if (shadow_) shadow_->setScale(s);
    }
    // TextShadow does not override setScale, and its offset depends on the label's scale, so this
    // call has to follow the scaling.
    if (shadow_) shadow_->sync();
    setContentSize(label_->getContentSize());
}

void StyledLabelTTF::setString(const std::string& text) {
    if (!label_) return;
    label_->setString(text);
    refit();
}

const std::string& StyledLabelTTF::getString() const {
    static const std::string empty;
    return label_ ? label_->getString() : empty;
}

void StyledLabelTTF::setColor(const Color3B& color) {
    Node::setColor(color);
    if (label_) label_->setColor(color);
}

const Color3B& StyledLabelTTF::getColor() const {
    return label_ ? label_->getColor() : color_;
}

void StyledLabelTTF::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    // Label before shadow: the shadow's setter divides by the label's opacity and would otherwise
    // use the old one. With both equal and above 0 the alpha comes out as 255, so the shadow fades
    // along with the text.
    if (label_) label_->setOpacity(opacity);
    if (shadow_) shadow_->setOpacity(opacity);
}

void StyledLabelTTF::setIsVisible(bool visible) {
    if (label_) label_->setVisible(visible);
    if (shadow_) shadow_->setVisible(visible);
}

void StyledLabelTTF::setAnchorPoint(const Point& anchor) {
    Node::setAnchorPoint(anchor);
    if (label_) label_->setAnchorPoint(Point());
    if (shadow_) shadow_->setAnchorPoint(Point());
}

// --- with icon ---

StyledLabelTTFWithIcon* StyledLabelTTFWithIcon::labelWithString(const std::string& text,
                                                                const StyleType::IconStyle& style) {
    // The class brings in the base's initWithString beside its own, so the cast says which
    // overload is meant.
    return stage::createWithInit<StyledLabelTTFWithIcon>(
        static_cast<bool (StyledLabelTTFWithIcon::*)(const std::string&,
                                                     const StyleType::IconStyle&)>(
            &StyledLabelTTFWithIcon::initWithString),
        text, style);
}

bool StyledLabelTTFWithIcon::initWithString(const std::string& text,
                                            const StyleType::IconStyle& style) {
    if (!StyledLabelTTF::initWithString(text, style.font)) return false;
    iconName_ = style.icon;
    iconPosition_ = style.iconPosition;
    verticalAlignment_ = style.verticalAlignment;
    spacing_ = style.spacing;
    icon_ = stage::Sprite::createWithSpriteFrameName(iconName_);
    // A missing icon does not fail the init: the text remains, but calculateSize returns zero and
    // positionItems leaves the label where the base put it.
    if (icon_) {
        addChild(icon_, 1);
    } else {
        stage::log("StyledLabelTTFWithIcon: no icon %s", iconName_.c_str());
    }
    setContentSize(calculateSize());
    positionItems();
    return true;
}

Size StyledLabelTTFWithIcon::textSize() const {
    if (!label_) return Size();
    const Size s = label_->getContentSize();
    return Size(s.width * label_->getScaleX(), s.height * label_->getScaleY());
}

Size StyledLabelTTFWithIcon::calculateSize() const {
    if (!label_ || !icon_) return Size();
    const Size text = textSize();
    const Size icon = icon_->getContentSize();
    float width = 0;
    switch (iconPosition_) {
        case StyleType::kIconLeft:
        case StyleType::kIconRight:
            width = text.width + icon.width + spacing_;
            break;
        case StyleType::kIconCentred:
            width = std::max(text.width, icon.width);
            break;
        default:
            width = 0;
            break;
    }
    return Size(width, std::max(text.height, icon.height));
}

void StyledLabelTTFWithIcon::positionItems() {
    if (!label_ || !icon_) return;
    const Size size = calculateSize();
    const Size text = textSize();
    const Size icon = icon_->getContentSize();
    float textY = 0, iconY = 0;
    // Heights count up from the bottom of the row, so kVAlignBottom needs no case and both stay at
    // 0. In a row 20 high, the middle code puts a text 16 high at 0.1 * 4 = 0.4 and an icon 20
    // high at 0.
    switch (verticalAlignment_) {
        case StyleType::kVAlignTop:
            textY = size.height - text.height;
            iconY = size.height - icon.height;
            break;
        case StyleType::kVAlignMiddle:
            textY = 0.1f * (size.height - text.height);
            iconY = 0.5f * (size.height - icon.height);
            break;
        default:
            break;
    }
    Point textAt;
    if (iconPosition_ == StyleType::kIconLeft) {
        icon_->setPosition(0, iconY);
        textAt = Point(icon.width + spacing_, textY);
    } else if (iconPosition_ == StyleType::kIconCentred) {
        icon_->setPosition(size.width / 2, iconY);
        textAt = Point(size.width / 2, textY);
    } else {
        textAt = Point(0, textY);
        icon_->setPosition(text.width + spacing_, iconY);
    }
    // The label moves first because the shadow's setter measures its offset from the label's
    // current position.
    label_->setPosition(textAt);
    if (shadow_) shadow_->setPosition(textAt + style_.shadowOffset);
}

void StyledLabelTTFWithIcon::setString(const std::string& text) {
    StyledLabelTTF::setString(text);
    // The base's refit has just set the size to that of the text alone, so the row's size has to
    // be set again after it.
    setContentSize(calculateSize());
}

void StyledLabelTTFWithIcon::setAnchorPoint(const Point& anchor) {
    StyledLabelTTF::setAnchorPoint(anchor);
    if (icon_) icon_->setAnchorPoint(Point());
}

void StyledLabelTTFWithIcon::setOpacity(std::uint8_t opacity) {
    StyledLabelTTF::setOpacity(opacity);
    if (icon_) icon_->setOpacity(opacity);
}

void StyledLabelTTFWithIcon::setIsVisible(bool visible) {
    StyledLabelTTF::setIsVisible(visible);
    if (icon_) icon_->setVisible(visible);
}
