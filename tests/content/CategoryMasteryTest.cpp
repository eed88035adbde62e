/*
 * Tests the category list, its sort order, the unlocking of categories through mastery XP, and
 * promotional data, all against a scripted host. A test describes goods and mastery JSON, hands
 * them to load(), which resets the shared managers, and then sets ownership and phrase files on
 * the host. The managers are singletons, so their state outlives a test and load() has to come
 * before any manager is used. Results are mostly compared as lists of category ids, and the calls
 * recorded by the host show what was asked or granted.
 */
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "content/CategoryManager.h"
#include "content/MasteryController.h"
#include "content/PhraseManager.h"

namespace {

// Makes a good whose texts all derive from its code: "a" gives the name "Name a" and the
// translations "EN a" and "FR a". The three differ so that a test can tell which one a lookup fell
// back to. By default the good is not public and names no mastery category.
HostCategoryGood good(int id, const std::string& code, bool isPublic = false,
                      std::optional<std::string> masteryCode = std::nullopt, int xp = 0) {
    HostCategoryGood g;
    g.code = code;
    g.name = "Name " + code;
    g.categoryID = id;
    g.publicCategory = isPublic;
    g.masteryCategoryCode = std::move(masteryCode);
    g.masteryXP = xp;
    g.translatedDict = {{"en", "EN " + code}, {"fr", "FR " + code}};
    return g;
}

// Builds phrase JSON with one phrase for each entry of cats, numbered from 1. For {1, 2} the
// result is {"protos":[{"p":"A","id":1,"c":1,"e":1},{"p":"A","id":2,"c":2,"e":1}]}. A category
// left out of the list has no phrases, which OfferRules uses.
std::string phrasesFor(const std::vector<int>& cats) {
    std::string out = "{\"protos\":[";
    for (std::size_t i = 0; i < cats.size(); ++i) {
        // The explicit std::string is needed because two character pointers can't be added. The
        // comma goes before each entry but the first, so none trails at the end.
        out += (i ? "," : "") + std::string("{\"p\":\"A\",\"id\":") + std::to_string(i + 1) +
               ",\"c\":" + std::to_string(cats[i]) + ",\"e\":1}";
    }
    return out + "]}";
}

class CategoryMasteryTest : public ScriptedHostTest {
protected:
    // Host data goes in first, because the resets read it. The inventory is not touched: tests
    // that set it afterwards get a list that was sorted without that ownership, until something
    // sorts again.
    void load(std::vector<HostCategoryGood> goods, const std::string& mastery = "{}") {
        host.categoryGoods = std::move(goods);
        host.masteryData = mastery;
        CategoryManager::sharedManager()->reset();
        MasteryController::sharedManager()->reset(nullptr);
        PhraseManager::sharedManager()->reset();
    }

    // Reads the order as it stands and does not trigger a sort.
    std::vector<int> listedIds() {
        std::vector<int> out;
        for (stage::Ref* r : *CategoryManager::sharedManager()->getObjects())
            out.push_back(static_cast<Category*>(r)->getCategoryID());
        return out;
    }

    // The cast is unchecked, so the array may hold nothing but Category objects.
    static std::vector<int> idsOf(stage::Array* categories) {
        std::vector<int> out;
        for (stage::Ref* r : *categories) out.push_back(static_cast<Category*>(r)->getCategoryID());
        return out;
    }
};

TEST_F(CategoryMasteryTest, ListOrderPutsUnownedFirstThenTypeAndId) {
    load({good(7, "c7"), good(9, "c9"), good(3, "c3")});
    host.inventory = {{"c7", 1}, {"c3", 1}};
    // A changed inventory does not move anything by itself; the order changes only with this call.
    // Now 9 is the only unowned category and leads, and the owned 3 and 7 follow by id.
    CategoryManager::sharedManager()->sortCategoryIds();
    EXPECT_EQ(listedIds(), (std::vector<int>{9, 3, 7}));

    // Promotional first, then new ones, whatever the ownership.
    auto* promo = CategoryManager::sharedManager()->getCategory(7);
    // An empty dictionary is enough to make the category promotional, and that puts the owned 7
    // ahead of the unowned 9.
    promo->setPromoDict(stage::Dictionary::create());
    auto* fresh = CategoryManager::sharedManager()->getCategory(3);
    // An hour ahead, so the category can't stop being new while the test runs.
    fresh->setNewUntilTime(std::time(nullptr) + 3600);
    CategoryManager::sharedManager()->sortCategoryIds();
    EXPECT_EQ(listedIds(), (std::vector<int>{7, 3, 9}));
}

// A sort whose comparisons contradict each other has undefined behaviour in the standard library.
// Ownership therefore has to be fetched once per category before comparing, not asked for inside
// the comparison.
TEST_F(CategoryMasteryTest, SortAsksTheHostOncePerCategoryEvenIfAnswersChange) {
    std::vector<HostCategoryGood> goods;
    for (int i = 1; i <= 40; ++i) goods.push_back(good(i, "c" + std::to_string(i)));
    load(goods);
    // A host whose answer flips on every question.
    host.onCall = [this](const HostCall& call) {
        if (call.name == "isGoodInInventory") {
            // A code that is not in the map yet is added with 0, so its first question turns it
            // into 1 and the next one back into 0.
            int& q = host.inventory[call.args.at(0)];
            q = q ? 0 : 1;
        }
    };
    // Drops the calls made by load(), so the count below belongs to this sort alone.
    host.clearCalls();
    CategoryManager::sharedManager()->sortCategoryIds();
    EXPECT_EQ(host.count("isGoodInInventory"), 40u);
    EXPECT_EQ(CategoryManager::sharedManager()->getObjects()->count(), 40u);
}

TEST_F(CategoryMasteryTest, MasteryUnlocksAndGrantsInTheSameCall) {
    // One point below the requirement and exactly at it: reaching 500 is enough, exceeding it is
    // not needed.
    for (int earned : {499, 500}) {
        // The mastery record is keyed by category id while the good names its master by code, so
        // "1" and "C1" have to meet in the same category.
        load({good(1, "C1", true), good(2, "C2", false, std::string("C1"), 500)},
             "{\"1\":{\"mastery_xp\":" + std::to_string(earned) + "}}");
        host.inventory = {{"C1", 1}};
        host.phraseFiles["phrases_en.json"] = phrasesFor({1, 2});
        game.categoryIds = {1, 2};
        host.clearCalls();
        // This one call both lists the categories and grants the newly earned one. At 500 XP
        // category 2 is already in the returned list, with no second call needed.
        std::vector<int> offered =
            idsOf(MasteryController::sharedManager()->allAvailableCategories());
        if (earned < 500) {
            EXPECT_EQ(offered, (std::vector<int>{1}));
            EXPECT_EQ(host.count("grantCategoryByMastery"), 0u);
        } else {
            EXPECT_EQ(offered, (std::vector<int>{1, 2}));
            ASSERT_EQ(host.count("grantCategoryByMastery"), 1u);
            EXPECT_EQ(host.last("grantCategoryByMastery")->args.at(0), "C2");
        }
        EXPECT_EQ(host.count("grantPublicCategories"), 0u);  // the public one is owned
    }
}

TEST_F(CategoryMasteryTest, OfferRules) {
    // One category for each rule: 1 is offered because it is public, 2 because it is owned. 3 is
    // neither and names no mastery category, 4 depends on a code that does not exist, and 5 is
    // public but has no phrases. The id 42, added below, belongs to no category and is passed
    // over.
    load({good(1, "pub", true), good(2, "owned"), good(3, "locked"),
          good(4, "nomaster", false, std::string("missing"), 10), good(5, "nophrases", true)},
         "{}");
    host.inventory = {{"owned", 1}};
    host.phraseFiles["phrases_en.json"] = phrasesFor({1, 2, 3, 4});
    game.categoryIds = {1, 2, 3, 4, 5, 42};
    std::vector<int> offered = idsOf(MasteryController::sharedManager()->allAvailableCategories());
    EXPECT_EQ(offered, (std::vector<int>{1, 2}));
    EXPECT_EQ(host.count("grantPublicCategories"), 1u);  // "pub" was not owned

    // Without an open game the answer is an empty array, not null, even though the categories
    // still qualify.
    game.open = false;
    EXPECT_EQ(MasteryController::sharedManager()->allAvailableCategories()->count(), 0u);
}

TEST_F(CategoryMasteryTest, RandomOfferNeverRepeatsAndStopsWhenOutOfCandidates) {
    load({good(1, "a", true), good(2, "b", true)});
    host.inventory = {{"a", 1}, {"b", 1}};
    host.phraseFiles["phrases_en.json"] = phrasesFor({1, 2});
    game.categoryIds = {1, 2};
    // Three are asked for and only two exist, so the result is shorter. The order is random, which
    // is why the test compares the count and the two entries with each other, not with fixed ids.
    stage::Array* offer = MasteryController::sharedManager()->randomAvailableCategories(3, nullptr);
    EXPECT_EQ(offer->count(), 2u);
    EXPECT_NE(offer->objectAtIndex(0), offer->objectAtIndex(1));

    stage::Array* exclude = stage::Array::create();
    exclude->addObject(CategoryManager::sharedManager()->getCategory(1));
    offer = MasteryController::sharedManager()->randomAvailableCategories(3, exclude);
    EXPECT_EQ(idsOf(offer), (std::vector<int>{2}));
}

// The percentage is the XP earned in a category over the XP that same category requires. For 12
// that is 250 * 100 / 1000 = 25, and for 15 it is 2 * 100 / 3, cut to 66. A requirement of 0 can't
// be divided by, so 13 and 14 are decided by whether there is any XP.
TEST_F(CategoryMasteryTest, ProgressPercent) {
    load({good(12, "c12", false, std::string("c12"), 1000), good(13, "c13", false, std::nullopt, 0),
          good(14, "c14", false, std::nullopt, 0), good(15, "c15", false, std::nullopt, 3)},
         R"({"12":{"mastery_xp":250},"13":{"mastery_xp":40},"14":{},"15":{"mastery_xp":2},)"
         R"("99":{"mastery_xp":5},"x":{"mastery_xp":7}})");
    const std::pair<int, int> cases[] = {
        {12, 25},   // 250 of 1000
        {13, 100},  // needs nothing, has XP
        {14, 0},    // needs nothing, has none
        {15, 66},   // truncated
        {99, 0},    // XP but no such category
        {77, 0},    // no mastery record
    };
    for (const auto& c : cases)
        EXPECT_EQ(MasteryController::sharedManager()->getXPPercentCompleteForCatID(c.first),
                  c.second)
            << c.first;
    // A member name without digits reads as category 0.
    EXPECT_NE(MasteryController::sharedManager()->getMasteryDict()->get<Mastery>(0), nullptr);
}

TEST_F(CategoryMasteryTest, MalformedMasteryKnowsNoXp) {
    // The capture has to exist before load(), which is where the mastery text is parsed.
    stage::LogCapture log;
    load({good(1, "a")}, "not json");
    EXPECT_TRUE(log.contains("parsing error!!!!!"));
    // After a parse error the dictionary is still there, only empty, so lookups need no null
    // check.
    EXPECT_EQ(MasteryController::sharedManager()->getMasteryDict()->count(), 0u);
}

TEST_F(CategoryMasteryTest, MasteryNotificationReloadsAndRefreshesTheMenu) {
    load({good(1, "a")}, "{}");
    // Changed only after the first load, so the 9 XP below can be seen only if the notification
    // makes the controller ask the host again.
    host.masteryData = R"({"1":{"mastery_xp":9}})";
    int refreshed = 0;
    // Any Ref will do: the array serves only as the identity under which the observer is added and
    // removed.
    stage::Ref* observer = stage::Array::create();
    stage::NotificationCenter::sharedNotificationCenter()->addObserver(
        observer, "REFRESH_CATEGORY_ALL_MENU", [&](stage::Ref*) { ++refreshed; });
    stage::Array* promoted = stage::Array::create();
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        "UPDATE_PLAYER_MASTERY_NOTIFICATION", promoted);
    // The notification center is shared and outlives the test, while the callback refers to a
    // local counter, so it must be removed before the function ends.
    stage::NotificationCenter::sharedNotificationCenter()->removeObserver(
        observer, "REFRESH_CATEGORY_ALL_MENU");
    EXPECT_EQ(refreshed, 1);
    Mastery* mastery = MasteryController::sharedManager()->getMasteryDict()->get<Mastery>(1);
    ASSERT_NE(mastery, nullptr);
    EXPECT_EQ(mastery->getMasteryXP(), 9u);
    ASSERT_EQ(game.promoBonusOffers.size(), 1u);
    // The object posted with the notification reaches the game as the same pointer, not as a copy.
    EXPECT_EQ(game.promoBonusOffers[0], promoted);
}

TEST_F(CategoryMasteryTest, TranslatedNamesFallBack) {
    load({good(1, "a")});
    Category* c = CategoryManager::sharedManager()->getCategory(1);
    // A language that has a translation gets it. An unknown one, "de", and an empty one both fall
    // back to "en".
    const std::pair<const char*, const char*> cases[] = {
        {"fr", "FR a"}, {"en", "EN a"}, {"de", "EN a"}, {"", "EN a"}};
    for (const auto& k : cases) EXPECT_EQ(c->locFor(k.first), k.second) << k.first;
    stage::Dictionary* onlyFr = stage::Dictionary::create();
    onlyFr->setObject(stage::String::create("FR"), "fr");
    c->setTranslatedDict(onlyFr);
    EXPECT_EQ(c->locFor("de"), "Name a");  // neither the language nor "en": the plain name
    c->setTranslatedDict(nullptr);
    EXPECT_EQ(c->locFor("fr"), "Name a");
}

TEST_F(CategoryMasteryTest, PromotionalArtNamesMustBePlainFileNames) {
    load({good(1, "a")});
    // Set without a trailing slash, so the expected path shows that the separator is added when
    // the name is joined on.
    stage::FileUtils::sharedFileUtils()->setWritablePath("/data/cache");
    Category* c = CategoryManager::sharedManager()->getCategory(1);
    struct Case {
        const char* atlas;
        std::string map;
        bool asksHost;
    };
    // Only a bare name is joined to the writable path. One with a separator or "..", or an empty
    // one, gives no path, since it could lead outside the cache directory or name no file.
    const Case cases[] = {
        {"sponsor", "/data/cache/sponsor.plist", true},
        {"../../shared_prefs/x", "", false},
        {"a/b", "", false},
        {"", "", false},
    };
    for (const auto& k : cases) {
        stage::Dictionary* promo = stage::Dictionary::create();
        promo->setObject(stage::String::create(k.atlas), "atlas");
        c->setPromoDict(promo);
        // Clears the loaded flag, so that each case starts from the same state.
        c->setAreAssetsLoaded(false);
        host.clearCalls();
        EXPECT_EQ(c->getAtlasMapPath(), k.map) << k.atlas;
        EXPECT_FALSE(c->areAssetsAvailableForCustomCategory()) << k.atlas;
        // For a refused name the host must not even be asked, so the name has to be checked before
        // the file is looked for.
        EXPECT_EQ(host.count("checkFileAvailable") > 0, k.asksHost) << k.atlas;
    }
}

TEST_F(CategoryMasteryTest, PromotionalMembers) {
    load({good(1, "a")});
    Category* c = CategoryManager::sharedManager()->getCategory(1);
    EXPECT_FALSE(c->isPromo());
    // -1 marks a category without promotional data, which keeps it apart from a real frequency of
    // 0.
    EXPECT_EQ(c->getPromoFrequency(), -1);
    stage::Dictionary* promo = stage::Dictionary::create();
    promo->setObject(stage::String::create("35"), "frequency");
    promo->setObject(stage::String::create(""), "bg");
    promo->setObject(stage::String::create("false"), "show_name");
    stage::Dictionary* slogan = stage::Dictionary::create();
    slogan->setObject(stage::String::create("Try it!"), "en");
    promo->setObject(slogan, "slogan");
    c->setPromoDict(promo);
    EXPECT_TRUE(c->isPromo());
    EXPECT_EQ(c->getPromoFrequency(), 35);
    EXPECT_EQ(c->getCCObjectForName("bg"), nullptr);  // empty text counts as missing
    EXPECT_FALSE(c->getShowName());
    // The slogan has only "en", so asking for "fr" falls back to it. The sub message below has no
    // entry at all and reads as empty text.
    EXPECT_EQ(c->getPromoSlogan("fr"), "Try it!");
    EXPECT_EQ(c->getPromoSubMsg("en"), "");
    EXPECT_EQ(c->locForNewUntilTextDict("en"), "");  // not new
}

TEST_F(CategoryMasteryTest, UnlockedCountAndStoreListGrant) {
    load({good(1, "a", true), good(2, "b"), good(3, "c", true)});
    host.inventory = {{"a", 1}, {"b", 1}};
    // Counts what is owned, "a" and "b". The public "c" is not in the inventory and does not count
    // yet.
    EXPECT_EQ(CategoryManager::sharedManager()->getNumberOfUnlockedCategories(), 2);
    EXPECT_EQ(CategoryManager::sharedManager()->getNumberOfCategories(), 3u);
    host.clearCalls();
    stage::Array* all = CategoryManager::sharedManager()->getAllAvailableCategories();
    EXPECT_EQ(all->count(), 3u);
    // Building the store list grants public categories that are not owned yet, here "c", with a
    // single call.
    EXPECT_EQ(host.count("grantPublicCategories"), 1u);
    EXPECT_EQ(host.count("trackCount"), 0u);  // no promotional art available
}

TEST_F(CategoryMasteryTest, StoreListKeepsItsOrderUntilTheIdsAreListedAgain) {
    load({good(1, "a", true), good(2, "b", true), good(3, "c")});
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 2, 3}));  // none owned at load
    host.inventory = {{"a", 1}};
    host.clearCalls();
    // Only the public categories up to the first unowned one are asked about.
    EXPECT_EQ(idsOf(CategoryManager::sharedManager()->getAllAvailableCategories()),
              (std::vector<int>{1, 2, 3}));
    // The two questions are for "a", which is owned, and "b", which is not. That already settles
    // that a grant is needed, and "c" is not public, so it is not asked about.
    EXPECT_EQ(host.count("isGoodInInventory"), 2u);
    EXPECT_EQ(host.count("grantPublicCategories"), 1u);

    // Listing the ids sorts again, in place: the list the store holds is the
    // catalogue's own, and the owned category moves behind the others.
    stage::RefPtr<stage::Array> held(CategoryManager::sharedManager()->getAllAvailableCategories());
    // This getter has a side effect: it sorts the shared list again. With "a" now owned, the order
    // becomes 2, 3, 1, so code that is looping over the list must not call it.
    stage::Array* ids = CategoryManager::sharedManager()->getAllCategoryIds();
    ASSERT_EQ(ids->count(), 3u);
    EXPECT_EQ(ids->at<stage::Integer>(0)->getValue(), 2);
    EXPECT_EQ(ids->at<stage::Integer>(2)->getValue(), 1);
    EXPECT_EQ(held.get(), CategoryManager::sharedManager()->getObjects());
    EXPECT_EQ(idsOf(held.get()), (std::vector<int>{2, 3, 1}));
}

}  // namespace
