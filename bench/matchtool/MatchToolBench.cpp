// Explaining a long game in text: every move rebuilt on both devices.
#include <benchmark/benchmark.h>

#include <string>

#include "GameFile.h"
#include "MatchTool.h"
#include "MoveText.h"
#include "base/Log.h"

namespace {

// A round-one game of `count` moves that never ends: each player spins and
// misses, so every rebuild replays the whole list.
matchtool::GameFile longGame(int count) {
    matchtool::GameFile game;
    const char* misses[] = {"Q", "X", "Z", "J", "K", "V"};
    for (int i = 0; i < count; ++i) {
        MoveText move;
        move.userID = i % 2 ? "2" : "1";
        if (i == 0) move.phrase = "HAPPY BIRTHDAY";
        move.guesses = {{misses[i % 6], 100, 0}, {"", 0, 4}};
        game.moves.push_back({i % 2 ? 2 : 1, move.json()});
    }
    game.turn = count % 2 ? 2 : 1;
    return game;
}

void BM_ExplainGameInText(benchmark::State& state) {
    stage::LogCapture quiet;
    matchtool::Explainer explainer(matchtool::defaultContentDir());
    const matchtool::GameFile game = longGame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = matchtool::toText(explainer.explain(game));
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::to_string(state.range(0)) + " moves");
}
BENCHMARK(BM_ExplainGameInText)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
