#pragma once

#include <vector>

#include "screen/VaultPickLayer.h"

class PromoLockNode;
class ProtoSpinnerBlock;

// The pick after the wheel lands on a promotion's wedge: three closed vaults
// in the promotion's art, each hiding a point value; the chosen one opens and
// its value is played as the spin's. The layer's origin is the window centre;
// it claims every touch while shown, and its vaults sit above it.
class PromoPickLayer : public VaultPickLayer {
public:
    // Children of the layer, beside the shared ones.
    static constexpr int kMessageTag = 4;
    static constexpr int kHeaderTag = 3454;

    static PromoPickLayer* node();
    ~PromoPickLayer() override;
    bool init() override;

    // None when the controller had no custom block.
    virtual ProtoSpinnerBlock* getCustomSpinnerBlock() const { return customSpinnerBlock_; }
    virtual void setCustomSpinnerBlock(ProtoSpinnerBlock* block);

    PromoLockNode* lockAt(int index) const;
    // The values the vaults draw from for a wheel whose highest value is max.
    static std::vector<int> candidateValues(int max);

    // Draws each vault's value, with replacement.
    void setMaxValue(int max);
    void populateLocks();
    // A vault was tapped: only the first counts.
    void openLock(PromoLockNode* lock);
    void onSelectedLockCentered(PromoLockNode* lock);
    // Hands the vault's points to the controller as the spin's value, once.
    void finishPick(PromoPickLayer* layer, PromoLockNode* lock);

    void registerWithTouchDispatcher() override;

private:
    // The promotion's sheet, read again in case a newer one was downloaded.
    void reloadPromotionSheet();

    bool picked_ = false;
    ProtoSpinnerBlock* customSpinnerBlock_ = nullptr;  // retained
};
