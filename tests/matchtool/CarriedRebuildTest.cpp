// A device opening a game again after new entries goes on from its kept
// rebuild of the list before. After every entry of every committed game, on
// both devices, that must give exactly what rebuilding the whole list gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "CommittedGame.h"
#include "FreshContext.h"
#include "GameFile.h"
#include "MatchHost.h"
#include "MatchTool.h"
#include "MoveText.h"
#include "OpenedGame.h"
#include "RecordingScene.h"
#include "SampleContent.h"
#include "base/Log.h"
#include "game/GameController.h"
#include "game/SceneController.h"

namespace {

// Compares two ways of opening the same match list: going on from a kept rebuild, and rebuilding
// the list from its start. Tests set up the shared host, open it through openOnDevice (true allows
// a kept rebuild, false does not), put the host back and open again, then compare the recorded
// state and logs. The list revision decides whether applied entries must be compared first, so it
// has a test of its own. The last test instead varies whether move texts were read before the
// opening. The host, the shared controller and the scene factory are state that the fixture sets
// up around each test.
GameController* gc() {
    return GameController::sharedGame();
}

// The board of a round started before is not loaded again by an opening that
// goes on from a kept rebuild.
long boardLoads(const OpenedGame& g) {
    // rfind with position 0 matches only at the start of the string, so a recorded call counts
    // whatever arguments follow its name.
    return std::count_if(g.calls.begin(), g.calls.end(),
                         [](const std::string& c) { return c.rfind("loadWithBoard", 0) == 0; });
}

class CarriedRebuildTest : public ::testing::Test {
protected:
    // The pool comes first so that objects autoreleased by the later steps have one to go to. The
    // host is filled with content before it is installed, and installed before the controller
    // initializes its managers.
    void SetUp() override {
        pool = new stage::AutoreleasePool();
        serveSampleContent(host, matchtool::defaultContentDir());
        // Call recording stays off except around the one opening whose isMoveData calls are
        // counted.
        host.recordCalls = false;
        previous = TOVIHost::install(&host);
        context = std::make_unique<FreshContext>();
        SceneController::sharedController()->setGameSceneFactory(
            [] { return static_cast<GameScene*>(RecordingScene::create()); });
        gc()->tryInitializingMainGameManagers();
    }
    // Undoes SetUp backwards. The host is a member that dies after this, so the previous one must
    // be installed again here, and the pool goes last to take whatever the context's end still
    // autoreleases.
    void TearDown() override {
        context.reset();
        TOVIHost::install(previous);
        delete pool;
    }

    // Declared first, so it is constructed before the host and destroyed after it.
    stage::LogCapture quiet;
    MatchHost host;
    TOVIHost* previous = nullptr;
    std::unique_ptr<FreshContext> context;
    stage::AutoreleasePool* pool = nullptr;
};

TEST_F(CarriedRebuildTest, EveryEntryOfTheCommittedGamesOpensAsAWholeRebuildDoes) {
    for (const char* name :
         {"complete", "draw", "draw_before_fix", "custom", "resigned", "malformed", "forged"}) {
        SCOPED_TRACE(name);
        const matchtool::GameFile game = readCommittedGame(name);
        // A game without entries would skip the loop below and pass without comparing anything.
        ASSERT_FALSE(game.moves.empty());
        // Reset once per game and not between prefixes, so that an opening can find the rebuild
        // kept from the prefix before.
        gc()->resetMatchState();
        matchtool::setUpHost(host, game);
        int carriedOn = 0;
        // Prefixes grow by one entry and both players open each of them: a game of 10 entries
        // gives 20 comparisons from 40 openings.
        for (std::size_t count = 1; count <= game.moves.size(); ++count) {
            const bool last = count == game.moves.size();
            for (long long user : {game.player1, game.player2}) {
                SCOPED_TRACE("entries " + std::to_string(count) + ", user " + std::to_string(user));
                matchtool::listUpTo(host, game, count, last);
                const OpenedGame carried = openOnDevice(host, user, true);
                // Lists the prefix again so that the second opening starts from the same list,
                // whatever the first one did to the host.
                matchtool::listUpTo(host, game, count, last);
                const OpenedGame whole = openOnDevice(host, user, false);
                EXPECT_EQ(carried.state, whole.state);
                EXPECT_EQ(carried.logs, whole.logs);
                // Equal results alone would also come from never using a kept rebuild, so fewer
                // board loads are counted as the sign that one was used.
                if (boardLoads(carried) < boardLoads(whole)) ++carriedOn;
            }
        }
        if (game.moves.size() > 3) {
            EXPECT_GT(carriedOn, 0) << "never went on from a kept rebuild";
        }
    }
}

TEST_F(CarriedRebuildTest, AListThatNoLongerStartsAsTheKeptOneIsRebuiltWhole) {
    const matchtool::GameFile game = readCommittedGame("complete");
    // The cases list 6 or 7 entries, so with at least 8 in the game both are true prefixes of it.
    ASSERT_GE(game.moves.size(), 8u);
    // Replaces the first match only. The check matters because a text that no longer holds the
    // pattern would leave the list unchanged and the case would pass for nothing. It is EXPECT
    // since ASSERT cannot be used in a lambda that returns a value.
    auto replaceIn = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::function<void(MatchHost&)> change;
    } cases[] = {
        {"the same list", [](MatchHost&) {}},
        {"one entry more", [&](MatchHost& h) { matchtool::listUpTo(h, game, 7, false); }},
        {"an applied entry's text changed",
         [&](MatchHost& h) {
             // The pattern includes the spaces around the colon, so it depends on how the
             // committed file stores its moves and on the third one guessing D.
             h.moves[2].data =
                 replaceIn(h.moves[2].data, "\"letter\" : \"D\"", "\"letter\" : \"T\"");
         }},
        {"an applied entry's sender changed", [](MatchHost& h) { h.moves[2].userId = h.player2; }},
        {"an applied entry unreadable", [](MatchHost& h) { h.moves[1].data = "{"; }},
        {"the list cut below the applied entries",
         [&](MatchHost& h) { matchtool::listUpTo(h, game, 3, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gc()->resetMatchState();
        matchtool::setUpHost(host, game);
        matchtool::listUpTo(host, game, 6, false);
        // The result is dropped on purpose: this opening is here to leave a kept rebuild of six
        // entries behind.
        openOnDevice(host, game.player1, true);
        matchtool::listUpTo(host, game, 6, false);
        c.change(host);
        // Taken after the change and put back before the second opening, so both openings see the
        // same edited list.
        const MatchHost changed = host;
        const OpenedGame carried = openOnDevice(host, game.player1, true);
        host = changed;
        const OpenedGame whole = openOnDevice(host, game.player1, false);
        EXPECT_EQ(carried.state, whole.state);
        EXPECT_EQ(carried.logs, whole.logs);
    }
}

TEST_F(CarriedRebuildTest, TheHostsRevisionStaysWhileEntriesAreOnlyAppended) {
    const matchtool::GameFile game = readCommittedGame("complete");
    matchtool::setUpHost(host, game);
    // With four entries listed, moves[4] of the game is the next one to append, resize(6) grows
    // the list and resize(2) cuts it.
    matchtool::listUpTo(host, game, 4, false);
    struct Case {
        const char* name;
        std::function<void(MatchHost&)> change;
        bool kept;
    } cases[] = {
        {"nothing", [](MatchHost&) {}, true},
        {"read through a const list",
         [](MatchHost& h) {
             // The const reference selects the const operator[] and back(). The cases further down
             // reach entries through the non-const ones, and there the revision must change.
             const MatchHost& read = h;
             EXPECT_FALSE(read.moves[1].data.empty());
             EXPECT_FALSE(read.moves.back().data.empty());
             h.getMoveData(2);
             h.isMoveData(2, "x");
             h.getMoveUserId(3);
         },
         true},
        {"an entry added", [&](MatchHost& h) { h.addMoveText(game.moves[4].data, 1); }, true},
        {"a move sent", [](MatchHost& h) { h.sendMove("{}", ""); }, true},
        {"grown by resize", [](MatchHost& h) { h.moves.resize(6); }, true},
        {"an entry's text written", [](MatchHost& h) { h.moves[1].data = "{"; }, false},
        {"an entry's sender written", [](MatchHost& h) { h.moves[1].userId = 9; }, false},
        {"the last entry written", [](MatchHost& h) { h.moves.back().userId = 9; }, false},
        {"entries written in a loop",
         [](MatchHost& h) {
             for (auto& m : h.moves) m.userId = -1;
         },
         false},
        {"the last entry taken off", [](MatchHost& h) { h.moves.pop_back(); }, false},
        {"cut by resize", [](MatchHost& h) { h.moves.resize(2); }, false},
        {"cleared", [](MatchHost& h) { h.moves.clear(); }, false},
        {"assigned",
         [](MatchHost& h) {
             h.moves = {{"{}", 1}};
         },
         false},
        {"assigned an equal list",
         [](MatchHost& h) {
             // Equal contents are not enough: the revision stands for the list's history, so an
             // assignment counts as a new list.
             const MatchHost copy = h;
             h = copy;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchHost before = host;
        // Read anew in each pass, because putting the host back at the end of a pass is itself an
        // assignment and changes the revision.
        const long long revision = host.getMoveListRevision();
        // Guards the comparison below: if the host answered -1 both times, the values would be
        // equal and the kept cases would pass wrongly.
        ASSERT_GE(revision, 0);
        c.change(host);
        EXPECT_EQ(host.getMoveListRevision() == revision, c.kept);
        host = before;
    }
    // A copy is another list; a count answered instead of the list's own
    // leaves the host unable to say.
    const MatchHost copy = host;
    EXPECT_NE(copy.moves.revision(), host.moves.revision());
    host.moveCount = 3;
    EXPECT_EQ(host.getMoveListRevision(), -1);
}

TEST_F(CarriedRebuildTest, AnOpeningComparesTheAppliedEntriesOnlyAfterTheListWasEdited) {
    const matchtool::GameFile game = readCommittedGame("complete");
    ASSERT_GE(game.moves.size(), 8u);
    struct Case {
        const char* name;
        std::function<void(MatchHost&)> change;
        bool compared;
    } cases[] = {
        {"entries appended", [](MatchHost&) {}, false},
        {"an applied entry written back unchanged",
         [](MatchHost& h) { h.moves[1].data = std::string(h.moves[1].data); }, true},
        {"an applied entry changed", [](MatchHost& h) { h.moves[1].userId = h.player2; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gc()->resetMatchState();
        // Drops rebuilds from the case before, so the measured opening can go on only from the one
        // made for five entries here.
        gc()->forgetCarriedRebuilds();
        matchtool::setUpHost(host, game);
        matchtool::listUpTo(host, game, 5, false);
        openOnDevice(host, game.player1, true);
        // The 5 is the number of entries already listed. The first case needs the list to grow by
        // appending, since a list assigned anew would have another revision and be compared.
        matchtool::listUpTo(host, game, 7, false, 5);
        c.change(host);
        const MatchHost changed = host;
        host.recordCalls = true;
        // Starts the count at zero, so isMoveData calls from setting up do not pass for a
        // comparison made by the opening.
        host.clearCalls();
        const OpenedGame carried = openOnDevice(host, game.player1, true);
        EXPECT_EQ(host.count("isMoveData") > 0, c.compared);
        host.recordCalls = false;
        host = changed;
        const OpenedGame whole = openOnDevice(host, game.player1, false);
        // Going on is demanded only where nothing was edited. After an edit the results must still
        // agree, but how many boards were loaded is left open.
        if (!c.compared) {
            EXPECT_LT(boardLoads(carried), boardLoads(whole));
        }
        EXPECT_EQ(carried.state, whole.state);
        EXPECT_EQ(carried.logs, whole.logs);
    }
}

// A tool reads the texts ahead of the openings and their rebuilds take what
// it read; a text the rebuild refuses or logs about must still be read by
// the rebuild itself, so that it is skipped and said so as without.
TEST_F(CarriedRebuildTest, TextsReadAheadOpenAsTheRebuildReadingThemItself) {
    MoveText miss;
    miss.guesses = {{"Q", 100, 0}, {"", 0, 4}};
    MoveText unknownType = miss;
    unknownType.gameType = 9;
    MoveText longCustom = miss;
    longCustom.gameType = VantorTypeCustomPhrase;
    longCustom.phrase = "A VERY LONG CUSTOM PHRASE THAT NEEDS FAR MORE ROWS THAN THE BOARD HAS";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a regular move", miss.json()},
        {"an unknown game type", unknownType.json()},
        {"a custom phrase too long for the board", longCustom.json()},
        {"unreadable", "{"},
        {"no move", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        matchtool::GameFile game;
        MoveText first = miss;
        first.phrase = "HAPPY BIRTHDAY";
        MoveText second = miss;
        second.userID = "2";
        // The text under test is third, with readable moves on both sides, so the fourth entry
        // shows how the rebuild continues after a text it skipped.
        game.moves = {{1, first.json()}, {2, second.json()}, {1, c.text}, {2, second.json()}};
        game.turn = 1;
        matchtool::setUpHost(host, game);
        for (long long user : {game.player1, game.player2}) {
            SCOPED_TRACE("user " + std::to_string(user));
            gc()->resetMatchState();
            // Comes after the reset and before the opening. The second opening below has no such
            // step, and that is the only difference between the two.
            for (const auto& entry : game.moves) gc()->readMoveTextAhead(entry.data);
            matchtool::listUpTo(host, game, game.moves.size(), true);
            const OpenedGame ahead = openOnDevice(host, user, true);
            gc()->resetMatchState();
            matchtool::listUpTo(host, game, game.moves.size(), true);
            const OpenedGame itself = openOnDevice(host, user, true);
            EXPECT_EQ(ahead.state, itself.state);
            EXPECT_EQ(ahead.logs, itself.logs);
        }
    }
}

}  // namespace
