// Opening games, the tutorial, match results, the back button and helpers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ControllerFixture.h"
#include "MoveText.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/Value.h"
#include "bridge/ProtoDataType.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Director.h"
#include "game/DisplaySettings.h"
#include "game/PowerUps.h"
#include "game/StopWatch.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "game/VantorUtil.h"
#include "json/cwjson.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"

namespace {

// Adds shortcuts to ControllerFixture for tests that need a session in a given state without
// playing up to it. They write straight to the scoreboard, the host's move list and the tiles. No
// guess or solve attempt is made on the way, so a test can combine totals, a solved board and the
// game-over flags freely.
class SessionTest : public ControllerFixture {
protected:
    // Round totals as the current user sees them.
    void setTotals(int user, int opponent) {
        // The scoreboard is replaced before anything is added, so points from the opening of the
        // game or from an earlier table row do not count towards the totals.
        gc()->setScoreboard(Scoreboard::scoreboard(3));
        gc()->getScoreboard()->addPointsToCurrentUserTotal(user);
        gc()->getScoreboard()->addPointsToOpponentTotal(opponent);
    }
    // The user id travels twice, inside the JSON and as a number. std::stoll throws if userID is
    // not numeric, so set it before calling this.
    void add(const MoveText& m) { host.addMoveText(m.json(), std::stoll(m.userID)); }
    void solveBoard() {
        TileBoard* board = gc()->getTileBoard();
        // Needs a board, so a phrase must have been chosen or loaded first. Only the tiles'
        // correct flags change; points and guesses stay as they are.
        for (std::size_t i = 0; i < board->tileCount(); ++i) board->tileAt(i)->setIsCorrect(true);
    }
};

TEST_F(SessionTest, OpeningResetsTheSessionAndTakesTheUsersId) {
    MoveText saved;
    // The saved text carries a different id from the user who opens the game. The check for "1"
    // below therefore proves that the id comes from the opener and not from the saved move.
    saved.userID = "77";
    saved.guesses = {{"R", 100, 0}, {"L", 100, 0}};
    host.users[1].clientData = saved.json();
    open(1);
    EXPECT_EQ(gc()->getCurrentMoveData()->getUserID(), "1");
    // Two saved guesses count as two used spins. With a maximum of 3, one is left, which is the
    // number the selection is expected to show.
    EXPECT_EQ(gc()->getTimesSpin(), 2);
    EXPECT_EQ(gc()->getLastValue(), kWheelNone);
    EXPECT_EQ(gc()->getCurrentRound(), 1u);
    EXPECT_EQ(gc()->getMaxSpins(), 3);
    EXPECT_TRUE(scene->called("player.setPlayerName(Ann)"));
    EXPECT_TRUE(scene->called("player.setOpponentName(Bob)"));
    EXPECT_TRUE(scene->called("selection.updateSpinLeft(1)"));
    // The two refresh events must enclose the opening. Only the first and the last event are
    // compared, so others may come between them.
    EXPECT_EQ(events().front(), "fireEvent(refreshWithGame,true)");
    EXPECT_EQ(events().back(), "fireEvent(refreshWithGame,false)");
    EXPECT_EQ(gc()->getCurrentGameId(), host.gameId);
}

TEST_F(SessionTest, TutorialAsksTheHostForNoGame) {
    // A game id of -1 is what turns open() into the tutorial. The host is then asked for no game,
    // client or move data, and the names and coins come from the game itself.
    host.gameId = -1;
    open(1);
    EXPECT_TRUE(gc()->getInTutorial());
    EXPECT_EQ(host.count("getGameData"), 0u);
    EXPECT_EQ(host.count("getClientGameData"), 0u);
    EXPECT_EQ(host.count("getMoveData"), 0u);
    EXPECT_EQ(gc()->getMyCoins(), 310);
    EXPECT_EQ(gc()->getMyPoints(), 0);
    EXPECT_TRUE(scene->called("player.setPlayerName(You)"));
    EXPECT_TRUE(scene->called("player.setOpponentName(Computer)"));
    EXPECT_TRUE(scene->called("showTutorialIntro"));
    EXPECT_TRUE(scene->called("showCategorySelection"));

    // The board gets the phrase in capitals while the letter filter gets it in mixed case, so the
    // two expected texts differ.
    gc()->loadPhraseWithCategoryID(-2);
    EXPECT_TRUE(scene->called("loadWithBoard(FTUEPHRASE2)"));
    EXPECT_TRUE(scene->called("guessing.disableLetterTilesNotInString(FTUEPhrase2)"));
    // The vowel is paid from the tutorial's own purse: 310 coins less 10 leaves 300. The user's
    // purchases at the host stay empty.
    buyVowel("E");
    EXPECT_EQ(gc()->getTutorialCoins(), 300);
    EXPECT_TRUE(host.me().purchases.empty());
    // Even a failed solve, which uses up an attempt, must not send a move to the host during the
    // tutorial.
    solve("WRONG");
    EXPECT_TRUE(host.moves.empty());
    // In the tutorial the press is not consumed and no arrow is shown, so the two answers agree.
    EXPECT_FALSE(gc()->handleBackButton());
    EXPECT_FALSE(gc()->shouldBackButtonBeArrow());
}

TEST_F(SessionTest, CataloguesLoadOnce) {
    open(1);
    // 4242 serves as a marker. It is put at the host after the first opening, so it can only reach
    // a guess if the settings are read a second time, by the explicit call or by the next open().
    host.protoData[ProtoTypeGlobal] = settingsJson({{"vowel_points", 4242}});
    gc()->tryInitializingMainGameManagers();
    open(1);
    chooseCategory(1);
    buyVowel("O");
    // Fatal checks, because the guess is dereferenced below. The bought vowel is recorded as a
    // guess, and its spin value is where the marker would show up.
    ASSERT_NE(gc()->getCurrentMoveData()->getGuesses()->count(), 0u);
    auto* g = gc()->getCurrentMoveData()->getGuesses()->at<GuessData>(0);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->getSpinValue(), 4242);
}

TEST_F(SessionTest, CheckWinCodes) {
    // Totals are given as the opener sees them, while the codes with a player number are absolute.
    // When ready is set, user 2 leading 500 to 100 gives WinPlayer2Won, and trailing 100 to 500
    // gives WinPlayer1Won. When it is not set, a solved board decides: normally WinRound, but once
    // the match has ended, WinMatchAhead for a leader and WinDraw for level totals. An opener who
    // is behind still gets WinRound.
    struct Case {
        bool ready;
        bool solved;
        bool ended;
        long long user;  // 1 is player 1
        int mine;
        int theirs;
        WinCode code;
    } cases[] = {
        {false, false, false, 1, 0, 0, WinNone},
        {false, true, false, 1, 0, 0, WinRound},
        {false, true, true, 1, 500, 100, WinMatchAhead},
        {false, true, true, 1, 100, 100, WinDraw},
        {false, true, true, 2, 100, 500, WinRound},
        {true, false, false, 1, 500, 100, WinPlayer1Won},
        {true, false, false, 2, 500, 100, WinPlayer2Won},
        {true, false, false, 1, 100, 500, WinPlayer2Won},
        {true, false, false, 2, 100, 500, WinPlayer1Won},
        {true, false, true, 2, 300, 300, WinDraw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ready << c.solved << c.ended << c.user << c.code);
        newMatch();
        // The turn is given to the user who opens the game, so the rows for user 2 are also played
        // by the one whose turn it is.
        host.turn = c.user;
        open(c.user);
        // Choosing a category puts up the board that solveBoard() marks, so it has to come first.
        chooseCategory(5);
        setTotals(c.mine, c.theirs);
        if (c.solved) solveBoard();
        gc()->setGameOverReady(c.ready);
        gc()->setGameEnded(c.ended);
        EXPECT_EQ(gc()->checkWin(), c.code);
    }
    // Without a board the answer is WinNone, even with the game-over flag set, which in the rows
    // above was enough to produce a result.
    gc()->setTileBoard(nullptr);
    gc()->setGameOverReady(true);
    EXPECT_EQ(gc()->checkWin(), WinNone);
}

TEST_F(SessionTest, CustomGameCheckWinIsForTheCreator) {
    MoveText challenge;
    challenge.userID = "1";
    // A game type of 1 in the move text is what makes the opened game report
    // VantorTypeCustomPhrase.
    challenge.gameType = 1;
    challenge.phrase = "QUIZ";
    add(challenge);
    MoveText answer = challenge;
    answer.userID = "2";
    // Only the creator's move carries the phrase; the answer from user 2 leaves it empty.
    answer.phrase.clear();
    add(answer);
    host.turn = 1;
    open(1);
    EXPECT_EQ(gc()->getGameType(), VantorTypeCustomPhrase);
    // The creator, player 1, wins as long as the answering player's board is unsolved. Marking the
    // tiles correct turns the same question round in favour of player 2.
    EXPECT_EQ(gc()->checkWin(), WinPlayer1Won);
    solveBoard();
    EXPECT_EQ(gc()->checkWin(), WinPlayer2Won);
    // With the answer removed only the challenge is left, so there is nothing to decide yet. The
    // game is not reopened, so checkWin() has to notice the change in the host's moves by itself.
    host.moves.pop_back();
    EXPECT_EQ(gc()->checkWin(), WinNone);
}

TEST_F(SessionTest, GameOverStateSentWithTheClosingMove) {
    // The winner is a user id, with 0 for a draw, and the totals are the mover's view. User 2
    // sending at 500 to 100 therefore names 2, and user 1 sending at 100 to 500 names 2 as well.
    struct Case {
        long long user;
        int mine;
        int theirs;
        MatchHost::Result result;
        long long winner;
    } cases[] = {
        {1, 100, 100, MatchHost::Result::Draw, 0},
        {1, 500, 100, MatchHost::Result::GameOver, 1},
        {1, 100, 500, MatchHost::Result::GameOver, 2},
        {2, 500, 100, MatchHost::Result::GameOver, 2},
        {2, 100, 500, MatchHost::Result::GameOver, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " " << c.mine << ":" << c.theirs);
        newMatch();
        host.turn = c.user;
        open(c.user);
        chooseCategory(1);
        setTotals(c.mine, c.theirs);
        // This flag makes the next sendMove() a closing one. The state is asked for first, from
        // the same totals that sendMove() then turns into the host's result and winner.
        gc()->setGameOverReady(true);
        EXPECT_EQ(gc()->getReadyToSendGameOverState(host.gameId),
                  c.result == MatchHost::Result::Draw
                      ? GameOverDraw
                      : (c.winner == 1 ? GameOverPlayer1Won : GameOverPlayer2Won));
        gc()->sendMove();
        EXPECT_EQ(host.result, c.result);
        EXPECT_EQ(host.winner, c.winner);
        // The closing move is still added to the host's list, but with the literal text "(null)"
        // in place of the JSON.
        EXPECT_EQ(host.moves.back().data, "(null)");
    }
    // An ordinary move goes out with its text.
    newMatch();
    open(1);
    chooseCategory(1);
    // The 700 must not leave the device: the text that is sent has null for the last spin value,
    // although it was set just before.
    gc()->getCurrentMoveData()->setLastSpinValue(700);
    gc()->sendMove();
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_NE(host.moves[0].data.find("\"last_spin_value\" : null"), std::string::npos)
        << host.moves[0].data;
}

TEST_F(SessionTest, BackButtonClosesTheTopmostThingFirst) {
    // Each row opens something in the scene and names the scene call that a press should cause. An
    // empty call means that only the return value and the open game are checked. Rows that open
    // two things at once fix the order of precedence.
    struct Case {
        const char* name;
        std::function<void(RecordingScene*)> arrange;
        PlayState state;
        bool consumed;
        const char* call;
    } cases[] = {
        {"popups", [](RecordingScene* s) { s->popupsToDismiss = true; }, 6, true, ""},
        {"gifting",
         [](RecordingScene* s) {
             // Both layers are open, and the expected call belongs to the gifting menu, so it goes
             // before the power-up layer.
             s->giftingMenuShowing = true;
             s->powerupLayerVisible = true;
         },
         6, true, "dismissGiftingMenuLayer"},
        {"picker",
         [](RecordingScene* s) {
             // Here the power-up layer lies over the spinner. The press closes the layer, although
             // a spinner alone would take the press without any expected call.
             s->powerupLayerVisible = true;
             s->spinnerLayer = true;
         },
         6, true, "dismissPowerupLayer"},
        {"vowels",
         [](RecordingScene* s) {
             // Both keyboards share this one node flag. Which of them is up, together with the
             // play state, decides whether the press scrolls the selection in or cancels the
             // solve.
             s->keyboardNodeVisible = true;
             static_cast<RecordingKeyboard*>(s->getPowerupKeyboardLayer())->visible = true;
         },
         5, true, "scrollInSelection"},
        {"solving",
         [](RecordingScene* s) {
             s->keyboardNodeVisible = true;
             static_cast<RecordingKeyboard*>(s->getSolvingKeyboardLayer())->visible = true;
         },
         2, true, "cancelSolveAttempt"},
        {"spin",
         [](RecordingScene* s) {
             // During a spin the press is swallowed. It counts as handled and the game stays open,
             // even with the category store showing beneath.
             s->spinnerLayer = true;
             s->categoryMoreShowing = true;
         },
         4, true, ""},
        {"store", [](RecordingScene* s) { s->categoryMoreShowing = true; }, 6, true,
         "hideCategoryMore"},
        {"ugc", [](RecordingScene* s) { s->ugcSelectionShowing = true; }, 6, true,
         "hideUGCSelection(true)"},
        {"leave", [](RecordingScene*) {}, 6, false, "reset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newMatch();
        open(1);
        chooseCategory(1);
        // A spin and a guess give the session some progress, so that leaving it has something to
        // store.
        spin(300);
        guess("R");
        c.arrange(scene);
        // Set after the spin and the guess, so the press meets the state of the row and not the
        // one those two left behind.
        gc()->setPlayState(c.state);
        // The call log and the stored client data are emptied just before the press. Otherwise a
        // "reset" or a save from the setup could satisfy the checks below.
        scene->clear();
        host.me().clientData.clear();
        // handleBackButton() leaves this flag set, which is why the second press at the end of the
        // row returns false. It has to be cleared for the first press to be looked at.
        gc()->setIsHandlingBackButton(false);
        EXPECT_EQ(gc()->handleBackButton(), c.consumed);
        if (*c.call) {
            EXPECT_TRUE(scene->called(c.call));
        }
        // A consumed press keeps the game open and stores nothing. An unconsumed one leaves the
        // game: the id goes back to 0 and the progress is written to the user's client data.
        if (c.consumed) {
            EXPECT_EQ(gc()->getCurrentGameId(), host.gameId);
            EXPECT_TRUE(host.me().clientData.empty());
        } else {
            EXPECT_EQ(gc()->getCurrentGameId(), 0);
            EXPECT_FALSE(host.me().clientData.empty());
        }
        // A press already being handled is passed on.
        EXPECT_FALSE(gc()->handleBackButton());
    }
}

TEST_F(SessionTest, ForcedBackLeavesAtOnce) {
    open(1);
    gc()->backButtonPressedFinishedTurn();
    EXPECT_EQ(events().back(), "returnToGameList");
    // Open popups would normally consume the press, as in the table above. After the forced return
    // they no longer hold it up, and the scene is reset at once.
    scene->popupsToDismiss = true;
    EXPECT_FALSE(gc()->handleBackButton());
    EXPECT_TRUE(scene->called("reset"));
}

TEST_F(SessionTest, ArrowStateFollowsWhatIsOpen) {
    open(1);
    EXPECT_FALSE(gc()->shouldBackButtonBeArrow());
    scene->spinnerLayer = true;
    EXPECT_TRUE(gc()->shouldBackButtonBeArrow());
    scene->spinnerLayer = false;
    scene->keyboardNodeVisible = true;
    static_cast<RecordingKeyboard*>(scene->getSolvingKeyboardLayer())->visible = true;
    // The same keyboard stays visible for both checks and only the play state changes, so
    // visibility alone does not bring up the arrow.
    gc()->setPlayState(PlayStateBuyingVowel);
    EXPECT_FALSE(gc()->shouldBackButtonBeArrow());
    gc()->setPlayState(PlayStateSolving);
    EXPECT_TRUE(gc()->shouldBackButtonBeArrow());
}

TEST_F(SessionTest, ResignAndPlayAgain) {
    open(1);
    gc()->resignGame();
    // The user who resigns is reported along with the winner, who is the other player.
    EXPECT_EQ(host.resignedUser, 1);
    EXPECT_EQ(host.winner, 2);
    gc()->playAgainPressed();
    EXPECT_TRUE(scene->called("reset"));
    EXPECT_EQ(events().back(), "rematch");
}

TEST_F(SessionTest, PowerUpLimitsComeFromTheSettingsWithOneForZero) {
    // A setting of 0 reads as a limit of 1, while 2 and 3 are taken as they are. The "correct"
    // setting governs PowerUpEducate. A type that is not known, such as 9, has a limit of 0.
    loadSettings({{"powerup_correct_rules", 0},
                  {"powerup_eliminate_rules", 2},
                  {"powerup_bomb_rules", 0},
                  {"powerup_spin_again_rules", 3}});
    PowerUps* p = PowerUps::powerups();
    EXPECT_EQ(p->getLimitForType(PowerUpVowel), 5);
    EXPECT_EQ(p->getLimitForType(PowerUpEducate), 1);
    EXPECT_EQ(p->getLimitForType(PowerUpEliminate), 2);
    EXPECT_EQ(p->getLimitForType(PowerUpBomb), 1);
    EXPECT_EQ(p->getLimitForType(PowerUpSpinAgain), 3);
    EXPECT_EQ(p->getLimitForType(9), 0);
    // The limit is 2, so one use leaves the power-up available and the second exhausts it.
    p->addPowerUp(PowerUpEliminate);
    EXPECT_TRUE(p->isPowerUpAvailable(PowerUpEliminate));
    p->addPowerUp(PowerUpEliminate);
    EXPECT_FALSE(p->isPowerUpAvailable(PowerUpEliminate));
    EXPECT_FALSE(p->isPowerUpAvailable(7));

    PowerUpInfo* info = PowerUpInfo::info();
    info->addBombTile("T");
    info->addOpponentBombTile("S");
    // The flag selects whose bombs are searched: true for those added with addBombTile(), false
    // for the opponent's. The same letter can therefore give different answers.
    EXPECT_TRUE(info->hasBombOnLetter(true, "T"));
    EXPECT_FALSE(info->hasBombOnLetter(false, "T"));
    EXPECT_TRUE(info->hasBombOnLetter(false, "S"));
    // A reset drops only the player's own bombs; the opponent's "S" has to survive it.
    info->reset();
    EXPECT_FALSE(info->hasBombOnLetter(true, "T"));
    EXPECT_TRUE(info->hasBombOnLetter(false, "S"));
}

TEST(MultiLevelDictionary, NestsNamedObjectsAndFlattensTheRest) {
    stage::AutoreleasePool pool;
    cwjson::Root doc;
    // An object with a name becomes a nested dictionary, as "inner" and "deep" do. The list gets
    // no key of its own: its members land directly in the outer dictionary, the 7 under its own
    // digits and the member of the unnamed object under "c".
    doc.parse(
        R"({"game_lang":"en","n":3.9,"inner":{"a":"x","deep":{"b":-2}},"list":[7,"s",true,null,{"c":1}]})");
    stage::Dictionary* out = stage::Dictionary::create();
    GameController::loadMultiLevelDictionary(&doc, out);
    EXPECT_EQ(out->keys(), (std::vector<std::string>{"game_lang", "n", "inner", "7", "", "c"}));
    EXPECT_EQ(out->get<stage::String>("game_lang")->getString(), "en");
    // Numbers are stored as integers and the fraction is cut off, not rounded: 3.9 becomes 3.
    EXPECT_EQ(out->get<stage::Integer>("n")->getValue(), 3);
    auto* inner = out->get<stage::Dictionary>("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->get<stage::String>("a")->getString(), "x");
    EXPECT_EQ(inner->get<stage::Dictionary>("deep")->get<stage::Integer>("b")->getValue(), -2);
    EXPECT_EQ(out->get<stage::String>("")->getString(), "s");
}

TEST(StopWatch, RecordsNamedTasksAndPrintsThem) {
    stage::LogCapture log;
    StopWatch::end();  // nothing running
    EXPECT_EQ(StopWatch::recordedCount(), 0u);
    // The second task starts while the first is still running, so the two are nested. Each end()
    // closes one of them, which makes two records.
    StopWatch::start("outer");
    StopWatch::start("inner");
    StopWatch::end();
    StopWatch::end();
    EXPECT_EQ(StopWatch::recordedCount(), 2u);
    // Printing also empties the record, so the count is 0 afterwards and a second print would not
    // repeat these tasks.
    StopWatch::printStats();
    EXPECT_EQ(StopWatch::recordedCount(), 0u);
    EXPECT_TRUE(log.containsSubstring("Task [inner] Elapsed Millis ["));
    EXPECT_TRUE(log.containsSubstring("Task [outer] Elapsed Millis ["));
}

TEST(DisplaySettings, DisplayClasses) {
    // Width and height are not interchangeable: 1536 by 2048 gives 4.24, but the same screen on
    // its side gives 2.12. The font scale does not follow the size either, as 640 by 960 has 1.5
    // between neighbours with 2.
    struct Case {
        float w, h, scale, font;
    } cases[] = {{1536, 2048, 4.24f, 2}, {1280, 1920, 4, 2},  {768, 1024, 2.12f, 2},
                 {640, 960, 2, 1.5f},    {480, 800, 1.5f, 2}, {320, 480, 1, 1},
                 {2048, 1536, 2.12f, 2}};
    for (const auto& c : cases) {
        DisplaySettings::initWithWindowSize(c.w, c.h);
        EXPECT_FLOAT_EQ(DisplaySettings::ScaleFactor, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(DisplaySettings::ScaleFont, c.font);
        // The row height is derived from the scale, so 640 by 960 gives 72 * 2 = 144.
        EXPECT_FLOAT_EQ(DisplaySettings::TableRowHeight, 72 * c.scale);
    }
    // The last row left ScaleFactor at 2.12, so the 1 and the 2 expected here come from the sizes
    // passed in.
    EXPECT_FLOAT_EQ(GameSceneHelpers::getScaledFactorForSize(320, 504), 1.0f);
    EXPECT_FLOAT_EQ(GameSceneHelpers::getScaledFactorForSize(640, 832), 2.0f);
}

}  // namespace

namespace {

TEST(VantorUtil, SizedNodesAndCentring) {
    stage::AutoreleasePool pool;
    stage::Node* parent = VantorUtil::nodeWithSize(320, 504);
    ASSERT_NE(parent, nullptr);
    EXPECT_FLOAT_EQ(parent->getContentSize().width, 320);
    stage::Node* child = VantorUtil::nodeWithSize(10, 10);
    // The child goes to half the parent's size, 320 / 2 = 160 and 504 / 2 = 252, and its anchor
    // moves to its own middle so that it is truly centred there.
    VantorUtil::setPositionToMiddleOfNode(child, parent);
    EXPECT_FLOAT_EQ(child->getPosition().x, 160);
    EXPECT_FLOAT_EQ(child->getPosition().y, 252);
    EXPECT_FLOAT_EQ(child->getAnchorPoint().x, 0.5f);
    VantorUtil::setPositionToMiddleOfNode(child, nullptr);  // nothing to centre in
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the screen tests a suite name of their own.
class ScreenTest : public ControllerFixture {};

TEST_F(ScreenTest, TallScreenSetsTheDesignHeight) {
    // One setter has to move two things together, the design height and the answer the bridge
    // gives. Setting it back to false restores both, with a height of 416.
    gc()->setIsIphone5(true);
    EXPECT_FLOAT_EQ(stage::Director::sharedDirector()->getDesignResolutionSize().height, 504);
    EXPECT_TRUE(TOVIBridgeCpp::isIphone5());
    gc()->setIsIphone5(false);
    EXPECT_FLOAT_EQ(stage::Director::sharedDirector()->getDesignResolutionSize().height, 416);
    EXPECT_FALSE(TOVIBridgeCpp::isIphone5());
}

TEST_F(ScreenTest, BoardPictureNeedsTheRunningScene) {
    newMatch();
    open(1);
    chooseCategory(5);  // QUIZ
    spin(100);
    guess("Q");
    // Capturing starts after the setup, so the messages searched belong to saving and sharing
    // alone.
    stage::LogCapture log;
    gc()->saveGameBoardImg();
    // One of the four letters of QUIZ is uncovered, hence 1 / 4.
    EXPECT_FLOAT_EQ(gc()->getPercentComplete(), 0.25f);
    gc()->showSharePost(true);  // the scene gave no picture
    EXPECT_TRUE(log.contains("nothing saved to share"));
}

}  // namespace

namespace {

TEST(RandomSource, DrawsAsTheCLibraryGeneratorDoesForTheSameSeed) {
    // Zero, a negative seed and the largest signed 32-bit value are included, since the seed is
    // cut to 32 bits when the generator's state is built.
    for (long seed : {0L, 7L, 42L, -1L, 2147483647L, 1735000000L}) {
        SCOPED_TRACE(seed);
        srand48(seed);
        RandomSource::shared().seed(seed);
        // Fatal on the first difference; once two sequences part, the remaining draws would only
        // repeat the failure.
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(RandomSource::shared().nextLong(), lrand48());
    }
    // Other users of the C library generator do not move the game's draws.
    RandomSource::shared().seed(9);
    const long first = RandomSource::shared().nextLong();
    // Seeding again rewinds the generator, so the same first number is due, whatever lrand48()
    // does to the library's own state in between.
    RandomSource::shared().seed(9);
    (void)lrand48();
    EXPECT_EQ(RandomSource::shared().nextLong(), first);
}

}  // namespace
