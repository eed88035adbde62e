// Reference pictures: the short screen with the action bar up, and the score
// header with its round panel open.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screen/PlayerLayer.h"

namespace {

TEST(BarPictures, ShortScreenWithTheActionBar) {
    GameOnScreen game({{640, 832}, false});
    game.useBoard("BIG BAD WOLF");
    game.scene->showSelection();
    game.screen->advanceSeconds(0.1f);
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "screen_action_bar_short"));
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
