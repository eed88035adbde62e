#include "game/SceneController.h"

#include "base/Log.h"
#include "screen/GameScene.h"

SceneController* SceneController::sharedController() {
    static SceneController* instance = [] {
        auto* c = new SceneController();
        c->init();
        return c;
    }();
    return instance;
}

SceneController::~SceneController() {
    stage::safeRelease(gameScene_);
}

bool SceneController::init() {
    stage::log("I'm in SceneController::init");
    showingGifts_ = false;
    return true;
}

void SceneController::setGameScene(GameScene* scene) {
    stage::assignRetained(gameScene_, scene);
}

void SceneController::initGameScene() {
    GameScene* scene = factory_ ? factory_() : GameScene::create();
    setGameScene(scene);
    gameSceneRunning_ = scene != nullptr;
}

bool SceneController::isGameSceneRunning() const {
    return gameScene_ && gameSceneRunning_;
}

void SceneController::leaveGameScene() {
    gameSceneRunning_ = false;
}

void SceneController::openIAPMenuInGame(int iapType) {
    stage::log("SceneController::openIAPMenuInGame %d", iapType);
}

void SceneController::stopAllActions() {}

void SceneController::setDesignResolution(float width, float height) {
    (void)width;
    (void)height;
}

void SceneController::addSpriteFrames(const std::string& plist, const std::string& texture) {
    (void)plist;
    (void)texture;
}
