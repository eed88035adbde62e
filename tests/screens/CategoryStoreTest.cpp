// The category store: its rows by category state, the overlay over the
// category menu, buying through the purchase dialog, unlocking with prizes.
#include <gtest/gtest.h>

#include <ctime>

#include "MenuFixture.h"
#include "base/Value.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screens/CategoryMoreLayer.h"
#include "screens/CategoryRows.h"
#include "screens/CategorySelectLayer.h"
#include "screens/SimpleConfirmationLayer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableLayer.h"

namespace {

// Category codes serve as keys for the catalogue, the host's inventory and its prizes alike. The
// catalogue has no entry for kGhost, so tests that use that one build the category themselves.
constexpr const char* kSayings = "com.orvane.tovi.category.sayings";
constexpr const char* kAnimals = "com.orvane.tovi.category.animals";
constexpr const char* kJobs = "com.orvane.tovi.category.jobs";
constexpr const char* kHouse = "com.orvane.tovi.category.house";
constexpr const char* kGhost = "com.orvane.tovi.category.ghost";

// Returns the shared catalogue object, not a copy. A change made to it would carry over into later
// cases, so tests that alter a category use madeUp instead.
Category* category(const std::string& code) {
    return CategoryManager::sharedManager()->getCategory(code);
}

// A category the catalogue never had, for cases it does not hold.
Category* madeUp(const std::string& code, int id) {
    // The category is not registered with the manager. A test that needs it found by its code has
    // to add it first, as the package test does.
    Category* c = Category::create();
    c->setCode(code);
    c->setName("Ghosts");
    c->setCategoryID(id);
    return c;
}

// Keeps the order of the offer, unlike a set of ids: the tests below expect a new category at the
// end and the earlier ones unmoved.
std::vector<std::string> offeredCodes(MenuGame& game) {
    std::vector<std::string> codes;
    for (stage::Ref* ref : *game.list()->getCategoryArray())
        codes.push_back(static_cast<Category*>(ref)->getCode());
    return codes;
}

// Builds single rows straight from a category and the host's data, without opening the store.
// State, price, subtitle and badge are checked together because they all follow from the same
// ownership, prize and prerequisite data.
TEST(CategoryStore, EachRowShowsWhatTheCategoryOffers) {
    using State = TableBlockCategoryAll::State;
    enum Which { Sayings, Jobs, House, Animals, PrerequisiteGone, New };
    struct Case {
        const char* name;
        Which which;
        bool owned;
        int prizes;  // prizes to consume the host reports; -1 none
        State state;
        bool selectable;
        // Separate from selectable, because a row that unlocks with prizes can be tapped but has
        // no price.
        bool priced;
        std::string subtitle;
    };
    // The two prize cases sit on either side of the limit: five are enough for this category,
    // while four leave it locked with a hint. Being owned wins over any price, and the subtitle
    // then appears just for the category that is not public.
    const Case cases[] = {
        {"owned, public", Sayings, true, -1, State::StateOwned, false, false, ""},
        {"owned, not public", Jobs, true, -1, State::StateOwned, false, false, "Category unlocked"},
        {"for sale", Jobs, false, -1, State::StatePriced, true, true, ""},
        {"mastery prerequisite", House, false, -1, State::StatePriced, true, true,
         "Master Places to unlock"},
        {"prerequisite not in the catalogue", PrerequisiteGone, false, -1, State::StateLocked,
         false, false, ""},
        {"five prizes to consume", Animals, false, 5, State::StateUnlockable, true, false, ""},
        {"four prizes to consume", Animals, false, 4, State::StateLocked, false, false,
         "Collect more prizes"},
        {"new", New, false, 5, State::StateUnlockable, true, false, ""},
    };
    MenuGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Category* shown = nullptr;
        switch (c.which) {
            case Sayings:
                shown = category(kSayings);
                break;
            case Jobs:
                shown = category(kJobs);
                break;
            case House:
                shown = category(kHouse);
                break;
            case Animals:
                shown = category(kAnimals);
                break;
            case PrerequisiteGone:
                shown = madeUp(kGhost, 99);
                // The code names no category, so there is nothing to tell the player to master.
                // The row must come out locked with no subtitle, rather than for sale or with a
                // half-filled text.
                shown->setMasteryCategoryCode(
                    stage::String::create("com.orvane.tovi.category.gone"));
                break;
            case New: {
                // A fresh object under a catalogue code: the prizes still match by code, while the
                // shared object stays without the badge set here.
                shown = madeUp(kAnimals, 5);
                // An hour ahead of the real clock, so the badge is still due whenever the test
                // runs. A fixed time would expire.
                shown->setNewUntilTime(std::time(nullptr) + 3600);
                stage::Dictionary* until = stage::Dictionary::create();
                // The text is stored by language, and the rows are read in English here.
                until->setObject(stage::String::create("NEW"), "en");
                shown->setNewUntilTextDict(until);
                break;
            }
        }
        ASSERT_NE(shown, nullptr);
        // The same game runs through all cases, so what the previous one owned must go before this
        // one is set up. The prizes are cleared for the same reason.
        game.host.inventory.clear();
        if (c.owned) game.host.inventory[shown->getCode()] = 1;
        game.host.prizesToConsume.clear();
        // With -1 the category gets no entry at all, which is not the same as an entry with an
        // empty list. Otherwise the list repeats one prize, since its length is what the case
        // varies.
        if (c.prizes >= 0)
            game.host.prizesToConsume[shown->getCode()] =
                std::vector<std::string>(std::size_t(c.prizes), "com.orvane.tovi.prize.paw_print");
        TableBlockCategoryAll* row = TableBlockCategoryAll::blockWithReuseIdentifier("row");
        // Comes after the inventory and prizes are in place, because the row works out its state
        // here. Moving it up would show the state of the previous case.
        row->setCategory(shown);
        EXPECT_EQ(row->getState(), c.state);
        EXPECT_EQ(row->getIsCategorySelectable(), c.selectable);
        // A negative price stands for "not for sale", so zero would still count as a price.
        EXPECT_EQ(row->getPrice() >= 0, c.priced);
        EXPECT_EQ(row->getSubtitle(), c.subtitle);
        EXPECT_EQ(row->getCategoryCode(), shown->getCode());
        // Looked up by category code in the item catalogue, so the test follows the price there.
        // The number must be both held by the row and drawn inside it.
        if (c.priced) {
            CategoryItem* item =
                CategoryItemManager::sharedManager()->getCategoryItemByCategoryCode(
                    shown->getCode());
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(row->getPrice(), item->getCost());
            EXPECT_NE(game.screen->findText(std::to_string(item->getCost()), row), nullptr);
        }
        // An empty subtitle has no text to look for; the comparison of getSubtitle above already
        // covers it.
        if (!c.subtitle.empty()) {
            EXPECT_NE(game.screen->findText(c.subtitle, row), nullptr);
        }
        // The unlock word shows exactly on rows that unlock with prizes.
        EXPECT_EQ(game.screen->findText("Unlock", row) != nullptr,
                  c.state == State::StateUnlockable);
        stage::Node* badge = row->getChildByTag(TableBlockCategoryAll::kNewBadgeTag);
        // Also checks that the badge is absent from the other rows, the plain one under the same
        // code with five prizes included.
        EXPECT_EQ(badge != nullptr, c.which == New);
        if (badge) {
            stage::Node* text = game.screen->findText("NEW", badge);
            ASSERT_NE(text, nullptr);
            EXPECT_FLOAT_EQ(game.screen->worldRotation(text), 45);
        }
    }
}

// Follows one visit to the store: opened from the menu, a tap with no effect, then cancel. The
// menu is hidden meanwhile but not destroyed, which is how the same offer can come back instead of
// a new random one.
TEST(CategoryStore, OpensFromTheMenuOverItAndCancelBringsTheSameMenuBack) {
    MenuGame game;
    const std::vector<std::string> before = offeredCodes(game);
    game.host.clearCalls();
    ASSERT_TRUE(game.tapRow(0, 5));  // the unlock-more row of the first round
    game.screen->advance();
    EXPECT_EQ(game.screen->sounds(), std::vector<int>{40});
    ASSERT_NE(game.store(), nullptr);
    EXPECT_TRUE(game.scene->isCategoryMoreShowing());
    EXPECT_EQ(game.store()->getZOrder(), 11);
    EXPECT_FALSE(game.menu()->isVisible());
    TableLayer* table = game.store()->getTableController()->getTableLayer();
    // These values belong to the overlay as the scene places it. A layer made on its own starts at
    // the bar's height minus 8, as the store tab test checks. The window here is 40 taller than
    // the menu's list.
    EXPECT_EQ(table->getOrigin(), stage::Point(0, 40));
    EXPECT_FLOAT_EQ(table->getWindowSize().height,
                    game.screen->winSize().height - DisplaySettings::CurrencyBarHeight + 10 + 40);
    CategoryMoreTableLayerController* store = game.store()->getTableController();
    // The second section holds the cancel row, tapped at the end of this test.
    EXPECT_EQ(store->numberOfSections(table), 2u);
    // The extra one is the header, so the category at index i sits in row i + 1 and the packages
    // follow after the last category.
    EXPECT_EQ(store->numberOfRowsInSection(table, 0),
              store->getCategories()->count() + store->getPackages()->count() + 1);
    EXPECT_FLOAT_EQ(store->marginForPath(table, 0, BoxEdgeTop), -30);

    // A row that cannot be chosen (owned: the sample's first one) takes no tap;
    // the hidden menu under it gets none either.
    game.host
        .inventory[static_cast<Category*>(store->getCategories()->objectAtIndex(0))->getCode()] = 1;
    // Rows take ownership in when they are built, so the change to the inventory above shows after
    // this update and not before.
    store->updateTable();
    game.host.clearCalls();
    // Row 1 is the category at index 0, just marked as owned. The table is passed because the
    // hidden menu has one of its own, with rows at the same indices.
    ASSERT_TRUE(game.tapRow(0, 1, table));
    // Several steps rather than one, so that a response arriving late would still be caught by the
    // checks below.
    game.screen->advance(10);
    EXPECT_TRUE(game.screen->sounds().empty());
    EXPECT_EQ(game.scene->getSimpleConfirmationLayer(), nullptr);
    EXPECT_NE(game.store(), nullptr);
    EXPECT_NE(game.menu(), nullptr);

    ASSERT_TRUE(game.tapRow(1, 0, table));
    game.screen->advance();
    EXPECT_EQ(game.store(), nullptr);
    ASSERT_NE(game.menu(), nullptr);
    EXPECT_TRUE(game.menu()->isVisible());
    // The same codes in the same order: closing the store must not draw a new offer.
    EXPECT_EQ(offeredCodes(game), before);
}

// Buys a package of two categories and expects a single one in the menu. The purchase goes through
// as a whole, while a category that could supply no phrase for the round is kept out of the offer.
TEST(CategoryStore, BuyingThroughTheDialogAddsOnlyCategoriesWithPhrasesLeft) {
    MenuGame game;
    // A package of a real category and one without phrases.
    CategoryManager::sharedManager()->add(kGhost, madeUp(kGhost, 99));
    CategoryItem* package = CategoryItem::create();
    package->setCode("com.orvane.tovi.categoryitem.pack");
    package->setName("Work and ghosts");
    package->setDescription("Two for one");
    package->setCost(250);
    // The order of the codes matters little here, as just the first has phrases; the second must
    // be skipped without stopping the rest.
    stage::Array* codes = stage::Array::create();
    codes->addObject(stage::String::create(kJobs));
    codes->addObject(stage::String::create(kGhost));
    package->setCategoryCodes(codes);
    CategoryItemManager::sharedManager()->add(package->getCode(), package);

    game.host.coins = 1000;
    game.scene->showCategoryMore();
    game.screen->advance();
    CategoryMoreTableLayerController* store = game.store()->getTableController();
    stage::Array* packages = stage::Array::create();
    packages->addObject(package);
    // Replaces the store's packages by this single one, which makes its row the last of the
    // section and its position predictable.
    store->setPackages(packages);
    store->updateTable();
    TableLayer* table = store->getTableLayer();
    // Packages come after the header and all categories: with eight categories at rows 1 to 8, the
    // first package is row 9.
    const unsigned packageRow = static_cast<unsigned>(store->getCategories()->count()) + 1;
    // The package lies at the end of the list and may be outside the window, so it is scrolled in
    // before its block is fetched.
    ASSERT_TRUE(game.scrollIntoWindow(0, packageRow, table));
    auto* row = dynamic_cast<TableBlockCategoryAll*>(table->blockForRow(0, packageRow));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getState(), TableBlockCategoryAll::StatePackage);
    // The last row closes the group, so the bottom cap must move to the package instead of staying
    // on the last category.
    EXPECT_EQ(row->getCapType(), StyleType::CapBottom);
    EXPECT_NE(game.screen->findText("Work and ghosts", row), nullptr);
    EXPECT_NE(game.screen->findText("Two for one", row), nullptr);

    ASSERT_TRUE(game.tapRow(0, packageRow, table));
    // The dialog must have finished opening before its button is tapped further down.
    game.settle();
    SimpleConfirmationLayer* dialog = game.scene->getSimpleConfirmationLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDescriptionLabel()->getString(), "Buy Work and ghosts for 250 coins?");
    EXPECT_NE(game.screen->findText("250", dialog), nullptr);
    // Taken before the yes button is tapped, since the purchase changes the offer. Clearing the
    // calls next leaves the purchase as the one thing counted.
    const std::vector<std::string> before = offeredCodes(game);
    game.host.clearCalls();
    game.screen->tap(dialog->getYesButton());
    game.settle();
    EXPECT_EQ(game.screen->purchases().size(), 1u);
    std::vector<std::string> expected = before;
    // Appended at the end with the old offer intact. The missing kGhost is the point of the test:
    // the comparison fails if it turns up anywhere.
    expected.push_back(kJobs);
    EXPECT_EQ(offeredCodes(game), expected);
    EXPECT_EQ(game.store(), nullptr);
    EXPECT_TRUE(game.menu()->isVisible());
}

TEST(CategoryStore, TooFewCoinsForACategoryShowTheDialogAndBuyNothing) {
    MenuGame game;
    // Less than the category costs, so the tap must lead to the refusal and not to the question
    // whether to buy.
    game.host.coins = 10;
    game.scene->showCategoryMore();
    game.screen->advance();
    CategoryMoreTableLayerController* store = game.store()->getTableController();
    stage::Array* one = stage::Array::create();
    one->addObject(category(kJobs));
    // With a single category and no packages the row to tap is known to be row 1. Both arrays are
    // set before the update, so the table is rebuilt once from a consistent pair.
    store->setCategories(one);
    store->setPackages(stage::Array::create());
    store->updateTable();
    game.host.clearCalls();
    ASSERT_TRUE(game.tapRow(0, 1, store->getTableLayer()));
    game.settle();
    SimpleConfirmationLayer* dialog = game.scene->getSimpleConfirmationLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Not enough coins");
    // The title is the one the menu's swap uses, while the description speaks of a category and
    // not of a power-up.
    EXPECT_EQ(dialog->getDescriptionLabel()->getString(), "You need more coins for this category");
    EXPECT_TRUE(game.screen->purchases().empty());
    // A refusal keeps the store open, so the player can pick something else.
    EXPECT_NE(game.store(), nullptr);
}

// A category paid for with prizes needs no confirmation: one tap unlocks it, closes the store and
// adds it to the offer.
TEST(CategoryStore, UnlockingWithPrizesAddsTheCategoryToTheMenuAtOnce) {
    MenuGame game;
    // An owned category could not be selected, so ownership is cleared. The five prizes are set
    // before the store opens, as its rows read them when built.
    game.host.inventory.clear();
    game.host.prizesToConsume[kAnimals] =
        std::vector<std::string>(5, "com.orvane.tovi.prize.paw_print");
    game.scene->showCategoryMore();
    game.screen->advance();
    CategoryMoreTableLayerController* store = game.store()->getTableController();
    stage::Array* one = stage::Array::create();
    one->addObject(category(kAnimals));
    store->setCategories(one);
    store->setPackages(stage::Array::create());
    store->updateTable();
    const std::vector<std::string> before = offeredCodes(game);
    game.host.clearCalls();
    ASSERT_TRUE(game.tapRow(0, 1, store->getTableLayer()));
    game.screen->advance();
    EXPECT_EQ(game.screen->sounds(), std::vector<int>{69});
    // Exactly one call to the host, so a single tap can't use up the prizes twice.
    EXPECT_EQ(game.host.callsNamed("unlockCategory").size(), 1u);
    std::vector<std::string> expected = before;
    // The new category joins at the end, and the categories already on offer stay as they were.
    expected.push_back(kAnimals);
    EXPECT_EQ(offeredCodes(game), expected);
    EXPECT_EQ(game.store(), nullptr);
}

}  // namespace

namespace {

// Compares the same layer in its two uses. The overlay has a second section for cancel and a top
// margin of -30; the tab has one section and a margin of 10.
TEST(CategoryStore, TheStoreTabHasNoCancelRowAndStartsBelowItsTabs) {
    struct Case {
        int type;
        unsigned sections;
        float topMargin;
    };
    const Case cases[] = {{SceneTypeForCategoryGameScene, 2, -30},
                          {SceneTypeForCategoryStoreTab, 1, 10}};
    MenuGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The layer is added to no scene, so this pointer is what holds it while its table is
        // checked.
        stage::RefPtr<CategoryMoreLayer> layer(CategoryMoreLayer::node(c.type));
        ASSERT_TRUE(layer);
        CategoryMoreTableLayerController* store = layer->getTableController();
        TableLayer* table = store->getTableLayer();
        EXPECT_EQ(store->numberOfSections(table), c.sections);
        EXPECT_EQ(store->numberOfRowsInSection(table, 0),
                  store->getCategories()->count() + store->getPackages()->count() + 1);
        EXPECT_FLOAT_EQ(store->marginForPath(table, 0, BoxEdgeTop), c.topMargin);
        // The same for both types: the different place of the overlay in the game comes from the
        // scene, not from the layer itself.
        EXPECT_EQ(table->getOrigin(), stage::Point(0, DisplaySettings::CurrencyBarHeight - 8));
        // Without this the row count above would also hold for an empty store, where the header
        // alone gives 0 + 0 + 1.
        EXPECT_GT(store->getCategories()->count(), 0u);
    }
}

}  // namespace

namespace {

TEST(CategoryStore, TheOverlayWithAPurchaseDialogLooksAsItShould) {
    MenuGame game;
    // Enough for the purchase, so the picture shows the question to buy and not the message about
    // missing coins.
    game.host.coins = 1000;
    game.scene->showCategoryMore();
    game.screen->advance();
    CategoryMoreTableLayerController* store = game.store()->getTableController();
    // Row 0 is the header, so 0 can mean "not found". A category at index 3 gives row 4.
    unsigned jobsRow = 0;
    for (unsigned i = 0; i < store->getCategories()->count(); ++i)
        if (static_cast<Category*>(store->getCategories()->objectAtIndex(i))->getCode() == kJobs)
            jobsRow = i + 1;
    ASSERT_GT(jobsRow, 0u);
    ASSERT_TRUE(game.tapRow(0, jobsRow, store->getTableLayer()));
    // The picture is taken after the dialog has come to rest; a capture in the middle of its
    // opening would differ from the reference.
    game.settle();
    ASSERT_NE(game.scene->getSimpleConfirmationLayer(), nullptr);
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "category_store_purchase"));
}

}  // namespace
