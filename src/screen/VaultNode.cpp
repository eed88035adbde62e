/*
 * Gives a vault its tap button, its one-time opening and the effects around it. The button is
 * retained as well as added as a child, and opening only hides it, so the burst can still measure
 * it afterwards. The open flag guards the opening against a second run.
 */
#include "screen/VaultNode.h"

#include <utility>

#include "content/PrizeManager.h"
#include "core/Action.h"
#include "core/ParticleSystem.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "screen/ScreenArt.h"
#include "ui/TouchPriority.h"

namespace {

constexpr float kRaysDegreesPerSecond = 45;

}  // namespace

VaultNode::~VaultNode() {
    stage::safeRelease(lockButton_);
    stage::safeRelease(prize_);
}

void VaultNode::setPrize(Prize* prize) {
    stage::assignRetained(prize_, prize);
}

// Stops all actions on the vault node itself, then straightens it, since a wiggle may be cut off
// at an angle. Rays keep turning because their action runs on their own sprite.
void VaultNode::stopWiggle() {
    stopAllActions();
    setRotation(0);
}

stage::ControlButton* VaultNode::addLockButton(stage::Scale9Sprite* picture, int z,
                                               std::function<void()> pressed) {
    stage::ControlButton* button = picture ? stage::ControlButton::create(picture) : nullptr;
    if (!button) return nullptr;
    button->setAdjustBackgroundImage(false);
    button->setTouchPriority(TouchPriority::BonusButton);
    button->addHandlerForControlEvents(
        [pressed = std::move(pressed)](stage::Control*, unsigned int) { pressed(); },
        stage::kControlEventTouchUpInside);
    addChild(button, z);
    setLockButton(button);
    return button;
}

// The flag is set before the button is retired, and a repeated call changes nothing.
bool VaultNode::beginOpening() {
    if (isOpen_) return false;
    setIsOpen(true);
    if (lockButton_) {
        lockButton_->setEnabled(false);
        lockButton_->setVisible(false);
    }
    return true;
}

stage::Sprite* VaultNode::addRays(const stage::Point& at, float scale, int z, int tag) {
    stage::Sprite* rays = ScreenArt::sprite("tile_yellow_big_rays.png");
    rays->setScale(scale);
    rays->setPosition(at);
    // 45 degrees each second, a full turn in 8 seconds.
    rays->runAction(
        stage::RepeatForever::create(stage::RotateBy::create(1.0f, kRaysDegreesPerSecond)));
    addChild(rays, z, tag);
    return rays;
}

void VaultNode::addBurst(float duration, bool keepSize, int z, int tag) {
    stage::ParticleSystem* burst = ScreenArt::particles("particle_bonus_reveal_01.plist");
    if (!burst) return;
    const stage::Size size = lockButton_ ? lockButton_->boundingBox().size : stage::Size();
    burst->setPosition(-size.width / 2, -size.height / 2);
    // Cancels the vault's scale: at 0.5 the burst gets 2. A scale of 0 has no inverse and is left
    // out.
    if (keepSize && getScale() != 0) burst->setScale(1 / getScale());
    burst->setDuration(duration);
    // Restarts the burst so that it runs with the duration just set.
    burst->resetSystem();
    addChild(burst, z, tag);
}
