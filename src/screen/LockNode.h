#pragma once

#include "screen/VaultNode.h"

class BonusLayer;
class Prize;

// One vault of the bonus round: a locked picture that wiggles until the
// player presses it, then opens on its prize or its coins.
class LockNode : public VaultNode {
public:
    // Children of the vault.
    static constexpr int kOpenPictureTag = 1;
    static constexpr int kRaysTag = 2;
    static constexpr int kContentTag = 3;
    static constexpr int kCaptionTag = 4;
    static constexpr int kParticlesTag = 5;
    // What a vault the player did not choose keeps of its opacity.
    static constexpr int kDimmedOpacity = 185;

    static LockNode* nodeWithID(BonusLayer* layer, int id);
    virtual bool initWithID(BonusLayer* layer, int id);

    // The layer owns its vaults, so the vault does not hold it.
    virtual BonusLayer* getDelegate() const { return delegate_; }
    virtual void setDelegate(BonusLayer* layer) { delegate_ = layer; }
    // The prize (none for a coin vault), the button and the open state are
    // the shared vault's.
    virtual int getCoins() const { return coins_; }
    virtual void setCoins(int coins) { coins_ = coins; }

    void pressedButton();
    // Rocks by 2.5 degrees each way, forever, at this vault's own pace.
    void wiggle();
    // The half-period of the last wiggle, in seconds.
    float getWiggleHalfPeriod() const { return wiggleHalfPeriod_; }
    void showParticles(float duration);
    // Opens as the chosen vault, with its sound.
    void openSelectedLock();
    // Once per vault: the open picture and what the vault holds.
    void openLock(bool selected);

private:
    void showPrize(bool selected);
    void showCoins();

    BonusLayer* delegate_ = nullptr;
    int coins_ = 0;
    float wiggleHalfPeriod_ = 0;
};
