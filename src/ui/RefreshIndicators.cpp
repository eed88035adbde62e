/*
 * Runs the two refresh indicators as sprites whose rotation is driven by tagged actions. The tag
 * is how a later call finds and stops the running action.
 */
#include "ui/RefreshIndicators.h"

#include "core/Action.h"
#include "ui/Create.h"

using namespace stage;

namespace {

template <class T>
T* spriteFromFrame(const char* name) {
    SpriteFrame* frame = SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) return nullptr;
    return createInitialised<T>([frame](T& s) { return s.initWithSpriteFrame(frame); });
}

}  // namespace

ActivityIndicator* ActivityIndicator::create() {
    return spriteFromFrame<ActivityIndicator>(kFrame);
}

// The flag keeps a second call from adding another spin on top of the first.
void ActivityIndicator::startAnimating() {
    if (animating_) return;
    animating_ = true;
    Action* spin = RepeatForever::create(RotateBy::create(kSecondsPerTurn, 360));
    spin->setTag(kSpinActionTag);
    runAction(spin);
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    stopActionByTag(kSpinActionTag);
}

RefreshArrow* RefreshArrow::create() {
    return spriteFromFrame<RefreshArrow>(kFrame);
}

void RefreshArrow::turnTo(float degrees) {
    // Drops a turn still under way, so that two actions do not pull the rotation to different
    // angles. The target is absolute: repeating turnAround still ends at 180.
    stopActionByTag(kTurnActionTag);
    Action* turn = RotateTo::create(kTurnSeconds, degrees);
    turn->setTag(kTurnActionTag);
    runAction(turn);
}

void RefreshArrow::turnAround() {
    turnTo(180);
}

void RefreshArrow::turnBack() {
    turnTo(0);
}
