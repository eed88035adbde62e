/*
 * Builds the two-button footer for a filled-in solve attempt and passes the player's choice to
 * GameController. init makes both buttons through footerButton, holds a retained pointer to each,
 * adds them as children and connects a touch-up-inside on each to pressedCancel or pressedSubmit.
 * Those two play the button sound and then call the controller, which decides what becomes of the
 * attempt; no state about it is kept here.
 */
#include "screen/SolveConfirmationLayer.h"

#include <string>

#include "bridge/TOVIBridgeCpp.h"
#include "game/GameController.h"
#include "screen/LetterTile.h"
#include "screen/ScreenArt.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr int kSoundButton = 41;
const stage::Color3B kWhite{255, 255, 255};

GameController* gc() {
    return GameController::sharedGame();
}

// A mirror push button with a white title in every state, no zoom.
stage::ControlButton* footerButton(const char* textKey, const char* up, const char* down) {
    const std::string text =
        ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor(textKey));
    StyledLabelTTF* label =
        StyledLabelTTF::labelWithString(text, Styles::fontStyle(StyleRole::FooterButton));
    // The label and the picture button can each fail to build. Null goes back to init, which then
    // fails as a whole instead of showing half a footer.
    if (!label) return nullptr;
    ReflectionControlButton* button = ReflectionControlButton::create(label, keyPicture(up));
    if (!button) return nullptr;
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(false);
    button->setBackgroundSpriteForState(keyPicture(down), stage::kControlStateHighlighted);
    for (auto state : {stage::kControlStateNormal, stage::kControlStateHighlighted,
                       stage::kControlStateDisabled})
        button->setTitleColorForState(kWhite, state);
    return button;
}

}  // namespace

SolveConfirmationLayer* SolveConfirmationLayer::create() {
    return stage::createWithInit<SolveConfirmationLayer>(&SolveConfirmationLayer::init);
}

SolveConfirmationLayer::~SolveConfirmationLayer() {
    stage::safeRelease(submitButton_);
    stage::safeRelease(cancelButton_);
}

void SolveConfirmationLayer::setSubmitButton(stage::ControlButton* button) {
    stage::assignRetained(submitButton_, button);
}

// Both buttons are made and checked before either is added, so neither is positioned or connected
// while the other is missing. They sit 80 points left and right of the layer's origin, Cancel at
// -80 and Submit at 80.
bool SolveConfirmationLayer::init() {
    if (!stage::Layer::init()) return false;
    setAnchorPoint(stage::Point(0.5f, 0.5f));
    addChild(ScreenArt::mirrorImage("footer_small_bg.png"), 0);

    stage::assignRetained(cancelButton_, footerButton("CancelBtnUpper", "footer_button_red_up.png",
                                                      "footer_button_red_down.png"));
    setSubmitButton(footerButton("SubmitBtnUpper", "footer_button_green_up.png",
                                 "footer_button_green_down.png"));
    if (!cancelButton_ || !submitButton_) return false;
    cancelButton_->setPosition(-80, 4);
    addChild(cancelButton_, 1);
    cancelButton_->addHandlerForControlEvents(
        [this](stage::Control*, unsigned int) { pressedCancel(); },
        stage::kControlEventTouchUpInside);
    submitButton_->setPosition(80, 4);
    addChild(submitButton_, 1);
    submitButton_->addHandlerForControlEvents(
        [this](stage::Control*, unsigned int) { pressedSubmit(); },
        stage::kControlEventTouchUpInside);
    return true;
}

void SolveConfirmationLayer::pressedSubmit() {
    // The controller may take this layer off the screen.
    stage::RefPtr<SolveConfirmationLayer> keep(this);
    gc()->playSound(kSoundButton);
    gc()->sendSolveAttempt();
}

void SolveConfirmationLayer::pressedCancel() {
    // In the tutorial the tap is dropped before the sound, so Cancel gives no sign of having been
    // pressed.
    if (gc()->getInTutorial()) return;
    // cancelSolveAttempt may remove this layer, just as in pressedSubmit; the reference lasts
    // until the handler returns.
    stage::RefPtr<SolveConfirmationLayer> keep(this);
    gc()->playSound(kSoundButton);
    gc()->cancelSolveAttempt();
}
