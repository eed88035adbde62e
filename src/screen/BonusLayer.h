#pragma once

#include "screen/VaultPickLayer.h"

class BonusConfirmNode;
class LockNode;

// The bonus round after a won match: three vaults, each holding a prize or
// coins; the player opens one, the reward is granted once, and a footer
// offers OK or Play again. The layer's origin is the window centre, and it
// claims every touch so nothing under it reacts; its buttons sit above it.
class BonusLayer : public VaultPickLayer {
public:
    // Children of the layer, beside the shared ones.
    static constexpr int kMessageTag = 3;
    static constexpr int kSignTag = 4;
    static constexpr int kConfirmTag = 5;
    // Coin amounts are multiples of this.
    static constexpr int kCoinStep = 5;

    static BonusLayer* node();
    bool init() override;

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

    void registerWithTouchDispatcher() override;

private:
    bool granted_ = false;
};
