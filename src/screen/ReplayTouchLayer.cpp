#include "screen/ReplayTouchLayer.h"

#include "game/GameController.h"
#include "ui/TouchPriority.h"

ReplayTouchLayer* ReplayTouchLayer::create() {
    return stage::createWithInit<ReplayTouchLayer>(&ReplayTouchLayer::init);
}

bool ReplayTouchLayer::init() {
    if (!stage::Layer::init()) return false;
    setTouchPriority(TouchPriority::ReplayTouchLayer);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool ReplayTouchLayer::onTouchBegan(stage::Touch* touch) {
    (void)touch;
    return true;
}

void ReplayTouchLayer::onTouchEnded(stage::Touch* touch) {
    (void)touch;
    GameController* c = GameController::sharedGame();
    if (c->getPlayState() != PlayStateReplaying || c->getInTutorial()) return;
    // Skipping takes this layer off the scene.
    stage::RefPtr<ReplayTouchLayer> keep(this);
    c->skipReplay();
}
