#include "screen/ReminderNode.h"

#include <algorithm>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ReminderManager.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "ui/HoverIndicator.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr const char* kArrowSmall = "ftue_asset_arrow_sm.png";
constexpr const char* kArrowFlick = "ftue_asset_arrow_lr.png";
constexpr const char* kBusterFull = "ftue_asset_Buster_full.png";
constexpr const char* kBusterPointing = "ftue_asset_Buster_full_wpoint.png";
constexpr const char* kBusterExcited = "ftue_asset_Buster_excited.png";
constexpr const char* kBusterHanging = "ftue_asset_Buster_hangdown.png";
constexpr const char* kBusterPopIn = "ftue_asset_Buster_popin.png";
constexpr const char* kBusterHand = "ftue_asset_Buster_popin_hand.png";
constexpr const char* kBubbleCentre = "ftue_asset_talkBubble_1.png";
constexpr const char* kBubbleLeft = "ftue_asset_talkBubble_left.png";
constexpr const char* kBubbleRightTop = "ftue_asset_talkBubble_right_top.png";

constexpr int kPartsZ = 1;
constexpr float kEntranceSeconds = 0.25f;
constexpr float kBubbleStartScale = 0.2f;
constexpr float kBubbleGrowSeconds = 0.1f;
constexpr float kDropSeconds = 0.25f;
constexpr float kDropBubbleSeconds = 2.0f;
constexpr float kDropStaySeconds = 1.75f;
constexpr float kTapSpinBubbleSeconds = 2.0f;
constexpr float kHoverTravel = 5;
constexpr float kHoverSeconds = 1.0f;
constexpr float kPointTravel = 5;
constexpr float kPointSeconds = 0.5f;
// The text keeps this far inside the bubble's edges, in all.
constexpr float kBubbleMargin = 24;
// The pop-in hand's finger tip, as a fraction of its picture.
const stage::Point kHandAnchor(0.333f, 0.75f);
const stage::Point kSubmitHandAnchor(0.3333f, 0.75f);

stage::Size win() {
    return stage::Director::sharedDirector()->getWinSize();
}

bool tall() {
    return TOVIBridgeCpp::isIphone5();
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

}  // namespace

ReminderNode* ReminderNode::create() {
    return stage::createWithInit<ReminderNode>(&ReminderNode::init);
}

ReminderNode::~ReminderNode() {
    stage::safeRelease(textLabel_);
    stage::safeRelease(hoverIndicator_);
    stage::safeRelease(bubbleSprite_);
    stage::safeRelease(spinImageNode_);
}

bool ReminderNode::init() {
    if (!Node::init()) return false;
    if (stage::Sprite* arrow = stage::Sprite::createWithSpriteFrameName(kArrowSmall)) {
        arrow->setScale(kSpriteScale);
        setHoverIndicator(HoverIndicator::createWithSprite(arrow));
    }
    stage::Node* spin = stage::Node::create();
    if (stage::Sprite* up = addSprite(spin, kArrowFlick, kSpinArrowUpTag))
        up->setPosition(0, kSpinArrowOffset);
    if (stage::Sprite* down = addSprite(spin, kArrowFlick, kSpinArrowDownTag)) {
        down->setFlipY(true);
        down->setPosition(0, -kSpinArrowOffset);
    }
    spin->setScale(kSpriteScale);
    setSpinImageNode(spin);
    return true;
}

void ReminderNode::setTextLabel(StyledLabelTTF* label) {
    stage::assignRetained(textLabel_, label);
}
void ReminderNode::setHoverIndicator(HoverIndicator* indicator) {
    stage::assignRetained(hoverIndicator_, indicator);
}
void ReminderNode::setBubbleSprite(stage::Node* bubble) {
    stage::assignRetained(bubbleSprite_, bubble);
}
void ReminderNode::setSpinImageNode(stage::Node* node) {
    stage::assignRetained(spinImageNode_, node);
}

stage::Sprite* ReminderNode::addSprite(stage::Node* parent, const std::string& frame, int tag) {
    stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        stage::log("ReminderNode: no picture %s", frame.c_str());
        return nullptr;
    }
    parent->addChild(sprite, kPartsZ, tag);
    return sprite;
}

// --- what is shown ---

void ReminderNode::removeAllStuffs() {
    stopAllActions();
    // The arrows are kept for the next reminder; their motions start afresh
    // when they are shown again.
    if (hoverIndicator_) hoverIndicator_->removeFromParentAndCleanup(true);
    if (spinImageNode_) spinImageNode_->removeFromParentAndCleanup(true);
    if (bubbleSprite_) bubbleSprite_->removeFromParentAndCleanup(true);
    setBubbleSprite(nullptr);
    if (textLabel_) textLabel_->removeFromParentAndCleanup(true);
    setTextLabel(nullptr);
    removeAllChildrenWithCleanup(true);
}

void ReminderNode::showReminder(const std::string& key) {
    removeAllStuffs();
    if (ReminderUtil::getIsHardCoded(key)) {
        showHardcoded(key);
        return;
    }
    const stage::Point at = ReminderUtil::getPosition(key);
    if (ReminderUtil::getShowArrow(key)) {
        showHoverIndicator(at);
    } else if (ReminderUtil::getShowSpinArrow(key)) {
        showSpinnerArrow(at);
    }
}

void ReminderNode::showHoverIndicator(const stage::Point& position) {
    if (!hoverIndicator_) return;
    if (!hoverIndicator_->getParent()) addChild(hoverIndicator_, kPartsZ, kHoverIndicatorTag);
    hoverIndicator_->setVisible(true);
    hoverIndicator_->updatePosition(position);
}

void ReminderNode::showSpinnerArrow(const stage::Point& position) {
    if (!spinImageNode_) return;
    if (!spinImageNode_->getParent()) addChild(spinImageNode_, kPartsZ, kSpinImageTag);
    spinImageNode_->stopAllActions();
    spinImageNode_->setPosition(position + stage::Point(-1, 0));
    spinImageNode_->runAction(stage::RepeatForever::create(stage::Sequence::create(
        stage::MoveBy::create(kSpinArrowSeconds, stage::Point(0, kSpinArrowTravel)),
        stage::DelayTime::create(kSpinArrowPause),
        stage::MoveBy::create(kSpinArrowSeconds, stage::Point(0, -kSpinArrowTravel)),
        stage::DelayTime::create(kSpinArrowPause))));
}

void ReminderNode::setReminderText(const std::string& key) {
    if (!textLabel_) return;
    textLabel_->setString(localized(key == "FTUESolve" && tall() ? "FTUESolveIphone5" : key));
}

stage::Node* ReminderNode::addBubble(const std::string& picture, const stage::Point& position,
                                     const std::string& text) {
    stage::Node* bubble = stage::Node::create();
    bubble->setAnchorPoint(stage::Point(0.5f, 0.5f));
    bubble->setPosition(position);
    StyleType::FontStyle style = Styles::fontStyle(StyleRole::TutorialBubble);
    if (stage::Sprite* sprite = addSprite(bubble, picture, kBubbleSpriteTag)) {
        scaleDownSprites(sprite);
        // The text wraps inside the bubble as it is shown.
        const stage::Size shown(sprite->getContentSize().width * kSpriteScale,
                                sprite->getContentSize().height * kSpriteScale);
        style.dimensions =
            stage::Size(std::min(style.dimensions.width, shown.width - kBubbleMargin),
                        std::min(style.dimensions.height, shown.height - kBubbleMargin));
    }
    StyledLabelTTF* label = StyledLabelTTF::labelWithString(text, style);
    if (label) {
        if (label->getTextLabel())
            label->getTextLabel()->setVerticalAlignment(stage::VerticalTextAlignment::Center);
        bubble->addChild(label, kPartsZ + 1, kBubbleTextTag);
    }
    setTextLabel(label);
    setBubbleSprite(bubble);
    addChild(bubble, kPartsZ, kBubbleTag);
    return bubble;
}

void ReminderNode::showHardcoded(const std::string& key) {
    const stage::Size w = win();
    const bool isTall = tall();
    const std::string text = ReminderUtil::getText(key);

    // The mascot seen whole, right of the bubble, walking in from the right.
    auto standing = [&](const char* picture, const char* bubblePicture,
                        const stage::Point& bubbleAt, const stage::Point& mascotAt,
                        const std::string& bubbleText, bool animate) {
        stage::Node* bubble = addBubble(bubblePicture, bubbleAt, bubbleText);
        stage::Sprite* mascot = addSprite(this, picture, kMascotTag);
        if (!mascot) return;
        scaleDownSprites(mascot);
        mascot->setPosition(mascotAt);
        if (animate) performEntranceAnimation(mascot, nullptr, nullptr, bubble, false, false, 0);
    };
    // The mascot peeking in with its hand: body and hand in one node that
    // comes in as a whole.
    struct PopIn {
        stage::Node* mascot = nullptr;
        stage::Sprite* body = nullptr;
        stage::Sprite* hand = nullptr;
    };
    auto popIn = [&](const stage::Point& bodyAt) {
        PopIn p;
        p.mascot = stage::Node::create();
        addChild(p.mascot, kPartsZ, kMascotTag);
        p.body = addSprite(p.mascot, kBusterPopIn, kBodyTag);
        p.hand = addSprite(p.mascot, kBusterHand, kHandTag);
        scaleDownSprites(p.body, p.hand);
        if (p.body) p.body->setPosition(bodyAt);
        return p;
    };
    // The hand's finger tip is its anchor, but it is placed by its lower-left
    // corner.
    auto handByCorner = [](stage::Sprite* hand, const stage::Point& anchor,
                           const stage::Point& at) {
        if (!hand) return;
        hand->setAnchorPoint(anchor);
        hand->ignoreAnchorPointForPosition(true);
        hand->setPosition(at);
    };
    auto handSize = [](stage::Sprite* hand) {
        return hand ? hand->getContentSize() : stage::Size();
    };

    if (key == "FTUE_Category" || key == "FTUE_Solving") {
        standing(kBusterFull, kBubbleCentre, stage::Point(w.width / 2, w.height / 5.2f),
                 stage::Point(w.width / 1.34f, w.height / 2.3f), text, true);
    } else if (key == "FTUE_GotLetter1") {
        standing(kBusterExcited, kBubbleCentre, stage::Point(w.width / 2, w.height / 5.2f),
                 stage::Point(w.width / 1.34f, w.height / 2.3f), text, false);
    } else if (key == "FTUE_SelectSolve") {
        const std::string solveText = isTall ? localized("FTUESolveIphone5") : text;
        standing(kBusterPointing, kBubbleRightTop,
                 stage::Point(w.width / 2, w.height / 2 + (isTall ? 30 : 65)),
                 stage::Point(w.width / 1.34f, w.height / 3.9f + (isTall ? 35 : 55)), solveText,
                 true);
    } else if (key == "FTUE_GuessLetter") {
        stage::Node* bubble =
            addBubble(kBubbleCentre, stage::Point(w.width / 2, w.height / 3), text);
        stage::Sprite* mascot = addSprite(this, kBusterHanging, kMascotTag);
        if (!mascot) return;
        scaleDownSprites(mascot);
        // Hanging from the top edge of the window.
        mascot->setAnchorPoint(stage::Point(0.5f, 1.0f));
        mascot->setPosition(2 * w.width / 3, w.height);
        performDropDownAnimation(mascot, bubble);
    } else if (key == "FTUE_TapSpin" || key == "FTUE_Vowels1") {
        const float bubbleY =
            key == "FTUE_TapSpin" ? w.height * 0.125f + (isTall ? 12 : 0) : w.height / 6.1f;
        stage::Node* bubble = addBubble(kBubbleLeft, stage::Point(w.width / 2, bubbleY), text);
        PopIn p = popIn(stage::Point(w.width / 7.5f, w.height / 1.8f));
        const stage::Size hs = handSize(p.hand);
        handByCorner(
            p.hand, kHandAnchor,
            stage::Point(w.width / 6.2f - hs.width / 2.6f, w.height / 2.2f - hs.height / 1.8f));
        performEntranceAnimation(p.mascot, p.hand, p.body, bubble, true, true,
                                 key == "FTUE_TapSpin" ? kTapSpinBubbleSeconds : 0);
    } else if (key == "FTUE_Vowels2") {
        addBubble(kBubbleLeft, stage::Point(w.width / 2, w.height / 6.1f), text);
        PopIn p = popIn(stage::Point(w.width / 7.5f, w.height / 1.8f));
        if (p.hand) p.hand->setPosition(w.width / 6.2f, w.height / 2.2f);
    } else if (key == "FTUE_SolveSubmit") {
        PopIn p = popIn(stage::Point(w.width / 1.15f, w.height / 3));
        const stage::Size hs = handSize(p.hand);
        handByCorner(
            p.hand, kSubmitHandAnchor,
            stage::Point(w.width / 1.22f - hs.width / 10, w.height / 4.3f - hs.height / 1.6f));
        performEntranceAnimation(p.mascot, p.hand, p.body, nullptr, true, false, 0);
    } else if (key == "FTUE_YouWin") {
        stage::Node* bubble =
            addBubble(kBubbleRightTop, stage::Point(w.width / 2, w.height / 1.75f), text);
        PopIn p = popIn(stage::Point(w.width / 1.15f, w.height / 3));
        if (p.hand) p.hand->setPosition(w.width / 1.2f, w.height * 0.25f);
        performEntranceAnimation(p.mascot, p.hand, p.body, bubble, true, false, 0);
    } else {
        stage::log("ReminderNode: no step drawn for %s", key.c_str());
    }
}

// --- animations ---

void ReminderNode::scaleDownSprites(stage::Node* a, stage::Node* b, stage::Node* c) {
    for (stage::Node* n : {a, b, c})
        if (n) n->setScale(kSpriteScale);
}

void ReminderNode::performEntranceAnimation(stage::Node* mascot, stage::Node* hand,
                                            stage::Node* body, stage::Node* bubble, bool hover,
                                            bool fromLeft, float bubbleSeconds) {
    if (!mascot) return;
    GameController::sharedGame()->playSound(kAnimationSound);
    const stage::Point place = mascot->getPosition();
    const float aside = win().width / 3;
    mascot->stopAllActions();
    mascot->setPosition(place + stage::Point(fromLeft ? -aside : aside, 0));
    if (bubble) bubble->setVisible(false);
    // The parts are this node's children: removing them stops the action.
    mascot->runAction(stage::Sequence::create(
        stage::MoveTo::create(kEntranceSeconds, place),
        stage::CallFunc::create([this, mascot, hand, body, bubble, hover, fromLeft, bubbleSeconds] {
            if (hover) performBusterHoverAction(body ? body : mascot);
            if (hand) performBusterPointAction(hand, fromLeft);
            if (bubble) performShowBubbleAnimation(bubble, bubbleSeconds);
        })));
}

void ReminderNode::performDropDownAnimation(stage::Node* mascot, stage::Node* bubble) {
    if (!mascot) return;
    GameController::sharedGame()->playSound(kAnimationSound);
    const stage::Point place = mascot->getPosition();
    const float height = mascot->getContentSize().height * mascot->getScaleY();
    mascot->stopAllActions();
    mascot->setPosition(place + stage::Point(0, height));
    if (bubble) bubble->setVisible(false);
    mascot->runAction(stage::Sequence::create(
        stage::MoveTo::create(kDropSeconds, place), stage::CallFunc::create([this, bubble] {
            if (bubble) performShowBubbleAnimation(bubble, kDropBubbleSeconds);
        }),
        stage::DelayTime::create(kDropStaySeconds),
        stage::MoveBy::create(kDropSeconds, stage::Point(0, height))));
}

void ReminderNode::performShowBubbleAnimation(stage::Node* bubble, float seconds) {
    if (!bubble) return;
    const float scale = bubble->getScale();
    bubble->stopAllActions();
    bubble->setVisible(true);
    bubble->setScale(scale * kBubbleStartScale);
    if (seconds > 0) {
        bubble->runAction(stage::Sequence::create(stage::ScaleTo::create(kBubbleGrowSeconds, scale),
                                                  stage::DelayTime::create(seconds),
                                                  stage::ScaleTo::create(kBubbleGrowSeconds, 0)));
    } else {
        bubble->runAction(stage::ScaleTo::create(kBubbleGrowSeconds, scale));
    }
}

void ReminderNode::performBusterHoverAction(stage::Node* node) {
    if (!node) return;
    node->runAction(stage::RepeatForever::create(stage::Sequence::create(
        stage::MoveBy::create(kHoverSeconds, stage::Point(0, -kHoverTravel)),
        stage::MoveBy::create(kHoverSeconds, stage::Point(0, kHoverTravel)))));
}

void ReminderNode::performBusterPointAction(stage::Node* hand, bool leftSide) {
    if (!hand) return;
    // On the left the finger points right and down; on the right, mirrored.
    const stage::Point step(leftSide ? kPointTravel : -kPointTravel, -kPointTravel);
    hand->runAction(stage::RepeatForever::create(
        stage::Sequence::create(stage::MoveBy::create(kPointSeconds, step),
                                stage::MoveBy::create(kPointSeconds, stage::Point() - step))));
}
