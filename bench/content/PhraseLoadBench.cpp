// Loading a 20,000-phrase seed file into the phrase library, next to parsing
// the same text alone with the JSON reader; and drawing a phrase.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "bridge/RandomSource.h"
#include "content/PhraseManager.h"

namespace {

const int kPhrases = 20000;
const int kCategories = 8;

const std::string& seedFile() {
    static const std::string text = [] {
        const char* words[] = {"APPLE",  "BRIDGE", "CANDLE", "DRAGON", "ÉCOLE",  "FOREST",
                               "GARDEN", "HARBOR", "ISLAND", "JUNGLE", "KETTLE", "LANTERN"};
        std::string out = "{\"protos\":[";
        for (int i = 0; i < kPhrases; ++i) {
            std::string p = std::string(words[i % 12]) + " " + words[(i / 12) % 12] + ", " +
                            words[(i / 144) % 12] + "!";
            out += (i ? "," : "") + std::string("{\"p\":\"") + p +
                   "\",\"id\":" + std::to_string(i + 1) +
                   ",\"c\":" + std::to_string(i % kCategories + 1) +
                   ",\"e\":" + (i % 97 == 0 ? "0" : "1") + "}";
        }
        return out + "]}";
    }();
    return text;
}

void BM_ParseSeedFileOnly(benchmark::State& state) {
    const std::string& text = seedFile();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSeedFileOnly)->Unit(benchmark::kMillisecond);

void BM_LoadSeedFileIntoLibrary(benchmark::State& state) {
    const std::string& text = seedFile();
    PhraseManager* manager = PhraseManager::sharedManager();
    stage::LogCapture quiet;
    for (auto _ : state) {
        stage::AutoreleasePool pool;
        manager->reset();
        benchmark::DoNotOptimize(manager->loadPhraseDict(text, "en"));
        quiet.clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    state.counters["phrases"] = static_cast<double>(manager->countForCategory(1) * kCategories);
}
BENCHMARK(BM_LoadSeedFileIntoLibrary)->Unit(benchmark::kMillisecond);

void BM_DrawPhraseForCategory(benchmark::State& state) {
    PhraseManager* manager = PhraseManager::sharedManager();
    stage::LogCapture quiet;
    {
        stage::AutoreleasePool pool;
        manager->reset();
        manager->loadPhraseDict(seedFile(), "en");
    }
    RandomSource::shared().seed(7);
    for (auto _ : state) {
        stage::AutoreleasePool pool;
        benchmark::DoNotOptimize(manager->getPhraseForCategory(3, "en"));
        quiet.clear();
    }
    state.counters["categorySize"] = static_cast<double>(manager->countForCategory(3));
}
BENCHMARK(BM_DrawPhraseForCategory)->Unit(benchmark::kMicrosecond);

}  // namespace
