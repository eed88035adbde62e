#pragma once

#include <functional>

#include "core/Action.h"
#include "core/Layer.h"

// How the store's dialogs pop in and out.
namespace PopAnimation {

constexpr float kOvershoot = 1.2f;
constexpr float kGrowSeconds = 0.1f;
constexpr float kSettleSeconds = 0.05f;

// Visible at scale 0, then up past full size and back.
inline void popIn(stage::Node* layer) {
    layer->stopAllActions();
    layer->setVisible(true);
    layer->setScale(0);
    layer->runAction(stage::Sequence::create(stage::ScaleTo::create(kGrowSeconds, kOvershoot),
                                             stage::ScaleTo::create(kSettleSeconds, 1.0f)));
}

// Touches off, the reverse, then `done` (an action on the layer: removing
// the layer cancels it).
inline void popOut(stage::Layer* layer, std::function<void()> done) {
    layer->setTouchEnabled(false);
    layer->stopAllActions();
    layer->runAction(stage::Sequence::create(stage::ScaleTo::create(kSettleSeconds, kOvershoot),
                                             stage::ScaleTo::create(kGrowSeconds, 0.0f),
                                             stage::CallFunc::create(std::move(done))));
}

}  // namespace PopAnimation
