// Opening a game: the whole rebuild from the host's move list on the
// in-process host with the recording scene.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MatchHost.h"
#include "MoveText.h"
#include "RecordingScene.h"
#include "base/Ref.h"
#include "game/GameController.h"
#include "game/SceneController.h"

namespace {

const char* const kPhrases[] = {"ROCK AND ROLL FOREVER", "A PIECE OF CAKE", "BIG BAD WOLF"};
const char* const kConsonants[] = {"R", "C", "K", "N", "D", "L", "F", "V", "P", "B", "G", "W"};

// A match of `moves` moves over three rounds: letters, a vowel, a bankrupt now
// and then, and the round ends spread evenly.
void fillMoves(MatchHost& host, int moves) {
    host.moves.clear();
    const int perRound = std::max(1, moves / 3);
    for (int i = 0; i < moves; ++i) {
        MoveText m;
        long long user = i % 2 == 0 ? 1 : 2;
        m.userID = std::to_string(user);
        int round = std::min(2, i / perRound);
        bool first = i % perRound == 0 && i / perRound <= 2;
        if (first) m.phrase = kPhrases[round];
        m.guesses.push_back({kConsonants[i % 12], 100 + 50 * (i % 7), 0});
        m.guesses.push_back({kConsonants[(i + 5) % 12], 300, 0});
        if (i % 9 == 4) m.guesses.push_back({"", -1, 2});
        if (i % 5 == 2) m.guesses.push_back({"E", 0, 0});
        m.guesses.push_back({"", -1, 4});
        m.endsRound = (i + 1) % perRound == 0 && i / perRound < 3 && i + 1 < moves;
        host.addMoveText(m.json(), user);
    }
    host.turn = moves % 2 == 0 ? 1 : 2;
}

struct Setup {
    MatchHost host;
    TOVIHost* previous = nullptr;
    Setup() {
        previous = TOVIHost::install(&host);
        // The game is measured, not the host's call log.
        host.recordCalls = false;
        SceneController::sharedController()->setGameSceneFactory(
            [] { return static_cast<GameScene*>(RecordingScene::create()); });
    }
    ~Setup() {
        SceneController::sharedController()->setGameSceneFactory(nullptr);
        TOVIHost::install(previous);
    }
};

void BM_RefreshWithGame(benchmark::State& state) {
    Setup setup;
    fillMoves(setup.host, static_cast<int>(state.range(0)));
    setup.host.switchTo(setup.host.turn);
    GameController* gc = GameController::sharedGame();
    {
        stage::AutoreleasePool warm;
        gc->refreshWithGame(setup.host.gameId);  // loads the catalogues once
    }
    for (auto _ : state) {
        stage::AutoreleasePool pool;
        gc->setCurrentGameId(0);
        gc->refreshWithGame(setup.host.gameId);
        benchmark::DoNotOptimize(gc->getScoreboard());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_RefreshWithGame)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
