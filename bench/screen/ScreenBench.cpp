// The game screen's per-frame and per-key costs: a typing-mode refresh of a
// full board (after every typed letter), and frames of a letter reveal (two
// tiles wiggling, particles, rewards flying) with and without drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "cairo/CairoRenderer.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"
#include "screen/TileBoardLayer.h"

namespace {

// Forty letters: every cell of the board.
const char* kFullBoard = "ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLMN";

// Cuts the answer into a fresh array and hands that to a new board, so two calls share no tiles.
// Both the full-board run and Reveal get their boards here.
TileBoard* boardOf(const std::string& answer) {
    TileBoard* board = TileBoard::board();
    stage::Array* tiles = stage::Array::create();
    TileBoard::cutAnswerIntoTiles(answer, tiles);
    board->setTiles(tiles);
    return board;
}

// Member order matters: host is built before the ScopedHost that refers to it and destroyed after
// it.
struct Display {
    InProcessHost host;
    ScopedHost use{host};
    // Setup failure aborts the whole program, so no time is reported for a screen without its
    // assets. The local demo::Display is a different type from this struct and is needed just for
    // the setup call.
    Display() {
        host.recordCalls = false;
        demo::Display display;  // 640 x 1008, content scale 2, tall
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        GameController::sharedGame()->setIsNewRound(false);
    }
    // A destructor body runs before the members are destroyed, so the director ends while the host
    // is still installed.
    ~Display() { stage::Director::sharedDirector()->end(); }
};

void BM_TypingRefreshFullBoard(benchmark::State& state) {
    Display display;
    stage::AutoreleasePool pool;
    // The RefPtr keeps the layer alive across pool.drain(), which runs in each iteration. Being
    // declared last, it also lets go before the pool and the display are torn down.
    stage::RefPtr<TileBoardLayer> layer(TileBoardLayer::layerWithBoard(boardOf(kFullBoard)));
    for (auto _ : state) {
        layer->refreshBoard(true);
        benchmark::DoNotOptimize(layer->getChildrenCount());
        // Drained inside the timing, so the cost of freeing what a refresh leaves in the pool is
        // counted too.
        pool.drain();
    }
}
BENCHMARK(BM_TypingRefreshFullBoard)->Unit(benchmark::kMicrosecond);

// A scene mid-reveal: "P" twice on the board, restarted every two seconds
// (outside the timing).
struct Reveal {
    Display display;
    GameScene* scene = nullptr;
    int frame = 0;
    // The board goes to the controller as well as to the scene, because start() finds its tiles
    // through the controller. The pass of zero seconds comes before start(), so the reveal does
    // not begin in the new scene's first pass.
    Reveal() {
        GameController* gc = GameController::sharedGame();
        scene = GameScene::create();
        TileBoard* board = boardOf("HAPPY BIRTHDAY TO YOU");
        gc->setTileBoard(board);
        scene->loadWithBoard(board);
        stage::Director::sharedDirector()->runWithScene(scene);
        stage::Director::sharedDirector()->mainLoop(0);
        start();
    }
    // Puts the round back to the moment before the guess. The flag is rewritten on all tiles, true
    // for the two P's of HAPPY and false for the rest, and this must be done before
    // guessingWithKey() starts the reveal.
    void start() {
        GameController* gc = GameController::sharedGame();
        gc->setLastValue(500);
        gc->setPlayState(PlayStateGuessingConsonant);
        for (std::size_t i = 0; i < gc->getTileBoard()->tileCount(); ++i) {
            TilePiece* t = gc->getTileBoard()->tileAt(i);
            t->setIsDisplayed(t->getLetter() == "P");
        }
        scene->guessingWithKey(LetterTile::letterWithValue("P"));
        frame = 0;
    }
    template <class State>
    void step(State& state) {
        // The counter rises before the test, so calls 1 to 120 just run a frame, 120 / 60 = 2
        // seconds. Call 121 restarts and then runs its own frame with the counter at 0, which
        // makes later reveals 121 frames long.
        if (++frame > 120) {
            state.PauseTiming();
            // Clears what the last reveal left running or flying before the next one starts;
            // otherwise leftovers would add to the load and frames would grow dearer with the
            // iteration count.
            scene->stopAllActions();
            scene->getRewardLayer()->removeAllChildren();
            scene->getBoardLayer()->refreshBoard(false);
            start();
            state.ResumeTiming();
        }
        stage::Director::sharedDirector()->mainLoop(1.0f / 60);
    }
};

void BM_RevealFrameNullRenderer(benchmark::State& state) {
    Reveal reveal;
    // Set after Reveal is built, so that it replaces whatever renderer the setup left in place.
    stage::Director::sharedDirector()->setRenderer(nullptr);
    for (auto _ : state) reveal.step(state);
}
BENCHMARK(BM_RevealFrameNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_RevealFrameDrawn(benchmark::State& state) {
    Reveal reveal;
    stage::CairoRenderer renderer;
    stage::Director::sharedDirector()->setRenderer(&renderer);
    for (auto _ : state) reveal.step(state);
    // The renderer is a local declared after reveal, so it dies first. Without this line the
    // director would still point to it when reveal's destructor ends the director.
    stage::Director::sharedDirector()->setRenderer(nullptr);
}
BENCHMARK(BM_RevealFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
