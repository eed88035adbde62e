/*
 * Checks how goods and items described by a scripted host become the objects the app works with,
 * and how typed values are read out of text dictionaries. The loader tests fill a list on the
 * fixture's host, call the matching TOVIBridgeCpp loader and look up the results by code, so the
 * list has to be set before the call. The dictionary test needs no host and therefore opens its
 * own autorelease pool.
 */
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/DictionaryUtil.h"
#include "content/UGCHintItemManager.h"

namespace {

class CatalogueLoaderTest : public ScriptedHostTest {};

TEST_F(CatalogueLoaderTest, CategoryGoodsBecomeCategories) {
    HostCategoryGood plain;
    plain.code = "c1";
    plain.name = "One";
    plain.categoryID = 1;
    plain.publicCategory = true;
    plain.translatedDict = {{"en", "One"}, {"fr", "Un"}};
    plain.promoCategory = true;  // read by the host, never stored
    plain.promoFrequency = 50;
    // A copy, so the second good keeps the name, translations and promotional fields of the first;
    // only the members set below differ.
    HostCategoryGood locked = plain;
    locked.code = "c2";
    locked.categoryID = 2;
    locked.publicCategory = false;
    locked.masteryCategoryCode = std::string("c1");
    locked.masteryXP = 500;
    host.categoryGoods = std::vector<HostCategoryGood>{plain, locked};

    // Capturing starts before the load, or the line checked at the end would be missed.
    stage::LogCapture log;
    stage::Dictionary* goods = TOVIBridgeCpp::loadCategoryGoods();
    ASSERT_EQ(goods->count(), 2u);
    auto* c1 = goods->get<Category>("c1");
    auto* c2 = goods->get<Category>("c2");
    ASSERT_NE(c1, nullptr);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c1->getMasteryCategoryCode(), nullptr);  // null from the host: none
    EXPECT_FALSE(c1->isPromo());
    EXPECT_EQ(c1->getCategoryType(), 0);
    EXPECT_FALSE(c1->isNew());
    EXPECT_TRUE(c1->isPublicCategory());
    EXPECT_EQ(c1->locFor("fr"), "Un");
    EXPECT_EQ(c2->getMasteryCategoryCode()->getString(), "c1");
    EXPECT_EQ(c2->getMasteryXP(), 500u);
    bool tagged = false;
    for (const auto& line : log.lines())
        tagged |= line.tag == "TOVIBridge" && line.text == "END OF LOADCATGOODS";
    EXPECT_TRUE(tagged);

    // This leaves no list at all, which is different from an empty one. The loader still returns a
    // dictionary, with nothing in it.
    host.categoryGoods.reset();
    EXPECT_EQ(TOVIBridgeCpp::loadCategoryGoods()->count(), 0u);
}

TEST_F(CatalogueLoaderTest, ItemsKeepTheirTextsAndLists) {
    host.categoryItems = std::vector<HostCategoryItem>{
        {"pack", "Pack", "Two categories", 500, {"c1", "c2"}}, {"empty", "Empty", "", 5, {}}};
    host.ugcHintItems = std::vector<HostUGCHintItem>{{"h", "A place", 0, 2, {{"fr", "Un lieu"}}}};
    stage::Dictionary* items = TOVIBridgeCpp::loadCategoryItems();
    auto* pack = items->get<CategoryItem>("pack");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getDescription(), "Two categories");
    // Asserted, since index 1 is read next and exists only with two codes.
    ASSERT_EQ(pack->getCategoryCodes()->count(), 2u);
    ASSERT_NE(pack->getCategoryCodes()->at<stage::String>(1), nullptr);
    EXPECT_EQ(pack->getCategoryCodes()->at<stage::String>(1)->getString(), "c2");
    CategoryItem* empty = items->get<CategoryItem>("empty");
    ASSERT_NE(empty, nullptr);
    // An item without codes has an empty array, not a null one, so callers can loop over it
    // unchecked.
    EXPECT_EQ(empty->getCategoryCodes()->count(), 0u);

    auto* hint = TOVIBridgeCpp::loadUGCHintItems()->get<UGCHintItem>("h");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getCategoryId(), 2);
    EXPECT_EQ(hint->locFor("fr"), "Un lieu");
    EXPECT_EQ(hint->locFor("de"), "A place");  // no "en": the item's name
}

TEST(DictionaryUtil, ReadsTextsAndDefaults) {
    stage::AutoreleasePool pool;
    stage::Dictionary* d = stage::Dictionary::create();
    d->setObject(stage::String::create("2.5"), "double");
    d->setObject(stage::String::create("42abc"), "int");
    d->setObject(stage::String::create("99999999999"), "big");
    d->setObject(stage::String::create("true"), "yes");
    d->setObject(stage::String::create("false"), "no");
    d->setObject(stage::Dictionary::create(), "dict");
    EXPECT_DOUBLE_EQ(DictionaryUtil::doubleFromString(d, "double"), 2.5);
    // Reading stops at the first character that is not a digit, so "42abc" gives 42.
    EXPECT_EQ(DictionaryUtil::integerFromString(d, "int"), 42);
    // Too large for an int, so it is held at the maximum. Merely cutting 99999999999 to 32 bits
    // would give 1215752191.
    EXPECT_EQ(DictionaryUtil::integerFromString(d, "big"), 2147483647);
    EXPECT_TRUE(DictionaryUtil::boolFromString(d, "yes"));
    EXPECT_FALSE(DictionaryUtil::boolFromString(d, "no"));
    EXPECT_TRUE(DictionaryUtil::keyExists(d, "dict"));
    // Missing keys and values that are not texts read as defaults.
    for (const char* key : {"missing", "dict"}) {
        // "dict" exists but holds a dictionary, so this also shows that the reader checks the type
        // of a value before using it as text.
        EXPECT_EQ(DictionaryUtil::integerFromString(d, key), 0) << key;
        EXPECT_FALSE(DictionaryUtil::boolFromString(d, key)) << key;
        EXPECT_EQ(DictionaryUtil::stringFromString(d, key), "") << key;
        EXPECT_EQ(DictionaryUtil::doubleFromString(d, key), 0.0) << key;
    }
    // A null dictionary counts as one without keys.
    EXPECT_FALSE(DictionaryUtil::keyExists(nullptr, "x"));
    // This value needs 64 bits; the sign has to survive too.
    EXPECT_EQ(DictionaryUtil::LongLongToString(-9000000000LL), "-9000000000");
    EXPECT_EQ(DictionaryUtil::IntToString(7), "7");
}

}  // namespace
