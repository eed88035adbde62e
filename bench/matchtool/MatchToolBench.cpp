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

void explainInText(benchmark::State& state, bool carried, bool moverViewsFromRebuilds) {
    stage::LogCapture quiet;
    matchtool::Explainer explainer(matchtool::defaultContentDir());
    explainer.setCarriedRebuilds(carried);
    explainer.setMoverViewsFromRebuilds(moverViewsFromRebuilds);
    const matchtool::GameFile game = longGame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = matchtool::toText(explainer.explain(game));
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::to_string(state.range(0)) + " moves");
    // Each device opening the game counts, so the modes compare by what they open.
    state.counters["openings"] = static_cast<double>(explainer.openings());
}

// As the tool runs: each opening goes on from the device's rebuild before,
// and the mover's device opens only where its move may end a round.
void BM_ExplainGameInText(benchmark::State& state) {
    explainInText(state, true, true);
}
BENCHMARK(BM_ExplainGameInText)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// Both devices opening after every move, each going on from its rebuild before.
void BM_ExplainGameInTextOpeningBothDevices(benchmark::State& state) {
    explainInText(state, true, false);
}
BENCHMARK(BM_ExplainGameInTextOpeningBothDevices)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// Both devices opening after every move, each rebuilding the whole list, as
// before rebuilds were carried.
void BM_ExplainGameInTextRebuildingWhole(benchmark::State& state) {
    explainInText(state, false, false);
}
BENCHMARK(BM_ExplainGameInTextRebuildingWhole)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
