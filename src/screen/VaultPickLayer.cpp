/*
 * Sets the stage for choosing a vault: a spotlight, a message that pops in and a grid of vaults,
 * with touches claimed by the layer. The lock array must be set before vaults are added or
 * removed, as both use it unchecked.
 */
#include "screen/VaultPickLayer.h"

#include "core/Action.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"

namespace {

const stage::Point kSpotlight(0, 50);
constexpr float kSpotlightScale = 2;
constexpr float kVaultSpacingX = 100;
constexpr float kVaultSpacingY = 110;
constexpr int kVaultsPerRow = 3;

}  // namespace

VaultPickLayer::~VaultPickLayer() {
    stage::safeRelease(lockArray_);
    stage::safeRelease(messageNode_);
    stage::safeRelease(titleLabel_);
    stage::safeRelease(messageLabel_);
    stage::safeRelease(spotLightSprite_);
}

void VaultPickLayer::setTitleLabel(StyledLabelTTF* label) {
    stage::assignRetained(titleLabel_, label);
}

void VaultPickLayer::setMessageLabel(StyledLabelTTF* label) {
    stage::assignRetained(messageLabel_, label);
}

void VaultPickLayer::addSpotlightAndMessage(const stage::Point& at, int tag) {
    stage::Sprite* spotlight = ScreenArt::sprite("bonus_spotlights.png");
    spotlight->setScale(kSpotlightScale);
    spotlight->setPosition(kSpotlight);
    addChild(spotlight, kBackgroundZ, kSpotlightTag);
    setSpotLightSprite(spotlight);

    stage::Node* message = stage::Node::create();
    message->setPosition(at);
    addChild(message, kMessageZ, tag);
    setMessageNode(message);
    // Starts invisible, waits 0.25 seconds, overshoots to 1.1 and settles at 1, in 0.65 seconds
    // altogether.
    message->setScale(0);
    message->runAction(stage::Sequence::create(stage::DelayTime::create(0.25f),
                                               stage::ScaleTo::create(0.3f, 1.1f),
                                               stage::ScaleTo::create(0.1f, 1.0f)));
}

// The array's references keep the vaults alive while they leave the layer; it is emptied only
// after the loop.
void VaultPickLayer::removeLocks() {
    for (stage::Ref* r : *lockArray_) {
        if (auto* old = dynamic_cast<stage::Node*>(r)) old->removeFromParentAndCleanup(true);
    }
    lockArray_->removeAllObjects();
}

// Vaults 0, 1 and 2 land at x -100, 0 and 100. Vault 3 would start a second row at x -100, y rowY
// + 110.
void VaultPickLayer::addLock(stage::Node* lock, int i, float rowY) {
    const auto column = static_cast<float>(i % kVaultsPerRow);
    const auto row = static_cast<float>(i / kVaultsPerRow);
    lock->setPosition(column * kVaultSpacingX - kVaultSpacingX, row * kVaultSpacingY + rowY);
    lockArray_->addObject(lock);
    addChild(lock, kVaultZ, kVaultTag + i);
}

bool VaultPickLayer::onTouchBegan(stage::Touch*) {
    return true;
}

// Priority and swallowing are set before the registration. The qualified call goes straight to the
// base class, so a subclass may call this from its own registerWithTouchDispatcher without
// recursion.
void VaultPickLayer::registerSwallowing(int priority) {
    touchPriority_ = priority;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}
