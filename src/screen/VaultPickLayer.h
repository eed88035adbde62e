#pragma once

#include "base/Array.h"
#include "core/Layer.h"
#include "core/Sprite.h"

class StyledLabelTTF;

// What the bonus round and a promotion's pick share: three vaults in a row
// under a spotlight and a message that pops in, on a layer whose origin is
// the window centre and that claims every touch while shown. Which vault
// opens, and what it gives, is each screen's own.
class VaultPickLayer : public stage::Layer {
public:
    static constexpr int kVaultCount = 3;
    // Children of the layer.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kSpotlightTag = 2;
    // The first vault's tag; vault i has kVaultTag + i.
    static constexpr int kVaultTag = 10;
    static constexpr int kRevealSound = 59;

    ~VaultPickLayer() override;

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

    bool onTouchBegan(stage::Touch* touch) override;

protected:
    static constexpr int kBackgroundZ = 0;
    static constexpr int kMessageZ = 2;
    static constexpr int kVaultZ = 2;

    // The spotlight, and the message node at `at` under `tag`, scaled from
    // nothing a moment after the layer appears.
    void addSpotlightAndMessage(const stage::Point& at, int tag);
    // Takes the previous vaults off the layer and out of the lock array.
    void removeLocks();
    // Vault i, placed in its row (the row's centre `rowY` points from the
    // layer's origin) and kept in the lock array.
    void addLock(stage::Node* lock, int i, float rowY);
    template <class Lock>
    Lock* lockOfType(int index) const {
        if (!lockArray_ || index < 0 || index >= static_cast<int>(lockArray_->count()))
            return nullptr;
        return dynamic_cast<Lock*>(lockArray_->objectAtIndex(static_cast<std::size_t>(index)));
    }
    // Claims touches above what is under the layer, at `priority`.
    void registerSwallowing(int priority);

    bool openedLock_ = false;
    stage::Array* lockArray_ = nullptr;  // retained

private:
    stage::Node* messageNode_ = nullptr;        // retained, child
    StyledLabelTTF* titleLabel_ = nullptr;      // retained
    StyledLabelTTF* messageLabel_ = nullptr;    // retained
    stage::Sprite* spotLightSprite_ = nullptr;  // retained, child
};
