#pragma once

#include "screen/VaultNode.h"

class PromoPickLayer;

// One vault of the promotional pick: closed on the promotion's art until the
// player chooses it, then open on its point value.
class PromoLockNode : public VaultNode {
public:
    // Children of the vault.
    static constexpr int kPictureTag = 1;
    static constexpr int kRaysTag = 2;
    static constexpr int kValueTag = 3;
    static constexpr int kParticlesTag = 4;

    static PromoLockNode* nodeWithID(PromoPickLayer* delegate, int id);
    virtual bool initWithID(PromoPickLayer* delegate, int id);

    // The layer owns its vaults, so the vault does not hold it.
    virtual PromoPickLayer* getDelegate() const { return delegate_; }
    virtual void setDelegate(PromoPickLayer* layer) { delegate_ = layer; }
    // The button, the prize (unused here) and the open state are the shared
    // vault's.
    virtual int getPoints() const { return points_; }
    virtual void setPoints(int points) { points_ = points; }

    void pressedButton();
    void openLock(bool selected);
    // Opens with its sound.
    void openSelectedLock();
    void showParticles(float duration);

private:
    PromoPickLayer* delegate_ = nullptr;
    int points_ = 0;
};
