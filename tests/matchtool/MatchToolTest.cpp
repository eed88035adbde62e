// The match tool on committed games (expected explanations written by
// regenerate.sh) and on every seed of the fuzzers fed to it as games.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "GameFile.h"
#include "MatchTool.h"
#include "base/Log.h"

namespace {

// Reads in binary mode, so the bytes reach the exact text comparisons unchanged. A file that
// cannot be opened gives an empty string instead of an error, which is why a test that needs the
// content has to check for emptiness itself.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Skips every name that starts with a dot, which also drops the "." and ".." entries, and sorts
// the rest because readdir promises no order. A folder that cannot be opened gives an empty list,
// so callers must reject an empty result or their loops would pass without checking anything.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') out.push_back(dir + "/" + e->d_name);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class MatchToolTest : public ::testing::Test {
protected:
    // Declared before the explainer, so the capture is already in place while the explainer is
    // constructed and is still there when it is destroyed.
    stage::LogCapture quiet;
    matchtool::Explainer explainer{matchtool::defaultContentDir()};
};

struct GameCase {
    const char* name;
    // Findings the explanation must carry, whatever else regenerating changes.
    std::vector<std::string> findings;
    // Whether the text report contains "ERROR" anywhere. It is checked both ways: a case marked
    // false fails as soon as one error line appears.
    bool errors;
};

const GameCase kGames[] = {
    {"complete", {"result sent to the host: none", "stored result game_over"}, false},
    {"draw", {"stored result draw", "solve attempt"}, false},
    {"draw_before_fix", {"note stored as a draw, but the moves rebuild to"}, false},
    {"custom",
     {"new round, phrase \"BIG BAD WOLF\"", "picked B: 2 revealed", "\"OF\": solved",
      "note the devices keep different round records of the challenge"},
     false},
    {"resigned", {"resigned by player"}, false},
    {"malformed",
     {"ERROR unreadable move: not JSON", "ERROR unreadable move: the move reader refused it"},
     true},
    {"forged",
     {"ERROR the sender 77 is not a player of this game",
      "note the move text names user '2'; the devices go by the host's sender 1",
      "ERROR the letter T was already played this round", "ERROR the value 123 for T is not on",
      "letters for",
      // One line, split for width.
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "ERROR the move claims a round end on an unsolved board; the controller "
      "refuses it and the round goes on",
      "ERROR the devices disagree"},
     true},
};

// Compares both report forms byte for byte with the expected files, then searches the text for
// each finding. The second check looks redundant but guards regeneration: expected files rewritten
// from a report that lost a finding would still match, while the search would fail.
TEST_F(MatchToolTest, CommittedGamesAreExplainedAsExpected) {
    for (const GameCase& c : kGames) {
        SCOPED_TRACE(c.name);
        const std::string dir = MATCHTOOL_TEST_DIR;
        const std::string game = readFile(dir + "/games/" + c.name + ".json");
        // A missing game file reads as empty, so this stops the case before the explainer is
        // blamed for it.
        ASSERT_FALSE(game.empty());
        matchtool::Report report = explainer.explain(game);
        ASSERT_TRUE(report.readable) << report.fileError;
        const std::string text = matchtool::toText(report);
        EXPECT_EQ(text, readFile(dir + "/expected/" + c.name + ".txt"));
        EXPECT_EQ(matchtool::toJson(report), readFile(dir + "/expected/" + c.name + ".json"));
        for (const std::string& f : c.findings) EXPECT_NE(text.find(f), std::string::npos) << f;
        EXPECT_EQ(text.find("ERROR") != std::string::npos, c.errors) << text;
    }
}

TEST_F(MatchToolTest, BothDevicesOfTheCompleteMatchEndOnTheStoredResult) {
    matchtool::GameFile game;
    std::string error;
    ASSERT_TRUE(matchtool::readGameFile(
        readFile(std::string(MATCHTOOL_TEST_DIR) + "/games/complete.json"), game, error));
    matchtool::Report report = explainer.explain(game);
    ASSERT_EQ(report.ends.size(), 2u);
    const matchtool::View& v = report.ends[0].view;
    EXPECT_EQ(v, report.ends[1].view);
    // Equal totals would make the comparison below fall through to player2, so a tie has to fail
    // here first.
    ASSERT_NE(v.firstTotal, v.secondTotal);
    EXPECT_EQ(game.winner, v.firstTotal > v.secondTotal ? game.player1 : game.player2);
    // Every move played was seen alike on both devices.
    for (const auto& m : report.moves) {
        // Moves without views are skipped, as there is nothing to compare for them.
        if (m.hasViews) {
            EXPECT_EQ(m.mover, m.other) << "move " << m.index;
        }
    }
}

// Compares the two written texts, which covers whatever the writer puts out. The move data mixes
// escaped quotes, text that is not JSON and an empty string, because a move's data is carried as
// plain text.
TEST_F(MatchToolTest, GameFilesSurviveWritingAndReading) {
    matchtool::GameFile game;
    game.gameData = "{\"game_lang\":\"fr\"}";
    game.player1 = 10;
    game.player2 = 20;
    game.turn = 20;
    game.over = true;
    game.resigned = 10;
    game.result = "game_over";
    game.winner = 20;
    game.moves = {{10, "{\"a\":\"\\\"quoted\\\"\"}"}, {20, "(null)"}, {10, ""}};
    matchtool::GameFile back;
    std::string error;
    ASSERT_TRUE(matchtool::readGameFile(matchtool::writeGameFile(game), back, error)) << error;
    EXPECT_EQ(matchtool::writeGameFile(back), matchtool::writeGameFile(game));
    // Checked directly as well: data lost by the writer would be missing from both texts and leave
    // them equal.
    EXPECT_EQ(back.moves[0].data, game.moves[0].data);
}

TEST_F(MatchToolTest, FilesThatAreNoGameAreRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", ""},
        {"[1,2]", ""},
        {"{\"moves\":{}}", ""},
        {"{\"moves\":[{\"sender\":\"x\",\"data\":\"\"}]}", ""},
        {"{\"player1\":3,\"player2\":3,\"moves\":[]}", "same id"},
        {"{\"player1\":1e300,\"moves\":[]}", "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        matchtool::Report report = explainer.explain(std::string(c.text));
        EXPECT_FALSE(report.readable);
        EXPECT_FALSE(report.fileError.empty());
        EXPECT_NE(report.fileError.find(c.reason), std::string::npos) << report.fileError;
        // With a start position of 0, rfind can match only at the beginning, so this tests for a
        // prefix.
        EXPECT_EQ(matchtool::toText(report).rfind("not a game file: ", 0), 0u);
    }
}

// Wraps each seed as the single move of sender 1. Whatever the seed holds, the report must still
// have exactly one move entry and print in both forms.
TEST_F(MatchToolTest, EverySeedMoveIsExplainedAsAOneMoveGame) {
    const auto seeds = filesIn(std::string(MATCHTOOL_FUZZ_CORPUS) + "/move");
    ASSERT_FALSE(seeds.empty());
    for (const std::string& seed : seeds) {
        SCOPED_TRACE(seed);
        matchtool::GameFile game;
        game.turn = 2;
        game.moves = {{1, readFile(seed)}};
        matchtool::Report report = explainer.explain(game);
        ASSERT_EQ(report.moves.size(), 1u);
        EXPECT_FALSE(matchtool::toText(report).empty());
        EXPECT_FALSE(matchtool::toJson(report).empty());
    }
}

TEST_F(MatchToolTest, EveryJsonSeedFedAsAGameFileIsExplainedOrRefused) {
    const auto seeds = filesIn(std::string(MATCHTOOL_FUZZ_CORPUS) + "/json");
    ASSERT_FALSE(seeds.empty());
    for (const std::string& seed : seeds) {
        SCOPED_TRACE(seed);
        matchtool::Report report = explainer.explain(readFile(seed));
        // Readable and an empty fileError must go together: a refusal without a reason fails, and
        // so does a reason on a readable game.
        EXPECT_EQ(report.readable, report.fileError.empty());
        EXPECT_FALSE(matchtool::toJson(report).empty());
    }
}

}  // namespace
