/*
 * Builds the bar of turn actions and keeps its buttons in step with the state of the turn. init
 * creates the spin, powerup, end and vowel buttons and the solve slider, places them and wires
 * each button to its press method. Those methods play a sound, pass the action to the game
 * controller or the game scene, and count the click. updateSpinLeft decides which buttons can be
 * used, from the spins left, the consonants left and the tutorial.
 */
#include "screen/SelectionLayer.h"

#include <string>

#include "bridge/TOVIBridgeCpp.h"
#include "core/Action.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screen/ScreenArt.h"
#include "screen/SolveSlider.h"

namespace {

constexpr int kSoundButton = 41;
constexpr int kSoundPowerup = 65;

GameController* gc() {
    return GameController::sharedGame();
}

// A missing frame gives an empty nine-patch here, not the checkered placeholder, because the
// buttons need a Scale9Sprite.
stage::Scale9Sprite* picture(const std::string& frame) {
    if (ScreenArt::hasFrame(frame)) {
        if (auto* p = stage::Scale9Sprite::createWithSpriteFrameName(frame)) return p;
    }
    return stage::Scale9Sprite::create();
}

// A nine-patch push button in its three pictures, no zoom, not fitted.
stage::ControlButton* actionButton(const char* up, const char* down, const char* disabled) {
    stage::ControlButton* button = stage::ControlButton::create(picture(up));
    if (!button) return nullptr;
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(false);
    button->setBackgroundSpriteForState(picture(down), stage::kControlStateHighlighted);
    button->setBackgroundSpriteForState(picture(disabled), stage::kControlStateDisabled);
    return button;
}

// The round is read when this runs, which in the press methods is after the game call has
// returned.
void track(const char* what) {
    TOVIBridgeCpp::tallyoCount("game_actions", "click", "menu",
                               "round_" + std::to_string(gc()->getCurrentRound()), "", what, "1",
                               "", false, 0);
}

void setShown(stage::ControlButton* button, bool enabled, bool visible) {
    if (!button) return;
    button->setEnabled(enabled);
    button->setVisible(visible);
}

}  // namespace

SelectionLayer* SelectionLayer::create() {
    return stage::createWithInit<SelectionLayer>(&SelectionLayer::init);
}

// Balances the references taken by the setters and, for the power button, by the explicit retain
// in init.
SelectionLayer::~SelectionLayer() {
    stage::safeRelease(spinButton_);
    stage::safeRelease(vowelButton_);
    stage::safeRelease(endButton_);
    stage::safeRelease(powerButton_);
    stage::safeRelease(solveSlider_);
}

// Like the button setters below, this only swaps the held reference; it neither adds the new
// control to the layer nor takes the old one off it.
void SelectionLayer::setSolveSlider(SolveSlider* slider) {
    stage::assignRetained(solveSlider_, slider);
}

void SelectionLayer::setSpinButton(stage::ControlButton* button) {
    stage::assignRetained(spinButton_, button);
}

void SelectionLayer::setVowelButton(stage::ControlButton* button) {
    stage::assignRetained(vowelButton_, button);
}

void SelectionLayer::setEndButton(stage::ControlButton* button) {
    stage::assignRetained(endButton_, button);
}

bool SelectionLayer::init() {
    if (!stage::Layer::init()) return false;
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    const float w = win.width, h = win.height;
    const bool tall = h > 416.0f;
    // With h = 416 the layout is the short one: spin sits at 208 + 16 + 10 = 234, scaled to 0.8.
    // With h = 504 it sits at 252 + 16 + 35 = 303 at full size.
    const float lift = tall ? 35.0f : 10.0f;

    backdrop_ = ScreenArt::mirrorImage("actions_main_bg.png");
    backdrop_->setPosition(w / 2, h / 2 + (tall ? 30.0f : -27.0f));
    addChild(backdrop_, 0);

    struct Place {
        stage::ControlButton* button;
        float x, y, shortScale;
        std::function<void()> action;
    };
    setSpinButton(actionButton("action_spin_button_up.png", "action_spin_button_down.png",
                               "action_spin_button_disabled.png"));
    powerButton_ = actionButton("action_button_powerup_up.png", "action_button_powerup_down.png",
                                "action_button_powerup_disabled.png");
    // This button is assigned without a setter, so the reference that the destructor releases is
    // taken by hand.
    if (powerButton_) powerButton_->retain();
    setEndButton(actionButton("action_submit_button_up.png", "action_submit_button_down.png",
                              "action_submit_button_down.png"));
    setVowelButton(actionButton("action_button_vowel_up.png", "action_button_vowel_down.png",
                                "action_button_vowel_disabled.png"));
    // Spin and end share one spot, so only one of them should be visible at a time; updateSpinLeft
    // swaps them.
    Place places[] = {
        {spinButton_, w / 2, h / 2 + 16 + lift, 0.8f, [this] { spinPressed(); }},
        {powerButton_, w / 2 + 111, h / 2 + 10 + lift, 0.9f, [this] { powerPressed(); }},
        {endButton_, w / 2, h / 2 + 16 + lift, 0.8f, [this] { endPressed(); }},
        {vowelButton_, w / 2 - 111, h / 2 + 10 + lift, 0.9f, [this] { vowelPressed(); }},
    };
    for (Place& p : places) {
        // One missing button fails the whole init, so a layer that initialised has all four.
        if (!p.button) return false;
        p.button->setPosition(p.x, p.y);
        if (!tall) p.button->setScale(p.shortScale);
        addChild(p.button, 1);
        // The action is moved into the handler because the table ends with init. It holds a bare
        // pointer to the layer, so a button must not be pressed after the layer is gone.
        p.button->addHandlerForControlEvents(
            [action = std::move(p.action)](stage::Control*, unsigned int) { action(); },
            stage::kControlEventTouchUpInside);
    }
    setShown(endButton_, false, false);
    setSolveSlider(SolveSlider::sliderAsSolve(true));
    if (!solveSlider_) return false;
    solveSlider_->setPosition(w / 2, h / 2 - 51);
    if (!tall) solveSlider_->setScale(0.8f);
    addChild(solveSlider_, 2);
    // Comes last because it works on the vowel, end and power buttons too. Passing the full count
    // also sets up the tutorial's first step, where spin is the one button of the four left
    // usable.
    updateSpinLeft(gc()->getMaxSpins());
    return true;
}

// Switches touch rather than the enabled state, which updateSpinLeft manages. The solve slider is
// not included.
void SelectionLayer::setTouchable(bool touchable) {
    for (stage::ControlButton* b : {spinButton_, vowelButton_, endButton_, powerButton_}) {
        if (b) b->setTouchEnabled(touchable);
    }
}

void SelectionLayer::setTouchEnabled(bool enabled) {
    stage::Layer::setTouchEnabled(enabled);
    setTouchable(enabled);
}

void SelectionLayer::fadeInSelection() {
    for (stage::ControlButton* b : {spinButton_, vowelButton_, endButton_, powerButton_}) {
        if (!b) continue;
        // Starting from 0 keeps the buttons from showing at full strength before the first step of
        // the fade.
        b->setOpacity(0);
        b->runAction(stage::FadeIn::create(0.2f));
    }
}

// This and setVowelEnabled hold only until the next updateSpinLeft, which sets both buttons again.
void SelectionLayer::setSpinEnabled(bool enabled) {
    if (spinButton_) spinButton_->setEnabled(enabled);
}

void SelectionLayer::setVowelEnabled(bool enabled) {
    if (vowelButton_) vowelButton_->setEnabled(enabled);
}

void SelectionLayer::updateSpinLeft(int spinsLeft) {
    if (!spinButton_) return;
    if (spinsLeft > 0) {
        // With no consonants left the spin button stays in place but disabled, since end appears
        // only when the spins run out.
        setShown(spinButton_, !gc()->getNoMoreConsonants(), true);
        vowelButton_->setEnabled(true);
        setShown(endButton_, false, false);
    } else {
        setShown(spinButton_, false, false);
        vowelButton_->setEnabled(false);
        setShown(endButton_, true, true);
    }
    if (!gc()->getInTutorial()) return;
    // The tutorial leads one action at a time.
    const int most = gc()->getMaxSpins();
    // The order of the tests matters for small counts: if most is 2, one spin left matches both
    // later branches, and the first of them disables all four. If most is 3, then 3 leaves spin, 2
    // turns spin off, 1 turns everything off, and 0 matches no branch, so end stays enabled from
    // above.
    if (spinsLeft == most) {
        vowelButton_->setEnabled(false);
        endButton_->setEnabled(false);
        powerButton_->setEnabled(false);
    } else if (spinsLeft == 1) {
        vowelButton_->setEnabled(false);
        spinButton_->setEnabled(false);
        endButton_->setEnabled(false);
        powerButton_->setEnabled(false);
    } else if (spinsLeft == most - 1) {
        spinButton_->setEnabled(false);
    }
}

void SelectionLayer::spinPressed() {
    gc()->playSound(kSoundButton);
    gc()->showSpinner();
    // Tutorial presses of spin, vowel and end are kept out of the click counts.
    if (!gc()->getInTutorial()) track("spin");
}

void SelectionLayer::vowelPressed() {
    gc()->playSound(kSoundButton);
    gc()->showVowelPowerup();
    if (!gc()->getInTutorial()) track("vowel");
}

void SelectionLayer::endPressed() {
    gc()->playSound(kSoundButton);
    // Ending the turn is a skip to the game controller, though the click is counted as "submit".
    gc()->skipTurn();
    if (!gc()->getInTutorial()) track("submit");
}

void SelectionLayer::powerPressed() {
    // Without a game scene no powerup layer opens, but the sound and the count still go ahead.
    if (GameScene* scene = SceneController::sharedController()->getGameScene())
        scene->displayPowerupLayer(PowerupOriginActionBar);
    gc()->playSound(kSoundPowerup);
    track("powerup");
}
