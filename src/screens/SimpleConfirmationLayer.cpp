/*
 * Builds a modal dialog in two forms, a titled message and a purchase question, and turns presses
 * on its buttons into a callback and a dismissal. The message form starts with a single OK button;
 * its factory then fills in the texts, the callback and the two-button flag, and
 * tryUpdatingButtons() reshapes the row into Cancel and OK. The purchase form makes both buttons
 * at once. To close, the dialog asks the scene that holds it, or removes itself when that scene
 * holds another dialog or none. The callback is used up by its first run.
 */
#include "screens/SimpleConfirmationLayer.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screens/PrizesScene.h"
#include "ui/Create.h"
#include "ui/ReflectionControlButton.h"
#include "ui/ReflectionImageNode.h"
#include "ui/ReflectionScaleSprite.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

constexpr const char* kGreenUp = "footer_button_green_up.png";
constexpr const char* kGreenDown = "footer_button_green_down.png";
constexpr const char* kCancelUp = "powerup_button_cancel_up.png";
constexpr const char* kCancelDown = "powerup_button_cancel_down.png";
constexpr const char* kOkayUp = "powerup_button_okay_up.png";
constexpr const char* kOkayDown = "powerup_button_okay_down.png";
constexpr int kBackgroundZ = 0;
constexpr int kPartsZ = 1;

const stage::Color3B kWhite{255, 255, 255};

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// The green footer picture is the left half of a symmetric one; the Cancel
// and OK pictures are whole.
stage::Scale9Sprite* buttonPicture(const std::string& name) {
    if (name == kGreenUp || name == kGreenDown)
        return ReflectionScaleSprite::createWithSpriteFrameName(name);
    return stage::Scale9Sprite::createWithSpriteFrameName(name);
}

StyleType::FontStyle buttonStyle() {
    StyleType::FontStyle style = Styles::fontStyle(StyleRole::DialogButton);
    // Changes a local copy, so other users of the DialogButton style keep the style's own colour.
    style.textColor = kWhite;
    return style;
}

StyleType::FontStyle textStyle() {
    StyleType::FontStyle style = Styles::fontStyle(StyleRole::DialogText);
    // The message wraps in the dialog's box unless the style fixes one.
    if (!style.hasBox()) {
        style.dimensions = stage::Size(SimpleConfirmationLayer::kTextBoxWidth,
                                       SimpleConfirmationLayer::kTextBoxHeight);
    }
    return style;
}

}  // namespace

SimpleConfirmationLayer* SimpleConfirmationLayer::node() {
    return createInitialised<SimpleConfirmationLayer>(
        [](SimpleConfirmationLayer& l) { return l.init(); });
}

SimpleConfirmationLayer* SimpleConfirmationLayer::simpleConfirmationLayerWithTitleAndContent(
    const std::string& title, const std::string& text) {
    return simpleConfirmationLayerWithTitleAndContent(title, text, nullptr, false);
}

SimpleConfirmationLayer* SimpleConfirmationLayer::simpleConfirmationLayerWithTitleAndContent(
    const std::string& title, const std::string& text, Callback callback) {
    return simpleConfirmationLayerWithTitleAndContent(title, text, std::move(callback), false);
}

SimpleConfirmationLayer* SimpleConfirmationLayer::simpleConfirmationLayerWithTitleAndContent(
    const std::string& title, const std::string& text, Callback callback, bool twoButtons) {
    SimpleConfirmationLayer* layer = node();
    if (!layer) return nullptr;
    if (layer->titleLabel_) layer->titleLabel_->setString(title);
    if (layer->descriptionLabel_) layer->descriptionLabel_->setString(text);
    layer->setCallback(std::move(callback));
    // Only sets the flag. The layer keeps its single OK button until tryUpdatingButtons() is
    // called, which has to happen after this.
    layer->setWithTwoButtons(twoButtons);
    return layer;
}

SimpleConfirmationLayer* SimpleConfirmationLayer::simpleConfirmationLayerConfirmPurchase(
    stage::Node* node, const std::string& text, Callback callback, int cost) {
    // The lambda takes the arguments by reference and moves the callback out, so it is good for
    // one run, made before this call returns.
    return createInitialised<SimpleConfirmationLayer>([&](SimpleConfirmationLayer& l) {
        return l.initAsConfirmPurchase(node, text, std::move(callback), cost);
    });
}

SimpleConfirmationLayer::~SimpleConfirmationLayer() = default;

bool SimpleConfirmationLayer::initBase() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    // Both init paths read this size back to centre their parts, so it has to be set before they
    // go on.
    setContentSize(win);
    if (auto* bg = ReflectionImageNode::createWithSpriteFrameName(kBackground)) {
        bg->setPosition(win.width / 2, kBackgroundY);
        addChild(bg, kBackgroundZ);
    }
    return true;
}

bool SimpleConfirmationLayer::init() {
    if (!initBase()) return false;
    const float w = getContentSize().width;
    // Made with empty text because init() takes no arguments; the factory sets the strings
    // afterwards. A label that can't be made is skipped and the dialog still opens, which is why
    // the factory tests both pointers.
    titleLabel_ = StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::DialogTitle));
    if (titleLabel_) {
        titleLabel_->setPosition(w / 2, kTitleY);
        addChild(titleLabel_, kPartsZ);
    }
    descriptionLabel_ = StyledLabelTTF::labelWithString("", textStyle());
    if (descriptionLabel_) {
        descriptionLabel_->setPosition(w / 2, kTextY);
        addChild(descriptionLabel_, kPartsZ);
    }
    // The single button reads OK but is kept as cancelButton_ and runs pressedCancel(), which
    // closes the dialog or hands over to the callback. yesButton_ stays null while there is one
    // button.
    cancelButton_ =
        makeButton("OK", kGreenUp, kGreenDown, w / 2, &SimpleConfirmationLayer::pressedCancel);
    return true;
}

// Doesn't go through init(), so this form has no title label and getTitleLabel() returns null. A
// null node just leaves the picture out.
bool SimpleConfirmationLayer::initAsConfirmPurchase(stage::Node* node, const std::string& text,
                                                    Callback callback, int cost) {
    if (!initBase()) return false;
    const float w = getContentSize().width;
    if (node) {
        node->setPosition(w / 2, kPurchaseNodeY);
        addChild(node, kPartsZ);
    }
    descriptionLabel_ = StyledLabelTTF::labelWithString(text, textStyle());
    if (descriptionLabel_) {
        descriptionLabel_->setPosition(w / 2, kPurchaseTextY);
        addChild(descriptionLabel_, kPartsZ);
    }
    if (auto* price = StyledLabelTTFWithIcon::labelWithString(
            std::to_string(cost), Styles::iconStyle(StyleRole::DialogPrice))) {
        // With the anchor on the left edge, x has to step back by half the width to centre the
        // price. In a window 320 wide, a price 60 wide starts at 130 and ends at 190.
        price->setAnchorPoint(stage::Point(0, 0.5f));
        price->setPosition(w / 2 - price->getContentSize().width / 2, kPriceY);
        addChild(price, kPartsZ);
    }
    // The pair sits evenly about the middle: in a window 320 wide, Cancel is at 104 and OK at 216.
    cancelButton_ = makeButton("CancelBtnUpper", kCancelUp, kCancelDown, w / 2 - kButtonOffset,
                               &SimpleConfirmationLayer::pressedCancel);
    yesButton_ = makeButton("OK", kOkayUp, kOkayDown, w / 2 + kButtonOffset,
                            &SimpleConfirmationLayer::pressedYes);
    callback_ = std::move(callback);
    withTwoButtons_ = true;
    // Marks the pair as done, so a later tryUpdatingButtons() returns early instead of adding a
    // second OK on top of this one.
    buttonsUpdated_ = true;
    return true;
}

// Returns null when the title, the normal picture or the button itself can't be made, and the
// dialog then goes without that button. A missing pressed picture only costs the highlighted look.
ReflectionControlButton* SimpleConfirmationLayer::makeButton(
    const std::string& titleKey, const std::string& up, const std::string& down, float x,
    void (SimpleConfirmationLayer::*action)()) {
    auto* label = StyledLabelTTF::labelWithString(localized(titleKey), buttonStyle());
    stage::Scale9Sprite* background = buttonPicture(up);
    if (!label || !background) {
        stage::log("SimpleConfirmationLayer: no button %s", titleKey.c_str());
        return nullptr;
    }
    auto* button = ReflectionControlButton::create(label, background);
    if (!button) return nullptr;
    if (stage::Scale9Sprite* pressed = buttonPicture(down))
        button->setBackgroundSpriteForState(pressed, stage::kControlStateHighlighted);
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(false);
    // Set for both states so that the title stays white while the button is held down.
    button->setTitleColorForState(kWhite, stage::kControlStateNormal);
    button->setTitleColorForState(kWhite, stage::kControlStateHighlighted);
    button->setTouchPriority(TouchPriority::DialogButton);
    button->setPosition(x, kButtonY);
    // The handler holds a plain pointer to the dialog. The button is the dialog's child, so a
    // counted reference here would make the two keep each other alive.
    button->addHandlerForControlEvents(
        [this, action](stage::Control*, unsigned int) { (this->*action)(); },
        stage::kControlEventTouchUpInside);
    addChild(button, kPartsZ);
    return button;
}

// Changes the look only; the button keeps the handler it was made with. For cancelButton_ that is
// pressedCancel(), which serves both layouts by checking withTwoButtons_ at the time of the press.
void SimpleConfirmationLayer::restyleButton(ReflectionControlButton* button,
                                            const std::string& titleKey, const std::string& up,
                                            const std::string& down) {
    const std::string title = localized(titleKey);
    for (stage::ControlState state : {stage::kControlStateNormal, stage::kControlStateHighlighted,
                                      stage::kControlStateDisabled})
        button->setTitleForState(title, state);
    if (stage::Scale9Sprite* normal = buttonPicture(up))
        button->setBackgroundSpriteForState(normal, stage::kControlStateNormal);
    if (stage::Scale9Sprite* pressed = buttonPicture(down))
        button->setBackgroundSpriteForState(pressed, stage::kControlStateHighlighted);
}

void SimpleConfirmationLayer::tryUpdatingButtons() {
    // A one-button dialog leaves here with buttonsUpdated_ still false, so a call made too early
    // doesn't use up the change.
    if (!withTwoButtons_ || buttonsUpdated_) return;
    buttonsUpdated_ = true;
    const float w = getContentSize().width;
    if (cancelButton_) {
        cancelButton_->setPosition(w / 2 - kButtonOffset, kButtonY);
        restyleButton(cancelButton_, "CancelBtnUpper", kCancelUp, kCancelDown);
    }
    yesButton_ = makeButton("OK", kOkayUp, kOkayDown, w / 2 + kButtonOffset,
                            &SimpleConfirmationLayer::pressedYes);
}

void SimpleConfirmationLayer::dismissByScene() {
    if (isPrizesScene_) {
        PrizesScene* store = PrizesScene::current();
        // The store may already hold a newer dialog. Asking it to dismiss would then close that
        // one, so this layer takes itself out instead. The game scene below gets the same test.
        if (store && store->getSimpleConfirmationLayer() == this) {
            store->dismissSimpleConfirmationLayer();
        } else {
            removeFromParentAndCleanup(true);
        }
        return;
    }
    SceneController* controller = SceneController::sharedController();
    GameScene* scene = controller ? controller->getGameScene() : nullptr;
    if (scene && scene->getSimpleConfirmationLayer() == this) {
        scene->dismissSimpleConfirmationLayer();
    } else {
        removeFromParentAndCleanup(true);
    }
}

void SimpleConfirmationLayer::runCallback() {
    if (!callback_) return;
    stage::RefPtr<SimpleConfirmationLayer> keep(this);
    Callback callback = std::move(callback_);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly. This
    // comes before the call, so another press during the callback or after it finds nothing to
    // run.
    callback_ = nullptr;
    callback();
}

void SimpleConfirmationLayer::pressedYes() {
    // The dismissal may drop the last reference to this layer, and runCallback() still reads its
    // members afterwards.
    stage::RefPtr<SimpleConfirmationLayer> keep(this);
    if (callback_) {
        // Dismissed first, while this is still the scene's current dialog; the callback may open
        // another one that takes its place.
        dismissByScene();
        runCallback();
    }
    TOVIBridgeCpp::playSound(kYesSound);
}

void SimpleConfirmationLayer::pressedCancel() {
    stage::RefPtr<SimpleConfirmationLayer> keep(this);
    // With a single button this is the confirmation, so the callback runs here. With two buttons
    // it is a refusal: the dialog closes and the callback is left unrun.
    if (!withTwoButtons_ && callback_) {
        // The call-back decides what closes the dialog.
        runCallback();
    } else {
        dismissByScene();
    }
    TOVIBridgeCpp::playSound(kCancelSound);
}

bool SimpleConfirmationLayer::onTouchBegan(stage::Touch*) {
    return true;
}

void SimpleConfirmationLayer::registerWithTouchDispatcher() {
    // Set before the base call, which does the registering. The buttons use DialogButton, which
    // has to be served ahead of this priority because onTouchBegan() claims whatever reaches the
    // layer.
    touchPriority_ = TouchPriority::DialogLayer;
    Layer::registerWithTouchDispatcher();
}
