// The game screen on the placeholder art:
//   screenshot --scene game:guessing --frames 40   (the value banner down)
//   screenshot --scene game:bigletter --frames 20
//   screenshot --scene game:reveal --frames 80     (two tiles mid-reveal)
//   screenshot --scene game:typing                 (a custom phrase being typed)
//   screenshot --scene game:solving --frames 10    (three letters typed)
//   screenshot --scene game:solved --frames 40     (every tile typed, the footer up)
// with --frame 640x832 --design 320x416 for the short screen and --scale 1
// for content scale 1.
#include <string>
#include <vector>

#include "DemoScenes.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"
#include "screen/TileBoardLayer.h"

namespace {

TileBoard* board(const std::string& answer, const std::string& shown) {
    TileBoard* b = TileBoard::board();
    stage::Array* tiles = stage::Array::create();
    TileBoard::cutAnswerIntoTiles(answer, tiles);
    b->setTiles(tiles);
    for (std::size_t i = 0; i < b->tileCount(); ++i) {
        TilePiece* t = b->tileAt(i);
        if (shown.find(t->getLetter()) != std::string::npos) t->setIsDisplayed(true);
    }
    return b;
}

GameScene* sceneWith(const std::string& answer, const std::string& shown, int value) {
    GameController* gc = GameController::sharedGame();
    gc->setIsNewRound(false);
    gc->setLastValue(value);
    GameScene* scene = GameScene::create();
    TileBoard* b = board(answer, shown);
    gc->setTileBoard(b);
    scene->loadWithBoard(b);
    return scene;
}

stage::Scene* guessing() {
    GameScene* scene = sceneWith("BIG BAD WOLF", "BO", 700);
    scene->setToGuessingStateAfterGotPoints();
    return scene;
}

stage::Scene* bigLetter() {
    GameScene* scene = sceneWith("BIG BAD WOLF", "B", 1500);
    GameController::sharedGame()->setPlayState(PlayStateGuessingConsonant);
    scene->guessingWithKey(LetterTile::letterWithValue("W"));
    return scene;
}

stage::Scene* reveal() {
    GameScene* scene = sceneWith("HAPPY BIRTHDAY TO YOU", "A", 500);
    GameController::sharedGame()->setPlayState(PlayStateGuessingConsonant);
    for (std::size_t i = 0; i < scene->getBoardLayer()->getTileBoard()->tileCount(); ++i) {
        TilePiece* t = scene->getBoardLayer()->getTileBoard()->tileAt(i);
        if (t->getLetter() == "P") t->setIsDisplayed(true);
    }
    scene->guessingWithKey(LetterTile::letterWithValue("P"));
    return scene;
}

stage::Scene* typing() {
    GameScene* scene = sceneWith("MY OWN PHRASE", "", 0);
    scene->refreshTileBoardFaceUp();
    return scene;
}

// The solving keyboard from the bar's slider, `keys` typed.
stage::Scene* solvingWith(const std::vector<std::string>& keys) {
    GameScene* scene = sceneWith("DON'T GO, BO!", "O'!,", 0);
    GameController::sharedGame()->setPlayState(PlayStateSolving);
    scene->solvePuzzleInstant(true);
    for (const std::string& key : keys) scene->solvingWithKey(LetterTile::letterWithValue(key));
    return scene;
}

stage::Scene* solving() {
    return solvingWith({"D", "N", "X"});
}

stage::Scene* solved() {
    return solvingWith({"D", "N", "T", "G", "B"});
}

const bool registered = [] {
    demo::registerScene("game:solving", solving);
    demo::registerScene("game:solved", solved);
    demo::registerScene("game:typing", typing);
    demo::registerScene("game:guessing", guessing);
    demo::registerScene("game:bigletter", bigLetter);
    demo::registerScene("game:reveal", reveal);
    return true;
}();

}  // namespace
