/*
 * Draws the player's coins, a points meter and a row of guess slots, reading the figures from
 * GameController. init builds the children, shows the current values and then starts observing two
 * notifications, which the destructor ends. A coin notification redraws the number at once, while
 * a points notification moves the meter only when updateCurrentPlayerPointsClient has been called
 * too, in either order. The guess row works apart from these: resetGuessNode lays out a slot per
 * spin, guessedLetter fills them from the left by guessPosition_, and increaseMaxGuesses adds one
 * at the end. A slot's tag is its index, which is how it is found again.
 */
#include "screen/CurrencyLayer.h"

#include <algorithm>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ProtoGlobalManager.h"
#include "core/Action.h"
#include "core/Control.h"
#include "core/ProgressTimer.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "screen/LetterTile.h"
#include "screen/ScreenArt.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr const char* kCoinsNotification = "UPDATE_PLAYER_COINS_NOTIFICATION";
constexpr const char* kPointsNotification = "UPDATE_PLAYER_POINTS_NOTIFICATION";
constexpr float kCoinsWidth = 40;
// Used in place of a length of 0 or less, which also keeps meterPercent from dividing by zero.
constexpr std::int64_t kDefaultMeterLength = 10000;
// A spin without a letter.
constexpr const char* kNoLetter = "XX";

GameController* gc() {
    return GameController::sharedGame();
}

}  // namespace

CurrencyLayer* CurrencyLayer::create() {
    return stage::createWithInit<CurrencyLayer>(&CurrencyLayer::init);
}

// The observer callbacks capture this, so they must be gone before the layer is. observing_ is
// still false if init gave up early, and then there is nothing to remove.
CurrencyLayer::~CurrencyLayer() {
    if (observing_) {
        stage::NotificationCenter::sharedNotificationCenter()->removeObserver(this,
                                                                              kCoinsNotification);
        stage::NotificationCenter::sharedNotificationCenter()->removeObserver(this,
                                                                              kPointsNotification);
    }
}

// With a length of 10000, 2500 points give 25, 12000 are held at 100 and a negative total at 0.
float CurrencyLayer::meterPercent(std::int64_t points, std::int64_t length) {
    if (length <= 0) length = kDefaultMeterLength;
    // Points near the 64-bit limit cannot overflow the product.
    const long double percent = static_cast<long double>(points) * 100.0L / length;
    return static_cast<float>(std::clamp(percent, 0.0L, 100.0L));
}

bool CurrencyLayer::init() {
    if (!stage::Layer::init()) return false;
    setAnchorPoint(stage::Point(0.5f, 0.5f));

    stage::Node* backdrop = ScreenArt::mirrorImage("subheader_bg_01.png");
    const stage::Size size = backdrop->getContentSize();
    setContentSize(size);
    const float W = size.width;
    backdrop->setPosition(0, 0);
    addChild(backdrop, 0);

    // The meter's origin is the bar's left edge, so its parts sit at W / 2 to come back to the
    // middle.
    stage::Node* meter = stage::Node::create();
    meter->setPosition(-W / 2, -2);
    addChild(meter, 0);
    stage::Node* meterBack = ScreenArt::mirrorImage("subheader_meter_bg.png");
    meterBack->setPosition(W / 2, 0);
    meter->addChild(meterBack, 0);
    pointMeter_ = stage::ProgressTimer::create(ScreenArt::sprite("subheader_meter_fill.png"));
    if (!pointMeter_) return false;
    pointMeter_->setType(stage::ProgressTimerType::Bar);
    // The midpoint at x 0 and a change rate along x alone make the bar grow from its left end at
    // full height.
    pointMeter_->setMidpoint(stage::Point(0, 0.5f));
    pointMeter_->setBarChangeRate(stage::Point(1, 0));
    pointMeter_->setPosition(W / 2, 0);
    meter->addChild(pointMeter_, 1);

    coinsLabel_ = StyledLabelTTF::labelWithString("0", Styles::fontStyle(StyleRole::Coins));
    if (!coinsLabel_) return false;
    // Anchored by its right edge, so a longer number grows to the left, away from the plus button.
    coinsLabel_->setAnchorPoint(stage::Point(1, 0.5f));
    coinsLabel_->setPosition(0.09f * W, -2);
    addChild(coinsLabel_, 1);

    coinIcon_ = ScreenArt::sprite(Styles::kCoinIcon);
    coinIcon_->setPosition(-0.13f * W, -1);
    addChild(coinIcon_, 1);

    ReflectionControlButton* plus =
        ReflectionControlButton::create(keyPicture("subheader_button_plus_up.png"));
    if (!plus) return false;
    plus->setAdjustBackgroundImage(false);
    plus->setZoomOnTouchDown(false);
    plus->setBackgroundSpriteForState(keyPicture("subheader_button_plus_down.png"),
                                      stage::kControlStateHighlighted);
    plus->setTouchPriority(kPlusPriority);
    plus->setPosition(0.13f * W, -2);
    // The tutorial state is read here once; pressedPurchase asks again at each tap.
    plus->setEnabled(!gc()->getInTutorial());
    plus->addHandlerForControlEvents([this](stage::Control*, unsigned int) { pressedPurchase(); },
                                     stage::kControlEventTouchUpInside);
    addChild(plus, 1);
    purchaseButton_ = plus;

    guessNode_ = stage::Node::create();
    addChild(guessNode_, 2);
    // Needs guessNode_ to exist already, as it returns without drawing otherwise.
    resetGuessNode(false);

    stage::Node* cap = ScreenArt::mirrorImage("lobby_sub_left_bg.png");
    cap->setPosition(-0.33f * W, -3);
    addChild(cap, 1);

    // shownCoins_ starts at -1, so a balance of 0 still counts as a change and is drawn.
    setCurrentPlayerCoins(gc()->getMyCoins());
    animateCurrentPlayerPoints();

    // The bar follows the host while it exists, on screen or not.
    observing_ = true;
    stage::NotificationCenter* centre = stage::NotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, kCoinsNotification,
                        [this](stage::Ref*) { updateCurrentPlayerCoins(); });
    centre->addObserver(this, kPointsNotification,
                        [this](stage::Ref*) { updateCurrentPlayerPoints(); });
    return true;
}

void CurrencyLayer::setCurrentPlayerCoins(std::int64_t coins) {
    if (!coinsLabel_ || coins == shownCoins_) return;
    shownCoins_ = coins;
    coinsLabel_->setString(TOVIBridgeCpp::formatNumberWithCommas(static_cast<long long>(coins)));
    // Back to full size first, or a short number would keep the shrink of a longer one before it.
    // A text 50 wide is then scaled by 40 / 50 = 0.8, and one of 40 or less stays at 1.
    coinsLabel_->setScale(1);
    const float w = coinsLabel_->getContentSize().width;
    if (w > kCoinsWidth) coinsLabel_->setScale(kCoinsWidth / w);
}

void CurrencyLayer::updateCurrentPlayerCoins() {
    setCurrentPlayerCoins(gc()->getMyCoins());
}

// Sets the meter straight to its new value, with no action run on it. The length is looked up on
// each call, so a changed setting takes effect at the next update.
void CurrencyLayer::animateCurrentPlayerPoints() {
    if (!pointMeter_) return;
    const std::int64_t length =
        ProtoGlobalManager::sharedManager()->getValueWithKey("point_meter_length");
    pointMeter_->setPercentage(meterPercent(gc()->getMyPoints(), length));
}

// Whichever of this and updateCurrentPlayerPoints comes second moves the meter. Neither clears the
// flags, so until clearPointUpdates is called each further update moves it at once.
void CurrencyLayer::updateCurrentPlayerPointsClient() {
    pointUpdatedClient_ = true;
    if (pointUpdatedServer_) animateCurrentPlayerPoints();
}

void CurrencyLayer::updateCurrentPlayerPoints() {
    pointUpdatedServer_ = true;
    if (pointUpdatedClient_) animateCurrentPlayerPoints();
}

void CurrencyLayer::setIAPButtonEnabled(bool enabled) {
    if (purchaseButton_) purchaseButton_->setTouchEnabled(enabled);
}

void CurrencyLayer::pressedPurchase() {
    if (gc()->getInTutorial() || gc()->getPlayState() == PlayStateWheelShown) return;
    stage::log("pressed IAP button!");
    gc()->openIAPStore();
}

// Rows of five or more slots are shrunk to the width of four: 6 slots scale by 4 / 6, and 18 * 6 *
// 4 / 6 = 72. The row stays centred on x -105, so its left end is then at -141.
void CurrencyLayer::placeGuessRow(int slots) {
    const float scale = slots < 5 ? 1.0f : 4.0f / static_cast<float>(slots);
    guessNode_->setScale(scale);
    guessNode_->setPosition(-(18.0f * float(slots) * scale) / 2 - 105, -3);
}

void CurrencyLayer::resetGuessNode(bool animated) {
    (void)animated;
    if (!guessNode_) return;
    guessNode_->removeAllChildren();
    guessNode_->setScale(1);
    guessPosition_ = 0;
    const int m = gc()->getMaxSpins();
    for (int i = 0; i < m; ++i) {
        stage::Node* slot = ScreenArt::mirrorImage("subheader_guessed_off.png");
        // Slots are 18 apart with the first centred at 9, so the row starts at x 0 of its node.
        // Three slots span 0 to 54, and the node at -27 - 105 = -132 centres them on -105.
        slot->setPosition(9 + 18.0f * float(i), 0);
        guessNode_->addChild(slot, i, i);
    }
    guessNode_->setPosition(-9.0f * float(m) - 105, -3);
}

// Letters past the turn's spins are dropped. The lit slot takes over the place, order and tag of
// the unlit one.
void CurrencyLayer::guessedLetter(const std::string& letter) {
    if (!guessNode_ || guessPosition_ >= gc()->getMaxSpins()) return;
    const int i = guessPosition_;
    stage::Point at(18.0f * float(i) + 4, 0);
    if (stage::Node* old = guessNode_->getChildByTag(i)) {
        // Read before the removal, since the old slot may not outlive it.
        at = old->getPosition();
        guessNode_->removeChild(old, true);
    }
    stage::Node* slot = ScreenArt::mirrorImage("subheader_guessed_on.png");
    slot->setPosition(at);
    guessNode_->addChild(slot, i, i);
    // A spin without a letter still uses up a slot, but gets the cross and no shrinking effect.
    if (letter == kNoLetter) {
        stage::Sprite* no = ScreenArt::sprite("result_no.png");
        no->setScale(0.18f);
        slot->addChild(no, 1);
    } else if (StyledLabelTTF* shown =
                   StyledLabelTTF::labelWithString(ScreenArt::firstCharacter(letter),
                                                   Styles::fontStyle(StyleRole::GuessedLetter))) {
        slot->addChild(shown, 1);
        slot->setScale(2);
        slot->runAction(stage::ScaleTo::create(0.3f, 1));
    }
    ++guessPosition_;
}

// Expects the game's maximum to be raised already. With a new maximum of 4, the added slot has
// index 3 and x 18 * 4 - 9 = 63, right after the third at 45. Letters already shown are kept.
void CurrencyLayer::increaseMaxGuesses() {
    if (!guessNode_) return;
    const int m = gc()->getMaxSpins();
    stage::Node* slot = ScreenArt::mirrorImage("subheader_guessed_off.png");
    slot->setPosition(18.0f * float(m) - 9, 0);
    guessNode_->addChild(slot, m - 1, m - 1);
    placeGuessRow(m);
}
