// The power-up picker over the game and the power-ups' effects, driven by
// touches on the real scene with the real controller: what is available
// decides the buttons and the selection, Use pays or explains, and each
// power-up plays out on the keyboard and the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "content/PowerUpItemManager.h"
#include "core/ParticleSystem.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/PowerUps.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/PowerupLayer.h"
#include "screen/TileBoardLayer.h"
#include "screens/SimpleConfirmationLayer.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"

namespace {

// The tints the picker gives its buttons: grey for one that cannot be chosen, white for one that
// can.
const stage::Color3B kGrey{155, 155, 155};
const stage::Color3B kWhite{255, 255, 255};

// Each test starts with 1000 coins, more than any price here, on the phrase BIG BAD WOLF with the
// action bar up. The helpers go through real touches, so a button that is covered or disabled
// fails a test just as it would stop a player.
struct Picker : public ::testing::Test {
    GameOnScreen game;
    void SetUp() override {
        game.host.coins = 1000;
        game.useBoard("BIG BAD WOLF");
        // The Educate tests follow this value as it is set aside, replaced by 0 and handed back.
        gc()->setLastValue(500);
        game.scene->showSelection();
        game.screen->advance();
        // Drops the sounds, tracking and purchases recorded during the setup, so that tests can
        // compare whole lists and not just look for an entry.
        game.host.clearCalls();
    }
    // Null until the picker is first opened. After it closes the node is still there, scaled to 0,
    // so tests ask isPowerupLayerVisible whether it is open.
    PowerupLayer* picker() { return game.scene->getPowerupLayer(); }
    // The picker opened by the action bar's button, popped in.
    void openFromBar() {
        game.screen->tap(game.scene->getSelectionLayer()->getPowerButton());
        game.screen->advanceSeconds(0.2f);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // run on with a null picker.
        ASSERT_NE(picker(), nullptr);
        ASSERT_TRUE(game.screen->isShown(picker()));
    }
    // The guessing keyboard up after a spin, and the picker opened by its
    // power-up key.
    void openFromKeyboard() {
        // Puts the turn where a finished spin would leave it, without turning the wheel: the
        // points are handed straight to the controller, and the half second lets the keyboard
        // slide in.
        gc()->setPlayState(PlayStateWheelShown);
        gc()->pickedPointsForSpin(500);
        game.screen->advanceSeconds(0.5f);
        stage::Node* key =
            keyboard()->getKeyboardNode()->getChildByTag(KeyboardLayer::kPowerupKeyTag);
        ASSERT_NE(key, nullptr);
        game.screen->tap(key);
        game.screen->advanceSeconds(0.2f);
        ASSERT_NE(picker(), nullptr);
        ASSERT_TRUE(game.screen->isShown(picker()));
    }
    // Both taps follow each other directly: the selection is made by the first tap itself and does
    // not wait for the button's wiggle to end.
    void use(stage::ControlButton* choice) {
        game.screen->tap(choice);
        game.screen->tap(picker()->getUseButton());
    }
    KeyboardLayer* keyboard() { return game.scene->getGuessingKeyboardLayer(); }
    LetterTile* key(const std::string& letter) { return keyboard()->getLetterTileByChar(letter); }
    // Returns the letters in the order the move holds them, which the Eliminate test relies on to
    // know which key goes next. Entries that are not GuessData are passed over.
    std::vector<std::string> guessesOfType(int type) {
        std::vector<std::string> out;
        for (stage::Ref* item : *gc()->getCurrentMoveData()->getGuesses()) {
            auto* guess = dynamic_cast<GuessData*>(item);
            if (guess && static_cast<int>(guess->getGuessType()) == type)
                out.push_back(guess->getLetter());
        }
        return out;
    }
    int countSound(int id) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (int s : game.screen->sounds()) n += s == id;
        return n;
    }
};

// The picker preselects the first available power-up in the order Spin Again, Educate, Eliminate,
// Bomb. With Spin Again and Educate used, for instance, it lands on Eliminate; with all four used
// nothing is selected, and the marker and the description are empty too.
TEST_F(Picker, WhatIsAvailableDecidesTheButtonsAndTheSelection) {
    struct Case {
        const char* what;
        std::vector<PowerUpType> usedThisTurn;
        // Spin Again, Educate, Eliminate, Bomb.
        std::vector<bool> enabled;
        int selected;
    } cases[] = {
        {"all four", {}, {true, true, true, true}, PowerUpSpinAgain},
        {"spin again used", {PowerUpSpinAgain}, {false, true, true, true}, PowerUpEducate},
        {"only eliminate and bomb",
         {PowerUpSpinAgain, PowerUpEducate},
         {false, false, true, true},
         PowerUpEliminate},
        {"only bomb",
         {PowerUpSpinAgain, PowerUpEducate, PowerUpEliminate},
         {false, false, false, true},
         PowerUpBomb},
        {"none",
         {PowerUpSpinAgain, PowerUpEducate, PowerUpEliminate, PowerUpBomb},
         {false, false, false, false},
         PowerupLayer::kNoneSelected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh set for each case, as the uses counted by addPowerUp would otherwise pile up
        // from case to case.
        gc()->setPowerUps(PowerUps::powerups());
        for (PowerUpType t : c.usedThisTurn) gc()->getPowerUps()->addPowerUp(t);
        game.scene->showSelection();
        openFromBar();
        PowerupLayer* p = picker();
        // The picker takes the type codes as int.
        const int order[] = {PowerUpSpinAgain, PowerUpEducate, PowerUpEliminate, PowerUpBomb};
        // A button's state, its tint and its price label go together: a power-up that cannot be
        // chosen shows no price.
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            stage::ControlButton* button = p->buttonForType(order[i]);
            EXPECT_EQ(button->isEnabled(), c.enabled[i]);
            EXPECT_EQ(button->getColor(), c.enabled[i] ? kWhite : kGrey);
            EXPECT_EQ(p->costLabelForType(order[i])->isVisible(), c.enabled[i]);
        }
        EXPECT_EQ(p->getPowerSelected(), c.selected);
        if (c.selected == PowerupLayer::kNoneSelected) {
            EXPECT_FALSE(p->getSelectedSprite()->isVisible());
            EXPECT_EQ(p->getDescriptionLabel()->getString(), "");
            // Use with nothing selected does nothing.
            game.host.clearCalls();
            game.screen->tap(p->getUseButton());
            EXPECT_TRUE(game.screen->isShown(p));
            EXPECT_TRUE(game.screen->tracking().empty());
        } else {
            EXPECT_TRUE(p->getSelectedSprite()->isVisible());
            EXPECT_EQ(p->getSelectedSprite()->getPosition(),
                      p->buttonForType(c.selected)->getPosition());
            EXPECT_NE(p->getDescriptionLabel()->getString(), "");
        }
        // A disabled button takes no selection.
        if (!c.enabled[0]) {
            game.screen->tap(p->getSpinAgainButton());
            EXPECT_EQ(p->getPowerSelected(), c.selected);
        }
        // Closes the picker and waits for it to go, so that the next case can reach the action
        // bar's button again.
        game.screen->tap(p->getCancelButton());
        game.screen->advanceSeconds(0.2f);
        EXPECT_FALSE(game.scene->isPowerupLayerVisible());
    }
}

TEST_F(Picker, OpensOverTheScreenWithPricesAndTheCoinsAndTakesEveryTouch) {
    openFromBar();
    PowerupLayer* p = picker();
    EXPECT_EQ(p, game.scene->getChildByTag(GameScene::kPowerupTag));
    EXPECT_EQ(p->getZOrder(), GameScene::kPowerupZ);
    EXPECT_FLOAT_EQ(p->getPositionY(), 44);
    EXPECT_FLOAT_EQ(p->getScale(), 1);
    EXPECT_EQ(game.scene->getOriginPowerupMenu(), PowerupOriginActionBar);
    // The whole list is compared: opening plays this one sound and nothing else.
    EXPECT_EQ(game.screen->sounds(), (std::vector<int>{65}));
    // The 1000 coins come from the setup; opening the picker costs nothing.
    EXPECT_EQ(game.screen->text(p->getCurrentPlayerCoinsLabel()), "1000");
    struct Price {
        int type;
        const char* text;
    } prices[] = {{PowerUpSpinAgain, "20"},
                  {PowerUpEducate, "40"},
                  {PowerUpEliminate, "30"},
                  {PowerUpBomb, "50"}};
    for (const Price& price : prices)
        EXPECT_EQ(p->costLabelForType(price.type)->getString(), price.text) << price.type;
    // Nothing under the picker gets a touch: the wheel stays away.
    game.screen->tap(game.scene->getSelectionLayer()->getSpinButton());
    // The tap landed on the spin button's place, yet the turn has not moved on, so the picker
    // swallowed it.
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_FALSE(game.scene->hasSpinnerLayer());
}

// The store button goes off as soon as the picker opens and comes back only when the closing
// animation has ended, not at the tap on Cancel. In between, a touch there must not open the store
// over a picker that is still leaving.
TEST_F(Picker, TheCoinStoreButtonIsOffWhileThePickerIsOpen) {
    stage::ControlButton* plus = game.scene->getCurrencyLayer()->getPurchaseButton();
    ASSERT_TRUE(plus->isTouchEnabled());
    openFromBar();
    EXPECT_FALSE(plus->isTouchEnabled());
    game.host.clearCalls();
    game.screen->tap(picker()->getCancelButton());
    EXPECT_EQ(game.screen->sounds(), (std::vector<int>{41}));
    EXPECT_FALSE(plus->isTouchEnabled()) << "until the picker is gone";
    game.screen->advanceSeconds(0.2f);
    EXPECT_FALSE(game.scene->isPowerupLayerVisible());
    // Closing shrinks the picker to nothing but leaves it in the scene, so the pointer is still
    // good here.
    EXPECT_FLOAT_EQ(picker()->getScale(), 0);
    EXPECT_TRUE(plus->isTouchEnabled());
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction) << "cancel changes nothing";
    EXPECT_TRUE(game.screen->purchases().empty());
}

// Back has the same result as Cancel: the turn stays at choosing an action and the bar is shown.
// It must not reach the game scene below, which would leave the game.
TEST_F(Picker, TheBackButtonClosesThePickerAndNothingElse) {
    openFromBar();
    EXPECT_TRUE(game.screen->back());
    game.screen->advanceSeconds(0.2f);
    EXPECT_FALSE(game.scene->isPowerupLayerVisible());
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_TRUE(game.screen->isShown(game.scene->getSelectionLayer()));
}

// Uses plain TEST because each case needs a screen of its own height: 1008 pixels for the tall one
// and 832 for the short one. The picker's offset is 44 on the first and 0 on the second.
TEST(PowerupPlace, ThePickerSitsHigherOnTheTallScreen) {
    struct Case {
        bool tall;
        float y;
    } cases[] = {{true, 44}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tall ? "tall" : "short");
        GameOnScreen game({{640, c.tall ? 1008.0f : 832.0f}, c.tall});
        game.host.coins = 100;
        game.useBoard("BIG BAD WOLF");
        game.scene->showSelection();
        game.scene->displayPowerupLayer(PowerupOriginActionBar);
        game.screen->advanceSeconds(0.2f);
        ASSERT_NE(game.scene->getPowerupLayer(), nullptr);
        EXPECT_FLOAT_EQ(game.scene->getPowerupLayer()->getPositionY(), c.y);
        // The Use button is where a finger finds it on either screen.
        game.host.clearCalls();
        // Spin Again is preselected and its price of 20 is within the 100 coins, so a tap that
        // hits the button buys it and closes the picker. A button drawn in one place and touched
        // in another would leave it open.
        game.screen->tap(game.scene->getPowerupLayer()->getUseButton());
        game.screen->advanceSeconds(0.2f);
        EXPECT_FALSE(game.scene->isPowerupLayerVisible());
    }
}

// In the idle state the request to open is dropped before anything is built. The store button must
// stay on as well, because no picker will ever close to turn it on again.
TEST_F(Picker, NothingOpensBetweenActions) {
    gc()->setPlayState(PlayStateIdle);
    game.scene->displayPowerupLayer(PowerupOriginActionBar);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(game.scene->getCurrencyLayer()->getPurchaseButton()->isTouchEnabled());
}

// The bomb costs 50, so 49 coins are one short and 50 are just enough. Too few coins lead to the
// dialog and leave the purchase, the tracking and the play state alone.
TEST_F(Picker, UsePaysWhenTheCoinsCoverThePriceAndOtherwiseOffersTheStore) {
    struct Case {
        long long coins;
        bool bought;
    } cases[] = {{40, false}, {49, false}, {50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // An earlier case may have bought a bomb or left the turn elsewhere, so the power-up
        // counts, the move's record of them and the play state are all put back before the picker
        // opens.
        gc()->setPowerUps(PowerUps::powerups());
        gc()->getCurrentMoveData()->getPowerUpData()->removeAllPowerUps();
        gc()->setPlayState(PlayStateChoosingAction);
        game.host.coins = c.coins;
        game.scene->showSelection();
        openFromBar();
        // Opening made calls of its own; from here on only what Use does is recorded.
        game.host.clearCalls();
        stage::LogCapture log;
        use(picker()->getBombButton());
        EXPECT_EQ(picker()->getPowerSelected(), PowerUpBomb);
        EXPECT_EQ(game.scene->isSimpleConfirmationShowing(), !c.bought);
        EXPECT_EQ(log.contains("DO NOT HAVE ENOUGH COINS!!!! THROW POPUP TO PURCHASE"), !c.bought);
        game.screen->advanceSeconds(0.2f);
        // A purchase closes the picker, while a refusal leaves it open under the dialog.
        EXPECT_EQ(game.scene->isPowerupLayerVisible(), !c.bought);
        if (c.bought) {
            EXPECT_EQ(game.screen->purchases().size(), 1u);
            EXPECT_EQ(gc()->getPlayState(), PlayStatePlacingBombs);
            // The round is read from the controller and the power-up goes by its display name. One
            // entry in all: choosing the bomb before pressing Use tracks nothing.
            EXPECT_EQ(
                game.screen->tracking(),
                (std::vector<std::string>{"game_actions|click|powerups|round_" +
                                          std::to_string(gc()->getCurrentRound()) + "|Bomb||1|"}));
        } else {
            EXPECT_TRUE(game.screen->purchases().empty());
            EXPECT_TRUE(game.screen->tracking().empty());
            EXPECT_NE(gc()->getPlayState(), PlayStatePlacingBombs);
            // The dialog's OK leads to the coin store; the picker is still there under it.
            ASSERT_TRUE(game.scene->getSimpleConfirmationLayer()->getWithTwoButtons());
            game.host.clearCalls();
            game.screen->tap(game.scene->getSimpleConfirmationLayer()->getYesButton());
            EXPECT_EQ(game.screen->tracking(),
                      (std::vector<std::string>{
                          "game_actions|view|store||iapmenu|insufficient_coins|1|"}));
            // The coin store comes over the game; the back button brings the
            // game back with the picker still open.
            SceneController* sc = SceneController::sharedController();
            // The scene change takes a number of frames, so the test waits for the store to be
            // running before it presses back.
            ASSERT_TRUE(game.screen->advanceUntil([&] { return sc->isPrizeSceneRunning(); }, 30));
            game.screen->back();
            ASSERT_TRUE(game.screen->advanceUntil(
                [&] { return game.screen->runningScene() == game.scene; }, 30));
            game.screen->advanceSeconds(0.5f);
            // The dialog must be gone on return, or it would cover the picker and take the tap on
            // Cancel below.
            EXPECT_FALSE(game.scene->isSimpleConfirmationShowing());
            EXPECT_TRUE(game.screen->isShown(picker()));
            game.screen->tap(picker()->getCancelButton());
            game.screen->advanceSeconds(0.2f);
        }
    }
}

// The limit is checked again when Use is pressed, not only when the picker opens. The button still
// looks available here because its state was set at opening, before the extra use was counted.
TEST_F(Picker, UseRefusesAPowerUpOverItsLimitAndStaysOpen) {
    openFromBar();
    ASSERT_EQ(picker()->getPowerSelected(), PowerUpSpinAgain);
    // Spent since the picker opened.
    gc()->getPowerUps()->addPowerUp(PowerUpSpinAgain);
    stage::LogCapture log;
    game.host.clearCalls();
    game.screen->tap(picker()->getUseButton());
    EXPECT_TRUE(log.contains("EXCEEDED POWERUP LIMIT"));
    // The limit stops the purchase before any coins are spent, although the 1000 coins would cover
    // the price.
    EXPECT_TRUE(game.screen->purchases().empty());
    game.screen->advanceSeconds(0.2f);
    EXPECT_TRUE(game.scene->isPowerupLayerVisible());
}

// The notification carries no amount, so the picker has to ask for the coins again when it
// arrives. The host's amount is therefore changed first.
TEST_F(Picker, ACoinsNotificationWhileOpenShowsTheNewAmount) {
    openFromBar();
    game.host.coins = 1234;
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        "UPDATE_PLAYER_COINS_NOTIFICATION");
    EXPECT_EQ(game.screen->text(picker()->getCurrentPlayerCoinsLabel()), "1234");
}

TEST_F(Picker, SelectingWigglesAndDescribesTheBombWithTheRoundsLoss) {
    serveSampleTexts(game.host, "en", sampleContentDir());
    game.scene->removeChildByTag(GameScene::kPowerupTag, true);
    GameScene* scene = game.scene;
    // A new picker reads the texts now served.
    scene->displayPowerupLayer(PowerupOriginActionBar);
    game.screen->advanceSeconds(0.2f);
    PowerupLayer* p = scene->getPowerupLayer();
    ASSERT_NE(p, nullptr);
    game.host.clearCalls();
    game.screen->tap(p->getBombButton());
    // Choosing a power-up plays a single sound, different from the one for opening the picker.
    EXPECT_EQ(game.screen->sounds(), (std::vector<int>{40}));
    EXPECT_EQ(p->getPowerSelected(), PowerUpBomb);
    EXPECT_EQ(p->getSelectedSprite()->getPosition(), p->getBombButton()->getPosition());
    // Round 1 of the sample settings loses 300 points a bomb.
    ASSERT_EQ(gc()->getCurrentRound(), 1u);
    // The loss is put into the served text when the bomb is selected, so it follows the round at
    // that moment.
    EXPECT_EQ(p->getDescriptionLabel()->getString(),
              "Hide bombs under 3 letters: each one found costs 300 points");
    // A tenth of a second in, the button is at its widest: stretched to 1.1 across and squeezed to
    // 0.95 in height. A quarter of a second later it is back to normal.
    game.screen->advanceSeconds(0.1f);
    EXPECT_NEAR(p->getBombButton()->getScaleX(), 1.1f, 0.01f);
    EXPECT_NEAR(p->getBombButton()->getScaleY(), 0.95f, 0.01f);
    game.screen->advanceSeconds(0.25f);
    EXPECT_FLOAT_EQ(p->getBombButton()->getScaleX(), 1);
    // A round the settings do not know loses 0.
    gc()->setCurrentRound(7);
    // Moves the selection off the bomb first, so that the next tap selects it anew and builds the
    // description for the changed round.
    game.screen->tap(p->getEliminateButton());
    game.screen->tap(p->getBombButton());
    EXPECT_EQ(p->getDescriptionLabel()->getString(),
              "Hide bombs under 3 letters: each one found costs 0 points");
    gc()->setCurrentRound(1);
}

// Restores the sample power-up items when the test ends.
struct ItemsRemoved {
    InProcessHost& host;
    // A copy of the full list, made in the initialiser before the constructor's body erases
    // anything.
    std::vector<HostVantorItem> kept;
    ItemsRemoved(InProcessHost& h, const std::string& part) : host(h), kept(*h.powerUpItems) {
        auto& items = *host.powerUpItems;
        for (auto it = items.begin(); it != items.end();) {
            // erase returns the item after the removed one, so the iterator steps forward by
            // itself only when an item is kept. Stepping after an erase as well would skip an
            // item.
            it = it->code.find(part) != std::string::npos ? items.erase(it) : it + 1;
        }
        // The reset follows the change to the list, here and in the destructor, so that the
        // manager does not go on with items it read earlier.
        PowerUpItemManager::sharedManager()->reset();
    }
    ~ItemsRemoved() {
        // The list goes back before the manager is reset; in the other order the manager could
        // pick up the shortened list again.
        host.powerUpItems = kept;
        PowerUpItemManager::sharedManager()->reset();
    }
};

TEST_F(Picker, APowerUpTheStoreDoesNotSellStaysDisabledWithoutAPrice) {
    // Must come before the picker opens, since that is when prices and buttons are set, and must
    // have a name so that it lasts to the end of the test.
    ItemsRemoved noBomb(game.host, "bomb");
    // With these three used up the bomb is the only one left within its limit. If it were for sale
    // it would be preselected, as in the case with only the bomb left above.
    gc()->getPowerUps()->addPowerUp(PowerUpSpinAgain);
    gc()->getPowerUps()->addPowerUp(PowerUpEducate);
    gc()->getPowerUps()->addPowerUp(PowerUpEliminate);
    openFromBar();
    PowerupLayer* p = picker();
    EXPECT_FALSE(p->getBombButton()->isEnabled());
    EXPECT_EQ(p->getBombButton()->getColor(), kGrey);
    EXPECT_FALSE(p->getBombCostLabel()->isVisible());
    EXPECT_EQ(p->getBombCostLabel()->getString(), "");
    EXPECT_EQ(p->getPowerSelected(), PowerupLayer::kNoneSelected)
        << "within its limit, but not for sale";
    game.host.clearCalls();
    game.screen->tap(p->getUseButton());
    EXPECT_TRUE(game.screen->purchases().empty());
}

// The bomb is offered while three keys can take a bomb: not played, not
// eliminated and without a bomb of this player's from an earlier turn.
TEST_F(Picker, TheBombIsOfferedOnlyWhileThreeKeysCanTakeOne) {
    struct Case {
        const char* what;
        std::vector<std::string> unplayed;  // every other consonant is played
        std::vector<std::string> ownBombs, eliminated;
        bool offered;
    } cases[] = {
        {"three keys", {"T", "S", "N"}, {}, {}, true},
        {"two keys", {"T", "S"}, {}, {}, false},
        {"an earlier bomb on one of three", {"T", "S", "N"}, {"N"}, {}, false},
        {"an eliminated one of four", {"T", "S", "N", "R"}, {}, {"R"}, true},
        {"an eliminated one of three", {"T", "S", "N"}, {}, {"N"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything that can take a key away is cleared for each case: used power-ups, bombs,
        // eliminated letters, guesses and the board itself.
        gc()->setPowerUps(PowerUps::powerups());
        gc()->setPowerUpInfo(PowerUpInfo::info());
        gc()->getCurrentMoveData()->getGuesses()->removeAllObjects();
        gc()->getCurrentMoveData()->getPowerUpData()->removeAllPowerUps();
        game.useBoard("BIG BAD WOLF");
        // Plays each consonant the case does not list as unplayed. The board's record and the key
        // on the screen are changed together, as they are in a real guess.
        for (const std::string& l : LetterRules::consonants()) {
            if (std::find(c.unplayed.begin(), c.unplayed.end(), l) != c.unplayed.end()) continue;
            gc()->getTileBoard()->markLetterUsed(l);
            game.scene->disableKeyboardLetter(l);
        }
        for (const std::string& l : c.ownBombs) {
            // Bombs from earlier turns are kept in the power-up info and not in this move, so the
            // letter is entered there as well as marked on the key.
            gc()->getPowerUpInfo()->addOpponentBombTile(l);
            game.scene->setBombOnLetter(l);
        }
        for (const std::string& l : c.eliminated) {
            gc()->getPowerUpInfo()->addEliminatedTile(l);
            game.scene->disableKeyboardLetter(l);
        }
        gc()->setPlayState(PlayStateChoosingAction);
        game.scene->showSelection();
        game.screen->advance();
        openFromBar();
        PowerupLayer* p = picker();
        EXPECT_EQ(p->getBombButton()->isEnabled(), c.offered);
        EXPECT_EQ(p->getBombButton()->getColor(), c.offered ? kWhite : kGrey);
        // Tapped in every case: where the bomb is not offered, the tap must leave the selection as
        // it was.
        game.screen->tap(p->getBombButton());
        EXPECT_EQ(p->getPowerSelected() == PowerUpBomb, c.offered);
        if (c.offered) {
            // Every bomb finds a key and the turn goes back to the bar.
            game.screen->tap(p->getUseButton());
            EXPECT_EQ(gc()->getPlayState(), PlayStatePlacingBombs);
            game.screen->advanceSeconds(0.6f);
            // In the case with four letters the R is also tapped, but its key is disabled and it
            // takes no bomb, so the count is still three.
            for (const std::string& l : c.unplayed) game.screen->tap(key(l));
            EXPECT_EQ(guessesOfType(GuessBomb).size(), 3u);
            // Long enough for the one second pause after the last bomb and the half second in
            // which the bar slides in.
            game.screen->advanceSeconds(1.6f);
            EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
        } else {
            game.screen->tap(p->getCancelButton());
            game.screen->advanceSeconds(0.2f);
        }
    }
}

// --- the effects ---

TEST_F(Picker, BombsAreMarkedOnTheKeysAndTheTurnGoesOnWhereItCameFrom) {
    struct Case {
        const char* what;
        int origin;
    } cases[] = {{"from the bar", PowerupOriginActionBar},
                 {"from the keyboard", PowerupOriginKeyboard},
                 // A restored turn with bombs still to place: the bar is up.
                 {"no origin", PowerupOriginNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The origin decides how the turn continues after the third bomb: from the keyboard the
        // player guesses straight away, otherwise the action bar returns.
        const bool fromKeyboard = c.origin == PowerupOriginKeyboard;
        gc()->setPowerUps(PowerUps::powerups());
        gc()->getCurrentMoveData()->getGuesses()->removeAllObjects();
        gc()->getCurrentMoveData()->getPowerUpData()->removeAllPowerUps();
        // Takes the bombs of the previous case off the keys, so that T, S and B can take one
        // again.
        game.scene->resetKeyboard();
        gc()->setPlayState(PlayStateChoosingAction);
        game.scene->showSelection();
        if (c.origin == PowerupOriginNone) {
            // Goes round the picker, which would set an origin, and starts the bombs directly on
            // the controller.
            game.scene->setOriginPowerupMenu(PowerupOriginNone);
            gc()->usePowerBomb();
        } else {
            if (fromKeyboard) {
                openFromKeyboard();
            } else {
                openFromBar();
            }
            use(picker()->getBombButton());
        }
        EXPECT_EQ(gc()->getPlayState(), PlayStatePlacingBombs);
        game.screen->advanceSeconds(0.6f);
        ASSERT_TRUE(game.screen->isShown(keyboard()));
        auto* powerKey = dynamic_cast<stage::Control*>(
            keyboard()->getKeyboardNode()->getChildByTag(KeyboardLayer::kPowerupKeyTag));
        ASSERT_NE(powerKey, nullptr);
        // No second power-up can be opened while bombs are being placed. The key comes back with
        // the third bomb.
        EXPECT_FALSE(powerKey->isEnabled());
        game.host.clearCalls();
        // B is in the phrase while T and S are not; a bomb can go on either kind of letter.
        for (const char* letter : {"T", "S", "B"}) game.screen->tap(key(letter));
        for (const char* letter : {"T", "S", "B"}) {
            EXPECT_TRUE(key(letter)->getHasBomb()) << letter;
            EXPECT_NE(key(letter)->getChildByTag(LetterTile::kBombTag), nullptr) << letter;
        }
        EXPECT_EQ(guessesOfType(GuessBomb), (std::vector<std::string>{"T", "S", "B"}));
        EXPECT_EQ(countSound(64), 3);
        EXPECT_TRUE(powerKey->isEnabled());
        if (fromKeyboard) {
            EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant) << "guessing at once";
            EXPECT_EQ(game.scene->getOriginPowerupMenu(), PowerupOriginNone);
        } else {
            // The state is idle between the last bomb and the bar's arrival, so no action can be
            // started in the gap.
            EXPECT_EQ(gc()->getPlayState(), PlayStateIdle);
            // Just short of the one second pause, so the bar must not have begun to show.
            game.screen->advanceSeconds(0.95f);
            EXPECT_FALSE(game.scene->getSelectionLayer()->isVisible());
            game.screen->advanceSeconds(0.6f);  // 1 s, then the bar's half second
            EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
            EXPECT_TRUE(game.screen->isShown(game.scene->getSelectionLayer()));
        }
    }
}

// The spin's 500 is put in the scene's holder and the last value set to 0 while the letter is
// revealed, which is why its tiles score nothing. Half a second after the last tile the 500
// returns and the holder is emptied.
TEST_F(Picker, EducateRevealsALetterWorthNothingAndGivesTheSpinBack) {
    const int before = gc()->getCurrentUserScoreForCurrentRound();
    openFromKeyboard();
    ASSERT_EQ(gc()->getLastValue(), 500);
    game.host.clearCalls();
    use(picker()->getCorrectButton());
    const std::vector<std::string> educated = guessesOfType(GuessEducate);
    // The letter is picked by the game, so the test reads it from the move and does not assume
    // one.
    ASSERT_EQ(educated.size(), 1u);
    const std::string& letter = educated[0];
    EXPECT_EQ(gc()->getPlayState(), PlayStateEducateChoosing);
    EXPECT_EQ(game.scene->getLastValueHolder(), 500);
    EXPECT_EQ(gc()->getLastValue(), 0);
    EXPECT_EQ(countSound(62), 1);
    EXPECT_FALSE(key(letter)->isEnabled());
    // Every tile of the letter turns, one a second, and scores nothing.
    const int tiles = game.scene->getBoardLayer()->getCountOfLetter(letter);
    ASSERT_GE(tiles, 1);
    // For B, which has two tiles, this is 2.4 s: both have turned, but the value comes back only
    // at 2.5 s.
    game.screen->advanceSeconds(static_cast<float>(tiles) + 0.4f);
    EXPECT_TRUE(gc()->getTileBoard()->isLetterUsed(letter));
    EXPECT_EQ(gc()->getCurrentUserScoreForCurrentRound(), before);
    auto* guess = static_cast<GuessData*>(gc()->getCurrentMoveData()->getGuesses()->lastObject());
    EXPECT_EQ(guess->getSpinValue(), 0);
    EXPECT_EQ(gc()->getLastValue(), 0) << "not yet back";
    // Passes the half second after the last tile, at 2.6 s for B.
    game.screen->advanceSeconds(0.2f);
    EXPECT_EQ(gc()->getLastValue(), 500);
    EXPECT_EQ(game.scene->getLastValueHolder(), 0);
    EXPECT_TRUE(game.scene->getMessageNode()->isVisible()) << "the spin value again";
    // Time for the keyboard to slide back in; guessing is open again only after that.
    game.screen->advanceSeconds(0.6f);
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
    EXPECT_TRUE(game.screen->isShown(keyboard()));
    // The next consonant scores the spin again.
    game.screen->tap(key("L") == key(letter) ? key("W") : key("L"));
    EXPECT_GT(gc()->getCurrentUserScoreForCurrentRound(), before);
}

TEST_F(Picker, AKeyPressedWhileTheKeyboardComesBackAfterEducateIsNotASecondEducate) {
    openFromKeyboard();
    use(picker()->getCorrectButton());
    ASSERT_EQ(guessesOfType(GuessEducate).size(), 1u);
    const std::string letter = guessesOfType(GuessEducate)[0];
    const int tiles = game.scene->getBoardLayer()->getCountOfLetter(letter);
    // The spin is back and the keyboard is sliding in.
    game.screen->advanceSeconds(static_cast<float>(tiles) + 0.5f + 0.3f);
    ASSERT_EQ(gc()->getLastValue(), 500);
    EXPECT_EQ(gc()->getPlayState(), PlayStateIdle);
    const std::string other = letter == "L" ? "W" : "L";
    // Calls the controller directly, so the press arrives whatever the sliding keyboard does with
    // touches. The idle state has to turn it away; were the state still educating, the key would
    // count as a second free letter.
    gc()->pressedKey(key(other));
    EXPECT_EQ(guessesOfType(GuessEducate).size(), 1u);
    EXPECT_TRUE(key(other)->isEnabled());
    game.screen->advanceSeconds(0.3f);
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
}

TEST_F(Picker, EducateOnTheLastConsonantSpendsTheSpinAndReturnsToTheBar) {
    // Only B is left to guess: everything else was used.
    for (const char* c : {"C", "D", "F", "G", "H", "J", "K", "L", "M", "N",
                          "P", "Q", "R", "S", "T", "V", "W", "X", "Y", "Z"}) {
        gc()->getTileBoard()->markLetterUsed(c);
        game.scene->disableKeyboardLetter(c);
    }
    openFromKeyboard();
    use(picker()->getCorrectButton());
    EXPECT_EQ(guessesOfType(GuessEducate), (std::vector<std::string>{"B"}));
    game.screen->advanceSeconds(2.6f);  // two tiles, then half a second
    // With no consonant left there is nothing to guess with the spin, so it is not handed back.
    // The move gets -99 as its last spin value, and the spin button goes off too.
    EXPECT_EQ(gc()->getCurrentMoveData()->getLastSpinValue(), -99);
    EXPECT_FALSE(game.scene->getSelectionLayer()->getSpinButton()->isEnabled());
    game.screen->advanceSeconds(0.5f);
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_TRUE(game.screen->isShown(game.scene->getSelectionLayer()));
}

TEST_F(Picker, AnEducatedLetterThatWinsTheRoundBringsNothingBack) {
    // Every letter but B is up: educating B solves the phrase.
    TileBoard* board = gc()->getTileBoard();
    for (std::size_t i = 0; i < board->tileCount(); ++i) {
        TilePiece* t = board->tileAt(i);
        if (t->getLetter() == "B") continue;
        // Both flags are set, so that each of these tiles counts as solved and only the two B
        // tiles are still open.
        t->setIsDisplayed(true);
        t->setIsCorrect(true);
    }
    // The other consonants of the phrase. Left unmarked, one of them could be chosen by Educate in
    // place of B and the round would not be won.
    for (const char* c : {"G", "D", "W", "L", "F"}) {
        board->markLetterUsed(c);
        game.scene->disableKeyboardLetter(c);
    }
    // The tiles were changed in the model only; this brings the board on the screen into line with
    // it.
    game.scene->refreshTileBoardFaceUp();
    openFromKeyboard();
    game.host.clearCalls();
    use(picker()->getCorrectButton());
    // The round is won and its move sent at once.
    ASSERT_EQ(game.screen->sentMoves().size(), 1u);
    EXPECT_NE(game.screen->sentMoves()[0].data.find("\"B\""), std::string::npos)
        << game.screen->sentMoves()[0].data;
    // Longer than the 3 s or so that two tiles, the pause and the sliding keyboard would take. A
    // hand-back still waiting on a timer would show up by now.
    game.screen->advanceSeconds(4.0f);
    EXPECT_NE(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_NE(gc()->getPlayState(), PlayStateGuessingConsonant);
    EXPECT_FALSE(game.screen->isShown(game.scene->getSelectionLayer()));
    EXPECT_NE(gc()->getLastValue(), 500) << "the spin is not handed back after a win";
}

// The extra spin and the extra letter slot must go together, or the player would have a guess with
// no place to show it. Both counts are compared with those taken before, not with fixed numbers.
TEST_F(Picker, SpinAgainAddsASpinAndASlotForItsLetter) {
    const int spins = gc()->getMaxSpins();
    const std::size_t slots = game.scene->getCurrencyLayer()->getGuessNode()->getChildrenCount();
    openFromBar();
    game.host.clearCalls();
    use(picker()->getSpinAgainButton());
    EXPECT_EQ(gc()->getMaxSpins(), spins + 1);
    EXPECT_EQ(game.scene->getCurrencyLayer()->getGuessNode()->getChildrenCount(), slots + 1);
    EXPECT_EQ(game.screen->purchases().size(), 1u);
    EXPECT_EQ(countSound(69), 1);
    EXPECT_EQ(game.screen->tracking(),
              (std::vector<std::string>{"game_actions|click|powerups|round_1|Spin Again||1|"}));
    // Unlike the bombs, this power-up needs nothing more from the player: the picker closes and
    // the turn stays at the action bar.
    game.screen->advanceSeconds(0.2f);
    EXPECT_FALSE(game.scene->isPowerupLayerVisible());
    // Used up for this turn: the next opening has it greyed.
    openFromBar();
    EXPECT_FALSE(picker()->getSpinAgainButton()->isEnabled());
    EXPECT_EQ(picker()->getPowerSelected(), PowerUpEducate);
}

// From the bar the first letter waits half a second longer, 1.1 s and not 0.6 s, because the
// keyboard has to come up first. The rest follow at half second steps in both cases.
TEST_F(Picker, EliminateStrikesWrongLettersHalfASecondApart) {
    struct Case {
        bool fromKeyboard;
        float firstWait;
    } cases[] = {{true, 0.6f}, {false, 1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromKeyboard ? "from the keyboard" : "from the bar");
        gc()->setPowerUps(PowerUps::powerups());
        gc()->getCurrentMoveData()->getGuesses()->removeAllObjects();
        gc()->getCurrentMoveData()->getPowerUpData()->removeAllPowerUps();
        // A new board, so that letters struck in the first case are in play again for the second.
        game.useBoard("BIG BAD WOLF");
        gc()->setPlayState(PlayStateChoosingAction);
        game.scene->showSelection();
        if (c.fromKeyboard) {
            openFromKeyboard();
        } else {
            openFromBar();
        }
        game.host.clearCalls();
        use(picker()->getEliminateButton());
        // All three letters are in the move at once, before any key is struck. The animation only
        // shows what is already recorded.
        const std::vector<std::string> letters = guessesOfType(GuessEliminate);
        ASSERT_EQ(letters.size(), 3u);
        // Counts the chosen letters whose keys have gone off.
        auto struck = [&] {
            int n = 0;
            for (const std::string& l : letters) n += !key(l)->isEnabled();
            return n;
        };
        // Each letter at firstWait + 0.5 i, in the order the move has them.
        const float checks[] = {c.firstWait - 0.05f, c.firstWait + 0.05f, c.firstWait + 0.55f,
                                c.firstWait + 1.05f};
        float at = 0;
        for (int i = 0; i < 4; ++i) {
            // Advances by the difference, since the checks are times from the start. From the
            // keyboard they are 0.55, 0.65, 1.15 and 1.65 s, which must find 0, 1, 2 and 3 keys
            // struck.
            game.screen->advanceSeconds(checks[i] - at);
            at = checks[i];
            EXPECT_EQ(struck(), i) << "at " << at << " s";
            if (i > 0) {
                // At check i the letter struck last is the one at i - 1, which holds only if the
                // keys go in the move's order.
                const std::string& struckLetter = letters[std::size_t(i - 1)];
                LetterTile* last = key(struckLetter);
                EXPECT_FALSE(last->isEnabled());
                EXPECT_TRUE(gc()->getTileBoard()->isLetterUsed(struckLetter));
                bool burst = false;
                for (stage::Node* child : last->getChildren())
                    burst |= dynamic_cast<stage::ParticleSystem*>(child) != nullptr;
                EXPECT_TRUE(burst) << "particles on " << struckLetter;
            }
        }
        EXPECT_EQ(countSound(61), 3);
        EXPECT_TRUE(game.screen->isShown(keyboard()));
        if (!c.fromKeyboard) {
            // Then the bar slides in, half a second after the last letter.
            game.screen->advanceSeconds(0.5f);
            // 0.55 s after the last letter the bar is on its way and the state is still idle;
            // another half second completes it.
            EXPECT_EQ(gc()->getPlayState(), PlayStateIdle);
            game.screen->advanceSeconds(0.5f);
            EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
            EXPECT_TRUE(game.screen->isShown(game.scene->getSelectionLayer()));
            EXPECT_EQ(game.scene->getOriginPowerupMenu(), PowerupOriginNone);
        }
    }
}

TEST_F(Picker, ALetterWithoutAGuessingKeyIsLoggedAndSkipped) {
    openFromKeyboard();
    // Closes the picker without buying, so that the effects below can be called on the scene by
    // hand with the keyboard up.
    game.scene->getPowerupLayer()->pressedCancel();
    game.screen->advanceSeconds(0.2f);
    // A vowel has no key on the guessing keyboard.
    stage::LogCapture log;
    game.host.clearCalls();
    stage::Array* letters = stage::Array::create();
    letters->addObject(stage::String::create("A"));
    letters->addObject(stage::String::create("Z"));
    game.scene->eliminateIncorrectTiles(letters);
    // Covers the places of both letters, at 0.6 s and 1.1 s. The skipped A keeps its place in the
    // timing but plays no sound, so only one is counted.
    game.screen->advanceSeconds(1.2f);
    EXPECT_TRUE(log.containsSubstring("no guessing key for the eliminated letter A"));
    EXPECT_FALSE(key("Z")->isEnabled()) << "the next letter still goes";
    EXPECT_EQ(countSound(61), 1);

    // Set by hand because educateCorrectTile is called without a purchase, which would normally
    // bring the turn to this state.
    gc()->setPlayState(PlayStateEducateChoosing);
    game.scene->educateCorrectTile("E");
    EXPECT_TRUE(log.containsSubstring("no guessing key for the educate letter E"));
    EXPECT_TRUE(guessesOfType(GuessEducate).empty());
    // No tile turns for a letter without a key, so only the half second pause is left before the
    // spin returns. Without this path the turn would stay in the educating state.
    game.screen->advanceSeconds(0.55f);
    EXPECT_EQ(gc()->getLastValue(), 500) << "the spin comes back";
    game.screen->advanceSeconds(0.5f);
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
}

// One picture with each look of a button in it: Eliminate is used up and grey, the bomb is
// selected and described, and the others are on offer.
TEST(PowerupPicture, ThePickerOverTheBoard) {
    GameOnScreen game;
    serveSampleTexts(game.host, "en", sampleContentDir());
    game.host.coins = 150;
    game.useBoard("BIG BAD WOLF");
    gc()->getPowerUps()->addPowerUp(PowerUpEliminate);
    game.scene->showSelection();
    game.screen->advance();
    game.screen->tap(game.scene->getSelectionLayer()->getPowerButton());
    game.screen->advanceSeconds(0.3f);
    game.screen->tap(game.scene->getPowerupLayer()->getBombButton());
    // The wiggle after the tap is over within 0.35 s, so the capture shows the button at rest and
    // comes out the same each time.
    game.screen->advanceSeconds(0.4f);
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "powerup_picker"));
}

}  // namespace
