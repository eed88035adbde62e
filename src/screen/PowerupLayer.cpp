/*
 * Builds the modal power-up picker in code and runs it from layout to purchase. init creates the
 * children and selects a starting power-up; later taps go through select, which moves the marker,
 * changes the description and stores the choice in powerSelected_. pressedDone reads that choice
 * back, checks the limit and the coins, takes the picker down and calls the matching controller
 * method. No handler here greys buttons or sets prices: the caller runs disablePowerupButtons,
 * then enableButtonType for the types on offer, and updateCostLabels to fill the price labels,
 * which start empty.
 */
#include "screen/PowerupLayer.h"

#include <string>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/PowerUpItemManager.h"
#include "content/ProtoGlobalManager.h"
#include "content/TextFormat.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Label.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/PowerUps.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screen/ScreenArt.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

constexpr const char* kCoinsNotification = "UPDATE_PLAYER_COINS_NOTIFICATION";
// Bombs a bomb power-up hides (the first number of its description).
constexpr int kBombsPerPowerUp = 3;
const stage::Color3B kWhite{255, 255, 255};
const stage::Color3B kGrey{155, 155, 155};

GameController* gc() {
    return GameController::sharedGame();
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// A missing frame gives an empty sprite instead of null, so a button still gets a background to be
// built on when the sheet lacks its art.
stage::Scale9Sprite* picture(const std::string& frame) {
    if (ScreenArt::hasFrame(frame)) {
        if (auto* p = stage::Scale9Sprite::createWithSpriteFrameName(frame)) return p;
    }
    return stage::Scale9Sprite::create();
}

// The power-ups in the order the picker selects by default.
constexpr int kDefaultOrder[] = {PowerUpSpinAgain, PowerUpEducate, PowerUpEliminate, PowerUpBomb};

}  // namespace

PowerupLayer* PowerupLayer::create() {
    return stage::createWithInit<PowerupLayer>(&PowerupLayer::init);
}

PowerupLayer::~PowerupLayer() {
    // The flag is still false when init returned early, before the observer was added. The removal
    // matters because the observer's callback captures this without holding it, so a coins
    // notification after destruction would call into a dead layer.
    if (observing_)
        stage::NotificationCenter::sharedNotificationCenter()->removeObserver(this,
                                                                              kCoinsNotification);
}

// The caption, the coins and description labels, the buttons and their prices are required, and
// init returns false without them. The title and the power-up names are optional and are just left
// out when their label cannot be made.
bool PowerupLayer::init() {
    if (!stage::Layer::init()) return false;
    const float w = stage::Director::sharedDirector()->getWinSize().width;

    stage::Sprite* backdrop = ScreenArt::sprite("powerup_bg.png");
    backdrop->setPosition(w / 2, 235);
    addChild(backdrop, 0);

    if (auto* title =
            StyledLabelTTF::labelWithString(ScreenArt::validUtf8(localized("ChoosePowerup")),
                                            Styles::fontStyle(StyleRole::PickerTitle))) {
        title->setPosition(160, 383);
        addChild(title, 1);
    }

    auto* caption = StyledLabelTTF::labelWithString(ScreenArt::validUtf8(localized("YouHaveX")),
                                                    Styles::fontStyle(StyleRole::Coins));
    if (!caption) return false;
    caption->setAnchorPoint(stage::Point(0, 0.5f));
    caption->setPosition(40, 350);
    addChild(caption, 1);
    // The coin and the number follow the translated caption, whose left edge is at x 40. A caption
    // 80 wide ends at 120, so the coin is centred at 130 and the number starts at 140.
    const float captionWidth = caption->getContentSize().width;
    stage::Sprite* coin = ScreenArt::sprite(Styles::kCoinIcon);
    coin->setPosition(captionWidth + 50, 350);
    addChild(coin, 1);
    coinsLabel_ = StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::Coins));
    if (!coinsLabel_) return false;
    coinsLabel_->setAnchorPoint(stage::Point(0, 0.5f));
    coinsLabel_->setPosition(captionWidth + 60, 350);
    addChild(coinsLabel_, 1);
    setCurrentPlayerCoins(gc()->getMyCoins());

    descriptionLabel_ =
        StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::Description));
    if (!descriptionLabel_) return false;
    if (stage::LabelTTF* text = descriptionLabel_->getTextLabel())
        text->setVerticalAlignment(stage::VerticalTextAlignment::Center);
    descriptionLabel_->setAnchorPoint(stage::Point(0.5f, 0.5f));
    descriptionLabel_->setPosition(160, 307);
    addChild(descriptionLabel_, 1);

    // A row holds the addresses of the two member fields it fills, so one loop can build a button
    // with its price and store both. The positions make a two by two grid, with columns 98 and 222
    // mirrored about x 160 and rows at 229 and 129.
    struct Item {
        stage::ControlButton** button;
        StyledLabelTTFWithIcon** cost;
        const char* art;
        const char* name;
        float x, y;
        void (PowerupLayer::*action)();
    } items[] = {
        {&spinAgainButton_, &spinAgainCostLabel_, "random", "SpinAgain", 98, 229,
         &PowerupLayer::pressedSpinAgain},
        {&correctButton_, &correctCostLabel_, "hint", "Educate", 222, 229,
         &PowerupLayer::pressedCorrect},
        {&eliminateButton_, &eliminateCostLabel_, "remove", "Eliminate", 98, 129,
         &PowerupLayer::pressedEliminate},
        {&bombButton_, &bombCostLabel_, "bomb", "Bomb", 222, 129, &PowerupLayer::pressedBomb},
    };
    for (const Item& item : items) {
        // The art name "random" gives powerup_item_random_up.png, with _down.png and _disabled.png
        // for the other two states.
        const std::string base = std::string("powerup_item_") + item.art;
        stage::ControlButton* button = stage::ControlButton::create(picture(base + "_up.png"));
        if (!button) return false;
        button->setAdjustBackgroundImage(false);
        button->setZoomOnTouchDown(false);
        button->setBackgroundSpriteForState(picture(base + "_down.png"),
                                            stage::kControlStateHighlighted);
        button->setBackgroundSpriteForState(picture(base + "_disabled.png"),
                                            stage::kControlStateDisabled);
        button->setTouchPriority(TouchPriority::PowerUpPickerButton);
        button->setPosition(item.x, item.y);
        if (auto* name =
                StyledLabelTTF::labelWithString(ScreenArt::validUtf8(localized(item.name)),
                                                Styles::fontStyle(StyleRole::PowerUpName))) {
            ScreenArt::fitWidth(name, kNameMaxWidth);
            name->setPosition(button->getContentSize().width / 2, 12);
            button->addChild(name, 1);
        }
        // The member pointer is copied into the handler because the items table lives on init's
        // stack and is gone by the time a button is pressed.
        auto action = item.action;
        button->addHandlerForControlEvents(
            [this, action](stage::Control*, unsigned int) { (this->*action)(); },
            stage::kControlEventTouchUpInside);
        addChild(button, 1);
        *item.button = button;

        // The price is a child of the layer, not of the button, so it has to be shown and hidden
        // separately. It sits below the button's centre: Spin Again at 98, 229 has its price at
        // 86, 182.
        auto* cost =
            StyledLabelTTFWithIcon::labelWithString("", Styles::iconStyle(StyleRole::Cost));
        if (!cost) return false;
        cost->setPosition(item.x - 12, item.y - 47);
        addChild(cost, 1);
        *item.cost = cost;
    }

    // The marker is drawn at z 2, above the buttons at z 1, and stays hidden until
    // resetDescription or select gives it a position.
    selectedSprite_ = ScreenArt::mirrorImage("powerup_item_selected.png");
    selectedSprite_->setVisible(false);
    addChild(selectedSprite_, 2);

    struct Footer {
        stage::ControlButton** button;
        const char* title;
        const char* up;
        const char* down;
        float x;
        void (PowerupLayer::*action)();
    } footers[] = {
        {&cancelButton_, "CancelBtnUpper", "powerup_button_cancel_up.png",
         "powerup_button_cancel_down.png", 103, &PowerupLayer::pressedCancel},
        {&useButton_, "UseBtnUpper", "powerup_button_okay_up.png", "powerup_button_okay_down.png",
         217, &PowerupLayer::pressedDone},
    };
    // A local copy of the style, so turning the text white here leaves the other users of this
    // role alone.
    StyleType::FontStyle labelStyle = Styles::fontStyle(StyleRole::PickerButtonLabel);
    labelStyle.textColor = kWhite;
    for (const Footer& f : footers) {
        auto* label =
            StyledLabelTTF::labelWithString(ScreenArt::validUtf8(localized(f.title)), labelStyle);
        if (!label) return false;
        ScreenArt::fitWidth(label, kButtonLabelMaxWidth);
        ReflectionControlButton* button = ReflectionControlButton::create(label, picture(f.up));
        if (!button) return false;
        button->setBackgroundSpriteForState(picture(f.down), stage::kControlStateHighlighted);
        button->setAdjustBackgroundImage(false);
        button->setZoomOnTouchDown(false);
        button->setTitleColorForState(kWhite, stage::kControlStateNormal);
        button->setTitleColorForState(kWhite, stage::kControlStateHighlighted);
        button->setTouchPriority(TouchPriority::PowerUpPickerButton);
        button->setPosition(f.x, 35);
        auto action = f.action;
        button->addHandlerForControlEvents(
            [this, action](stage::Control*, unsigned int) { (this->*action)(); },
            stage::kControlEventTouchUpInside);
        addChild(button, 1);
        *f.button = button;
    }

    // Registered after the last failure return, so a coins notification finds coinsLabel_ built,
    // and the flag tells the destructor that there is an observer to remove.
    observing_ = true;
    stage::NotificationCenter::sharedNotificationCenter()->addObserver(
        this, kCoinsNotification, [this](stage::Ref*) { updateCurrentPlayerCoins(); });

    resetDescription();
    return true;
}

stage::ControlButton* PowerupLayer::buttonForType(int type) const {
    switch (type) {
        case PowerUpEducate:
            return correctButton_;
        case PowerUpEliminate:
            return eliminateButton_;
        case PowerUpBomb:
            return bombButton_;
        case PowerUpSpinAgain:
            return spinAgainButton_;
        default:
            return nullptr;
    }
}

StyledLabelTTFWithIcon* PowerupLayer::costLabelForType(int type) const {
    switch (type) {
        case PowerUpEducate:
            return correctCostLabel_;
        case PowerUpEliminate:
            return eliminateCostLabel_;
        case PowerUpBomb:
            return bombCostLabel_;
        case PowerUpSpinAgain:
            return spinAgainCostLabel_;
        default:
            return nullptr;
    }
}

bool PowerupLayer::isAvailable(int type) {
    // The range is checked while the value is still an int: pressedDone passes powerSelected_,
    // which setPowerSelected can set to any number, and the cast below should see enum codes
    // alone.
    if (type < 0 || type > static_cast<int>(PowerUpSpinAgain)) return false;
    const auto code = static_cast<PowerUpType>(type);
    // A power-up the store does not sell cannot be bought, whatever its limit.
    if (!gc()->isPowerUpForSale(code)) return false;
    // Bombs need three keys left to go under.
    if (code == PowerUpBomb && !gc()->canPlaceBombs()) return false;
    // The turn's limit is asked last, for a type that is sold and, if a bomb, can be placed.
    // Without a PowerUps object the answer is no.
    PowerUps* powerUps = gc()->getPowerUps();
    return powerUps && powerUps->isPowerUpAvailable(code);
}

void PowerupLayer::disablePowerupButtons() {
    for (int type : kDefaultOrder) {
        if (stage::ControlButton* button = buttonForType(type)) {
            button->setEnabled(false);
            button->setColor(kGrey);
        }
        // The price is hidden but keeps its text, so enableButtonType can bring it back without
        // another updateCostLabels.
        if (StyledLabelTTFWithIcon* cost = costLabelForType(type)) cost->setVisible(false);
    }
    // With the selection cleared, pressedDone returns at once until something is selected again.
    // The description text is not touched here.
    powerSelected_ = kNoneSelected;
    if (selectedSprite_) selectedSprite_->setVisible(false);
}

void PowerupLayer::enableButtonType(int type) {
    // An unavailable type is left as it is, not switched off, so a button enabled earlier would
    // stay enabled. Call disablePowerupButtons first when the offer changes.
    if (!isAvailable(type)) return;
    if (stage::ControlButton* button = buttonForType(type)) {
        button->setEnabled(true);
        button->setColor(kWhite);
    }
    if (StyledLabelTTFWithIcon* cost = costLabelForType(type)) cost->setVisible(true);
}

void PowerupLayer::resetDescription() {
    // Takes the first available type and stops. If Spin Again is at its limit and Educate is not,
    // Educate becomes the selection and the marker goes to its button, without the sound and
    // wiggle that select adds.
    for (int type : kDefaultOrder) {
        if (!isAvailable(type)) continue;
        powerSelected_ = type;
        if (stage::ControlButton* button = buttonForType(type); button && selectedSprite_) {
            selectedSprite_->setPosition(button->getPosition());
            selectedSprite_->setVisible(true);
        }
        showDescription(type);
        return;
    }
    // Nothing can be bought: the selection, the marker and the text are cleared together, so that
    // no stale choice is shown or used.
    powerSelected_ = kNoneSelected;
    if (selectedSprite_) selectedSprite_->setVisible(false);
    if (descriptionLabel_) descriptionLabel_->setString("");
}

void PowerupLayer::updateCostLabels() {
    for (int type : kDefaultOrder) {
        StyledLabelTTFWithIcon* cost = costLabelForType(type);
        if (!cost) continue;
        const auto code = static_cast<PowerUpType>(type);
        if (!gc()->isPowerUpForSale(code)) {
            cost->setString("");
            cost->setVisible(false);
            continue;
        }
        // This sets the text and leaves visibility alone, so a price hidden by
        // disablePowerupButtons stays hidden until enableButtonType shows it.
        cost->setString(std::to_string(gc()->getPowerUpCostForType(code, "")));
    }
}

void PowerupLayer::setCurrentPlayerCoins(std::int64_t coins) {
    // shownCoins_ starts at -1, so a first balance of 0 is still written, while a repeated balance
    // skips the label update. Without a label the method leaves before shownCoins_ changes, so the
    // field keeps matching what is displayed.
    if (!coinsLabel_ || coins == shownCoins_) return;
    shownCoins_ = coins;
    coinsLabel_->setString(std::to_string(coins));
}

void PowerupLayer::updateCurrentPlayerCoins() {
    setCurrentPlayerCoins(gc()->getMyCoins());
}

void PowerupLayer::showDescription(int type) {
    if (!descriptionLabel_) return;
    std::string text;
    switch (type) {
        case PowerUpSpinAgain:
            text = localized("SpinAgainPowerupDesc");
            break;
        case PowerUpEducate:
            text = localized("CorrectPowerupDesc");
            break;
        case PowerUpEliminate:
            text = localized("EliminatePowerupDesc");
            break;
        case PowerUpBomb: {
            // The host's text is a format: the bombs hidden and what one costs
            // in this round (a missing setting reads 0).
            const int loss = ProtoGlobalManager::sharedManager()->getValueWithKey(
                "powerup_bomb_loss_r" + std::to_string(gc()->getCurrentRound()));
            // In round 2 the setting read is powerup_bomb_loss_r2; if it holds 100, the format
            // receives 3 and 100, in that order.
            text = TextFormat::format(localized("BombPowerupDesc"), {kBombsPerPowerUp, loss});
            break;
        }
        // Other types keep the text empty, which blanks the label instead of leaving the previous
        // description on it.
        default:
            break;
    }
    descriptionLabel_->setString(ScreenArt::validUtf8(text));
}

// Shared by the four button handlers. It does not ask isAvailable; pressedDone does that before
// anything is paid. A type without a button changes nothing, not even the selection.
void PowerupLayer::select(int type) {
    stage::ControlButton* button = buttonForType(type);
    if (!button) return;
    wiggle(button);
    gc()->playSound(kSelectSound);
    powerSelected_ = type;
    if (selectedSprite_) {
        selectedSprite_->setPosition(button->getPosition());
        selectedSprite_->setVisible(true);
        wiggle(selectedSprite_);
    }
    showDescription(type);
}

void PowerupLayer::pressedSpinAgain() {
    select(PowerUpSpinAgain);
}

void PowerupLayer::pressedCorrect() {
    select(PowerUpEducate);
}

void PowerupLayer::pressedEliminate() {
    select(PowerUpEliminate);
}

void PowerupLayer::pressedBomb() {
    select(PowerUpBomb);
}

void PowerupLayer::pressedDone() {
    // The choice is copied once, so the checks and both switches below work on the same type even
    // if the field changes while the controller acts.
    const int type = powerSelected_;
    if (type == kNoneSelected) return;
    // Checked again at the moment of use, because the selection may have been made, or set through
    // setPowerSelected, before the limit was reached.
    if (!isAvailable(type)) {
        stage::log("EXCEEDED POWERUP LIMIT");
        return;
    }
    GameController* game = gc();
    GameScene* scene = SceneController::sharedController()->getGameScene();
    const auto code = static_cast<PowerUpType>(type);
    // A balance equal to the price is enough: with a price of 300, 300 coins go on and 299 stop
    // here. The vowel skips this test.
    if (code != PowerUpVowel && game->getMyCoins() < game->getPowerUpCostForType(code, "")) {
        stage::log("DO NOT HAVE ENOUGH COINS!!!! THROW POPUP TO PURCHASE");
        // The picker stays open under the dialog.
        if (scene) {
            // The callback fetches the shared controller instead of capturing this layer, so it
            // does not depend on the picker still existing when the player answers.
            scene->displaySimpleConfirmationLayer(
                localized("InsufficientCoins"), localized("OutOfCoinsForPowerup"),
                [] { GameController::sharedGame()->tryJumpingToIAP(); }, true);
        }
        return;
    }
    // This layer may go with the scene while the controller acts.
    stage::RefPtr<PowerupLayer> keep(this);
    // The picker is dismissed before the power-up is used, so it is already on its way out when
    // the controller starts to act. The local reference above keeps this object valid until the
    // method returns.
    if (scene) scene->dismissPowerupLayer();
    PowerUpItemManager* items = PowerUpItemManager::sharedManager();
    PowerUpItem* item = nullptr;
    // Stays empty when the manager returns no item; the power-up is still used and the click is
    // still counted, with an empty name.
    std::string itemName;
    switch (code) {
        case PowerUpVowel:
            itemName = "Vowel";
            break;
        case PowerUpEducate:
            item = items->getCorrect();
            break;
        case PowerUpSpinAgain:
            item = items->getSpinAgain();
            break;
        case PowerUpEliminate:
            item = items->getEliminate();
            break;
        case PowerUpBomb:
            item = items->getBomb();
            break;
    }
    // The name of the item this use is charged as, read before the purchase
    // moves to the next numbered one.
    if (item) itemName = item->getName();
    // A second switch over the same code, kept apart from the first so that the item's name is
    // already stored when these calls change what the manager would return.
    switch (code) {
        case PowerUpVowel:
            game->showVowelPowerup();
            break;
        case PowerUpEducate:
            game->usePowerCorrectTile();
            break;
        case PowerUpSpinAgain:
            game->usePowerSpinAgain();
            break;
        case PowerUpEliminate:
            game->usePowerEliminateTile();
            break;
        case PowerUpBomb:
            game->usePowerBomb();
            break;
    }
    // The round is read after the power-up has been used, so this counts under the round that is
    // current at that point, for example "round_2".
    TOVIBridgeCpp::tallyoCount("game_actions", "click", "powerups",
                               "round_" + std::to_string(game->getCurrentRound()), itemName, "",
                               "1", "", false, 0);
}

void PowerupLayer::pressedCancel() {
    // The sound plays even when there is no game scene to dismiss the picker from. The selection
    // is left as it was.
    gc()->playSound(kCancelSound);
    if (GameScene* scene = SceneController::sharedController()->getGameScene())
        scene->dismissPowerupLayer();
}

void PowerupLayer::wiggle(stage::Node* node) {
    if (!node) return;
    // A second tap may arrive in mid-animation. Stopping the running actions and going back to
    // scale 1 makes the new wiggle start from the resting size instead of a half-stretched one.
    node->stopAllActions();
    node->setScale(1);
    // Three steps of 0.1 seconds: wide and flat, narrow and tall, then exactly 1 by 1, so the node
    // ends at its normal size.
    node->runAction(stage::Sequence::create(stage::ScaleTo::create(0.1f, 1.1f, 0.95f),
                                            stage::ScaleTo::create(0.1f, 0.9f, 1.05f),
                                            stage::ScaleTo::create(0.1f, 1.0f, 1.0f)));
}

bool PowerupLayer::onTouchBegan(stage::Touch*) {
    return true;
}

void PowerupLayer::setTouchEnabled(bool enabled) {
    stage::Layer::setTouchEnabled(enabled);
    // The buttons take touches on their own, so switching off the layer alone would leave them
    // pressable. The null check covers a call made before init has created them.
    for (stage::ControlButton* button : {bombButton_, eliminateButton_, correctButton_,
                                         spinAgainButton_, cancelButton_, useButton_}) {
        if (button) button->setTouchEnabled(enabled);
    }
}

void PowerupLayer::registerWithTouchDispatcher() {
    // Set before the base method runs, so that the registration can use this priority.
    touchPriority_ = TouchPriority::PowerUpPickerLayer;
    stage::Layer::registerWithTouchDispatcher();
}
