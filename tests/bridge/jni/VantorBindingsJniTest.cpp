// The game services bridge against the test host in a real VM.

#include <functional>
#include <string>
#include <vector>

#include "BindingRows.h"
#include "JvmFixture.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "bridge/VantorBindingsJNI.h"

namespace {

using namespace jvmtest;
using V = VantorBindingsJNI;

// An array result as its length, deleting the reference.
std::string arrayText(jobjectArray a) {
    // The array getters may hand back no array. Giving that its own text keeps it apart from an
    // empty array, which reads as "0".
    if (!a) return "null";
    // The qualifier is needed: a bare env() in this initializer would name the pointer being
    // declared, not the function.
    JNIEnv* env = jvmtest::env();
    // The length goes into the string before the reference is dropped, because the handle can't be
    // used after DeleteLocalRef. An array of three elements gives "3"; the elements themselves are
    // not looked at.
    std::string n = std::to_string(env->GetArrayLength(a));
    // A local reference otherwise lasts until a native method returns to Java or the thread
    // detaches, so native code running row after row would pile them up. The caller must not use
    // the array again.
    env->DeleteLocalRef(a);
    return n;
}

}  // namespace

// Builds the table of bridge calls as data, each row pairing a host method with one call and its
// fixed arguments. The calls sit in lambdas, so no bridge method runs until a row's lambda is
// invoked. The function is defined outside the unnamed namespace so that other test sources can
// link to it, while its rows still reach arrayText and the V alias.
std::vector<BindingRow> jvmtest::vantorBindingRows() {
    // Stands for a null argument, as opposed to text(""). The unlockCategory row uses it for its
    // second argument, where the C++ call passes nullptr.
    const JText null = std::nullopt;
    // Values are positional, so a new row has to keep the order. The host's method name comes
    // first; it can differ from the C++ one (fireNativeEvent for jniFireEvent) and can repeat, as
    // with the two forms of getLocalizationOverrideFor. Ids such as 5000000000 need 64 bits: cut
    // to 32, that one would become 705032704. Outside the array rows, the fifth and seventh values
    // differ, so isUsersTurn has "false" and "true". For getUserCoins, getLocData, purchaseVowel
    // and loadPrizeGoods the seventh matches what the host exception test below gets after a
    // throw.
    return {
        {"playIntroMovie", [] { return b(V::jniPlayIntroMovie()); }, "", {}, "true", "", "false"},
        {"getProtoDataForType",
         [] { return V::jniGetProtoDataForType(2); },
         "wheels",
         {text("2")},
         "wheels",
         "",
         ""},
        {"getMasteryData", [] { return V::jniGetMasteryData(); }, "m", {}, "m", "", ""},
        {"getLocData", [] { return V::jniGetLocData(); }, "l", {}, "l", "", ""},
        {"getUserPoints",
         [] { return s(V::jniGetUserPoints()); },
         "320",
         {},
         "320",
         "",
         "-1",
         "Failed to call geUserPoints method"},
        {"getOpponentServerIDForGame",
         [] { return s(V::jniGetOpponentServerIdForGame(5000000000LL)); },
         "6000000000",
         {text("5000000000")},
         "6000000000",
         "",
         "-1"},
        {"isUsersTurn",
         [] { return b(V::jniIsUsersTurn(9)); },
         "false",
         {text("9")},
         "false",
         "",
         "true"},
        {"setBackButtonEnabled",
         [] { return b(V::jniSetBackButtonEnabled(true)); },
         "",
         {text("true")},
         "true",
         "",
         "false"},
        {"hideTopBarChatButton",
         [] { return b(V::jniHideTopBarChatButton(false)); },
         "",
         {text("false")},
         "true",
         "",
         "false"},
        {"isSendingMove",
         [] { return b(V::jniIsSendingMove(9)); },
         "false",
         {text("9")},
         "false",
         "",
         "true"},
        {"getCreatedByUserId",
         [] { return s(V::jniGetCreatedByUserId(9)); },
         "77",
         {text("9")},
         "77",
         "",
         "-1"},
        {"getClientGameData",
         [] { return V::jniGetClientGameData(9); },
         "{}",
         {text("9")},
         "{}",
         "",
         ""},
        {"resetClientGameData",
         [] { return b(V::jniResetClientGameData(9)); },
         "true",
         {text("9")},
         "true",
         "",
         "false"},
        {"saveGameStateLocally",
         [] { return b(V::jniSaveGameStateLocally(9, "st")); },
         "false",
         {text("9"), text("st")},
         "false",
         "jniSaveGameStateLocally FALSE",
         "true"},
        {"fireNativeEvent",
         [] { return b(V::jniFireEvent("ev", true)); },
         "",
         {text("ev"), text("true")},
         "true",
         "",
         "false"},
        {"getLocalizationOverrideFor",
         [] { return V::jniGetLocalizationOverrideFor("k"); },
         "t",
         {text("k")},
         "t",
         "",
         ""},
        {"getLocalizationOverrideFor",
         [] { return V::jniGetLocalizationOverrideFor("k", "v"); },
         "tv",
         {text("k"), text("v")},
         "tv",
         "",
         ""},
        {"loadPrizeGoods",
         [] { return arrayText(V::jniLoadPrizeGoods()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadCategoryGoods",
         [] { return arrayText(V::jniLoadCategoryGoods()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadGiftItems",
         [] { return arrayText(V::jniLoadGiftItems()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadMiscItems",
         [] { return arrayText(V::jniLoadMiscItems()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadPrizeItems",
         [] { return arrayText(V::jniLoadPrizeItems()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadVowelItems",
         [] { return arrayText(V::jniLoadVowelItems()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadPowerUpItems",
         [] { return arrayText(V::jniLoadPowerUpItems()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadUGCHintItems",
         [] { return arrayText(V::jniLoadUGCHintItems()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadCategoryItems",
         [] { return arrayText(V::jniLoadCategoryItems()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"loadCoinPackItems",
         [] { return arrayText(V::jniLoadCoinPackItems()); },
         "",
         {},
         "null",
         "",
         "null"},
        {"getUserCoins",
         [] { return s(V::jniGetUserCoins()); },
         "9000000000",
         {},
         "9000000000",
         "",
         "0"},
        {"isGoodInInventory",
         [] { return b(V::jniIsGoodInInventory("bomb")); },
         "true",
         {text("bomb")},
         "true",
         "",
         "false",
         "Failed to call isGoodInIventory method"},
        {"getQuantityOfGoodInInventory",
         [] { return s(V::jniGetQuantityOfGoodInInventory("b")); },
         "3",
         {text("b")},
         "3",
         "",
         "0",
         "Failed to call getQantityOfGoodInInventory method"},
        {"shouldOfferItemForPurchase",
         [] { return b(V::jniShouldOfferItemForPurchase("v")); },
         "true",
         {text("v")},
         "true",
         "",
         "false"},
        {"grantCategoryByMastery",
         [] { return b(V::jniGrantCategoryByMastery("c")); },
         "",
         {text("c")},
         "true",
         "",
         "false"},
        {"grantPublicCategories",
         [] { return b(V::jniGrantPublicCategories()); },
         "",
         {},
         "true",
         "",
         "false"},
        {"purchasePrize",
         [] { return b(V::jniPurchasePrize("p")); },
         "",
         {text("p")},
         "true",
         "",
         "false"},
        {"purchasePowerUp",
         [] { return b(V::jniPurchasePowerUp("p")); },
         "",
         {text("p")},
         "true",
         "",
         "false"},
        {"purchaseVowel",
         [] { return b(V::jniPurchaseVowel("p")); },
         "",
         {text("p")},
         "true",
         "",
         "false"},
        {"purchaseCategory",
         [] { return b(V::jniPurchaseCategory("p")); },
         "",
         {text("p")},
         "true",
         "",
         "false"},
        {"purchaseUGCHint",
         [] { return b(V::jniPurchaseUGCHint("p")); },
         "",
         {text("p")},
         "true",
         "",
         "false"},
        {"purchaseCoinPack",
         [] { return b(V::jniPurchaseCoinPack("p")); },
         "",
         {text("p")},
         "true",
         "",
         "false"},
        {"purchaseCategoryShuffle",
         [] { return b(V::jniPurchaseCategoryShuffle()); },
         "",
         {},
         "true",
         "",
         "false"},
        {"purchaseCustomUGCHint",
         [] { return b(V::jniPurchaseCustomUGCHint()); },
         "",
         {},
         "true",
         "",
         "false"},
        {"purchaseCustomUGCShuffle",
         [] { return b(V::jniPurchaseCustomUGCShuffle()); },
         "",
         {},
         "true",
         "",
         "false"},
        {"grantBonusRoundCoins",
         [] { return b(V::jniGrantBonusRoundCoins(100)); },
         "",
         {text("100")},
         "true",
         "",
         "false"},
        {"grantBonusRoundCoinsAndPrize",
         [] { return b(V::jniGrantBonusRoundCoinsAndPrize(100, "p")); },
         "",
         {text("100"), text("p")},
         "true",
         "",
         "false"},
        {"unlockCategory",
         [] { return b(V::jniUnlockCategory("c", nullptr)); },
         "",
         {text("c"), null},
         "true",
         "",
         "false"},
        {"getPhrasesFromFile",
         [] { return V::jniGetPhrasesFromFile("phrases_en.json"); },
         "[]",
         {text("phrases_en.json")},
         "[]",
         "",
         ""},
        {"checkFileAvailable",
         [] { return b(V::jniCheckFileAvailable("/f")); },
         "false",
         {text("/f")},
         "false",
         "",
         "true"},
        {"getPrizesToConsume",
         [] { return arrayText(V::jniGetPrizesToConsume("c")); },
         "",
         {text("c")},
         "null",
         "",
         "null"},
        {"getCurrentUserFacebookImageForGame",
         [] { return V::jniGetCurrentUserFacebookImageForGame(9); },
         "/me.png",
         {text("9")},
         "/me.png",
         "",
         ""},
        {"getOpponentFacebookImageForGame",
         [] { return V::jniGetOpponentFacebookImageForGame(9); },
         "/them.png",
         {text("9")},
         "/them.png",
         "",
         ""},
        {"sendGiftingRequest",
         [] { return b(V::jniSendGiftingRequest(7, 8)); },
         "",
         {text("7"), text("8")},
         "true",
         "",
         "false"},
        {"getNumberOfPendingGiftsFromUser",
         [] { return s(V::jniGetNumberOfPendingGiftsFromUser(8)); },
         "3",
         {text("8")},
         "3",
         "returning jni restul: 3",
         "0",
         "Failed to call getNumberOfPendingGiftsFromUser"},
        {"acceptGiftsFromSender",
         [] { return b(V::jniAcceptGiftsFromSender(8)); },
         "",
         {text("8")},
         "true",
         "",
         "false",
         "Failed to call acceptGiftsFromSender"},
        {"getCurrUILanguageID", [] { return V::jniGetCurrUILanguageID(); }, "fr", {}, "fr", "", ""},
        {"resignGame", [] { return b(V::jniResignGame()); }, "", {}, "true", "", "false"},
        {"rematch", [] { return b(V::jniRematch()); }, "", {}, "true", "", "false"},
        {"resignedUserInGame",
         [] { return s(V::jniResignedUserInGame(9)); },
         "42",
         {text("9")},
         "42",
         "",
         "0"},
        {"trackFinishTutorial",
         [] { return b(V::jniTrackFinishTutorial()); },
         "",
         {},
         "true",
         "",
         "false"},
    };
}

namespace {

// Adds nothing to JniTest except a suite name. Its tests cover what single rows leave out: several
// calls in sequence, an exception that is already pending, and host maps turned into objects.
class VantorBindingsJni : public JniTest {};

// The table row for this method has the host answer "false" and lists the FALSE line. This is the
// other branch, so together they show that both the result and the log line follow the host and
// are not fixed.
TEST_F(VantorBindingsJni, SavingReportsTheHostsAnswer) {
    script("saveGameStateLocally", "true");
    EXPECT_TRUE(V::jniSaveGameStateLocally(1, "x"));
    EXPECT_TRUE(hasLine(kVantorTag, "jniSaveGameStateLocally TRUE"));
}

// One throwing call for each kind of result: a number, a text, a flag and an array. Each wrapper
// has to clear its own exception before it returns, since JNI does not allow the next Java call
// while one is pending.
TEST_F(VantorBindingsJni, HostExceptionIsClearedAndReportedAsFailure) {
    scriptThrow("getUserCoins");
    scriptThrow("getLocData");
    scriptThrow("purchaseVowel");
    scriptThrow("loadPrizeGoods");
    // The results are each type's neutral value: 0, empty text, false and a null array. A caller
    // can't tell this 0 from a real balance of 0; only the log line shows the difference.
    EXPECT_EQ(V::jniGetUserCoins(), 0);
    EXPECT_EQ(V::jniGetLocData(), "");
    EXPECT_FALSE(V::jniPurchaseVowel("vowel"));
    EXPECT_EQ(V::jniLoadPrizeGoods(), nullptr);
    // Nothing may stay pending here, or it would surface later in unrelated Java code.
    EXPECT_FALSE(e->ExceptionCheck());
    // The line carries the host's method name, getUserCoins, and not the name of the C++ wrapper.
    EXPECT_TRUE(hasLine(kVantorTag, "Host exception in getUserCoins"));
    EXPECT_TRUE(hasLine(kVantorTag, "Host exception in purchaseVowel"));
    // One record for each of the four calls: a call that throws is still recorded, and it is not
    // tried a second time.
    EXPECT_EQ(calls().size(), 4u);
}

// The counterpart of the test above: an exception that was pending before the call belongs to the
// caller, so the bridge must neither swallow it nor take it for a failure of its own call.
TEST_F(VantorBindingsJni, AnExceptionPendingBeforeTheCallIsKept) {
    script("getUserCoins", "12");
    jclass runtime = e->FindClass("java/lang/RuntimeException");
    e->ThrowNew(runtime, "earlier");
    // The scripted 12 comes back, not the failure value 0, so the host was really asked although
    // JNI forbids ordinary Java calls while an exception is pending.
    EXPECT_EQ(V::jniGetUserCoins(), 12);
    // Stops the test if the exception is gone, because ExceptionOccurred would then return null
    // and GetObjectClass must not be given null.
    ASSERT_TRUE(e->ExceptionCheck());
    // The order matters: the reference is taken first, since clearing drops the pending exception,
    // and the clearing comes before GetObjectClass, which may not be called with one pending.
    jthrowable pending = e->ExceptionOccurred();
    e->ExceptionClear();
    // Two local references to one class can have different handle values, so IsSameObject is used
    // and not ==. It compares the exact class, so a subclass of RuntimeException would not pass.
    EXPECT_TRUE(e->IsSameObject(e->GetObjectClass(pending), runtime));
}

// A null string is an ordinary answer here, with no exception involved. The wrappers return
// std::string, which has no null state, so callers see null and "" alike.
TEST_F(VantorBindingsJni, NullHostStringsReadAsEmptyText) {
    for (const char* m : {"getLocData", "getClientGameData", "getCurrUILanguageID"}) scriptNull(m);
    EXPECT_EQ(V::jniGetLocData(), "");
    EXPECT_EQ(V::jniGetClientGameData(1), "");
    EXPECT_EQ(V::jniGetCurrUILanguageID(), "");
}

// Covers both steps of the conversion: readLocMap turns a Java map into a HostTextMap, and
// getCCDictionaryFromLocMap gives a dictionary of stage::String objects.
TEST_F(VantorBindingsJni, TranslationMapBecomesADictionary) {
    // The dictionaries come back as raw pointers that the test never releases, so the pool is
    // opened before the first one is made and, as the first local, is destroyed last.
    stage::AutoreleasePool pool;
    jobject enFr = fixtureObject("enFrMap");
    stage::Dictionary* d = V::getCCDictionaryFromLocMap(enFr);
    ASSERT_NE(d, nullptr);
    // A vector comparison, so the order counts as well as the content: "en" has to come before
    // "fr", and a third key would fail the test.
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"en", "fr"}));
    EXPECT_EQ(d->get<stage::String>("en")->getString(), "Hello");
    EXPECT_EQ(d->get<stage::String>("fr")->getString(), "Bonjour");

    // Null keys and values read as empty text; entries that are not text are skipped.
    jobject odd = fixtureObject("oddMap");
    HostTextMap m = V::readLocMap(e, odd);
    // Whole maps are compared, so a skipped entry may not leave a key with empty text behind. A
    // null value does keep its key: "nullValue" is present and reads as "".
    EXPECT_EQ(m, (HostTextMap{{"", "no key"}, {"nullValue", ""}, {"ok", "fine"}}));
    EXPECT_TRUE(hasLine(kVantorTag, "Skipping a translation entry that is not text"));

    // Not a map at all, and no map.
    jstring notAMap = e->NewStringUTF("x");
    // A jstring passes for a jobject at compile time, so only a check at run time can turn it
    // away. The result is an empty map.
    EXPECT_TRUE(V::readLocMap(e, notAMap).empty());
    // count() is called on the result directly: no map has to give an empty dictionary, never a
    // null pointer.
    EXPECT_EQ(V::getCCDictionaryFromLocMap(nullptr)->count(), 0u);
}

}  // namespace
