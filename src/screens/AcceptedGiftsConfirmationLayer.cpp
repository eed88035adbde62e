/*
 * Builds and drives the dialog that shows what an opponent has sent. init lays out the parts that
 * stay the same: background, title, message and Collect button. setPrizeIDs then stores a
 * dictionary of prize id to count and calls refreshAssets, which rebuilds the pictures, counts and
 * "and more" line, finding the old ones by tag. While registered for touches the layer claims the
 * ones it is offered, and Collect leads to pressedCancel, which has the game scene take the dialog
 * down.
 */
#include "screens/AcceptedGiftsConfirmationLayer.h"

#include "base/Log.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/GiftingManager.h"
#include "content/PrizeManager.h"
#include "content/TextFormat.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screens/SimpleConfirmationLayer.h"
#include "screens/StoreRows.h"
#include "ui/Create.h"
#include "ui/ReflectionControlButton.h"
#include "ui/ReflectionImageNode.h"
#include "ui/ReflectionScaleSprite.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

const stage::Color3B kWhite{255, 255, 255};

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// The count the report gives: a number, or a text of one.
int countOf(stage::Ref* value) {
    // Tries the two number types first, then parses text. A null value or another type fails all
    // three casts and counts as 0. An Int64 is narrowed to int, so a count beyond the int range
    // does not survive.
    if (auto* number = dynamic_cast<stage::Integer*>(value)) return number->getValue();
    if (auto* number = dynamic_cast<stage::Int64*>(value))
        return static_cast<int>(number->getValue());
    if (auto* text = dynamic_cast<stage::String*>(value))
        return stage::textToInt(text->getString().c_str());
    return 0;
}

// Loops because getChildByTag returns one child at a time; it ends when no child with the tag is
// left.
void removeTagged(stage::Node* parent, int tag) {
    while (stage::Node* child = parent->getChildByTag(tag)) child->removeFromParentAndCleanup(true);
}

}  // namespace

AcceptedGiftsConfirmationLayer* AcceptedGiftsConfirmationLayer::node() {
    return createInitialised<AcceptedGiftsConfirmationLayer>(
        [](AcceptedGiftsConfirmationLayer& l) { return l.init(); });
}

// The first prize sits in the middle and the next two to its left and right: indices 0, 1 and 2
// give 160, 100 and 220. An index outside 0 to 2 falls back to the middle, 160.
float AcceptedGiftsConfirmationLayer::pictureX(int i) {
    static const float xs[kShownAtMost] = {160, 100, 220};
    return i >= 0 && i < kShownAtMost ? xs[i] : xs[0];
}

bool AcceptedGiftsConfirmationLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    setContentSize(win);
    // Stands in for the background's width when its frame can't be loaded, so the title still has
    // a limit to fit.
    float backgroundWidth = win.width;
    if (auto* bg =
            ReflectionImageNode::createWithSpriteFrameName(SimpleConfirmationLayer::kBackground)) {
        bg->setPosition(win.width / 2, SimpleConfirmationLayer::kBackgroundY);
        addChild(bg, 0);
        backgroundWidth = bg->getContentSize().width;
    }
    title_ = StyledLabelTTF::labelWithString(localized("GiftReceived"),
                                             Styles::fontStyle(StyleRole::GiftTitle));
    if (title_) {
        title_->setPosition(win.width / 2, kTitleY);
        // Shrinks a long title to kTitleShare of the background and leaves a short one at its own
        // size. With a background 300 wide the limit is 240, so a title 320 wide is scaled by 240
        // / 320 = 0.75.
        const float widest = kTitleShare * backgroundWidth;
        const float width = title_->getContentSize().width;
        if (width > widest && width > 0) title_->setScale(widest / width);
        addChild(title_, 1);
    }
    // The opponent's name fills the host's text.
    message_ = StyledLabelTTF::labelWithString(
        TextFormat::format(localized("HasSentYouGifts"),
                           {GiftingManager::sharedManager()->getCurrentOpponentName()}),
        Styles::fontStyle(StyleRole::GiftText));
    if (message_) {
        message_->setPosition(win.width / 2, kMessageY);
        addChild(message_, 1);
    }
    StyleType::FontStyle buttonStyle = Styles::fontStyle(StyleRole::DialogButton);
    buttonStyle.textColor = kWhite;
    StyledLabelTTF* label = StyledLabelTTF::labelWithString(localized("Collect"), buttonStyle);
    stage::Scale9Sprite* up =
        ReflectionScaleSprite::createWithSpriteFrameName("footer_button_green_up.png");
    // The button needs both its label and its normal picture. Without either, collect_ stays null
    // and the dialog has no Collect, so users of getCollectButton must allow for null.
    if (label && up) {
        collect_ = ReflectionControlButton::create(label, up);
        if (collect_) {
            if (stage::Scale9Sprite* down = ReflectionScaleSprite::createWithSpriteFrameName(
                    "footer_button_green_down.png"))
                collect_->setBackgroundSpriteForState(down, stage::kControlStateHighlighted);
            // The picture keeps its own size instead of following the title, and the button
            // doesn't grow under the finger; a press shows through the highlighted picture.
            collect_->setAdjustBackgroundImage(false);
            collect_->setZoomOnTouchDown(false);
            collect_->setTitleColorForState(kWhite, stage::kControlStateNormal);
            collect_->setTitleColorForState(kWhite, stage::kControlStateHighlighted);
            collect_->setTouchPriority(TouchPriority::DialogButton);
            collect_->setPosition(kButtonX, kButtonY);
            // The handler captures a bare this on purpose: the layer owns the button and the
            // button owns the handler, so a counted reference here would form a cycle and keep the
            // layer alive.
            collect_->addHandlerForControlEvents(
                [this](stage::Control*, unsigned int) { pressedCancel(); },
                stage::kControlEventTouchUpInside);
            addChild(collect_, 1);
        }
    }
    return true;
}

// Null is accepted: the old pictures are cleared and nothing replaces them.
void AcceptedGiftsConfirmationLayer::setPrizeIDs(stage::IntDictionary* prizes) {
    setShowingPrizes(prizes);
    refreshAssets();
}

void AcceptedGiftsConfirmationLayer::refreshAssets() {
    // The dialog is reused: a longer earlier report's pictures, counts and
    // "and more" go first.
    for (int i = 0; i < kShownAtMost; ++i) {
        removeTagged(this, kPictureTag + i);
        removeTagged(this, kCountTag + i);
    }
    removeTagged(this, kAndMoreTag);
    if (!showingPrizes_) return;
    int i = 0;
    for (const auto& entry : *showingPrizes_) {
        // Reached when a fourth entry exists. Three prizes fill slots 0 to 2 and end the loop
        // without the line; four or more add it once and stop.
        if (i == kShownAtMost) {
            if (StyledLabelTTF* more = StyledLabelTTF::labelWithString(
                    localized("AndMore"), Styles::fontStyle(StyleRole::GiftText))) {
                more->setPosition(kButtonX, kAndMoreY);
                addChild(more, 1, kAndMoreTag);
            }
            break;
        }
        const float x = pictureX(i);
        const int id = static_cast<int>(entry.first);
        Prize* prize = PrizeManager::sharedManager()->getPrize(id);
        if (!prize) stage::log("AcceptedGiftsConfirmationLayer: no prize with id %d", id);
        // An unknown prize shows the placeholder, with its count.
        stage::Node* picture = StoreRows::prizePicture(prize);
        picture->setPosition(x, kPictureY);
        // The slot number goes into the tag, so slot 2 has picture 203 and count 303. The clearing
        // loop above relies on the same sums.
        addChild(picture, 0, kPictureTag + i);
        if (StyledLabelTTF* count =
                StyledLabelTTF::labelWithString("x" + std::to_string(countOf(entry.second)),
                                                Styles::fontStyle(StyleRole::GiftTitle))) {
            count->setPosition(x, kCountY);
            addChild(count, 1, kCountTag + i);
        }
        ++i;
    }
}

void AcceptedGiftsConfirmationLayer::pressedCancel() {
    SceneController* controller = SceneController::sharedController();
    GameScene* scene = controller->getGameScene();
    if (!scene) return;
    // Dismissal can drop the scene's reference to this layer while its own button's handler is
    // still running. The local reference keeps both alive until the return.
    stage::RefPtr<AcceptedGiftsConfirmationLayer> keep(this);
    scene->dismissAcceptedGiftsConfirmationLayer();
    controller->setIsShowingAcceptedGiftsConfirmationPopup(false);
    TOVIBridgeCpp::playSound(kCollectSound);
}

// Claiming the touch, together with swallowing set below, keeps it from reaching what lies behind
// the dialog.
bool AcceptedGiftsConfirmationLayer::onTouchBegan(stage::Touch*) {
    return true;
}

void AcceptedGiftsConfirmationLayer::registerWithTouchDispatcher() {
    // Priority and swallowing are set ahead of the base call so that they are in place when the
    // layer registers.
    touchPriority_ = TouchPriority::DialogLayer;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}
