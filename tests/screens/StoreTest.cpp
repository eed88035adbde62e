// The store scene: how it is switched to and from, its tabs by touch, the
// prize list and the coin packs, its dialogs and the back button.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "base/NotificationCenter.h"
#include "content/CategoryManager.h"
#include "content/CoinPackItemManager.h"
#include "content/PrizeItemManager.h"
#include "content/PrizeManager.h"
#include "core/ActionManager.h"
#include "core/Control.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/CurrencyLayer.h"
#include "screen/GameScene.h"
#include "screens/CategoryMoreLayer.h"
#include "screens/CoinPackMenuLayer.h"
#include "screens/PrizeLayer.h"
#include "screens/PrizesScene.h"
#include "screens/SimpleConfirmationLayer.h"
#include "screens/StoreRows.h"
#include "ui/ReflectionControlButton.h"
#include "ui/ReflectionImageNode.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableLayer.h"

namespace {

// The code under which the catalogue and the host's inventory know the prize. The host's price and
// purchase call use another code for it, with "prizes" in place of "prize".
constexpr const char* kGoldenWheel = "com.orvane.tovi.prize.golden_wheel";
// The category that the golden wheel unlocks. Putting this code in the host's inventory makes the
// category count as owned.
constexpr const char* kSayings = "com.orvane.tovi.category.sayings";

SceneController* sc() {
    return SceneController::sharedController();
}

PrizesScene* store() {
    return PrizesScene::current();
}

// The button is read from the current store at each call, so a store scene must exist. A type
// other than prizes and coins gives the categories button.
stage::ControlButton* tab(int type) {
    switch (type) {
        case IAPTypePrizes:
            return store()->getPrizeButton();
        case IAPTypeCoins:
            return store()->getCoinButton();
        default:
            return store()->getCategoryButton();
    }
}

// The tab layers that are on the store scene.
std::vector<int> openTabs() {
    // A layer counts only while the store is its parent, so one that is still held but already
    // taken off is left out. Comparing the result with a single type therefore also proves that
    // the other two tabs are gone.
    std::vector<int> out;
    PrizesScene* s = store();
    if (s->getPrizeLayer() && s->getPrizeLayer()->getParent() == s) out.push_back(IAPTypePrizes);
    if (s->getCoinPackMenuLayer() && s->getCoinPackMenuLayer()->getParent() == s)
        out.push_back(IAPTypeCoins);
    if (s->getCategoryLayer() && s->getCategoryLayer()->getParent() == s)
        out.push_back(IAPTypeCategories);
    return out;
}

stage::Director* director() {
    return stage::Director::sharedDirector();
}

// The request alone does not switch scenes; the step after it does. Without that step store()
// could still be null or not yet running.
void openStore(MenuGame& game, int type) {
    sc()->openIAPMenuInGame(type);
    game.screen->advance();
}

// Needs the prize tab to have been opened, since the path goes through its layer. Callers fetch
// the table anew after a purchase instead of keeping a row or table from before.
TableLayer* prizeTable() {
    return store()->getPrizeLayer()->getTableController()->getTableLayer();
}

TEST(StoreScene, OpensOverARunningGameWhoseActionsWaitUntilTheBackButtonPopsIt) {
    MenuGame game;
    GameScene* scene = game.scene;
    bool fired = false;
    // The action is the probe for the pause: it has to stay pending while the store is on top and
    // fire once the game runs again.
    scene->runAfterDelay(0.5f, [&fired] { fired = true; });
    game.host.clearCalls();
    // The currency bar's "+".
    game.screen->tap(scene->getCurrencyLayer()->getPurchaseButton());
    game.screen->advance();
    ASSERT_NE(store(), nullptr);
    EXPECT_EQ(director()->getRunningScene(), store());
    // Two scenes mean the store was pushed and the game lies beneath it, ready to be returned to.
    EXPECT_EQ(director()->getSceneCount(), 2u);
    EXPECT_EQ(store()->getSelectedTab(), IAPTypeCoins);
    EXPECT_EQ(openTabs(), std::vector<int>{IAPTypeCoins});
    EXPECT_EQ(game.host.count("hideTopBarChatButton"), 0u);
    const std::vector<HostCall> events = game.host.callsNamed("fireNativeEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].args, (std::vector<std::string>{"iapStoreView", "true"}));
    EXPECT_EQ(events[1].args, (std::vector<std::string>{"iapStoreView", "false"}));
    EXPECT_EQ(store()->getCurrencyLayer()->getZOrder(), PrizesScene::kCurrencyZ);

    // One second is twice the action's delay, so it would have fired by now if the covered scene's
    // time went on.
    game.screen->advanceSeconds(1.0f);
    EXPECT_FALSE(fired) << "the covered game's actions wait";

    EXPECT_TRUE(game.screen->back());
    game.screen->advance();
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // 0.6 seconds is longer than the whole 0.5 second delay, so the action is due even if none of
    // its time had passed before the store opened.
    game.screen->advanceSeconds(0.6f);
    EXPECT_TRUE(fired);
    // Kept for the next visit.
    PrizesScene* kept = store();
    sc()->openIAPMenuInGame(IAPTypePrizes);
    game.screen->advance();
    EXPECT_EQ(director()->getRunningScene(), kept);
}

// Both requests arrive before a frame is stepped, so the second one meets a switch that is asked
// for but not yet made. It must change the tab without adding another scene: over a game the count
// is 2, the game and the store, not 3.
TEST(StoreScene, TwoRequestsInOneFrameSwitchOnceAndTheLastTabWins) {
    struct Case {
        const char* name;
        bool fromGame;
        std::size_t scenes;
        bool hidesChat;
    };
    const Case cases[] = {
        {"over a running game: pushed", true, 2, false},
        {"without a game: in place of the running scene", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGame game;
        if (!c.fromGame) {
            // Both steps are needed for the case without a game: the controller forgets its game
            // scene, and a plain scene takes the screen for the store to replace.
            sc()->setGameScene(nullptr);
            game.screen->run(stage::Scene::create());
        }
        game.host.clearCalls();
        sc()->openIAPMenuInGame(IAPTypeCoins);
        // The first request is still waiting here, which is what makes the second one a repeat
        // within the same frame.
        EXPECT_FALSE(sc()->isPrizeSceneRunning());
        sc()->openIAPMenuInGame(IAPTypePrizes);
        game.screen->advance();
        EXPECT_EQ(director()->getRunningScene(), store());
        EXPECT_EQ(director()->getSceneCount(), c.scenes);
        EXPECT_EQ(store()->getSelectedTab(), IAPTypePrizes);
        EXPECT_EQ(openTabs(), std::vector<int>{IAPTypePrizes});
        // The call count is reduced to a yes or no, because the case is about whether the chat
        // button gets hidden and not how often.
        EXPECT_EQ(game.host.count("hideTopBarChatButton") > 0, c.hidesChat);
        if (!c.fromGame) {
            // No game to go back to: the host's back button leaves.
            EXPECT_FALSE(game.screen->back());
            game.screen->advance();
            EXPECT_NE(director()->getRunningScene(), store());
        }
    }
}

TEST(StoreScene, OpeningAGameWhileTheStoreCoversTheOldOneLeavesOnlyTheNewGame) {
    MenuGame game;
    // The reference keeps the old scene alive after the switch, so that the checks at the end can
    // still ask it about its state.
    stage::RefPtr<GameScene> old(game.scene);
    // A ten second action is sure to be pending at the switch. Without it the action count below
    // could be zero with nothing having been cleaned up.
    old->runAfterDelay(10, [] {});
    openStore(game, IAPTypeCoins);
    ASSERT_EQ(director()->getSceneCount(), 2u);
    // The new game arrives while two scenes are stacked, so both the store and the covered game
    // have to go, not just the one on top.
    GameController::sharedGame()->refreshWithGame(43);
    game.screen->advance();
    GameScene* fresh = sc()->getGameScene();
    EXPECT_NE(fresh, old.get());
    EXPECT_EQ(director()->getRunningScene(), fresh);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // Nothing of the old game stays waiting in the engine.
    EXPECT_EQ(director()->getActionManager()->numberOfRunningActionsInTarget(old.get()), 0u);
    EXPECT_FALSE(old->isRunning());
    // The fixture is pointed at the new scene, as the old one may be freed once the reference
    // above lets go.
    game.scene = fresh;
}

// Goes through the six ordered pairs of different tabs. The loop numbers serve both as tab types
// and as indexes into the labels, so the labels must stay in the order of the types: 0 prizes, 1
// coins, 2 categories.
TEST(StoreScene, EveryTabOpensFromEveryOtherByTouchLeavingOneTabLayer) {
    const char* labels[] = {"prizes", "coins", "categories"};
    MenuGame game;
    openStore(game, IAPTypePrizes);
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            if (from == to) continue;
            SCOPED_TRACE(std::string(labels[from]) + " to " + labels[to]);
            // The starting tab is set by a direct call, and the host's record is cleared after it,
            // so the sound and the tracking entry checked below come from the tap alone.
            store()->gotoIAPTypeTab(from);
            game.screen->advance();
            game.host.clearCalls();
            game.screen->tap(tab(to));
            game.screen->advance();
            EXPECT_EQ(store()->getSelectedTab(), to);
            // The selected tab's button is the disabled one. Going to coins, for example, leaves
            // tabs 0 and 2 enabled and tab 1 not.
            for (int t = 0; t < 3; ++t) EXPECT_EQ(tab(t)->isEnabled(), t != to) << "tab " << t;
            EXPECT_EQ(openTabs(), std::vector<int>{to});
            EXPECT_EQ(game.screen->sounds(), std::vector<int>{41});
            EXPECT_EQ(game.screen->tracking(),
                      std::vector<std::string>{std::string("game_actions|view|store||") +
                                               labels[to] + "||1|"});
        }
    }
    // The selected tab shows its "on" picture and takes no touch.
    stage::ControlButton* selected = tab(store()->getSelectedTab());
    EXPECT_EQ(selected->getBackgroundSprite(),
              selected->getBackgroundSpriteForState(stage::kControlStateDisabled));
    game.host.clearCalls();
    // A taken tap would have played a sound, as the taps in the loop did, so silence shows that
    // the button ignored it.
    game.screen->tap(selected);
    game.screen->advance();
    EXPECT_TRUE(game.screen->sounds().empty());
}

TEST(StoreScene, APrizeTooDearLeadsThroughTheDialogToTheCoinsTab) {
    MenuGame game;
    // 20 coins are fewer than the first prize costs, which sends the tap to the dialog about
    // missing coins instead of the purchase dialog.
    game.host.coins = 20;
    openStore(game, IAPTypePrizes);
    game.host.clearCalls();
    // Prizes start at row 1 of the section, so this is the first prize in the list's array.
    ASSERT_TRUE(game.tapRow(0, 1, prizeTable()));
    game.settle();
    SimpleConfirmationLayer* dialog = store()->getSimpleConfirmationLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getIsPrizesScene());
    EXPECT_EQ(dialog->getZOrder(), PrizesScene::kDialogZ);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Not enough coins");
    EXPECT_EQ(dialog->getDescriptionLabel()->getString(), "You need more coins for this prize");
    // The tabs are under the dialog.
    game.screen->tap(tab(IAPTypeCategories));
    game.screen->advance();
    EXPECT_EQ(store()->getSelectedTab(), IAPTypePrizes);

    // On this dialog it is the cancel button that leads on to the coins tab, so a cancel here is
    // not a plain closing of the dialog.
    game.screen->tap(dialog->getCancelButton());
    game.settle();
    EXPECT_EQ(store()->getSelectedTab(), IAPTypeCoins);
    EXPECT_EQ(openTabs(), std::vector<int>{IAPTypeCoins});
    EXPECT_EQ(store()->getSimpleConfirmationLayer(), nullptr);
    EXPECT_FALSE(store()->getIsShowingPopup());
    // The whole record is compared: the dialog logs its own entry, and the move to the coins tab
    // adds no tab view entry as a touch on the tab would.
    EXPECT_EQ(game.screen->tracking(),
              std::vector<std::string>{"game_actions|view|store||iapmenu|insufficient_coins|1|"});
    EXPECT_TRUE(game.screen->purchases().empty());
}

TEST(StoreScene, APrizeBoughtThroughThePurchaseDialogShowsOneMoreHeld) {
    MenuGame game;
    game.host.coins = 1000;
    // The price is set under the store item's code, not the prize code. The 150 then shows up in
    // the dialog's text, and the 1000 coins cover it.
    game.host.prices["com.orvane.tovi.prizes.golden_wheel"] = 150;
    openStore(game, IAPTypePrizes);
    PrizeTableLayerController* list = store()->getPrizeLayer()->getTableController();
    // Makes sure that the first prize is the golden wheel, because the tap on row 1 and the texts
    // below depend on it.
    ASSERT_EQ(static_cast<Prize*>(list->getPrizeArray()->objectAtIndex(0))->getCode(),
              kGoldenWheel);
    ASSERT_TRUE(game.tapRow(0, 1, prizeTable()));
    game.settle();
    SimpleConfirmationLayer* dialog = store()->getSimpleConfirmationLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDescriptionLabel()->getString(), "Buy Golden Wheel for 150 coins?");
    EXPECT_NE(game.screen->findText("Golden Wheel", dialog), nullptr);
    EXPECT_NE(game.screen->findText("150", dialog), nullptr);
    game.host.clearCalls();
    // The host's inventory has the prize once the purchase went through.
    game.host.onCall = [&game](const HostCall& call) {
        if (call.name == "purchasePrize") game.host.inventory[kGoldenWheel] += 1;
    };
    game.screen->tap(dialog->getYesButton());
    game.settle();
    // The handler is dropped as soon as the purchase is over, so later host calls leave the
    // inventory alone.
    game.host.onCall = nullptr;
    EXPECT_EQ(game.screen->purchases(),
              std::vector<std::string>{"purchasePrize(com.orvane.tovi.prizes.golden_wheel)"});
    EXPECT_EQ(store()->getSimpleConfirmationLayer(), nullptr);
    // The row is looked up again because the purchase may have rebuilt the list, and a row taken
    // before it could be stale.
    auto* row = dynamic_cast<TableBlockPrize*>(prizeTable()->blockForRow(0, 1));
    ASSERT_NE(row, nullptr);
    // Five prizes unlock the category and one is now held, which leaves 5 - 1 = 4 to collect.
    EXPECT_EQ(row->getSubtitle(), "Collect 4 more to unlock Sayings");
}

TEST(StoreScene, BackClosesTheStoresDialogThenReturnsToTheGame) {
    MenuGame game;
    // With no coins the tap brings up a dialog and cannot buy anything.
    game.host.coins = 0;
    openStore(game, IAPTypePrizes);
    ASSERT_TRUE(game.tapRow(0, 1, prizeTable()));
    game.settle();
    ASSERT_NE(store()->getSimpleConfirmationLayer(), nullptr);
    // Back is handled twice with different results: the first press closes the dialog and leaves
    // the store running, the second pops the store. Settling in between lets the dialog finish
    // going away.
    EXPECT_TRUE(game.screen->back());
    game.settle();
    EXPECT_EQ(store()->getSimpleConfirmationLayer(), nullptr);
    EXPECT_EQ(director()->getRunningScene(), store());
    EXPECT_TRUE(game.screen->back());
    game.screen->advance();
    EXPECT_EQ(director()->getRunningScene(), game.scene);
}

// Each case opens the categories tab on one category and follows the tap to its end. The expected
// tab tells the outcomes apart: a purchase or an unlock stays on categories, while too few coins
// ends on the coins tab.
TEST(StoreScene, TheCategoriesTabBuysAndUnlocksOnTheStoresOwnDialogs) {
    struct Case {
        const char* name;
        const char* category;
        long long coins;
        bool prizes;        // five prizes to consume, no store item
        std::string title;  // of the dialog; empty: not asserted
        std::vector<std::string> purchases;
        int sound;
        int tabAfter;
    };
    const Case cases[] = {
        {"for sale, coins enough",
         "com.orvane.tovi.category.jobs",
         1000,
         false,
         "",
         {"purchaseCategory(com.orvane.tovi.categoryitem.jobs)"},
         40,
         IAPTypeCategories},
        {"for sale, too few coins",
         "com.orvane.tovi.category.jobs",
         10,
         false,
         "Not enough coins",
         {},
         41,
         IAPTypeCoins},
        {"unlocked with prizes",
         "com.orvane.tovi.category.animals",
         0,
         true,
         "",
         {},
         69,
         IAPTypeCategories},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGame game;
        game.host.coins = c.coins;
        // An inventory left filled could make the category owned already, and then there would be
        // nothing to buy or unlock.
        game.host.inventory.clear();
        if (c.prizes)
            game.host.prizesToConsume[c.category] =
                std::vector<std::string>(5, "com.orvane.tovi.prize.paw_print");
        openStore(game, IAPTypeCategories);
        CategoryMoreLayer* layer = store()->getCategoryLayer();
        ASSERT_NE(layer, nullptr);
        CategoryMoreTableLayerController* list = layer->getTableController();
        // The list is cut down to this one category and no packages, so row 1 is certain to be the
        // one under test, whatever the sample catalogue holds.
        stage::Array* one = stage::Array::create();
        one->addObject(CategoryManager::sharedManager()->getCategory(c.category));
        list->setCategories(one);
        list->setPackages(stage::Array::create());
        list->updateTable();
        game.host.clearCalls();
        ASSERT_TRUE(game.tapRow(0, 1, list->getTableLayer()));
        game.settle();
        if (!c.prizes) {
            // A price asks first, on the store's purchase or out-of-coins dialog.
            SimpleConfirmationLayer* dialog = store()->getSimpleConfirmationLayer();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->getIsPrizesScene());
            if (!c.title.empty()) {
                EXPECT_EQ(dialog->getTitleLabel()->getString(), c.title);
            }
            // Cleared once more, so that the sound expected for a priced category is the dialog
            // button's and not the one from tapping the row. The prize case has no dialog and
            // skips this, so its sound comes from the row tap.
            game.host.clearCalls();
            // The Yes button is pressed where the dialog has one. Otherwise the cancel button is
            // pressed, which in the case of too few coins moves on to the coins tab.
            game.screen->tap(dialog->getYesButton() ? dialog->getYesButton()
                                                    : dialog->getCancelButton());
            game.settle();
        } else {
            // Five prizes in hand unlock at once: the tap on the row calls the host without asking
            // first.
            EXPECT_EQ(game.host.callsNamed("unlockCategory").size(), 1u);
        }
        EXPECT_EQ(game.screen->purchases(), c.purchases);
        EXPECT_EQ(game.screen->sounds(), std::vector<int>{c.sound});
        EXPECT_EQ(store()->getSelectedTab(), c.tabAfter);
        EXPECT_EQ(openTabs(), std::vector<int>{c.tabAfter});
        EXPECT_EQ(store()->getSimpleConfirmationLayer(), nullptr);
        if (c.tabAfter == IAPTypeCategories) {
            // The pointer from before the tap is only compared, not followed, as the rebuilt tab
            // may have freed the old layer.
            EXPECT_NE(store()->getCategoryLayer(), layer) << "the tab is built again";
        }
    }
}

TEST(StoreScene, ShownAgainItDropsItsDialogAndOpensOnPrizes) {
    MenuGame game;
    // Starts on coins so that the move to the prizes tab can be seen.
    openStore(game, IAPTypeCoins);
    store()->displaySimpleConfirmationLayer("Title", "Text");
    game.settle();
    ASSERT_TRUE(store()->getIsShowingPopup());
    // Called directly on a store that is already running, with a dialog open, which is the state
    // it has to clear.
    store()->onPrizesSceneShown();
    game.screen->advance();
    EXPECT_EQ(store()->getSimpleConfirmationLayer(), nullptr);
    EXPECT_FALSE(store()->getIsShowingPopup());
    EXPECT_EQ(store()->getSelectedTab(), IAPTypePrizes);
    EXPECT_EQ(openTabs(), std::vector<int>{IAPTypePrizes});
    // A new dialog replaces an open one at once.
    store()->displaySimpleConfirmationLayer("First", "One");
    // No frame passes between the two calls, so the second has to remove the first dialog itself
    // and cannot count on an animation having ended.
    store()->displaySimpleConfirmationLayer("Second", "Two");
    game.settle();
    EXPECT_EQ(game.screen->findText("First"), nullptr);
    EXPECT_EQ(store()->getSimpleConfirmationLayer()->getTitleLabel()->getString(), "Second");
}

// --- the prize list ---

Prize* prize(const std::string& code) {
    // Gives the catalogue's own object. The caller checks for null, so a code missing from the
    // samples fails the case that uses it.
    return PrizeManager::sharedManager()->getPrize(code);
}

// The prize is handed straight to the list and not added to the catalogue, which allows
// combinations the samples may lack: an unknown category, a wildcard or no category at all.
Prize* madeUpPrize(const std::string& code, const std::vector<std::string>& categories,
                   bool wildcard) {
    Prize* p = Prize::create();
    p->setCode(code);
    p->setName("Lamp");
    p->setPrizeId(90);
    p->setWildCard(wildcard);
    stage::Array* codes = stage::Array::create();
    for (const std::string& c : categories) codes->addObject(stage::String::create(c));
    p->setCategoryCodes(codes);
    return p;
}

// Counts the pictures of held prizes in a row. It gives -1 when the container, the pictures or one
// of the slots is missing, or when the order is wrong, so a broken row cannot pass for one with 0
// held.
int brightPictures(TableBlockPrize* row) {
    stage::Node* holder = row->getObjectInContainer(StyleType::ContainerCentre);
    stage::Node* pictures = holder ? holder->getChildByTag(TableBlockPrize::kPicturesTag) : nullptr;
    if (!pictures) return -1;
    int bright = 0;
    for (int i = 0; i < TableBlockPrize::kSlots; ++i) {
        stage::Node* picture = pictures->getChildByTag(i);
        if (!picture) return -1;
        // A picture is dark only if it is both black and at the missing opacity; one of the two
        // alone counts as bright.
        const bool dark = picture->getColor() == stage::Color3B{0, 0, 0} &&
                          picture->getOpacity() == TableBlockPrize::kMissingOpacity;
        if (!dark) {
            // The bright ones come first.
            if (bright != i) return -1;
            ++bright;
        }
    }
    return bright;
}

TEST(PrizeList, EachRowShowsHeldPicturesWhatCollectingMoreDoesAndItsPrice) {
    struct Case {
        const char* name;
        Prize* shown;
        int held;  // in the host's inventory
        bool categoryOwned;
        // Differs from the number held when the row is complete: with one held and the category
        // already owned, all five are bright.
        int bright;
        std::string subtitle;
        int price;  // -1: none
        bool complete;
    };
    MenuGame game;
    const Case cases[] = {
        {"none held", prize(kGoldenWheel), 0, false, 0, "Collect 5 more to unlock Sayings", 150,
         false},
        {"three held", prize(kGoldenWheel), 3, false, 3, "Collect 2 more to unlock Sayings", 150,
         false},
        {"five held", prize(kGoldenWheel), 5, false, 5, "Go to categories to unlock", -1, true},
        {"its category owned: complete whatever is held", prize(kGoldenWheel), 1, true, 5,
         "Sayings unlocked", -1, true},
        {"several categories", prize("com.orvane.tovi.prize.toolbox"), 2, false, 2,
         "Collect 3 more to unlock more", 150, false},
        {"a category the catalogue lacks", madeUpPrize("lamp", {"gone"}, false), 1, false, 1,
         "Collect 4 more to unlock more", -1, false},
        {"a wildcard", madeUpPrize("lamp", {"gone"}, true), 4, false, 4,
         "Use this prize to unlock any category", -1, false},
        {"no category at all: nothing to unlock", madeUpPrize("lamp", {}, false), 0, false, 5,
         " unlocked", -1, true},
    };
    PrizeTableLayerController* list = PrizeTableLayerController::controller();
    TableLayer* table = list->getTableLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.shown, nullptr);
        game.host.inventory.clear();
        // Written even when the number is 0, so the first case also covers an inventory entry
        // whose count is zero.
        game.host.inventory[c.shown->getCode()] = c.held;
        if (c.categoryOwned) game.host.inventory[kSayings] = 1;
        stage::Array* one = stage::Array::create();
        one->addObject(c.shown);
        list->setPrizeArray(one);
        // The row is asked of the controller and not of the table, so it is built from the array
        // just set and needs no table refresh.
        auto* row = dynamic_cast<TableBlockPrize*>(list->blockForRow(table, 0, 1));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(brightPictures(row), c.bright);
        EXPECT_EQ(row->getSubtitle(), c.subtitle);
        EXPECT_EQ(row->getTextLabelAtIndex(1)->getString(), c.subtitle);
        EXPECT_EQ(row->getPrice(), c.price);
        // A row can be bought exactly when it has a price, so the complete rows and the made-up
        // prizes offer no purchase.
        EXPECT_EQ(row->getCanBuy(), c.price >= 0);
        EXPECT_EQ(row->getIsComplete(), c.complete);
        EXPECT_EQ(game.screen->findText("Complete", row) != nullptr, c.complete);
        EXPECT_EQ(row->getPrizeCode(), c.shown->getCode());
        // The only prize is also the last row of its section, hence the bottom cap.
        EXPECT_EQ(row->getCapType(), StyleType::CapBottom);
    }
}

TEST(PrizeList, UnlockersComeFirstAndARefreshKeepsThatOrderOnlyWhileTheStoreRuns) {
    MenuGame game;
    // Sayings owned: the golden wheel unlocks nothing and goes last.
    game.host.inventory[kSayings] = 1;
    openStore(game, IAPTypePrizes);
    PrizeTableLayerController* list = store()->getPrizeLayer()->getTableController();
    // Reads the codes in the array's order, so two results are equal only if the prizes and their
    // order both match.
    auto codes = [list] {
        std::vector<std::string> out;
        for (stage::Ref* r : *list->getPrizeArray())
            out.push_back(static_cast<Prize*>(r)->getCode());
        return out;
    };
    const std::vector<std::string> built = codes();
    // Guards the reads from the end of the list below, and leaves at least one prize ahead of the
    // two that are checked.
    ASSERT_GE(built.size(), 3u);
    EXPECT_EQ(built.back(), "com.orvane.tovi.prize.star");
    EXPECT_EQ(built[built.size() - 2], kGoldenWheel);
    // The array's address is kept to tell a rebuild from no change, as a rebuild gives the same
    // codes in a new array.
    stage::Array* shown = list->getPrizeArray();

    auto post = [] {
        stage::NotificationCenter::sharedNotificationCenter()->postNotification(
            PrizeTableLayerController::kPrizesNotification);
    };
    // The notification is handled during the call, so the new array is there without a frame being
    // stepped.
    post();
    EXPECT_NE(list->getPrizeArray(), shown) << "rebuilt while the store runs";
    EXPECT_EQ(codes(), built);

    EXPECT_TRUE(game.screen->back());
    game.screen->advance();
    // The list can still be read after the store was popped because the store scene is kept for
    // the next visit.
    shown = list->getPrizeArray();
    post();
    EXPECT_EQ(list->getPrizeArray(), shown) << "left alone once the store is gone";
}

// --- coin packs ---

CoinPackItem* pack(const std::string& code, std::uint32_t coins, double price) {
    // The number of coins is stored both as text, which the row shows, and as a number for working
    // out the bonus, so the two must agree. The price text has six decimals: 1.0 becomes
    // "$1.000000".
    CoinPackItem* p = CoinPackItem::create();
    p->setCode(code);
    p->setCoins(std::to_string(coins));
    p->setCoinsInt(coins);
    p->setPriceDouble(price);
    p->setPrice("$" + std::to_string(price));
    p->setIcon("coins_pack_1.png");
    return p;
}

// A pack's ratio is its coins divided by its price, and the lowest usable ratio is the base. 100
// for 1.00 gives 100 and 240 for 2.00 gives 120, so the second pack offers 20 free and the base
// pack shows no bonus.
TEST(CoinPacks, TheBonusIsMeasuredAgainstTheWorstPackThatHasAPriceAndCoins) {
    struct Pack {
        std::uint32_t coins;
        double price;
    };
    struct Case {
        const char* name;
        std::vector<Pack> packs;
        double base;
        std::vector<std::string> subtitles;
    };
    // The free pack and the pack without coins must not set the base: a price of 0 has no ratio,
    // and 0 coins would make the base 0, leaving nothing to measure against. Both still get a row,
    // with an empty subtitle.
    const Case cases[] = {
        {"100 for 1.00 and 240 for 2.00", {{100, 1.0}, {240, 2.0}}, 100, {"", "Get 20 free"}},
        {"an empty catalogue", {}, CoinPackTableLayerController::kNoBase, {}},
        {"a free pack stays out", {{100, 1.0}, {50, 0.0}}, 100, {"", ""}},
        {"a pack of 0 coins stays out",
         {{0, 1.0}, {100, 1.0}, {300, 2.0}},
         100,
         {"", "", "Get 50 free"}},
        {"a bonus past any sense is capped",
         {{1, 1000000.0}, {4000000000u, 0.01}},
         1e-6,
         {"", "Get 100000 free"}},
    };
    MenuGame game;
    CoinPackItemManager* catalogue = CoinPackItemManager::sharedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalogue is shared, so packs from the sample content or the previous case would
        // otherwise take part in the base.
        catalogue->clear();
        for (std::size_t i = 0; i < c.packs.size(); ++i) {
            const std::string code = "pack" + std::to_string(i);
            catalogue->add(code, pack(code, c.packs[i].coins, c.packs[i].price));
        }
        // A new controller is made for each case, after the catalogue is filled, so its base ratio
        // comes from that case's packs.
        CoinPackTableLayerController* list = CoinPackTableLayerController::controller();
        TableLayer* table = list->getTableLayer();
        EXPECT_DOUBLE_EQ(list->getBaseRatio(), c.base);
        // The section has one row more than there are packs. Pack i is therefore at row i + 1, and
        // an empty catalogue still gives one row.
        EXPECT_EQ(list->numberOfRowsInSection(table, 0), c.packs.size() + 1);
        for (std::size_t i = 0; i < c.subtitles.size(); ++i) {
            auto* row = dynamic_cast<TableBlockCoinPack*>(
                list->blockForRow(table, 0, static_cast<unsigned>(i + 1)));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getTextLabelAtIndex(1)->getString(), c.subtitles[i]) << "pack " << i;
            EXPECT_EQ(row->getTextLabelAtIndex(0)->getString(), std::to_string(c.packs[i].coins));
            // The last pack closes the section: of two packs, i = 0 has the middle cap and i = 1
            // the bottom cap.
            EXPECT_EQ(row->getCapType(),
                      i + 1 == c.packs.size() ? StyleType::CapBottom : StyleType::CapMiddle);
        }
    }
    // The host's text is a format: filled safely, never handed to printf.
    game.host.texts["GetXFree"] = "%n%d%s";
    catalogue->clear();
    CoinPackItem* better = pack("better", 240, 2.0);
    catalogue->add("worse", pack("worse", 100, 1.0));
    catalogue->add("better", better);
    // The ratios are again 100 and 120, so %d becomes 20. The %n and %s around it must come out as
    // plain text.
    EXPECT_EQ(CoinPackTableLayerController::controller()->subtitleFor(better), "%n20%s");
}

// The host serves a pack's icon as one file for every display: it shows at
// the same size on its shadow at content scale 1 and 2, inside the window.
TEST(CoinPacks, APacksIconSitsOnItsShadowAtTheSameSizeOnEitherContentScale) {
    const struct Display {
        const char* name;
        ScreenDriver::Options options;
    } displays[] = {
        {"content scale 1", {{320, 504}, true}},
        {"content scale 2", {{640, 1008}, true}},
    };
    // Filled by one game per display and compared after both are gone, so the sizes are kept as
    // values.
    std::vector<stage::Size> sizes;
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        MenuGame game(d.options);
        openStore(game, IAPTypeCoins);
        TableLayer* table = store()->getCoinPackMenuLayer()->getTableController()->getTableLayer();
        auto* block = dynamic_cast<TableBlockCoinPack*>(table->blockForRow(0, 1));
        ASSERT_NE(block, nullptr);
        auto* shadow = dynamic_cast<ReflectionImageNode*>(
            block->getObjectInContainer(StyleType::ContainerLeft));
        ASSERT_NE(shadow, nullptr);
        stage::Sprite* icon = nullptr;
        // The shadow's own two halves are sprites as well, so the icon is found as the child
        // sprite that is neither of them.
        for (stage::Node* child : shadow->getChildren()) {
            auto* sprite = dynamic_cast<stage::Sprite*>(child);
            if (sprite && sprite != shadow->getLeftSprite() && sprite != shadow->getRightSprite())
                icon = sprite;
        }
        ASSERT_NE(icon, nullptr);
        // The boxes are taken in world coordinates, which makes them comparable with each other
        // and between the two displays.
        const stage::Rect box = game.screen->worldBox(icon);
        const stage::Rect left = game.screen->worldBox(shadow->getLeftSprite());
        const stage::Rect right = game.screen->worldBox(shadow->getRightSprite());
        // Half a unit of slack allows for rounding in the positions.
        EXPECT_GE(box.getMinX(), left.getMinX() - 0.5f);
        EXPECT_LE(box.getMaxX(), right.getMaxX() + 0.5f);
        EXPECT_LE(box.size.height, left.size.height + 0.5f);
        EXPECT_GE(box.getMinX(), 0.0f);
        sizes.push_back(box.size);
    }
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_FLOAT_EQ(sizes[0].width, sizes[1].width);
    EXPECT_FLOAT_EQ(sizes[0].height, sizes[1].height);
}

TEST(CoinPacks, AChosenPackIsBoughtByTheHostsStoreAndAMissingIconFallsBack) {
    MenuGame game;
    CoinPackItemManager* catalogue = CoinPackItemManager::sharedManager();
    // Replaces the sample packs before the store opens, so that rows 1 to 3 are exactly the packs
    // added below.
    catalogue->clear();
    CoinPackItem* good = pack("good", 100, 1.0);
    CoinPackItem* gone = pack("gone", 200, 2.0);
    // One icon has a path that leads upwards and the other a plain name with no picture behind it,
    // so two kinds of unusable icon are covered beside a usable one.
    gone->setIcon("../outside.png");
    CoinPackItem* missing = pack("missing", 300, 3.0);
    missing->setIcon("no_such_icon.png");
    catalogue->add("good", good);
    catalogue->add("gone", gone);
    catalogue->add("missing", missing);
    openStore(game, IAPTypeCoins);
    TableLayer* table = store()->getCoinPackMenuLayer()->getTableController()->getTableLayer();
    for (unsigned row = 1; row <= 3; ++row) {
        auto* block = dynamic_cast<TableBlockCoinPack*>(table->blockForRow(0, row));
        ASSERT_NE(block, nullptr);
        // Every row keeps its picture on the shadow, the real icon or the placeholder.
        stage::Node* left = block->getObjectInContainer(StyleType::ContainerLeft);
        ASSERT_NE(left, nullptr);
        EXPECT_FALSE(left->getChildren().empty()) << "row " << row;
    }
    game.host.clearCalls();
    // Row 2 is the second pack, one of those without a usable icon, which shows that a missing
    // picture does not keep a pack from being bought.
    ASSERT_TRUE(game.tapRow(0, 2, table));
    game.screen->advance();
    EXPECT_EQ(game.screen->purchases(), std::vector<std::string>{"purchaseCoinPack(gone)"});
}

}  // namespace
