// The wheel's per-frame cost and the fast-forward tap: a spinning frame of an
// 18-block strip (physics, endless rebuild, drum effect) with the null
// renderer, and the rest of a spin from 2500 points a second run inside the
// tap; and the whole wheel screen (board shrunk under its frame, header, the
// spinning wheel) updated and drawn at 640 x 1008. Run by hand:
//   bench_screen --benchmark_filter=Wheel
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "cairo/CairoRenderer.h"
#include "core/Stage.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "screen/GameScene.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Builds two JSON texts, one wheel for round 1 and its 18 blocks, and loads them into the shared
// manager. Returns the id list, "1,2,...,18", which the callers here ignore.
std::string sampleWheels() {
    std::string blocks = "{\"protos\":[";
    std::string ids;
    const int values[] = {500, 600, 700, 800, 900, 1000, 2500, 5000, 300};
    for (int i = 1; i <= 18; ++i) {
        // Commas go in front of entries from the second on, so neither list ends with one.
        if (i > 1) {
            blocks += ",";
            ids += ",";
        }
        // Block 5 is the busted one, marked by -1. The others pick by remainder: block 1 takes
        // values[1] = 600, blocks 9 and 18 wrap to values[0] = 500, and block 14 takes the 1000
        // that block 5 skips.
        const int v = i == 5 ? -1 : values[i % 9];
        blocks += "{\"proto_spinner_block_id\":\"" + std::to_string(i) + "\",\"type\":\"" +
                  (v < 0 ? "busted" : "number") + "\",\"value\":\"" + std::to_string(v) +
                  "\",\"bg_color\":\"purple\"}";
        ids += std::to_string(i);
    }
    ProtoSpinnerManager* m = ProtoSpinnerManager::sharedManager();
    m->init();
    m->generateProtoSpinnersWithJson(
        "{\"protos\":[{\"proto_spinner_id\":\"1\",\"round\":\"1\",\"proto_spinner_block_ids\":[" +
        ids + "]}]}");
    m->generateProtoSpinnerBlocksWithJson(blocks + "]}");
    // The wheel names its blocks by id alone, so this join has to come after both texts are
    // loaded, and the ids in the two must match.
    m->addBlocksToSpinners();
    return ids;
}

// A game scene with the wheel layer put straight on it, without the slide-in. As host comes before
// use, the host outlives the ScopedHost that refers to it.
struct Wheel {
    InProcessHost host;
    ScopedHost use{host};
    SpinnerLayer* layer = nullptr;
    // The wheel data and the round number are set before the SpinnerLayer is made, so they are
    // there for it to read. Round 1 matches the "round" written by sampleWheels().
    Wheel() {
        host.recordCalls = false;
        demo::Display display;
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        sampleWheels();
        GameController* gc = GameController::sharedGame();
        gc->setInTutorial(false);
        gc->setCurrentRound(1);
        GameScene* scene = GameScene::create();
        SceneController::sharedController()->setGameScene(scene);
        layer = SpinnerLayer::node();
        // This reference of our own keeps the pointer valid for the destructor, which still uses
        // the layer after taking it off its parent.
        layer->retain();
        scene->addChild(layer, 50, GameScene::kWheelTag);
        stage::Director* d = stage::Director::sharedDirector();
        d->runWithScene(scene);
        d->mainLoop(0);
        // Drawing is switched off after the first pass, so the timed frames of this fixture are
        // update work without painting.
        d->setRenderer(nullptr);
        layer->getStrip()->releaseLock();
    }
    // Undoes the constructor: the parent lets go of the layer first, then release() balances the
    // retain(). The director ends last, with the host still installed because members go after
    // this body.
    ~Wheel() {
        layer->removeFromParentAndCleanup(true);
        layer->release();
        SceneController::sharedController()->setGameScene(nullptr);
        stage::Director::sharedDirector()->end();
    }
    // Launched: touch off, as after a flick.
    void launch(float speed) {
        SpinnerTableLayer* strip = layer->getStrip();
        // The reset comes first and the velocity last, so nothing set for the new spin can be
        // wiped by the reset. Repeated launches thus start alike, whatever the spin before left
        // behind.
        strip->resetValues();
        strip->setTouchEnabled(false);
        strip->setVelocity(stage::Point(0, speed));
    }
};

// Calls the strip's update() directly, past the director, so the time is that of the strip alone.
// The pool is drained in the loop so that discarded objects do not pile up, and their freeing is
// counted.
void BM_WheelSpinningFrame(benchmark::State& state) {
    Wheel w;
    SpinnerTableLayer* strip = w.layer->getStrip();
    stage::AutoreleasePool pool;
    float speed = 2500;
    int frame = 0;
    for (auto _ : state) {
        // Kept at full speed, turning every few seconds.
        if (++frame % 300 == 0) speed = -speed;
        // Set again before each update, so slowing down in one frame does not carry into the next.
        // At 2,500 points a second a frame covers about 42 points, and the sign turns after 300
        // frames, or 5 seconds.
        strip->setVelocity(stage::Point(0, speed));
        strip->update(kFrame);
        pool.drain();
    }
    state.counters["children"] = static_cast<double>(strip->getChildrenCount());
}
BENCHMARK(BM_WheelSpinningFrame)->Unit(benchmark::kMicrosecond);

// Same drive as BM_WheelSpinningFrame, but a frame goes through mainLoop() and so includes the
// scene around the strip. Comparing the two shows what the strip itself does not account for.
void BM_WheelSpinningFrameThroughTheDirector(benchmark::State& state) {
    Wheel w;
    SpinnerTableLayer* strip = w.layer->getStrip();
    float speed = 2500;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 300 == 0) speed = -speed;
        strip->setVelocity(stage::Point(0, speed));
        stage::Director::sharedDirector()->mainLoop(kFrame);
    }
}
BENCHMARK(BM_WheelSpinningFrameThroughTheDirector)->Unit(benchmark::kMicrosecond);

// Times just the skip: launching, checking and draining stand between PauseTiming() and
// ResumeTiming(). The relaunch is needed because a skip uses up the spin.
void BM_WheelFastForwardFrom2500(benchmark::State& state) {
    Wheel w;
    SpinnerTableLayer* strip = w.layer->getStrip();
    stage::AutoreleasePool pool;
    for (auto _ : state) {
        state.PauseTiming();
        w.launch(2500);
        state.ResumeTiming();
        strip->skipToSpinDestination();
        state.PauseTiming();
        // A skip that returned with the spin unfinished would look fast, so it stops the program
        // instead of giving a number.
        if (!strip->getIsFinishSpinning()) std::abort();
        pool.drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WheelFastForwardFrom2500)->Unit(benchmark::kMicrosecond);

// The game screen with the wheel slid in over the board, spinning at full
// speed, each frame updated and drawn.
void BM_WheelScreenFrameDrawn(benchmark::State& state) {
    // Wheel is not used here, since it adds the layer by hand; this run loads a board and lets the
    // scene bring the wheel in itself. Teardown is therefore written out at the end of the
    // function.
    InProcessHost host;
    ScopedHost use(host);
    host.recordCalls = false;
    demo::Display display;  // 640 x 1008, content scale 2, tall
    if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
    DisplaySettings::init();  // row heights from the loaded sheets
    sampleWheels();
    GameController* gc = GameController::sharedGame();
    gc->setInTutorial(false);
    gc->setIsIphone5(true);
    gc->setIsNewRound(false);
    gc->setCurrentRound(1);
    GameScene* scene = GameScene::create();
    TileBoard* board = TileBoard::board();
    stage::Array* tiles = stage::Array::create();
    TileBoard::cutAnswerIntoTiles("HAPPY BIRTHDAY TO YOU", tiles);
    board->setTiles(tiles);
    gc->setTileBoard(board);
    scene->loadWithBoard(board);
    SceneController::sharedController()->setGameScene(scene);
    stage::Director* d = stage::Director::sharedDirector();
    d->runWithScene(scene);
    d->mainLoop(0);
    gc->setPlayState(PlayStateWheelShown);
    scene->scrollInSpinner();
    // 60 passes of 1/60 s give one second of game time, spent before the timing starts.
    for (int i = 0; i < 60; ++i) d->mainLoop(kFrame);  // slid in, the frame faded in
    // The cast gives null both when no child has the tag and when the child is of another type, so
    // one test covers the two.
    auto* wheel = dynamic_cast<SpinnerLayer*>(scene->getChildByTag(GameScene::kWheelTag));
    if (!wheel) std::abort();
    SpinnerTableLayer* strip = wheel->getStrip();
    // A strip without height has no blocks to show, and its frames would be cheap for the wrong
    // reason.
    if (strip->getContentSize().height <= 0) std::abort();
    stage::CairoRenderer renderer;
    // Attached after the slide-in, so the preparing frames are not painted by this renderer.
    d->setRenderer(&renderer);
    float speed = 2500;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 300 == 0) speed = -speed;
        strip->setVelocity(stage::Point(0, speed));
        d->mainLoop(kFrame);
    }
    // The width is made a double first, so the product is worked out in floating point and not in
    // int.
    state.counters["pixels"] = static_cast<double>(renderer.width()) * renderer.height();
    // Detached before end(), and before the local renderer goes out of scope, so the director is
    // not left with a pointer to it.
    d->setRenderer(nullptr);
    SceneController::sharedController()->setGameScene(nullptr);
    d->end();
}
BENCHMARK(BM_WheelScreenFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
