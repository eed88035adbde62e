// One frame of a won round at 640 x 1008: the win particles, the buster's
// frames, the message popping in and the header counting, updated and drawn.
// The round is won again every second so that every part stays busy.
// Run by hand:
//   bench_screen --benchmark_filter=WonRound
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "cairo/CairoRenderer.h"
#include "content/Phrase.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "screen/GameLayers.h"
#include "screen/GameScene.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerWin = 60;

struct WonRound {
    InProcessHost host;
    ScopedHost use{host};
    GameScene* scene = nullptr;
    int frame = 0;
    WonRound() {
        host.recordCalls = false;
        demo::Display display;  // 640 x 1008, content scale 2, tall
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        GameController* gc = GameController::sharedGame();
        gc->setInTutorial(false);
        gc->setDidWarnMemory(false);
        gc->setCurrentRound(1);
        scene = GameScene::create();
        SceneController::sharedController()->setGameScene(scene);
        TileBoard* board = TileBoard::board();
        stage::Array* tiles = stage::Array::create();
        TileBoard::cutAnswerIntoTiles("THE WINNING PHRASE", tiles);
        board->setTiles(tiles);
        board->setPhrase(Phrase::phrase());
        scene->loadWithBoard(board);
        stage::Director* d = stage::Director::sharedDirector();
        d->runWithScene(scene);
        d->mainLoop(0);
    }
    ~WonRound() {
        SceneController::sharedController()->setGameScene(nullptr);
        stage::Director::sharedDirector()->end();
    }
    // The round won again (its summary, 5 s away, never comes).
    void winNow() {
        if (frame++ % kFramesPerWin) return;
        scene->stopAllActions();
        scene->showWinRound();
        scene->getPlayerLayer()->increaseCurrentPlayerPoints(1400);
    }
};

void BM_WonRoundFrameNullRenderer(benchmark::State& state) {
    WonRound round;
    stage::Director::sharedDirector()->setRenderer(nullptr);
    for (auto _ : state) {
        round.winNow();
        stage::Director::sharedDirector()->mainLoop(kFrame);
    }
}
BENCHMARK(BM_WonRoundFrameNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_WonRoundFrameDrawn(benchmark::State& state) {
    WonRound round;
    stage::CairoRenderer renderer;
    stage::Director::sharedDirector()->setRenderer(&renderer);
    for (auto _ : state) {
        round.winNow();
        stage::Director::sharedDirector()->mainLoop(kFrame);
    }
    stage::Director::sharedDirector()->setRenderer(nullptr);
}
BENCHMARK(BM_WonRoundFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
