#include "bridge/VantorBindingsJNI.h"

#include <android/log.h>

#include <atomic>

#include "base/Dictionary.h"
#include "bridge/JniSupport.h"

using tovijni::HostCall;

namespace {

const char* const kTag = "VantorBindingsJNI";
std::atomic<JavaVM*> gVM{nullptr};
tovijni::HostClass gHostClass("com/orvane/tovi/jni/VantorBindings");
const tovijni::BridgeConfig kConfig{kTag, &gHostClass, tovijni::HostExceptionPolicy::Clear};

void logFailure(const char* method, const char* line) {
    if (line)
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "%s", line);
    else
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to call %s method", method);
}

}  // namespace

JavaVM* VantorBindingsJNI::setJavaVM(JavaVM* vm) {
    gVM.store(vm);
    if (vm) {
        JNIEnv* env = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
            gHostClass.preload(env);
            tovijni::preloadRecordClasses(env);
        }
    }
    return vm;
}

JavaVM* VantorBindingsJNI::getJavaVM() {
    return gVM.load();
}

JNIEnv* VantorBindingsJNI::getJNIEnv() {
    return tovijni::obtainEnv(gVM.load(), kTag);
}

void VantorBindingsJNI::setHostClassPathForTesting(const std::string& path) {
    gHostClass.setOverridePath(path);
}

void VantorBindingsJNI::jniUpdateBackButtonToArrow(bool) {}

bool VantorBindingsJNI::jniPlayIntroMovie() {
    HostCall c(gVM.load(), kConfig, "playIntroMovie", "()V");
    if (!c.found()) {
        logFailure("playIntroMovie", nullptr);
        return false;
    }
    c.callVoid();
    return c.wentThrough();
}

std::string VantorBindingsJNI::jniGetProtoDataForType(int type) {
    HostCall c(gVM.load(), kConfig, "getProtoDataForType", "(I)Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getProtoDataForType", nullptr);
        return std::string();
    }
    return c.callString(type);
}

std::string VantorBindingsJNI::jniGetMasteryData() {
    HostCall c(gVM.load(), kConfig, "getMasteryData", "()Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getMasteryData", nullptr);
        return std::string();
    }
    return c.callString();
}

std::string VantorBindingsJNI::jniGetLocData() {
    HostCall c(gVM.load(), kConfig, "getLocData", "()Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getLocData", nullptr);
        return std::string();
    }
    return c.callString();
}

int VantorBindingsJNI::jniGetUserPoints() {
    HostCall c(gVM.load(), kConfig, "getUserPoints", "()I");
    if (!c.found()) {
        logFailure("getUserPoints", "Failed to call geUserPoints method");
        return -1;
    }
    int r = c.callInt();
    return r;
}

long long VantorBindingsJNI::jniGetOpponentServerIdForGame(long long gameId) {
    HostCall c(gVM.load(), kConfig, "getOpponentServerIDForGame", "(J)J");
    if (!c.found()) {
        logFailure("getOpponentServerIDForGame", nullptr);
        return -1;
    }
    return c.callLong(gameId);
}

bool VantorBindingsJNI::jniIsUsersTurn(long long gameId) {
    HostCall c(gVM.load(), kConfig, "isUsersTurn", "(J)Z");
    if (!c.found()) {
        logFailure("isUsersTurn", nullptr);
        return true;
    }
    bool r = c.callBool(gameId);
    return r;
}

bool VantorBindingsJNI::jniSetBackButtonEnabled(bool enabled) {
    HostCall c(gVM.load(), kConfig, "setBackButtonEnabled", "(Z)V");
    if (!c.found()) {
        logFailure("setBackButtonEnabled", nullptr);
        return false;
    }
    c.callVoid(enabled);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniHideTopBarChatButton(bool hide) {
    HostCall c(gVM.load(), kConfig, "hideTopBarChatButton", "(Z)V");
    if (!c.found()) {
        logFailure("hideTopBarChatButton", nullptr);
        return false;
    }
    c.callVoid(hide);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniIsSendingMove(long long gameId) {
    HostCall c(gVM.load(), kConfig, "isSendingMove", "(J)Z");
    if (!c.found()) {
        logFailure("isSendingMove", nullptr);
        return true;
    }
    bool r = c.callBool(gameId);
    return r;
}

long long VantorBindingsJNI::jniGetCreatedByUserId(long long gameId) {
    HostCall c(gVM.load(), kConfig, "getCreatedByUserId", "(J)J");
    if (!c.found()) {
        logFailure("getCreatedByUserId", nullptr);
        return -1;
    }
    return c.callLong(gameId);
}

std::string VantorBindingsJNI::jniGetClientGameData(long long gameId) {
    HostCall c(gVM.load(), kConfig, "getClientGameData", "(J)Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getClientGameData", nullptr);
        return std::string();
    }
    return c.callString(gameId);
}

bool VantorBindingsJNI::jniResetClientGameData(long long gameId) {
    HostCall c(gVM.load(), kConfig, "resetClientGameData", "(J)Z");
    if (!c.found()) {
        logFailure("resetClientGameData", nullptr);
        return false;
    }
    bool r = c.callBool(gameId);
    return r;
}

bool VantorBindingsJNI::jniSaveGameStateLocally(long long gameId, const std::string& state) {
    HostCall c(gVM.load(), kConfig, "saveGameStateLocally", "(JLjava/lang/String;)Z");
    if (!c.found()) {
        logFailure("saveGameStateLocally", nullptr);
        return true;
    }
    bool r = c.callBool(gameId, state);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "jniSaveGameStateLocally %s",
                        r ? "TRUE" : "FALSE");
    return r;
}

bool VantorBindingsJNI::jniFireEvent(const std::string& name, bool flag) {
    HostCall c(gVM.load(), kConfig, "fireNativeEvent", "(Ljava/lang/String;Z)V");
    if (!c.found()) {
        logFailure("fireNativeEvent", nullptr);
        return false;
    }
    c.callVoid(name, flag);
    return c.wentThrough();
}

std::string VantorBindingsJNI::jniGetLocalizationOverrideFor(const std::string& key) {
    HostCall c(gVM.load(), kConfig, "getLocalizationOverrideFor",
               "(Ljava/lang/String;)Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getLocalizationOverrideFor", nullptr);
        return std::string();
    }
    return c.callString(key);
}

std::string VantorBindingsJNI::jniGetLocalizationOverrideFor(const std::string& key,
                                                             const std::string& value) {
    HostCall c(gVM.load(), kConfig, "getLocalizationOverrideFor",
               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getLocalizationOverrideFor", nullptr);
        return std::string();
    }
    return c.callString(key, value);
}

jobjectArray VantorBindingsJNI::jniLoadPrizeGoods() {
    HostCall c(gVM.load(), kConfig, "loadPrizeGoods", "()[Lcom/orvane/tovi/jni/PrizeGood;");
    if (!c.found()) {
        logFailure("loadPrizeGoods", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadCategoryGoods() {
    HostCall c(gVM.load(), kConfig, "loadCategoryGoods", "()[Lcom/orvane/tovi/jni/CategoryGood;");
    if (!c.found()) {
        logFailure("loadCategoryGoods", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadGiftItems() {
    HostCall c(gVM.load(), kConfig, "loadGiftItems", "()[Lcom/orvane/tovi/jni/PrizeCodeItem;");
    if (!c.found()) {
        logFailure("loadGiftItems", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadMiscItems() {
    HostCall c(gVM.load(), kConfig, "loadMiscItems", "()[Lcom/orvane/tovi/jni/VantorItem;");
    if (!c.found()) {
        logFailure("loadMiscItems", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadPrizeItems() {
    HostCall c(gVM.load(), kConfig, "loadPrizeItems", "()[Lcom/orvane/tovi/jni/PrizeCodeItem;");
    if (!c.found()) {
        logFailure("loadPrizeItems", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadVowelItems() {
    HostCall c(gVM.load(), kConfig, "loadVowelItems", "()[Lcom/orvane/tovi/jni/VantorItem;");
    if (!c.found()) {
        logFailure("loadVowelItems", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadPowerUpItems() {
    HostCall c(gVM.load(), kConfig, "loadPowerUpItems", "()[Lcom/orvane/tovi/jni/VantorItem;");
    if (!c.found()) {
        logFailure("loadPowerUpItems", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadUGCHintItems() {
    HostCall c(gVM.load(), kConfig, "loadUGCHintItems", "()[Lcom/orvane/tovi/jni/VantorItem;");
    if (!c.found()) {
        logFailure("loadUGCHintItems", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadCategoryItems() {
    HostCall c(gVM.load(), kConfig, "loadCategoryItems", "()[Lcom/orvane/tovi/jni/CategoryItem;");
    if (!c.found()) {
        logFailure("loadCategoryItems", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

jobjectArray VantorBindingsJNI::jniLoadCoinPackItems() {
    HostCall c(gVM.load(), kConfig, "loadCoinPackItems", "()[Lcom/orvane/tovi/jni/CoinPackItem;");
    if (!c.found()) {
        logFailure("loadCoinPackItems", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject());
}

long long VantorBindingsJNI::jniGetUserCoins() {
    HostCall c(gVM.load(), kConfig, "getUserCoins", "()J");
    if (!c.found()) {
        logFailure("getUserCoins", nullptr);
        return 0;
    }
    return c.callLong();
}

bool VantorBindingsJNI::jniIsGoodInInventory(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "isGoodInInventory", "(Ljava/lang/String;)Z");
    if (!c.found()) {
        logFailure("isGoodInInventory", "Failed to call isGoodInIventory method");
        return false;
    }
    bool r = c.callBool(code);
    return r;
}

int VantorBindingsJNI::jniGetQuantityOfGoodInInventory(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "getQuantityOfGoodInInventory", "(Ljava/lang/String;)I");
    if (!c.found()) {
        logFailure("getQuantityOfGoodInInventory",
                   "Failed to call getQantityOfGoodInInventory method");
        return 0;
    }
    int r = c.callInt(code);
    return r;
}

bool VantorBindingsJNI::jniShouldOfferItemForPurchase(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "shouldOfferItemForPurchase", "(Ljava/lang/String;)Z");
    if (!c.found()) {
        logFailure("shouldOfferItemForPurchase", nullptr);
        return false;
    }
    bool r = c.callBool(code);
    return r;
}

bool VantorBindingsJNI::jniGrantCategoryByMastery(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "grantCategoryByMastery", "(Ljava/lang/String;)V");
    if (!c.found()) {
        logFailure("grantCategoryByMastery", nullptr);
        return false;
    }
    c.callVoid(code);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniGrantPublicCategories() {
    HostCall c(gVM.load(), kConfig, "grantPublicCategories", "()V");
    if (!c.found()) {
        logFailure("grantPublicCategories", nullptr);
        return false;
    }
    c.callVoid();
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchasePrize(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "purchasePrize", "(Ljava/lang/String;)V");
    if (!c.found()) {
        logFailure("purchasePrize", nullptr);
        return false;
    }
    c.callVoid(code);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchasePowerUp(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "purchasePowerUp", "(Ljava/lang/String;)V");
    if (!c.found()) {
        logFailure("purchasePowerUp", nullptr);
        return false;
    }
    c.callVoid(code);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchaseVowel(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "purchaseVowel", "(Ljava/lang/String;)V");
    if (!c.found()) {
        logFailure("purchaseVowel", nullptr);
        return false;
    }
    c.callVoid(code);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchaseCategory(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "purchaseCategory", "(Ljava/lang/String;)V");
    if (!c.found()) {
        logFailure("purchaseCategory", nullptr);
        return false;
    }
    c.callVoid(code);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchaseUGCHint(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "purchaseUGCHint", "(Ljava/lang/String;)V");
    if (!c.found()) {
        logFailure("purchaseUGCHint", nullptr);
        return false;
    }
    c.callVoid(code);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchaseCoinPack(const std::string& code) {
    HostCall c(gVM.load(), kConfig, "purchaseCoinPack", "(Ljava/lang/String;)V");
    if (!c.found()) {
        logFailure("purchaseCoinPack", nullptr);
        return false;
    }
    c.callVoid(code);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchaseCategoryShuffle() {
    HostCall c(gVM.load(), kConfig, "purchaseCategoryShuffle", "()V");
    if (!c.found()) {
        logFailure("purchaseCategoryShuffle", nullptr);
        return false;
    }
    c.callVoid();
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchaseCustomUGCHint() {
    HostCall c(gVM.load(), kConfig, "purchaseCustomUGCHint", "()V");
    if (!c.found()) {
        logFailure("purchaseCustomUGCHint", nullptr);
        return false;
    }
    c.callVoid();
    return c.wentThrough();
}

bool VantorBindingsJNI::jniPurchaseCustomUGCShuffle() {
    HostCall c(gVM.load(), kConfig, "purchaseCustomUGCShuffle", "()V");
    if (!c.found()) {
        logFailure("purchaseCustomUGCShuffle", nullptr);
        return false;
    }
    c.callVoid();
    return c.wentThrough();
}

bool VantorBindingsJNI::jniGrantBonusRoundCoins(int coins) {
    HostCall c(gVM.load(), kConfig, "grantBonusRoundCoins", "(I)V");
    if (!c.found()) {
        logFailure("grantBonusRoundCoins", nullptr);
        return false;
    }
    c.callVoid(coins);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniGrantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode) {
    HostCall c(gVM.load(), kConfig, "grantBonusRoundCoinsAndPrize", "(ILjava/lang/String;)V");
    if (!c.found()) {
        logFailure("grantBonusRoundCoinsAndPrize", nullptr);
        return false;
    }
    c.callVoid(coins, prizeCode);
    return c.wentThrough();
}

bool VantorBindingsJNI::jniUnlockCategory(const std::string& code, jobjectArray prizeCodes) {
    HostCall c(gVM.load(), kConfig, "unlockCategory", "(Ljava/lang/String;[Ljava/lang/String;)V");
    if (!c.found()) {
        logFailure("unlockCategory", nullptr);
        return false;
    }
    c.callVoid(code, static_cast<jobject>(prizeCodes));
    return c.wentThrough();
}

std::string VantorBindingsJNI::jniGetPhrasesFromFile(const std::string& fileName) {
    HostCall c(gVM.load(), kConfig, "getPhrasesFromFile", "(Ljava/lang/String;)Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getPhrasesFromFile", nullptr);
        return std::string();
    }
    return c.callString(fileName);
}

bool VantorBindingsJNI::jniCheckFileAvailable(const std::string& path) {
    HostCall c(gVM.load(), kConfig, "checkFileAvailable", "(Ljava/lang/String;)Z");
    if (!c.found()) {
        logFailure("checkFileAvailable", nullptr);
        return true;
    }
    bool r = c.callBool(path);
    return r;
}

jobjectArray VantorBindingsJNI::jniGetPrizesToConsume(const std::string& categoryCode) {
    HostCall c(gVM.load(), kConfig, "getPrizesToConsume",
               "(Ljava/lang/String;)[Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getPrizesToConsume", nullptr);
        return nullptr;
    }
    return static_cast<jobjectArray>(c.callObject(categoryCode));
}

std::string VantorBindingsJNI::jniGetCurrentUserFacebookImageForGame(long long gameId) {
    HostCall c(gVM.load(), kConfig, "getCurrentUserFacebookImageForGame", "(J)Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getCurrentUserFacebookImageForGame", nullptr);
        return std::string();
    }
    return c.callString(gameId);
}

std::string VantorBindingsJNI::jniGetOpponentFacebookImageForGame(long long gameId) {
    HostCall c(gVM.load(), kConfig, "getOpponentFacebookImageForGame", "(J)Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getOpponentFacebookImageForGame", nullptr);
        return std::string();
    }
    return c.callString(gameId);
}

bool VantorBindingsJNI::jniSendGiftingRequest(int prizeId, int opponentId) {
    HostCall c(gVM.load(), kConfig, "sendGiftingRequest", "(II)V");
    if (!c.found()) {
        logFailure("sendGiftingRequest", nullptr);
        return false;
    }
    c.callVoid(prizeId, opponentId);
    return c.wentThrough();
}

int VantorBindingsJNI::jniGetNumberOfPendingGiftsFromUser(int userId) {
    HostCall c(gVM.load(), kConfig, "getNumberOfPendingGiftsFromUser", "(I)I");
    if (!c.found()) {
        logFailure("getNumberOfPendingGiftsFromUser",
                   "Failed to call getNumberOfPendingGiftsFromUser");
        return 0;
    }
    int r = c.callInt(userId);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "returning jni restul: %d", r);
    return r;
}

bool VantorBindingsJNI::jniAcceptGiftsFromSender(int senderId) {
    HostCall c(gVM.load(), kConfig, "acceptGiftsFromSender", "(I)V");
    if (!c.found()) {
        logFailure("acceptGiftsFromSender", "Failed to call acceptGiftsFromSender");
        return false;
    }
    c.callVoid(senderId);
    return c.wentThrough();
}

std::string VantorBindingsJNI::jniGetCurrUILanguageID() {
    HostCall c(gVM.load(), kConfig, "getCurrUILanguageID", "()Ljava/lang/String;");
    if (!c.found()) {
        logFailure("getCurrUILanguageID", nullptr);
        return std::string();
    }
    return c.callString();
}

bool VantorBindingsJNI::jniResignGame() {
    HostCall c(gVM.load(), kConfig, "resignGame", "()V");
    if (!c.found()) {
        logFailure("resignGame", nullptr);
        return false;
    }
    c.callVoid();
    return c.wentThrough();
}

bool VantorBindingsJNI::jniRematch() {
    HostCall c(gVM.load(), kConfig, "rematch", "()V");
    if (!c.found()) {
        logFailure("rematch", nullptr);
        return false;
    }
    c.callVoid();
    return c.wentThrough();
}

long long VantorBindingsJNI::jniResignedUserInGame(long long gameId) {
    HostCall c(gVM.load(), kConfig, "resignedUserInGame", "(J)J");
    if (!c.found()) {
        logFailure("resignedUserInGame", nullptr);
        return 0;
    }
    return c.callLong(gameId);
}

bool VantorBindingsJNI::jniTrackFinishTutorial() {
    HostCall c(gVM.load(), kConfig, "trackFinishTutorial", "()V");
    if (!c.found()) {
        logFailure("trackFinishTutorial", nullptr);
        return false;
    }
    c.callVoid();
    return c.wentThrough();
}

namespace {

jmethodID methodOf(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = cls ? env->GetMethodID(cls, name, signature) : nullptr;
    if (!id) env->ExceptionClear();
    return id;
}

bool hostThrew(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "Host exception reading a translation map (%s)",
                        what);
    return true;
}

}  // namespace

HostTextMap VantorBindingsJNI::readLocMap(JNIEnv* env, jobject map) {
    HostTextMap out;
    if (!env || !map) return out;
    tovijni::PendingExceptionGuard guard(env);
    if (env->PushLocalFrame(16) < 0) {
        env->ExceptionClear();
        return out;
    }
    jclass mapClass = env->FindClass("java/util/Map");
    jclass setClass = env->FindClass("java/util/Set");
    jclass iteratorClass = env->FindClass("java/util/Iterator");
    jclass stringClass = env->FindClass("java/lang/String");
    if (!mapClass || !setClass || !iteratorClass || !stringClass) {
        env->ExceptionClear();
        env->PopLocalFrame(nullptr);
        return out;
    }
    if (!env->IsInstanceOf(map, mapClass)) {
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Translation map is not a java/util/Map");
        env->PopLocalFrame(nullptr);
        return out;
    }
    jmethodID keySet = methodOf(env, mapClass, "keySet", "()Ljava/util/Set;");
    jmethodID get = methodOf(env, mapClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
    jmethodID iterator = methodOf(env, setClass, "iterator", "()Ljava/util/Iterator;");
    jmethodID hasNext = methodOf(env, iteratorClass, "hasNext", "()Z");
    jmethodID next = methodOf(env, iteratorClass, "next", "()Ljava/lang/Object;");
    if (!keySet || !get || !iterator || !hasNext || !next) {
        env->PopLocalFrame(nullptr);
        return out;
    }
    jobject keys = env->CallObjectMethod(map, keySet);
    jobject it = nullptr;
    if (!hostThrew(env, "keySet") && keys) {
        it = env->CallObjectMethod(keys, iterator);
        if (hostThrew(env, "iterator")) it = nullptr;
    }
    while (it) {
        jboolean more = env->CallBooleanMethod(it, hasNext);
        if (hostThrew(env, "hasNext") || !more) break;
        jobject key = env->CallObjectMethod(it, next);
        if (hostThrew(env, "next")) break;
        jobject value = env->CallObjectMethod(map, get, key);
        if (hostThrew(env, "get")) {
            env->DeleteLocalRef(key);
            break;
        }
        bool keyIsText = !key || env->IsInstanceOf(key, stringClass);
        bool valueIsText = !value || env->IsInstanceOf(value, stringClass);
        if (keyIsText && valueIsText) {
            out.emplace_back(tovijni::readHostString(env, static_cast<jstring>(key)),
                             tovijni::readHostString(env, static_cast<jstring>(value)));
        } else {
            __android_log_print(ANDROID_LOG_DEBUG, kTag,
                                "Skipping a translation entry that is not text");
        }
        env->DeleteLocalRef(key);
        env->DeleteLocalRef(value);
    }
    env->PopLocalFrame(nullptr);
    return out;
}

stage::Dictionary* VantorBindingsJNI::getCCDictionaryFromLocMap(jobject map) {
    return TOVIHost::dictionaryFromTextMap(readLocMap(getJNIEnv(), map));
}
