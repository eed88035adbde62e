#pragma once

#include <cstdint>

#include "core/Control.h"
#include "core/Layer.h"
#include "records/PowerUpData.h"

class StyledLabelTTF;
class StyledLabelTTFWithIcon;

// The modal pop-up in which the player picks a power-up and pays for it with
// coins. What is available this turn and what a power-up does are the
// controller's: the picker shows prices, the coins and a description, and on
// Use hands the choice to the controller.
class PowerupLayer : public stage::Layer {
public:
    // No power-up selected (the other values are PowerUpType codes).
    static constexpr int kNoneSelected = 5;
    // Host sounds.
    static constexpr int kSelectSound = 40;
    static constexpr int kCancelSound = 41;
    // Labels on the buttons at most this wide.
    static constexpr float kNameMaxWidth = 62;
    static constexpr float kButtonLabelMaxWidth = 60;

    static PowerupLayer* create();
    static PowerupLayer* node() { return create(); }
    bool init() override;
    ~PowerupLayer() override;

    stage::ControlButton* getBombButton() const { return bombButton_; }
    stage::ControlButton* getEliminateButton() const { return eliminateButton_; }
    stage::ControlButton* getCorrectButton() const { return correctButton_; }
    stage::ControlButton* getSpinAgainButton() const { return spinAgainButton_; }
    stage::ControlButton* getCancelButton() const { return cancelButton_; }
    stage::ControlButton* getUseButton() const { return useButton_; }
    StyledLabelTTF* getCurrentPlayerCoinsLabel() const { return coinsLabel_; }
    StyledLabelTTF* getDescriptionLabel() const { return descriptionLabel_; }
    int getPowerSelected() const { return powerSelected_; }
    void setPowerSelected(int type) { powerSelected_ = type; }
    stage::Node* getSelectedSprite() const { return selectedSprite_; }
    StyledLabelTTFWithIcon* getBombCostLabel() const { return bombCostLabel_; }
    StyledLabelTTFWithIcon* getEliminateCostLabel() const { return eliminateCostLabel_; }
    StyledLabelTTFWithIcon* getCorrectCostLabel() const { return correctCostLabel_; }
    StyledLabelTTFWithIcon* getSpinAgainCostLabel() const { return spinAgainCostLabel_; }
    // The button and price of a PowerUpType (none for the vowel or another number).
    stage::ControlButton* buttonForType(int type) const;
    StyledLabelTTFWithIcon* costLabelForType(int type) const;

    // Whether the power-up can be bought now: the store sells it and this
    // turn's limit is not reached.
    static bool isAvailable(int type);

    // The four buttons greyed and off, no prices, nothing selected.
    void disablePowerupButtons();
    // The button back on with its price, when the power-up is available.
    void enableButtonType(int type);
    // The first available of Spin Again, Educate, Eliminate, Bomb selected.
    void resetDescription();
    // Prices as the controller has them now; a power-up the store does not
    // sell shows none.
    void updateCostLabels();
    void setCurrentPlayerCoins(std::int64_t coins);
    void updateCurrentPlayerCoins();

    void pressedSpinAgain();
    void pressedCorrect();
    void pressedEliminate();
    void pressedBomb();
    // Use: pays and hands the power-up to the controller, or explains why not.
    void pressedDone();
    void pressedCancel();
    static void wiggle(stage::Node* node);

    // Modal: every touch is the picker's while it takes touches.
    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    // The picker's touches and its buttons' together: a picker popping out
    // after Cancel or Use leaves no button that still takes a touch.
    void setTouchEnabled(bool enabled) override;

private:
    void select(int type);
    void showDescription(int type);

    stage::ControlButton* bombButton_ = nullptr;            // child
    stage::ControlButton* eliminateButton_ = nullptr;       // child
    stage::ControlButton* correctButton_ = nullptr;         // child
    stage::ControlButton* spinAgainButton_ = nullptr;       // child
    stage::ControlButton* cancelButton_ = nullptr;          // child
    stage::ControlButton* useButton_ = nullptr;             // child
    StyledLabelTTF* coinsLabel_ = nullptr;                  // child
    StyledLabelTTF* descriptionLabel_ = nullptr;            // child
    stage::Node* selectedSprite_ = nullptr;                 // child
    StyledLabelTTFWithIcon* bombCostLabel_ = nullptr;       // child
    StyledLabelTTFWithIcon* eliminateCostLabel_ = nullptr;  // child
    StyledLabelTTFWithIcon* correctCostLabel_ = nullptr;    // child
    StyledLabelTTFWithIcon* spinAgainCostLabel_ = nullptr;  // child
    int powerSelected_ = kNoneSelected;
    std::int64_t shownCoins_ = -1;
    bool observing_ = false;
};
