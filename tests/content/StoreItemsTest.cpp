/*
 * Feeds small catalogues through the scripted host and checks how the store managers index, price
 * and pick their items. A test fills one of the host's lists, resets the manager so that it reads
 * the list, and then looks items up by code, letter, category or prize. The order matters, because
 * the managers are shared and a list filled after the reset would not be seen. When the host
 * repeats a code the later record wins, while lookups by category or prize take the first match in
 * catalogue order.
 */
#include <set>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "base/Value.h"
#include "content/CategoryItemManager.h"
#include "content/CoinPackItemManager.h"
#include "content/GiftItemManager.h"
#include "content/MiscItemManager.h"
#include "content/PowerUpItemManager.h"
#include "content/PrizeItemManager.h"
#include "content/UGCHintItemManager.h"
#include "content/VowelItemManager.h"

namespace {

const std::string kBomb = "com.orvane.tovi.powerups.bomb";
const std::string kEducate = "com.orvane.tovi.powerups.educate";

class StoreItemsTest : public ScriptedHostTest {};

TEST_F(StoreItemsTest, NextPowerUpUseCostsTheNextNumberedItem) {
    // Bomb has items 1 to 3, while Educate has only its second, to show what happens when the
    // plain id is absent.
    host.powerUpItems = std::vector<HostVantorItem>{{kBomb, "Bomb", 50},
                                                    {kBomb + "2", "Bomb 2", 100},
                                                    {kBomb + "3", "Bomb 3", 150},
                                                    {kEducate + "2", "Educate 2", 80}};
    PowerUpItemManager* m = PowerUpItemManager::sharedManager();
    m->reset();
    struct Case {
        int used;
        const char* code;
    };
    // The item number is the use count plus one: 0 takes the plain id, 1 takes bomb2 and 2 takes
    // bomb3. A count of 4 would want bomb5 and falls back to bomb3, the last one there is. A
    // negative count is treated as 0, and a huge one must still end at bomb3.
    const Case cases[] = {
        {0, "com.orvane.tovi.powerups.bomb"},  {1, "com.orvane.tovi.powerups.bomb2"},
        {2, "com.orvane.tovi.powerups.bomb3"}, {4, "com.orvane.tovi.powerups.bomb3"},
        {-3, "com.orvane.tovi.powerups.bomb"}, {1 << 30, "com.orvane.tovi.powerups.bomb3"},
    };
    for (const auto& c : cases) {
        // Key 3 is the count that getBomb goes by; key 1 below belongs to getCorrect.
        game.used[3] = c.used;
        ASSERT_NE(m->getBomb(), nullptr) << c.used;
        EXPECT_EQ(m->getBomb()->getCode(), c.code) << c.used;
    }
    // No base item: the first use has nothing to charge; the second finds item 2.
    game.used[1] = 0;
    // The fallback goes only downwards, so item 2 is not offered in place of the missing first
    // one.
    EXPECT_EQ(m->getCorrect(), nullptr);
    game.used[1] = 1;
    ASSERT_NE(m->getCorrect(), nullptr);
    EXPECT_EQ(m->getCorrect()->getCost(), 80);
    EXPECT_EQ(m->getSpinAgain(), nullptr);
    EXPECT_EQ(m->getEliminate(), nullptr);
}

TEST_F(StoreItemsTest, VowelsByLetterInEitherCase) {
    // The list is optional and has to be given a value before the loop can add to it.
    host.vowelItems = std::vector<HostVantorItem>{};
    for (const char* v : {"a", "e", "i", "o", "u"})
        host.vowelItems->push_back({std::string("com.orvane.tovi.vowels.") + v, v, 25});
    VowelItemManager* m = VowelItemManager::sharedManager();
    m->reset();
    const std::pair<const char*, const char*> cases[] = {
        {"E", "com.orvane.tovi.vowels.e"},
        {"e", "com.orvane.tovi.vowels.e"},
        {"A", "com.orvane.tovi.vowels.a"},
        {"U", "com.orvane.tovi.vowels.u"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(m->getByLetter(c.first), nullptr) << c.first;
        EXPECT_EQ(m->getByLetter(c.first)->getCode(), c.second);
    }
    EXPECT_EQ(m->getByLetter("B"), nullptr);
    // An accented letter is not folded to its plain vowel, so É does not find the item for E.
    EXPECT_EQ(m->getByLetter("É"), nullptr);
    EXPECT_EQ(m->getI(), m->getByLetter("I"));
    EXPECT_EQ(m->getO()->getCost(), 25);
}

TEST_F(StoreItemsTest, RandomHintsStopShrinkingAtThree) {
    host.ugcHintItems = std::vector<HostUGCHintItem>{};
    for (int i = 1; i <= 5; ++i)
        host.ugcHintItems->push_back({"hint" + std::to_string(i), "Hint", 0, i, {{"en", "H"}}});
    UGCHintItemManager* m = UGCHintItemManager::sharedManager();
    m->reset();
    stage::Array* all = m->getAllUGCHintItems();
    ASSERT_EQ(all->count(), 5u);

    stage::Array* exclude = stage::Array::create();
    for (std::size_t i = 0; i < 4; ++i) exclude->addObject(all->objectAtIndex(i));
    // Exclusion stops as soon as three candidates are left. Of five hints, removing hint1 leaves
    // four and removing hint2 leaves three, so hint3 and hint4 stay although they are excluded.
    stage::Array* drawn = m->getRandomUGCHints(3, exclude);
    ASSERT_EQ(drawn->count(), 3u);
    // Only the first two excluded hints were removed: the last three remain.
    std::set<stage::Ref*> got(drawn->begin(), drawn->end());
    // The draw is random, so the hints are compared as a set. Three distinct members also show
    // that no hint was drawn twice.
    EXPECT_EQ(got, (std::set<stage::Ref*>{all->objectAtIndex(2), all->objectAtIndex(3),
                                          all->objectAtIndex(4)}));

    EXPECT_EQ(m->getRandomUGCHints(10, nullptr)->count(), 5u);
    EXPECT_EQ(m->getRandomUGCHints(0, nullptr)->count(), 0u);
    // The 4 matches the number given in the record, not the place in the list, where index 4 would
    // be hint5.
    EXPECT_EQ(m->getUGCHintItem(4)->getCode(), "hint4");
    EXPECT_EQ(m->getAllUGCHintItems()->count(), 5u);  // the catalogue is untouched
}

TEST_F(StoreItemsTest, CategoryItemsSellOneCategoryOrAPackage) {
    host.categoryItems = std::vector<HostCategoryItem>{
        {"pack", "Pack", "Both", 500, {"C1", "C2"}},
        {"single1", "One", "One", 300, {"C1"}},
        {"single1b", "Again", "Again", 200, {"C1"}},
    };
    host.offeredForPurchase = {"pack"};
    CategoryItemManager* m = CategoryItemManager::sharedManager();
    m->reset();
    ASSERT_NE(m->getCategoryItemByCategoryCode("C1"), nullptr);
    // The package comes first and contains C1, but it is passed over. Of the two single items the
    // first listed is taken, although the second is cheaper.
    EXPECT_EQ(m->getCategoryItemByCategoryCode("C1")->getCode(), "single1");
    // C2 is sold only inside the package, so it has no item of its own.
    EXPECT_EQ(m->getCategoryItemByCategoryCode("C2"), nullptr);
    EXPECT_TRUE(m->getCategoryItem("pack")->shouldOfferItemForPurchase());
    EXPECT_FALSE(m->getCategoryItem("single1")->shouldOfferItemForPurchase());
    EXPECT_EQ(host.last("shouldOfferItemForPurchase")->args.at(0), "single1");
}

TEST_F(StoreItemsTest, DuplicateCodesTheLaterRecordWins) {
    host.miscItems = std::vector<HostVantorItem>{
        {"com.orvane.tovi.misc.category_shuffle", "Old", 10},
        {"com.orvane.tovi.misc.custom_ugc", "Hint", 20},
        {"com.orvane.tovi.misc.category_shuffle", "New", 15},
    };
    MiscItemManager* m = MiscItemManager::sharedManager();
    m->reset();
    ASSERT_NE(m->getCategoryShuffle(), nullptr);
    EXPECT_EQ(m->getCategoryShuffle()->getName(), "New");
    EXPECT_EQ(m->getCustomUGCHint()->getCost(), 20);
    EXPECT_EQ(m->getCustomUGCShuffle(), nullptr);

    // Adding records directly keeps both in the list and the later in the map.
    m->add("x", MiscItem::create());
    MiscItem* later = MiscItem::create();
    m->add("x", later);
    EXPECT_EQ(m->getMiscItem("x"), later);
    // The reset kept two of the three host records, as the older shuffle item was dropped, and the
    // two direct adds make four.
    EXPECT_EQ(m->getObjects()->count(), 4u);
}

TEST_F(StoreItemsTest, ALaterRecordWithTheSameCodeTakesItsPlaceInCatalogueOrder) {
    host.categoryItems = std::vector<HostCategoryItem>{
        {"single_a", "First", "First", 300, {"C1"}},
        {"single_b", "Other", "Other", 200, {"C1"}},
        {"single_a", "Again", "Again", 100, {"C1"}},
    };
    CategoryItemManager* m = CategoryItemManager::sharedManager();
    m->reset();
    std::vector<std::string> order;
    for (stage::Ref* r : *m->getObjects())
        order.push_back(static_cast<CategoryItem*>(r)->getName());
    // The repeated code removes the earlier record, and the later one stays at its own position.
    // Had it moved into the first slot, the order would be Again, Other and the lookup for C1
    // below would find Again.
    EXPECT_EQ(order, (std::vector<std::string>{"Other", "Again"}));
    ASSERT_NE(m->getCategoryItemByCategoryCode("C1"), nullptr);
    EXPECT_EQ(m->getCategoryItemByCategoryCode("C1")->getName(), "Other");
    EXPECT_EQ(m->getCategoryItem("single_a")->getCost(), 100);
}

TEST_F(StoreItemsTest, CoinPackPricesFromDigitsOnly) {
    struct Case {
        std::string price, coins;
        double priceDouble;
        unsigned coinsInt;
    };
    // A comma can be a decimal mark or a thousands separator: "19,99 €" gives 19.99, but
    // "$1,000.00" gives 1000. A negative coin count becomes 0, and one too large for 32 bits stops
    // at 4294967295 instead of wrapping round.
    const Case cases[] = {
        {"$4.99", "1200", 4.99, 1200},  {"19,99 €", "6000 coins", 19.99, 6000},
        {"free", "lots", 0.0, 0},       {"", "", 0.0, 0},
        {"$1,000.00", "-5", 1000.0, 0}, {"0.99", "99999999999", 0.99, 4294967295u},
    };
    host.coinPackItems = std::vector<HostCoinPackItem>{};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        host.coinPackItems->push_back(
            {"pack" + std::to_string(i), "Pack", cases[i].price, "icon.png", cases[i].coins});
    CoinPackItemManager* m = CoinPackItemManager::sharedManager();
    m->reset();
    ASSERT_EQ(m->getObjects()->count(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CoinPackItem* item = m->getCoinPackItem("pack" + std::to_string(i));
        ASSERT_NE(item, nullptr);
        EXPECT_DOUBLE_EQ(item->getPriceDouble(), cases[i].priceDouble) << cases[i].price;
        EXPECT_EQ(item->getCoinsInt(), cases[i].coinsInt) << cases[i].coins;
        // The original text is kept beside the parsed number.
        EXPECT_EQ(item->getPrice(), cases[i].price);
    }
}

TEST_F(StoreItemsTest, NoArrayFromTheHostMeansAnEmptyCatalogue) {
    GiftItemManager* gifts = GiftItemManager::sharedManager();
    PrizeItemManager* prizes = PrizeItemManager::sharedManager();
    // This empties the optional itself, so the host has no list at all, which is different from a
    // list without entries.
    host.giftItems.reset();
    host.prizeItems.reset();
    gifts->reset();
    prizes->reset();
    EXPECT_EQ(gifts->getObjects()->count(), 0u);
    EXPECT_EQ(gifts->getGiftItem("anything"), nullptr);
    EXPECT_EQ(gifts->getGiftItemByPrizeCode("anything"), nullptr);
    EXPECT_EQ(prizes->getPrizeItemByPrizeCode("anything"), nullptr);

    host.prizeItems =
        std::vector<HostPrizeCodeItem>{{"p1", "One", "prize.a", 10}, {"p2", "Two", "prize.a", 20}};
    prizes->reset();
    // Both items sell prize.a, and the first in the list is returned.
    EXPECT_EQ(prizes->getPrizeItemByPrizeCode("prize.a")->getCode(), "p1");
}

}  // namespace
