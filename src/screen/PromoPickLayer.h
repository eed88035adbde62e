#pragma once

#include <vector>

#include "base/Array.h"
#include "core/Layer.h"
#include "core/Sprite.h"

class PromoLockNode;
class ProtoSpinnerBlock;
class StyledLabelTTF;

// The pick after the wheel lands on a promotion's wedge: three closed vaults
// in the promotion's art, each hiding a point value; the chosen one opens and
// its value is played as the spin's. The layer's origin is the window centre;
// it claims every touch while shown, and its vaults sit above it.
class PromoPickLayer : public stage::Layer {
public:
    static constexpr int kVaultCount = 3;
    // Children of the layer.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kSpotlightTag = 2;
    static constexpr int kMessageTag = 4;
    static constexpr int kHeaderTag = 3454;
    // The first vault's tag; vault i has kVaultTag + i.
    static constexpr int kVaultTag = 10;
    static constexpr int kRevealSound = 59;

    static PromoPickLayer* node();
    ~PromoPickLayer() override;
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
    // None when the controller had no custom block.
    virtual ProtoSpinnerBlock* getCustomSpinnerBlock() const { return customSpinnerBlock_; }
    virtual void setCustomSpinnerBlock(ProtoSpinnerBlock* block);
    virtual stage::Sprite* getSpotLightSprite() const { return spotLightSprite_; }
    virtual void setSpotLightSprite(stage::Sprite* s) {
        stage::assignRetained(spotLightSprite_, s);
    }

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

    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

private:
    // The promotion's sheet, read again in case a newer one was downloaded.
    void reloadPromotionSheet();

    bool openedLock_ = false;
    bool picked_ = false;
    stage::Array* lockArray_ = nullptr;                // retained
    stage::Node* messageNode_ = nullptr;               // retained, child
    StyledLabelTTF* titleLabel_ = nullptr;             // retained
    StyledLabelTTF* messageLabel_ = nullptr;           // retained
    ProtoSpinnerBlock* customSpinnerBlock_ = nullptr;  // retained
    stage::Sprite* spotLightSprite_ = nullptr;         // retained, child
};
