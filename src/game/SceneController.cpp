#include "game/SceneController.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/GiftingManager.h"
#include "core/ActionManager.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/DisplaySettings.h"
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
    addSpriteFrames("atlas_game_01.plist", "atlas_game_01.png");
    addSpriteFrames("atlas_game_02.plist", "atlas_game_02.png");
    loadLocalizedSheet(safeLanguageCode(TOVIBridgeCpp::getCurrUILanguageID()));
    DisplaySettings::init();
    return true;
}

std::string SceneController::safeLanguageCode(const std::string& code) {
    // The code names a file: anything but two lower-case letters could reach
    // outside the asset folder or name nothing.
    if (code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z') {
        return code;
    }
    if (!code.empty())
        stage::log("SceneController: language code '%s' refused, using en", code.c_str());
    return "en";
}

void SceneController::loadLocalizedSheet(const std::string& language) {
    const std::string sheet = "atlas_game_loc_" + language;
    addSpriteFrames(sheet + ".plist", sheet + ".png");
    if (language == "en" ||
        stage::SpriteFrameCache::sharedSpriteFrameCache()->isSheetLoaded(sheet + ".plist")) {
        return;
    }
    stage::log("SceneController: no localized sheet %s, using en", sheet.c_str());
    addSpriteFrames("atlas_game_loc_en.plist", "atlas_game_loc_en.png");
}

void SceneController::setGameScene(GameScene* scene) {
    stage::assignRetained(gameScene_, scene);
}

void SceneController::initGameScene() {
    GameScene* scene = factory_ ? factory_() : GameScene::create();
    if (!scene) return;
    setGameScene(scene);
    stage::Director* director = stage::Director::sharedDirector();
    if (director->getRunningScene() || director->getNextScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

bool SceneController::isGameSceneRunning() const {
    stage::Scene* running = stage::Director::sharedDirector()->getRunningScene();
    return running && gameScene_ && running == gameScene_;
}

void SceneController::leaveGameScene() {
    stage::Director::sharedDirector()->replaceScene(stage::Scene::create());
}

void SceneController::openIAPMenuInGame(int iapType) {
    // The store scene itself comes with the side screens; the host is told
    // around it as it will be.
    TOVIBridgeCpp::fireEvent("iapStoreView", true);
    TOVIBridgeCpp::updateBackButtonToArrow(false);
    stage::log("SceneController::openIAPMenuInGame tab %d", iapType);
    TOVIBridgeCpp::fireEvent("iapStoreView", false);
}

void SceneController::tryShowingGiftsAcceptedConfirmationLayerAndroid(const std::string& json) {
    GameScene* scene = getGameScene();
    if (!scene) {
        stage::log("NO GAME SCENE, ABORTED");
        return;
    }
    stage::IntDictionary* gifts =
        GiftingManager::sharedManager()->acceptedGiftsJsonParserAndroid(json);
    if (!gifts || gifts->count() == 0) return;
    scene->displayAcceptedGiftsConfirmationLayer(gifts);
    setIsShowingAcceptedGiftsConfirmationPopup(true);
}

void SceneController::stopAllActions() {
    stage::Director::sharedDirector()->getActionManager()->removeAllActions();
}

void SceneController::setDesignResolution(float width, float height) {
    stage::Director::sharedDirector()->setDesignResolutionSize(width, height,
                                                               stage::ResolutionPolicy::ShowAll);
}

void SceneController::addSpriteFrames(const std::string& plist, const std::string& texture) {
    stage::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist, texture);
}
