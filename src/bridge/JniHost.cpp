// The default host: the app's Java side through the two JNI bridges. Host
// record objects are read here, field by field, into plain structs.

#include <android/log.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "bridge/JniSupport.h"
#include "bridge/QLBindingsJNI.h"
#include "bridge/TOVIHost.h"
#include "bridge/VantorBindingsJNI.h"

namespace {

const char* const kTag = "VantorBindingsJNI";

// One HostClass per Java record type, shared by all the loaders below. Each holds the class path
// and a cached global class reference, so these must stay at namespace scope. gPrizeCodeItem and
// gVantorItem serve several loaders, because different catalogues use the same Java class.
tovijni::HostClass gPrizeGood("com/orvane/tovi/jni/PrizeGood");
tovijni::HostClass gCategoryGood("com/orvane/tovi/jni/CategoryGood");
tovijni::HostClass gPrizeCodeItem("com/orvane/tovi/jni/PrizeCodeItem");
tovijni::HostClass gVantorItem("com/orvane/tovi/jni/VantorItem");
tovijni::HostClass gUGCHintItem("com/orvane/tovi/jni/UGCHintItem");
tovijni::HostClass gCategoryItem("com/orvane/tovi/jni/CategoryItem");
tovijni::HostClass gCoinPackItem("com/orvane/tovi/jni/CoinPackItem");

// JNI signatures of the getters that take no argument. A lookup matches name and signature
// together, so a Java getter whose return type changes is no longer found under its old entry
// here, and its field falls back to the default.
const char* const kText = "()Ljava/lang/String;";
const char* const kTexts = "()[Ljava/lang/String;";
const char* const kMap = "()Ljava/util/Map;";

// Returns true if the call just made threw, after logging the exception and clearing it. It has to
// run straight after each Java call, because most JNI functions may not be called while an
// exception is pending. The getter's name is logged since the stack trace alone does not tell
// which field was being read.
bool cleared(JNIEnv* env, const char* what, const char* getter) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "Host exception in %s.%s", what, getter);
    return true;
}

// Every text of a host string array, in order; deletes the array's reference.
std::vector<std::string> takeHostTexts(JNIEnv* env, jobjectArray array) {
    // Null or non-string elements become empty strings instead of being dropped, so positions in
    // the result match positions in the Java array. takeHostString releases each element's
    // reference as it goes, so a long array does not fill the local reference table.
    std::vector<std::string> out;
    jsize n = env->GetArrayLength(array);
    out.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i)
        out.push_back(tovijni::takeHostString(env, env->GetObjectArrayElement(array, i)));
    env->DeleteLocalRef(array);
    return out;
}

// Reads one host record through its getters. A getter that is missing or
// throws leaves its field at the default, with a log line.
class RecordReader {
public:
    // Borrows all three arguments and releases none of them. The reader must stay on the thread
    // that owns env and must not outlive cls, which is why readRecords builds one on its stack for
    // a single load.
    RecordReader(JNIEnv* env, jclass cls, const char* className)
        : env_(env), cls_(cls), className_(className) {}

    // Looked up once per catalogue; a missing getter is logged once.
    jmethodID method(const char* name, const char* signature) const {
        // The signature is part of the key, since Java may overload a name. For getCode the key is
        // "getCode()Ljava/lang/String;".
        std::string key = std::string(name) + signature;
        auto it = methods_.find(key);
        if (it != methods_.end()) return it->second;
        jmethodID id = env_->GetMethodID(cls_, name, signature);
        // A failed GetMethodID leaves a NoSuchMethodError pending, which must be cleared before
        // the next JNI call.
        if (!id) {
            env_->ExceptionClear();
            __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find method id of '%s' in %s",
                                name, className_);
        }
        // A null id is stored as well. With 200 records and one missing getter, the lookup and its
        // log line happen for the first record and the other 199 find the null in the map.
        methods_.emplace(std::move(key), id);
        return id;
    }

    // Keeps "no value" apart from an empty text: a missing getter, an exception or a Java null
    // gives nullopt, while an empty Java string gives an empty std::string. Use text() where that
    // difference does not matter.
    std::optional<std::string> optText(jobject record, const char* getter) const {
        jmethodID id = method(getter, kText);
        if (!id) return std::nullopt;
        jobject s = env_->CallObjectMethod(record, id);
        // cleared must come first in this test. It has the side effect of removing the exception,
        // and after an exception the returned reference has no meaning.
        if (cleared(env_, className_, getter) || !s) return std::nullopt;
        return tovijni::takeHostString(env_, s);
    }
    std::string text(jobject record, const char* getter) const {
        return optText(record, getter).value_or(std::string());
    }
    // A result of 0 can mean a real zero, a missing getter or a getter that threw; the caller
    // cannot tell these apart except by the log.
    int integer(jobject record, const char* getter) const {
        jmethodID id = method(getter, "()I");
        if (!id) return 0;
        jint v = env_->CallIntMethod(record, id);
        // The value returned by a call that threw is undefined, so v is dropped in that case.
        return cleared(env_, className_, getter) ? 0 : v;
    }
    bool flag(jobject record, const char* getter) const {
        jmethodID id = method(getter, "()Z");
        if (!id) return false;
        jboolean v = env_->CallBooleanMethod(record, id);
        // cleared stands on the left so that it runs whatever v holds; with the operands swapped,
        // a false v would skip it and leave the exception pending for the next getter.
        return !cleared(env_, className_, getter) && v == JNI_TRUE;
    }
    std::vector<std::string> texts(jobject record, const char* getter) const {
        jmethodID id = method(getter, kTexts);
        if (!id) return {};
        jobject array = env_->CallObjectMethod(record, id);
        if (cleared(env_, className_, getter) || !array) return {};
        // The cast rests on the signature in kTexts: a method found under it can return nothing
        // but a String array or null. takeHostTexts also releases the array's reference.
        return takeHostTexts(env_, static_cast<jobjectArray>(array));
    }
    HostTextMap map(jobject record, const char* getter) const {
        jmethodID id = method(getter, kMap);
        if (!id) return HostTextMap();
        jobject m = env_->CallObjectMethod(record, id);
        if (cleared(env_, className_, getter) || !m) return HostTextMap();
        // The map is copied into a plain HostTextMap before its reference is released, so nothing
        // in the record points back into the VM.
        HostTextMap out = VantorBindingsJNI::readLocMap(env_, m);
        env_->DeleteLocalRef(m);
        return out;
    }

private:
    JNIEnv* env_;
    jclass cls_;
    const char* className_;
    // Mutable so that the const getters can fill it on first use. The ids stay valid because the
    // caller's cls reference keeps the class loaded while the reader exists.
    mutable std::unordered_map<std::string, jmethodID> methods_;
};

// Calls the bridge's loader and reads every element of the array into a
// record; elements that are null or of another class are logged and skipped.
template <class T, class Fill>
bool readRecords(jobjectArray (*loader)(), tovijni::HostClass& hostClass, std::vector<T>& out,
                 Fill fill) {
    // Cleared before anything can fail, so a false result comes with an empty vector and never
    // with records from an earlier load.
    out.clear();
    JNIEnv* env = VantorBindingsJNI::getJNIEnv();
    if (!env) return false;
    // Sets aside an exception that is already pending on entry, since the class lookup and the
    // calls after it need a clean state. The destructor throws it again on every return path.
    tovijni::PendingExceptionGuard guard(env);
    // resolve hands back a local reference owned by this function, so each return below it has to
    // delete cls.
    jclass cls = hostClass.resolve(env);
    if (!cls) {
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find class of '%s'.",
                            hostClass.path());
        return false;
    }
    jobjectArray array = loader();
    // The loader may have restored an exception that was pending before us.
    tovijni::PendingExceptionGuard afterLoader(env);
    // A null array means the load failed and gives false. An array of length zero is a valid,
    // empty catalogue and gives true with an empty vector.
    if (!array) {
        env->DeleteLocalRef(cls);
        return false;
    }
    RecordReader reader(env, cls, hostClass.path());
    jsize n = env->GetArrayLength(array);
    out.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        // Each record gets its own local frame with room for at least 16 references, so whatever
        // fill creates is freed per element and does not pile up over a large catalogue. If the VM
        // cannot provide a frame, the error is cleared and reading stops; the records read so far
        // are kept and the result is still true.
        if (env->PushLocalFrame(16) < 0) {
            env->ExceptionClear();
            break;
        }
        jobject element = env->GetObjectArrayElement(array, i);
        // The class check protects the getter calls: a method id looked up on cls may not be used
        // on an object of an unrelated class. A skipped element leaves no gap, so in an array of
        // five with a null at index 2, the record from index 3 lands at out[2].
        if (!element || !env->IsInstanceOf(element, cls)) {
            __android_log_print(ANDROID_LOG_DEBUG, kTag, "Skipping host record %d: not a %s",
                                static_cast<int>(i), hostClass.path());
        } else {
            T record;
            fill(reader, element, record);
            out.push_back(std::move(record));
        }
        // Frees element and every other local reference made since PushLocalFrame. Both branches
        // reach this line, which keeps pushes and pops paired. The null argument means that no
        // reference is carried over to the outer frame.
        env->PopLocalFrame(nullptr);
    }
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(cls);
    return true;
}

// Shared by the gift and prize loaders, whose arrays hold the same Java class. A field added here
// therefore appears in both catalogues.
void fillPrizeCode(const RecordReader& r, jobject o, HostPrizeCodeItem& item) {
    item.code = r.text(o, "getCode");
    item.name = r.text(o, "getName");
    item.prizeCode = r.text(o, "getPrizeCode");
    item.cost = r.integer(o, "getCost");
}

// Shared by the misc, vowel and power-up loaders. The getters are found by name at run time, so a
// renamed Java method shows up as a default field and a log line, not as a build error.
void fillVantorItem(const RecordReader& r, jobject o, HostVantorItem& item) {
    item.code = r.text(o, "getCode");
    item.name = r.text(o, "getName");
    item.cost = r.integer(o, "getCost");
}

// Has no fields, so one instance can serve the whole process. Most methods forward straight to one
// of the two bridges. The exceptions are the load methods, unlockCategory and getPrizesToConsume,
// which handle Java arrays here, and the random and clock functions, which need no Java at all.
class JniHost : public TOVIHost {
public:
    long long getUserId() override { return QLBindingsJNI::jniGetUserId(); }
    std::string getUserDisplayName(long long userId) override {
        return QLBindingsJNI::jniGetUserDisplayName(userId);
    }
    std::string getGameData() override { return QLBindingsJNI::jniGetGameData(); }
    bool isGameOver() override { return QLBindingsJNI::jniIsGameOver(); }
    int getMoveCount() override { return QLBindingsJNI::jniGetMoveCount(); }
    std::string getMoveData(int index) override { return QLBindingsJNI::jniGetMoveData(index); }
    long long getMoveUserId(int index) override { return QLBindingsJNI::jniGetMoveUserId(index); }
    bool sendMove(const std::string& data, const std::string& second) override {
        return QLBindingsJNI::jniSendMove(data, second);
    }
    bool sendDrawMove(const std::string& first, const std::string& second) override {
        return QLBindingsJNI::jniSendDrawMove(first, second);
    }
    bool sendGameOverMove(long long winnerId, const std::string& first,
                          const std::string& second) override {
        return QLBindingsJNI::jniSendGameOverMove(winnerId, first, second);
    }
    int playSound(int soundId) override { return QLBindingsJNI::jniPlaySound(soundId); }
    void playMusic(const std::string& name) override { QLBindingsJNI::jniPlayMusic(name); }
    void stopMusic() override { QLBindingsJNI::jniStopMusic(); }
    bool returnToGameList() override { return QLBindingsJNI::jniReturnToGameList(); }
    bool showAd(bool flag) override { return QLBindingsJNI::jniShowAd(flag); }
    void trackCount(const std::string& t1, const std::string& t2, const std::string& t3,
                    const std::string& t4, const std::string& t5, const std::string& t6,
                    const std::string& t7, const std::string& t8, bool flag, int number) override {
        QLBindingsJNI::jniTrackCount(t1, t2, t3, t4, t5, t6, t7, t8, flag, number);
    }

    void playIntroMovie() override { VantorBindingsJNI::jniPlayIntroMovie(); }
    std::string getProtoDataForType(int type) override {
        return VantorBindingsJNI::jniGetProtoDataForType(type);
    }
    std::string getMasteryData() override { return VantorBindingsJNI::jniGetMasteryData(); }
    std::string getLocData() override { return VantorBindingsJNI::jniGetLocData(); }
    int getUserPoints() override { return VantorBindingsJNI::jniGetUserPoints(); }
    long long getOpponentServerIdForGame(long long gameId) override {
        return VantorBindingsJNI::jniGetOpponentServerIdForGame(gameId);
    }
    bool isUsersTurn(long long gameId) override {
        return VantorBindingsJNI::jniIsUsersTurn(gameId);
    }
    void setBackButtonEnabled(bool enabled) override {
        VantorBindingsJNI::jniSetBackButtonEnabled(enabled);
    }
    void hideTopBarChatButton(bool hide) override {
        VantorBindingsJNI::jniHideTopBarChatButton(hide);
    }
    bool isSendingMove(long long gameId) override {
        return VantorBindingsJNI::jniIsSendingMove(gameId);
    }
    long long getCreatedByUserId(long long gameId) override {
        return VantorBindingsJNI::jniGetCreatedByUserId(gameId);
    }
    std::string getClientGameData(long long gameId) override {
        return VantorBindingsJNI::jniGetClientGameData(gameId);
    }
    bool resetClientGameData(long long gameId) override {
        return VantorBindingsJNI::jniResetClientGameData(gameId);
    }
    bool saveGameStateLocally(long long gameId, const std::string& state) override {
        return VantorBindingsJNI::jniSaveGameStateLocally(gameId, state);
    }
    void fireEvent(const std::string& name, bool flag) override {
        VantorBindingsJNI::jniFireEvent(name, flag);
    }
    std::string getLocalizationOverrideFor(const std::string& key) override {
        return VantorBindingsJNI::jniGetLocalizationOverrideFor(key);
    }
    std::string getLocalizationOverrideFor(const std::string& key,
                                           const std::string& value) override {
        return VantorBindingsJNI::jniGetLocalizationOverrideFor(key, value);
    }

    // This loader and those after it differ in three things: the bridge function that fetches the
    // array, the Java class its elements must have, and the function that copies one element.
    // References, exceptions and skipped elements are all handled in readRecords.
    bool loadPrizeGoods(std::vector<HostPrizeGood>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadPrizeGoods, gPrizeGood, out,
                           [](const RecordReader& r, jobject o, HostPrizeGood& g) {
                               g.code = r.text(o, "getCode");
                               g.name = r.text(o, "getName");
                               // Read with optText so that a Java null stays distinct from an
                               // empty name; code and name above use text, which folds both into
                               // an empty string.
                               g.assetNameMulti = r.optText(o, "getAssetNameMulti");
                               g.assetNameSmall = r.optText(o, "getAssetNameSmall");
                               g.prizeID = r.integer(o, "getPrizeID");
                               g.wildcard = r.flag(o, "isWildcard");
                               g.categoryCodes = r.texts(o, "getCategoryCodes");
                               g.translatedDict = r.map(o, "getTranslatedDict");
                           });
    }
    bool loadCategoryGoods(std::vector<HostCategoryGood>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadCategoryGoods, gCategoryGood, out,
                           [](const RecordReader& r, jobject o, HostCategoryGood& g) {
                               g.code = r.text(o, "getCode");
                               g.name = r.text(o, "getName");
                               g.masteryCategoryCode = r.optText(o, "getMasteryCategoryCode");
                               g.masteryXP = r.integer(o, "getMasteryXP");
                               g.categoryID = r.integer(o, "getCategoryID");
                               g.publicCategory = r.flag(o, "isPublicCategory");
                               g.promoCategory = r.flag(o, "isPromoCategory");
                               g.promoFrequency = r.integer(o, "getPromoFrequency");
                               g.promoFill = r.text(o, "getPromoFill");
                               g.promoFillBG = r.text(o, "getPromoFillBG");
                               g.promoSubMsg = r.text(o, "getPromoSubMsg");
                               g.promoBG = r.text(o, "getPromoBG");
                               g.promoCenterImg = r.text(o, "getPromoCenterImg");
                               g.translatedDict = r.map(o, "getTranslatedDict");
                           });
    }
    // Same Java class and fill function as loadPrizeItems; the bridge function alone decides which
    // catalogue is returned.
    bool loadGiftItems(std::vector<HostPrizeCodeItem>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadGiftItems, gPrizeCodeItem, out,
                           fillPrizeCode);
    }
    bool loadMiscItems(std::vector<HostVantorItem>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadMiscItems, gVantorItem, out, fillVantorItem);
    }
    bool loadPrizeItems(std::vector<HostPrizeCodeItem>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadPrizeItems, gPrizeCodeItem, out,
                           fillPrizeCode);
    }
    bool loadVowelItems(std::vector<HostVantorItem>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadVowelItems, gVantorItem, out, fillVantorItem);
    }
    bool loadPowerUpItems(std::vector<HostVantorItem>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadPowerUpItems, gVantorItem, out,
                           fillVantorItem);
    }
    bool loadUGCHintItems(std::vector<HostUGCHintItem>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadUGCHintItems, gUGCHintItem, out,
                           [](const RecordReader& r, jobject o, HostUGCHintItem& h) {
                               h.code = r.text(o, "getCode");
                               h.name = r.text(o, "getName");
                               h.cost = r.integer(o, "getCost");
                               h.categoryId = r.integer(o, "getCategoryId");
                               h.translatedDict = r.map(o, "getTranslatedDict");
                           });
    }
    bool loadCategoryItems(std::vector<HostCategoryItem>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadCategoryItems, gCategoryItem, out,
                           [](const RecordReader& r, jobject o, HostCategoryItem& c) {
                               c.code = r.text(o, "getCode");
                               c.name = r.text(o, "getName");
                               c.description = r.text(o, "getDescription");
                               c.cost = r.integer(o, "getCost");
                               c.categoryCodes = r.texts(o, "getCategoryCodes");
                           });
    }
    bool loadCoinPackItems(std::vector<HostCoinPackItem>& out) override {
        return readRecords(&VantorBindingsJNI::jniLoadCoinPackItems, gCoinPackItem, out,
                           [](const RecordReader& r, jobject o, HostCoinPackItem& c) {
                               c.code = r.text(o, "getCode");
                               c.name = r.text(o, "getName");
                               c.price = r.text(o, "getPrice");
                               c.icon = r.text(o, "getIcon");
                               c.coins = r.text(o, "getCoins");
                           });
    }

    long long getUserCoins() override { return VantorBindingsJNI::jniGetUserCoins(); }
    bool isGoodInInventory(const std::string& code) override {
        return VantorBindingsJNI::jniIsGoodInInventory(code);
    }
    int getQuantityOfGoodInInventory(const std::string& code) override {
        return VantorBindingsJNI::jniGetQuantityOfGoodInInventory(code);
    }
    bool shouldOfferItemForPurchase(const std::string& code) override {
        return VantorBindingsJNI::jniShouldOfferItemForPurchase(code);
    }
    void grantCategoryByMastery(const std::string& code) override {
        VantorBindingsJNI::jniGrantCategoryByMastery(code);
    }
    void grantPublicCategories() override { VantorBindingsJNI::jniGrantPublicCategories(); }
    // The purchase calls return nothing, so their outcome cannot be seen from the call itself.
    void purchasePrize(const std::string& code) override {
        VantorBindingsJNI::jniPurchasePrize(code);
    }
    void purchasePowerUp(const std::string& code) override {
        VantorBindingsJNI::jniPurchasePowerUp(code);
    }
    void purchaseVowel(const std::string& code) override {
        VantorBindingsJNI::jniPurchaseVowel(code);
    }
    void purchaseCategory(const std::string& code) override {
        VantorBindingsJNI::jniPurchaseCategory(code);
    }
    void purchaseUGCHint(const std::string& code) override {
        VantorBindingsJNI::jniPurchaseUGCHint(code);
    }
    void purchaseCoinPack(const std::string& code) override {
        VantorBindingsJNI::jniPurchaseCoinPack(code);
    }
    void purchaseCategoryShuffle() override { VantorBindingsJNI::jniPurchaseCategoryShuffle(); }
    void purchaseCustomUGCHint() override { VantorBindingsJNI::jniPurchaseCustomUGCHint(); }
    void purchaseCustomUGCShuffle() override { VantorBindingsJNI::jniPurchaseCustomUGCShuffle(); }
    void grantBonusRoundCoins(int coins) override {
        VantorBindingsJNI::jniGrantBonusRoundCoins(coins);
    }
    void grantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode) override {
        VantorBindingsJNI::jniGrantBonusRoundCoinsAndPrize(coins, prizeCode);
    }

    // Builds a Java String array from prizeCodes, passes it to the bridge and releases it. If
    // there is no environment, or the class or the array cannot be obtained, it returns without
    // calling Java.
    void unlockCategory(const std::string& categoryCode,
                        const std::vector<std::string>& prizeCodes) override {
        JNIEnv* env = VantorBindingsJNI::getJNIEnv();
        if (!env) return;
        tovijni::PendingExceptionGuard guard(env);
        jclass stringClass = env->FindClass("java/lang/String");
        if (!stringClass || env->ExceptionCheck()) {
            __android_log_print(ANDROID_LOG_DEBUG, kTag, "ERROR: pending exceptions!");
            env->ExceptionClear();
            return;
        }
        // The array starts with every slot null and its length fixed. An empty prizeCodes gives an
        // array of length zero, and the call is still made.
        jobjectArray array =
            env->NewObjectArray(static_cast<jsize>(prizeCodes.size()), stringClass, nullptr);
        if (!array) {
            env->ExceptionClear();
            env->DeleteLocalRef(stringClass);
            return;
        }
        // The array keeps its own reference to each string, so the local one is deleted at once.
        // Without that, a list of 1000 codes would hold 1000 local references until the method
        // returned. A string that could not be created is null and leaves its slot null.
        for (std::size_t i = 0; i < prizeCodes.size(); ++i) {
            jstring s = tovijni::newHostString(env, prizeCodes[i]);
            env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
            env->DeleteLocalRef(s);
        }
        VantorBindingsJNI::jniUnlockCategory(categoryCode, array);
        // Takes up an exception left pending by the call while the references are released. Guards
        // are destroyed in reverse order, so this one rethrows first and the guard made on entry
        // last; if both hold an exception, the one from before the call is what the caller sees.
        tovijni::PendingExceptionGuard afterCall(env);
        env->DeleteLocalRef(array);
        env->DeleteLocalRef(stringClass);
    }
    std::string getPhrasesFromFile(const std::string& fileName) override {
        return VantorBindingsJNI::jniGetPhrasesFromFile(fileName);
    }
    bool checkFileAvailable(const std::string& path) override {
        return VantorBindingsJNI::jniCheckFileAvailable(path);
    }
    // False means there was no environment or Java returned null; true with an empty vector means
    // Java returned an empty list. The vector is cleared first, so old contents never survive a
    // failure.
    bool getPrizesToConsume(const std::string& categoryCode,
                            std::vector<std::string>& out) override {
        out.clear();
        JNIEnv* env = VantorBindingsJNI::getJNIEnv();
        if (!env) return false;
        tovijni::PendingExceptionGuard guard(env);
        jobjectArray array = VantorBindingsJNI::jniGetPrizesToConsume(categoryCode);
        tovijni::PendingExceptionGuard afterCall(env);
        if (!array) return false;
        // takeHostTexts deletes the array's reference, so array must not be used after this line.
        out = takeHostTexts(env, array);
        return true;
    }
    std::string getCurrentUserFacebookImageForGame(long long gameId) override {
        return VantorBindingsJNI::jniGetCurrentUserFacebookImageForGame(gameId);
    }
    std::string getOpponentFacebookImageForGame(long long gameId) override {
        return VantorBindingsJNI::jniGetOpponentFacebookImageForGame(gameId);
    }
    void sendGiftingRequest(int prizeId, int opponentId) override {
        VantorBindingsJNI::jniSendGiftingRequest(prizeId, opponentId);
    }
    int getNumberOfPendingGiftsFromUser(int userId) override {
        return VantorBindingsJNI::jniGetNumberOfPendingGiftsFromUser(userId);
    }
    void acceptGiftsFromSender(int senderId) override {
        VantorBindingsJNI::jniAcceptGiftsFromSender(senderId);
    }
    std::string getCurrUILanguageID() override {
        return VantorBindingsJNI::jniGetCurrUILanguageID();
    }
    void resignGame() override { VantorBindingsJNI::jniResignGame(); }
    void rematch() override { VantorBindingsJNI::jniRematch(); }
    long long resignedUserInGame(long long gameId) override {
        return VantorBindingsJNI::jniResignedUserInGame(gameId);
    }
    void trackFinishTutorial() override { VantorBindingsJNI::jniTrackFinishTutorial(); }

    std::uint32_t random32() override;
    // Wall-clock seconds since 1970. The value follows the device's clock and can jump backwards
    // when that is changed, so it does not suit measuring short intervals.
    long long currentTimeSeconds() override { return static_cast<long long>(std::time(nullptr)); }
};

// Zero: the system's generator; otherwise the xorshift64* state of a seeded run.
std::uint64_t gSeededRandom = 0;

// In a seeded run each call advances the state by three xor-shifts and returns the upper half of
// the state times a constant. The product is not written back, so the shifts work on the plain
// state. The upper 32 bits are used because the low bits of this generator are the weaker ones.
// From state 1 the shifts give 1, 0x2000001 and 0x2000001, and the call returns 0x47E4CE4B.
std::uint32_t JniHost::random32() {
    if (gSeededRandom == 0) return arc4random();
    gSeededRandom ^= gSeededRandom >> 12;
    gSeededRandom ^= gSeededRandom << 25;
    gSeededRandom ^= gSeededRandom >> 27;
    return static_cast<std::uint32_t>((gSeededRandom * 0x2545F4914F6CDD1DULL) >> 32);
}

}  // namespace

namespace tovijni {
// The same seed replays the same sequence. The stored state is never zero and the shifts cannot
// make it zero, so after the first call here random32 no longer uses the system's generator.
void seedHostRandom(std::uint64_t seed) {
    // xorshift never leaves zero, which means "unseeded" here.
    gSeededRandom = seed ? seed : 0x9E3779B97F4A7C15ULL;
}

// Resolves the record classes ahead of use. On Android, FindClass called from a thread that native
// code attached searches the system class loader and does not see the app's classes, so this has
// to run on a thread where they are visible. The cached global references then work on every
// thread.
void preloadRecordClasses(JNIEnv* env) {
    for (HostClass* c : {&gPrizeGood, &gCategoryGood, &gPrizeCodeItem, &gVantorItem, &gUGCHintItem,
                         &gCategoryItem, &gCoinPackItem})
        c->preload(env);
}
}  // namespace tovijni

TOVIHost* TOVIHost::jniHost() {
    // Built on the first call, and the language makes that initialisation thread-safe. The pointer
    // stays owned by this function; callers must not delete it.
    static JniHost host;
    return &host;
}
