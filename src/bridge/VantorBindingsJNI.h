#pragma once

// The game services bridge: one static operation per static method of the
// host class "com/orvane/tovi/jni/VantorBindings" (log tag
// "VantorBindingsJNI"). A host exception is described, cleared and reported
// as a failure, never left pending. Operations without a result answer
// whether the host call went through. Arrays are local references that the
// caller deletes.

#include <jni.h>

#include <string>

#include "base/Dictionary.h"
#include "bridge/TOVIHost.h"

class VantorBindingsJNI {
public:
    static JavaVM* setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment (attaching it), or null.
    static JNIEnv* getJNIEnv();
    // A host java.util.Map of texts to texts as a new autoreleased dictionary
    // of String. Null keys or values read as the empty text; entries that are
    // not texts are logged and skipped.
    static stage::Dictionary* getCCDictionaryFromLocMap(jobject map);
    static HostTextMap readLocMap(JNIEnv* env, jobject map);
    // Tests point the bridge at another class path; empty restores the host's.
    static void setHostClassPathForTesting(const std::string& path);

    static bool jniPlayIntroMovie();
    static std::string jniGetProtoDataForType(int type);
    static std::string jniGetMasteryData();
    static std::string jniGetLocData();
    static int jniGetUserPoints();
    static long long jniGetOpponentServerIdForGame(long long gameId);
    static bool jniIsUsersTurn(long long gameId);
    static bool jniSetBackButtonEnabled(bool enabled);
    static bool jniHideTopBarChatButton(bool hide);
    static bool jniIsSendingMove(long long gameId);
    static long long jniGetCreatedByUserId(long long gameId);
    static std::string jniGetClientGameData(long long gameId);
    static bool jniResetClientGameData(long long gameId);
    static bool jniSaveGameStateLocally(long long gameId, const std::string& state);
    static bool jniFireEvent(const std::string& name, bool flag);
    static std::string jniGetLocalizationOverrideFor(const std::string& key);
    static std::string jniGetLocalizationOverrideFor(const std::string& key,
                                                     const std::string& value);
    static jobjectArray jniLoadPrizeGoods();
    static jobjectArray jniLoadCategoryGoods();
    static jobjectArray jniLoadGiftItems();
    static jobjectArray jniLoadMiscItems();
    static jobjectArray jniLoadPrizeItems();
    static jobjectArray jniLoadVowelItems();
    static jobjectArray jniLoadPowerUpItems();
    static jobjectArray jniLoadUGCHintItems();
    static jobjectArray jniLoadCategoryItems();
    static jobjectArray jniLoadCoinPackItems();
    static long long jniGetUserCoins();
    static bool jniIsGoodInInventory(const std::string& code);
    static int jniGetQuantityOfGoodInInventory(const std::string& code);
    static bool jniShouldOfferItemForPurchase(const std::string& code);
    static bool jniGrantCategoryByMastery(const std::string& code);
    static bool jniGrantPublicCategories();
    static bool jniPurchasePrize(const std::string& code);
    static bool jniPurchasePowerUp(const std::string& code);
    static bool jniPurchaseVowel(const std::string& code);
    static bool jniPurchaseCategory(const std::string& code);
    static bool jniPurchaseUGCHint(const std::string& code);
    static bool jniPurchaseCoinPack(const std::string& code);
    static bool jniPurchaseCategoryShuffle();
    static bool jniPurchaseCustomUGCHint();
    static bool jniPurchaseCustomUGCShuffle();
    static bool jniGrantBonusRoundCoins(int coins);
    static bool jniGrantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode);
    static bool jniUnlockCategory(const std::string& code, jobjectArray prizeCodes);
    static std::string jniGetPhrasesFromFile(const std::string& fileName);
    static bool jniCheckFileAvailable(const std::string& path);
    static jobjectArray jniGetPrizesToConsume(const std::string& categoryCode);
    static std::string jniGetCurrentUserFacebookImageForGame(long long gameId);
    static std::string jniGetOpponentFacebookImageForGame(long long gameId);
    static bool jniSendGiftingRequest(int prizeId, int opponentId);
    static int jniGetNumberOfPendingGiftsFromUser(int userId);
    static bool jniAcceptGiftsFromSender(int senderId);
    static std::string jniGetCurrUILanguageID();
    static bool jniResignGame();
    static bool jniRematch();
    static long long jniResignedUserInGame(long long gameId);
    static bool jniTrackFinishTutorial();
    // No host call: the host owns its back button's look.
    static void jniUpdateBackButtonToArrow(bool arrow);
};
