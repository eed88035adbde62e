#pragma once

#include "core/Control.h"
#include "core/Node.h"

class PromoPickLayer;
class Prize;

// One vault of the promotional pick: closed on the promotion's art until the
// player chooses it, then open on its point value.
class PromoLockNode : public stage::Node {
public:
    // Children of the vault.
    static constexpr int kPictureTag = 1;
    static constexpr int kRaysTag = 2;
    static constexpr int kValueTag = 3;
    static constexpr int kParticlesTag = 4;

    static PromoLockNode* nodeWithID(PromoPickLayer* delegate, int id);
    ~PromoLockNode() override;
    virtual bool initWithID(PromoPickLayer* delegate, int id);

    virtual stage::ControlButton* getLockButton() const { return lockButton_; }
    virtual void setLockButton(stage::ControlButton* b) { stage::assignRetained(lockButton_, b); }
    virtual int getNodeID() const { return nodeID_; }
    virtual void setNodeID(int id) { nodeID_ = id; }
    // The layer owns its vaults, so the vault does not hold it.
    virtual PromoPickLayer* getDelegate() const { return delegate_; }
    virtual void setDelegate(PromoPickLayer* layer) { delegate_ = layer; }
    virtual Prize* getPrize() const { return prize_; }
    virtual void setPrize(Prize* prize);
    virtual int getPoints() const { return points_; }
    virtual void setPoints(int points) { points_ = points; }
    virtual bool getIsOpen() const { return isOpen_; }
    virtual void setIsOpen(bool open) { isOpen_ = open; }

    void pressedButton();
    void openLock(bool selected);
    // Opens with its sound.
    void openSelectedLock();
    void showParticles(float duration);
    void stopWiggle();

private:
    stage::ControlButton* lockButton_ = nullptr;  // retained, child
    int nodeID_ = 0;
    PromoPickLayer* delegate_ = nullptr;
    Prize* prize_ = nullptr;  // retained
    int points_ = 0;
    bool isOpen_ = false;
};
