// The default host: host record objects read into plain records, host arrays
// both ways, and the facade over the real bridges.

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "JvmFixture.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "bridge/QLBindingsJNI.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIHost.h"
#include "bridge/VantorBindingsJNI.h"

// Drives the default host and the TOVIBridgeCpp facade against a live Java VM whose host methods
// are scripted and recorded on the Java side. A test scripts answers by method name or runs a
// named fixture, calls the host or the facade, then compares the C++ records, the recorded calls
// with their arguments and the log lines. The recording is shared state that reset() empties, so a
// test that counts calls after earlier ones has to reset in between. The bridges also hold a VM
// pointer and a class path override between calls, and a test that changes the pointer must put it
// back itself.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

using namespace jvmtest;

// VM start-up, the emptied recording, the captured log and the checks after each test come from
// JniTest; this class adds just the host under test.
class JniHost : public JniTest {
protected:
    // Fetched for each test object and not deleted here, so the tests treat the host as owned
    // elsewhere.
    TOVIHost* host = TOVIHost::jniHost();
};

// Reads an array that holds a full record, a null and a bare record, to fix what each kind of
// missing value turns into.
TEST_F(JniHost, PrizeGoods) {
    fixture("scriptPrizeGoods");
    std::vector<HostPrizeGood> goods;
    ASSERT_TRUE(host->loadPrizeGoods(goods));
    // The null element is skipped with a line.
    ASSERT_EQ(goods.size(), 2u);
    // The number in the line is the position in the host's array, not in the output. Host record 1
    // is dropped, so goods[1] below comes from a later element.
    EXPECT_TRUE(hasLine(kVantorTag, "Skipping host record 1: not a com/orvane/tovi/jni/PrizeGood"));
    const HostPrizeGood& full = goods[0];
    EXPECT_EQ(full.code, "prize_gold");
    // The four bytes are U+1F3C6 in standard UTF-8. Java holds it as the surrogate pair D83C DFC6,
    // and JNI's modified UTF-8 would give three bytes for each half, six in all, so this fails if
    // the text is read with GetStringUTFChars and not converted.
    EXPECT_EQ(full.name, "Gold \xF0\x9F\x8F\x86");
    EXPECT_EQ(full.assetNameMulti, std::optional<std::string>("gold_multi.png"));
    EXPECT_EQ(full.assetNameSmall, std::optional<std::string>("gold_small.png"));
    EXPECT_EQ(full.prizeID, 7);
    EXPECT_TRUE(full.wildcard);
    // The blank entry in the middle keeps its place and is not dropped, so a position in this list
    // still matches the host's array.
    EXPECT_EQ(full.categoryCodes, (std::vector<std::string>{"cat_a", "", "cat_b"}));
    EXPECT_EQ(full.translatedDict, (HostTextMap{{"en", "Gold"}, {"fr", "Or"}}));
    // Null texts: the asset names are none, the others empty; null arrays and maps empty.
    const HostPrizeGood& bare = goods[1];
    EXPECT_EQ(bare.code, "");
    EXPECT_EQ(bare.name, "");
    EXPECT_FALSE(bare.assetNameMulti.has_value());
    EXPECT_FALSE(bare.assetNameSmall.has_value());
    EXPECT_EQ(bare.prizeID, -3);
    EXPECT_TRUE(bare.categoryCodes.empty());
    EXPECT_TRUE(bare.translatedDict.empty());
}

// One bad map entry or one failing getter must cost no more than itself: the other entries, fields
// and records still arrive.
TEST_F(JniHost, CategoryGoodsWithAnOddMapAndAThrowingGetter) {
    fixture("scriptCategoryGoods");
    std::vector<HostCategoryGood> goods;
    ASSERT_TRUE(host->loadCategoryGoods(goods));
    ASSERT_EQ(goods.size(), 2u);
    const HostCategoryGood& a = goods[0];
    EXPECT_EQ(a.code, "cat_a");
    EXPECT_EQ(a.name, "Animals");
    EXPECT_EQ(a.masteryCategoryCode, std::optional<std::string>("m_a"));
    EXPECT_EQ(a.masteryXP, 250);
    EXPECT_EQ(a.categoryID, 12);
    EXPECT_TRUE(a.publicCategory);
    EXPECT_TRUE(a.promoCategory);
    EXPECT_EQ(a.promoFrequency, 4);
    EXPECT_EQ(a.promoFill, "fill");
    EXPECT_EQ(a.promoFillBG, "fillbg");
    EXPECT_EQ(a.promoSubMsg, "sub");
    EXPECT_EQ(a.promoBG, "bg");
    EXPECT_EQ(a.promoCenterImg, "center");
    // A blank value and a blank key are both kept as ordinary entries. Only entries that are not
    // text are left out, and each of those writes its own line, hence the count of two below.
    EXPECT_EQ(a.translatedDict, (HostTextMap{{"en", "Animals"}, {"de", ""}, {"", "no key"}}));
    EXPECT_EQ(log.count("Skipping a translation entry that is not text"), 2u);
    // The throwing getter leaves its field empty; the rest of the record is read.
    const HostCategoryGood& b = goods[1];
    EXPECT_EQ(b.code, "cat_b");
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.categoryID, 13);
    EXPECT_FALSE(b.masteryCategoryCode.has_value());
    // The line names the class and the getter. TearDown fails a test that ends with an exception
    // pending, so the reader must also have cleared this one after logging it.
    EXPECT_TRUE(hasLine(kVantorTag, "Host exception in com/orvane/tovi/jni/CategoryGood.getName"));
}

// A single fixture fills the catalogues read here, and each loader must pick its own array and
// record class from it.
TEST_F(JniHost, ItemCatalogues) {
    fixture("scriptItems");
    std::vector<HostPrizeCodeItem> gifts, prizes;
    ASSERT_TRUE(host->loadGiftItems(gifts));
    ASSERT_EQ(gifts.size(), 2u);  // same code twice: both reach the facade, in order
    EXPECT_EQ(gifts[1].code, "gift_1");
    EXPECT_EQ(gifts[1].name, "Gift again");
    EXPECT_EQ(gifts[1].prizeCode, "prize_silver");
    EXPECT_EQ(gifts[1].cost, 60);
    ASSERT_TRUE(host->loadPrizeItems(prizes));
    // A record with just a code and a cost: the texts come back empty and the cost is still read.
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0].code, "pi");
    EXPECT_EQ(prizes[0].cost, 5);
    EXPECT_EQ(prizes[0].name, "");
    EXPECT_EQ(prizes[0].prizeCode, "");

    std::vector<HostVantorItem> misc, vowels, powerUps;
    // These three loaders fill the same record type, so a call wired to the wrong host method
    // would still compile. The differing codes and costs are what tell the catalogues apart.
    ASSERT_TRUE(host->loadMiscItems(misc));
    ASSERT_TRUE(host->loadVowelItems(vowels));
    ASSERT_TRUE(host->loadPowerUpItems(powerUps));
    ASSERT_EQ(misc.size(), 1u);
    EXPECT_EQ(misc[0].code, "shuffle");
    EXPECT_EQ(misc[0].name, "Shuffle");
    EXPECT_EQ(misc[0].cost, 20);
    ASSERT_EQ(vowels.size(), 1u);
    EXPECT_EQ(vowels[0].cost, 250);
    ASSERT_EQ(powerUps.size(), 2u);
    // The second element is checked to show that the order of the host's array is kept.
    EXPECT_EQ(powerUps[1].code, "educate");
    EXPECT_EQ(powerUps[1].name, "Educate");
    EXPECT_EQ(powerUps[1].cost, 150);

    std::vector<HostUGCHintItem> hints;
    ASSERT_TRUE(host->loadUGCHintItems(hints));
    ASSERT_EQ(hints.size(), 1u);  // the plain item in the array is not a hint
    EXPECT_EQ(hints[0].code, "hint_1");
    EXPECT_EQ(hints[0].name, "Hint");
    EXPECT_EQ(hints[0].cost, 30);
    EXPECT_EQ(hints[0].categoryId, 12);
    EXPECT_EQ(hints[0].translatedDict, (HostTextMap{{"en", "Hint"}, {"fr", "Indice"}}));
    EXPECT_TRUE(
        hasLine(kVantorTag, "Skipping host record 1: not a com/orvane/tovi/jni/UGCHintItem"));

    std::vector<HostCategoryItem> categories;
    ASSERT_TRUE(host->loadCategoryItems(categories));
    // Both records survive although the second has neither a description nor category codes; these
    // become an empty text and an empty list, not a skipped record.
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].code, "ci");
    EXPECT_EQ(categories[0].name, "Cat item");
    EXPECT_EQ(categories[0].description, "desc");
    EXPECT_EQ(categories[0].cost, 500);
    EXPECT_EQ(categories[0].categoryCodes, (std::vector<std::string>{"cat_a"}));
    EXPECT_EQ(categories[1].description, "");
    EXPECT_TRUE(categories[1].categoryCodes.empty());

    std::vector<HostCoinPackItem> packs;
    ASSERT_TRUE(host->loadCoinPackItems(packs));
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].code, "pack_1");
    EXPECT_EQ(packs[0].name, "Bag");
    // Price and coin count are texts and must pass through as the host wrote them, currency sign
    // included, without being parsed into numbers.
    EXPECT_EQ(packs[0].price, "$0.99");
    EXPECT_EQ(packs[0].icon, "bag.png");
    EXPECT_EQ(packs[0].coins, "1000");
}

// A loader returns false when there is no array to read, which differs from true with an empty
// vector.
TEST_F(JniHost, NoArrayMeansNoCatalogue) {
    // Seeded with a leftover entry to prove that a failed load clears the output and does not
    // leave old data for the caller.
    std::vector<HostVantorItem> items{{"stale", "", 0}};
    EXPECT_FALSE(host->loadMiscItems(items));
    EXPECT_TRUE(items.empty());
    // java/lang/Object can be found but has no loadVowelItems, so the class lookup succeeds and
    // the method lookup fails. The override needs no undoing here because TearDown resets it.
    VantorBindingsJNI::setHostClassPathForTesting("java/lang/Object");
    EXPECT_FALSE(host->loadVowelItems(items));
    EXPECT_TRUE(log.contains("Failed to call loadVowelItems method"));
}

// Each record costs several local references, so the readers have to release them as they go. The
// VM runs with -Xcheck:jni, which prints a WARNING when live references outgrow the frame's
// capacity, and TearDown fails on that word even if the results are right.
TEST_F(JniHost, TenThousandRecordsDoNotExhaustLocalReferences) {
    fixture("scriptManyCategoryItems", 10000);
    std::vector<HostCategoryItem> items;
    ASSERT_TRUE(host->loadCategoryItems(items));
    ASSERT_EQ(items.size(), 10000u);
    EXPECT_EQ(items[9999].code, "ci_9999");
    EXPECT_EQ(items[9999].cost, 9999);
    // A record from the middle is checked for its nested array, whose own references have to be
    // released within each record as well.
    EXPECT_EQ(items[5000].categoryCodes, (std::vector<std::string>{"a", "b", "c"}));

    // Here the size is in one record: a single map with 10000 entries, so releasing references per
    // record would not be enough and the walk over the entries must do it too.
    fixture("scriptBigTranslationMap", 10000);
    std::vector<HostUGCHintItem> hints;
    ASSERT_TRUE(host->loadUGCHintItems(hints));
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].translatedDict.size(), 10000u);

    // The same load on a plain string array, which is read without any record class.
    fixture("scriptManyPrizesToConsume", 10000);
    std::vector<std::string> prizes;
    ASSERT_TRUE(host->getPrizesToConsume("cat", prizes));
    ASSERT_EQ(prizes.size(), 10000u);
    EXPECT_EQ(prizes[0], "p0");
    EXPECT_EQ(prizes[9999], "p9999");

    // Drops the recorded load calls, so that call 0 below is the unlockCategory call.
    reset();
    std::vector<std::string> codes;
    codes.reserve(10000);
    // This direction creates Java strings: each element's reference must be released once it is
    // stored in the array, or 10000 of them would pile up.
    for (int i = 0; i < 10000; ++i) codes.push_back("code_" + std::to_string(i));
    host->unlockCategory("cat", codes);
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, "unlockCategory");
    EXPECT_EQ(c[0].args[0], text("cat"));
    // Call 0, argument 1. The length is asked for separately because the recorded argument is a
    // single joined text.
    EXPECT_EQ(argArrayLength(0, 1), 10000);
    const std::u16string& joined = *c[0].args[1];
    // The recorder joins array elements with a bar. The first 13 units are two codes of six and
    // one bar, and the last 9 are code_9999, so both ends of the array are checked without
    // building the whole text.
    EXPECT_EQ(joined.substr(0, 13), u"code_0|code_1");
    EXPECT_EQ(joined.substr(joined.size() - 9), u"code_9999");
}

// Covers texts at the edges of the conversion both ways: blank, accented, beyond 16 bits and
// malformed.
TEST_F(JniHost, PrizesToConsumeAndUnlockWithOddTexts) {
    // Nothing is scripted yet, so the host has no array to give and the call reports false. The
    // lambda keeps the throwaway vector out of the rest of the test.
    EXPECT_FALSE([&] {
        std::vector<std::string> none;
        return host->getPrizesToConsume("cat", none);
    }());
    fixture("scriptPrizesToConsume");
    std::vector<std::string> prizes;
    ASSERT_TRUE(host->getPrizesToConsume("cat", prizes));
    // The blank element stays in place, and U+00E9 arrives as the two bytes C3 A9.
    EXPECT_EQ(prizes, (std::vector<std::string>{"x", "", "\xC3\xA9"}));

    reset();
    // FF cannot occur in UTF-8, so it is turned into U+FFFD and the call still goes out. The
    // joined argument is then that character, a bar and nothing, which also shows that the blank
    // second element was sent.
    host->unlockCategory("c\xF0\x9F\x98\x80", {"\xFF", ""});
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    // U+1F600 takes two UTF-16 units, D83D and DE00, so the Java string has length 3.
    EXPECT_EQ(c[0].args[0], JText(u"c\U0001F600"));
    EXPECT_EQ(c[0].args[1], JText(u"\uFFFD|"));
}

// A JNIEnv belongs to one thread, and the new thread starts out unknown to the VM. The loader
// therefore has to find or attach an environment for the calling thread and cannot reuse the one
// held by the test.
TEST_F(JniHost, RecordsReadFromAnotherNativeThread) {
    fixture("scriptItems");
    std::vector<HostVantorItem> powerUps;
    bool loaded = false;
    std::thread t([&] { loaded = host->loadPowerUpItems(powerUps); });
    // Joining before the checks makes loaded and powerUps visible here without a lock.
    t.join();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(powerUps.size(), 2u);
    EXPECT_EQ(powerUps[0].code, "bomb");
}

// JNI forbids most calls while an exception is pending, so the bridge must set the caller's
// exception aside, do its work and throw it again. Losing it would hide the failure from the Java
// caller.
TEST_F(JniHost, AnExceptionPendingBeforeReadingRecordsIsKept) {
    fixture("scriptItems");
    jclass runtime = e->FindClass("java/lang/RuntimeException");
    e->ThrowNew(runtime, "earlier");
    std::vector<HostCategoryItem> items;
    // The exception thrown above is still pending here, and the records must be complete all the
    // same.
    EXPECT_TRUE(host->loadCategoryItems(items));
    EXPECT_EQ(items.size(), 2u);
    // The array write and the string array read go through the same test, so the exception has to
    // survive three calls in a row.
    host->unlockCategory("c", {"p"});
    std::vector<std::string> prizes;
    host->getPrizesToConsume("c", prizes);
    ASSERT_TRUE(e->ExceptionCheck());
    // The reference is taken before the clear and stays valid after it. The clear has to come
    // before GetObjectClass, which may not run with an exception pending, and TearDown would
    // otherwise report the leftover.
    jthrowable pending = e->ExceptionOccurred();
    e->ExceptionClear();
    EXPECT_TRUE(e->IsSameObject(e->GetObjectClass(pending), runtime));
}

// Each facade operation that forwards reaches its host method (through the
// default host and the real bridges) with its arguments in order.
struct FacadeRow {
    // Names the row in failure messages.
    const char* label;
    // Runs the operation and turns its result into text, so that one table can hold operations
    // with different return types. Operations without a result give an empty text.
    std::function<std::string()> call;
    // Pairs of host method name and ASCII answer, set before the call. A row may leave this empty
    // to see what the facade makes of a host that has no answer.
    std::vector<std::pair<const char*, const char*>> scripts;
    // The exact host calls in order, each with its arguments as text. An argument without a value
    // stands for Java null.
    std::vector<std::pair<std::string, std::vector<JText>>> hostCalls;
    // What call must return, spelled as text.
    std::string result;
};

// Matches the spelling used in the scripted answers, where std::to_string would give 1 or 0.
std::string flagText(bool v) {
    return v ? "true" : "false";
}

// Builds the table without calling the facade: each row stores a lambda that the test runs later,
// after it has reset the recorder and set the row's answers.
std::vector<FacadeRow> facadeRows() {
    using F = TOVIBridgeCpp;
    const JText null = std::nullopt;
    // The game id 9 that the rows pass. A row that passes it but expects no arguments shows that
    // the host method takes no game id.
    const JText game = text("9");
    // Adapts an operation that returns nothing. The inner lambda copies f, because it is called
    // long after the reference parameter has gone.
    auto none = [](const std::function<void()>& f) {
        return [f] {
            f();
            return std::string();
        };
    };
    // Reads the size while the row's autorelease pool is still open. The load rows copy this
    // lambda, so they do not depend on this function's locals.
    auto count = [](stage::Dictionary* d) { return std::to_string(d->count()); };
    // Ids such as 5000000000 lie above 4294967295, so an id cut to 32 bits on its way changes the
    // text and fails the row. With no array from the host, the load operations give an empty
    // dictionary, counted as 0, while getPrizesToConsume gives a null pointer, shown as none. In
    // the tallyoCount row the two blank texts, third and eighth, must reach the host as null and
    // not as empty strings.
    return {
        {"getCurrentUserId",
         [] { return std::to_string(F::getCurrentUserId()); },
         {{"getUserId", "5000000000"}},
         {{"getUserId", {}}},
         "5000000000"},
        {"getCurrentUserIdAsStr",
         [] { return F::getCurrentUserIdAsStr(); },
         {{"getUserId", "5000000000"}},
         {{"getUserId", {}}},
         "5000000000"},
        {"getPlayer1UserId",
         [] { return std::to_string(F::getPlayer1UserId(9)); },
         {{"getCreatedByUserId", "77"}},
         {{"getCreatedByUserId", {game}}},
         "77"},
        {"getOpponentServerIDForGame",
         [] { return std::to_string(F::getOpponentServerIDForGame(9)); },
         {{"getOpponentServerIDForGame", "6000000001"}},
         {{"getOpponentServerIDForGame", {game}}},
         "6000000001"},
        {"getUserDisplayNameForGame",
         [] { return F::getUserDisplayNameForGame(6000000001LL, 9); },
         {{"getUserDisplayName", "Them"}},
         {{"getUserDisplayName", {text("6000000001")}}},
         "Them"},
        {"getCurrentUserDisplayNameForGame",
         [] { return F::getCurrentUserDisplayNameForGame(9); },
         {{"getUserId", "5000000000"}, {"getUserDisplayName", "Me"}},
         {{"getUserId", {}}, {"getUserDisplayName", {text("5000000000")}}},
         "Me"},
        {"isUsersTurn",
         [] { return flagText(F::isUsersTurn(9)); },
         {{"isUsersTurn", "true"}},
         {{"isUsersTurn", {game}}},
         "true"},
        {"isGameOver",
         [] { return flagText(F::isGameOver(9)); },
         {{"isGameOver", "true"}},
         {{"isGameOver", {}}},
         "true"},
        {"getNumberOfMovesInGame",
         [] { return std::to_string(F::getNumberOfMovesInGame(9)); },
         {{"getMoveCount", "4"}},
         {{"getMoveCount", {}}},
         "4"},
        {"getDataForMoveInGame",
         [] { return F::getDataForMoveInGame(9, 2); },
         {{"getMoveData", "{\"m\":2}"}},
         {{"getMoveData", {text("2")}}},
         "{\"m\":2}"},
        {"resignedUserInGame",
         [] { return std::to_string(F::resignedUserInGame(9)); },
         {{"resignedUserInGame", "6000000001"}},
         {{"resignedUserInGame", {game}}},
         "6000000001"},
        {"getIsSendingMove",
         [] { return flagText(F::getIsSendingMove(9)); },
         {{"isSendingMove", "true"}},
         {{"isSendingMove", {game}}},
         "true"},
        {"getGameData",
         [] { return F::getGameData(9); },
         {{"getGameData", "gd"}},
         {{"getGameData", {}}},
         "gd"},
        {"getClientGameData",
         [] { return F::getClientGameData(9); },
         {{"getClientGameData", "cd"}},
         {{"getClientGameData", {game}}},
         "cd"},
        {"resetClientGameData",
         [] { return flagText(F::resetClientGameData(9)); },
         {{"resetClientGameData", "true"}},
         {{"resetClientGameData", {game}}},
         "true"},
        {"saveGameStateLocally",
         [] { return flagText(F::saveGameStateLocally(9, "st")); },
         {{"saveGameStateLocally", "true"}},
         {{"saveGameStateLocally", {game, text("st")}}},
         "true"},
        {"resignGame", none([] { F::resignGame(9); }), {}, {{"resignGame", {}}}, ""},
        {"rematchGame", none([] { F::rematchGame(9); }), {}, {{"rematch", {}}}, ""},
        {"dismissTutorial", none([] { F::dismissTutorial(); }), {}, {{"returnToGameList", {}}}, ""},
        {"backButtonPressedFinishedTurn",
         none([] { F::backButtonPressedFinishedTurn(); }),
         {},
         {{"returnToGameList", {}}},
         ""},
        {"hideTopBarChatButton",
         none([] { F::hideTopBarChatButton(true); }),
         {},
         {{"hideTopBarChatButton", {text("true")}}},
         ""},
        {"setBackButtonEnabled",
         none([] { F::setBackButtonEnabled(false); }),
         {},
         {{"setBackButtonEnabled", {text("false")}}},
         ""},
        {"showAd", none([] { F::showAd(); }), {}, {{"showAd", {text("true")}}}, ""},
        {"playSound",
         [] { return std::to_string(F::playSound(41)); },
         {{"playSound", "3"}},
         {{"playSound", {text("41")}}},
         "3"},
        {"playMusic",
         none([] { F::playMusic("solving_loop.mp3"); }),
         {},
         {{"playMusic", {text("solving_loop.mp3")}}},
         ""},
        {"stopMusic", none([] { F::stopMusic(); }), {}, {{"stopMusic", {}}}, ""},
        {"playIntroMovie", none([] { F::playIntroMovie(); }), {}, {{"playIntroMovie", {}}}, ""},
        {"getProtoDataForType",
         [] { return F::getProtoDataForType(3); },
         {{"getProtoDataForType", "blocks"}},
         {{"getProtoDataForType", {text("3")}}},
         "blocks"},
        {"getMasteryData",
         [] { return F::getMasteryData(); },
         {{"getMasteryData", "md"}},
         {{"getMasteryData", {}}},
         "md"},
        {"getLocData",
         [] { return F::getLocData(); },
         {{"getLocData", "ld"}},
         {{"getLocData", {}}},
         "ld"},
        {"getPhrasesFromFile",
         [] { return F::getPhrasesFromFile("phrases_en.json"); },
         {{"getPhrasesFromFile", "[]"}},
         {{"getPhrasesFromFile", {text("phrases_en.json")}}},
         "[]"},
        {"getCurrUILanguageID",
         [] { return F::getCurrUILanguageID(); },
         {{"getCurrUILanguageID", "fr"}},
         {{"getCurrUILanguageID", {}}},
         "fr"},
        {"getLocalizationOverrideFor(key)",
         [] { return F::getLocalizationOverrideFor("k"); },
         {{"getLocalizationOverrideFor", "t"}},
         {{"getLocalizationOverrideFor", {text("k")}}},
         "t"},
        {"getLocalizationOverrideFor(key, value)",
         [] { return F::getLocalizationOverrideFor("k", "v"); },
         {{"getLocalizationOverrideFor", "tv"}},
         {{"getLocalizationOverrideFor", {text("k"), text("v")}}},
         "tv"},
        {"checkFileAvailable",
         [] { return flagText(F::checkFileAvailable("/f.png")); },
         {{"checkFileAvailable", "false"}},
         {{"checkFileAvailable", {text("/f.png")}}},
         "false"},
        {"getCoins",
         [] { return std::to_string(F::getCoins()); },
         {{"getUserCoins", "9000000000"}},
         {{"getUserCoins", {}}},
         "9000000000"},
        {"getPoints",
         [] { return std::to_string(F::getPoints()); },
         {{"getUserPoints", "320"}},
         {{"getUserPoints", {}}},
         "320"},
        {"isGoodInInventory",
         [] { return flagText(F::isGoodInInventory("bomb")); },
         {{"isGoodInInventory", "true"}},
         {{"isGoodInInventory", {text("bomb")}}},
         "true"},
        {"quantityOfGoodInInventory",
         [] { return std::to_string(F::quantityOfGoodInInventory("bomb")); },
         {{"getQuantityOfGoodInInventory", "3"}},
         {{"getQuantityOfGoodInInventory", {text("bomb")}}},
         "3"},
        {"shouldOfferItemForPurchase",
         [] { return flagText(F::shouldOfferItemForPurchase("v")); },
         {{"shouldOfferItemForPurchase", "true"}},
         {{"shouldOfferItemForPurchase", {text("v")}}},
         "true"},
        {"grantCategoryByMastery",
         none([] { F::grantCategoryByMastery("c"); }),
         {},
         {{"grantCategoryByMastery", {text("c")}}},
         ""},
        {"grantPublicCategories",
         none([] { F::grantPublicCategories(); }),
         {},
         {{"grantPublicCategories", {}}},
         ""},
        {"grantBonusRoundCoins",
         none([] { F::grantBonusRoundCoins(50); }),
         {},
         {{"grantBonusRoundCoins", {text("50")}}},
         ""},
        {"grantBonusRoundCoinsAndPrize",
         none([] { F::grantBonusRoundCoinsAndPrize(50, "p"); }),
         {},
         {{"grantBonusRoundCoinsAndPrize", {text("50"), text("p")}}},
         ""},
        {"purchasePrize",
         none([] { F::purchasePrize("a"); }),
         {},
         {{"purchasePrize", {text("a")}}},
         ""},
        {"purchasePowerUp",
         none([] { F::purchasePowerUp("b"); }),
         {},
         {{"purchasePowerUp", {text("b")}}},
         ""},
        {"purchaseVowel",
         none([] { F::purchaseVowel("c"); }),
         {},
         {{"purchaseVowel", {text("c")}}},
         ""},
        {"purchaseCategory",
         none([] { F::purchaseCategory("d"); }),
         {},
         {{"purchaseCategory", {text("d")}}},
         ""},
        {"purchaseUGCHint",
         none([] { F::purchaseUGCHint("e"); }),
         {},
         {{"purchaseUGCHint", {text("e")}}},
         ""},
        {"purchaseCoinPack",
         none([] { F::purchaseCoinPack("f"); }),
         {},
         {{"purchaseCoinPack", {text("f")}}},
         ""},
        {"purchaseCategoryShuffle",
         none([] { F::purchaseCategoryShuffle(); }),
         {},
         {{"purchaseCategoryShuffle", {}}},
         ""},
        {"purchaseCustomUGCHint",
         none([] { F::purchaseCustomUGCHint(); }),
         {},
         {{"purchaseCustomUGCHint", {}}},
         ""},
        {"purchaseCustomUGCShuffle",
         none([] { F::purchaseCustomUGCShuffle(); }),
         {},
         {{"purchaseCustomUGCShuffle", {}}},
         ""},
        {"unlockCategory",
         none([] {
             // Created when the row runs and not when the table is built, so these objects belong
             // to the pool opened for that row.
             stage::Array* codes = stage::Array::create();
             codes->addObject(stage::String::create("p1"));
             codes->addObject(stage::String::create("p2"));
             F::unlockCategory("cat", codes);
         }),
         {},
         {{"unlockCategory", {text("cat"), text("p1|p2")}}},
         ""},
        {"getPrizesToConsume",
         [] { return std::string(F::getPrizesToConsume("cat") ? "array" : "none"); },
         {},
         {{"getPrizesToConsume", {text("cat")}}},
         "none"},
        {"acceptGiftsFromSender",
         none([] { F::acceptGiftsFromSender(8); }),
         {},
         {{"acceptGiftsFromSender", {text("8")}}},
         ""},
        {"getNumberOfPendingGiftsFromUser",
         [] { return std::to_string(F::getNumberOfPendingGiftsFromUser(8)); },
         {{"getNumberOfPendingGiftsFromUser", "2"}},
         {{"getNumberOfPendingGiftsFromUser", {text("8")}}},
         "2"},
        {"isCurrentUserFacebookImageAvailable",
         [] { return flagText(F::isCurrentUserFacebookImageAvailable(9)); },
         {{"getCurrentUserFacebookImageForGame", "/me.png"}},
         {{"getCurrentUserFacebookImageForGame", {game}}},
         "true"},
        {"isOpponentFacebookImageAvailable",
         [] { return flagText(F::isOpponentFacebookImageAvailable(9)); },
         {},
         {{"getOpponentFacebookImageForGame", {game}}},
         "false"},
        {"fireEvent",
         none([] { F::fireEvent("ev", true); }),
         {},
         {{"fireNativeEvent", {text("ev"), text("true")}}},
         ""},
        {"tallyoCount",
         none([] { F::tallyoCount("a", "b", "", "d", "e", "f", "g", "", false, 0); }),
         {},
         {{"trackCount",
           {text("a"), text("b"), null, text("d"), text("e"), text("f"), text("g"), null,
            text("false"), text("0")}}},
         ""},
        {"tallyoFinishTutorial",
         none([] { F::tallyoFinishTutorial(); }),
         {},
         {{"trackFinishTutorial", {}}},
         ""},
        {"loadPrizeGoods",
         [=] { return count(F::loadPrizeGoods()); },
         {},
         {{"loadPrizeGoods", {}}},
         "0"},
        {"loadCategoryGoods",
         [=] { return count(F::loadCategoryGoods()); },
         {},
         {{"loadCategoryGoods", {}}},
         "0"},
        {"loadGiftItems",
         [=] { return count(F::loadGiftItems()); },
         {},
         {{"loadGiftItems", {}}},
         "0"},
        {"loadMiscItems",
         [=] { return count(F::loadMiscItems()); },
         {},
         {{"loadMiscItems", {}}},
         "0"},
        {"loadPrizeItems",
         [=] { return count(F::loadPrizeItems()); },
         {},
         {{"loadPrizeItems", {}}},
         "0"},
        {"loadVowelItems",
         [=] { return count(F::loadVowelItems()); },
         {},
         {{"loadVowelItems", {}}},
         "0"},
        {"loadPowerUpItems",
         [=] { return count(F::loadPowerUpItems()); },
         {},
         {{"loadPowerUpItems", {}}},
         "0"},
        {"loadUGCHintItems",
         [=] { return count(F::loadUGCHintItems()); },
         {},
         {{"loadUGCHintItems", {}}},
         "0"},
        {"loadCategoryItems",
         [=] { return count(F::loadCategoryItems()); },
         {},
         {{"loadCategoryItems", {}}},
         "0"},
        {"loadCoinPackItems",
         [=] { return count(F::loadCoinPackItems()); },
         {},
         {{"loadCoinPackItems", {}}},
         "0"},
    };
}

// Runs each row on its own: reset, script, call, then compare both the result and the recording.
TEST_F(JniHost, FacadeReachesEachHostMethod) {
    for (const FacadeRow& r : facadeRows()) {
        SCOPED_TRACE(r.label);
        // Opened inside the loop so that objects made by one row are released before the next
        // begins.
        stage::AutoreleasePool pool;
        reset();
        // Has to follow the reset and precede the call, since the call reads these answers.
        for (const auto& sc : r.scripts) script(sc.first, sc.second);
        EXPECT_EQ(r.call(), r.result);
        auto c = calls();
        // Guards the indexing below and also catches extra host calls. As an ASSERT it ends the
        // whole test, so the rows after a failing one are not run.
        ASSERT_EQ(c.size(), r.hostCalls.size());
        for (std::size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(c[i].name, r.hostCalls[i].first) << i;
            EXPECT_EQ(c[i].args, r.hostCalls[i].second) << i;
        }
    }
}

// Ties a game state to the last host method the facade should call for it and to that method's
// arguments.
struct GameOverRow {
    GameOverState state;
    const char* method;
    std::vector<JText> args;
};

TEST_F(JniHost, FacadeSendsTheMoveTheGameOverStateCalls) {
    // The current user 5000000000 created the game; the opponent is 6000000001.
    const std::vector<GameOverRow> rows = {
        {GameOverNone, "sendMove", {text("{\"m\":1}"), text("")}},
        {GameOverDraw, "sendDrawMove", {text(""), text("")}},
        {GameOverPlayer1Won, "sendGameOverMove", {text("5000000000"), text(""), text("")}},
        {GameOverPlayer2Won, "sendGameOverMove", {text("6000000001"), text(""), text("")}},
    };
    // The creator counts as player 1, so a win for player 1 must send 5000000000 and a win for
    // player 2 must send 6000000001. The unfinished state sends the move data itself, while the
    // other sends carry an empty text in its place.
    for (const GameOverRow& r : rows) {
        SCOPED_TRACE(r.state);
        reset();
        script("getUserId", "5000000000");
        script("getCreatedByUserId", "5000000000");
        script("getOpponentServerIDForGame", "6000000001");
        TOVIGameHooks hooks;
        // Captures the row by reference, which holds because the hooks are replaced before the
        // loop moves on.
        hooks.readyToSendGameOverState = [&r](long long) { return r.state; };
        TOVIBridgeCpp::setGameHooks(hooks);
        EXPECT_TRUE(TOVIBridgeCpp::sendMoveWithData(9, "{\"m\":1}"));
        // The hooks stay set in the facade after the call. Left in place, this one would refer to
        // a row that no longer exists once the test ends.
        TOVIBridgeCpp::setGameHooks(TOVIGameHooks());
        auto c = calls();
        ASSERT_FALSE(c.empty());
        // The facade may first ask for user ids to work out the winner, so the send is looked for
        // at the end of the recording and not at index 0.
        EXPECT_EQ(c.back().name, r.method);
        EXPECT_EQ(c.back().args, r.args);
    }
}

// The return value follows the outcome of the host call: true when it went through, false when it
// threw or when the method could not be found.
TEST_F(JniHost, FacadeTellsWhetherTheMoveReachedTheHost) {
    // With no hook set the game counts as not over, so the move goes out as a plain sendMove and
    // no ids are asked for.
    EXPECT_TRUE(TOVIBridgeCpp::sendMoveWithData(1, "{\"m\":1}"));
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, "sendMove");
    EXPECT_EQ(c[0].args, (std::vector<JText>{text("{\"m\":1}"), text("")}));

    scriptThrow("sendMove");
    EXPECT_FALSE(TOVIBridgeCpp::sendMoveWithData(1, "{\"m\":1}"));
    // The host's exception is left pending for the Java caller even though false is returned. It
    // is cleared here so that the next JNI calls are allowed.
    ASSERT_TRUE(e->ExceptionCheck());
    e->ExceptionClear();

    // A class that exists but has no sendMove, so this failure comes from the method lookup and
    // leaves no exception behind for TearDown to find.
    QLBindingsJNI::setHostClassPathForTesting("java/lang/Object");
    EXPECT_FALSE(TOVIBridgeCpp::sendMoveWithData(1, "{\"m\":1}"));
}

// The name takes two host calls, the second using the id from the first. Cut to 32 bits,
// 6000000001 would become 1705032705, and the recorded argument would show it.
TEST_F(JniHost, FacadeReadsAHighOpponentIdAndItsName) {
    script("getOpponentServerIDForGame", "6000000001");
    script("getUserDisplayName", "Them");
    EXPECT_EQ(TOVIBridgeCpp::getOpponentDisplayNameForGame(9), "Them");
    auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].name, "getUserDisplayName");
    EXPECT_EQ(c[1].args, (std::vector<JText>{text("6000000001")}));
}

// The fixture has already run the hook once at start-up, so this also shows that running it again
// with the same VM does no harm.
TEST_F(JniHost, LoadHookHandsTheVmToBothBridges) {
    JavaVM* vm = jvmtest::vm();
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(QLBindingsJNI::getJavaVM(), vm);
    EXPECT_EQ(VantorBindingsJNI::getJavaVM(), vm);
    // The line holds an address that changes from run to run, so the expected text is built here.
    // The cast keeps the low 32 bits: a pointer 0x7F1234567890 prints as 0x34567890.
    char first[64];
    std::snprintf(first, sizeof first, "JNI_OnLoad vm : 0x%X, reserved : 0x0",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(vm)));
    // Compares the whole list, so the hook may write no further lines under this tag. It works
    // because SetUp clears the lines logged while the VM was starting.
    EXPECT_EQ(linesOf("XQL"), (std::vector<std::string>{first, "return JNI_VERSION_1_4"}));
}

}  // namespace

namespace {

// Without a VM pointer the bridge has to give up quietly: false from the loaders, nothing sent and
// no crash.
TEST_F(JniHost, WithoutAVmThereIsNoCatalogue) {
    stage::AutoreleasePool pool;
    // Data is made ready first, so that a failed load can only come from the missing VM. The test
    // helpers keep their own VM pointer and go on working.
    fixture("scriptItems");
    // Saved because the pointer is shared by the tests that follow. The checks up to the restore
    // are EXPECTs, which do not return early, so the restore is always reached.
    JavaVM* vm = VantorBindingsJNI::getJavaVM();
    VantorBindingsJNI::setJavaVM(nullptr);
    std::vector<HostVantorItem> items;
    std::vector<std::string> prizes;
    EXPECT_FALSE(host->loadPowerUpItems(items));
    EXPECT_FALSE(host->getPrizesToConsume("c", prizes));
    host->unlockCategory("c", {"p"});
    // A null map gives an empty dictionary and not a null pointer, so callers can use the result
    // unchecked.
    EXPECT_EQ(VantorBindingsJNI::getCCDictionaryFromLocMap(nullptr)->count(), 0u);
    VantorBindingsJNI::setJavaVM(vm);
    EXPECT_TRUE(hasLine(kVantorTag, "Failed to get the environment using AttachCurrentThread()"));
    // Covers unlockCategory, which has no result to look at: an empty recording shows that the
    // call never got to Java.
    EXPECT_TRUE(calls().empty());
}

}  // namespace
