/*
 * Carries the game's service requests to the Java host class. Nearly every jni method describes
 * one Java method as an Op, by its name and C++ signature, and hands it with the arguments to the
 * shared kBridge, which makes the call. setJavaVM has to run before the first request, because the
 * environment for a call comes from the stored VM. Translation maps take a separate path:
 * readLocMap walks the Java map through raw JNI calls and copies its text into C++ strings, which
 * getCCDictionaryFromLocMap passes to TOVIHost to become an engine dictionary.
 */
#include "bridge/VantorBindingsJNI.h"

#include <android/log.h>

#include <atomic>

#include "base/Dictionary.h"
#include "bridge/HostOperation.h"
#include "bridge/JniSupport.h"

using tovijni::HostArray;
using tovijni::HostTextArray;
using tovijni::ResultLine;
// Sig is written as a C++ function type, result first: Op<int(std::string)> stands for a Java
// method that takes one text and answers an int. It has to agree with the Java declaration, since
// JNI finds a method by name and signature together.
template <class Sig>
using Op = tovijni::HostOperation<Sig>;

namespace {

const char* const kTag = "VantorBindingsJNI";
// Written by setJavaVM and read from whichever thread needs an environment, hence atomic.
std::atomic<JavaVM*> gVM{nullptr};
// Declared ahead of kBridge, which keeps to the order of construction within a source file: the
// bridge is given this object's address.
tovijni::HostClass gHostClass("com/orvane/tovi/jni/VantorBindings");
// Operations log only where noted; a host exception is cleared and reported
// as a failure.
const tovijni::HostBridge kBridge(gVM, {kTag, &gHostClass, tovijni::HostExceptionPolicy::Clear},
                                  /*logsResults=*/false);

// The host record classes of the catalogue loaders.
constexpr char kCategoryGoodClass[] = "com/orvane/tovi/jni/CategoryGood";
// These names are arrays rather than literals because they serve as template arguments of
// HostArray, and C++ does not accept a string literal there.
constexpr char kCategoryItemClass[] = "com/orvane/tovi/jni/CategoryItem";
constexpr char kCoinPackItemClass[] = "com/orvane/tovi/jni/CoinPackItem";
constexpr char kPrizeCodeItemClass[] = "com/orvane/tovi/jni/PrizeCodeItem";
constexpr char kPrizeGoodClass[] = "com/orvane/tovi/jni/PrizeGood";
constexpr char kVantorItemClass[] = "com/orvane/tovi/jni/VantorItem";

}  // namespace

// Returns the VM it was given, not the one stored before. Passing null clears the stored VM and
// preloads nothing.
JavaVM* VantorBindingsJNI::setJavaVM(JavaVM* vm) {
    gVM.store(vm);
    if (vm) {
        JNIEnv* env = nullptr;
        // GetEnv succeeds only on a thread already attached to the VM. On any other thread the VM
        // is still stored, but the preloading below is skipped.
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
            // Done here, on the thread that hands over the VM, because FindClass on a thread
            // attached from native code searches the system class loader, which does not know the
            // app's classes.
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

// Acts on the same class object that kBridge points to, so the override concerns all operations
// made through that bridge, not a single one.
void VantorBindingsJNI::setHostClassPathForTesting(const std::string& path) {
    gHostClass.setOverridePath(path);
}

// Deliberately reaches no Java method: the request is accepted and dropped.
void VantorBindingsJNI::jniUpdateBackButtonToArrow(bool) {}

// For a void operation the returned bool tells whether the call went through; it is not an answer
// from the host. The other void operations below follow the same rule.
bool VantorBindingsJNI::jniPlayIntroMovie() {
    return kBridge.call(Op<void()>("playIntroMovie"));
}

std::string VantorBindingsJNI::jniGetProtoDataForType(int type) {
    return kBridge.call(Op<std::string(int)>("getProtoDataForType"), type);
}

std::string VantorBindingsJNI::jniGetMasteryData() {
    return kBridge.call(Op<std::string()>("getMasteryData"));
}

std::string VantorBindingsJNI::jniGetLocData() {
    return kBridge.call(Op<std::string()>("getLocData"));
}

// The -1 is the fallback for a failed call, so a failure can be told from a real total of 0.
// jniGetUserCoins falls back to 0 instead, where the two look alike.
int VantorBindingsJNI::jniGetUserPoints() {
    return kBridge.call(
        Op<int()>("getUserPoints", -1).failLine("Failed to call geUserPoints method"));
}

long long VantorBindingsJNI::jniGetOpponentServerIdForGame(long long gameId) {
    // The Java name ends in ServerID, unlike the C++ name. Method lookup is case-sensitive, so
    // this text must follow the Java side.
    return kBridge.call(Op<long long(long long)>("getOpponentServerIDForGame", -1), gameId);
}

bool VantorBindingsJNI::jniIsUsersTurn(long long gameId) {
    return kBridge.call(Op<bool(long long)>("isUsersTurn", true), gameId);
}

bool VantorBindingsJNI::jniSetBackButtonEnabled(bool enabled) {
    return kBridge.call(Op<void(bool)>("setBackButtonEnabled"), enabled);
}

bool VantorBindingsJNI::jniHideTopBarChatButton(bool hide) {
    return kBridge.call(Op<void(bool)>("hideTopBarChatButton"), hide);
}

// The fallback is true: when the host cannot be asked, the caller sees a move as still on its way.
bool VantorBindingsJNI::jniIsSendingMove(long long gameId) {
    return kBridge.call(Op<bool(long long)>("isSendingMove", true), gameId);
}

long long VantorBindingsJNI::jniGetCreatedByUserId(long long gameId) {
    return kBridge.call(Op<long long(long long)>("getCreatedByUserId", -1), gameId);
}

std::string VantorBindingsJNI::jniGetClientGameData(long long gameId) {
    return kBridge.call(Op<std::string(long long)>("getClientGameData"), gameId);
}

bool VantorBindingsJNI::jniResetClientGameData(long long gameId) {
    return kBridge.call(Op<bool(long long)>("resetClientGameData", false), gameId);
}

bool VantorBindingsJNI::jniSaveGameStateLocally(long long gameId, const std::string& state) {
    // One of the few operations that ask for a result line, as kBridge is built with result
    // logging off.
    return kBridge.call(Op<bool(long long, std::string)>("saveGameStateLocally", true)
                            .resultLine(ResultLine::ByType),
                        gameId, state);
}

bool VantorBindingsJNI::jniFireEvent(const std::string& name, bool flag) {
    // The Java method is named fireNativeEvent, so searching the Java side for the C++ name will
    // not find it.
    return kBridge.call(Op<void(std::string, bool)>("fireNativeEvent"), name, flag);
}

std::string VantorBindingsJNI::jniGetLocalizationOverrideFor(const std::string& key) {
    return kBridge.call(Op<std::string(std::string)>("getLocalizationOverrideFor"), key);
}

std::string VantorBindingsJNI::jniGetLocalizationOverrideFor(const std::string& key,
                                                             const std::string& value) {
    // Same Java name as the one-argument form above; only the signature in Op tells the two
    // overloads apart.
    return kBridge.call(Op<std::string(std::string, std::string)>("getLocalizationOverrideFor"),
                        key, value);
}

// Hands back the Java array itself, as the other loaders do, and leaves reading the records to the
// caller. A host may have no array, so the result needs a null test before its length is asked
// for.
jobjectArray VantorBindingsJNI::jniLoadPrizeGoods() {
    return kBridge.call(Op<HostArray<kPrizeGoodClass>()>("loadPrizeGoods"));
}

jobjectArray VantorBindingsJNI::jniLoadCategoryGoods() {
    return kBridge.call(Op<HostArray<kCategoryGoodClass>()>("loadCategoryGoods"));
}

jobjectArray VantorBindingsJNI::jniLoadGiftItems() {
    return kBridge.call(Op<HostArray<kPrizeCodeItemClass>()>("loadGiftItems"));
}

jobjectArray VantorBindingsJNI::jniLoadMiscItems() {
    return kBridge.call(Op<HostArray<kVantorItemClass>()>("loadMiscItems"));
}

jobjectArray VantorBindingsJNI::jniLoadPrizeItems() {
    return kBridge.call(Op<HostArray<kPrizeCodeItemClass>()>("loadPrizeItems"));
}

jobjectArray VantorBindingsJNI::jniLoadVowelItems() {
    return kBridge.call(Op<HostArray<kVantorItemClass>()>("loadVowelItems"));
}

jobjectArray VantorBindingsJNI::jniLoadPowerUpItems() {
    return kBridge.call(Op<HostArray<kVantorItemClass>()>("loadPowerUpItems"));
}

jobjectArray VantorBindingsJNI::jniLoadUGCHintItems() {
    return kBridge.call(Op<HostArray<kVantorItemClass>()>("loadUGCHintItems"));
}

jobjectArray VantorBindingsJNI::jniLoadCategoryItems() {
    return kBridge.call(Op<HostArray<kCategoryItemClass>()>("loadCategoryItems"));
}

jobjectArray VantorBindingsJNI::jniLoadCoinPackItems() {
    return kBridge.call(Op<HostArray<kCoinPackItemClass>()>("loadCoinPackItems"));
}

long long VantorBindingsJNI::jniGetUserCoins() {
    return kBridge.call(Op<long long()>("getUserCoins", 0));
}

bool VantorBindingsJNI::jniIsGoodInInventory(const std::string& code) {
    return kBridge.call(Op<bool(std::string)>("isGoodInInventory", false)
                            .failLine("Failed to call isGoodInIventory method"),
                        code);
}

int VantorBindingsJNI::jniGetQuantityOfGoodInInventory(const std::string& code) {
    return kBridge.call(Op<int(std::string)>("getQuantityOfGoodInInventory", 0)
                            .failLine("Failed to call getQantityOfGoodInInventory method"),
                        code);
}

bool VantorBindingsJNI::jniShouldOfferItemForPurchase(const std::string& code) {
    return kBridge.call(Op<bool(std::string)>("shouldOfferItemForPurchase", false), code);
}

bool VantorBindingsJNI::jniGrantCategoryByMastery(const std::string& code) {
    return kBridge.call(Op<void(std::string)>("grantCategoryByMastery"), code);
}

bool VantorBindingsJNI::jniGrantPublicCategories() {
    return kBridge.call(Op<void()>("grantPublicCategories"));
}

bool VantorBindingsJNI::jniPurchasePrize(const std::string& code) {
    return kBridge.call(Op<void(std::string)>("purchasePrize"), code);
}

bool VantorBindingsJNI::jniPurchasePowerUp(const std::string& code) {
    return kBridge.call(Op<void(std::string)>("purchasePowerUp"), code);
}

bool VantorBindingsJNI::jniPurchaseVowel(const std::string& code) {
    return kBridge.call(Op<void(std::string)>("purchaseVowel"), code);
}

bool VantorBindingsJNI::jniPurchaseCategory(const std::string& code) {
    return kBridge.call(Op<void(std::string)>("purchaseCategory"), code);
}

bool VantorBindingsJNI::jniPurchaseUGCHint(const std::string& code) {
    return kBridge.call(Op<void(std::string)>("purchaseUGCHint"), code);
}

bool VantorBindingsJNI::jniPurchaseCoinPack(const std::string& code) {
    return kBridge.call(Op<void(std::string)>("purchaseCoinPack"), code);
}

bool VantorBindingsJNI::jniPurchaseCategoryShuffle() {
    return kBridge.call(Op<void()>("purchaseCategoryShuffle"));
}

bool VantorBindingsJNI::jniPurchaseCustomUGCHint() {
    return kBridge.call(Op<void()>("purchaseCustomUGCHint"));
}

bool VantorBindingsJNI::jniPurchaseCustomUGCShuffle() {
    return kBridge.call(Op<void()>("purchaseCustomUGCShuffle"));
}

bool VantorBindingsJNI::jniGrantBonusRoundCoins(int coins) {
    return kBridge.call(Op<void(int)>("grantBonusRoundCoins"), coins);
}

bool VantorBindingsJNI::jniGrantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode) {
    return kBridge.call(Op<void(int, std::string)>("grantBonusRoundCoinsAndPrize"), coins,
                        prizeCode);
}

// The caller builds prizeCodes as a Java array of String beforehand; it is passed on as it is.
bool VantorBindingsJNI::jniUnlockCategory(const std::string& code, jobjectArray prizeCodes) {
    return kBridge.call(Op<void(std::string, HostTextArray)>("unlockCategory"), code, prizeCodes);
}

std::string VantorBindingsJNI::jniGetPhrasesFromFile(const std::string& fileName) {
    return kBridge.call(Op<std::string(std::string)>("getPhrasesFromFile"), fileName);
}

bool VantorBindingsJNI::jniCheckFileAvailable(const std::string& path) {
    return kBridge.call(Op<bool(std::string)>("checkFileAvailable", true), path);
}

jobjectArray VantorBindingsJNI::jniGetPrizesToConsume(const std::string& categoryCode) {
    return kBridge.call(Op<HostTextArray(std::string)>("getPrizesToConsume"), categoryCode);
}

std::string VantorBindingsJNI::jniGetCurrentUserFacebookImageForGame(long long gameId) {
    return kBridge.call(Op<std::string(long long)>("getCurrentUserFacebookImageForGame"), gameId);
}

std::string VantorBindingsJNI::jniGetOpponentFacebookImageForGame(long long gameId) {
    return kBridge.call(Op<std::string(long long)>("getOpponentFacebookImageForGame"), gameId);
}

// Takes the prize's number, whereas the facade's request starts from a gift code, so the code has
// been resolved by the time this is called.
bool VantorBindingsJNI::jniSendGiftingRequest(int prizeId, int opponentId) {
    return kBridge.call(Op<void(int, int)>("sendGiftingRequest"), prizeId, opponentId);
}

int VantorBindingsJNI::jniGetNumberOfPendingGiftsFromUser(int userId) {
    return kBridge.call(Op<int(int)>("getNumberOfPendingGiftsFromUser", 0)
                            .failLine("Failed to call getNumberOfPendingGiftsFromUser")
                            .resultName("returning jni restul:"),
                        userId);
}

bool VantorBindingsJNI::jniAcceptGiftsFromSender(int senderId) {
    return kBridge.call(
        Op<void(int)>("acceptGiftsFromSender").failLine("Failed to call acceptGiftsFromSender"),
        senderId);
}

std::string VantorBindingsJNI::jniGetCurrUILanguageID() {
    return kBridge.call(Op<std::string()>("getCurrUILanguageID"));
}

// No game id goes along, so the Java side settles which game is meant. The same holds for
// jniRematch.
bool VantorBindingsJNI::jniResignGame() {
    return kBridge.call(Op<void()>("resignGame"));
}

bool VantorBindingsJNI::jniRematch() {
    return kBridge.call(Op<void()>("rematch"));
}

long long VantorBindingsJNI::jniResignedUserInGame(long long gameId) {
    return kBridge.call(Op<long long(long long)>("resignedUserInGame", 0), gameId);
}

bool VantorBindingsJNI::jniTrackFinishTutorial() {
    return kBridge.call(Op<void()>("trackFinishTutorial"));
}

namespace {

// Gives null for a null class or an unknown method. A failed GetMethodID leaves an exception
// pending, which has to be cleared before the next lookup may be made.
jmethodID methodOf(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = cls ? env->GetMethodID(cls, name, signature) : nullptr;
    if (!id) env->ExceptionClear();
    return id;
}

// To be asked straight after each call into Java, before its result is used: after an exception
// that result means nothing, and most JNI functions must not be called while one is pending.
bool hostThrew(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "Host exception reading a translation map (%s)",
                        what);
    return true;
}

}  // namespace

// Entries come out in the order the map's iterator gives them. Null input, a failed setup or an
// object that is not a Map gives an empty result; an exception midway ends the walk and keeps what
// was read, so a map that throws at its third entry yields two.
HostTextMap VantorBindingsJNI::readLocMap(JNIEnv* env, jobject map) {
    HostTextMap out;
    if (!env || !map) return out;
    // Declared before the local frame is pushed, so on every return path it is destroyed after the
    // frame has been popped.
    tovijni::PendingExceptionGuard guard(env);
    // The frame collects the local references made below, so one pop frees them on each way out.
    // When the push fails there is no frame to pop, only its exception to clear.
    if (env->PushLocalFrame(16) < 0) {
        env->ExceptionClear();
        return out;
    }
    // Classes of the Java platform itself are visible to every class loader, so these can be
    // looked up on any attached thread without preloading.
    jclass mapClass = env->FindClass("java/util/Map");
    jclass setClass = env->FindClass("java/util/Set");
    jclass iteratorClass = env->FindClass("java/util/Iterator");
    jclass stringClass = env->FindClass("java/lang/String");
    if (!mapClass || !setClass || !iteratorClass || !stringClass) {
        env->ExceptionClear();
        env->PopLocalFrame(nullptr);
        return out;
    }
    // Must come before the calls below: using a Map method id on an object of another class is
    // undefined behaviour in JNI.
    if (!env->IsInstanceOf(map, mapClass)) {
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Translation map is not a java/util/Map");
        env->PopLocalFrame(nullptr);
        return out;
    }
    // Ids taken from the interfaces work for whichever class implements them, such as HashMap or
    // TreeMap.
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
    // The exception test stands first so that it runs even when keys is null; the other way round,
    // a throwing keySet would leave its exception pending.
    if (!hostThrew(env, "keySet") && keys) {
        it = env->CallObjectMethod(keys, iterator);
        if (hostThrew(env, "iterator")) it = nullptr;
    }
    while (it) {
        jboolean more = env->CallBooleanMethod(it, hasNext);
        // Here too the exception is tested before the answer, because a throwing hasNext may also
        // read as false and would then end the loop uncleared.
        if (hostThrew(env, "hasNext") || !more) break;
        jobject key = env->CallObjectMethod(it, next);
        if (hostThrew(env, "next")) break;
        // A null key is looked up like any other. A map that refuses null keys throws here, which
        // ends the walk.
        jobject value = env->CallObjectMethod(map, get, key);
        if (hostThrew(env, "get")) {
            env->DeleteLocalRef(key);
            break;
        }
        // Null counts as text and goes to readHostString; only a real object of another class
        // disqualifies the entry.
        bool keyIsText = !key || env->IsInstanceOf(key, stringClass);
        bool valueIsText = !value || env->IsInstanceOf(value, stringClass);
        // The casts to jstring below are unchecked, so an object that is not a String must never
        // reach them. Only that entry is lost and the walk goes on.
        if (keyIsText && valueIsText) {
            out.emplace_back(tovijni::readHostString(env, static_cast<jstring>(key)),
                             tovijni::readHostString(env, static_cast<jstring>(value)));
        } else {
            __android_log_print(ANDROID_LOG_DEBUG, kTag,
                                "Skipping a translation entry that is not text");
        }
        // Keeps the frame small whatever the size of the map: four classes, the key set and the
        // iterator stay, plus two references per round, eight in all. Without these deletes, 100
        // entries would pile up 200 references.
        env->DeleteLocalRef(key);
        env->DeleteLocalRef(value);
    }
    // Nothing in the result depends on the frame, as the entries are already C++ strings.
    env->PopLocalFrame(nullptr);
    return out;
}

// Without a Java environment, or with a null map, this gives an empty dictionary rather than null.
// The map reference must be valid on the calling thread, whose environment is used to read it.
stage::Dictionary* VantorBindingsJNI::getCCDictionaryFromLocMap(jobject map) {
    return TOVIHost::dictionaryFromTextMap(readLocMap(getJNIEnv(), map));
}
