// The tool's quick way of explaining a game (openings that go on from the
// device's rebuild before, mover views taken from the device's next rebuild)
// against the plain way (both devices open every prefix, rebuilding the
// whole list), on the committed games, edited ones and seeded matches.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "CommittedGame.h"
#include "GameFile.h"
#include "MatchTable.h"
#include "MatchTool.h"
#include "base/Log.h"
#include "records/GuessData.h"
#include "records/MoveData.h"

namespace explainmodes {
namespace {

std::string edited(const std::string& text, const std::function<void(MoveData*)>& edit) {
    stage::RefPtr<MoveData> move(MoveData::moveDataWithJson(text));
    if (!move) return text;
    edit(move.get());
    return move->toJsonString();
}

struct Explained {
    std::string text, json;
    std::size_t openings = 0;
};

struct Mode {
    const char* name;
    bool carried, moverViews;
};
const Mode kQuick{"quick", true, true};
const Mode kBothDevices{"both devices opened", true, false};
const Mode kPlain{"plain", false, false};

// Explains each game in each mode, with an explainer of its own per mode.
std::vector<std::vector<Explained>> explainAll(const std::vector<matchtool::GameFile>& games,
                                               const std::vector<Mode>& modes) {
    std::vector<std::vector<Explained>> out(modes.size());
    for (std::size_t i = 0; i < modes.size(); ++i) {
        matchtool::Explainer explainer(matchtool::defaultContentDir());
        explainer.setCarriedRebuilds(modes[i].carried);
        explainer.setMoverViewsFromRebuilds(modes[i].moverViews);
        for (const matchtool::GameFile& game : games) {
            const matchtool::Report report = explainer.explain(game);
            out[i].push_back(
                {matchtool::toText(report), matchtool::toJson(report), explainer.openings()});
        }
    }
    return out;
}

// Plain, both devices opened, quick.
std::vector<std::vector<Explained>> expectSameExplanations(
    const std::vector<matchtool::GameFile>& games, const std::vector<std::string>& names) {
    const std::vector<Mode> modes = {kPlain, kBothDevices, kQuick};
    auto all = explainAll(games, modes);
    for (std::size_t g = 0; g < games.size(); ++g) {
        SCOPED_TRACE(names[g]);
        for (std::size_t i = 1; i < modes.size(); ++i) {
            SCOPED_TRACE(modes[i].name);
            EXPECT_EQ(all[i][g].text, all[0][g].text);
            EXPECT_EQ(all[i][g].json, all[0][g].json);
        }
    }
    return all;
}

class ExplainModesTest : public ::testing::Test {
protected:
    stage::LogCapture quiet;
    stage::AutoreleasePool pool;
};

TEST_F(ExplainModesTest, CommittedAndEditedGamesAreExplainedAlikeInEveryMode) {
    std::vector<matchtool::GameFile> games;
    std::vector<std::string> names;
    for (const char* name :
         {"complete", "draw", "draw_before_fix", "custom", "resigned", "malformed", "forged"}) {
        games.push_back(readCommittedGame(name));
        names.push_back(name);
    }
    const matchtool::GameFile complete = readCommittedGame("complete");
    ASSERT_GE(complete.moves.size(), 8u);
    struct Edit {
        const char* name;
        std::function<void(matchtool::GameFile&)> edit;
    } edits[] = {
        // Guesses that finish the board without the move saying so: the
        // mover's device ends the round on opening, not as its rebuild goes.
        {"a move revealing every letter unclaimed",
         [](matchtool::GameFile& g) {
             g.moves[1].data = edited(g.moves[1].data, [](MoveData* m) {
                 for (const char* l :
                      {"L", "I", "G", "H", "T", "S", "C", "A", "M", "E", "R", "O", "N"})
                     m->addGuess(GuessData::GuessDataWithData(l, 100));
             });
         }},
        // The device that moved also sends the move after it.
        {"one player sending twice", [](matchtool::GameFile& g) { g.moves[3].sender = 1; }},
        {"a closing entry after a move",
         [](matchtool::GameFile& g) { g.moves[4].data = "(null)"; }},
        {"an unreadable move after a move", [](matchtool::GameFile& g) { g.moves[5].data = "{"; }},
        {"a move of another game type after a move",
         [](matchtool::GameFile& g) {
             g.moves[5].data = edited(g.moves[5].data,
                                      [](MoveData* m) { m->setGameType(VantorTypeCustomPhrase); });
         }},
        {"cut after a plain move",
         [](matchtool::GameFile& g) {
             g.moves.resize(6);
             g.over = false;
             g.result = "none";
             g.winner = 0;
         }},
    };
    for (const Edit& e : edits) {
        matchtool::GameFile g = complete;
        e.edit(g);
        games.push_back(g);
        names.push_back(e.name);
    }
    expectSameExplanations(games, names);
}

TEST_F(ExplainModesTest, SeededMatchesAreExplainedAlikeWithFewerOpenings) {
    std::vector<matchtool::GameFile> games;
    std::vector<std::string> names;
    {
        matchtable::Table table;
        for (unsigned seed = 1; seed <= 24; ++seed) {
            table.newMatch(seed);
            // Some matches played to their end, some long without solves, some resigned.
            const int kind = static_cast<int>(seed % 3);
            table.play(kind == 1 ? 30 : 60, kind == 1 ? 0 : 6);
            if (kind == 2 && !table.host.gameOver) matchtable::gc()->resignGame();
            games.push_back(table.file());
            names.push_back("seed " + std::to_string(seed));
        }
    }
    const auto all = expectSameExplanations(games, names);
    std::size_t both = 0, quick = 0;
    for (std::size_t g = 0; g < games.size(); ++g) {
        both += all[1][g].openings;
        quick += all[2][g].openings;
    }
    EXPECT_LT(quick, both) << "the mover's device opened after every move";
}

}  // namespace
}  // namespace explainmodes
