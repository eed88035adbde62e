#pragma once

#include <functional>
#include <string>

#include "core/Control.h"
#include "core/Node.h"

namespace stage {
class Scale9Sprite;
class Sprite;
}  // namespace stage
class Prize;

// What a bonus-round vault and a promotion's vault share: the push button
// over the closed picture, the prize it may hold, whether it is open, and
// the rays and burst of an opening. What a vault shows inside is its own.
class VaultNode : public stage::Node {
public:
    ~VaultNode() override;

    virtual stage::ControlButton* getLockButton() const { return lockButton_; }
    virtual void setLockButton(stage::ControlButton* b) { stage::assignRetained(lockButton_, b); }
    virtual int getNodeID() const { return nodeID_; }
    virtual void setNodeID(int id) { nodeID_ = id; }
    // None for a vault without a prize.
    virtual Prize* getPrize() const { return prize_; }
    virtual void setPrize(Prize* prize);
    virtual bool getIsOpen() const { return isOpen_; }
    virtual void setIsOpen(bool open) { isOpen_ = open; }

    void stopWiggle();

protected:
    // The lock button on `picture`, pressed by a tap at the bonus priority;
    // none (logged by the caller) without a picture.
    stage::ControlButton* addLockButton(stage::Scale9Sprite* picture, int z,
                                        std::function<void()> pressed);
    // Marks the vault open and retires its button; false when it already was.
    bool beginOpening();
    // The turning rays behind an opened vault, at `at`.
    stage::Sprite* addRays(const stage::Point& at, float scale, int z, int tag);
    // The reveal burst over the vault's button for `duration` seconds; when
    // `keepSize`, at one size whatever the vault's own scale.
    void addBurst(float duration, bool keepSize, int z, int tag);

private:
    stage::ControlButton* lockButton_ = nullptr;  // retained, child
    int nodeID_ = 0;
    Prize* prize_ = nullptr;  // retained
    bool isOpen_ = false;
};
