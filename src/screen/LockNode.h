#pragma once

#include "core/Control.h"
#include "core/Node.h"

class BonusLayer;
class Prize;

// One vault of the bonus round: a locked picture that wiggles until the
// player presses it, then opens on its prize or its coins.
class LockNode : public stage::Node {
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
    ~LockNode() override;
    virtual bool initWithID(BonusLayer* layer, int id);

    virtual stage::ControlButton* getLockButton() const { return lockButton_; }
    virtual void setLockButton(stage::ControlButton* b) { stage::assignRetained(lockButton_, b); }
    virtual int getNodeID() const { return nodeID_; }
    virtual void setNodeID(int id) { nodeID_ = id; }
    // The layer owns its vaults, so the vault does not hold it.
    virtual BonusLayer* getDelegate() const { return delegate_; }
    virtual void setDelegate(BonusLayer* layer) { delegate_ = layer; }
    // None for a coin vault.
    virtual Prize* getPrize() const { return prize_; }
    virtual void setPrize(Prize* prize);
    virtual int getCoins() const { return coins_; }
    virtual void setCoins(int coins) { coins_ = coins; }
    virtual bool getIsOpen() const { return isOpen_; }
    virtual void setIsOpen(bool open) { isOpen_ = open; }

    void pressedButton();
    // Rocks by 2.5 degrees each way, forever, at this vault's own pace.
    void wiggle();
    void stopWiggle();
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

    stage::ControlButton* lockButton_ = nullptr;  // retained, child
    int nodeID_ = 0;
    BonusLayer* delegate_ = nullptr;
    Prize* prize_ = nullptr;  // retained
    int coins_ = 0;
    bool isOpen_ = false;
    float wiggleHalfPeriod_ = 0;
};
