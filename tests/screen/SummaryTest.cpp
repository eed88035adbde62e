// The round and game summary on the real scene with the real controller:
// what each kind of summary shows for each state of the match, the round
// table and its counts, the points meter turning points into coins, the
// buttons by touch, and a won round or an ended turn leading into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ProtoGlobalManager.h"
#include "core/Director.h"
#include "core/ParticleSystem.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/TileBoard.h"
#include "records/MoveData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/ActionLayer.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"
#include "screen/MessageNode.h"
#include "screen/PlayersInfoLayer.h"
#include "screen/RoundSummaryLayer.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SummaryLayer.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"

namespace {

// The same id as the "2002" given to MoveData below, and different from 1001, which stands for the
// player in the resigned case.
constexpr long long kOpponent = 2002;

// Global settings for one test, put back as they were afterwards.
class ScopedSettings {
public:
    // Every present value is read before anything is loaded, since the load replaces it. The
    // destructor sends the saved values back through the same path.
    explicit ScopedSettings(const std::map<std::string, int>& values) {
        for (const auto& v : values) {
            saved_[v.first] = ProtoGlobalManager::sharedManager()->getValueWithKey(v.first);
        }
        load(values);
    }
    ~ScopedSettings() { load(saved_); }

private:
    // Builds the JSON that the manager reads. One entry k = 30 gives
    // {"protos":[{"proto_global_id":"900","key":"k","value":"30"}]}. Keys are put in without
    // escaping, so they must not hold quotes or backslashes.
    static void load(const std::map<std::string, int>& values) {
        std::string json = "{\"protos\":[";
        int id = 900;
        for (const auto& v : values) {
            // The id is still 900 only at the first entry, so the comma goes before each later one
            // and none trails.
            if (id > 900) json += ",";
            json += "{\"proto_global_id\":\"" + std::to_string(id++) + "\",\"key\":\"" + v.first +
                    "\",\"value\":\"" + std::to_string(v.second) + "\"}";
        }
        ProtoGlobalManager::sharedManager()->generateProtosWithJson(json + "]}");
    }
    std::map<std::string, int> saved_;
};

// One round of the scoreboard.
struct Round {
    // The cases fill these fields by position, so their order is part of every table below: {1200,
    // 0, RoundWinnerCurrentUser, 200, 300}.
    int mine = 0, theirs = 0;
    RoundWinner winner = RoundWinnerNone;
    // The scores the summary starts from before it moves to the real ones. A would-be score equal
    // to the real one means nothing was won or lost this turn, so no count runs.
    int wouldBeMine = 0, wouldBeTheirs = 0;
};

// The state of the match the summary is shown in.
struct Match {
    // Also filled by position. A new field belongs at the end, or the values in the tables would
    // slide into the wrong fields.
    unsigned int round = 1;
    std::vector<Round> rounds;
    // Given by hand, not added up from the rounds. A total holds the decided rounds only; the
    // summary adds the undecided current round to it.
    int totalMine = 0, totalTheirs = 0;
    bool ended = false;
    bool overReady = false;
    bool usersTurn = true;
    bool solved = false;
    // The user id of whoever resigned, 0 for nobody.
    long long resigned = 0;
    int lastValue = kWheelNone;
    bool tutorial = false;
};

// GoogleTest makes a new fixture for each test, so each one starts with its own scene. Inside a
// test the usual order is apply, then show, then the checks through panel() and actions().
struct SummaryScreen : public ::testing::Test {
    GameOnScreen game;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to compare
        // captions without the sample texts.
        ASSERT_TRUE(serveSampleTexts(game.host, "en", sampleContentDir()));
        game.host.displayNames[kOpponent] = "Ann";
        // Lower case on purpose: the players test expects the letter label to read "B" for this
        // name.
        game.scene->getPlayerLayer()->setPlayerName("bob");
        game.scene->getPlayerLayer()->setOpponentName("Ann");
        game.useBoard("BB");
    }
    // apply may have set the tutorial flag on the controller, and the next test must not start in
    // the tutorial.
    void TearDown() override { gc()->setInTutorial(false); }

    // Writes the match to the three places the summary depends on: the scoreboard, the controller
    // and the host. Call it before show, because the summary picks its texts and starting scores
    // when it is shown.
    void apply(const Match& m) {
        Scoreboard* board = Scoreboard::scoreboard(3);
        // Scoreboard rounds count from 1 and the vector from 0. Rounds the match leaves out are
        // not touched, and anything past the third is ignored.
        for (std::size_t i = 0; i < m.rounds.size() && i < 3; ++i) {
            Roundscore* s = board->getRoundscoreForRoundNumber(static_cast<int>(i + 1));
            s->setCurrentUserPoints(m.rounds[i].mine);
            s->setOpponentPoints(m.rounds[i].theirs);
            s->setWinner(m.rounds[i].winner);
            s->setWouldBeUserPoints(m.rounds[i].wouldBeMine);
            s->setWouldBeOpponentPoints(m.rounds[i].wouldBeTheirs);
        }
        // These calls add rather than set, so the totals come out right only on a board that
        // starts from zero.
        board->addPointsToCurrentUserTotal(m.totalMine);
        board->addPointsToOpponentTotal(m.totalTheirs);
        gc()->setScoreboard(board);
        gc()->setCurrentRound(m.round);
        gc()->setGameEnded(m.ended);
        gc()->setGameOverReady(m.overReady);
        gc()->setLastValue(m.lastValue);
        gc()->setInTutorial(m.tutorial);
        if (m.solved) gc()->getTileBoard()->markSolved();
        game.host.usersTurn = m.usersTurn;
        // The same ended flag goes to the controller above and to the host here, so the two cannot
        // disagree about the match.
        game.host.gameOver = m.ended;
        game.host.resignedUser = m.resigned;
    }
    SummaryLayer* show(int type) {
        game.scene->showSummaryWithType(type);
        return game.scene->getSummaryLayer();
    }
    // Asks the scene each time instead of keeping a pointer, so it follows the summary now on
    // screen. A summary must be up when this or actions() is called, as neither checks for null.
    RoundSummaryLayer* panel() { return game.scene->getSummaryLayer()->getRoundSummaryLayer(); }
    ActionLayer* actions() { return game.scene->getSummaryLayer()->getActionLayer(); }
    std::string caption() {
        return actions()->getPlayButton()->getTitleForState(stage::kControlStateNormal);
    }
    // Compares frame pointers, not names: the button must hold the very frame object the cache
    // keeps under this name. A button without a picture counts as no match.
    bool mainPictureIs(const char* frame) {
        stage::Scale9Sprite* picture =
            actions()->getPlayButton()->getBackgroundSpriteForState(stage::kControlStateNormal);
        return picture &&
               picture->getSpriteFrame() ==
                   stage::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
    }
    // Rounds count from 1, so round 2 reads label 1. Passing 0 would wrap to the largest size_t. A
    // missing label fails the test but returns an empty text, so the remaining checks still run.
    std::string roundText(bool player, int round) {
        stage::Array* labels =
            player ? panel()->getCurrentPlayerRoundPoint() : panel()->getOpponentRoundPoint();
        auto* label = labels->at<StyledLabelTTF>(std::size_t(round - 1));
        EXPECT_NE(label, nullptr) << "round " << round;
        return label ? label->getString() : std::string();
    }
    std::string turnText() { return panel()->getWhosTurnLabel()->getString(); }
    // Looks through all recorded sounds, so tests call game.host.clearCalls() first where earlier
    // ones must not count.
    int countSound(int id) {
        const std::vector<int> all = game.screen->sounds();
        return static_cast<int>(std::count(all.begin(), all.end(), id));
    }
    // A shown number without its separators.
    static int number(const std::string& text) {
        std::string digits;
        for (char c : text)
            if (c != ',') digits += c;
        return std::stoi(digits);
    }
    // The last letter of a round tapped after a spin of 700: the round is won.
    void winRoundByTap() {
        // Both tiles are the same letter, so a single tap completes the board.
        game.useBoard("BB");
        gc()->setPlayState(PlayStateWheelShown);
        gc()->pickedPointsForSpin(700);
        game.screen->advanceSeconds(0.5f);
        LetterTile* b = game.scene->getGuessingKeyboardLayer()->getLetterTileByChar("B");
        // An ASSERT in a helper leaves only the helper; the calling test carries on after it.
        ASSERT_NE(b, nullptr);
        game.screen->tap(b);
    }
    void wonRoundLeadsToTheSummary(bool memoryWarned);
    // The host's points update.
    static void postPoints() {
        // The handlers have run by the time this returns: the late-update test reads the changed
        // coins label straight afterwards, without advancing a frame.
        stage::NotificationCenter::sharedNotificationCenter()->postNotification(
            "UPDATE_PLAYER_POINTS_NOTIFICATION");
    }
};

// Many cases use these two, and their totals are sums of them: two rounds of mine and one of
// theirs give 2400 to 900.
const Round kMineWon{1200, 0, RoundWinnerCurrentUser};
const Round kTheirsWon{0, 900, RoundWinnerOpponent};

// The type alone does not settle what is shown. Two ended matches share SummaryPlayerWonRound, and
// the scores decide between them: 2400 to 900 gives BONUS, 100 to 1800 gives PLAY AGAIN. The
// totals count, not the rounds won: in the drawn case the player has two rounds of three, yet 2100
// to 2100 is a draw. A resignation is named in rounds 1 and 2, but in round 3 the score is.
TEST_F(SummaryScreen, EachKindOfSummaryShowsItsCaptionPicturesResignAndTurnTextForTheMatchState) {
    struct Case {
        const char* what;
        int type;
        Match match;
        const char* caption;
        bool bonusPictures;
        bool resignEnabled;
        const char* turn;
    } cases[] = {
        {"before a replay",
         SummaryBeforeReplay,
         {2, {kMineWon, {300, 400}}, 1200, 0},
         "PLAY",
         false,
         true,
         "It's your turn"},
        {"round won, more to play",
         SummaryPlayerWonRound,
         {1, {{800, 0, RoundWinnerCurrentUser}}, 800, 0, false, false, false, true},
         "FINISHED",
         false,
         true,
         "It's Ann's turn"},
        {"tutorial round won",
         SummaryPlayerWonRound,
         {1,
          {{800, 0, RoundWinnerCurrentUser}},
          800,
          0,
          false,
          false,
          false,
          true,
          0,
          kWheelNone,
          true},
         "CONTINUE",
         false,
         true,
         "It's Computer's turn"},
        {"match won",
         SummaryPlayerWonRound,
         {3, {kMineWon, kTheirsWon, kMineWon}, 2400, 900, true, false, false, true},
         "BONUS",
         true,
         false,
         "You won!"},
        {"last round won, match lost",
         SummaryPlayerWonRound,
         {3,
          {kTheirsWon, kTheirsWon, {100, 0, RoundWinnerCurrentUser}},
          100,
          1800,
          true,
          false,
          false,
          true},
         "PLAY AGAIN",
         false,
         true,
         "Ann won"},
        {"replayed win, match still won",
         SummaryOpponentWonRound,
         {3, {kMineWon, kMineWon, kTheirsWon}, 2400, 900, true},
         "BONUS",
         true,
         false,
         "You won!"},
        {"replayed win ends the match",
         SummaryOpponentWonRound,
         {3, {kTheirsWon, kMineWon, kTheirsWon}, 1200, 1800, true},
         "PLAY AGAIN",
         false,
         true,
         "Ann won"},
        {"replayed win, game over pending",
         SummaryOpponentWonRound,
         {3, {kTheirsWon, kMineWon, kTheirsWon}, 1200, 1800, false, true},
         "PLAY AGAIN",
         false,
         true,
         "It's your turn"},
        {"replayed win mid match",
         SummaryOpponentWonRound,
         {2, {kTheirsWon}, 0, 900},
         "PLAY",
         false,
         true,
         "It's your turn"},
        {"turn over",
         SummaryTurnEnded,
         {1, {{500, 700}}, 0, 0, false, false, false},
         "FINISHED",
         false,
         true,
         "It's Ann's turn"},
        {"match drawn",
         SummaryTurnEnded,
         {3, {kMineWon, kTheirsWon, {900, 0, RoundWinnerCurrentUser}}, 2100, 2100, true},
         "PLAY AGAIN",
         false,
         false,
         "Draw game"},
        {"opponent resigned",
         SummaryTurnEnded,
         {2, {kMineWon}, 1200, 0, true, false, false, false, kOpponent},
         "PLAY AGAIN",
         false,
         false,
         "Ann resigned"},
        {"player resigned",
         SummaryTurnEnded,
         {1, {}, 0, 0, true, false, false, false, 1001},
         "PLAY AGAIN",
         false,
         false,
         "You resigned"},
        {"resigned in the last round: the score decides",
         SummaryTurnEnded,
         {3, {kMineWon, kMineWon}, 2400, 0, true, false, false, false, kOpponent},
         "PLAY AGAIN",
         false,
         false,
         "You won!"},
    };
    // All cases run on one scene, one after the other, so apply writes the flags of each match
    // anew and the summary is taken off at the end of each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apply(c.match);
        SummaryLayer* summary = show(c.type);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_EQ(mainPictureIs("results_button_bonus_up.png"), c.bonusPictures);
        // Checked together with the line above, so the button has to carry exactly one of the two
        // pictures, and a missing picture fails as well.
        EXPECT_EQ(mainPictureIs("round_footer_button_up.png"), !c.bonusPictures);
        EXPECT_EQ(actions()->getResignButton()->isEnabled(), c.resignEnabled);
        EXPECT_EQ(turnText(), c.turn);
        EXPECT_EQ(summary->getZOrder(), GameScene::kSummaryZ);
        EXPECT_EQ(game.scene->getChildByTag(GameScene::kCurrencyTag), nullptr)
            << "the currency bar leaves while the summary is up";
        // Without this the next pass would begin with the old summary still in the scene.
        game.scene->removeChildByTag(GameScene::kSummaryTag, true);
    }
}

TEST_F(SummaryScreen, ThePlayersAreTheHeadersAndTheScoresAreTheScoreboards) {
    // Rounds 1 and 2 are decided and make the total: 1200 + 10500 = 11700. Round 3 has no winner
    // yet, so its 300 and 400 are not part of the totals given here.
    apply({3, {kMineWon, {10500, 0, RoundWinnerCurrentUser}, {300, 400}}, 11700, 0});
    SummaryLayer* summary = show(SummaryTurnEnded);
    PlayersInfoLayer* players = summary->getPlayersInfoLayer();
    EXPECT_EQ(players->getCurrentPlayerNameLabel()->getString(), "bob");
    EXPECT_EQ(players->getOpponentNameLabel()->getString(), "Ann");
    EXPECT_EQ(players->getCurrentPlayerNameFirstLetterLabel()->getString(), "B");
    EXPECT_EQ(players->getOpponentNameFirstLetterLabel()->getString(), "A");
    EXPECT_EQ(roundText(true, 2), "10,500");
    EXPECT_EQ(roundText(false, 3), "400");
    // The undecided round is added on screen: 11,700 + 300 = 12,000 for the player and 0 + 400 for
    // the opponent.
    EXPECT_EQ(panel()->getCurrentPlayerTotalLabel()->getString(), "12,000");
    EXPECT_EQ(panel()->getOpponentTotalLabel()->getString(), "400");
    // Rounds 1 and 2 carry the player's check mark beside the label.
    stage::Node* marks = panel()->getCheckNode();
    ASSERT_EQ(marks->getChildrenCount(), 2u);
    stage::Node* column = panel()->getCurrentPlayerMenu();
    // Index 1 is round 2, as the labels count from 0.
    stage::Node* label = panel()->getCurrentPlayerRoundPoint()->at<stage::Node>(1);
    ASSERT_NE(label, nullptr);
    // The marks hang in a node of their own and not in the column, so the column's position has to
    // be added to the label's before the offset of 48 and 2.
    const stage::Point expected =
        column->getPosition() + label->getPosition() + stage::Point(48, 2);
    // Looks for a mark at the right place among both, so the test does not depend on the order in
    // which they were added.
    bool found = false;
    for (stage::Node* m : marks->getChildren()) {
        found |= std::abs(m->getPositionX() - expected.x) < 0.01f &&
                 std::abs(m->getPositionY() - expected.y) < 0.01f;
        EXPECT_FLOAT_EQ(m->getScale(), 0.25f);
    }
    EXPECT_TRUE(found);
}

// The player is about to watch the opponent's turn, so round 2 must not give its result away. The
// player's own 300 stays visible and counts: 0 + 300 = 300.
TEST_F(SummaryScreen, BeforeAReplayTheOpponentsCurrentScoreIsHiddenAndLeftOutOfTheTotal) {
    apply({2, {{0, 900, RoundWinnerOpponent}, {300, 450}, {}}, 0, 900});
    show(SummaryBeforeReplay);
    EXPECT_EQ(roundText(false, 1), "900");
    EXPECT_EQ(roundText(false, 2), "???");
    EXPECT_EQ(roundText(true, 2), "300");
    EXPECT_EQ(roundText(true, 3), "-") << "a later round keeps its dash";
    // With the hidden 450 the total would read 1,350, and the player could work out the score
    // behind the question marks.
    EXPECT_EQ(panel()->getOpponentTotalLabel()->getString(), "900");
    EXPECT_EQ(panel()->getCurrentPlayerTotalLabel()->getString(), "300");
}

TEST_F(SummaryScreen, AWonRoundCountsThePlayersScoreUpAndPopsTheOpponentsToZero) {
    // The round ends at 1200 to 0 but starts on screen at 200 to 300, so both labels have to move.
    apply({1, {{1200, 0, RoundWinnerCurrentUser, 200, 300}}, 1200, 0});
    game.host.clearCalls();
    show(SummaryPlayerWonRound);
    EXPECT_EQ(roundText(true, 1), "200") << "the count starts at the would-be points";
    EXPECT_EQ(roundText(false, 1), "300");
    game.screen->advanceSeconds(0.75f);
    // The bounds fit an even count over 1.5 seconds: after 0.75 the label is near 200 + 1000 / 2 =
    // 700, with 100 to spare on either side.
    const int mid = number(roundText(true, 1));
    EXPECT_GT(mid, 600);
    EXPECT_LT(mid, 800);
    EXPECT_EQ(roundText(false, 1), "0");
    const int countSounds = countSound(RoundSummaryLayer::kSoundCount);
    EXPECT_GE(countSounds, 40) << "one count sound a frame";
    // 0.75 + 0.8 = 1.55 seconds in all, just past the end of the count.
    game.screen->advanceSeconds(0.8f);
    EXPECT_EQ(roundText(true, 1), "1,200");
    EXPECT_FALSE(panel()->getIsProgressive());
    const int after = countSound(RoundSummaryLayer::kSoundCount);
    game.screen->advanceSeconds(0.5f);
    EXPECT_EQ(countSound(RoundSummaryLayer::kSoundCount), after) << "silent once counted";
    stage::Node* first = panel()->getOpponentRoundPoint()->at<stage::Node>(0);
    ASSERT_NE(first, nullptr);
    // The pop enlarges the label for a moment only, so its scale must be back at 1 once everything
    // has settled.
    EXPECT_FLOAT_EQ(first->getScale(), 1);
    EXPECT_EQ(panel()->getCheckNode()->getChildrenCount(), 1u) << "the round's own mark";
}

// A count runs only when the would-be points differ from the real ones. Bankrupt takes 1500 down
// to 0; 700 against 700 stays still and silent from the start.
TEST_F(SummaryScreen, ATurnLostToBankruptCountsDownAndAnUnchangedScoreDoesNotCount) {
    struct Case {
        const char* what;
        int lastValue;
        Round round;
        const char* end;
        bool counts;
    } cases[] = {
        {"bankrupt", kWheelBankrupt, {0, 0, RoundWinnerNone, 1500}, "0", true},
        {"points kept", kWheelNone, {700, 0, RoundWinnerNone, 700}, "700", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match m{1, {c.round}};
        // Set by name because lastValue lies far down the struct, and filling it by position would
        // mean spelling out every field before it.
        m.lastValue = c.lastValue;
        apply(m);
        // Drops the sounds of the bankrupt case, which would otherwise be counted in the silent
        // one.
        game.host.clearCalls();
        show(SummaryTurnEnded);
        EXPECT_EQ(panel()->getIsProgressive(), c.counts);
        game.screen->advanceSeconds(0.3f);
        if (c.counts) {
            // An even count from 1500 to 0 over 1.5 seconds has lost a fifth after 0.3 seconds and
            // stands near 1200, in the middle of these bounds.
            EXPECT_LT(number(roundText(true, 1)), 1400);
            EXPECT_GT(number(roundText(true, 1)), 1000);
        }
        game.screen->advanceSeconds(1.3f);
        EXPECT_EQ(roundText(true, 1), c.end);
        EXPECT_EQ(countSound(RoundSummaryLayer::kSoundCount) > 0, c.counts);
        game.scene->removeChildByTag(GameScene::kSummaryTag, true);
    }
}

// The label rests at its base scale unless that makes it wider than 240, and then at 240 / width.
// A text 600 wide with base 0.5 would take up 300, so it rests at 240 / 600 = 0.4.
TEST_F(SummaryScreen, TheTurnLabelStaysWithinTwoHundredFortyPointsAndPulsesAboutItsOwnScale) {
    struct Case {
        const char* name;
        bool capped;
    } cases[] = {{"Ann", false}, {"Maximiliana Wolkenstein-Oberhausen", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.host.displayNames[kOpponent] = c.name;
        apply({1, {{100, 200}}, 0, 0, false, false, false});
        SummaryLayer* summary = show(SummaryTurnEnded);
        // Held past the summary, to see its actions stop.
        stage::RefPtr<stage::LabelBMFont> label(summary->getWhosTurnLabel());
        // The base the layer should start from: half size at content scale 1, full size otherwise.
        const float base =
            stage::Director::sharedDirector()->getContentScaleFactor() == 1 ? 0.5f : 1.0f;
        const float width = label->getContentSize().width;
        const float rest = summary->getTurnLabelScale();
        EXPECT_LE(width * rest, 240.01f);
        if (c.capped) {
            // Proves that the long name really is too wide at its base scale; without this the
            // capped case could pass with no cap at work.
            EXPECT_GT(width * base, 240);
            EXPECT_NEAR(width * rest, 240, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(rest, base);
        }
        // One pulse is half a second up to 1.1 times the resting scale and half a second back. The
        // limit of 240 holds at rest: a capped label reaches 264 at the peak.
        game.screen->advanceSeconds(0.5f);
        EXPECT_NEAR(label->getScale(), 1.1f * rest, 0.01f);
        game.screen->advanceSeconds(0.5f);
        EXPECT_NEAR(label->getScale(), rest, 0.01f);
        game.scene->removeChildByTag(GameScene::kSummaryTag, true);
        EXPECT_EQ(label->numberOfRunningActions(), 0u) << "the pulse stops with the summary";
    }
}

// The opponent's name comes from another user and goes into a text that has a place to fill.
// Format marks in it must come out as plain characters. In the second name the byte C3 starts a
// two-byte UTF-8 character that never ends, so it shows as the replacement character, bytes EF BF
// BD.
TEST_F(SummaryScreen, APeersNameIsShownAsItIsAndNeverReadAsAFormat) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {{"%s%d%n%@", "It's %s%d%n%@'s turn"}, {"Zo\xC3", "It's Zo\xEF\xBF\xBD's turn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.host.displayNames[kOpponent] = c.name;
        apply({1, {{100, 200}}, 0, 0, false, false, false});
        show(SummaryTurnEnded);
        EXPECT_EQ(turnText(), c.shown);
        game.scene->removeChildByTag(GameScene::kSummaryTag, true);
    }
}

// The offer stands when the completed part is at or below the setting divided by 100, so a setting
// of 30 takes 0.3 but not 0.31. A setting of 0 counts as missing and 0.3 is used instead. The
// tutorial blocks the offer even at 0.1.
TEST_F(SummaryScreen, AnImpressiveSolveOffersTheSharePostOutsideTheTutorial) {
    struct Case {
        const char* what;
        int setting;
        float complete;
        bool tutorial, offered;
    } cases[] = {
        {"at the setting", 30, 0.3f, false, true},
        {"past the setting", 30, 0.31f, false, false},
        {"no setting: 0.3", 0, 0.25f, false, true},
        {"no setting, past 0.3", 0, 0.35f, false, false},
        {"a higher setting", 50, 0.45f, false, true},
        {"the tutorial", 30, 0.1f, true, false},
    };
    gc()->setGameBoardImg(stage::Node::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass of the loop, so each case puts the setting back before the next one
        // saves and replaces it.
        ScopedSettings settings({{"share_impressive_post_percent", c.setting}});
        Match m{1, {{800, 0, RoundWinnerCurrentUser}}, 800};
        m.tutorial = c.tutorial;
        apply(m);
        // Has to come before show, because the offer is made while the summary is being shown.
        gc()->setPercentComplete(c.complete);
        // A new capture for each case, so an offer made earlier cannot match. The bridge's log
        // line is the sign that the share post was asked for.
        stage::LogCapture log;
        show(SummaryPlayerWonRound);
        EXPECT_EQ(log.contains("TOVIBridgeCpp::showSharePost requires implementation"), c.offered);
        game.scene->removeChildByTag(GameScene::kSummaryTag, true);
    }
}

TEST_F(SummaryScreen, TheTutorialsSummaryReportsTheTutorialFinished) {
    Match m{1, {{800, 0, RoundWinnerCurrentUser}}, 800};
    m.tutorial = true;
    apply(m);
    game.host.clearCalls();
    show(SummaryPlayerWonRound);
    // Comparing the whole list also shows that no other event was tracked since clearCalls.
    EXPECT_EQ(game.screen->tracking(), (std::vector<std::string>{"ftue|12_FTUE_YouWin|||||1|"}));
    EXPECT_EQ(game.host.count("trackFinishTutorial"), 1u);
}

// Both screens are 640 pixels or 320 points wide, so their heights of 1008 and 832 pixels are 504
// and 416 points. The players move by the full difference of 88 and keep their distance from the
// top edge; the rounds move by 50 and the actions by 20.
TEST(SummaryLayout, TheSummarySitsAtItsPlaceOnBothScreenKinds) {
    struct Shown {
        float background, players, rounds, actions, message;
    };
    // The game lives only inside one call, so the measurements leave it as plain numbers and no
    // node pointer outlasts its scene.
    auto measure = [](bool tall) {
        GameOnScreen game(tall ? ScreenDriver::Options{{640, 1008}, true}
                               : ScreenDriver::Options{{640, 832}, false});
        game.useBoard("BB");
        game.scene->showSummaryWithType(SummaryTurnEnded);
        SummaryLayer* summary = game.scene->getSummaryLayer();
        EXPECT_EQ(summary->getMainMenu()->getPosition(), stage::Point(160, 223));
        EXPECT_FLOAT_EQ(summary->getWhosTurnLabel()->getPositionY(), 96) << "3 below its place";
        float background = 0;
        for (stage::Node* child : summary->getChildren()) {
            // The background is recognised by its z-order of -1 among the summary's children.
            if (child->getZOrder() == -1) background = child->getPositionY();
        }
        // Must run before the result is built, since the win message's node is measured there.
        game.scene->showWinParticles();
        return Shown{background, summary->getPlayersInfoLayer()->getPositionY(),
                     summary->getRoundSummaryLayer()->getPositionY(),
                     summary->getActionLayer()->getPositionY(),
                     game.scene->getReplayNode()->getPositionY()};
    };
    const Shown tall = measure(true);
    const Shown shortScreen = measure(false);
    EXPECT_FLOAT_EQ(tall.background, 0);
    EXPECT_FLOAT_EQ(shortScreen.background, -152);
    EXPECT_FLOAT_EQ(tall.players - shortScreen.players, 88);
    EXPECT_FLOAT_EQ(tall.rounds - shortScreen.rounds, 50);
    EXPECT_FLOAT_EQ(tall.actions - shortScreen.actions, 20);
    // The differences above would also fit a wrong order on the short screen, so the order from
    // top to bottom is checked by itself.
    EXPECT_GT(shortScreen.players, shortScreen.rounds);
    EXPECT_GT(shortScreen.rounds, shortScreen.actions);
    EXPECT_FLOAT_EQ(tall.message, 170);
    EXPECT_FLOAT_EQ(shortScreen.message, 135);
}

TEST(SummaryLayout, AtContentScaleOneTheTurnLabelRestsAtHalfSize) {
    GameOnScreen game({{320, 504}, true});
    // Makes sure this screen size really gives content scale 1; at any other scale the half size
    // below would not be expected.
    ASSERT_FLOAT_EQ(stage::Director::sharedDirector()->getContentScaleFactor(), 1);
    game.useBoard("BB");
    game.scene->showSummaryWithType(SummaryTurnEnded);
    SummaryLayer* summary = game.scene->getSummaryLayer();
    ASSERT_NE(summary, nullptr);
    EXPECT_FLOAT_EQ(summary->getTurnLabelScale(), 0.5f);
    EXPECT_LE(summary->getWhosTurnLabel()->getContentSize().width * 0.5f, 240.01f);
}

// --- points into coins ---

TEST(SummaryMeter, TheFillToAFullBarTakesItsShareOfOneAndAHalfSeconds) {
    // The whole travel is the rest of the bar plus the new value. From 95 to 7 that is 5 + 7 = 12,
    // and the first 5 take 5 / 12 of 1.5 seconds, or 0.625. A start of 150 counts as a full bar
    // and gives 0; left as it is, it would give -50 / -30 * 1.5 = 2.5.
    struct Case {
        float from, to, seconds;
    } cases[] = {
        {95, 7, 5 * 1.5f / 12}, {0, 0, 1.5f}, {100, 0, 0},  // nothing to fill: no 0 / 0
        {100, 40, 0},           {150, 20, 0}, {-20, 0, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_NEAR(RoundSummaryLayer::fullBarFillSeconds(c.from, c.to), c.seconds, 1e-5f);
    }
}

// The text shows the meter length less the current points: 10000 - 9500 = 500. With 12000 points
// the difference is -2000, which shows as 0.
TEST_F(SummaryScreen, PointsLeftReadTheHostsFormatWithSeparatorsAndNeverGoBelowZero) {
    struct Case {
        int points;
        const char* text;
    } cases[] = {{9500, "500 points until bonus coins"},
                 {0, "10,000 points until bonus coins"},
                 {12000, "0 points until bonus coins"}};
    ScopedSettings settings({{"point_meter_length", 10000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        gc()->setCurrentPoints(c.points);
        apply({1, {{100, 0}}});
        show(SummaryTurnEnded);
        EXPECT_EQ(panel()->getPointsLeftLabel()->getString(), c.text);
        game.scene->removeChildByTag(GameScene::kSummaryTag, true);
    }
    // A hostile text is filled, never interpreted.
    game.host.texts["XPtsUntilBonusCoins"] = "%n%s%d %% left";
    // The first %s takes the number and %% becomes a single percent sign, while %n and %d stay in
    // the text as they are.
    EXPECT_EQ(RoundSummaryLayer::pointsLeftText(1234), "%n1,234%d % left");
}

// Numbers for one conversion. With a meter of 10000 points, 9500 stands at 95 percent and the
// remaining 700 at 7. The host's 1050 coins already include the 50 of the conversion, so the
// summary has to begin at 1,000. The settings are a member here and are therefore put back before
// the base's game is destroyed.
struct CoinConversion : public SummaryScreen {
    ScopedSettings settings{{{"point_meter_length", 10000}, {"coin_conversion_rate", 50}}};
    void SetUp() override {
        // The base goes first: it serves the texts and lays out the board that these values build
        // on.
        SummaryScreen::SetUp();
        gc()->setCurrentPoints(9500);
        game.host.coins = 1050;  // after the host converted 50
        game.host.points = 700;  // what is left after the full meter
        game.scene->getCurrencyLayer()->showCoinsGainedAnimation();
    }
    float meter() { return panel()->getPointMeter()->getPercentage(); }
    std::string coins() { return panel()->getCurrentPlayerCoinsLabel()->getString(); }
};

// The host's update comes first here and the summary second. The conversion needs both, and the
// scene starts it by itself once the summary is up.
TEST_F(CoinConversion, AWonRoundFillsTheMeterBurstsIntoCoinsAndEndsOnTheRemainder) {
    // The host's points arrive while the win plays.
    winRoundByTap();
    postPoints();
    game.host.clearCalls();
    // The summary comes about five seconds after the win; the limit of 400 only ends the wait if
    // it does not come at all.
    ASSERT_TRUE(game.screen->advanceUntil([&] { return game.scene->getSummaryLayer(); }, 400));
    game.screen->advance(2);
    EXPECT_NEAR(meter(), 95, 1.5f);
    EXPECT_EQ(coins(), "1,000") << "the coins before the conversion";
    // Both sides have reported by now, and starting the conversion uses the two marks up, so one
    // update cannot start it twice.
    EXPECT_FALSE(game.scene->getCurrencyLayer()->getPointUpdatedClient());
    EXPECT_FALSE(game.scene->getCurrencyLayer()->getPointUpdatedServer());

    // 5 of the 12 points of travel go to the full bar: 0.625 s.
    game.screen->advanceSeconds(0.55f);
    EXPECT_GT(meter(), 99);
    EXPECT_EQ(countSound(RoundSummaryLayer::kSoundBurst), 0);
    EXPECT_EQ(coins(), "1,000");
    // Brings the time past the 0.625 seconds at which the bar is full. The check before this line
    // shows no burst yet, so the two together pin the moment.
    game.screen->advanceSeconds(0.1f);
    EXPECT_EQ(countSound(RoundSummaryLayer::kSoundBurst), 1);
    EXPECT_LT(meter(), 3) << "the meter starts again from 0";
    EXPECT_EQ(coins(), "1,050") << "the coins notification shows the new balance";
    EXPECT_EQ(game.scene->getCurrencyLayer()->getCurrentPlayerCoinsLabel()->getString(), "1,050");
    bool burst = false;
    for (stage::Node* child : panel()->getCurrentPlayerCoinsLabel()->getChildren())
        burst |= dynamic_cast<stage::ParticleSystem*>(child) != nullptr;
    EXPECT_TRUE(burst) << "particles on the coins";
    EXPECT_FALSE(game.scene->getCurrencyLayer()->getPointBarFull());
    game.screen->advance(3);
    EXPECT_GT(panel()->getCurrentPlayerCoinsLabel()->getScale(), 1.0f) << "the coins pop";

    game.screen->advanceSeconds(1.0f);
    // 700 of 10000 points is 7 percent, and the text below shows what is left: 10,000 - 700 =
    // 9,300.
    EXPECT_NEAR(meter(), 7, 0.01f);
    EXPECT_FLOAT_EQ(panel()->getCurrentPlayerCoinsLabel()->getScale(), 1.0f);
    EXPECT_EQ(gc()->getCurrentPoints(), 700);
    EXPECT_EQ(panel()->getPointsLeftLabel()->getString(), "9,300 points until bonus coins");
    // Still one burst: the second stretch, from 0 to 7, adds none.
    EXPECT_EQ(countSound(RoundSummaryLayer::kSoundBurst), 1);
}

// The other order: the summary is ready first and the host's points come a second later. Whichever
// side arrives last starts the conversion.
TEST_F(CoinConversion, TheMeterWaitsForTheHostWhenItsPointsComeAfterTheSummary) {
    // The would-be points are 0 and the real ones 700, so points were won this turn and there is
    // something to convert.
    apply({1, {{700, 0, RoundWinnerCurrentUser, 0}}, 700, 0});
    game.scene->getCurrencyLayer()->clearPointUpdates();  // the opening's update is spent
    game.scene->showSummaryWithType(SummaryPlayerWonRound);
    game.scene->animatePointToCoinReward();
    game.screen->advanceSeconds(1.0f);
    EXPECT_FLOAT_EQ(meter(), 95) << "no host update yet";
    // While it waits, the label shows the host's full balance. It drops to 1,000 only when the
    // conversion starts.
    EXPECT_EQ(coins(), "1,050");
    postPoints();
    EXPECT_EQ(coins(), "1,000");
    game.screen->advanceSeconds(2.0f);
    EXPECT_NEAR(meter(), 7, 0.01f);
    EXPECT_EQ(coins(), "1,050");
    EXPECT_NEAR(game.scene->getCurrencyLayer()->getPointMeter()->getPercentage(), 7, 0.01f)
        << "the bar's own meter moved too";
}

TEST_F(CoinConversion, NoPointsWonThisTurnLeaveTheMeterAlone) {
    // Both sides report below, just as in a real conversion, but the would-be points equal the
    // real ones, so nothing was won and nothing moves.
    apply({1, {{700, 0, RoundWinnerNone, 700}}});
    postPoints();
    game.scene->showSummaryWithType(SummaryTurnEnded);
    game.scene->animatePointToCoinReward();
    game.screen->advanceSeconds(2.0f);
    EXPECT_FLOAT_EQ(meter(), 95);
    EXPECT_EQ(coins(), "1,050");
}

// The starting coins are the balance less the rate. Without a rate that is 80 - 0 = 80, and with
// 500 it would be -420, which must show as 0.
TEST_F(SummaryScreen, AConversionWithoutARateOrWithMoreThanTheCoinsNeverShowsBelowZero) {
    struct Case {
        const char* what;
        int rate;  // 0 reads as a missing setting
        long long coins;
        const char* shown;
    } cases[] = {{"no rate", 0, 80, "80"}, {"rate above the coins", 500, 80, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedSettings settings({{"coin_conversion_rate", c.rate}});
        game.host.coins = c.coins;
        game.scene->getCurrencyLayer()->showCoinsGainedAnimation();
        apply({1, {{700, 0, RoundWinnerCurrentUser, 0}}, 700, 0});
        postPoints();
        game.scene->showSummaryWithType(SummaryPlayerWonRound);
        game.scene->animatePointToCoinReward();
        // Enough frames to start the conversion and too few to finish it, so the label still shows
        // the starting coins.
        game.screen->advance(2);
        EXPECT_EQ(panel()->getCurrentPlayerCoinsLabel()->getString(), c.shown);
        // Plays the conversion out before the summary goes, so that the next case does not begin
        // in the middle of one.
        game.screen->advanceSeconds(2.0f);
        game.scene->removeChildByTag(GameScene::kSummaryTag, true);
    }
}

// From a full bar there is nothing to fill and the fill takes 0 seconds, so the burst comes within
// the first frames. The label then shows the final 200 and no longer the 150 from before the
// conversion.
TEST_F(SummaryScreen, AFullMeterGoingToZeroBurstsAtOnce) {
    ScopedSettings settings({{"point_meter_length", 10000}, {"coin_conversion_rate", 50}});
    gc()->setCurrentPoints(10000);
    game.host.points = 0;
    game.host.coins = 200;
    game.scene->getCurrencyLayer()->showCoinsGainedAnimation();
    apply({1, {{700, 0, RoundWinnerCurrentUser, 0}}, 700, 0});
    postPoints();
    game.host.clearCalls();
    game.scene->showSummaryWithType(SummaryPlayerWonRound);
    game.scene->animatePointToCoinReward();
    game.screen->advance(3);
    EXPECT_EQ(countSound(RoundSummaryLayer::kSoundBurst), 1);
    EXPECT_EQ(panel()->getCurrentPlayerCoinsLabel()->getString(), "200");
}

// --- buttons by touch ---

TEST_F(SummaryScreen, EveryButtonTakesItsTouchOverTheSummarysClaim) {
    struct Case {
        const char* what;
        int type;
        Match match;
        const char* hostCall;  // recorded by the host, or empty
    } cases[] = {
        {"finished",
         SummaryTurnEnded,
         {1, {{100, 0}}, 0, 0, false, false, false},
         "returnToGameList"},
        {"play again",
         SummaryTurnEnded,
         {3, {kMineWon, kTheirsWon, kTheirsWon}, 1200, 1800, true},
         "rematch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apply(c.match);
        show(c.type);
        // Forgets the calls made while the summary was built, so the count of 1 comes from the tap
        // alone.
        game.host.clearCalls();
        game.screen->tap(actions()->getPlayButton());
        EXPECT_EQ(game.host.count(c.hostCall), 1u);
    }
    // Back to a match still being played, because a turn summary of an ended match has its resign
    // button switched off.
    apply({1, {{100, 0}}, 0, 0, false, false, false});
    show(SummaryTurnEnded);
    game.host.clearCalls();
    game.screen->tap(actions()->getResignButton());
    EXPECT_EQ(game.host.count("resignGame"), 1u);
    game.screen->tap(actions()->getHelpButton());
    EXPECT_TRUE(game.scene->isGiftingMenuShowing());
    // The menu has to be gone before the next tap, which is meant to meet the summary and nothing
    // above it.
    game.scene->dismissGiftingMenuLayer();
    game.screen->advanceSeconds(0.5f);
    // Elsewhere the summary keeps the touch from the board and header below.
    ASSERT_NE(game.scene->getSummaryLayer(), nullptr);
    PlayerLayer* header = game.scene->getPlayerLayer();
    game.screen->tap(header->getTopHeader());
    // Gives the header time to open its scores; checked at once, they could look closed even if
    // the tap had got through.
    game.screen->advanceSeconds(0.6f);
    EXPECT_FALSE(header->getScoresDisplayed());
}

TEST_F(SummaryScreen, BonusAfterAWonMatchOpensTheBonusRoundInPlaceOfTheSummary) {
    apply({3, {kMineWon, kTheirsWon, kMineWon}, 2400, 900, true, false, false, true});
    show(SummaryPlayerWonRound);
    // The same button does different things under different captions, so the test stops here if
    // this is not the bonus one.
    ASSERT_EQ(caption(), "BONUS");
    game.screen->tap(actions()->getPlayButton());
    EXPECT_EQ(game.scene->getSummaryLayer(), nullptr);
    EXPECT_NE(game.scene->getChildByTag(GameScene::kBonusTag), nullptr);
}

TEST_F(SummaryScreen, PlayBeforeAReplayStartsIt) {
    apply({2, {kTheirsWon, {300, 450}}, 0, 900});
    // The move belongs to the opponent: this is kOpponent written as text.
    MoveData* move = MoveData::moveDataWithUserID("2002");
    game.scene->loadSummaryWithReplay(move);
    EXPECT_EQ(game.scene->getReplayData(), move);
    ASSERT_NE(game.scene->getSummaryLayer(), nullptr);
    game.screen->tap(actions()->getPlayButton());
    // Starting the replay takes the summary away and puts the currency bar, which is out of the
    // scene while a summary is up, back in.
    EXPECT_EQ(game.scene->getSummaryLayer(), nullptr);
    EXPECT_EQ(game.scene->getChildByTag(GameScene::kCurrencyTag), game.scene->getCurrencyLayer());
    EXPECT_NE(game.scene->getReplayTouchLayer(), nullptr) << "the replay runs";
    // The replay of a move with no guesses ends by itself.
    ASSERT_TRUE(game.screen->advanceUntil([&] { return !game.scene->getReplayTouchLayer(); }, 600));
}

// Round 2 has not been played by either side, so the button leads to choosing its category, and
// the board of the old round must be gone.
TEST_F(SummaryScreen, AReplayedWinMidMatchLeadsToTheNextCategory) {
    apply({2, {kTheirsWon}, 0, 900});
    show(SummaryOpponentWonRound);
    game.screen->tap(actions()->getPlayButton());
    EXPECT_EQ(game.scene->getSummaryLayer(), nullptr);
    EXPECT_NE(game.scene->getCategoryLayer(), nullptr) << "the next round's category";
    EXPECT_EQ(game.scene->getChildByTag(GameScene::kBoardTag), nullptr);
    EXPECT_EQ(game.scene->getCurrencyLayer()->getZOrder(), 12);
}

// --- into the summary ---

void SummaryScreen::wonRoundLeadsToTheSummary(bool memoryWarned) {
    // Walks through the five seconds between the last letter and the summary. Only the buster
    // depends on the memory warning; the message, the particles and the timing are the same for
    // both callers.
    gc()->setDidWarnMemory(memoryWarned);
    winRoundByTap();
    stage::Node* stageNode = game.scene->getReplayNode();
    ASSERT_EQ(stageNode->getChildrenCount(), 1u);
    auto* message = dynamic_cast<MessageNode*>(stageNode->getChildren().front());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getTextLabel()->getString(), "You won");
    EXPECT_EQ(message->getTitleLabel()->getString(), "the round");
    EXPECT_FLOAT_EQ(stageNode->getScale(), 0) << "the message waits 0.3 s";
    bool particles = false;
    for (stage::Node* child : game.scene->getChildren()) {
        // The scene may hold other particles, so the z-order picks out those of the win.
        if (dynamic_cast<stage::ParticleSystem*>(child) &&
            child->getZOrder() == GameScene::kWinParticlesZ) {
            particles = true;
            EXPECT_FLOAT_EQ(child->getPositionX(), 160);
            EXPECT_FLOAT_EQ(child->getPositionY(), 504);
        }
    }
    EXPECT_TRUE(particles);
    EXPECT_EQ(game.scene->getChildByTag(GameScene::kBusterTag) != nullptr, !memoryWarned);
    game.screen->advanceSeconds(0.5f);
    EXPECT_FLOAT_EQ(stageNode->getScale(), 1);
    EXPECT_TRUE(game.screen->isShown(message));
    // 0.5 + 4.4 = 4.9 seconds after the tap there must be no summary yet, and 0.15 later, at 5.05,
    // there must be one.
    game.screen->advanceSeconds(4.4f);
    EXPECT_EQ(game.scene->getSummaryLayer(), nullptr);
    game.screen->advanceSeconds(0.15f);
    ASSERT_NE(game.scene->getSummaryLayer(), nullptr);
    EXPECT_EQ(caption(), "FINISHED");
    EXPECT_EQ(game.scene->getChildByTag(GameScene::kBusterTag), nullptr);
    // The flag sits on the controller, where apply does not reset it, so it is cleared here for
    // whatever runs next.
    gc()->setDidWarnMemory(false);
}

TEST_F(SummaryScreen,
       AWonRoundShowsTheMessageParticlesAndBusterThenTheRoundSummaryFiveSecondsLater) {
    wonRoundLeadsToTheSummary(false);
}

TEST_F(SummaryScreen, AfterAMemoryWarningAWonRoundPlaysNoBuster) {
    wonRoundLeadsToTheSummary(true);
}

TEST_F(SummaryScreen, AnEndedTurnShowsItsSummaryTwoSecondsLaterWithTheWheelGone) {
    apply({1, {{300, 0}}, 0, 0, false, false, false});
    // A plain node under the wheel's tag is enough to check that the wheel's place is empty once
    // the summary is up.
    game.scene->addChild(stage::Node::create(), GameScene::kWheelTag, GameScene::kWheelTag);
    // Brings the controls up first and makes sure the solve bar is really on screen; otherwise
    // hideUI would have nothing to hide and the checks would prove nothing.
    game.scene->showKeyboard();
    game.scene->scrollInSolveConfirm();
    game.screen->advanceSeconds(0.6f);
    ASSERT_TRUE(game.screen->isShown(game.scene->getConfirmSolveLayer()));
    game.scene->hideUI();
    // No frame passes between hideUI and these checks, so the controls have to disappear at once
    // and not slide out.
    EXPECT_FALSE(game.scene->isKeyboardNodeVisible());
    EXPECT_FALSE(game.scene->getSelectionLayer()->isVisible());
    EXPECT_FALSE(game.scene->getConfirmSolveLayer()->isVisible());
    EXPECT_FLOAT_EQ(game.scene->getConfirmSolveLayer()->getPositionY(), -40);
    game.scene->showEndTurnSummary();
    // 1.95 seconds is just short of the two-second wait, and the 0.1 further on takes it just
    // past.
    game.screen->advanceSeconds(1.95f);
    EXPECT_EQ(game.scene->getSummaryLayer(), nullptr);
    game.screen->advanceSeconds(0.1f);
    ASSERT_NE(game.scene->getSummaryLayer(), nullptr);
    EXPECT_EQ(caption(), "FINISHED");
    EXPECT_FALSE(game.scene->hasSpinnerLayer());
}

// Goes the player's own way, from the end button through the sent move to the summary and out of
// the game. The would-be points equal the 600 scored, so the label reads 600 without counting.
TEST_F(SummaryScreen, APassedTurnEndsByTouchesInItsSummaryAndFinishedLeavesTheGame) {
    apply({1, {{600, 0, RoundWinnerNone, 600}}, 0, 0, false, false, true});
    game.scene->showSelection();
    SelectionLayer* bar = game.scene->getSelectionLayer();
    // With no spins left, ending the turn is what remains for the player to do.
    bar->updateSpinLeft(0);
    game.screen->advance();
    game.host.clearCalls();
    game.screen->tap(bar->getEndButton());
    EXPECT_EQ(game.host.count("sendMove"), 1u) << "the turn went to the host";
    ASSERT_TRUE(game.screen->advanceUntil([&] { return game.scene->getSummaryLayer(); }, 150));
    EXPECT_EQ(caption(), "FINISHED");
    EXPECT_EQ(roundText(true, 1), "600");
    game.screen->tap(actions()->getPlayButton());
    EXPECT_EQ(game.host.count("returnToGameList"), 1u);
    EXPECT_EQ(game.scene->getChildByTag(GameScene::kCurrencyTag), game.scene->getCurrencyLayer());
}

TEST_F(SummaryScreen, AType1SummaryLooksAsDrawn) {
    // The would-be points equal the real 2500, so no count is running when the picture is taken.
    // The total is 1200 + 2500 = 3700.
    apply({2, {kMineWon, {2500, 0, RoundWinnerCurrentUser, 2500}}, 3700, 0});
    game.host.coins = 1250;
    gc()->setCurrentPoints(2000);
    show(SummaryPlayerWonRound);
    // The turn label pulses once a second, so after two whole seconds it is back at its resting
    // scale and the picture comes out the same on every run.
    game.screen->advanceSeconds(2.0f);
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "summary_round_won"));
}

}  // namespace
