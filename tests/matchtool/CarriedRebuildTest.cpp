// A device opening a game again after new entries goes on from its kept
// rebuild of the list before. After every entry of every committed game, on
// both devices, that must give exactly what rebuilding the whole list gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "FreshContext.h"
#include "GameFile.h"
#include "MatchHost.h"
#include "MatchTool.h"
#include "OpenedGame.h"
#include "RecordingScene.h"
#include "SampleContent.h"
#include "base/Log.h"
#include "game/GameController.h"
#include "game/SceneController.h"

namespace {

GameController* gc() {
    return GameController::sharedGame();
}

matchtool::GameFile readGame(const std::string& name) {
    std::ifstream in(std::string(MATCHTOOL_TEST_DIR) + "/games/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    matchtool::GameFile game;
    std::string error;
    EXPECT_TRUE(matchtool::readGameFile(text.str(), game, error)) << name << ": " << error;
    return game;
}

class CarriedRebuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = new stage::AutoreleasePool();
        serveSampleContent(host, matchtool::defaultContentDir());
        host.recordCalls = false;
        previous = TOVIHost::install(&host);
        context = std::make_unique<FreshContext>();
        SceneController::sharedController()->setGameSceneFactory(
            [] { return static_cast<GameScene*>(RecordingScene::create()); });
        gc()->tryInitializingMainGameManagers();
    }
    void TearDown() override {
        context.reset();
        TOVIHost::install(previous);
        delete pool;
    }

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
        const matchtool::GameFile game = readGame(name);
        ASSERT_FALSE(game.moves.empty());
        gc()->resetMatchState();
        matchtool::setUpHost(host, game);
        int carriedOn = 0;
        for (std::size_t count = 1; count <= game.moves.size(); ++count) {
            const bool last = count == game.moves.size();
            for (long long user : {game.player1, game.player2}) {
                SCOPED_TRACE("entries " + std::to_string(count) + ", user " + std::to_string(user));
                matchtool::listUpTo(host, game, count, last);
                const OpenedGame carried = openOnDevice(host, user, true);
                matchtool::listUpTo(host, game, count, last);
                const OpenedGame whole = openOnDevice(host, user, false);
                EXPECT_EQ(carried.state, whole.state);
                EXPECT_EQ(carried.logs, whole.logs);
                // The board of a round started before is not loaded again.
                auto loads = [](const OpenedGame& g) {
                    return std::count_if(g.calls.begin(), g.calls.end(), [](const std::string& c) {
                        return c.rfind("loadWithBoard", 0) == 0;
                    });
                };
                if (loads(carried) < loads(whole)) ++carriedOn;
            }
        }
        if (game.moves.size() > 3) {
            EXPECT_GT(carriedOn, 0) << "never went on from a kept rebuild";
        }
    }
}

TEST_F(CarriedRebuildTest, AListThatNoLongerStartsAsTheKeptOneIsRebuiltWhole) {
    const matchtool::GameFile game = readGame("complete");
    ASSERT_GE(game.moves.size(), 8u);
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
        openOnDevice(host, game.player1, true);
        matchtool::listUpTo(host, game, 6, false);
        c.change(host);
        const MatchHost changed = host;
        const OpenedGame carried = openOnDevice(host, game.player1, true);
        host = changed;
        const OpenedGame whole = openOnDevice(host, game.player1, false);
        EXPECT_EQ(carried.state, whole.state);
        EXPECT_EQ(carried.logs, whole.logs);
    }
}

}  // namespace
