// What the one replaceable context costs: a shared object's lookup beside a
// function-local static, and a whole fresh context (controller, scene
// controller, every catalogue read from the sample content) as each test
// case now starts.
#include <benchmark/benchmark.h>

#include "FreshContext.h"
#include "SampleContent.h"
#include "base/Ref.h"
#include "bridge/RandomSource.h"
#include "content/CategoryManager.h"
#include "game/GameController.h"
#include "game/SceneController.h"

namespace {

struct Setup {
    SampleContentHost host;
    ScopedHost use{host};
    Setup() { host.recordCalls = false; }
};

int* functionLocalStatic() {
    static int* value = new int(7);
    return value;
}

void BM_FunctionLocalStatic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(functionLocalStatic());
}
BENCHMARK(BM_FunctionLocalStatic);

void BM_SharedGameLookup(benchmark::State& state) {
    Setup setup;
    FreshContext context;
    GameController::sharedGame();
    for (auto _ : state) benchmark::DoNotOptimize(GameController::sharedGame());
}
BENCHMARK(BM_SharedGameLookup);

void BM_SharedManagerLookup(benchmark::State& state) {
    Setup setup;
    FreshContext context;
    CategoryManager::sharedManager();
    for (auto _ : state) benchmark::DoNotOptimize(CategoryManager::sharedManager());
}
BENCHMARK(BM_SharedManagerLookup);

void BM_RandomDrawThroughTheContext(benchmark::State& state) {
    Setup setup;
    FreshContext context;
    for (auto _ : state) benchmark::DoNotOptimize(RandomSource::shared().nextLong());
}
BENCHMARK(BM_RandomDrawThroughTheContext);

// Made, every catalogue read from the host, then destroyed.
void BM_FreshContextWithCatalogues(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        stage::AutoreleasePool pool;
        FreshContext context;
        GameController::sharedGame()->tryInitializingMainGameManagers();
        SceneController::sharedController();
        benchmark::DoNotOptimize(CategoryManager::sharedManager()->getObjects());
    }
}
BENCHMARK(BM_FreshContextWithCatalogues)->Unit(benchmark::kMillisecond);

}  // namespace
