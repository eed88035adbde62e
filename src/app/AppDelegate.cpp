#include "app/AppDelegate.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Director.h"
#include "core/Texture.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "json/cwjsonMemory.h"

bool AppDelegate::applicationDidFinishLaunching(float windowWidth, float windowHeight) {
    // Sheets are drawn at 16 bits per pixel.
    stage::Texture2D::setDefaultAlphaPixelFormat(stage::PixelFormat::RGBA4444);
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
    // From now on the game skips what it can do without (the long losing-spin
    // animation); the flag stays for the life of the process.
    GameController::sharedGame()->setDidWarnMemory(true);
    cwjson::releaseCachedChunks();
}
