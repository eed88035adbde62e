/*
 * Keeps the hint of a custom phrase and shows it in two labels, one on the bar and one in the
 * bubble. Typed and deleted letters both end in setString, which refreshes the labels and stores
 * the text. A tap on the bar leads to setHintTypingMode, which changes the game's play state,
 * shows the bubble and retitles the submit key on the scene's typing keyboard. The methods use the
 * labels and pictures without checking them, so init must have succeeded first.
 */
#include "screen/HintEditLayer.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Control.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

constexpr float kMaxHintWidth = 280;

GameScene* gameScene() {
    return SceneController::sharedController()->getGameScene();
}

// The submit key of the scene's typing keyboard, none without one.
stage::ControlButton* submitKey() {
    GameScene* scene = gameScene();
    KeyboardLayer* typing = scene ? scene->getTypingKeyboardLayer() : nullptr;
    stage::Node* keys = typing ? typing->getKeyboardNode() : nullptr;
    // The cast also gives null when the tagged child is not a button, so callers have one case to
    // check.
    return keys ? dynamic_cast<stage::ControlButton*>(
                      keys->getChildByTag(KeyboardLayer::kSubmitKeyTag))
                : nullptr;
}

}  // namespace

HintEditLayer* HintEditLayer::node() {
    return stage::createWithInit<HintEditLayer>(&HintEditLayer::init);
}

// Gives back the references taken by the setters. Those held by the node tree are separate.
HintEditLayer::~HintEditLayer() {
    stage::safeRelease(hintBackground_);
    stage::safeRelease(hintLabel_);
    stage::safeRelease(bubbleLabel_);
    stage::safeRelease(bubbleSprite_);
}

// Like the other three setters, this swaps only the held reference. It neither adds the new node
// to the layer nor removes the old one; init does the adding itself.
void HintEditLayer::setHintBackground(stage::Node* node) {
    stage::assignRetained(hintBackground_, node);
}

void HintEditLayer::setHintLabel(StyledLabelTTF* label) {
    stage::assignRetained(hintLabel_, label);
}

void HintEditLayer::setBubbleLabel(StyledLabelTTF* label) {
    stage::assignRetained(bubbleLabel_, label);
}

void HintEditLayer::setBubbleSprite(stage::Node* node) {
    stage::assignRetained(bubbleSprite_, node);
}

bool HintEditLayer::init() {
    if (!stage::Layer::init()) return false;
    setContentSize(stage::Director::sharedDirector()->getWinSize());
    setHintBackground(ScreenArt::mirrorImage("hint_bg.png"));
    addChild(hintBackground_, 1);
    setHintLabel(StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::HintEdit)));
    setBubbleLabel(StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::Bubble)));
    // setString uses both labels unchecked, so the layer is refused without them.
    if (!hintLabel_ || !bubbleLabel_) return false;
    hintLabel_->setPosition(0, 0);
    addChild(hintLabel_, 2);
    setBubbleSprite(ScreenArt::mirrorImage("ugc_popup_bg.png"));
    bubbleSprite_->setPosition(0, 75);
    // Centred in the bubble however many lines the hint takes.
    if (stage::LabelTTF* text = bubbleLabel_->getTextLabel())
        text->setVerticalAlignment(stage::VerticalTextAlignment::Center);
    bubbleLabel_->setAnchorPoint(stage::Point(0.5f, 0.5f));
    bubbleLabel_->setPosition(0, 4);
    // As a child of the bubble the label hides with it, so setHintTypingMode needs to switch only
    // the bubble.
    bubbleSprite_->addChild(bubbleLabel_, 1);
    addChild(bubbleSprite_, 3);
    // Until setHintCustomizable(true) is called, onTouchBegan turns every touch away.
    hintCustomizable_ = false;
    setTouchEnabled(true);
    return true;
}

void HintEditLayer::registerWithTouchDispatcher() {
    // Both fields are set ahead of the base call so that the registration can use them.
    touchPriority_ = TouchPriority::HintEditLayer;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}

void HintEditLayer::setString(const std::string& text) {
    const std::string shown = ScreenArt::validUtf8(text);
    hintLabel_->setString(shown);
    bubbleLabel_->setString(shown);
    // Back to full size first, or a short hint would keep the scale of a longer one before it. A
    // text 350 wide then gets 280 / 350 = 0.8.
    hintLabel_->setScale(1);
    const float width = hintLabel_->getContentSize().width;
    if (width > kMaxHintWidth) hintLabel_->setScale(kMaxHintWidth / width);
    // The text is kept as passed, not the cleaned copy, so the byte limit and deletion work on the
    // real hint.
    hint_ = text;
}

void HintEditLayer::setHintTypingMode(bool typing) {
    GameController::sharedGame()->setPlayState(typing ? PlayStateTypingCustomHint
                                                      : PlayStateTypingCustomPhrase);
    bubbleSprite_->setVisible(typing);
    if (stage::ControlButton* submit = submitKey()) {
        const std::string title = ScreenArt::validUtf8(
            TOVIBridgeCpp::getLocalizationOverrideFor(typing ? "OK" : "SubmitBtnUpper"));
        // Both states get the title, or the old one would show while the key is held down.
        submit->setTitleForState(title, stage::kControlStateNormal);
        submit->setTitleForState(title, stage::kControlStateHighlighted);
    }
}

void HintEditLayer::addLetterToHint(const std::string& letter) {
    // Whole characters only: a two-byte letter that would end past the limit
    // is refused rather than cut.
    if (letter.empty() || hint_.size() + letter.size() > kMaxHintBytes) return;
    setString(hint_ + letter);
}

void HintEditLayer::deleteLetterFromHint() {
    if (hint_.empty()) return;
    // One byte less may fall inside the last character, so the cut moves to a character boundary:
    // "N" plus a two-byte letter is 3 bytes, the cut is asked for at 2, and "N" remains.
    setString(movetext::cutAtCharacterBoundary(hint_, hint_.size() - 1));
}

bool HintEditLayer::onTouchBegan(stage::Touch* touch) {
    if (!hintCustomizable_ || !touch || !isVisible()) return false;
    // The bar's bounding box is in this layer's space, so the touch is converted to the same space
    // before the test.
    return hintBackground_->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

// Where the finger lifts is not checked, so a touch begun on the bar counts even if it slid off.
// Nothing happens when the hint is already being typed.
void HintEditLayer::onTouchEnded(stage::Touch*) {
    if (GameController::sharedGame()->getPlayState() == PlayStateTypingCustomHint) return;
    setHintTypingMode(true);
    if (GameScene* scene = gameScene()) scene->showMessageWithText(kBackToHintText);
}
