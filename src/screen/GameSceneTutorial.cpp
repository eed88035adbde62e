// The tutorial over the game scene: its intro and the reminder prompts.
#include "base/Log.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ReminderManager.h"
#include "core/Action.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/ReminderNode.h"
#include "screen/SelectionLayer.h"
#include "screen/SolveSlider.h"
#include "screens/TutorialIntroLayer.h"
#include "ui/HoverIndicator.h"

namespace {

GameController* gc() {
    return GameController::sharedGame();
}

void track(const std::string& step) {
    TOVIBridgeCpp::tallyoCount("ftue", step, "", "", "", "", "1", "", false, 0);
}

// How far above a solving key its pointer sits.
constexpr float kSolvePointerRaiseTall = 70;
// Used when TOVIBridgeCpp::isIphone5() is false; advanceTutorialSolvePointer picks between the
// two.
constexpr float kSolvePointerRaiseShort = 15;
// The pointer over the action bar's solve knob, and its slide along the track.
constexpr float kSliderPointerRaise = 0.75f;
constexpr float kSliderPointerWait = 0.2f;
constexpr float kSliderPointerSlide = 160;
constexpr float kSliderPointerSlideSeconds = 0.6f;
constexpr float kSliderPointerRest = 0.75f;

}  // namespace

// Null until initReminderNode has made a node, and null again if making one failed, so callers
// check the result. The cast holds because initReminderNode stores a ReminderNode.
ReminderNode* GameScene::getReminderNode() const {
    return static_cast<ReminderNode*>(reminderNode_.get());
}

// Can be called again: an earlier node is taken off the scene before the member is overwritten.
// The new node starts hidden, and showReminder or one of the pointer methods brings it up.
void GameScene::initReminderNode() {
    if (!hasScreen()) return;
    if (reminderNode_) reminderNode_->removeFromParentAndCleanup(true);
    ReminderNode* node = ReminderNode::create();
    reminderNode_ = node;
    if (!node) {
        stage::log("GameScene: the reminder node could not be made");
        return;
    }
    node->setVisible(false);
    addChild(node, kReminderNodeZ);
}

void GameScene::showTutorialIntro() {
    if (!hasScreen()) return;
    removeTutorialIntro();
    if (TutorialIntroLayer* intro = TutorialIntroLayer::node())
        addChild(intro, kTutorialIntroZ, kTutorialIntroTag);
}

void GameScene::removeTutorialIntro() {
    // getChildByTag hands back one child at a time, so the loop goes on until none carries the
    // tag. With no intro up it does nothing.
    while (stage::Node* intro = getChildByTag(kTutorialIntroTag))
        intro->removeFromParentAndCleanup(true);
}

// True only when the reminder goes up in this very call. Callers tie the step's other effects,
// such as enabling the vowel key or counting the step, to that result.
bool GameScene::tryShowReminder(const std::string& key) {
    if (!gc()->getInTutorial()) return false;
    ReminderManager* reminders = ReminderManager::sharedManager();
    if (reminders->hasShownReminder(key) || !reminders->hasMetReminderDependencies(key))
        return false;
    // Must come before showReminder: hiding clears currentReminderName_ and empties the node,
    // which would wipe out the new reminder if done after it.
    hideReminder();
    showReminder(key);
    return true;
}

void GameScene::showReminder(const std::string& key) {
    stage::log("Showing Reminder: %s", key.c_str());
    // Marked before anything is drawn, and even without a node, so a missing node does not hold
    // back the steps that depend on this key.
    ReminderManager::sharedManager()->markReminderAsShown(key);
    if (ReminderNode* node = getReminderNode()) {
        node->setVisible(true);
        node->showReminder(key);
    }
    currentReminderName_ = key;
}

void GameScene::showReminder(stage::String* key) {
    if (!key) return;
    showReminder(key->getString());
}

// With no current reminder only the log line is skipped. The node is still hidden and emptied,
// which also clears a node that was made visible just for a pointer.
void GameScene::hideReminder() {
    if (!currentReminderName_.empty())
        stage::log("Hiding Reminder %s", currentReminderName_.c_str());
    currentReminderName_.clear();
    if (ReminderNode* node = getReminderNode()) {
        node->setVisible(false);
        node->removeAllStuffs();
    }
}

// Puts the pointer over the key of the next letter to type. Every early return leaves the pointer
// as it was.
void GameScene::advanceTutorialSolvePointer() {
    ReminderNode* node = getReminderNode();
    KeyboardLayer* keyboard = getSolvingKeyboardLayer();
    if (!node || !keyboard) return;
    // The next letter to type: none once the phrase is full.
    const std::string letter = getLetterForCurrentSolvingIndex();
    if (letter.empty()) return;
    LetterTile* key = keyboard->getLetterTileByChar(letter);
    if (!key || !key->getParent()) return;
    const bool tall = TOVIBridgeCpp::isIphone5();
    // A key's position is given in its parent's space, so it goes through world space into the
    // reminder node's space. This is why a key without a parent is refused above.
    stage::Point at =
        node->convertToNodeSpace(key->getParent()->convertToWorldSpace(key->getPosition()));
    at.y += tall ? kSolvePointerRaiseTall : kSolvePointerRaiseShort;
    node->setVisible(true);
    node->showHoverIndicator(at);
}

// The pointer is placed from where the key stands on screen at the time of the call, so it is
// worked out here, after the scroll, and only for a visible solving keyboard.
void GameScene::onKeyboardScrolledIn() {
    if (!gc()->getInTutorial() || !solvingKeyboard_ || !solvingKeyboard_->isVisible()) return;
    advanceTutorialSolvePointer();
}

// The two reminders are tested one after the other on each call. If both are due at once, the
// second replaces the first, and both steps are counted.
void GameScene::showActionBarTutorialSteps() {
    if (tryShowReminder("FTUE_Vowels1")) {
        if (selectionLayer_) selectionLayer_->setVowelEnabled(true);
        track("5_FTUE_Vowels1");
    }
    if (tryShowReminder("FTUE_SelectSolve")) {
        pointAtSolveSlider();
        track("8_FTUE_SelectSolve");
    }
}

void GameScene::pointAtSolveSlider() {
    ReminderNode* node = getReminderNode();
    SolveSlider* slider = selectionLayer_ ? selectionLayer_->getSolveSlider() : nullptr;
    stage::Node* knob = slider ? slider->getSliderImage() : nullptr;
    if (!node || !knob || !knob->getParent() || !node->getHoverIndicator()) return;
    // Over the knob, then along the track the way the finger should go.
    stage::Point at =
        node->convertToNodeSpace(knob->getParent()->convertToWorldSpace(knob->getPosition()));
    // The raise is a share of the knob's height: a knob 40 high puts the pointer 30 above its
    // centre.
    at.y += knob->boundingBox().size.height * kSliderPointerRaise;
    node->showHoverIndicator(at);
    HoverIndicator* pointer = node->getHoverIndicator();
    // A loop left from an earlier call would otherwise go on moving the pointer along with the new
    // one.
    pointer->stopAllActions();
    // One round takes 0.2 + 0.6 + 0.75 = 1.55 seconds. The MoveTo of no duration brings the
    // pointer back to its start; without it each relative MoveBy would begin where the last one
    // ended, 160 further right every round.
    pointer->runAction(stage::RepeatForever::create(stage::Sequence::create(
        stage::MoveTo::create(0, at), stage::DelayTime::create(kSliderPointerWait),
        stage::MoveBy::create(kSliderPointerSlideSeconds, stage::Point(kSliderPointerSlide, 0)),
        stage::DelayTime::create(kSliderPointerRest))));
}

void GameScene::restTutorialPointer() {
    ReminderNode* node = getReminderNode();
    if (!node) return;
    node->stopAllActions();
    if (HoverIndicator* pointer = node->getHoverIndicator()) pointer->setAnimated();
}
