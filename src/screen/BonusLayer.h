#pragma once

#include "base/Array.h"
#include "core/Layer.h"
#include "core/Sprite.h"

class BonusConfirmNode;
class LockNode;
class StyledLabelTTF;

// The bonus round after a won match: three vaults, each holding a prize or
// coins; the player opens one, the reward is granted once, and a footer
// offers OK or Play again. The layer's origin is the window centre, and it
// claims every touch so nothing under it reacts; its buttons sit above it.
class BonusLayer : public stage::Layer {
public:
    static constexpr int kVaultCount = 3;
    // Children of the layer.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kSpotlightTag = 2;
    static constexpr int kMessageTag = 3;
    static constexpr int kSignTag = 4;
    static constexpr int kConfirmTag = 5;
    // The first vault's tag; vault i has kVaultTag + i.
    static constexpr int kVaultTag = 10;
    // Coin amounts are multiples of this.
    static constexpr int kCoinStep = 5;
    static constexpr int kRevealSound = 59;

    static BonusLayer* node();
    ~BonusLayer() override;
    bool init() override;

    virtual bool getOpenedLock() const { return openedLock_; }
    virtual void setOpenedLock(bool opened) { openedLock_ = opened; }
    virtual stage::Array* getLockArray() const { return lockArray_; }
    virtual void setLockArray(stage::Array* locks) { stage::assignRetained(lockArray_, locks); }
    virtual stage::Node* getMessageNode() const { return messageNode_; }
    virtual void setMessageNode(stage::Node* node) { stage::assignRetained(messageNode_, node); }
    virtual StyledLabelTTF* getTitleLabel() const { return titleLabel_; }
    virtual void setTitleLabel(StyledLabelTTF* label);
    virtual StyledLabelTTF* getMessageLabel() const { return messageLabel_; }
    virtual void setMessageLabel(StyledLabelTTF* label);
    virtual stage::Sprite* getSpotLightSprite() const { return spotLightSprite_; }
    virtual void setSpotLightSprite(stage::Sprite* s) {
        stage::assignRetained(spotLightSprite_, s);
    }

    // The vault at an index of the lock array, none out of range.
    LockNode* lockAt(int index) const;
    BonusConfirmNode* getConfirmNode() const;

    // A coin vault's amount for settings min and max and one draw: a
    // multiple of kCoinStep from min (rounded down) up to below max. A
    // negative min counts as 0; with no range above min, min rounded down.
    static int coinAmount(int minimum, int maximum, long draw);

    // Fills the three vaults with prizes and coins, in shuffled slots.
    void populateLocks();
    // A vault was pressed: only the first press counts.
    void revealReward(LockNode* lock);
    void onSelectedLockCentered(LockNode* lock);
    // Grants what the vault holds, once.
    void finishBonusRound(LockNode* lock);
    void showConfirmationMessage();

    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

private:
    bool openedLock_ = false;
    bool granted_ = false;
    stage::Array* lockArray_ = nullptr;         // retained
    stage::Node* messageNode_ = nullptr;        // retained, child
    StyledLabelTTF* titleLabel_ = nullptr;      // retained
    StyledLabelTTF* messageLabel_ = nullptr;    // retained
    stage::Sprite* spotLightSprite_ = nullptr;  // retained, child
};
