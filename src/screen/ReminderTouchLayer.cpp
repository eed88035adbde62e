#include "screen/ReminderTouchLayer.h"

#include <cmath>

#include "content/ReminderManager.h"
#include "core/Touch.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/SelectionLayer.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SolveSlider.h"
#include "ui/TouchPriority.h"

namespace {

GameController* gc() {
    return GameController::sharedGame();
}

// Once shown, no prompt is hidden by a tap any more.
constexpr const char* kLastDismissableStep = "FTUE_SelectSolve";

// Shown all the way up: a knob on a parked bar or a hidden keyboard takes no
// drag.
bool shownUp(const stage::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// In the square as wide as the knob, centred on it.
bool onKnob(SolveSlider* slider, const stage::Point& at) {
    if (!slider || !shownUp(slider)) return false;
    stage::Node* knob = slider->getSliderImage();
    if (!knob) return false;
    const stage::Size size = knob->getContentSize();
    const stage::Rect box =
        knob->nodeToWorldTransform().applyToRect(stage::Rect(0, 0, size.width, size.height));
    const float half = box.size.width / 2;
    const stage::Point centre(box.origin.x + half, box.origin.y + box.size.height / 2);
    return std::fabs(at.x - centre.x) <= half && std::fabs(at.y - centre.y) <= half;
}

// A tap would hide the tutorial's prompt now shown: the prompt allows it and
// the solving step has not been reached (from there on prompts stay, and
// taps go to the buttons under them).
bool tapDismissesReminder(GameScene* scene) {
    if (!gc()->getInTutorial()) return false;
    const std::string& shown = scene->getCurrentReminderDisplayName();
    return !shown.empty() && ReminderUtil::getCanTapToDismiss(shown) &&
           !ReminderManager::sharedManager()->hasShownReminder(kLastDismissableStep);
}

}  // namespace

bool ReminderTouchLayer::tapHidesPrompt(GameScene* scene) {
    return scene && tapDismissesReminder(scene);
}

ReminderTouchLayer* ReminderTouchLayer::create() {
    return stage::createWithInit<ReminderTouchLayer>(&ReminderTouchLayer::init);
}

bool ReminderTouchLayer::init() {
    if (!stage::Layer::init()) return false;
    setTouchPriority(TouchPriority::ReminderTouchLayer);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

GameScene* ReminderTouchLayer::scene() const {
    return dynamic_cast<GameScene*>(getParent());
}

void ReminderTouchLayer::disablePull() {
    isPullingIn_ = false;
    isPullingOut_ = false;
    initialTouch_ = stage::Point();
}

SolveSlider* ReminderTouchLayer::pulledSlider() const {
    GameScene* s = scene();
    if (!s) return nullptr;
    if (isPullingIn_)
        return s->getSelectionLayer() ? s->getSelectionLayer()->getSolveSlider() : nullptr;
    if (isPullingOut_) {
        KeyboardLayer* keys = s->getSolvingKeyboardLayer();
        return keys ? keys->getSolveSlider() : nullptr;
    }
    return nullptr;
}

bool ReminderTouchLayer::onTouchBegan(stage::Touch* touch) {
    GameScene* s = scene();
    // One finger at a time.
    if (!s || !touch || cutsLosingSpin_ || dismissesReminder_ || isPullingIn_ || isPullingOut_)
        return false;
    // While a losing spin's animation plays every touch is ours.
    if (s->isBusterLosing()) {
        cutsLosingSpin_ = true;
        return true;
    }
    const stage::Point at = touch->getLocation();
    const int state = gc()->getPlayState();
    if (state == PlayStateChoosingAction && s->getSelectionLayer() &&
        onKnob(s->getSelectionLayer()->getSolveSlider(), at)) {
        isPullingIn_ = true;
    } else if (state == PlayStateSolving && s->getSolvingKeyboardLayer() &&
               !(s->getConfirmSolveLayer() && s->getConfirmSolveLayer()->isVisible()) &&
               onKnob(s->getSolvingKeyboardLayer()->getSolveSlider(), at)) {
        isPullingOut_ = true;
    } else if (tapDismissesReminder(s)) {
        dismissesReminder_ = true;
        return true;
    } else {
        return false;
    }
    initialTouch_ = at;
    return true;
}

void ReminderTouchLayer::onTouchMoved(stage::Touch* touch) {
    if (SolveSlider* slider = pulledSlider()) slider->slideSolveBy(touch->getDelta());
}

void ReminderTouchLayer::onTouchEnded(stage::Touch* touch) {
    (void)touch;
    GameScene* s = scene();
    if (cutsLosingSpin_) {
        cutsLosingSpin_ = false;
        // The cut may take the scene's last other hold on this layer.
        stage::RefPtr<ReminderTouchLayer> keep(this);
        if (s && s->isBusterLosing()) s->endLosingSpinEarly();
        return;
    }
    if (dismissesReminder_) {
        dismissesReminder_ = false;
        if (s && tapDismissesReminder(s)) s->hideReminder();
        return;
    }
    SolveSlider* slider = pulledSlider();
    const bool in = isPullingIn_, out = isPullingOut_;
    disablePull();
    if (!slider) return;
    const int state = gc()->getPlayState();
    if (in && slider->isSliderAtSolve() && state == PlayStateChoosingAction) {
        gc()->solvePuzzleInstant(true);
    } else if (out && slider->isSliderAtCancel() && state == PlayStateSolving) {
        gc()->cancelSolveAttemptInstant(true);
    } else {
        slider->resetSlider(false);
    }
}

void ReminderTouchLayer::onTouchCancelled(stage::Touch* touch) {
    (void)touch;
    cutsLosingSpin_ = false;
    dismissesReminder_ = false;
    SolveSlider* slider = pulledSlider();
    disablePull();
    if (slider) slider->resetSlider(false);
}
