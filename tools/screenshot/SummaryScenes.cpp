// The end of a round on the placeholder art:
//   screenshot --scene game:won --frames 30        (message, particles, buster)
//   screenshot --scene game:summary --frames 120   (the round summary, counted up)
#include "DemoScenes.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"

namespace {

GameScene* wonScene() {
    GameController* gc = GameController::sharedGame();
    gc->setIsNewRound(false);
    gc->setInTutorial(false);
    gc->setCurrentRound(2);
    Scoreboard* board = Scoreboard::scoreboard(3);
    Roundscore* first = board->getRoundscoreForRoundNumber(1);
    first->setCurrentUserPoints(1200);
    first->setWinner(RoundWinnerCurrentUser);
    Roundscore* second = board->getRoundscoreForRoundNumber(2);
    second->setCurrentUserPoints(2500);
    second->setOpponentPoints(0);
    second->setWouldBeOpponentPoints(800);
    second->setWinner(RoundWinnerCurrentUser);
    board->addPointsToCurrentUserTotal(3700);
    gc->setScoreboard(board);
    GameScene* scene = GameScene::create();
    // The summary's totals and meter belong to the running game scene.
    SceneController::sharedController()->setGameScene(scene);
    TileBoard* tiles = TileBoard::board();
    stage::Array* list = stage::Array::create();
    TileBoard::cutAnswerIntoTiles("WELL DONE", list);
    tiles->setTiles(list);
    tiles->markSolved();
    gc->setTileBoard(tiles);
    scene->loadWithBoard(tiles);
    return scene;
}

stage::Scene* won() {
    GameScene* scene = wonScene();
    scene->showWinRound();
    return scene;
}

stage::Scene* summary() {
    GameScene* scene = wonScene();
    scene->showSummaryWithType(SummaryPlayerWonRound);
    return scene;
}

const bool registered = [] {
    demo::registerScene("game:won", won);
    demo::registerScene("game:summary", summary);
    return true;
}();

}  // namespace
