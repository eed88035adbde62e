// Drawing a screen shaped like a turn of the game (full-screen background,
// about 60 tiles and keys, about 50 labels, a few turned sprites) with the
// cairo backend, next to its parts and to the whole frame step.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "DemoScenes.h"
#include "cairo/CairoRenderer.h"
#include "core/Stage.h"

using namespace stage;

namespace {

// Times drawing a demo scene with the cairo renderer: whole, cut down to sprites or to labels,
// inside the full loop step, on the first frame after loading, and as bare text runs without a
// scene. The scene benchmarks first build a Setup, which puts the scene on the shared Director and
// on destruction ends it and empties the shared caches, so no loaded texture carries over to the
// next benchmark. A counting renderer then takes the frames, and its figures are reported after
// the timed loop.
struct Setup {
    explicit Setup(Size frame, float csf) {
        demo::Display display;
        display.framePixels = frame;
        display.contentScale = csf;
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        scene = demo::buildScene("board");
        if (!scene) std::abort();
        Director::sharedDirector()->runWithScene(scene);
        Director::sharedDirector()->mainLoop(0);  // makes it the running scene
    }
    ~Setup() {
        Director::sharedDirector()->end();
        // These caches are shared by the whole process and outlast this object. Left full, they
        // would hand the next Setup textures that were already drawn, and BM_FirstFrameAfterLoad
        // would no longer time a first use.
        SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        TextureCache::sharedTextureCache()->removeAllTextures();
    }
    Scene* scene = nullptr;
};

// Keeps only the children a predicate likes (to time sprites or labels alone).
template <class Keep>
void prune(Node* node, Keep keep) {
    // Children are gathered first and removed after the walk, because removing one inside the loop
    // would change the list being iterated.
    std::vector<Node*> drop;
    for (Node* child : node->getChildren()) {
        // A node with children is never put to the predicate: it stays even if all its children
        // go. A sprite holding a label is therefore still drawn in the labels-only run.
        if (!child->getChildren().empty()) {
            prune(child, keep);
        } else if (!keep(child)) {
            drop.push_back(child);
        }
    }
    for (Node* child : drop) node->removeChild(child, true);
}

// Counts what a frame draws, to show the scene's shape next to its time.
class CountingRenderer : public CairoRenderer {
public:
    void beginFrame(const Size& frame, const Rect& viewport, float scale) override {
        // Reset at each frame's start, so after a run the counts are those of the last frame, not
        // a sum over the iterations.
        images = texts = 0;
        CairoRenderer::beginFrame(frame, viewport, scale);
    }
    void drawImage(const ImageData& image, RendererResource** cache, const Rect& source,
                   bool rotated, const Rect& dest, bool flipX, bool flipY,
                   const AffineTransform& world, Color4B color) override {
        ++images;
        CairoRenderer::drawImage(image, cache, source, rotated, dest, flipX, flipY, world, color);
    }
    void drawText(const TextRun& run, const AffineTransform& world, Color4B color) override {
        ++texts;
        CairoRenderer::drawText(run, world, color);
    }
    int images = 0, texts = 0;
};

// Call it after the timed loop, when the iteration count is final and the renderer holds a
// finished frame's counts. The rate counter divides iterations by measured time: 100 frames in 2
// seconds show as 50 fps.
void frameCounters(benchmark::State& state, const CountingRenderer& r) {
    state.counters["images"] = r.images;
    state.counters["texts"] = r.texts;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(r.width()) + "x" + std::to_string(r.height()));
}

void BM_DrawGameScreen(benchmark::State& state) {
    const float csf = float(state.range(0));
    // The scale multiplies the frame and is also the content scale: argument 2 gives 640 x 1008
    // pixels, argument 1 gives 320 x 504, for the same layout in points.
    Setup setup(Size(320 * csf, 504 * csf), csf);
    CountingRenderer renderer;
    for (auto _ : state) {
        Director::sharedDirector()->drawScene(renderer);
        benchmark::DoNotOptimize(renderer.pixels());
    }
    frameCounters(state, renderer);
}
BENCHMARK(BM_DrawGameScreen)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DrawGameScreenSpritesOnly(benchmark::State& state) {
    Setup setup(Size(640, 1008), 2);
    prune(setup.scene, [](Node* n) { return dynamic_cast<Sprite*>(n) != nullptr; });
    CountingRenderer renderer;
    for (auto _ : state) {
        Director::sharedDirector()->drawScene(renderer);
        benchmark::DoNotOptimize(renderer.pixels());
    }
    frameCounters(state, renderer);
}
BENCHMARK(BM_DrawGameScreenSpritesOnly)->Unit(benchmark::kMillisecond);

void BM_DrawGameScreenLabelsOnly(benchmark::State& state) {
    Setup setup(Size(640, 1008), 2);
    prune(setup.scene, [](Node* n) {
        return dynamic_cast<LabelTTF*>(n) != nullptr || dynamic_cast<LabelBMFont*>(n) != nullptr;
    });
    CountingRenderer renderer;
    for (auto _ : state) {
        Director::sharedDirector()->drawScene(renderer);
        benchmark::DoNotOptimize(renderer.pixels());
    }
    frameCounters(state, renderer);
}
BENCHMARK(BM_DrawGameScreenLabelsOnly)->Unit(benchmark::kMillisecond);

// The whole frame step (touches, actions, timers, drawing, pool drain).
void BM_MainLoopGameScreen(benchmark::State& state) {
    Setup setup(Size(640, 1008), 2);
    CountingRenderer renderer;
    Director::sharedDirector()->setRenderer(&renderer);
    for (auto _ : state) {
        Director::sharedDirector()->mainLoop(1.0f / 60);
        benchmark::DoNotOptimize(renderer.pixels());
    }
    // The Director was given a pointer to a local that is destroyed before setup. Without this
    // reset, Setup's destructor would end the Director while it still pointed at a dead renderer.
    Director::sharedDirector()->setRenderer(nullptr);
    frameCounters(state, renderer);
}
BENCHMARK(BM_MainLoopGameScreen)->Unit(benchmark::kMillisecond);

// The first frame after the textures were loaded: every region is converted.
void BM_FirstFrameAfterLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Setup setup(Size(640, 1008), 2);
            CountingRenderer renderer;
            state.ResumeTiming();
            Director::sharedDirector()->drawScene(renderer);
            benchmark::DoNotOptimize(renderer.pixels());
            // Paused before the closing brace so that tearing down the renderer and the scene is
            // not timed. The timer runs again after the brace, since the next iteration starts by
            // pausing it.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
// The count is fixed because an automatic one looks only at the short timed part and could ask for
// very many untimed reloads.
BENCHMARK(BM_FirstFrameAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// Glyphs drawn again at the same size come from cairo's glyph cache; a size
// never seen before (the second case) rasterises every glyph anew.
void BM_DrawTextRuns(benchmark::State& state) {
    const bool freshSize = state.range(0) != 0;
    const std::string font = resolveFontPath("GothamRnd-Bold.ttf");
    FontMetrics* metrics = FontCache::sharedFontCache()->metrics(font, 20);
    TextRun run;
    run.fontPath = font;
    run.fontSize = 20;
    float pen = 0;
    for (char c : std::string("THE QUICK WHEEL")) {
        const FontMetrics::Glyph& g = metrics->glyph(std::uint32_t(c));
        // Each glyph sits at the sum of the advances before it. The layout is made once at size 20
        // and kept when the font size changes later, so shaping is not in the timing.
        run.glyphs.push_back({g.index, pen, 0});
        pen += g.advance;
    }
    CairoRenderer renderer;
    long frame = 0;
    for (auto _ : state) {
        renderer.beginFrame(Size(640, 1008), Rect(0, 0, 640, 1008), 2);
        // Frame 1 draws at 20.001, frame 1000 at 21, and frame 100000 is back at 20. The 40 runs
        // of one frame share a size, so only the first meets new glyphs.
        if (freshSize) run.fontSize = 20 + float(++frame % 100000) * 0.001f;
        for (int i = 0; i < 40; ++i) {
            AffineTransform t;
            t.tx = 10;
            t.ty = 10 + 12 * float(i);
            renderer.drawText(run, t, Color4B{255, 255, 255, 255});
        }
        renderer.endFrame();
    }
    state.SetLabel(freshSize ? "new size every frame" : "same size every frame");
}
BENCHMARK(BM_DrawTextRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
