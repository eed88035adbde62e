#pragma once

#include <cstdint>
#include <string>

#include "core/Layer.h"

namespace stage {
class ControlButton;
class ProgressTimer;
class Sprite;
}  // namespace stage
class StyledLabelTTF;

// The coin and points bar: the player's coins with the "+" to the store, the
// points meter filling towards bonus coins, and the slots of the turn's
// guessed letters. Only displays: coins and points are the host's, refreshed
// by notifications.
class CurrencyLayer : public stage::Layer {
public:
    static constexpr int kPlusPriority = -3010;

    static CurrencyLayer* create();
    static CurrencyLayer* node() { return create(); }
    bool init() override;
    ~CurrencyLayer() override;

    // The meter's percentage for p points on a meter of `length` (10000 when
    // not above 0), in [0, 100].
    static float meterPercent(std::int64_t points, std::int64_t length);

    void setCurrentPlayerCoins(std::int64_t coins);
    void updateCurrentPlayerCoins();
    void animateCurrentPlayerPoints();
    // The meter moves once both the game screen and the host have updated.
    // The flags stay set until the summary's meter, which follows them, has
    // moved too and clears them.
    void updateCurrentPlayerPointsClient();
    void updateCurrentPlayerPoints();
    // Summary: both updates consumed.
    void clearPointUpdates() { pointUpdatedClient_ = pointUpdatedServer_ = false; }
    // Coins the host converted for the player (the bar shows it full).
    virtual void showCoinsGainedAnimation() { pointBarFull_ = true; }
    // Summary: the conversion has been shown.
    void setPointBarFull(bool full) { pointBarFull_ = full; }
    void setIAPButtonEnabled(bool enabled);
    void pressedPurchase();

    // The guessed-letter row: one slot per spin the turn allows.
    virtual void resetGuessNode(bool animated);
    virtual void guessedLetter(const std::string& letter);
    virtual void increaseMaxGuesses();

    stage::ControlButton* getPurchaseButton() const { return purchaseButton_; }
    StyledLabelTTF* getCurrentPlayerCoinsLabel() const { return coinsLabel_; }
    stage::Sprite* getCoinIcon() const { return coinIcon_; }
    stage::Node* getGuessNode() const { return guessNode_; }
    int getGuessPosition() const { return guessPosition_; }
    stage::ProgressTimer* getPointMeter() const { return pointMeter_; }
    bool getPointUpdatedServer() const { return pointUpdatedServer_; }
    bool getPointUpdatedClient() const { return pointUpdatedClient_; }
    bool getPointBarFull() const { return pointBarFull_; }

private:
    void placeGuessRow(int slots);

    stage::ControlButton* purchaseButton_ = nullptr;  // child
    StyledLabelTTF* coinsLabel_ = nullptr;            // child
    stage::Sprite* coinIcon_ = nullptr;               // child
    stage::Node* guessNode_ = nullptr;                // child
    stage::ProgressTimer* pointMeter_ = nullptr;      // child of the meter
    int guessPosition_ = 0;
    bool pointUpdatedServer_ = false;
    bool pointUpdatedClient_ = false;
    bool pointBarFull_ = false;
    bool observing_ = false;
    std::int64_t shownCoins_ = -1;
};
