// The replay of the opponent's turn: building its timeline (every step
// scheduled, nothing run) for a long move, and frames of it running (a
// letter popping with its rays, tiles turning, rewards flying), drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "cairo/CairoRenderer.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/TileBoardLayer.h"

namespace {

// Forty letters: every cell of the board, all face down.
const char* kFullBoard = "ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLMN";

struct ReplayScene {
    InProcessHost host;
    ScopedHost use{host};
    GameScene* scene = nullptr;
    stage::RefPtr<MoveData> move;

    ReplayScene() {
        host.recordCalls = false;
        demo::Display display;  // 640 x 1008, content scale 2, tall
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        GameController* gc = GameController::sharedGame();
        gc->setIsNewRound(false);
        TileBoard* board = TileBoard::board();
        stage::Array* tiles = stage::Array::create();
        TileBoard::cutAnswerIntoTiles(kFullBoard, tiles);
        board->setTiles(tiles);
        gc->setTileBoard(board);
        scene = GameScene::create();
        scene->loadWithBoard(board);
        stage::Director::sharedDirector()->runWithScene(scene);
        stage::Director::sharedDirector()->mainLoop(0);
        gc->setPlayState(PlayStateReplaying);

        // Thirty guesses: letters with a lost spin and a bankrupt between
        // them, then a forty-letter attempt.
        move = MoveData::moveDataWithUserID("1");
        const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
        for (std::size_t i = 0; i < 30; ++i) {
            GuessData* g =
                i == 10   ? GuessData::GuessDataWithData("", -2, GuessLoseTurn)
                : i == 20 ? GuessData::GuessDataWithData("", -1, GuessBankrupt)
                          : GuessData::GuessDataWithData(letters.substr(i, 1), 500, GuessLetter);
            move->getGuesses()->addObject(g);
        }
        std::string attempt;
        for (const char* c = kFullBoard; *c; ++c) {
            if (*c != ' ') attempt += *c;
        }
        move->setSolveAttempt(attempt);
    }
    ~ReplayScene() { stage::Director::sharedDirector()->end(); }

    // The board face down again and nothing of the last replay running.
    void reset() {
        SceneController::stopAllActions();
        TileBoard* board = GameController::sharedGame()->getTileBoard();
        for (std::size_t i = 0; i < board->tileCount(); ++i) {
            board->tileAt(i)->setIsDisplayed(false);
            board->tileAt(i)->setIsCorrect(false);
        }
        scene->getRewardLayer()->removeAllChildren();
        scene->getBoardLayer()->refreshBoard(false);
        scene->setSolvingIndex(0);
    }
    void start() {
        scene->setReplayData(move.get());
        scene->replayGuesses();
    }
};

void BM_ReplayTimelineOf30GuessesAnd40LetterAttempt(benchmark::State& state) {
    ReplayScene replay;
    stage::AutoreleasePool pool;
    for (auto _ : state) {
        replay.start();
        replay.scene->replaySolveAttempt(replay.move.get());
        state.PauseTiming();
        replay.reset();
        pool.drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplayTimelineOf30GuessesAnd40LetterAttempt)->Unit(benchmark::kMicrosecond);

// Frames from the first letter on (3.2 s) for 5 s: pops, rays, reveals,
// rewards; started again outside the timing.
void BM_ReplayFrameDrawn(benchmark::State& state) {
    ReplayScene replay;
    stage::CairoRenderer renderer;
    stage::Director* director = stage::Director::sharedDirector();
    director->setRenderer(&renderer);
    int frame = 0;
    auto restart = [&] {
        replay.reset();
        replay.start();
        for (frame = 0; frame < 192; ++frame) director->mainLoop(1.0f / 60);
    };
    restart();
    for (auto _ : state) {
        if (++frame > 192 + 300) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        director->mainLoop(1.0f / 60);
    }
    director->setRenderer(nullptr);
}
BENCHMARK(BM_ReplayFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
