// The host's native methods (com.orvane.tovi.jni.VantorJNIBridge): thin
// adapters onto the game controller, the scene controller, the prize
// catalogue and the notification centre. The host calls them on the thread
// that runs the engine's main loop.
//
// Several entry lines name the host's former interface class; the host's
// log readers match these texts, so they stay as they are.

#include <jni.h>

#include <exception>
#include <string>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/JniSupport.h"
#include "bridge/PlayerNotifications.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/PrizeManager.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameLayers.h"
#include "screen/GameScene.h"

namespace {

// A C++ exception must not unwind into the VM's frames: it is logged and the
// entry answers its neutral value.
template <class R, class F>
R guarded(const char* entry, R fallback, F&& body) {
    // The return sits inside the try so that converting the body's result to R is covered too.
    // Both handlers fall through to the fallback, so the host sees an ordinary return, and the log
    // line is the sole trace of the failure.
    try {
        return body();
    } catch (const std::exception& e) {
        stage::log("%s failed: %s", entry, e.what());
    } catch (...) {
        stage::log("%s failed", entry);
    }
    return fallback;
}

// For bodies without a result: guarded needs a value to return, so a 0 is supplied and dropped.
template <class F>
void guardedVoid(const char* entry, F&& body) {
    guarded(entry, 0, [&] {
        body();
        return 0;
    });
}

// Observers run inside the post, so an entry using this returns after they have run, and an
// exception that leaves the post lands in that entry's guard.
void post(const char* name) {
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(name);
}

// The text is already computed when this is entered, so the guard here covers the conversion
// alone. Null goes back if that throws or the VM is out of memory.
jstring hostText(JNIEnv* env, const char* entry, const std::string& text) {
    return guarded<jstring>(entry, nullptr, [&] { return tovijni::newHostString(env, text); });
}

}  // namespace

// Builds the exported symbol by which the VM finds a native method: refreshWithGameID becomes
// Java_com_orvane_tovi_jni_VantorJNIBridge_refreshWithGameID. Package, class and method must match
// the Java declaration exactly, and extern "C" below keeps C++ from altering the name; a mismatch
// still builds and fails at the first call from the host.
#define TOVI_ENTRY(name) JNICALL Java_com_orvane_tovi_jni_VantorJNIBridge_##name

extern "C" {

JNIEXPORT void TOVI_ENTRY(refreshWithGameID)(JNIEnv*, jclass, jlong gameId) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_refreshWithGameID");
    guardedVoid("refreshWithGameID", [&] {
        GameController::sharedGame()->refreshWithGame(static_cast<std::int64_t>(gameId));
    });
}

JNIEXPORT void TOVI_ENTRY(setStorageDir)(JNIEnv* env, jclass, jstring dir) {
    stage::log("Java_com_orvane_tovi_jni_VantorJNIBridge_setStorageDir");
    guardedVoid("setStorageDir", [&] {
        // A null dir reads as empty text, so setWritablePath is still called, with an empty path.
        stage::FileUtils::sharedFileUtils()->setWritablePath(tovijni::readHostString(env, dir));
    });
}

JNIEXPORT jstring TOVI_ENTRY(getStorageDir)(JNIEnv* env, jclass) {
    return hostText(env, "getStorageDir", stage::FileUtils::sharedFileUtils()->getWritablePath());
}

// Nothing is reset here: the entry posts a notification and leaves the work to whoever observes
// it. The same holds for the four entries that follow, which differ in the name they post.
JNIEXPORT void TOVI_ENTRY(resetMasteryData)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_resetMasteryData");
    guardedVoid("resetMasteryData", [] { post(playernotifications::kMastery); });
}

JNIEXPORT void TOVI_ENTRY(resetLocData)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_resetLocData");
    guardedVoid("resetLocData", [] { post(playernotifications::kLoc); });
}

JNIEXPORT void TOVI_ENTRY(resetCoinsDisplay)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_resetCoinsDisplay");
    guardedVoid("resetCoinsDisplay", [] { post(playernotifications::kCoins); });
}

JNIEXPORT void TOVI_ENTRY(resetPointsDisplay)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_resetPointsDisplay");
    guardedVoid("resetPointsDisplay", [] { post(playernotifications::kPoints); });
}

JNIEXPORT void TOVI_ENTRY(resetUserPrizes)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_resetUserPrizes");
    guardedVoid("resetUserPrizes", [] { post(playernotifications::kPrizes); });
}

JNIEXPORT void TOVI_ENTRY(gameBackButtonPressed)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_gameBackButtonPressed");
}

// More than a query: it runs handleBackButton and passes on the answer. If that throws, the host
// is told false, as for a press nobody handled.
JNIEXPORT jboolean TOVI_ENTRY(canHandleBackButton)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_canHandleBackButton");
    GameController* gc = GameController::sharedGame();
    bool handled = guarded("canHandleBackButton", false, [&] { return gc->handleBackButton(); });
    // The next press must be looked at afresh, whatever this one did.
    gc->setIsHandlingBackButton(false);
    return handled ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void TOVI_ENTRY(showCoinsConvertedAnimation)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_showCoinsConvertedAnimation");
    guardedVoid("showCoinsConvertedAnimation", [] {
        GameScene* scene = SceneController::sharedController()->getGameScene();
        // Without a game scene, or without a currency layer in it, the request is dropped
        // silently; the entry line above is logged all the same.
        if (!scene) return;
        if (CurrencyLayer* bar = scene->getCurrencyLayer()) bar->showCoinsGainedAnimation();
    });
}

JNIEXPORT void TOVI_ENTRY(openStoreMenu)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_openStoreMenu");
    guardedVoid("openStoreMenu", [] {
        // The managers get their chance to initialize before the menu is opened. An exception in
        // either step skips the rest, so the sound is reached once both calls have returned.
        GameController::sharedGame()->tryInitializingMainGameManagers();
        SceneController::sharedController()->openIAPMenuInGame(1);  // the coins tab
        TOVIBridgeCpp::playSound(41);
    });
}

JNIEXPORT jint TOVI_ENTRY(getGiftCostByPrizeID)(JNIEnv*, jclass, jint prizeId) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_getGiftCostByPrizeID: %d",
               static_cast<int>(prizeId));
    // A lookup that throws also answers 0, so the host cannot tell that case from a cost of 0
    // except by the log.
    return guarded<jint>("getGiftCostByPrizeID", 0, [&] {
        return PrizeManager::sharedManager()->getGiftingCostByPrizeID(prizeId);
    });
}

JNIEXPORT jint TOVI_ENTRY(getCurrentGameState)(JNIEnv*, jclass) {
    stage::log("Java_com_orvane_tovi_jni_VantorJNIBridge_getCurrentGameState");
    // The play state crosses as its bare number, so renumbering the states changes what the host
    // receives.
    return static_cast<jint>(GameController::sharedGame()->getPlayState());
}

JNIEXPORT void TOVI_ENTRY(showSimpleConfirmationWithTitleAndContent)(JNIEnv* env, jclass,
                                                                     jstring title,
                                                                     jstring content) {
    stage::log(
        "Java_com_orvane_tovi_jni_TOVIJNIInterface_showSimpleConfirmationWithTitleAndContent");
    guardedVoid("showSimpleConfirmationWithTitleAndContent", [&] {
        SceneController* controller = SceneController::sharedController();
        // With no game scene running the confirmation is dropped, not kept for later, and the host
        // strings are not read.
        if (!controller->isGameSceneRunning()) return;
        controller->getGameScene()->displaySimpleConfirmationLayer(
            tovijni::readHostString(env, title), tovijni::readHostString(env, content), nullptr);
    });
}

JNIEXPORT void TOVI_ENTRY(showAcceptedGiftsConfirmation)(JNIEnv* env, jclass, jstring json) {
    stage::log("Java_com_orvane_tovi_jni_TOVIJNIInterface_showAcceptedGiftsConfirmation");
    // The JSON is handed on as text without being parsed here; a null string arrives as empty
    // text.
    guardedVoid("showAcceptedGiftsConfirmation", [&] {
        SceneController::sharedController()->tryShowingGiftsAcceptedConfirmationLayerAndroid(
            tovijni::readHostString(env, json));
    });
}

JNIEXPORT void TOVI_ENTRY(setIsIphone5)(JNIEnv*, jclass, jboolean flag) {
    guardedVoid("setIsIphone5",
                [&] { GameController::sharedGame()->setIsIphone5(flag == JNI_TRUE); });
}

JNIEXPORT jstring TOVI_ENTRY(getPrizeCodeByPrizeID)(JNIEnv* env, jclass, jint prizeId) {
    stage::log("Java_com_orvane_tovi_jni_VantorJNIBridge_getPrizeCodeByPrizeID : %d",
               static_cast<int>(prizeId));
    // Two guards are needed because arguments are evaluated before hostText is entered: the inner
    // one covers the catalogue lookup, the outer one the string conversion. A lookup that throws
    // therefore gives the host an empty string, while null is left for a failed conversion.
    return hostText(env, "getPrizeCodeByPrizeID",
                    guarded<std::string>("getPrizeCodeByPrizeID", std::string(), [&] {
                        return PrizeManager::sharedManager()->getPrizeCodeByPrizeID(prizeId);
                    }));
}

JNIEXPORT jstring TOVI_ENTRY(getPrizeNameByPrizeID)(JNIEnv* env, jclass, jint prizeId) {
    stage::log("Java_com_orvane_tovi_jni_VantorJNIBridge_getPrizeNameByPrizeID : %d",
               static_cast<int>(prizeId));
    // Guarded twice for the same reason as the prize code: the lookup runs before hostText does.
    return hostText(env, "getPrizeNameByPrizeID",
                    guarded<std::string>("getPrizeNameByPrizeID", std::string(), [&] {
                        return PrizeManager::sharedManager()->getPrizeNameByPrizeID(prizeId);
                    }));
}

}  // extern "C"
