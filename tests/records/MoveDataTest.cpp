/*
 * Checks how one player's turn is recorded, written as JSON text and read back. Most tests build a
 * move, print it with toJsonString and parse the text with moveDataWithJson, then compare fields
 * or print again to compare whole texts. The refusal tests start from one reference text, change a
 * single spot in it and ask whether the reader still accepts it. Writing and reading are not
 * symmetric: some members are written but not read back, and the writer trims values that the
 * reader would refuse. The remaining tests cover the turn's own rules, such as the cap on points,
 * the spin count and what clearing keeps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FreshContext.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "content/ProtoGlobalManager.h"
#include "json/cwjson.h"
#include "records/MoveData.h"

namespace {

class MoveDataTest : public ::testing::Test {
protected:
    // The tests hold records as bare pointers and never release them, so the pool has to last for
    // the whole test body.
    stage::AutoreleasePool pool;
    // The settings a test loads go with it.
    FreshContext context;
};

// The move's first guess; a missing one fails the case instead of crashing it.
const GuessData& firstGuess(MoveData* m) {
    auto* guess = m->getGuesses()->empty() ? nullptr : m->getGuesses()->at<GuessData>(0);
    // GoogleTest turns the exception into a failure of the running test and carries on with the
    // next one, whereas dereferencing a null guess would end the whole program.
    if (!guess) throw std::logic_error("the move has no guess");
    return *guess;
}

// A full turn, built through the record's own operations.
MoveData* fullMove() {
    // Every value here has its counterpart in kFullMoveText, so the two must be changed together.
    MoveData* move = MoveData::moveDataWithUserID("12345");
    move->setSolveAttempt("ABC");
    move->setEndsRound(true);
    move->addGuess(GuessData::GuessDataWithData("R", 500));
    // A guess made from a type alone has no letter and a spin value of -1, as the second entry of
    // the text shows.
    move->addGuess(GuessData::GuessDataWithType(GuessBankrupt));
    move->getPowerUpData()->addPowerUp(PowerUpVowel);
    move->getPowerUpData()->addPowerUp(PowerUpBomb);
    Phrase* phrase = Phrase::phrase();
    phrase->setAnswer(stage::String::create("HELLO WORLD"));
    phrase->setCatID(7);
    phrase->setPhraseID(42);
    move->setRoundPhrase(phrase);
    move->setLastSpinValue(300);
    move->setShuffleCount(1);
    move->setUGCShuffleCount(2);
    move->setUsedUGC(true);
    move->getCategoryBought()->addObject(stage::Integer::create(5));
    move->addToMovePoints(800);
    return move;
}

// Pins the layout as well as the values: key order, indentation and the spaces around the colons
// all count. It is also the starting point for edited() and swapped(). The latter replaces the
// first match of a fragment such as ": 500", so a new member with the same spelling further up
// would divert the change.
const char* const kFullMoveText =
    "{\n"
    "   \"userID\" : \"12345\",\n"
    "   \"gameType\" : 0,\n"
    "   \"solveAttempt\" : \"ABC\",\n"
    "   \"endsRound\" : true,\n"
    "   \"guesses\" : [\n"
    "      {\n"
    "         \"letter\" : \"R\",\n"
    "         \"spinValue\" : 500,\n"
    "         \"guessType\" : 0\n"
    "      },\n"
    "      {\n"
    "         \"letter\" : \"\",\n"
    "         \"spinValue\" : -1,\n"
    "         \"guessType\" : 2\n"
    "      }\n"
    "   ],\n"
    "   \"powerup_bought\" : [\n"
    "      0,\n"
    "      3\n"
    "   ],\n"
    "   \"round_phrase\" : {\n"
    "      \"answer\" : \"HELLO WORLD\",\n"
    "      \"category_id\" : 7,\n"
    "      \"phrase_id\" : 42,\n"
    "      \"ugc_hint\" : \"\"\n"
    "   },\n"
    "   \"last_spin_value\" : 300,\n"
    "   \"shuffle_count\" : 1,\n"
    "   \"ugc_shuffle_count\" : 2,\n"
    "   \"used_ugc\" : true,\n"
    "   \"category_bought\" : [\n"
    "      5\n"
    "   ],\n"
    "   \"user_points\" : 800\n"
    "}";

// A move with nothing but a user id. Empty arrays are printed with a blank line inside, and both
// the phrase that was never set and the missing last spin appear as null.
const char* const kEmptyMoveText =
    "{\n"
    "   \"userID\" : \"7\",\n"
    "   \"gameType\" : 0,\n"
    "   \"solveAttempt\" : \"\",\n"
    "   \"endsRound\" : false,\n"
    "   \"guesses\" : [\n"
    "\n"
    "   ],\n"
    "   \"powerup_bought\" : [\n"
    "\n"
    "   ],\n"
    "   \"round_phrase\" : null,\n"
    "   \"last_spin_value\" : null,\n"
    "   \"shuffle_count\" : 0,\n"
    "   \"ugc_shuffle_count\" : 0,\n"
    "   \"used_ugc\" : false,\n"
    "   \"category_bought\" : [\n"
    "\n"
    "   ],\n"
    "   \"user_points\" : 0\n"
    "}";

// The move text with one change made through the document model.
std::string edited(const std::function<void(cwjson::Object&)>& edit) {
    // Parses the reference text, lets the caller change the tree and prints it again in the
    // indented form. Since the printer spells the values, a spelling it would not produce has to
    // go through swapped().
    cwjson::Root root;
    root.parse(kFullMoveText);
    edit(root.getObject());
    return root.printToString(true);
}

// Besides giving the answer, this checks that the parsing error is logged exactly when no move
// comes back, so every refusal test covers the log line too.
bool readable(const std::string& text) {
    stage::LogCapture capture;
    MoveData* move = MoveData::moveDataWithJson(text);
    EXPECT_EQ(move == nullptr, capture.contains("parsing error!!!!!")) << text;
    return move != nullptr;
}

// Writing has a visible side effect: the phrase's answer goes to the log, which is what the
// capture looks for.
TEST_F(MoveDataTest, WritesTheExactMoveText) {
    stage::LogCapture capture;
    EXPECT_EQ(fullMove()->toJsonString(), kFullMoveText);
    EXPECT_TRUE(capture.contains("the phrase is HELLO WORLD"));
    EXPECT_EQ(MoveData::moveDataWithUserID("7")->toJsonString(), kEmptyMoveText);
}

// Reads back a move in which nearly every field differs from its default, so a field that was
// skipped cannot pass unnoticed. The second half does the reverse: it sets only members that are
// read back, which allows the complete texts to be compared.
TEST_F(MoveDataTest, RoundTripRestoresReadFieldsAndDefaultsTheRest) {
    MoveData* move = MoveData::moveDataWithJson(fullMove()->toJsonString());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getUserID(), "12345");
    EXPECT_EQ(move->getGameType(), VantorTypeRegular);
    EXPECT_EQ(move->getSolveAttempt(), "ABC");
    EXPECT_TRUE(move->getEndsRound());
    ASSERT_EQ(move->getGuesses()->count(), 2u);
    auto* first = move->getGuesses()->at<GuessData>(0);
    auto* second = move->getGuesses()->at<GuessData>(1);
    EXPECT_EQ(first->getLetter(), "R");
    EXPECT_EQ(first->getSpinValue(), 500);
    EXPECT_EQ(first->getGuessType(), GuessLetter);
    EXPECT_EQ(second->getLetter(), "");
    EXPECT_EQ(second->getSpinValue(), -1);
    EXPECT_EQ(second->getGuessType(), GuessBankrupt);
    EXPECT_EQ(move->getPowerUpData()->getPowerUpsCountForType(PowerUpVowel), 1);
    EXPECT_EQ(move->getPowerUpData()->getPowerUpsCountForType(PowerUpBomb), 1);
    EXPECT_EQ(move->getPowerUpData()->getPowerUps()->count(), 2u);
    Phrase* phrase = move->getRoundPhrase();
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(phrase->getAnswer()->getString(), "HELLO WORLD");
    EXPECT_EQ(phrase->getCatID(), 7);
    EXPECT_EQ(phrase->getPhraseID(), 42);
    EXPECT_EQ(phrase->getUGCHint()->getString(), "");
    EXPECT_EQ(move->getLastSpinValue(), 300);
    // Written for the host, not read back.
    EXPECT_EQ(move->getShuffleCount(), 0);
    EXPECT_EQ(move->getUGCShuffleCount(), 0);
    EXPECT_FALSE(move->getUsedUGC());
    EXPECT_EQ(move->getCategoryBought()->count(), 0u);
    EXPECT_EQ(move->getMovePoints(), 0);

    MoveData* custom = MoveData::moveDataWithUserID("9");
    custom->setGameType(VantorTypeCustomPhrase);
    // The letter is a single character of two bytes, so a reader that counted bytes would refuse
    // or cut it.
    custom->addGuess(GuessData::GuessDataWithData("\xC3\x89", 0, GuessEducate));
    MoveData* back = MoveData::moveDataWithJson(custom->toJsonString());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getGameType(), VantorTypeCustomPhrase);
    EXPECT_EQ(firstGuess(back).getLetter(), "\xC3\x89");
    EXPECT_EQ(back->toJsonString(), custom->toJsonString());
}

// The value for "no spin" is -99. Everything below 1 is written as null and null reads as -99, so
// 0, -1 and -2 do not come back as themselves, while 1 and 750 do.
TEST_F(MoveDataTest, LastSpinValueBelowOneIsWrittenAsNullAndNullReadsAsNone) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "null"}, {-99, "null"}, {-1, "null"}, {-2, "null"}, {1, "1"}, {750, "750"},
    };
    for (const auto& c : cases) {
        MoveData* move = MoveData::moveDataWithUserID("1");
        move->setLastSpinValue(c.first);
        std::string text = move->toJsonString();
        // The comma and line break belong to the search, as "1" alone would also match the start
        // of a longer number.
        EXPECT_NE(text.find("\"last_spin_value\" : " + c.second + ",\n"), std::string::npos)
            << c.first;
        MoveData* back = MoveData::moveDataWithJson(text);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getLastSpinValue(), c.second == "null" ? -99 : c.first);
    }
}

// 16777217 is 2^24 + 1, the first whole number a float cannot hold. It rounds to 16777216, and
// that is what the text must show.
TEST_F(MoveDataTest, SpinValueIsWrittenThroughSinglePrecision) {
    MoveData* move = MoveData::moveDataWithUserID("1");
    move->addGuess(GuessData::GuessDataWithData("A", 16777217));
    EXPECT_NE(move->toJsonString().find("\"spinValue\" : 16777216,"), std::string::npos);
}

TEST_F(MoveDataTest, WhateverIsWrittenReadsBack) {
    // Floats just below 2^31 lie 128 apart, so 2147483520 (2^31 - 128) is the largest that fits an
    // int. 2147483584 lies halfway to 2^31 and would round up to it, as INT_MAX does, giving a
    // number the reader refuses. Both must therefore be written as 2147483520. INT_MIN is exactly
    // -2^31 and needs no adjusting.
    struct Case {
        const char* name;
        std::function<void(MoveData*)> set;
        // Several checks expect a different value from the one set, because the writer reduces it
        // to something readable: "AB" becomes "A", a letter that is not UTF-8 becomes empty and
        // game type 7 becomes the regular type.
        std::function<void(MoveData*)> check;  // on the move read back
    } cases[] = {
        {"largest exact spin",
         [](MoveData* m) { m->addGuess(GuessData::GuessDataWithData("A", 2147483520)); },
         [](MoveData* m) { EXPECT_EQ(firstGuess(m).getSpinValue(), 2147483520); }},
        {"spin rounding up past the int range",
         [](MoveData* m) { m->addGuess(GuessData::GuessDataWithData("A", 2147483584)); },
         [](MoveData* m) { EXPECT_EQ(firstGuess(m).getSpinValue(), 2147483520); }},
        {"largest int spin",
         [](MoveData* m) { m->addGuess(GuessData::GuessDataWithData("A", INT_MAX)); },
         [](MoveData* m) { EXPECT_EQ(firstGuess(m).getSpinValue(), 2147483520); }},
        {"smallest int spin",
         [](MoveData* m) { m->addGuess(GuessData::GuessDataWithData("A", INT_MIN)); },
         [](MoveData* m) { EXPECT_EQ(firstGuess(m).getSpinValue(), INT_MIN); }},
        {"two letters", [](MoveData* m) { m->addGuess(GuessData::GuessDataWithData("AB", 5)); },
         [](MoveData* m) { EXPECT_EQ(firstGuess(m).getLetter(), "A"); }},
        {"accented letter and more",
         [](MoveData* m) { m->addGuess(GuessData::GuessDataWithData("\xC3\x89X", 5)); },
         [](MoveData* m) { EXPECT_EQ(firstGuess(m).getLetter(), "\xC3\x89"); }},
        {"letter that is not UTF-8",
         [](MoveData* m) { m->addGuess(GuessData::GuessDataWithData("\x80Z", 5)); },
         [](MoveData* m) { EXPECT_EQ(firstGuess(m).getLetter(), ""); }},
        {"unknown game type", [](MoveData* m) { m->setGameType(static_cast<VantorType>(7)); },
         [](MoveData* m) { EXPECT_EQ(m->getGameType(), VantorTypeRegular); }},
        {"custom-phrase game type", [](MoveData* m) { m->setGameType(VantorTypeCustomPhrase); },
         [](MoveData* m) { EXPECT_EQ(m->getGameType(), VantorTypeCustomPhrase); }},
        {"long phrase texts",
         [](MoveData* m) {
             Phrase* phrase = Phrase::phrase();
             // 79 letters plus a two-byte character make 81 bytes, one over the limit of 80.
             // Cutting at 80 would split the last character, so it is dropped whole and 79 bytes
             // remain.
             phrase->setAnswer(stage::String::create(std::string(79, 'a') + "\xC3\xA9"));
             phrase->setUGCHint(stage::String::create(std::string(90, 'h')));
             m->setRoundPhrase(phrase);
         },
         [](MoveData* m) {
             EXPECT_EQ(m->getRoundPhrase()->getAnswer()->getString(), std::string(79, 'a'));
             EXPECT_EQ(m->getRoundPhrase()->getUGCHint()->getString(), std::string(80, 'h'));
         }},
        // Codes from a peer stay as they are.
        {"unknown guess type and power-up code",
         [](MoveData* m) {
             // 4000000000 is above INT_MAX but fits 32 unsigned bits, so it would come back
             // changed if either code passed through a signed int.
             m->addGuess(GuessData::GuessDataWithData("A", 1, static_cast<GuessType>(4000000000u)));
             m->getPowerUpData()->addPowerUp(4000000000u);
         },
         [](MoveData* m) {
             EXPECT_EQ(firstGuess(m).getGuessType(), 4000000000u);
             EXPECT_EQ(m->getPowerUpData()->getPowerUpsCountForType(4000000000u), 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveData* move = MoveData::moveDataWithUserID("1");
        c.set(move);
        const std::string text = move->toJsonString();
        MoveData* back = MoveData::moveDataWithJson(text);
        ASSERT_NE(back, nullptr) << text;
        c.check(back);
        // Any trimming has to be finished after the first writing: printing the move that was read
        // must give the same text again.
        EXPECT_EQ(back->toJsonString(), text);
    }
}

// The saved form carries the move count in addition to the move. The ordinary text must not
// contain that key, since the count is meant for this device alone.
TEST_F(MoveDataTest, SavedTextKeepsTheTurnsMoveCountForThisDeviceOnly) {
    MoveData* move = fullMove();
    const std::string saved = move->toSavedJsonString(7);
    EXPECT_EQ(MoveData::savedTurnMoveCount(saved), 7);
    MoveData* back = MoveData::moveDataWithJson(saved);
    ASSERT_NE(back, nullptr);
    // The plain text is read and printed too before comparing, because the members that are not
    // read back fall to their defaults on both sides that way.
    EXPECT_EQ(back->toJsonString(),
              MoveData::moveDataWithJson(move->toJsonString())->toJsonString());
    EXPECT_EQ(move->toJsonString().find("turn_move_count"), std::string::npos);
    // Text without a count, broken text and empty text all give -1, which keeps them apart from a
    // real count of 0.
    for (const std::string& text : {move->toJsonString(), std::string("{"), std::string()}) {
        EXPECT_EQ(MoveData::savedTurnMoveCount(text), -1) << text;
    }
}

TEST_F(MoveDataTest, EveryReadKeyMustBePresent) {
    using Edit = std::function<void(cwjson::Object&)>;
    // Makes an edit that removes one top-level key. The key is captured by value, as the edit runs
    // long after this call has returned.
    auto top = [](const char* key) -> Edit {
        return [key](cwjson::Object& m) { m.removeValue(key); };
    };
    auto guess = [](const char* key) -> Edit {
        return [key](cwjson::Object& m) {
            // Removes the key from the second guess and leaves the first complete, so checking
            // only the first entry would not be enough to pass.
            m.getValue("guesses").toArray().getObject(1).removeValue(key);
        };
    };
    auto phrase = [](const char* key) -> Edit {
        return [key](cwjson::Object& m) { m.getValue("round_phrase").toObject().removeValue(key); };
    };
    const std::vector<std::pair<std::string, Edit>> required = {
        {"userID", top("userID")},
        {"gameType", top("gameType")},
        {"solveAttempt", top("solveAttempt")},
        {"endsRound", top("endsRound")},
        {"guesses", top("guesses")},
        {"powerup_bought", top("powerup_bought")},
        {"round_phrase", top("round_phrase")},
        {"last_spin_value", top("last_spin_value")},
        {"guess letter", guess("letter")},
        {"guess spinValue", guess("spinValue")},
        {"guess guessType", guess("guessType")},
        {"answer", phrase("answer")},
        {"category_id", phrase("category_id")},
        {"phrase_id", phrase("phrase_id")},
        {"ugc_hint", phrase("ugc_hint")},
    };
    // One missing key refuses the entire move; nothing is filled in with a default.
    for (const auto& c : required) EXPECT_FALSE(readable(edited(c.second))) << c.first;

    // These are the members that the round trip shows to be written but not read, so leaving one
    // out must not matter.
    const std::vector<std::string> notRead = {"shuffle_count", "ugc_shuffle_count", "used_ugc",
                                              "category_bought", "user_points"};
    for (const auto& key : notRead) {
        EXPECT_TRUE(readable(edited([&](cwjson::Object& m) { m.removeValue(key); }))) << key;
    }
    // A key the reader does not know is ignored, so extra members do not make a move unreadable.
    EXPECT_TRUE(readable(edited([](cwjson::Object& m) { m.setString("extra", "x"); })));
}

struct ValueCase {
    std::string what;
    std::string text;
    // The expected answer of readable() for the text.
    bool readable;
};

// The move text with one spelling replaced (for values the model would not
// print, such as numbers beyond the range of a double).
std::string swapped(const std::string& from, const std::string& to) {
    // Replaces the first match only. A fragment that is not found fails the test and gives the
    // text back unchanged, because calling replace at npos would throw.
    std::string text = kFullMoveText;
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The move text with a member replaced by the value read from `json`.
std::string put(const std::vector<std::string>& path, const std::string& json) {
    // Walks to the parent of the last path element and sets the member there. "#0" steps into the
    // first entry of an array and any other element is a key: for guesses, #0, spinValue the walk
    // goes to the guess list, then to its first guess, and replaces spinValue in it. The path
    // needs at least one element, and the last one has to be a key, not "#0".
    return edited([path, json](cwjson::Object& move) {
        cwjson::Value* at = &move;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            at = path[i] == "#0" ? &at->toArray().getValue(0) : &at->toObject().getValue(path[i]);
        }
        cwjson::Root value;
        value.parse(json.c_str());
        at->toObject().setValue(path.back(), value);
    });
}

// Numbers must fit the type they are stored in. Game types other than 0 and 1 are refused, spin
// values and ids have to lie in the int range, and guess and power-up codes may not be negative,
// with 2^32 already too large for a guess type. 1e400 exceeds a double and counts as infinite,
// while 0e999 is still zero and accepted. Values are not converted between JSON types: the text
// "0" is no game type and 1 is no boolean.
TEST_F(MoveDataTest, RefusesValuesThisLibraryCouldNotHaveWritten) {
    // A letter is either empty or exactly one well-formed UTF-8 character of up to four bytes. Two
    // characters are refused, and so are a sequence cut short, an overlong form, an encoded
    // surrogate and a stray continuation byte. The writer would shorten "AB" to "A", but the
    // reader does not repair it.
    const std::vector<ValueCase> cases = {
        {"unchanged", kFullMoveText, true},
        {"gameType 1", put({"gameType"}, "1"), true},
        {"gameType 2", put({"gameType"}, "2"), false},
        {"gameType -1", put({"gameType"}, "-1"), false},
        {"gameType 3e9", put({"gameType"}, "3e9"), false},
        {"gameType inf", swapped("\"gameType\" : 0", "\"gameType\" : 1e400"), false},
        {"gameType 0e999", swapped("\"gameType\" : 0", "\"gameType\" : 0e999"), true},
        {"gameType text", put({"gameType"}, "\"0\""), false},
        {"userID number", put({"userID"}, "5"), false},
        {"endsRound number", put({"endsRound"}, "1"), false},
        {"guesses object", put({"guesses"}, "{}"), false},
        {"guess not object", put({"guesses"}, "[5]"), false},
        {"spinValue -1", put({"guesses", "#0", "spinValue"}, "-1"), true},
        {"spinValue int max", put({"guesses", "#0", "spinValue"}, "2147483647"), true},
        {"spinValue 3e9", put({"guesses", "#0", "spinValue"}, "3e9"), false},
        {"spinValue -3e9", put({"guesses", "#0", "spinValue"}, "-3e9"), false},
        {"spinValue inf", swapped(": 500", ": 1e400"), false},
        {"spinValue long exponent", swapped(": 500", ": 5e" + std::string(3000, '9')), false},
        {"guessType -1", put({"guesses", "#0", "guessType"}, "-1"), false},
        {"guessType 2^32", put({"guesses", "#0", "guessType"}, "4294967296"), false},
        {"letter empty", put({"guesses", "#0", "letter"}, "\"\""), true},
        {"letter e acute", put({"guesses", "#0", "letter"}, "\"\\u00e9\""), true},
        {"letter euro", put({"guesses", "#0", "letter"}, "\"\\u20ac\""), true},
        {"letter emoji", put({"guesses", "#0", "letter"}, "\"\\ud83d\\ude00\""), true},
        {"letter two", put({"guesses", "#0", "letter"}, "\"AB\""), false},
        {"letter e acute then A", put({"guesses", "#0", "letter"}, "\"\\u00e9A\""), false},
        {"letter cut sequence", put({"guesses", "#0", "letter"}, "\"\xC3\""), false},
        {"letter overlong", put({"guesses", "#0", "letter"}, "\"\xC0\x80\""), false},
        {"letter surrogate", put({"guesses", "#0", "letter"}, "\"\xED\xA0\x80\""), false},
        {"letter stray byte", put({"guesses", "#0", "letter"}, "\"\x80\""), false},
        {"powerup -1", put({"powerup_bought"}, "[-1]"), false},
        {"powerup inf", swapped("      3\n", "      -1e400\n"), false},
        {"powerup text", put({"powerup_bought"}, "[\"1\"]"), false},
        {"round_phrase null", put({"round_phrase"}, "null"), true},
        {"round_phrase number", put({"round_phrase"}, "5"), false},
        {"category_id 1e10", put({"round_phrase", "category_id"}, "1e10"), false},
        {"phrase_id negative", put({"round_phrase", "phrase_id"}, "-5"), true},
        {"answer number", put({"round_phrase", "answer"}, "5"), false},
        {"last_spin_value inf", swapped(": 300", ": 1e400"), false},
        {"last_spin_value 3e9", put({"last_spin_value"}, "3e9"), false},
        {"last_spin_value text", put({"last_spin_value"}, "\"5\""), false},
    };
    for (const auto& c : cases) EXPECT_EQ(readable(c.text), c.readable) << c.what;
}

// Covers valid JSON whose root is not an object, text that breaks off at different points,
// including inside an escape, bytes that are not UTF-8, and 100000 nested arrays, which must end
// in a refusal and not in a crash.
TEST_F(MoveDataTest, UnreadableTextGivesNoMoveAndALogLine) {
    const std::vector<std::string> texts = {
        "",
        "null",
        "[]",
        "\"move\"",
        "{",
        "{\"userID\":",
        "{\"userID\":\"1\",",
        std::string(100000, '['),
        "{\"userID\":\"\\",
        "\xff\xfe",
    };
    for (const auto& text : texts) EXPECT_FALSE(readable(text)) << text.substr(0, 20);
}

TEST_F(MoveDataTest, LongPhraseTextsAreCutAtACharacterBoundary) {
    const std::string e = "\xC3\xA9";              // 2 bytes
    const std::string euro = "\xE2\x82\xAC";       // 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80";  // 4 bytes
    // The limit is 80 bytes, not 80 characters, and a character that would cross it is dropped
    // whole. 78 letters, a two-byte character and "b" make 81 bytes, and only the "b" goes. 78
    // letters and a three-byte character also make 81, but there the last character goes and 78
    // bytes remain. 41 two-byte characters take 82 bytes and are cut to 40.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(100, 'a'), std::string(80, 'a')},
        {std::string(80, 'a'), std::string(80, 'a')},
        {std::string(81, 'a'), std::string(80, 'a')},
        {std::string(79, 'a') + e, std::string(79, 'a')},
        {std::string(78, 'a') + e + "b", std::string(78, 'a') + e},
        {std::string(78, 'a') + euro, std::string(78, 'a')},
        {std::string(77, 'a') + euro + "b", std::string(77, 'a') + euro},
        {std::string(77, 'a') + emoji, std::string(77, 'a')},
        {std::string(79, 'a') + emoji, std::string(79, 'a')},
        {std::string(76, 'a') + emoji + "b", std::string(76, 'a') + emoji},
        {[&] {
             std::string s;
             for (int i = 0; i < 41; ++i) s += e;
             return s;
         }(),
         [&] {
             std::string s;
             for (int i = 0; i < 40; ++i) s += e;
             return s;
         }()},
        // Not UTF-8 at all: cut by bytes.
        {std::string(100, '\x80'), std::string(80, '\x80')},
    };
    for (const auto& c : cases) {
        MoveData* move = MoveData::moveDataWithUserID("1");
        Phrase* phrase = Phrase::phrase();
        phrase->setAnswer(stage::String::create(c.first));
        // The hint gets the same text as the answer because both follow the same limit.
        phrase->setUGCHint(stage::String::create(c.first));
        move->setRoundPhrase(phrase);
        MoveData* back = MoveData::moveDataWithJson(move->toJsonString());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getRoundPhrase()->getAnswer()->getString(), c.second) << c.first.size();
        EXPECT_EQ(back->getRoundPhrase()->getUGCHint()->getString(), c.second) << c.first.size();
    }
}

// In a regular game a guess of whatever kind, a round phrase or a last spin above zero is enough
// on its own to count as an action. A custom-phrase move reports none, even with all three
// present.
TEST_F(MoveDataTest, TakenAnyActions) {
    struct Case {
        VantorType type;
        bool guess;
        bool phrase;
        int lastSpin;
        bool taken;
    };
    const std::vector<Case> cases = {
        {VantorTypeRegular, false, false, 0, false},
        {VantorTypeRegular, false, false, -99, false},
        {VantorTypeRegular, true, false, 0, true},
        {VantorTypeRegular, false, true, 0, true},
        {VantorTypeRegular, false, false, 1, true},
        {VantorTypeCustomPhrase, true, true, 300, false},
    };
    for (const auto& c : cases) {
        MoveData* move = MoveData::moveDataWithUserID("1");
        move->setGameType(c.type);
        // An end-of-turn guess is used because it has no letter, which shows that the mere
        // presence of a guess counts.
        if (c.guess) move->addGuess(GuessData::GuessDataWithType(GuessEndTurn));
        if (c.phrase) move->setRoundPhrase(Phrase::phrase());
        move->setLastSpinValue(c.lastSpin);
        EXPECT_EQ(move->takenAnyActions(), c.taken) << c.type << c.guess << c.phrase << c.lastSpin;
    }
}

// All nine guesses carry the letter "A", so the count has to go by type: three of them are
// GuessLetter, and the bomb, bankrupt and other entries add nothing.
TEST_F(MoveDataTest, SpinsTakenCountsLetterGuessesOnly) {
    MoveData* move = MoveData::moveDataWithUserID("1");
    const std::vector<GuessType> types = {GuessLetter,    GuessLoseTurn, GuessLetter,
                                          GuessBomb,      GuessEducate,  GuessBankrupt,
                                          GuessEliminate, GuessEndTurn,  GuessLetter};
    for (GuessType type : types) move->addGuess(GuessData::GuessDataWithData("A", 0, type));
    EXPECT_EQ(move->getSpinsTaken(), 3);
}

// Without a loaded setting the cap is 10000, so 9000 + 2000 ends there. With point_meter_length at
// 500, 300 + 300 stops at 500 and taking off 100 gives 400.
TEST_F(MoveDataTest, MovePointsAreCappedByThePointMeterLength) {
    MoveData* move = MoveData::moveDataWithUserID("1");
    move->addToMovePoints(9000);
    move->addToMovePoints(2000);
    EXPECT_EQ(move->getMovePoints(), 10000);  // no setting

    ProtoGlobalManager::sharedManager()->generateProtosWithJson(
        "{\"protos\":[{\"proto_global_id\":\"1\",\"key\":\"point_meter_length\",\"value\":\"500\"}]"
        "}");
    // Starts again from zero, since the 10000 left from above is already over the new cap.
    move->setMovePoints(0);
    move->addToMovePoints(300);
    move->addToMovePoints(300);
    EXPECT_EQ(move->getMovePoints(), 500);
    move->addToMovePoints(-100);
    EXPECT_EQ(move->getMovePoints(), 400);
    // 400 + INT_MAX does not fit an int, so the sum must not wrap to a negative number before the
    // cap is applied.
    move->addToMovePoints(INT_MAX);
    EXPECT_EQ(move->getMovePoints(), 500);
    move->setMovePoints(INT_MIN + 1);
    // There is no floor at zero: points may go negative, and a sum below the int range stops at
    // INT_MIN.
    move->addToMovePoints(INT_MIN);
    EXPECT_EQ(move->getMovePoints(), INT_MIN);
}

TEST_F(MoveDataTest, ClearDataEmptiesTheTurnButKeepsWhoAndWhat) {
    MoveData* move = fullMove();
    // Set to something other than the regular type, so a type that was kept can be told from one
    // that was reset.
    move->setGameType(VantorTypeCustomPhrase);
    move->clearData();
    EXPECT_EQ(move->getUserID(), "12345");
    EXPECT_EQ(move->getGameType(), VantorTypeCustomPhrase);
    // The last spin value survives clearing, unlike the other contents of the turn, so a caller
    // that wants it gone has to reset it separately.
    EXPECT_EQ(move->getLastSpinValue(), 300);
    EXPECT_EQ(move->getGuesses()->count(), 0u);
    EXPECT_EQ(move->getPowerUpData()->getPowerUps()->count(), 0u);
    EXPECT_EQ(move->getSolveAttempt(), "");
    EXPECT_EQ(move->getShuffleCount(), 0);
    EXPECT_EQ(move->getUGCShuffleCount(), 0);
    EXPECT_FALSE(move->getUsedUGC());
    EXPECT_FALSE(move->getEndsRound());
    EXPECT_EQ(move->getCategoryBought()->count(), 0u);
    EXPECT_EQ(move->getMovePoints(), 0);
    // The phrase is dropped altogether and not just emptied, so code that runs after clearData
    // must expect null here.
    EXPECT_EQ(move->getRoundPhrase(), nullptr);
}

TEST_F(MoveDataTest, GuessAndPowerUpRecords) {
    GuessData* typed = GuessData::GuessDataWithType(GuessLoseTurn);
    EXPECT_EQ(typed->getLetter(), "");
    EXPECT_EQ(typed->getSpinValue(), -1);
    EXPECT_EQ(typed->getGuessType(), GuessLoseTurn);
    GuessData* letter = GuessData::GuessDataWithData("T", 250);
    EXPECT_EQ(letter->getGuessType(), GuessLetter);
    EXPECT_EQ(letter->getSpinValue(), 250);
    // The type is an optional last argument: the guess above leaves it out and becomes a
    // GuessLetter, while this one names it and keeps its letter as well.
    GuessData* bomb = GuessData::GuessDataWithData("K", 0, GuessBomb);
    EXPECT_EQ(bomb->getLetter(), "K");
    EXPECT_EQ(bomb->getGuessType(), GuessBomb);

    PowerUpData* bought = PowerUpData::create();
    // Repeated purchases are kept as separate entries: code 3 is added three times and counted
    // three times, and a type that was never added counts 0.
    for (unsigned type : {0u, 3u, 3u, 1u, 3u}) bought->addPowerUp(type);
    EXPECT_EQ(bought->getPowerUpsCountForType(PowerUpBomb), 3);
    EXPECT_EQ(bought->getPowerUpsCountForType(PowerUpEducate), 1);
    EXPECT_EQ(bought->getPowerUpsCountForType(PowerUpSpinAgain), 0);
    bought->removeAllPowerUps();
    EXPECT_EQ(bought->getPowerUpsCountForType(PowerUpBomb), 0);
}

// Runs every seed through three steps: the JSON model must print it unchanged, the move reader
// must accept it, and the move must then print what the model expects once the members that are
// not read back are set to their defaults.
TEST_F(MoveDataTest, SeedMoveTextsReadAndPrintBackUnchanged) {
    // The fuzzers' seed moves are written in the library's own layout.
    const std::filesystem::path dir =
        std::filesystem::path(TOVI_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / "move";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        cwjson::Root seed;
        seed.parse(text.str().c_str());
        // Has to hold before the comparison further down means anything; otherwise a difference in
        // layout would look like an error in the move.
        EXPECT_EQ(seed.printToString(true), text.str()) << entry.path();
        MoveData* move = MoveData::moveDataWithJson(text.str());
        ASSERT_NE(move, nullptr) << entry.path();
        // What is written for the host only comes back as its default.
        cwjson::Object& expected = seed.getObject();
        expected.setNumber("shuffle_count", 0);
        expected.setNumber("ugc_shuffle_count", 0);
        expected.setBoolean("used_ugc", false);
        // Puts an empty array in place of the seed's list, matching a move that has read no
        // purchases.
        expected.createArray("category_bought");
        expected.setNumber("user_points", 0);
        EXPECT_EQ(move->toJsonString(), seed.printToString(true)) << entry.path();
        // Read again from the first reading: the same move, nothing shared.
        MoveData* again = move->copyAsRead();
        EXPECT_EQ(again->toJsonString(), move->toJsonString()) << entry.path();
        // Equal text alone would also hold if the copy pointed at the same list, so the addresses
        // must differ; a change to one move then cannot show up in the other.
        EXPECT_NE(again->getGuesses(), move->getGuesses());
        // Seeds without a phrase are left out, as two null pointers would compare equal and fail
        // the check.
        if (move->getRoundPhrase()) {
            EXPECT_NE(again->getRoundPhrase(), move->getRoundPhrase());
        }
        ++seen;
    }
    // An empty corpus folder would skip the loop and pass, so at least one seed must have been
    // read.
    EXPECT_GT(seen, 0);
}

}  // namespace
