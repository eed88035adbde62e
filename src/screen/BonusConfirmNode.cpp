/*
 * Shows a footer with two buttons and passes whichever is pressed first to the GameController.
 * Both buttons come from makeButton, which sets up their look, touch settings and handler, and
 * init succeeds only if both exist. Each press goes through takePress, which disables the pair
 * before any game code runs, so a quick second tap on either button has no effect.
 */
#include "screen/BonusConfirmNode.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "game/GameController.h"
#include "screen/ScreenArt.h"
#include "ui/ReflectionControlButton.h"
#include "ui/ReflectionScaleSprite.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

// Measured from the node's origin: OK sits at -80 and Play again at 80, so their positions are 160
// apart.
constexpr float kButtonOffsetX = 80;
constexpr float kButtonY = 4;
constexpr int kBackgroundZ = 0;
constexpr int kButtonZ = 1;
const stage::Color3B kWhite{255, 255, 255};

}  // namespace

BonusConfirmNode* BonusConfirmNode::node() {
    return stage::createWithInit<BonusConfirmNode>(&BonusConfirmNode::init);
}

BonusConfirmNode::~BonusConfirmNode() {
    stage::safeRelease(okayButton_);
    stage::safeRelease(playAgainButton_);
}

bool BonusConfirmNode::init() {
    if (!stage::Node::init()) return false;
    addChild(ScreenArt::mirrorImage("footer_small_bg.png"), kBackgroundZ);
    stage::assignRetained(okayButton_,
                          makeButton("OK", "footer_button_red_up.png", "footer_button_red_down.png",
                                     -kButtonOffsetX, &BonusConfirmNode::pressedOkay));
    stage::assignRetained(
        playAgainButton_,
        makeButton("PlayAgain", "footer_button_green_up.png", "footer_button_green_down.png",
                   kButtonOffsetX, &BonusConfirmNode::pressedPlayAgain));
    // takePress uses both buttons without a null check, so a footer lacking either must not come
    // into use.
    return okayButton_ && playAgainButton_;
}

ReflectionControlButton* BonusConfirmNode::makeButton(const char* titleKey, const char* up,
                                                      const char* down, float x,
                                                      void (BonusConfirmNode::*action)()) {
    auto* label =
        StyledLabelTTF::labelWithString(TOVIBridgeCpp::getLocalizationOverrideFor(titleKey),
                                        Styles::fontStyle(StyleRole::FooterButton));
    ReflectionScaleSprite* background = ReflectionScaleSprite::createWithSpriteFrameName(up);
    // The label and the normal picture are required; the pressed picture further down is optional,
    // and without it the button simply gets no highlighted background of its own.
    if (!label || !background) {
        stage::log("BonusConfirmNode: no %s button", titleKey);
        return nullptr;
    }
    ReflectionControlButton* button = ReflectionControlButton::create(label, background);
    if (!button) return nullptr;
    if (ReflectionScaleSprite* pressed = ReflectionScaleSprite::createWithSpriteFrameName(down))
        button->setBackgroundSpriteForState(pressed, stage::kControlStateHighlighted);
    // Disabled is included because takePress disables both buttons while the footer may still be
    // on screen, and the titles should stay white then.
    for (stage::ControlState state : {stage::kControlStateNormal, stage::kControlStateHighlighted,
                                      stage::kControlStateDisabled})
        button->setTitleColorForState(kWhite, state);
    button->setTouchPriority(TouchPriority::BonusButton);
    button->setZoomOnTouchDown(false);
    button->setAdjustBackgroundImage(false);
    button->setPosition(x, kButtonY);
    button->addHandlerForControlEvents(
        [this, action](stage::Control*, unsigned int) { (this->*action)(); },
        stage::kControlEventTouchUpInside);
    addChild(button, kButtonZ);
    return button;
}

bool BonusConfirmNode::takePress() {
    // One disabled button is enough to refuse the press. Nothing in this class enables them again,
    // so a footer accepts a single press in its lifetime.
    if (!okayButton_->isEnabled() || !playAgainButton_->isEnabled()) return false;
    okayButton_->setEnabled(false);
    playAgainButton_->setEnabled(false);
    return true;
}

void BonusConfirmNode::pressedOkay() {
    // Checked before the controller is called, so leaving the finished turn cannot be requested
    // twice or after a rematch was chosen.
    if (!takePress()) return;
    GameController::sharedGame()->backButtonPressedFinishedTurn();
}

void BonusConfirmNode::pressedPlayAgain() {
    if (!takePress()) return;
    // The rematch may take the scene, and this footer with it, away.
    stage::RefPtr<BonusConfirmNode> keep(this);
    GameController::sharedGame()->playAgainPressed();
}
