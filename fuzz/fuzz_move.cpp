// Reads any bytes as a move. A move that is read must print to a text that
// reads back into the same move, field by field, and that text must print
// unchanged again. Spin values go out through single precision, so beyond
// 2^24 they may move to the nearest float, and only that far.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "records/MoveData.h"

namespace {

// Prints the two move texts and aborts, which the fuzzer records as a crash on the current input.
// It never returns, so callers may use a pointer right after the check that would have failed on
// null.
[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "move changed on the way out: %s\n--- read\n%s\n--- read back\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

// A missing string and an empty one both give "", so they count as equal in the comparisons below.
std::string text(const stage::String* s) {
    return s ? s->getString() : std::string();
}

// The allowed distance is a 2^24th of the size of `read`. 16777217 read back as 16777216 passes,
// since 1 * 16777216 <= 16777217; 100 read back as 101 fails, since 16777216 > 100. Zero matches
// only zero.
bool sameSpinValue(long long read, long long readBack) {
    long long distance = read > readBack ? read - readBack : readBack - read;
    long long size = read < 0 ? -read : read;
    // Half a float step at `read` or less; none at all up to 2^24.
    return distance * 16777216LL <= size;
}

// `printed` serves only the failure report. The checks run in order and the first mismatch ends
// the process, so later lines build on earlier ones: equal counts are established before the loops
// index both arrays by the first one's count.
void compare(const MoveData& a, const MoveData& b, const std::string& printed) {
    const std::string again = b.toJsonString();
    auto check = [&](bool same, const char* what) {
        if (!same) fail(what, printed, again);
    };
    check(a.getUserID() == b.getUserID(), "userID");
    check(a.getGameType() == b.getGameType(), "gameType");
    check(a.getSolveAttempt() == b.getSolveAttempt(), "solveAttempt");
    check(a.getEndsRound() == b.getEndsRound(), "endsRound");

    const stage::Array& ga = *a.getGuesses();
    const stage::Array& gb = *b.getGuesses();
    check(ga.count() == gb.count(), "number of guesses");
    for (std::size_t i = 0; i < ga.count(); ++i) {
        auto* x = dynamic_cast<GuessData*>(ga.objectAtIndex(i));
        auto* y = dynamic_cast<GuessData*>(gb.objectAtIndex(i));
        // Must come before the lines below, which dereference both casts; an entry of another type
        // gives null and fails here.
        check(x && y, "guess record");
        check(x->getLetter() == y->getLetter(), "guess letter");
        check(x->getGuessType() == y->getGuessType(), "guessType");
        check(sameSpinValue(x->getSpinValue(), y->getSpinValue()), "spinValue");
    }

    const stage::Array& pa = *a.getPowerUpData()->getPowerUps();
    const stage::Array& pb = *b.getPowerUpData()->getPowerUps();
    check(pa.count() == pb.count(), "number of power-ups");
    for (std::size_t i = 0; i < pa.count(); ++i) {
        auto* x = dynamic_cast<stage::Integer*>(pa.objectAtIndex(i));
        auto* y = dynamic_cast<stage::Integer*>(pb.objectAtIndex(i));
        check(x && y && x->getValue() == y->getValue(), "power-up code");
    }

    const Phrase* ra = a.getRoundPhrase();
    const Phrase* rb = b.getRoundPhrase();
    // Passes when both phrases are there or both are missing, so testing `ra` alone below also
    // covers `rb`.
    check(!ra == !rb, "round phrase present");
    if (ra) {
        check(text(ra->getAnswer()) == text(rb->getAnswer()), "answer");
        check(ra->getCatID() == rb->getCatID(), "category_id");
        check(ra->getPhraseID() == rb->getPhraseID(), "phrase_id");
        check(text(ra->getUGCHint()) == text(rb->getUGCHint()), "ugc_hint");
    }
    // Any value below 1 means no wheel value is waiting.
    auto waiting = [](int v) { return v < 1 ? 0 : v; };
    // A -1 read back as 0 passes, while 500 must stay 500.
    check(waiting(a.getLastSpinValue()) == waiting(b.getLastSpinValue()), "last_spin_value");
    check(a.getShuffleCount() == b.getShuffleCount(), "shuffle_count");
    check(a.getUGCShuffleCount() == b.getUGCShuffleCount(), "ugc_shuffle_count");
    check(a.getUsedUGC() == b.getUsedUGC(), "used_ugc");
    check(a.getMovePoints() == b.getMovePoints(), "user_points");
    // Only the number of entries is compared here; entries that print differently are caught by
    // the caller's text comparison.
    check(a.getCategoryBought()->count() == b.getCategoryBought()->count(), "category_bought");
}

}  // namespace

// Input that is refused as a move is no failure, but a refusal of the text the move itself printed
// is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    stage::AutoreleasePool pool;
    stage::LogCapture quiet;
    std::string input(reinterpret_cast<const char*>(data), size);
    MoveData* move = MoveData::moveDataWithJson(input);
    if (!move) return 0;
    std::string printed = move->toJsonString();
    MoveData* again = MoveData::moveDataWithJson(printed);
    if (!again) fail("the printed move is refused", printed, std::string());
    compare(*move, *again, printed);
    // Runs after the field checks, so that a known field is reported by name; this catches
    // whatever else shows in the text.
    if (again->toJsonString() != printed) fail("text", printed, again->toJsonString());
    return 0;
}
