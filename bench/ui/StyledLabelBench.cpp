// Styled labels with a warm font cache: making a shadowed, fitted label, and
// changing its text. Run by hand:
//   bench_ui --benchmark_filter=StyledLabel
#include <benchmark/benchmark.h>

#include <string>

#include "base/Ref.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

const std::string kText = "12,345 POINTS UNTIL YOUR BONUS COINS";

// Points-left text: a shadow, and a fit box the text overflows.
const StyleType::FontStyle& fittedShadowed() {
    return Styles::fontStyle(StyleRole::PointsLeft);
}

void warmFontCache() {
    stage::AutoreleasePool::current().drain();
    StyledLabelTTF::labelWithString(kText + "0123456789", fittedShadowed());
    stage::AutoreleasePool::current().drain();
}

void BM_StyledLabelShadowedFittedCreate(benchmark::State& state) {
    warmFontCache();
    for (auto _ : state) {
        StyledLabelTTF* label = StyledLabelTTF::labelWithString(kText, fittedShadowed());
        benchmark::DoNotOptimize(label);
        stage::AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_StyledLabelShadowedFittedCreate);

void BM_StyledLabelShadowedFittedSetString(benchmark::State& state) {
    warmFontCache();
    StyledLabelTTF* label = StyledLabelTTF::labelWithString(kText, fittedShadowed());
    label->retain();
    int i = 0;
    for (auto _ : state) {
        label->setString(std::to_string(10000 + (i++ % 90000)) + " POINTS UNTIL YOUR BONUS COINS");
        benchmark::DoNotOptimize(label->getContentSize());
    }
    label->release();
    stage::AutoreleasePool::current().drain();
}
BENCHMARK(BM_StyledLabelShadowedFittedSetString);

}  // namespace
