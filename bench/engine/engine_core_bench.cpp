// One frame of a large scene, and label measuring with and without the font
// cache. Built by the build, run by hand:
//   bench_engine_core --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <string>

#include "core/Stage.h"

using namespace stage;

namespace {

// A scene of `nodes` nodes (every tenth a colour layer that draws), in groups
// of ten under a parent, with `actions` of them running endless actions.
Scene* buildScene(int nodes, int actions) {
    Director* d = Director::sharedDirector();
    d->end();
    d->setFrameSize(Size(640, 1136));
    d->setContentScaleFactor(2);
    d->setDesignResolutionSize(320, 504, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    Node* group = nullptr;
    int running = 0;
    for (int i = 0; i < nodes; ++i) {
        if (i % 10 == 0) {
            group = Node::create();
            group->setPosition(Point(static_cast<float>(i % 320), static_cast<float>(i % 504)));
            scene->addChild(group, i % 3);
        }
        Node* n = i % 10 == 1 ? LayerColor::create(Color4B{10, 20, 30, 255}, 8, 8) : Node::create();
        n->setPosition(Point(static_cast<float>(i % 7), static_cast<float>(i % 11)));
        group->addChild(n, i % 5);
        if (running < actions && i % (nodes / actions) == 0) {
            auto* move = Sequence::create(MoveBy::create(0.5f, Point(10, 0)),
                                          MoveBy::create(0.5f, Point(-10, 0)));
            n->runAction(RepeatForever::create(move));
            ++running;
        }
    }
    d->runWithScene(scene);
    d->mainLoop(0);
    return scene;
}

void BM_MainLoopFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int actions = static_cast<int>(state.range(1));
    buildScene(nodes, actions);
    Director* d = Director::sharedDirector();
    for (auto _ : state) d->mainLoop(1.0f / 60);
    state.counters["nodes"] = nodes;
    state.counters["actions"] = actions;
    d->end();
}
BENCHMARK(BM_MainLoopFrame)
    ->Args({2000, 200})
    ->Args({2000, 0})
    ->Args({500, 50})
    ->Unit(benchmark::kMicrosecond);

const char* const kText = "Guess a consonant to win points for every tile";

void BM_LabelMeasureCached(benchmark::State& state) {
    LabelTTF::create(kText, "gothamrndbold.ttf", 18);  // warm the cache
    for (auto _ : state) {
        LabelTTF* l =
            LabelTTF::create(kText, "gothamrndbold.ttf", 18, Size(200, 0), TextAlignment::Center);
        benchmark::DoNotOptimize(l->getContentSize());
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_LabelMeasureCached)->Unit(benchmark::kMicrosecond);

// What every label would cost if the font file were opened for it.
void BM_LabelMeasureUncached(benchmark::State& state) {
    for (auto _ : state) {
        FontCache::sharedFontCache()->purge();
        LabelTTF* l =
            LabelTTF::create(kText, "gothamrndbold.ttf", 18, Size(200, 0), TextAlignment::Center);
        benchmark::DoNotOptimize(l->getContentSize());
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_LabelMeasureUncached)->Unit(benchmark::kMicrosecond);

}  // namespace
