// The default host: host record objects read into plain records, host arrays
// both ways, and the facade over the real bridges.

#include <string>
#include <thread>
#include <vector>

#include "JvmFixture.h"
#include "base/Ref.h"
#include "bridge/QLBindingsJNI.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIHost.h"
#include "bridge/VantorBindingsJNI.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

using namespace jvmtest;

const char* const kTag = "VantorBindingsJNI";

class JniHost : public JniTest {
protected:
    TOVIHost* host = TOVIHost::jniHost();
};

TEST_F(JniHost, PrizeGoods) {
    fixture("scriptPrizeGoods");
    std::vector<HostPrizeGood> goods;
    ASSERT_TRUE(host->loadPrizeGoods(goods));
    // The null element is skipped with a line.
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_TRUE(hasLine(kTag, "Skipping host record 1: not a com/orvane/tovi/jni/PrizeGood"));
    const HostPrizeGood& full = goods[0];
    EXPECT_EQ(full.code, "prize_gold");
    EXPECT_EQ(full.name, "Gold \xF0\x9F\x8F\x86");
    EXPECT_EQ(full.assetNameMulti, std::optional<std::string>("gold_multi.png"));
    EXPECT_EQ(full.assetNameSmall, std::optional<std::string>("gold_small.png"));
    EXPECT_EQ(full.prizeID, 7);
    EXPECT_TRUE(full.wildcard);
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
    EXPECT_EQ(a.translatedDict, (HostTextMap{{"en", "Animals"}, {"de", ""}, {"", "no key"}}));
    EXPECT_EQ(log.count("Skipping a translation entry that is not text"), 2u);
    // The throwing getter leaves its field empty; the rest of the record is read.
    const HostCategoryGood& b = goods[1];
    EXPECT_EQ(b.code, "cat_b");
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.categoryID, 13);
    EXPECT_FALSE(b.masteryCategoryCode.has_value());
    EXPECT_TRUE(hasLine(kTag, "Host exception in com/orvane/tovi/jni/CategoryGood.getName"));
}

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
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0].name, "");
    EXPECT_EQ(prizes[0].prizeCode, "");

    std::vector<HostVantorItem> misc, vowels, powerUps;
    ASSERT_TRUE(host->loadMiscItems(misc));
    ASSERT_TRUE(host->loadVowelItems(vowels));
    ASSERT_TRUE(host->loadPowerUpItems(powerUps));
    ASSERT_EQ(misc.size(), 1u);
    EXPECT_EQ(misc[0].code, "shuffle");
    ASSERT_EQ(vowels.size(), 1u);
    EXPECT_EQ(vowels[0].cost, 250);
    ASSERT_EQ(powerUps.size(), 2u);
    EXPECT_EQ(powerUps[1].code, "educate");
    EXPECT_EQ(powerUps[1].name, "Educate");
    EXPECT_EQ(powerUps[1].cost, 150);

    std::vector<HostUGCHintItem> hints;
    ASSERT_TRUE(host->loadUGCHintItems(hints));
    ASSERT_EQ(hints.size(), 1u);  // the plain item in the array is not a hint
    EXPECT_EQ(hints[0].code, "hint_1");
    EXPECT_EQ(hints[0].cost, 30);
    EXPECT_EQ(hints[0].categoryId, 12);
    EXPECT_EQ(hints[0].translatedDict, (HostTextMap{{"en", "Hint"}, {"fr", "Indice"}}));
    EXPECT_TRUE(hasLine(kTag, "Skipping host record 1: not a com/orvane/tovi/jni/UGCHintItem"));

    std::vector<HostCategoryItem> categories;
    ASSERT_TRUE(host->loadCategoryItems(categories));
    ASSERT_EQ(categories.size(), 2u);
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
    EXPECT_EQ(packs[0].price, "$0.99");
    EXPECT_EQ(packs[0].icon, "bag.png");
    EXPECT_EQ(packs[0].coins, "1000");
}

TEST_F(JniHost, NoArrayMeansNoCatalogue) {
    std::vector<HostVantorItem> items{{"stale", "", 0}};
    EXPECT_FALSE(host->loadMiscItems(items));
    EXPECT_TRUE(items.empty());
    VantorBindingsJNI::setHostClassPathForTesting("java/lang/Object");
    EXPECT_FALSE(host->loadVowelItems(items));
    EXPECT_TRUE(log.contains("Failed to call loadVowelItems method"));
}

TEST_F(JniHost, TenThousandRecordsDoNotExhaustLocalReferences) {
    fixture("scriptManyCategoryItems", 10000);
    std::vector<HostCategoryItem> items;
    ASSERT_TRUE(host->loadCategoryItems(items));
    ASSERT_EQ(items.size(), 10000u);
    EXPECT_EQ(items[9999].code, "ci_9999");
    EXPECT_EQ(items[9999].cost, 9999);
    EXPECT_EQ(items[5000].categoryCodes, (std::vector<std::string>{"a", "b", "c"}));

    fixture("scriptBigTranslationMap", 10000);
    std::vector<HostUGCHintItem> hints;
    ASSERT_TRUE(host->loadUGCHintItems(hints));
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].translatedDict.size(), 10000u);

    fixture("scriptManyPrizesToConsume", 10000);
    std::vector<std::string> prizes;
    ASSERT_TRUE(host->getPrizesToConsume("cat", prizes));
    ASSERT_EQ(prizes.size(), 10000u);
    EXPECT_EQ(prizes[0], "p0");
    EXPECT_EQ(prizes[9999], "p9999");

    reset();
    std::vector<std::string> codes;
    for (int i = 0; i < 10000; ++i) codes.push_back("code_" + std::to_string(i));
    host->unlockCategory("cat", codes);
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, "unlockCategory");
    EXPECT_EQ(c[0].args[0], text("cat"));
    EXPECT_EQ(argArrayLength(0, 1), 10000);
    const std::u16string& joined = *c[0].args[1];
    EXPECT_EQ(joined.substr(0, 13), u"code_0|code_1");
    EXPECT_EQ(joined.substr(joined.size() - 9), u"code_9999");
}

TEST_F(JniHost, PrizesToConsumeAndUnlockWithOddTexts) {
    EXPECT_FALSE([&] {
        std::vector<std::string> none;
        return host->getPrizesToConsume("cat", none);
    }());
    fixture("scriptPrizesToConsume");
    std::vector<std::string> prizes;
    ASSERT_TRUE(host->getPrizesToConsume("cat", prizes));
    EXPECT_EQ(prizes, (std::vector<std::string>{"x", "", "\xC3\xA9"}));

    reset();
    host->unlockCategory("c\xF0\x9F\x98\x80", {"\xFF", ""});
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].args[0], JText(u"c\U0001F600"));
    EXPECT_EQ(c[0].args[1], JText(u"\uFFFD|"));
}

TEST_F(JniHost, RecordsReadFromAnotherNativeThread) {
    fixture("scriptItems");
    std::vector<HostVantorItem> powerUps;
    bool loaded = false;
    std::thread t([&] { loaded = host->loadPowerUpItems(powerUps); });
    t.join();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(powerUps.size(), 2u);
    EXPECT_EQ(powerUps[0].code, "bomb");
}

TEST_F(JniHost, AnExceptionPendingBeforeReadingRecordsIsKept) {
    fixture("scriptItems");
    jclass runtime = e->FindClass("java/lang/RuntimeException");
    e->ThrowNew(runtime, "earlier");
    std::vector<HostCategoryItem> items;
    EXPECT_TRUE(host->loadCategoryItems(items));
    EXPECT_EQ(items.size(), 2u);
    host->unlockCategory("c", {"p"});
    std::vector<std::string> prizes;
    host->getPrizesToConsume("c", prizes);
    ASSERT_TRUE(e->ExceptionCheck());
    jthrowable pending = e->ExceptionOccurred();
    e->ExceptionClear();
    EXPECT_TRUE(e->IsSameObject(e->GetObjectClass(pending), runtime));
}

TEST_F(JniHost, FacadeTellsWhetherTheMoveReachedTheHost) {
    EXPECT_TRUE(TOVIBridgeCpp::sendMoveWithData(1, "{\"m\":1}"));
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, "sendMove");
    EXPECT_EQ(c[0].args, (std::vector<JText>{text("{\"m\":1}"), text("")}));

    scriptThrow("sendMove");
    EXPECT_FALSE(TOVIBridgeCpp::sendMoveWithData(1, "{\"m\":1}"));
    ASSERT_TRUE(e->ExceptionCheck());
    e->ExceptionClear();

    QLBindingsJNI::setHostClassPathForTesting("java/lang/Object");
    EXPECT_FALSE(TOVIBridgeCpp::sendMoveWithData(1, "{\"m\":1}"));
}

TEST_F(JniHost, FacadeReadsAHighOpponentIdAndItsName) {
    script("getOpponentServerIDForGame", "6000000001");
    script("getUserDisplayName", "Them");
    EXPECT_EQ(TOVIBridgeCpp::getOpponentDisplayNameForGame(9), "Them");
    auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].name, "getUserDisplayName");
    EXPECT_EQ(c[1].args, (std::vector<JText>{text("6000000001")}));
}

TEST_F(JniHost, LoadHookHandsTheVmToBothBridges) {
    JavaVM* vm = jvmtest::vm();
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(QLBindingsJNI::getJavaVM(), vm);
    EXPECT_EQ(VantorBindingsJNI::getJavaVM(), vm);
    char first[64];
    std::snprintf(first, sizeof first, "JNI_OnLoad vm : 0x%X, reserved : 0x0",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(vm)));
    EXPECT_EQ(linesOf("XQL"), (std::vector<std::string>{first, "return JNI_VERSION_1_4"}));
}

}  // namespace

namespace {

TEST_F(JniHost, WithoutAVmThereIsNoCatalogue) {
    stage::AutoreleasePool pool;
    fixture("scriptItems");
    JavaVM* vm = VantorBindingsJNI::getJavaVM();
    VantorBindingsJNI::setJavaVM(nullptr);
    std::vector<HostVantorItem> items;
    std::vector<std::string> prizes;
    EXPECT_FALSE(host->loadPowerUpItems(items));
    EXPECT_FALSE(host->getPrizesToConsume("c", prizes));
    host->unlockCategory("c", {"p"});
    EXPECT_EQ(VantorBindingsJNI::getCCDictionaryFromLocMap(nullptr)->count(), 0u);
    VantorBindingsJNI::setJavaVM(vm);
    EXPECT_TRUE(hasLine(kTag, "Failed to get the environment using AttachCurrentThread()"));
    EXPECT_TRUE(calls().empty());
}

}  // namespace
