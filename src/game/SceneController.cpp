/*
 * Decides which full screen the director runs and loads the sprite sheets the screens draw from.
 * It keeps a retained pointer to the game scene and to the store scene, and compares them with the
 * director's running and pending scenes to know what is shown. A store opened over the running
 * game is pushed, which raises the scene count above 1; otherwise it replaces the running scene.
 * initGameScene and popPrizesScene read that count to tell the two cases apart.
 */
#include "game/SceneController.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
#include "content/GiftingManager.h"
#include "core/ActionManager.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/DisplaySettings.h"
#include "screen/GameScene.h"
#include "screen/StoreScene.h"

SceneController* SceneController::sharedController() {
    return TOVIContext::current().get<SceneController>([] {
        auto* c = new SceneController();
        c->init();
        return c;
    });
}

SceneController::~SceneController() {
    stage::safeRelease(gameScene_);
    stage::safeRelease(prizesScene_);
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
    // An empty code falls back to English without a log line; one such as "EN" or "pt-BR" is
    // logged.
    if (!code.empty())
        stage::log("SceneController: language code '%s' refused, using en", code.c_str());
    return "en";
}

void SceneController::loadLocalizedSheet(const std::string& language) {
    const std::string sheet = "atlas_game_loc_" + language;
    addSpriteFrames(sheet + ".plist", sheet + ".png");
    // English needs no fallback, since it would load the same sheet again. For another language,
    // say "fr", the cache is asked whether the plist was really loaded.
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

void SceneController::setPrizesScene(StoreScene* scene) {
    stage::assignRetained(prizesScene_, scene);
}

void SceneController::initGameScene() {
    // The new scene is made before the old one is touched, so when none can be made the current
    // screen stays as it is.
    GameScene* scene = factory_ ? factory_() : GameScene::create();
    if (!scene) return;
    stage::Director* director = stage::Director::sharedDirector();
    if (director->getSceneCount() > 1) {
        // The store is pushed over the old game: the new game takes the
        // root's place, and the old scene, covered, is cleaned up here since
        // no switch will ever exit it again.
        director->popToRootScene();
        // Has to come before setGameScene, which gives up this class's reference to the old scene.
        // If the old scene is the running one it is left alone, since replaceScene below will exit
        // it.
        if (gameScene_ && gameScene_ != director->getRunningScene()) gameScene_->cleanup();
    }
    setGameScene(scene);
    // A pending scene counts as well as a running one; runWithScene is for a director that has
    // neither.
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
    // gameScene_ is kept, so getGameScene() still returns the old scene afterwards. Callers that
    // need it on screen must ask isGameSceneRunning().
    stage::Director::sharedDirector()->replaceScene(stage::Scene::create());
}

bool SceneController::isPrizeSceneRunning() const {
    stage::Scene* running = stage::Director::sharedDirector()->getRunningScene();
    return running && prizesScene_ && running == prizesScene_;
}

bool SceneController::isPrizeSceneRunningOrPending() const {
    if (!prizesScene_) return false;
    stage::Director* director = stage::Director::sharedDirector();
    stage::Scene* next = director->getNextScene();
    // A pending switch outweighs what runs now: with the store running and the game scene next,
    // the answer is false.
    if (next) return next == prizesScene_;
    return director->getRunningScene() == prizesScene_;
}

void SceneController::openIAPMenuInGame(int iapType) {
    // Fired with true here and with false on both ways out; a new early return must fire the false
    // one too.
    TOVIBridgeCpp::fireEvent("iapStoreView", true);
    TOVIBridgeCpp::updateBackButtonToArrow(false);
    stage::log("SceneController::openIAPMenuInGame tab %d", iapType);
    if (!prizesScene_) setPrizesScene(StoreScene::create());
    if (!prizesScene_) {
        stage::log("SceneController::openIAPMenuInGame: the store scene could not be made");
        TOVIBridgeCpp::fireEvent("iapStoreView", false);
        return;
    }
    stage::Director* director = stage::Director::sharedDirector();
    // Two calls in one frame (the host's entry and the "+" button) see the
    // first switch still pending: only the tab changes.
    if (!isPrizeSceneRunningOrPending()) {
        // Pushing keeps the game scene underneath for popPrizesScene to return to. With a switch
        // already pending the game is about to leave, so the store takes the replace path.
        if (isGameSceneRunning() && !director->getNextScene()) {
            director->pushScene(prizesScene_);
        } else {
            if (director->getRunningScene() || director->getNextScene()) {
                director->replaceScene(prizesScene_);
            } else {
                director->runWithScene(prizesScene_);
            }
            // Done just when the store stands in for the running scene, not when it is pushed over
            // the game.
            TOVIBridgeCpp::hideTopBarChatButton(true);
        }
    }
    // Reached on each path, also when no switch was needed, so a repeated call still changes the
    // tab.
    prizesScene_->gotoIAPTypeTab(iapType);
    TOVIBridgeCpp::fireEvent("iapStoreView", false);
}

bool SceneController::prizesSceneCanDismissPopup() {
    return prizesScene_ && prizesScene_->canDismissPopup();
}

void SceneController::popPrizesScene() {
    stage::Director* director = stage::Director::sharedDirector();
    // Above 1 means the store was pushed and the game lies under it.
    if (director->getSceneCount() > 1) {
        director->popScene();
        return;
    }
    // The store took the running scene's place: the game comes back the same way.
    if (gameScene_) {
        // gameScene_ is still retained here, so the same game scene returns, not a new one.
        director->replaceScene(gameScene_);
    } else {
        stage::log("SceneController::popPrizesScene: no scene under the store");
    }
}

void SceneController::resetPrizesScene() {
    if (prizesScene_) prizesScene_->reset();
}

void SceneController::tryShowingGiftsAcceptedConfirmationLayerAndroid(const std::string& json) {
    GameScene* scene = getGameScene();
    if (!scene) {
        stage::log("NO GAME SCENE, ABORTED");
        return;
    }
    stage::IntDictionary* gifts =
        GiftingManager::sharedManager()->acceptedGiftsJsonParserAndroid(json);
    // Nothing parsed means no layer, and the showing flag is left as it was.
    if (!gifts || gifts->count() == 0) return;
    scene->displayAcceptedGiftsConfirmationLayer(gifts);
    setIsShowingAcceptedGiftsConfirmationPopup(true);
}

void SceneController::stopAllActions() {
    // Works on the director's shared action manager, so it is not limited to the scenes held here.
    stage::Director::sharedDirector()->getActionManager()->removeAllActions();
}

void SceneController::setDesignResolution(float width, float height) {
    stage::Director::sharedDirector()->setDesignResolutionSize(width, height,
                                                               stage::ResolutionPolicy::ShowAll);
}

void SceneController::addSpriteFrames(const std::string& plist, const std::string& texture) {
    stage::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist, texture);
}
