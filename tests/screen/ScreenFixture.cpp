/*
 * Opens a game on a driven screen and reads its tile board back as text. GameOnScreen starts the
 * driver, has the shared GameController open a game and keeps the scene that results; useBoard
 * then replaces the board in both controller and scene. The driver must be up before the
 * controller is used, and useBoard needs the scene the constructor found. boardPicture and cellAt
 * work on the layer's child nodes, going by their positions.
 */
#include "ScreenFixture.h"

#include <cmath>
#include <utility>

#include "base/Value.h"
#include "content/Phrase.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "screen/GameScene.h"
#include "screen/TileBoardLayer.h"

GameController* gc() {
    return GameController::sharedGame();
}

TileBoard* boardOf(const std::string& answer) {
    TileBoard* board = TileBoard::board();
    stage::Array* tiles = stage::Array::create();
    TileBoard::cutAnswerIntoTiles(answer, tiles);
    board->setTiles(tiles);
    return board;
}

std::vector<std::string> boardPicture(TileBoardLayer* layer) {
    // A '?' that survives marks a place where no visible cell was found.
    std::vector<std::string> rows(4, std::string(10, '?'));
    for (stage::Node* child : layer->getChildren()) {
        auto* cell = dynamic_cast<TileNode*>(child);
        if (!cell || !cell->isVisible()) continue;
        // Columns lie 31 apart from x = 20 and rows 32 apart downwards from y = 390, so a cell at
        // (82, 326) is column 2, row 2.
        int c = static_cast<int>(std::lround((cell->getPositionX() - 20) / 31));
        int r = static_cast<int>(std::lround((390 - cell->getPositionY()) / 32));
        if (c < 0 || c > 9 || r < 0 || r > 3) continue;
        char shown = '.';
        TilePiece* tile = cell->getTile();
        if (tile && !tile->getLetter().empty() && tile->getLetter() != " ") {
            bool faceUp = cell->getStandardSprite() && cell->getStandardSprite()->isVisible();
            shown = faceUp ? tile->getLetter()[0] : '#';
        }
        // Comes last so that the cursor wins over a letter in the same cell.
        if (cell->getIsCursor()) shown = '_';
        rows[std::size_t(r)][std::size_t(c)] = shown;
    }
    return rows;
}

// Unlike boardPicture, this also finds hidden cells; null means no cell lies within half a point
// of the place.
TileNode* cellAt(TileBoardLayer* layer, int column, int row) {
    stage::Point at = TileBoardLayer::cellPosition(column, row);
    for (stage::Node* child : layer->getChildren()) {
        auto* cell = dynamic_cast<TileNode*>(child);
        if (cell && std::fabs(cell->getPositionX() - at.x) < 0.5f &&
            std::fabs(cell->getPositionY() - at.y) < 0.5f)
            return cell;
    }
    return nullptr;
}

GameOnScreen::GameOnScreen(ScreenDriver::Options options, std::function<GameScene*()> makeScene) {
    screen = std::make_unique<ScreenDriver>(host, options);
    GameController* gc = GameController::sharedGame();
    // The factory is set for this one opening and cleared right after, so it makes no later scene.
    if (makeScene) SceneController::sharedController()->setGameSceneFactory(std::move(makeScene));
    gc->refreshWithGame(42);
    SceneController::sharedController()->setGameSceneFactory(nullptr);
    screen->advance();
    scene = SceneController::sharedController()->getGameScene();
    // The opened game waits on its category menu; these tests play on as if
    // a category were chosen, with the action bar as it was.
    if (scene && scene->getChildByTag(GameScene::kCategoryMenuTag)) {
        scene->removeChildByTag(GameScene::kCategoryMenuTag, true);
        if (scene->getPlayerLayer()) scene->getPlayerLayer()->setVisible(true);
    }
}

// The driver's context takes the game with it.
GameOnScreen::~GameOnScreen() = default;

void GameOnScreen::useBoard(const std::string& answer, int categoryId,
                            const std::string& customHint) {
    GameController* gc = GameController::sharedGame();
    TileBoard* board = boardOf(answer);
    Phrase* phrase = Phrase::phrase();
    phrase->setAnswer(stage::String::create(answer));
    phrase->setCatID(categoryId);
    if (!customHint.empty()) phrase->setUGCHint(stage::String::create(customHint));
    board->setPhrase(phrase);
    gc->setTileBoard(board);
    gc->setIsNewRound(false);
    scene->loadWithBoard(board);
    screen->advance();
}
