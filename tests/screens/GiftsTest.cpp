// Gifts over the game: the gifting menu opened from the summary, its rows and
// dialogs; the accepted-gifts dialog refilled report after report; the back
// button through the scene's pop-ups.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "base/FileUtils.h"
#include "content/GiftItemManager.h"
#include "content/PrizeManager.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/ActionLayer.h"
#include "screen/CurrencyLayer.h"
#include "screen/GameScene.h"
#include "screen/PlayerLayer.h"
#include "screen/SummaryLayer.h"
#include "screens/AcceptedGiftsConfirmationLayer.h"
#include "screens/GiftingMenuLayer.h"
#include "screens/PrizesScene.h"
#include "screens/SimpleConfirmationLayer.h"
#include "screens/StoreRows.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableLayer.h"
#include "ui/TouchPriority.h"

namespace {

// Stands in for the summary: it claims every touch at its priority.
class ClaimingLayer : public stage::Layer {
public:
    // The autorelease gives up the creator's reference, so the layer lives on only if a parent
    // takes it before the pool is drained. GiftGame adds it to the scene straight away.
    static ClaimingLayer* create() {
        auto* l = new ClaimingLayer();
        l->init();
        l->autorelease();
        return l;
    }
    // Counts the touches that got as far as this layer. A test compares it before and after a tap
    // to see whether something in front took the touch.
    int touches = 0;
    bool onTouchBegan(stage::Touch*) override {
        ++touches;
        return true;
    }
    // The priority is set before the base class registers, because the base registers with
    // whatever value is there at that moment.
    void registerWithTouchDispatcher() override {
        touchPriority_ = TouchPriority::SummaryLayer;
        Layer::registerWithTouchDispatcher();
    }
};

// A game with its category menu hidden and a claiming layer in the summary's place, which is the
// state the gifting menu opens from.
struct GiftGame : MenuGame {
    GiftGame() {
        // The menu comes from the summary, over the board.
        scene->hideCategorySelection();
        summary = ClaimingLayer::create();
        summary->setTouchEnabled(true);
        scene->addChild(summary, 15, 15);
        screen->advance();
    }
    // Hides MenuGame's own menu(), so in these tests menu() means the gifting menu. It is null
    // while that menu is closed, and list() goes through it unchecked, so call list() only once
    // the menu is open.
    GiftingMenuLayer* menu() const { return scene->getGiftingMenuLayer(); }
    TableLayer* list() const { return menu()->getTableController()->getTableLayer(); }
    // Not owned here: the scene holds the layer, so the pointer is good for as long as the scene
    // keeps it as a child.
    ClaimingLayer* summary = nullptr;
};

// Follows one menu through opening, a second request and closing. The coins' layer and the arrow
// flag of the back button are checked at both ends, as they have to come and go with the menu.
TEST(GiftingMenu, OpensOverTheSummaryWithTheCoinsAboveAndPopsOutTakingThemAway) {
    GiftGame game;
    game.host.clearCalls();
    game.scene->displayGiftingMenuLayerWithCurrencyBar();
    game.settle();
    ASSERT_NE(game.menu(), nullptr);
    EXPECT_TRUE(game.scene->isShowingGiftingMenuLayer());
    EXPECT_EQ(game.menu()->getZOrder(), GameScene::kGiftingMenuZ);
    EXPECT_EQ(game.scene->getCurrencyLayer()->getZOrder(), GameScene::kGiftingCurrencyZ);
    EXPECT_EQ(game.screen->sounds(), std::vector<int>{40});
    EXPECT_TRUE(GameController::sharedGame()->getIsBackButtonArrow());
    EXPECT_FLOAT_EQ(game.menu()->getScale(), 1);

    // Shown again: the same menu, its list built again.
    GiftingTableLayerController* first = game.menu()->getTableController();
    // Holds the old array on purpose. If it were freed, the new one could be given the same
    // address, and the comparison below would fail although the list had been built again.
    stage::RefPtr<stage::Array> gifts(first->getPrizeArray());
    game.scene->displayGiftingMenuLayer();
    game.settle();
    EXPECT_EQ(game.menu()->getTableController(), first);
    EXPECT_NE(first->getPrizeArray(), gifts.get());

    // The back button closes it: the list and the coins go with it.
    EXPECT_TRUE(game.screen->back());
    game.settle();
    EXPECT_EQ(game.menu(), nullptr);
    EXPECT_FALSE(game.scene->isShowingGiftingMenuLayer());
    EXPECT_EQ(game.scene->getCurrencyLayer()->getParent(), nullptr);
    EXPECT_FALSE(GameController::sharedGame()->getIsBackButtonArrow());
}

// Uses the real summary instead of the claiming layer, so it covers the whole way: the summary's
// help button opens the menu, and a tap on a row of the menu opens the dialog.
TEST(GiftingMenu, TheSummarysSendGiftOpensItAndItsRowsTakeTheTouches) {
    MenuGame game;
    game.scene->hideCategorySelection();
    game.scene->showSummaryWithType(SummaryTurnEnded);
    game.screen->advanceSeconds(1);
    SummaryLayer* summary = game.scene->getSummaryLayer();
    ASSERT_NE(summary, nullptr);
    stage::ControlButton* sendGift = summary->getActionLayer()->getHelpButton();
    ASSERT_NE(sendGift, nullptr);
    game.screen->tap(sendGift);
    game.settle();
    GiftingMenuLayer* menu = game.scene->getGiftingMenuLayer();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(game.screen->isShown(menu));
    EXPECT_EQ(game.scene->getCurrencyLayer()->getZOrder(), GameScene::kGiftingCurrencyZ);
    // With no coins the tapped gift cannot be paid for, so the refusal appears whichever gift the
    // row holds. Its text proves that the row, and not the summary beneath, took the touch.
    game.host.coins = 0;
    ASSERT_TRUE(game.tapRow(0, 2, menu->getTableController()->getTableLayer()));
    game.settle();
    ASSERT_NE(game.scene->getSimpleConfirmationLayer(), nullptr);
    EXPECT_EQ(game.scene->getSimpleConfirmationLayer()->getDescriptionLabel()->getString(),
              "You need more coins for this gift");
    EXPECT_EQ(game.scene->getSummaryLayer(), summary) << "the summary stays under the menu";
}

TEST(GiftingMenu, DoesNothingInTheTutorial) {
    GiftGame game;
    // Set after the fixture is built, so only the request for the menu meets the tutorial. The
    // silence checked below matters too: a refused request must not play the opening sound.
    GameController::sharedGame()->setInTutorial(true);
    game.host.clearCalls();
    game.scene->displayGiftingMenuLayerWithCurrencyBar();
    game.settle();
    EXPECT_EQ(game.menu(), nullptr);
    EXPECT_TRUE(game.screen->sounds().empty());
}

TEST(GiftingMenu, AGiftTooDearLeadsToTheCoinStoreAndOneWithinReachIsSent) {
    GiftGame game;
    game.scene->displayGiftingMenuLayerWithCurrencyBar();
    game.settle();
    // Taken once the menu is open, so the later comparison covers just the tap on the row.
    const int summaryTouches = game.summary->touches;

    // Ten coins are below the gift's cost, so the tap must bring up the offer of the coin store
    // instead of the question whether to send.
    game.host.coins = 10;
    game.host.clearCalls();
    ASSERT_TRUE(game.tapRow(0, 1, game.list()));
    game.settle();
    EXPECT_EQ(game.summary->touches, summaryTouches) << "the menu's rows come before the summary";
    SimpleConfirmationLayer* dialog = game.scene->getSimpleConfirmationLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(game.screen->sounds(), std::vector<int>{40});
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Not enough coins");
    EXPECT_EQ(dialog->getDescriptionLabel()->getString(), "You need more coins for this gift");
    ASSERT_NE(dialog->getYesButton(), nullptr);
    game.screen->tap(dialog->getYesButton());
    // Time for the dialog to run its call-back and for the store's scene to take over.
    game.screen->advanceSeconds(0.5f);
    EXPECT_TRUE(SceneController::sharedController()->isPrizeSceneRunning());
    EXPECT_EQ(PrizesScene::current()->getSelectedTab(), IAPTypeCoins);
    // Leaves the store again. The second half taps the same row of the gifting menu, so the game
    // scene has to be the running one before it goes on.
    EXPECT_TRUE(game.screen->back());
    game.screen->advance();
    ASSERT_EQ(stage::Director::sharedDirector()->getRunningScene(), game.scene);

    game.host.coins = 500;
    game.host.clearCalls();
    ASSERT_TRUE(game.tapRow(0, 1, game.list()));
    game.settle();
    // Fetched anew, since the earlier pointer belongs to the dialog that led to the store.
    dialog = game.scene->getSimpleConfirmationLayer();
    ASSERT_NE(dialog, nullptr);
    // The array is in the order of the rows, so index 0 is the gift of the row just tapped. The
    // expected texts are built from its own name and cost and need no fixed values here.
    GiftItem* gift = static_cast<GiftItem*>(
        game.menu()->getTableController()->getPrizeArray()->objectAtIndex(0));
    EXPECT_EQ(dialog->getTitleLabel()->getString(), gift->getName());
    EXPECT_EQ(dialog->getDescriptionLabel()->getString(),
              "Send " + gift->getName() + " for " + std::to_string(gift->getCost()) + " coins?");
    game.screen->tap(dialog->getYesButton());
    game.settle();
    // Null if the request was not made at all, hence the assertion before its arguments are read.
    // They are strings, so the ids are turned into text for the comparison.
    const HostCall* sent = game.host.last("sendGiftingRequest");
    ASSERT_NE(sent, nullptr);
    // The host is told the prize's id.
    EXPECT_EQ(sent->args[0],
              std::to_string(
                  PrizeManager::sharedManager()->getPrize(gift->getPrizeCode())->getPrizeId()));
    EXPECT_EQ(sent->args[1], std::to_string(game.host.opponentId));
}

TEST(GiftingMenu, RowsNameThePrizeAndWhatItUnlocksAndAnUnknownPrizeShowsNothing) {
    GiftGame game;
    // The gift is named Wheel and its prize Golden Wheel. The difference is deliberate in effect:
    // a row that showed the gift's own name would fail the label check below.
    GiftItem* known = GiftItem::create();
    known->setCode("gift.wheel");
    known->setName("Wheel");
    known->setPrizeCode("com.orvane.tovi.prize.golden_wheel");
    known->setCost(100);
    // Its prize code leads to no prize, so the name, the unlock text and the picture have to stay
    // empty, while the cost of 70 is still shown because it comes from the gift itself.
    GiftItem* unknown = GiftItem::create();
    unknown->setCode("gift.gone");
    unknown->setName("Gone");
    unknown->setPrizeCode("com.orvane.tovi.prize.gone");
    unknown->setCost(70);
    GiftingTableLayerController* list = GiftingTableLayerController::controller();
    TableLayer* table = list->getTableLayer();
    // The unknown one second: its row may be the known one's, reused.
    for (GiftItem* gift : {known, unknown}) {
        SCOPED_TRACE(gift->getName());
        // A list of one gift, so the same row position shows the known gift in the first round and
        // the unknown one in the second.
        stage::Array* one = stage::Array::create();
        one->addObject(gift);
        list->setPrizeArray(one);
        auto* row = dynamic_cast<TableBlockGifting*>(list->blockForRow(table, 0, 1));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getGiftItem(), gift);
        const bool isKnown = gift == known;
        EXPECT_EQ(row->getTextLabelAtIndex(0)->getString(), isKnown ? "Golden Wheel" : "");
        EXPECT_EQ(row->getTextLabelAtIndex(1)->getString(),
                  isKnown ? "Gifts unlock categories" : "");
        // The picture must be missing for the unknown prize. On a reused row this also proves that
        // the known prize's picture was taken out.
        EXPECT_EQ(row->getObjectInContainer(StyleType::ContainerLeft) != nullptr, isKnown);
        EXPECT_NE(game.screen->findText(std::to_string(gift->getCost()), row), nullptr);
        table->dequeueReusableContentWithIdentifier("TableBlockGifting");
        // Back to the reuse queue for the next case.
        table->reloadTable();
    }
}

// --- accepted gifts ---

// The prize pictures as the host downloads them: files in the writable
// directory, where the art directory stands in for it.
struct DownloadedArt {
    // The old path is saved in the initializer, before the body changes it. The body then points
    // the writable path at the first search path.
    DownloadedArt() : saved(files()->getWritablePath()) {
        files()->setWritablePath(files()->getSearchPaths().front());
    }
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test early.
    // The file utilities are shared, so a path left changed would reach the tests that run later.
    ~DownloadedArt() { files()->setWritablePath(saved); }
    static stage::FileUtils* files() { return stage::FileUtils::sharedFileUtils(); }
    std::string saved;
};

// Builds a report as the game takes it, prize id to count: {{17, 1}, {18, 2}} means one of prize
// 17 and two of prize 18. In setObject the value comes first and the key second.
stage::IntDictionary* gifts(const std::vector<std::pair<int, int>>& counts) {
    stage::IntDictionary* d = stage::IntDictionary::create();
    for (auto [id, count] : counts) d->setObject(stage::Integer::create(count), id);
    return d;
}

// False for a null node, for a node that is not a sprite, and when the placeholder's frame is not
// in the cache, so callers may pass the result of a lookup unchecked.
bool showsPlaceholder(stage::Node* node) {
    auto* sprite = dynamic_cast<stage::Sprite*>(node);
    stage::SpriteFrame* frame =
        stage::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
            StoreRows::kPrizePlaceholder);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

TEST(PrizePictures, AreSpriteFramesOrFilesTheHostHasAndAnythingElseIsThePlaceholder) {
    struct Case {
        const char* name;
        const char* asset;  // none: the prize names no picture
        bool hostHasFile;
        bool placeholder;
        bool asked;  // the host is asked about the file
    };
    // The first and third rows name the same picture and differ only in what the host answers, so
    // the answer decides and not the file on disk. The sprite frame, the path with "../" and the
    // missing name are settled without asking the host.
    const Case cases[] = {
        {"a downloaded picture", "prize_globe_small.png", true, false, true},
        {"a sprite frame", StoreRows::kPrizePlaceholder, true, true, false},
        {"a file the host does not have", "prize_globe_small.png", false, true, true},
        {"a name reaching outside the directory", "../prize_globe_small.png", true, true, false},
        {"a file that is not a picture", "atlas_game_01.plist", true, true, true},
        {"no name", nullptr, true, true, false},
    };
    MenuGame game;
    DownloadedArt art;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prize* prize = Prize::create();
        if (c.asset) prize->setAssetNameSmall(stage::String::create(c.asset));
        // The game is shared by the cases, so a file marked missing for one would otherwise stay
        // missing for the next.
        game.host.missingFiles.clear();
        if (!c.hostHasFile)
            game.host.missingFiles.insert(DownloadedArt::files()->getWritablePath() + "/" +
                                          (c.asset ? c.asset : ""));
        // Cleared just before the call, so the count of checkFileAvailable below belongs to this
        // case alone.
        game.host.clearCalls();
        stage::Node* picture = StoreRows::prizePicture(prize);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(showsPlaceholder(picture), c.placeholder);
        EXPECT_EQ(game.host.count("checkFileAvailable") > 0, c.asked);
        // The scale is checked only for a real picture; the placeholder's size is left open here.
        if (!c.placeholder) {
            EXPECT_FLOAT_EQ(picture->getScale(), StoreRows::kPrizePictureScale);
        }
    }
}

TEST(AcceptedGifts, ShowsThreeOfFiveThenOneThenAnUnknownPrizeAsThePlaceholder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> report;
        std::vector<std::string> counts;  // shown, in order
        bool andMore;
        bool placeholder;  // the first picture
    };
    // The order matters: five kinds come first and fill the three places and the "and more" line,
    // so the single kind after it shows whether the leftovers were cleared.
    const Case cases[] = {
        {"five kinds",
         {{17, 1}, {18, 2}, {19, 3}, {20, 4}, {21, 5}},
         {"x1", "x2", "x3"},
         true,
         false},
        {"one kind after five", {{18, 2}}, {"x2"}, false, false},
        {"an unknown prize", {{999, 4}}, {"x4"}, false, true},
    };
    MenuGame game;
    DownloadedArt art;
    game.host.displayNames[game.host.opponentId] = "Robin";
    // Remembers the dialog of the first report. The later ones have to fill this same object and
    // not make another.
    AcceptedGiftsConfirmationLayer* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.scene->displayAcceptedGiftsConfirmationLayer(gifts(c.report));
        game.settle();
        AcceptedGiftsConfirmationLayer* dialog = game.scene->getAcceptedGiftsConfirmationLayer();
        ASSERT_NE(dialog, nullptr);
        if (!first) first = dialog;
        EXPECT_EQ(dialog, first) << "made once, refilled";
        EXPECT_EQ(dialog->getZOrder(), GameScene::kConfirmationZ);
        EXPECT_TRUE(game.screen->isShown(dialog));
        // Goes through the places a dialog can have, not just those the report fills. After the
        // report {18, 2} only place 0 may hold a picture and a count; places 1 and 2 must be
        // empty.
        for (int i = 0; i < AcceptedGiftsConfirmationLayer::kShownAtMost; ++i) {
            stage::Node* picture =
                dialog->getChildByTag(AcceptedGiftsConfirmationLayer::kPictureTag + i);
            stage::Node* count =
                dialog->getChildByTag(AcceptedGiftsConfirmationLayer::kCountTag + i);
            const bool shown = i < static_cast<int>(c.counts.size());
            EXPECT_EQ(picture != nullptr, shown) << "picture " << i;
            // An assertion, because the count's node is read further down and would be null there.
            // Empty places leave the loop round just after it.
            ASSERT_EQ(count != nullptr, shown) << "count " << i;
            if (!shown) continue;
            const float x = AcceptedGiftsConfirmationLayer::pictureX(i);
            EXPECT_EQ(picture->getPosition(), stage::Point(x, 260));
            EXPECT_EQ(count->getPosition(), stage::Point(x, 230));
            EXPECT_EQ(game.screen->text(count), c.counts[std::size_t(i)]);
        }
        // Looked for by tag and by text, so a leftover label is noticed even if it has lost its
        // tag.
        EXPECT_EQ(dialog->getChildByTag(AcceptedGiftsConfirmationLayer::kAndMoreTag) != nullptr,
                  c.andMore);
        EXPECT_EQ(game.screen->findText("and more", dialog) != nullptr, c.andMore);
        EXPECT_EQ(
            showsPlaceholder(dialog->getChildByTag(AcceptedGiftsConfirmationLayer::kPictureTag)),
            c.placeholder);
        EXPECT_EQ(game.screen->text(dialog->getMessageLabel()), "Robin has sent you gifts");
    }
}

TEST(AcceptedGifts, CollectClosesTheDialogAndClearsTheControllersFlag) {
    MenuGame game;
    SceneController* sc = SceneController::sharedController();
    // The report comes in as JSON text with prize ids as keys and counts as values: here two of
    // prize 17 and one of prize 40.
    sc->tryShowingGiftsAcceptedConfirmationLayerAndroid("{\"17\":2,\"40\":1}");
    game.settle();
    AcceptedGiftsConfirmationLayer* dialog = game.scene->getAcceptedGiftsConfirmationLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(sc->getIsShowingAcceptedGiftsConfirmationPopup());
    EXPECT_TRUE(game.scene->isAcceptedGiftsConfirmationShowing());
    game.host.clearCalls();
    game.screen->tap(dialog->getCollectButton());
    game.settle();
    // The controller and the scene each answer for themselves whether the dialog is up, so closing
    // it has to reach both.
    EXPECT_FALSE(sc->getIsShowingAcceptedGiftsConfirmationPopup());
    EXPECT_FALSE(game.scene->isAcceptedGiftsConfirmationShowing());
    EXPECT_EQ(dialog->getParent(), game.scene) << "kept for the next report";
    EXPECT_EQ(game.screen->sounds(), std::vector<int>{40});
}

TEST(BackButton, ClosesAcceptedGiftsThenTheDialogThenTheRoundPanel) {
    MenuGame game;
    game.scene->hideCategorySelection();
    PlayerLayer* header = game.scene->getPlayerLayer();
    ASSERT_NE(header, nullptr);
    // Opens the three in the order panel, dialog, accepted gifts. The presses below must close
    // them the other way round, one for each press.
    header->toggleScoreDisplay();
    game.screen->advanceSeconds(1);
    game.scene->displaySimpleConfirmationLayer("Title", "Text");
    game.scene->displayAcceptedGiftsConfirmationLayer(gifts({{17, 1}}));
    game.settle();

    EXPECT_TRUE(game.screen->back());
    game.settle();
    EXPECT_FALSE(game.scene->isAcceptedGiftsConfirmationShowing());
    EXPECT_TRUE(game.scene->isSimpleConfirmationShowing());

    EXPECT_TRUE(game.screen->back());
    game.settle();
    EXPECT_FALSE(game.scene->isSimpleConfirmationShowing());

    // The round panel slides away; with it gone nothing is left to close.
    EXPECT_TRUE(game.screen->back());
    // The panel needs time to slide away, and only after that can the scene be asked whether
    // something is left to dismiss.
    game.screen->advanceSeconds(1);
    EXPECT_FALSE(game.scene->canDismissPopups());
}

}  // namespace

namespace {

// Compares drawn pictures with stored references, so the coins, the inventory, the opponent's name
// and the report are given fixed values: a change to one of them changes the picture.
TEST(StorePictures, ThePrizeTabAndTheAcceptedGiftsDialogLookAsTheyShould) {
    MenuGame game;
    DownloadedArt art;
    game.host.coins = 1250;
    game.host.inventory["com.orvane.tovi.prize.globe"] = 3;
    game.host.inventory["com.orvane.tovi.prize.golden_wheel"] = 5;
    SceneController::sharedController()->openIAPMenuInGame(IAPTypePrizes);
    game.screen->advanceSeconds(1);
    ASSERT_TRUE(SceneController::sharedController()->isPrizeSceneRunning());
    // Filled by the comparison and printed when it fails; both comparisons use it.
    std::string why;
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "store_prize_tab", {}, why))
        << why;

    EXPECT_TRUE(game.screen->back());
    // Gives the game scene a frame to take over from the store before the dialog is asked for on
    // it.
    game.screen->advance();
    game.host.displayNames[game.host.opponentId] = "Robin";
    // Four kinds, one more than the dialog shows, so the picture takes in three filled places as
    // well as the "and more" line.
    game.scene->displayAcceptedGiftsConfirmationLayer(gifts({{17, 2}, {18, 1}, {40, 3}, {21, 1}}));
    game.screen->advanceSeconds(1);
    EXPECT_TRUE(game.screen->matchesReference(
        game.screen->captureNode(game.scene->getAcceptedGiftsConfirmationLayer(), 2),
        "accepted_gifts_dialog", {}, why))
        << why;
}

}  // namespace
