// The tutorial's screens on the placeholder art:
//   screenshot --scene tutorial:intro
//   screenshot --scene tutorial:solve-step --frames 40   (the mascot in place)
// with --frame 640x832 --design 320x416 for the short screen.
#include "DemoScenes.h"
#include "core/Stage.h"
#include "screen/GameScene.h"
#include "screen/ReminderNode.h"
#include "screens/TutorialIntroLayer.h"

namespace {

// The tutorial's own sheet, as the game loads it when the tutorial opens.
void loadTutorialSheet() {
    stage::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        "atlas_ftue_01.plist");
}

stage::Scene* intro() {
    loadTutorialSheet();
    stage::Scene* scene = stage::Scene::create();
    if (TutorialIntroLayer* layer = TutorialIntroLayer::node()) scene->addChild(layer);
    return scene;
}

stage::Scene* solveStep() {
    loadTutorialSheet();
    GameScene* scene = GameScene::create();
    scene->initReminderNode();
    if (ReminderNode* node = scene->getReminderNode()) {
        node->setVisible(true);
        node->showHardcoded("FTUE_SelectSolve");
    }
    return scene;
}

const bool registered = [] {
    demo::registerScene("tutorial:intro", intro);
    demo::registerScene("tutorial:solve-step", solveStep);
    return true;
}();

}  // namespace
