// The score header's count-up: one frame of points counting with separators
// (the label re-laid every frame), alone and as a whole frame of the scene.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "cairo/CairoRenderer.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "screen/PlayerLayer.h"

namespace {

// Times the header's points counting up in three ways: its progress step called directly, a whole
// Director loop with no renderer, and the same loop drawn by cairo. All three build this fixture
// and call restartNow before each step, so that a count is under way in the frames measured.
struct HeaderOnScreen {
    InProcessHost host;
    // Declared after host, so it is destroyed first and never refers to a dead host.
    ScopedHost use{host};
    PlayerLayer* header = nullptr;
    int frame = 0;
    HeaderOnScreen() {
        host.recordCalls = false;
        demo::Display display;  // 640 x 1008, content scale 2, tall
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        stage::Scene* scene = stage::Scene::create();
        header = PlayerLayer::create();
        header->setPosition(160, 480);
        header->setPlayerName("Alice");
        header->setOpponentName("Bob");
        header->setCurrentPlayerPoints(98000);
        scene->addChild(header, 6);
        stage::Director::sharedDirector()->runWithScene(scene);
        stage::Director::sharedDirector()->mainLoop(0);
    }
    ~HeaderOnScreen() { stage::Director::sharedDirector()->end(); }
    // A new count of 1400 every 30 frames (the count itself lasts 0.5 s).
    void restartNow() {
        // The old value is tested, so frame 0 starts a count at once, then frames 30 and 60. At
        // 1/60 s a step, 30 frames make 0.5 s, so each count starts as the last one ends.
        if (frame++ % 30 == 0) header->increaseCurrentPlayerPoints(1400);
    }
};

void BM_HeaderCountUpStep(benchmark::State& state) {
    HeaderOnScreen screen;
    stage::AutoreleasePool pool;
    for (auto _ : state) {
        screen.restartNow();
        screen.header->progress(1.0f / 60);
        // The Director's loop, which drains its own pool, is not run here; without this,
        // autoreleased objects would pile up over the iterations.
        pool.drain();
    }
}
BENCHMARK(BM_HeaderCountUpStep)->Unit(benchmark::kMicrosecond);

void BM_HeaderCountUpFrameNullRenderer(benchmark::State& state) {
    HeaderOnScreen screen;
    stage::Director::sharedDirector()->setRenderer(nullptr);
    for (auto _ : state) {
        screen.restartNow();
        stage::Director::sharedDirector()->mainLoop(1.0f / 60);
    }
}
BENCHMARK(BM_HeaderCountUpFrameNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_HeaderCountUpFrameDrawn(benchmark::State& state) {
    HeaderOnScreen screen;
    stage::CairoRenderer renderer;
    stage::Director::sharedDirector()->setRenderer(&renderer);
    for (auto _ : state) {
        screen.restartNow();
        stage::Director::sharedDirector()->mainLoop(1.0f / 60);
    }
    stage::Director::sharedDirector()->setRenderer(nullptr);
}
BENCHMARK(BM_HeaderCountUpFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
