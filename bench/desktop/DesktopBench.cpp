// The desktop platform layer at the tall phone frame (640 x 1008): start-up
// to the lobby's first frame, then one frame (events, the director's frame
// drawn by cairo, shown in the SDL window). With no display the frames are
// drawn off screen and the label says so. Run under Xvfb for the window:
//     xvfb-run -a -s "-screen 0 800x1100x24" bench/desktop/bench_desktop
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "Desktop.h"
#include "game/GameController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool started() {
    static const bool ok = [] {
        desktop::StartOptions o;
        o.width = 640;
        o.height = 1008;
        o.generatedAssets = TOVI_GENERATED_ASSETS;
        o.window = std::getenv("DISPLAY") != nullptr;
        GameController::sharedGame()->setIsIphone5(true);
        if (!desktop::start(o)) return false;
        desktop::showLobby("tovi", {"Playing now: Ann", "Coins 1000   Points 0",
                                    "Game 1 with Bob: your turn", "Game 2 with Bob: their turn"});
        return true;
    }();
    return ok;
}

const char* where() {
    return std::getenv("DISPLAY") ? "SDL window" : "off screen (no display)";
}

// Once: the application's start-up, the window, the art, the lobby and its
// first frame.
void BM_StartToFirstLobbyFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (!started() || !desktop::step(kFrame)) {
            state.SkipWithError("the desktop layer did not start");
            return;
        }
    }
    state.SetLabel(where());
}
BENCHMARK(BM_StartToFirstLobbyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LobbyFrame(benchmark::State& state) {
    if (!started()) {
        state.SkipWithError("the desktop layer did not start");
        return;
    }
    for (auto _ : state) desktop::step(kFrame);
    state.SetLabel(where());
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond);

// A touch pressed and released on a lobby button: the frames that carry it.
void BM_LobbyFrameWithTouch(benchmark::State& state) {
    if (!started()) {
        state.SkipWithError("the desktop layer did not start");
        return;
    }
    stage::Rect box;
    desktop::step(kFrame);
    if (!desktop::findControl("lobby.switch_player", box)) {
        state.SkipWithError("no lobby button");
        return;
    }
    const stage::Point at(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    for (auto _ : state) {
        desktop::touch(desktop::kTouchBegan, at);
        desktop::step(kFrame);
        desktop::touch(desktop::kTouchEnded, at);
        desktop::step(kFrame);
        benchmark::DoNotOptimize(desktop::takeLobbyChoice());
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel(where());
}
BENCHMARK(BM_LobbyFrameWithTouch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
