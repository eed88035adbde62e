// A touch that lands while the action bar or a keyboard is still sliding:
// the slide that came last decides what the screen ends up showing.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/GameController.h"
#include "records/MoveData.h"
#include "screen/GameControls.h"
#include "screen/GameScene.h"
#include "screen/SelectionLayer.h"

namespace {

TEST(SlideRace, CancelTappedWhileTheVowelKeyboardSlidesInLeavesTheActionBarUp) {
    // Cancel at several moments of the 0.5 s slide, and once after it.
    for (int frames : {1, 12, 20, 28, 40}) {
        SCOPED_TRACE(frames);
        GameOnScreen game;
        game.useBoard("BIG BAD WOLF");
        gc()->setCurrentRound(1);
        GameScene* scene = game.scene;
        ScreenDriver& screen = *game.screen;
        scene->scrollInSelection();
        screen.advanceSeconds(0.6f);
        ASSERT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
        const int spins = gc()->getTimesSpin();

        screen.tap(findGameControl(scene, "action_bar.buy_vowel"));
        ASSERT_EQ(gc()->getPlayState(), PlayStateBuyingVowel);
        screen.advance(frames);
        stage::Node* cancel = findGameControl(scene, "keyboard.cancel");
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(gameControlTakesTouches(scene, cancel)) << "Cancel is live during the slide";
        screen.tap(screen.worldCentre(cancel));
        // Never on the way: the keyboard back or a letter to guess without a
        // spin (a key pressed then would count as a guess).
        bool guessing = false, keyboardBack = false;
        for (int f = 0; f < 90; ++f) {
            screen.advance();
            guessing = guessing || gc()->getPlayState() == PlayStateGuessingConsonant;
            keyboardBack =
                keyboardBack || scene->getKeyboardNode()->getPosition() == scene->shownPosition();
        }
        EXPECT_FALSE(guessing);
        EXPECT_FALSE(keyboardBack);
        EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction) << "back to the action bar";
        EXPECT_TRUE(screen.isShown(scene->getSelectionLayer()));
        EXPECT_EQ(scene->getSelectionLayer()->getPosition(), scene->shownPosition());
        EXPECT_EQ(scene->getKeyboardNode()->getPosition(), scene->parkedPosition())
            << "the keyboard stays parked";
        EXPECT_EQ(gc()->getTimesSpin(), spins) << "no spin used";
    }
}

TEST(SlideRace, AVowelKeyTappedWhileTheCancelledKeyboardSlidesAwayBuysNothing) {
    // A vowel on the board and one that is not, at moments of the slide out
    // while the key is still on screen.
    for (const char* vowel : {"A", "E"}) {
        for (int frames : {1, 4, 7}) {
            SCOPED_TRACE(std::string(vowel) + " after " + std::to_string(frames) + " frames");
            GameOnScreen game;
            game.host.coins = 1000;
            game.host.prices = {{"A", 250}, {"E", 250}};
            game.useBoard("BIG BAD WOLF");
            gc()->setCurrentRound(1);
            GameScene* scene = game.scene;
            ScreenDriver& screen = *game.screen;
            scene->scrollInSelection();
            screen.advanceSeconds(0.6f);
            screen.tap(findGameControl(scene, "action_bar.buy_vowel"));
            screen.advanceSeconds(0.6f);
            const long long coins = game.host.coins;
            const std::size_t guesses = gc()->getCurrentMoveData()->getGuesses()->count();

            screen.tap(screen.worldCentre(findGameControl(scene, "keyboard.cancel")));
            screen.advance(frames);
            stage::Node* key = findGameControl(scene, std::string("keyboard.key_") + vowel);
            ASSERT_NE(key, nullptr);
            ASSERT_TRUE(screen.isShown(key));
            ASSERT_GT(screen.worldCentre(key).y, 0) << "the key is still on screen";
            screen.tap(screen.worldCentre(key));

            // The bar comes up and stays: no guess plays out behind it.
            ASSERT_TRUE(screen.advanceUntil(
                [&] { return gc()->getPlayState() == PlayStateChoosingAction; }, 60));
            bool left = false;
            for (int f = 0; f < 180; ++f) {
                screen.advance();
                left = left || gc()->getPlayState() != PlayStateChoosingAction;
            }
            EXPECT_FALSE(left) << "the action bar was taken away again";
            EXPECT_EQ(scene->getSelectionLayer()->getPosition(), scene->shownPosition());
            EXPECT_EQ(game.host.coins, coins) << "nothing bought";
            EXPECT_EQ(gc()->getCurrentMoveData()->getGuesses()->count(), guesses)
                << "no guess joins the move";
        }
    }
}

}  // namespace
