#include "app/AppDelegate.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "json/cwjsonMemory.h"

bool AppDelegate::applicationDidFinishLaunching(float windowWidth, float windowHeight) {
    stage::Director* director = stage::Director::sharedDirector();
    director->setFrameSize(stage::Size(windowWidth, windowHeight));
    GameController::sharedGame();
    director->setContentScaleFactor(windowWidth > 320.0f ? 2.0f : 1.0f);
    SceneController::setDesignResolution(320.0f, TOVIBridgeCpp::isIphone5() ? 504.0f : 416.0f);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    stage::Director::sharedDirector()->stopAnimation();
    // The host may end the process while it is in the background.
    GameController::sharedGame()->applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    stage::Director::sharedDirector()->startAnimation();
}

void AppDelegate::applicationDidReceiveMemoryWarning() {
    stage::log("received mem warning... purging cached data");
    stage::Director::sharedDirector()->purgeCachedData();
    cwjson::releaseCachedChunks();
}
