/*
 * Builds keyboard keys out of a label and three state pictures, and keeps their marks as tagged
 * children. Both factories run initWithLook, which stores the pictures and then lays the key out
 * to the size of its pressed one. Highlight, bomb and enabled state change separately and reset
 * puts them back together, while the incorrect mark has its own removal. A power key adds a price
 * label that follows the enabled state.
 */
#include "screen/LetterTile.h"

#include "core/Action.h"
#include "core/Sprite.h"
#include "screen/ScreenArt.h"
#include "ui/ReflectionScaleSprite.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr stage::Color3B kHighlightTint{50, 255, 50};
constexpr stage::Color3B kNoTint{255, 255, 255};
constexpr std::uint8_t kShadowOpacity = 102;
constexpr std::uint8_t kDimmedCost = 100;

}  // namespace

stage::Scale9Sprite* keyPicture(const std::string& frame) {
    if (!frame.empty() && ScreenArt::hasFrame(frame)) {
        if (auto* picture = ReflectionScaleSprite::createWithSpriteFrameName(frame)) return picture;
    }
    return stage::Scale9Sprite::create();
}

// The content size gives the height, but a mirrored picture's width comes from its half: a half 40
// wide counts as 80. A null picture gives an empty size, which needsLayout takes as nothing to
// fit.
stage::Size pictureSize(stage::Scale9Sprite* picture) {
    if (!picture) return stage::Size();
    stage::Size size = picture->getContentSize();
    if (auto* mirror = dynamic_cast<ReflectionScaleSprite*>(picture)) {
        size.width = 2 * mirror->getSpriteWidth();
    }
    return size;
}

LetterTile* LetterTile::letterWithValue(const std::string& letter) {
    return letterWithValue(letter, false);
}

LetterTile* LetterTile::letterWithValue(const std::string& letter, bool customStyle) {
    auto* tile = new LetterTile();
    if (!tile->initWithValue(letter, customStyle)) {
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

bool LetterTile::initWithValue(const std::string& letter, bool customStyle) {
    letterValue_ = letter;
    if (customStyle) {
        // The typing look shares one picture between pressed and disabled; the yellow look has a
        // separate one for disabled.
        return initWithLook(letter, "ugc_keyboard_letter_01_up.png",
                            "ugc_keyboard_letter_01_down.png", "ugc_keyboard_letter_01_down.png");
    }
    return initWithLook(letter, "keyboard_button_yellow_up.png", "keyboard_button_yellow_down.png",
                        "keyboard_button_yellow_used_down.png");
}

bool LetterTile::initWithLook(const std::string& title, const std::string& normal,
                              const std::string& pressed, const std::string& disabled) {
    const StyleType::FontStyle& style = Styles::fontStyle(StyleRole::KeyLetter);
    StyledLabelTTF* label = StyledLabelTTF::labelWithString(ScreenArt::validUtf8(title), style);
    if (!label) return false;
    if (TextShadow* shadow = label->getTextShadow()) shadow->setOpacity(kShadowOpacity);
    stage::Scale9Sprite* up = keyPicture(normal);
    if (!initWithLabelAndBackgroundSprite(label, up)) return false;
    label_ = label;
    // These are plain pointers without a retain: the key's children keep the pictures alive.
    normalBackground_ = up;
    pressedBackground_ = keyPicture(pressed);
    disabledBackground_ = keyPicture(disabled);
    setAdjustBackgroundImage(false);
    setZoomOnTouchDown(false);
    setTitleColorForState(style.textColor, stage::kControlStateNormal);
    setBackgroundSpriteForState(pressedBackground_, stage::kControlStateHighlighted);
    setBackgroundSpriteForState(disabledBackground_, stage::kControlStateDisabled);
    isPowerUp_ = false;
    isHighlight_ = false;
    hasBomb_ = false;
    // The layout has to run again here, because needsLayout leaves the base class's result alone
    // until pressedBackground_ is set.
    needsLayout();
    return true;
}

// Lets the base class lay out first, then overrides its size and positions. With a pressed picture
// of 80 by 60 the key becomes 80 by 60 and its title and background centre on (40, 30). A key
// whose pressed picture is empty keeps the base layout.
void LetterTile::needsLayout() {
    ReflectionControlButton::needsLayout();
    if (!pressedBackground_) return;
    const stage::Size size = pictureSize(pressedBackground_);
    if (size.width <= 0 || size.height <= 0) return;
    Node::setContentSize(size);
    const stage::Point centre(size.width / 2, size.height / 2);
    if (titleLabel_) titleLabel_->setPosition(centre + getTitleOffset());
    if (backgroundSprite_) backgroundSprite_->setPosition(centre);
    // The bomb mark is centred again because the size may have changed; the incorrect mark sits at
    // a fixed point and needs no move.
    for (int tag : {kBombTag}) {
        if (stage::Node* mark = getChildByTag(tag)) mark->setPosition(centre);
    }
}

void LetterTile::highlightTile(bool highlight) {
    isHighlight_ = highlight;
    // The tint goes on the normal picture alone, so the pressed and disabled looks do not show the
    // highlight.
    if (normalBackground_) normalBackground_->setColor(highlight ? kHighlightTint : kNoTint);
}

void LetterTile::showBombSetOnTile() {
    hasBomb_ = true;
    // A second call finds the mark in place and adds no other.
    if (getChildByTag(kBombTag)) return;
    stage::Sprite* mark = ScreenArt::sprite("keyboard_button_bomb_chosen.png");
    const stage::Size size = getContentSize();
    mark->setPosition(size.width / 2, size.height / 2);
    addChild(mark, 2, kBombTag);
}

void LetterTile::removeBombOnTile() {
    if (!hasBomb_) return;
    hasBomb_ = false;
    removeChildByTag(kBombTag, true);
}

void LetterTile::markIncorrect() {
    if (getChildByTag(kIncorrectTag)) return;
    stage::Sprite* mark = ScreenArt::sprite("result_no.png");
    mark->setPosition(20, 20);
    addChild(mark, 1, kIncorrectTag);
}

void LetterTile::removeIncorrect() {
    removeChildByTag(kIncorrectTag, true);
}

void LetterTile::reset() {
    if (isHighlight_) highlightTile(false);
    if (hasBomb_) removeBombOnTile();
    // The call is virtual, so resetting a power key also brings its price back to full opacity.
    setEnabled(true);
}

void LetterTile::setEnabled(bool enabled) {
    ReflectionControlButton::setEnabled(enabled);
}

PowerLetterTile* PowerLetterTile::letterWithValue(const std::string& letter) {
    auto* tile = new PowerLetterTile();
    if (!tile->initPowerWithValue(letter)) {
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

bool PowerLetterTile::initPowerWithValue(const std::string& letter) {
    if (!initWithValue(letter, false)) return false;
    setIsPowerUp(true);
    cost_ = 0;
    return true;
}

// Sets the text alone; cost_ is kept separately through setCost. The earlier label goes first, so
// two prices cannot overlap.
void PowerLetterTile::addCostLabel(const std::string& text) {
    removeChildByTag(kCostTag, true);
    StyledLabelTTFWithIcon* cost =
        StyledLabelTTFWithIcon::labelWithString(text, Styles::iconStyle(StyleRole::Cost));
    if (!cost) return;
    const stage::Size size = getContentSize();
    // On a key of 80 by 60 this is (16, -18), below the key's bottom edge.
    cost->setPosition(0.2f * size.width, -0.2f * size.height - 6);
    // The key may have been disabled before it got a price, so the opacity starts from the present
    // state.
    cost->setOpacity(isEnabled() ? 255 : kDimmedCost);
    addChild(cost, 30, kCostTag);
}

void PowerLetterTile::setEnabled(bool enabled) {
    LetterTile::setEnabled(enabled);
    if (stage::Node* cost = getChildByTag(kCostTag)) cost->setOpacity(enabled ? 255 : kDimmedCost);
}
