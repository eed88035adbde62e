// Reference pictures: the short screen with the action bar up, the tall screen
// mid-round with the guessing keyboard (a whole frame at content scale 2), and
// the score header with its round panel open.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/PlayerLayer.h"

namespace {

TEST(BarPictures, ShortScreenWithTheActionBar) {
    GameOnScreen game({{640, 832}, false});
    game.useBoard("BIG BAD WOLF");
    game.scene->showSelection();
    game.screen->advanceSeconds(0.1f);
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "screen_action_bar_short"));
}

TEST(BarPictures, TallScreenMidRoundWithTheGuessingKeyboardAtContentScaleTwo) {
    GameOnScreen game({{640, 1008}, true});
    game.useBoard("BIG BAD WOLF");
    GameController* gc = GameController::sharedGame();
    gc->setPlayState(PlayStateWheelShown);
    gc->pickedPointsForSpin(700);
    game.screen->advanceSeconds(0.5f);
    game.screen->tap(game.scene->getGuessingKeyboardLayer()->getLetterTileByChar("B"));
    game.screen->advanceSeconds(3.0f);  // both B tiles turned, the bar back up
    gc->setPlayState(PlayStateWheelShown);
    gc->pickedPointsForSpin(300);
    game.screen->advanceSeconds(1.0f);  // the value's banner is down, the keys live
    ASSERT_EQ(gc->getPlayState(), PlayStateGuessingConsonant);
    ASSERT_EQ(game.screen->capture().width, 640);
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "screen_tall_mid_round"));
}

TEST(BarPictures, HeaderWithTheRoundPanelOpen) {
    GameOnScreen game;
    game.useBoard("BIG BAD WOLF");
    PlayerLayer* header = game.scene->getPlayerLayer();
    header->setPlayerName("alice");
    header->setOpponentName("Bob");
    header->setCurrentPlayerPoints(12400);
    header->setOpponentPoints(700);
    GameController::sharedGame()->setPlayState(PlayStateChoosingAction);
    header->toggleScoreDisplay();
    game.screen->advanceSeconds(0.6f);
    ASSERT_TRUE(header->getScoresDisplayed());
    EXPECT_TRUE(game.screen->matchesReference(game.screen->captureNode(header->getTopHeader(), 2),
                                              "screen_header_open"));
}

}  // namespace
