// Parsing and printing with cwjson, RapidJSON (DOM, default flags), nlohmann::json
// and simdjson (DOM) side by side: a typical move text (pretty printed, as sent)
// and documents shaped like a phrase file at 20 KB, 200 KB, 2 MB and 20 MB.
//
// `bench_json --memory LIBRARY KB` reads one document of that size and prints
// the resident memory it added and the peak during the read; run it in a fresh
// process per figure (bench/json/fresh.py does, and times each size alone).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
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
    // The record is built once and kept as text; callers get their own copy.
    static const std::string text = [] {
        // The objects made below are released when the lambda ends, and just the string leaves it.
        stage::AutoreleasePool pool;
        stage::LogCapture quiet;
        MoveData* move = MoveData::moveDataWithUserID("100000123");
        const char* letters[] = {"T", "R", "S", "A", "N", "L", "E", "D"};
        int values[] = {300, 500, 650, 0, 900, 250, 0, 700};
        for (int i = 0; i < 8; ++i) {
            // Letters and values are paired by index, so both arrays need eight entries. The
            // vowels A and E carry 0.
            move->addGuess(GuessData::GuessDataWithData(letters[i], values[i]));
        }
        move->addGuess(GuessData::GuessDataWithData("K", 0, GuessBomb));
        move->addGuess(GuessData::GuessDataWithData("Q", 0, GuessEliminate));
        move->addGuess(GuessData::GuessDataWithType(GuessBankrupt));
        // Type 0 is added twice, so the text also covers a repeated power-up.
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

// {"protos":[{"p":..., "id":..., "c":..., "e":...}, ...]} of about `bytes`.
std::string makePhraseFile(std::size_t bytes) {
    static const char* words[] = {"APPLE",  "BRIGHT",   "CASTLE",  "DANCING", "EVENING", "FOREST",
                                  "GOLDEN", "HARBOR",   "ISLAND",  "JOURNEY", "KITCHEN", "LANTERN",
                                  "MEADOW", "NORTHERN", "ORCHARD", "PICTURE"};
    // A fixed seed gives the same document in every process, which keeps separate memory runs
    // comparable. The order of the next() calls matters too: moving one changes the whole text.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // The unsigned product wraps at 32 bits, which is well defined and part of the generator.
        seed = seed * 1103515245u + 12345u;
        // Takes 15 bits from the upper half, 0 to 32767, because the low bits of such a generator
        // repeat after short periods.
        return (seed >> 16) & 0x7FFF;
    };
    std::string out;
    out.reserve(bytes + 256);  // no transient copy: the memory mode reads the peak
    out = "{\"protos\":[";
    std::string phrase;
    // The size is tested before a record is added, so the text ends a little over the target. One
    // record and the closing "]}" fit well within the 256 spare bytes.
    for (int id = 1; out.size() < bytes; ++id) {
        if (id > 1) out += ',';
        phrase.clear();
        // Two to five words.
        int count = 2 + static_cast<int>(next() % 4);
        for (int w = 0; w < count; ++w) {
            if (w) phrase += ' ';
            phrase += words[next() % 16];
        }
        out += "{\"p\":\"";
        out += phrase;
        out += "\",\"id\":";
        out += std::to_string(id);
        out += ",\"c\":";
        out += std::to_string(1 + next() % 40);
        out += ",\"e\":";
        // 0 about one time in ten, otherwise 1.
        out += next() % 10 ? '1' : '0';
        out += '}';
    }
    out += "]}";
    return out;
}

// Sizes in KB, as benchmark arguments.
constexpr int kSizes[] = {20, 200, 2000, 20000};

// One KB is 1000 bytes here, so 20 asks for 20,000. Texts are made on first use and kept;
// references into the map stay valid as sizes are added.
const std::string& phraseFile(std::int64_t kb) {
    static std::map<std::int64_t, std::string> texts;
    auto it = texts.find(kb);
    if (it == texts.end()) {
        it = texts.emplace(kb, makePhraseFile(static_cast<std::size_t>(kb) * 1000)).first;
    }
    return it->second;
}

// simdjson may read past the end of its input, so it needs a copy with spare bytes behind the
// text. The copy is kept, so making it is not part of the timing.
const simdjson::padded_string& paddedPhraseFile(std::int64_t kb) {
    static std::map<std::int64_t, simdjson::padded_string> texts;
    auto it = texts.find(kb);
    if (it == texts.end()) it = texts.emplace(kb, simdjson::padded_string(phraseFile(kb))).first;
    return it->second;
}

// Faults served without disk access, counted since the process started, so just the difference
// between two readings tells anything.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per iteration: fresh pages are much of the cost of a big parse.
class FaultCount {
public:
    // Create it after the text has been fetched, or the faults of generating the document are
    // counted as well.
    explicit FaultCount(benchmark::State& state) : state_(state), start_(minorFaults()) {}
    ~FaultCount() {
        // Written when the benchmark function returns; kAvgIterations divides the total by the
        // number of iterations.
        state_.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - start_),
                                                       benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long start_;
};

void setBytes(benchmark::State& state, std::size_t size) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(size));
}

// --- move text: parse, then print pretty (three-space indent) -------------

void BM_Move_ParsePrint_cwjson(benchmark::State& state) {
    const std::string text = moveText();
    for (auto _ : state) {
        // A new root per iteration, so building and freeing the tree are timed along with parsing
        // and printing.
        cwjson::Root root;
        root.parse(text.c_str());
        std::string out = root.printToString(true);
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, text.size());
}

void BM_Move_ParsePrint_RapidJSON(benchmark::State& state) {
    const std::string text = moveText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        // RapidJSON would indent by four spaces by default; three matches the dump(3) used for
        // nlohmann.
        writer.SetIndent(' ', 3);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    setBytes(state, text.size());
}

void BM_Move_ParsePrint_nlohmann(benchmark::State& state) {
    const std::string text = moveText();
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        // nlohmann::json keeps object keys sorted, so its members can come out in another order
        // than in the input.
        std::string out = doc.dump(3);
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, text.size());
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
        // Drops the lines logged in this iteration, so the capture doesn't grow over the run.
        quiet.clear();
    }
    setBytes(state, text.size());
}

// --- phrase-file documents: parse (and free), and print compact -------------

void BM_Parse_cwjson(benchmark::State& state) {
    const std::string& text = phraseFile(state.range(0));
    FaultCount faults(state);
    for (auto _ : state) {
        cwjson::Root root;
        root.parse(text.c_str());
        benchmark::DoNotOptimize(root.getContent());
    }
    setBytes(state, text.size());
}

void BM_Parse_RapidJSON(benchmark::State& state) {
    const std::string& text = phraseFile(state.range(0));
    FaultCount faults(state);
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    setBytes(state, text.size());
}

void BM_Parse_nlohmann(benchmark::State& state) {
    const std::string& text = phraseFile(state.range(0));
    FaultCount faults(state);
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.is_object());
    }
    setBytes(state, text.size());
}

// The parser is kept between documents, as the library intends.
void BM_Parse_simdjson(benchmark::State& state) {
    const simdjson::padded_string& text = paddedPhraseFile(state.range(0));
    simdjson::dom::parser parser;
    // Declared after the parser, so the buffers that the parser allocates on its first parse are
    // counted and averaged over the iterations.
    FaultCount faults(state);
    for (auto _ : state) {
        simdjson::dom::element doc;
        // The element refers to memory owned by the parser, so it is valid until the next parse.
        auto error = parser.parse(text).get(doc);
        if (error) {
            state.SkipWithError(simdjson::error_message(error));
            // The loop has to be left after SkipWithError, because doc holds no document to look
            // at.
            break;
        }
        benchmark::DoNotOptimize(doc.is_object());
    }
    setBytes(state, text.size());
}

void BM_Print_cwjson(benchmark::State& state) {
    const std::string& text = phraseFile(state.range(0));
    cwjson::Root root;
    // Parsed before the loop, so printing alone is timed.
    root.parse(text.c_str());
    for (auto _ : state) {
        std::string out = root.printToString(false);
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, text.size());
}

void BM_Print_RapidJSON(benchmark::State& state) {
    const std::string& text = phraseFile(state.range(0));
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    for (auto _ : state) {
        // A new buffer each time, so its growth is part of the cost, as it is for the libraries
        // that return a new string.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    setBytes(state, text.size());
}

void BM_Print_nlohmann(benchmark::State& state) {
    const std::string& text = phraseFile(state.range(0));
    nlohmann::json doc = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string out = doc.dump();
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, text.size());
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int kb : kSizes) b->Arg(kb);
    b->Unit(benchmark::kMillisecond);
}

// --- memory of one document, in a fresh process ------------------------------

long residentKB() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    // The first field is the total program size, read to get past it. Resident memory comes
    // second, in pages: with 4096-byte pages, 1000 of them give 4000 KB.
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The high-water mark of resident memory since resetPeak().
long peakKB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // atol skips the blanks after the six-character name and stops at the unit. Without such a
        // line the result is 0.
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

void resetPeak() {
    // On Linux, writing 5 here sets the high-water mark back to the current resident size. The
    // temporary stream is closed at the end of the statement, so the write has gone out before the
    // next reading.
    std::ofstream("/proc/self/clear_refs") << "5";
}

int memoryMode(const std::string& library, std::int64_t kb) {
    const std::string& text = phraseFile(kb);
    // Both texts exist before the baseline is taken, so neither counts as memory added by the
    // library. The padded copy is made for simdjson alone.
    const simdjson::padded_string* padded = library == "simdjson" ? &paddedPhraseFile(kb) : nullptr;
    resetPeak();
    // The order matters: reset the peak, take the baseline, parse, then read again while the
    // document is still alive.
    long rssBefore = residentKB();
    long rssAfter = 0;
    bool ok = false;
    if (library == "cwjson") {
        auto root = std::make_unique<cwjson::Root>();
        root->parse(text.c_str());
        rssAfter = residentKB();
        ok = root->getContent() != nullptr;
    } else if (library == "RapidJSON") {
        auto doc = std::make_unique<rapidjson::Document>();
        doc->Parse(text.c_str());
        rssAfter = residentKB();
        ok = doc->IsObject();
    } else if (library == "nlohmann") {
        // Unreadable text throws here and ends the process, where the other libraries report
        // through ok.
        nlohmann::json doc = nlohmann::json::parse(text);
        rssAfter = residentKB();
        ok = doc.is_object();
    } else if (library == "simdjson") {
        simdjson::dom::parser parser;
        simdjson::dom::element doc;
        // get() returns an error code, and zero means success. The parser owns the document, so it
        // must still exist at the reading that follows.
        ok = !parser.parse(*padded).get(doc);
        rssAfter = residentKB();
    } else {
        std::fprintf(stderr, "unknown library %s\n", library.c_str());
        // Exit status 2 means an unknown name; 1 means the library failed to read the document.
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "%s could not read the document\n", library.c_str());
        return 1;
    }
    // text_kb divides by 1024 while the argument counts thousands, so 20000 prints as about 19531.
    // The document is already freed by now in every branch, but peakKB reads a high-water mark,
    // which freeing doesn't lower. Both memory figures are relative to the same baseline.
    std::printf("%s %lld text_kb=%zu held_kb=%ld peak_kb=%ld\n", library.c_str(),
                static_cast<long long>(kb), text.size() / 1024, rssAfter - rssBefore,
                peakKB() - rssBefore);
    return 0;
}

}  // namespace

BENCHMARK(BM_Move_ParsePrint_cwjson);
BENCHMARK(BM_Move_ParsePrint_RapidJSON);
BENCHMARK(BM_Move_ParsePrint_nlohmann);
BENCHMARK(BM_Move_Record_ReadWrite);
BENCHMARK(BM_Parse_cwjson)->Apply(sizes);
BENCHMARK(BM_Parse_RapidJSON)->Apply(sizes);
BENCHMARK(BM_Parse_nlohmann)->Apply(sizes);
BENCHMARK(BM_Parse_simdjson)->Apply(sizes);
BENCHMARK(BM_Print_cwjson)->Apply(sizes);
BENCHMARK(BM_Print_RapidJSON)->Apply(sizes);
BENCHMARK(BM_Print_nlohmann)->Apply(sizes);

// A fault while measuring ends the run on the exception, which is what a
// benchmark run should do.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    // Checked before Initialize, since the benchmark library doesn't know --memory and would
    // report it as unrecognized. The count of 4 is the program, the flag, the library and the
    // size. A size that isn't a number reads as 0 and gives a document with an empty list.
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) {
        return memoryMode(argv[2], std::atoll(argv[3]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
