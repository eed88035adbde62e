// The bonus round and the promotional pick: making the bonus round's layer
// (art, vaults, draws), and whole drawn frames of an opened vault with its
// turning rays and of the pick's three vaults, at 640 x 1008.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "base/FileUtils.h"
#include "cairo/CairoRenderer.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/ProtoSpinnerBlock.h"
#include "screen/BonusLayer.h"
#include "screen/LockNode.h"
#include "screen/PromoPickLayer.h"

namespace {

struct OnScreen {
    InProcessHost host;
    ScopedHost use{host};
    stage::Scene* scene = nullptr;
    OnScreen() {
        host.recordCalls = false;
        demo::Display display;  // 640 x 1008, content scale 2, tall
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        scene = stage::Scene::create();
        stage::Director::sharedDirector()->runWithScene(scene);
        stage::Director::sharedDirector()->mainLoop(0);
    }
    ~OnScreen() { stage::Director::sharedDirector()->end(); }
    void show(stage::Node* layer) {
        layer->setPosition(160, 252);
        scene->addChild(layer, 20);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) stage::Director::sharedDirector()->mainLoop(1.0f / 60);
    }
};

void drawnFrames(benchmark::State& state, OnScreen& screen) {
    stage::CairoRenderer renderer;
    stage::Director::sharedDirector()->setRenderer(&renderer);
    for (auto _ : state) screen.frames(1);
    stage::Director::sharedDirector()->setRenderer(nullptr);
}

void BM_BonusRoundMade(benchmark::State& state) {
    OnScreen screen;
    stage::AutoreleasePool pool;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BonusLayer::node());
        pool.drain();
    }
}
BENCHMARK(BM_BonusRoundMade)->Unit(benchmark::kMicrosecond);

void BM_BonusOpenedVaultFrameDrawn(benchmark::State& state) {
    OnScreen screen;
    BonusLayer* bonus = BonusLayer::node();
    screen.show(bonus);
    bonus->revealReward(bonus->lockAt(1));
    screen.frames(60 * 5);  // opened, the footer up
    drawnFrames(state, screen);
}
BENCHMARK(BM_BonusOpenedVaultFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_PromoPickFrameDrawn(benchmark::State& state) {
    OnScreen screen;
    // The sample promotion, its sheet read from the art as from the download cache.
    stage::FileUtils* files = stage::FileUtils::sharedFileUtils();
    const std::string sheet = files->fullPathForFilename("atlas_promo_sample.plist");
    files->setWritablePath(sheet.substr(0, sheet.rfind('/')));
    ProtoSpinnerBlock* block = ProtoSpinnerBlock::protoSpinnerBlock();
    block->setBlockType(SpinnerBlockCustom);
    block->setCustomText("Sponsor Pick");
    block->setCustomAtlasMapName("atlas_promo_sample.plist");
    block->setCustomAtlasImageName("atlas_promo_sample.png");
    GameController::sharedGame()->setLastValueCustomBlock(block);
    PromoPickLayer* pick = PromoPickLayer::node();
    pick->setMaxValue(5000);
    screen.show(pick);
    screen.frames(60);
    drawnFrames(state, screen);
}
BENCHMARK(BM_PromoPickFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
