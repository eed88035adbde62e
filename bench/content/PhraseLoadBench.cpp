// Loading a seed phrase file of 2,000, 20,000 and 100,000 phrases into the
// phrase library, next to parsing the same text alone with RapidJSON (default
// flags, and the iterative flag); and drawing a phrase.
// bench/content/ratio.py prints the load / parse ratios of one run.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <map>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "bridge/RandomSource.h"
#include "content/PhraseManager.h"

namespace {

// Builds seed files in memory and times parsing and loading them. seedFile makes one text per size
// and keeps it, so the parsers and the library work on identical bytes. The library is one shared
// PhraseManager that outlives each benchmark, so they reset it before loading. Log lines are
// captured and cleared along the way to keep them from growing with the iterations. This constant
// ties the generator to the loop that counts the stored phrases.
const int kCategories = 8;

// Builds the text for a size on the first request and returns the kept one afterwards. Benchmarks
// call it before their timed loop. The reference stays valid when other sizes are added, because a
// std::map doesn't move its elements.
const std::string& seedFile(int phrases) {
    static std::map<int, std::string> texts;
    auto it = texts.find(phrases);
    if (it != texts.end()) return it->second;
    const char* words[] = {"APPLE",  "BRIDGE", "CANDLE", "DRAGON", "ÉCOLE",  "FOREST",
                           "GARDEN", "HARBOR", "ISLAND", "JUNGLE", "KETTLE", "LANTERN"};
    std::string out = "{\"protos\":[";
    for (int i = 0; i < phrases; ++i) {
        // The three indices turn like an odometer, so the first 12 * 12 * 12 = 1728 phrases differ
        // and later ones repeat under new ids. For i = 2000 they are 8, 10 and 1, giving "ISLAND
        // KETTLE, BRIDGE!", the same as for i = 272.
        std::string p = std::string(words[i % 12]) + " " + words[(i / 12) % 12] + ", " +
                        words[(i / 144) % 12] + "!";
        // Ids start at 1 and categories run from 1 to 8. "e" is 0 for every 97th phrase beginning
        // with the first, which makes 21 of 2,000.
        out += (i ? "," : "") + std::string("{\"p\":\"") + p +
               "\",\"id\":" + std::to_string(i + 1) +
               ",\"c\":" + std::to_string(i % kCategories + 1) +
               ",\"e\":" + (i % 97 == 0 ? "0" : "1") + "}";
    }
    return texts.emplace(phrases, out + "]}").first->second;
}

void setBytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

void BM_ParseSeedFile_RapidJSONDefault(benchmark::State& state) {
    const std::string& text = seedFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Made inside the loop, so freeing the document is timed along with the parse.
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    setBytes(state, text);
}

void BM_ParseSeedFile_RapidJSONIterative(benchmark::State& state) {
    const std::string& text = seedFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    setBytes(state, text);
}

void BM_LoadSeedFileIntoLibrary(benchmark::State& state) {
    const std::string& text = seedFile(static_cast<int>(state.range(0)));
    PhraseManager* manager = PhraseManager::sharedManager();
    stage::LogCapture quiet;
    for (auto _ : state) {
        stage::AutoreleasePool pool;
        // Timed on purpose: from the second iteration on, this includes dropping the library that
        // the previous one loaded.
        manager->reset();
        benchmark::DoNotOptimize(manager->loadPhraseDict(text, "en"));
        quiet.clear();
    }
    setBytes(state, text);
    // Adds up what the library holds after the last load, so the report shows how many phrases
    // were really stored.
    std::size_t stored = 0;
    for (int c = 1; c <= kCategories; ++c) stored += manager->countForCategory(c);
    state.counters["phrases"] = static_cast<double>(stored);
}

// The same load into an empty library: the previous library is dropped
// outside the timed part.
void BM_LoadSeedFileIntoEmptyLibrary(benchmark::State& state) {
    const std::string& text = seedFile(static_cast<int>(state.range(0)));
    PhraseManager* manager = PhraseManager::sharedManager();
    stage::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner block drains this pool before timing resumes, so objects released by the
            // reset are not charged to the load.
            stage::AutoreleasePool pool;
            manager->reset();
        }
        quiet.clear();
        state.ResumeTiming();
        // This pool drains at the end of the iteration with the clock running, so the load's own
        // temporary objects count.
        stage::AutoreleasePool pool;
        benchmark::DoNotOptimize(manager->loadPhraseDict(text, "en"));
    }
    setBytes(state, text);
}

void phraseCounts(benchmark::internal::Benchmark* b) {
    b->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ParseSeedFile_RapidJSONDefault)->Apply(phraseCounts);
BENCHMARK(BM_ParseSeedFile_RapidJSONIterative)->Apply(phraseCounts);
BENCHMARK(BM_LoadSeedFileIntoLibrary)->Apply(phraseCounts);
BENCHMARK(BM_LoadSeedFileIntoEmptyLibrary)->Apply(phraseCounts);

void BM_DrawPhraseForCategory(benchmark::State& state) {
    PhraseManager* manager = PhraseManager::sharedManager();
    stage::LogCapture quiet;
    {
        stage::AutoreleasePool pool;
        manager->reset();
        manager->loadPhraseDict(seedFile(20000), "en");
    }
    // The library calls this function again with other iteration counts; the fixed seed starts
    // every such run at the same point of the random sequence.
    RandomSource::shared().seed(7);
    for (auto _ : state) {
        stage::AutoreleasePool pool;
        benchmark::DoNotOptimize(manager->getPhraseForCategory(3, "en"));
        quiet.clear();
    }
    // The generator puts every eighth phrase in category 3, which is 2500 of the 20,000.
    state.counters["categorySize"] = static_cast<double>(manager->countForCategory(3));
}
BENCHMARK(BM_DrawPhraseForCategory)->Unit(benchmark::kMicrosecond);

}  // namespace
