// Parsing and printing with cwjson, RapidJSON (DOM) and nlohmann::json side by
// side: a typical move text (pretty printed, as sent) and a large document
// shaped like a phrase file.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/resource.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "json/cwjson.h"
#include "records/MoveData.h"

namespace {

// A full turn: a round phrase, several guesses and power-ups, a pending spin.
std::string moveText() {
    static const std::string text = [] {
        stage::AutoreleasePool pool;
        stage::LogCapture quiet;
        MoveData* move = MoveData::moveDataWithUserID("100000123");
        const char* letters[] = {"T", "R", "S", "A", "N", "L", "E", "D"};
        int values[] = {300, 500, 650, 0, 900, 250, 0, 700};
        for (int i = 0; i < 8; ++i) {
            move->addGuess(GuessData::GuessDataWithData(letters[i], values[i]));
        }
        move->addGuess(GuessData::GuessDataWithData("K", 0, GuessBomb));
        move->addGuess(GuessData::GuessDataWithData("Q", 0, GuessEliminate));
        move->addGuess(GuessData::GuessDataWithType(GuessBankrupt));
        for (unsigned type : {0u, 0u, 3u, 2u, 1u}) move->getPowerUpData()->addPowerUp(type);
        Phrase* phrase = Phrase::phrase();
        phrase->setAnswer(stage::String::create("A PENNY SAVED IS A PENNY EARNED"));
        phrase->setCatID(7);
        phrase->setPhraseID(1042);
        move->setRoundPhrase(phrase);
        move->setLastSpinValue(650);
        move->getCategoryBought()->addObject(stage::Integer::create(12));
        move->addToMovePoints(4350);
        return move->toJsonString();
    }();
    return text;
}

// About 2 MB: {"protos":[{"p":..., "id":..., "c":..., "e":...}, ...]}.
std::string phraseFile() {
    static const std::string text = [] {
        static const char* words[] = {
            "APPLE",  "BRIGHT",  "CASTLE",  "DANCING", "EVENING", "FOREST",   "GOLDEN",  "HARBOR",
            "ISLAND", "JOURNEY", "KITCHEN", "LANTERN", "MEADOW",  "NORTHERN", "ORCHARD", "PICTURE"};
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7FFF;
        };
        std::string out = "{\"protos\":[";
        for (int id = 1; out.size() < 2 * 1024 * 1024; ++id) {
            if (id > 1) out += ',';
            std::string phrase;
            int count = 2 + static_cast<int>(next() % 4);
            for (int w = 0; w < count; ++w) {
                if (w) phrase += ' ';
                phrase += words[next() % 16];
            }
            out += "{\"p\":\"" + phrase + "\",\"id\":" + std::to_string(id) +
                   ",\"c\":" + std::to_string(1 + next() % 40) +
                   ",\"e\":" + std::to_string(next() % 10 ? 1 : 0) + "}";
        }
        out += "]}";
        return out;
    }();
    return text;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per iteration: fresh pages are much of the cost of a big parse.
class FaultCount {
public:
    explicit FaultCount(benchmark::State& state) : state_(state), start_(minorFaults()) {}
    ~FaultCount() {
        state_.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - start_),
                                                       benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long start_;
};

void setBytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

// --- move text: parse, then print pretty (three-space indent) -------------

void BM_Move_ParsePrint_cwjson(benchmark::State& state) {
    const std::string text = moveText();
    for (auto _ : state) {
        cwjson::Root root;
        root.parse(text.c_str());
        std::string out = root.printToString(true);
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, text);
}

void BM_Move_ParsePrint_RapidJSON(benchmark::State& state) {
    const std::string text = moveText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 3);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    setBytes(state, text);
}

void BM_Move_ParsePrint_nlohmann(benchmark::State& state) {
    const std::string text = moveText();
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        std::string out = doc.dump(3);
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, text);
}

// The record path the game uses: text -> MoveData -> text.
void BM_Move_Record_ReadWrite(benchmark::State& state) {
    const std::string text = moveText();
    stage::LogCapture quiet;
    for (auto _ : state) {
        stage::AutoreleasePool pool;
        MoveData* move = MoveData::moveDataWithJson(text);
        std::string out = move->toJsonString();
        benchmark::DoNotOptimize(out.data());
        quiet.clear();
    }
    setBytes(state, text);
}

// --- large document: parse, and print compact ------------------------------

void BM_Large_Parse_cwjson(benchmark::State& state) {
    const std::string text = phraseFile();
    FaultCount faults(state);
    for (auto _ : state) {
        cwjson::Root root;
        root.parse(text.c_str());
        benchmark::DoNotOptimize(root.getContent());
    }
    setBytes(state, text);
}

void BM_Large_Parse_RapidJSON(benchmark::State& state) {
    const std::string text = phraseFile();
    FaultCount faults(state);
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    setBytes(state, text);
}

void BM_Large_Parse_nlohmann(benchmark::State& state) {
    const std::string text = phraseFile();
    FaultCount faults(state);
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.is_object());
    }
    setBytes(state, text);
}

void BM_Large_Print_cwjson(benchmark::State& state) {
    const std::string text = phraseFile();
    cwjson::Root root;
    root.parse(text.c_str());
    for (auto _ : state) {
        std::string out = root.printToString(false);
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, text);
}

void BM_Large_Print_RapidJSON(benchmark::State& state) {
    const std::string text = phraseFile();
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    setBytes(state, text);
}

void BM_Large_Print_nlohmann(benchmark::State& state) {
    const std::string text = phraseFile();
    nlohmann::json doc = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string out = doc.dump();
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, text);
}

}  // namespace

BENCHMARK(BM_Move_ParsePrint_cwjson);
BENCHMARK(BM_Move_ParsePrint_RapidJSON);
BENCHMARK(BM_Move_ParsePrint_nlohmann);
BENCHMARK(BM_Move_Record_ReadWrite);
BENCHMARK(BM_Large_Parse_cwjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_Parse_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_Parse_nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_Print_cwjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_Print_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_Print_nlohmann)->Unit(benchmark::kMillisecond);
