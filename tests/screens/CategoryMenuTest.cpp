// The round's category menu on the game scene: its rows by turn, each row
// kind tapped where it is, the swap, and the tutorial's fixed list.
#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"
#include "content/CategoryManager.h"
#include "content/MasteryController.h"
#include "content/MiscItemManager.h"
#include "content/Phrase.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screens/CategoryRows.h"
#include "screens/CategorySelectLayer.h"
#include "screens/SimpleConfirmationLayer.h"
#include "ui/ReflectionImageNode.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableLayer.h"

namespace {

using Controller = CategorySelectTableLayerController;

// Gives an empty string for a null row, a row that is no TableBlockStyled and a missing label
// alike. A row with no second line therefore compares equal to one whose second line is blank, and
// the expected rows below write both as "".
std::string line(TableContent* row, unsigned index) {
    auto* styled = dynamic_cast<TableBlockStyled*>(row);
    StyledLabelTTF* label = styled ? styled->getTextLabelAtIndex(index) : nullptr;
    return label ? label->getString() : std::string();
}

// Collects ids into a set, so the order of the offer plays no part in a comparison and a duplicate
// shrinks the size. A set of three thus also shows that the three offered categories differ.
std::set<int> shownIds(Controller* list) {
    std::set<int> ids;
    for (stage::Ref* ref : *list->getCategoryArray())
        ids.insert(static_cast<Category*>(ref)->getCategoryID());
    return ids;
}

// One row as the test reads it: identifier, line 0, line 1.
struct Row {
    // Plain strings copied out of the row, so a Row stays comparable whatever the table later does
    // with the block it was read from. Equality lets two whole vectors be compared in one check.
    std::string id, text, subtitle;
    bool operator==(const Row& o) const {
        return id == o.id && text == o.text && subtitle == o.subtitle;
    }
};
// gtest picks this operator up when it prints a failed comparison, so a mismatch shows the three
// strings instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.id << " \"" << r.text << "\" \"" << r.subtitle << "\"";
}

// Builds the expected rows for a turn beside the real menu and compares them as one list, so a
// missing, extra or misplaced row fails as well as a wrong text. Section 0 holds the header,
// categories and unlock row, section 1 the swap.
TEST(CategoryMenu, ItsRowsFollowTheTurn) {
    enum Turn { Tutorial, FirstRound, LaterRound };
    struct Case {
        const char* name;
        Turn turn;
    };
    const Case cases[] = {
        {"tutorial", Tutorial}, {"first round", FirstRound}, {"later round", LaterRound}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGame game;
        // The tutorial and the first round both run as round 1 and differ in the flag alone. Round
        // 2 is enough to count as a later round.
        game.reopenMenu(c.turn == Tutorial, c.turn == LaterRound ? 2 : 1);
        Controller* list = game.list();
        ASSERT_NE(list, nullptr);
        TableLayer* table = list->getTableLayer();
        // The count comes from the manager and the total is fixed text: with three categories
        // unlocked the row must read "3/8 Unlocked".
        const std::string unlocked =
            std::to_string(CategoryManager::sharedManager()->getNumberOfUnlockedCategories()) +
            "/8 Unlocked";

        std::vector<Row> expected = {{"TableBlockSimple", "Choose a category", ""}};
        // This row exists in the first round alone and moves the categories down by one, so they
        // start at row 2 there and at row 1 in the other two turns.
        if (c.turn == FirstRound)
            expected.push_back({"TableBlockCreateCustom", "Create your own", "More categories"});
        if (c.turn == Tutorial) {
            // The tutorial's offer is fixed, so names and order are spelled out here. The other
            // turns draw theirs at random and have to be read back from the list.
            for (const char* name : {"Music", "Sayings", "Places", "Greetings", "Food"})
                expected.push_back({"TableBlockCategory", name, ""});
        } else {
            // Stops the case here if the offer isn't three, since the rows expected below are
            // built from this same array and would otherwise agree with an offer of the wrong
            // size.
            ASSERT_EQ(list->getCategoryArray()->count(), 3u);
            // A category mastered whole says so under its name.
            for (stage::Ref* ref : *list->getCategoryArray()) {
                auto* category = static_cast<Category*>(ref);
                // Mirrors the row's own condition: 100 percent or more counts as mastered, 99
                // leaves the second line empty.
                const bool mastered =
                    MasteryController::sharedManager()->getXPPercentCompleteForCatID(
                        category->getCategoryID()) >= 100;
                expected.push_back({"TableBlockCategory", category->locFor("en"),
                                    mastered ? "New category unlocked!" : ""});
            }
            expected.push_back({"TableBlockUnlockCategory", "Unlock", unlocked});
        }
        // Checked before the loop so that every row asked for below exists. The totals are 6 for
        // the tutorial (1 + 5), 6 for the first round (1 + 1 + 3 + 1) and 5 for a later one (1 + 3
        // + 1).
        ASSERT_EQ(list->numberOfRowsInSection(table, 0), expected.size());
        std::vector<Row> shown;
        for (unsigned r = 0; r < expected.size(); ++r) {
            // A row has to be brought into the window before it is fetched, as the lower ones may
            // lie outside it. The texts are copied at once, before the next scroll.
            ASSERT_TRUE(game.scrollIntoWindow(0, r)) << "row " << r;
            TableContent* row = game.row(0, r);
            shown.push_back({row->getReuseIdentifier(), line(row, 0), line(row, 1)});
        }
        EXPECT_EQ(shown, expected);

        // The tutorial offers no swap, so its second section must be empty rather than hold a
        // disabled row.
        const unsigned swapRows = c.turn == Tutorial ? 0 : 1;
        ASSERT_EQ(list->numberOfRowsInSection(table, 1), swapRows);
        if (swapRows) {
            ASSERT_TRUE(game.scrollIntoWindow(1, 0));
            auto* swap = dynamic_cast<TableBlockCategoryShuffle*>(game.row(1, 0));
            ASSERT_NE(swap, nullptr);
            EXPECT_EQ(line(swap, 0), "Swap");
            // The price is checked twice: the number the row holds must match the item's record,
            // and the same number must be found as text inside the row itself, not elsewhere on
            // the screen.
            EXPECT_EQ(swap->getCost(),
                      MiscItemManager::sharedManager()->getCategoryShuffle()->getCost());
            EXPECT_NE(game.screen->findText(std::to_string(swap->getCost()), swap), nullptr);
        }
        // The last category row closes the group; in the tutorial the last two
        // are shown pressed.
        const unsigned first = c.turn == FirstRound ? 2 : 1;
        // Index of the last category row: 1 + 5 - 1 = 5 in the tutorial, 2 + 3 - 1 = 4 in the
        // first round, 1 + 3 - 1 = 3 later. The unlock row that follows is not part of this range.
        const unsigned last = first + static_cast<unsigned>(list->getCategoryArray()->count()) - 1;
        for (unsigned r = first; r <= last; ++r) {
            ASSERT_TRUE(game.scrollIntoWindow(0, r));
            auto* row = dynamic_cast<TableBlockCategory*>(game.row(0, r));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getCapType(), r == last ? StyleType::CapBottom : StyleType::CapMiddle);
            // With last at 5 the condition holds for rows 4 and 5 and fails for row 3, where 3 + 2
            // is not above 5. Outside the tutorial no category row may start lit.
            EXPECT_EQ(row->getIsHighlighted(), c.turn == Tutorial && r + 2 > last) << "row " << r;
        }
    }
}

TEST(CategoryMenu, TheListFillsTheWindowAboveTheCurrencyBarWithItsMargins) {
    MenuGame game;
    TableLayer* table = game.list()->getTableLayer();
    const stage::Size win = game.screen->winSize();
    const float bar = DisplaySettings::CurrencyBarHeight;
    EXPECT_EQ(table->getOrigin(), stage::Point(0, bar - 8));
    // Origin and height belong together: the list starts 8 below the top of the bar and ends at
    // (bar - 8) + (height - bar + 10), which is 2 above the top of the window. Changing one number
    // alone opens a gap or shifts that overlap.
    EXPECT_EQ(table->getWindowSize(), stage::Size(win.width, win.height - bar + 10));
    // Margins are shares of the window's width, the top one included: at a width of 640 the side
    // margin is 12.8 and the top margin 19.2. The swap's section adds no top margin of its own.
    EXPECT_FLOAT_EQ(game.list()->sideMargin(table, BoxEdgeLeft), 0.02f * win.width);
    EXPECT_FLOAT_EQ(game.list()->marginForPath(table, 0, BoxEdgeTop), 0.03f * win.width);
    EXPECT_FLOAT_EQ(game.list()->marginForPath(table, 1, BoxEdgeTop), 0);
    EXPECT_FLOAT_EQ(game.list()->heightForRow(table, 0, 0), DisplaySettings::HeaderHeight);
    // Row 2 is the first category in the first round, below the header and the create row, so it
    // takes the cell height.
    EXPECT_FLOAT_EQ(game.list()->heightForRow(table, 0, 2), DisplaySettings::CellHeight);
    EXPECT_FLOAT_EQ(game.list()->heightForRow(table, 1, 0), DisplaySettings::ButtonHeight);
    // The scene keeps the header, the keys and the action bar away meanwhile.
    EXPECT_EQ(game.scene->getChildByTag(GameScene::kCategoryMenuTag), game.menu());
    // The category store opens at 11, so it lies above this menu. Raising the menu to 11 or more
    // would break that order.
    EXPECT_EQ(game.menu()->getZOrder(), 9);
    EXPECT_FALSE(game.scene->getPlayerLayer()->isVisible());
    EXPECT_FALSE(game.scene->getSelectionLayer()->isVisible());
    // Hidden is not enough: the bar must also rest at its parked position, from which choosing a
    // category brings it to the shown one.
    EXPECT_EQ(game.scene->getSelectionLayer()->getPosition(), game.scene->parkedPosition());
}

// Taps rows of the first round's menu, where row 0 is the header, 1 the create row, 2 to 4 the
// categories and 5 the unlock row. The first and the last category are both tried to cover the two
// ends of that range.
TEST(CategoryMenu, EachRowKindAnswersATapWhereItIs) {
    enum Kind { HeaderRow, CreateCustomRow, CategoryRow, UnlockRow };
    struct Case {
        const char* name;
        Kind kind;
        unsigned row;
        // The exact sequence expected, so an extra sound or a different order fails. An empty list
        // means the tap must stay silent.
        std::vector<int> sounds;
        bool menuStays;
    };
    const Case cases[] = {
        {"header", HeaderRow, 0, {}, true},
        {"create custom", CreateCustomRow, 1, {40}, true},
        // The controller's 40 as the phrase loads, then the choice's 45.
        {"first category", CategoryRow, 2, {40, 45}, false},
        {"last category", CategoryRow, 4, {40, 45}, false},
        {"unlock more", UnlockRow, 5, {40}, true},
    };
    for (bool tall : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (tall ? " on a tall screen" : " on a short one"));
            // Height and the tall flag change together. A tap must reach its row on both layouts,
            // so positions worked out for one screen don't pass unnoticed.
            MenuGame game({{640, tall ? 1008.0f : 832.0f}, tall});
            Controller* list = game.list();
            ASSERT_NE(list, nullptr);
            // Taken before the tap, because a chosen category closes the menu and the list goes
            // with it. For the other row kinds this is null, which is why it is asserted in the
            // category branch alone.
            Category* chosen = list->getCategoryByRow(c.row);
            // Drops what opening the menu recorded, so the sounds compared below come from this
            // tap.
            game.host.clearCalls();
            ASSERT_TRUE(game.tapRow(0, c.row));
            game.screen->advance();
            EXPECT_EQ(game.screen->sounds(), c.sounds);
            EXPECT_EQ(game.menu() != nullptr, c.menuStays);
            if (c.kind == CategoryRow) {
                ASSERT_NE(chosen, nullptr);
                // The round's phrase comes from the chosen category, the action bar is up.
                MoveData* move = GameController::sharedGame()->getCurrentMoveData();
                ASSERT_NE(move, nullptr);
                ASSERT_NE(move->getRoundPhrase(), nullptr);
                // Ids are compared rather than phrases, since which phrase of the category gets
                // picked is not fixed.
                EXPECT_EQ(move->getRoundPhrase()->getCatID(), chosen->getCategoryID());
                EXPECT_EQ(game.scene->getChildByTag(GameScene::kCategoryMenuTag), nullptr);
                EXPECT_TRUE(game.scene->getSelectionLayer()->isVisible());
                EXPECT_EQ(game.scene->getSelectionLayer()->getPosition(),
                          game.scene->shownPosition());
                EXPECT_TRUE(game.scene->getPlayerLayer()->isVisible());
            }
        }
    }
}

// Three outcomes of tapping the swap: a full replacement, a refusal with a dialog, and a silent
// refusal. The shuffle count, purchases and sounds must agree with the outcome, so a refused swap
// can't leave a trace in the move.
TEST(CategoryMenu, SwapDependsOnCoinsAndOnCategoriesLeft) {
    enum Setup { EnoughCoins, TooFewCoins, NoneLeft };
    struct Case {
        const char* name;
        Setup setup;
        bool replaced;
        std::vector<int> sounds;
        bool dialog;
        int shuffles;
    };
    const Case cases[] = {
        {"enough coins", EnoughCoins, true, {66}, false, 1},
        {"too few coins", TooFewCoins, false, {}, true, 0},
        {"no category left", NoneLeft, false, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGame game;
        game.reopenMenu(false, 2);
        Controller* list = game.list();
        const int cost = MiscItemManager::sharedManager()->getCategoryShuffle()->getCost();
        // One coin short is the nearest failing amount. The case with no category left gets plenty
        // of coins, so a lack of money can't be what stops it.
        game.host.coins = c.setup == TooFewCoins ? cost - 1 : 1000;
        if (c.setup == NoneLeft) {
            // Offering all available categories at once leaves none to swap in. The table has to
            // be updated afterwards so that its rows match the new array before the swap is
            // tapped.
            list->setCategoryArray(MasteryController::sharedManager()->allAvailableCategories());
            list->updateTable();
        }
        const std::set<int> before = shownIds(list);
        game.host.clearCalls();
        ASSERT_TRUE(game.tapRow(1, 0));
        game.screen->advance();
        const std::set<int> after = shownIds(list);
        if (c.replaced) {
            EXPECT_EQ(after.size(), 3u);
            // No old id may come back. Together with the size of three this proves that the whole
            // offer was replaced, not just one or two rows of it.
            for (int id : after) EXPECT_EQ(before.count(id), 0u) << "category " << id;
            EXPECT_EQ(game.screen->purchases().size(), 1u);
            // Reads the text from the table as well: row 1 is the first category in round 2, and
            // an array changed without rebuilding the rows would still show the old name here.
            EXPECT_EQ(line(game.row(0, 1), 0), list->getCategoryByRow(1)->locFor("en"));
        } else {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(game.screen->purchases().empty());
        }
        EXPECT_EQ(GameController::sharedGame()->getCurrentMoveData()->getShuffleCount(),
                  c.shuffles);
        EXPECT_EQ(game.screen->sounds(), c.sounds);
        SimpleConfirmationLayer* dialog = game.scene->getSimpleConfirmationLayer();
        // Having no category left gives no dialog either, so this also guards against telling a
        // player with enough coins to get more.
        ASSERT_EQ(dialog != nullptr, c.dialog);
        if (dialog) {
            EXPECT_EQ(dialog->getTitleLabel()->getString(), "Not enough coins");
            EXPECT_EQ(dialog->getDescriptionLabel()->getString(),
                      "You need more coins for this power-up");
        }
    }
}

TEST(CategoryMenu, ASwapWithNoStoreRecordIsNotForSale) {
    MenuGame game;
    // The record has to go before the menu is reopened, so that the swap row is built without one.
    MiscItemManager::sharedManager()->clear();
    game.reopenMenu(false, 2);
    game.host.coins = 1000;
    ASSERT_TRUE(game.scrollIntoWindow(1, 0));
    auto* swap = dynamic_cast<TableBlockCategoryShuffle*>(game.row(1, 0));
    ASSERT_NE(swap, nullptr);
    // A negative cost marks the swap as not for sale. A bare test of coins against cost would let
    // it through, since 1000 is more than any negative number, so the tap below must be refused on
    // the cost itself.
    EXPECT_LT(swap->getCost(), 0);
    const std::set<int> before = shownIds(game.list());
    game.host.clearCalls();
    ASSERT_TRUE(game.tapRow(1, 0));
    EXPECT_EQ(shownIds(game.list()), before);
    EXPECT_TRUE(game.screen->purchases().empty());
    EXPECT_TRUE(game.screen->sounds().empty());
    EXPECT_EQ(game.scene->getSimpleConfirmationLayer(), nullptr);
}

// Checks the mapping from row to category at its edges. With one category on offer a single row
// matches: row 2 in round 1 and row 1 in round 2. The rows before and after it must answer null.
TEST(CategoryMenu, RowsAnswerNoCategoryOutsideTheList) {
    MenuGame game;
    Controller* list = game.list();
    stage::Array* one = stage::Array::create();
    one->addObject(list->getCategoryArray()->objectAtIndex(0));
    // The table is not updated here on purpose of the check: the answers must follow the array
    // that is set, not the rows already built.
    list->setCategoryArray(one);
    struct Case {
        unsigned round;
        unsigned row;
        bool found;
    };
    const Case cases[] = {{1, 0, false}, {1, 1, false}, {1, 2, true}, {1, 3, false},
                          {1, 4, false}, {2, 0, false}, {2, 1, true}, {2, 2, false}};
    for (const Case& c : cases) {
        // The round changes without reopening the menu, so the list has to read the current round
        // at every question. Row 0 guards the low end, where subtracting the first category row
        // from an unsigned index would wrap.
        GameController::sharedGame()->setCurrentRound(c.round);
        EXPECT_EQ(list->getCategoryByRow(c.row) != nullptr, c.found)
            << "round " << c.round << " row " << c.row;
        EXPECT_EQ(list->isCategoryRow(c.row), c.found) << "round " << c.round << " row " << c.row;
    }
}

// Follows a press through its stages: waiting, lit, and put out again by a slide. The second half
// covers the tutorial rows that stay lit and ignore taps.
TEST(CategoryMenu, APressLightsTheRowAfterAMomentAndTheTutorialsLastRowsStayLit) {
    MenuGame game;
    TableBlock* row = dynamic_cast<TableBlock*>(game.row(0, 2));
    ASSERT_NE(row, nullptr);
    const int finger = game.screen->press(game.screen->worldCentre(row));
    // After 3 steps the light is still pending as a tagged action on the background; after 9 in
    // all it has run. The wait keeps a short touch that starts a scroll from flashing the row.
    game.screen->advance(3);
    EXPECT_FALSE(row->getIsHighlighted());
    ASSERT_NE(row->getBgImg(), nullptr);
    EXPECT_NE(row->getBgImg()->getActionByTag(Controller::kHighlightActionTag), nullptr);
    game.screen->advance(6);
    EXPECT_TRUE(row->getIsHighlighted());
    // Sliding off scrolls instead: the light goes out, nothing is chosen.
    game.screen->moveBy(finger, stage::Point(0, 40));
    game.screen->release(finger);
    // Leaves time for the scroll to come to rest, so a choice or a light that arrived late would
    // show up too.
    game.screen->advance(60);
    EXPECT_FALSE(row->getIsHighlighted());
    EXPECT_NE(game.menu(), nullptr);

    game.reopenMenu(true, 1);
    // Rows 4 and 5 are the last two of the tutorial's five categories. They must stay silent, keep
    // the menu open and still be lit after the tap has ended.
    for (unsigned r : {4u, 5u}) {
        SCOPED_TRACE(r);
        game.host.clearCalls();
        ASSERT_TRUE(game.tapRow(0, r));
        game.screen->advance(10);
        EXPECT_NE(game.menu(), nullptr);
        EXPECT_TRUE(game.screen->sounds().empty());
        auto* block = dynamic_cast<TableBlock*>(game.row(0, r));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->getIsHighlighted());
    }
    game.host.clearCalls();
    // The row just above them is a normal choice. It shows that the two ignored taps above failed
    // because of their rows and not because the tutorial's menu takes no taps at all.
    ASSERT_TRUE(game.tapRow(0, 3));
    game.screen->advance();
    EXPECT_EQ(game.menu(), nullptr);
    EXPECT_EQ(game.screen->sounds(), (std::vector<int>{40, 45}));
}

TEST(CategoryMenu, TheFirstRoundMenuOnATallScreenLooksAsItShould) {
    MenuGame game;
    // The offered categories are drawn at random: pin three for the picture.
    stage::Array* fixed = stage::Array::create();
    for (int id : {1, 2, 3}) fixed->addObject(CategoryManager::sharedManager()->getCategory(id));
    game.list()->setCategoryArray(fixed);
    // Setting the array doesn't replace the rows already built, so without this update the picture
    // would show the random offer.
    game.list()->updateTable();
    game.screen->advance();
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "category_menu_first_round"));
}

}  // namespace

namespace {

// A promotion whose art the host does not have, or whose atlas name would
// leave the cache directory, shows the standard bar and picture.
TEST(CategoryMenu, APromotionWithoutItsArtFallsBackAndMayHideItsName) {
    struct Case {
        const char* name;
        const char* atlas;
        const char* showName;
        // A hidden name leaves a single space on the line, not an empty string, so the two must
        // not be treated as the same.
        std::string line0;
    };
    const Case cases[] = {
        {"art missing, name shown", "promo_atlas", "1", "Sayings"},
        {"atlas name outside the cache, name hidden", "../../promo", "0", " "},
    };
    // One game serves both cases, since the rows are built on their own and not placed in its
    // table.
    MenuGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Category* promo = Category::create();
        promo->setCode("com.orvane.tovi.category.promo");
        promo->setName("Sayings");
        promo->setCategoryID(1);
        stage::Dictionary* dict = stage::Dictionary::create();
        dict->setObject(stage::String::create(c.atlas), "atlas");
        dict->setObject(stage::String::create("promo_fill.png"), "fill");
        dict->setObject(stage::String::create("promo_bg.png"), "bg");
        dict->setObject(stage::String::create(c.showName), "show_name");
        // The promotion has to be attached before setCategory, which builds the row from what the
        // category holds at that moment.
        promo->setPromoDict(dict);
        TableBlockCategory* row = TableBlockCategory::blockWithReuseIdentifier("row");
        row->setCategory(promo);
        EXPECT_EQ(line(row, 0), c.line0);
        EXPECT_EQ(row->getChildByTag(CategoryRows::kPromoBackgroundTag), nullptr);
        stage::Node* bar = row->getObjectInContainerAtIndex(StyleType::ContainerRight, 0);
        ASSERT_NE(bar, nullptr);
        // Needed before front() below, which is undefined on an empty container. The child's type
        // is what tells the standard bar apart.
        ASSERT_FALSE(bar->getChildren().empty());
        EXPECT_NE(dynamic_cast<ReflectionImageNode*>(bar->getChildren().front()), nullptr);
        EXPECT_NE(row->getBgImg(), nullptr);
    }
}

}  // namespace
