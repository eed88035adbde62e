// Typing a custom phrase rebuilds the board after every key: the controller's
// key (the phrase cut into tiles again) and the scene's face-up refresh of
// the board with its cursor, on a board whose four rows are full.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "base/Value.h"
#include "content/Phrase.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"
#include "screen/TileBoardLayer.h"

namespace {

// Thirty-nine letters and the cursor fill the board; one more letter fills
// it without the cursor.
const char* kNearlyFull = "ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLM";

struct TypingScene {
    InProcessHost host;
    ScopedHost use{host};
    GameScene* scene = nullptr;
    TypingScene() {
        host.recordCalls = false;
        demo::Display display;  // 640 x 1008, content scale 2, tall
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        GameController* gc = GameController::sharedGame();
        gc->setIsNewRound(false);
        Phrase* phrase = Phrase::phrase();
        phrase->setAnswer(stage::String::create(kNearlyFull));
        phrase->setCatID(-1);
        TileBoard* board = TileBoard::boardWithPhrase(phrase);
        gc->setTileBoard(board);
        scene = GameScene::create();
        // The controller presents through the scene controller's scene.
        SceneController::sharedController()->setGameScene(scene);
        scene->loadWithBoard(board);
        stage::Director::sharedDirector()->runWithScene(scene);
        stage::Director::sharedDirector()->mainLoop(0);
        gc->setPlayState(PlayStateTypingCustomPhrase);
        scene->refreshTileBoardFaceUp();
    }
    ~TypingScene() {
        GameController::sharedGame()->setTileBoard(nullptr);
        SceneController::sharedController()->setGameScene(nullptr);
        stage::Director::sharedDirector()->end();
    }
};

// One key per iteration: a letter onto the nearly full board, then its
// delete, each a whole rebuild.
void BM_TypingKeyRebuildsFullBoard(benchmark::State& state) {
    TypingScene typing;
    stage::AutoreleasePool pool;
    GameController* gc = GameController::sharedGame();
    stage::RefPtr<LetterTile> key(LetterTile::letterWithValue("N"));
    bool add = true;
    for (auto _ : state) {
        if (add) {
            gc->pressedKey(key.get());
        } else {
            gc->pressedBackKey();
        }
        add = !add;
        benchmark::DoNotOptimize(typing.scene->getHitMaxLength());
        pool.drain();
    }
    // The keys reached the board view: it holds the phrase and, with room
    // left, its cursor.
    TileBoardLayer* board = typing.scene->getBoardLayer();
    if (!board || board->getTileNodes()->count() < 39) std::abort();
}
BENCHMARK(BM_TypingKeyRebuildsFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
