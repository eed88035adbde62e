// The opponent's turn replayed on the real scene with the real controller:
// each step at its second, the scores it leaves, skipping by a tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MatchOnScreen.h"
#include "ScreenFixture.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/PowerUps.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/MoveData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"
#include "screen/PlayerLayer.h"
#include "screen/TileBoardLayer.h"
#include "ui/StyledLabelTTF.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The sounds of the replay's own steps (not the tiles' reveal or the
// busters): intro, yes, no, lost spin, bankrupt, solving, they solved, they
// won, your turn.
const std::vector<int> kStepSounds = {55, 43, 57, 48, 38, 50, 52, 68, 58};
// Kept out of kStepSounds so that tests can check separately that no tile was turned.
constexpr int kRevealSound = 47;

// The phrase is given with the move that opens a round; later moves leave it empty and play on in
// the same round.
MoveText move(const std::string& user, std::vector<GuessText> guesses,
              const std::string& phrase = "", const std::string& attempt = "") {
    MoveText m;
    m.userID = user;
    m.guesses = std::move(guesses);
    m.phrase = phrase;
    m.solveAttempt = attempt;
    return m;
}

// Keeps the order and the seconds. Without this filter the tile and buster sounds would shift the
// positions at which steps are compared one by one.
std::vector<std::pair<float, int>> stepSounds(const MatchOnScreen::Timeline& t) {
    std::vector<std::pair<float, int>> out;
    for (const auto& s : t.sounds) {
        if (std::find(kStepSounds.begin(), kStepSounds.end(), s.second) != kStepSounds.end())
            out.push_back(s);
    }
    return out;
}

// Each step lands at its second or a little later, never earlier. A step
// scheduled by the first action of the chain (`depth` 1) lands within one
// frame: the engine sums frame times in float, and sixty steps of 1/60 s make
// a hair less than a second. Each further action in the chain adds its own
// timeless first step and its own float shortfall.
void expectOnTime(float actual, float expected, int depth, const std::string& what) {
    // Depth 1 allows 1 frame, depth 2 allows 3 and depth 3 allows 5, about 0.083 s. The extra
    // 0.001 s on both sides absorbs float rounding.
    const float frames = static_cast<float>(2 * depth - 1);
    EXPECT_GE(actual, expected - 1e-3f) << what;
    EXPECT_LE(actual, expected + kFrame * frames + 1e-3f) << what;
}

// A sound expected at a second counted from the start of the replay, with the depth that
// expectOnTime turns into its tolerance.
struct Step {
    float at;
    int sound;
    int depth = 1;
};

// Takes the thousands commas out of a label, so that "1,000" equals std::to_string(1000).
std::string digits(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ',') out += c;
    }
    return out;
}

// What a finished replay leaves behind, to compare a watched replay with a
// skipped one and the header with the scoreboard.
struct Outcome {
    std::vector<int> scores;  // user, opponent for rounds 1 to 3
    unsigned round = 0;
    std::string revealed;
    std::vector<std::string> picture;
    std::size_t pendingGuesses = 0;
    int pendingPoints = 0;
    bool bombOnD = false;
    // Two replays count as equal when all seven fields match; a field added to the struct is not
    // compared until it is added here too.
    bool operator==(const Outcome& o) const {
        return scores == o.scores && round == o.round && revealed == o.revealed &&
               picture == o.picture && pendingGuesses == o.pendingGuesses &&
               pendingPoints == o.pendingPoints && bombOnD == o.bombOnD;
    }
};

// Reads the controller and the scene as they are now, so it has to be called while the match is
// still open.
Outcome outcomeOf(GameScene* scene) {
    Outcome o;
    GameController* c = gc();
    for (int r = 1; r <= 3; ++r) {
        Roundscore* s = c->getScoreboard()->getRoundscoreForRoundNumber(r);
        // -1 marks a round without a score record, which keeps it apart from a round with 0
        // points.
        o.scores.push_back(s ? s->getCurrentUserPoints() : -1);
        o.scores.push_back(s ? s->getOpponentPoints() : -1);
    }
    o.round = c->getCurrentRound();
    TileBoard* board = c->getTileBoard();
    // The null check sits in the loop condition, so a missing board leaves the revealed text
    // empty.
    for (std::size_t i = 0; board && i < board->tileCount(); ++i) {
        TilePiece* t = board->tileAt(i);
        o.revealed += t->getIsDisplayed() ? t->getLetter() : std::string("_");
    }
    if (scene->getBoardLayer()) o.picture = boardPicture(scene->getBoardLayer());
    o.pendingGuesses = c->getCurrentMoveData()->getGuesses()->count();
    o.pendingPoints = c->getCurrentMoveData()->getMovePoints();
    // D is the letter the bomb case of the timelines places its bomb on.
    o.bombOnD = c->getPowerUpInfo()->hasBombOnLetter(true, "D");
    return o;
}

// The header's two numbers are the scoreboard's for the current round.
void expectHeaderShowsScoreboard(GameScene* scene) {
    // A failed ASSERT leaves this helper but not the test that called it. The label texts are
    // checked besides the stored numbers, because either could lag behind the other.
    PlayerLayer* header = scene->getPlayerLayer();
    ASSERT_NE(header, nullptr);
    const int mine = gc()->getCurrentUserScoreForCurrentRound();
    const int theirs = gc()->getOpponentScoreForCurrentRound();
    EXPECT_EQ(header->getCurrentPlayPoints(), mine);
    EXPECT_EQ(header->getOpponentPlayPoints(), theirs);
    EXPECT_EQ(digits(header->getCurrentPlayerPointsLabel()->getString()), std::to_string(mine));
    EXPECT_EQ(digits(header->getOpponentPointsLabel()->getString()), std::to_string(theirs));
}

// B stands on two tiles and the other letters on one each, so a B at 500 scores 1000 and a G at
// 300 scores 300.
const char* kWolf = "BIG BAD WOLF";

// One recorded game and what its replay should do. The sounds must come in the order listed, while
// ones that follow the last listed step are not checked.
struct TimelineCase {
    const char* name;
    std::vector<MoveText> moves;  // the last one is replayed
    long long viewer;             // who opens the game
    long long turn;               // whose turn the host says it is
    // The replay's step sounds in order, with their seconds.
    std::vector<Step> steps;
    Step ended;                    // the replay lets go of the screen (no sound)
    std::vector<float> keys = {};  // solve keys landing, in seconds (scheduled by the attempt)
    int opponentRound1 = -1;       // the opponent's round-1 score after it (-1: unchecked)
};

std::vector<TimelineCase> timelineCases() {
    // Leaves A as the one hidden letter, so the replayed move can finish the round with a single
    // guess. The last entry, with type 4, ends the turn and takes no time in the replay.
    const MoveText revealAllButA = move("1",
                                        {{"B", 100, 0},
                                         {"G", 100, 0},
                                         {"D", 100, 0},
                                         {"W", 100, 0},
                                         {"L", 100, 0},
                                         {"F", 100, 0},
                                         {"O", 100, 0},
                                         {"I", 100, 0},
                                         {"", -1, 4}},
                                        kWolf);
    // Leaves I, A and O hidden, one in each word, in the order in which an attempt fills them.
    const MoveText revealConsonants = move("1",
                                           {{"B", 100, 0},
                                            {"G", 100, 0},
                                            {"D", 100, 0},
                                            {"W", 100, 0},
                                            {"L", 100, 0},
                                            {"F", 100, 0},
                                            {"", -1, 4}},
                                           kWolf);
    // Player 2's empty turn, which lets player 1 move a second time in the same round.
    const MoveText pass = move("2", {{"", -1, 4}});
    // Three right letters and 9997 more bytes make 10,000; just the first three have a tile to go
    // to.
    std::string huge = "IAO" + std::string(9997, 'Q');
    return {
        {"letters of 2 and 0 tiles",
         {move("1", {{"B", 500, 0}, {"Z", 300, 0}, {"", -1, 4}}, kWolf)},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {6.6f, 57}, {8.0f, 58}},
         {8.0f, 0},
         {},
         1000},
        {"a bankrupt in the middle",
         {move("1", {{"B", 500, 0}, {"", -1, 2}, {"G", 300, 0}}, kWolf)},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {6.6f, 38}, {9.2f, 43}, {11.6f, 58}},
         {11.6f, 0},
         {},
         300},
        {"a lost spin",
         {move("1", {{"B", 500, 0}, {"", -2, 1}}, kWolf)},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {6.6f, 48}, {9.2f, 58}},
         {9.2f, 0},
         {},
         1000},
        {"a bomb placed takes no time",
         {move("1", {{"D", 0, 5}, {"B", 500, 0}, {"", -1, 4}}, kWolf)},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {6.6f, 58}},
         {6.6f, 0},
         {},
         1000},
        {"the opponent's eliminate is not shown",
         {move("1", {{"X", 0, 3}, {"B", 500, 0}, {"", -1, 4}}, kWolf)},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {6.6f, 58}},
         {6.6f, 0},
         {},
         1000},
        {"the player's own eliminate is shown",
         {move("1", {{"X", 0, 3}, {"B", 500, 0}, {"", -1, 4}}, kWolf)},
         1,
         1,
         {{1.0f, 55}, {3.2f, 57}, {4.6f, 43}, {8.0f, 58}},
         {8.0f, 0}},
        {"a guess of an unknown type is skipped",
         {move("1", {{"B", 500, 9}, {"G", 300, 0}, {"", -1, 4}}, kWolf)},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {5.6f, 58}},
         {5.6f, 0},
         {},
         300},
        {"a 12-letter solve attempt",
         {move("1", {{"B", 500, 0}}, "HAPPY BIRTHDAY", "HAPPYIRTHDAY")},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {5.6f, 50}, {14.6f, 52, 2}, {16.25f, 68, 3}},
         {16.25f, 0, 3},
         {6.6f, 7.1f, 7.6f, 8.1f, 8.6f, 9.1f, 9.6f, 10.1f, 10.6f, 11.1f, 11.6f, 12.1f}},
        {"a round won by guessing the last letter",
         {revealAllButA, pass, move("1", {{"A", 700, 0}})},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {5.6f, 43}, {7.6f, 68}},
         {7.6f, 0}},
        {"a 10,000-byte attempt on three open tiles types three",
         {revealConsonants, pass, move("1", {}, "", huge)},
         2,
         2,
         {{1.0f, 55}, {3.2f, 50}, {7.7f, 52, 2}, {9.35f, 68, 3}},
         {9.35f, 0, 3},
         {4.2f, 4.7f, 5.2f}},
        {"an accented attempt types whole characters",
         {move("1", {{"A", 100, 0}}, "CAF\xC3\x89 AU LAIT", "CF\xC3\x89ULITX")},
         2,
         2,
         {{1.0f, 55}, {3.2f, 43}, {7.6f, 50}, {14.1f, 52, 2}, {15.75f, 68, 3}},
         {15.75f, 0, 3},
         {8.6f, 9.1f, 9.6f, 10.1f, 10.6f, 11.1f, 11.6f}},
    };
}

// Each case runs twice, in scopes of their own so that the first match is gone before the second
// opens: once watched to the end, once skipped by a tap at the start. Both must leave the same
// scores, board and pending move.
TEST(Replay, EachStepLandsOnItsSecondAndLeavesWhatSkippingWouldLeave) {
    for (const TimelineCase& c : timelineCases()) {
        SCOPED_TRACE(c.name);
        Outcome watched, skipped;
        {
            MatchOnScreen match;
            for (const MoveText& m : c.moves) match.add(m);
            GameScene* scene = match.open(c.viewer, c.turn);
            ASSERT_NE(scene, nullptr);
            ASSERT_NE(scene->getReplayData(), nullptr);
            EXPECT_EQ(gc()->getPlayState(), PlayStateReplaying);
            // Opening the game may have made sounds of its own; dropping them here leaves the
            // replay's first step at position 0.
            match.host.clearCalls();
            scene->replayGuesses();
            // The extra 4 s run past the hand-over, so anything still scheduled would have time to
            // show itself.
            MatchOnScreen::Timeline t = match.watch(c.ended.at + 4.0f);

            const auto steps = stepSounds(t);
            // More step sounds than listed are allowed, because the hand-over may add some. Fewer
            // stop the test here, before the loop would read past the end.
            ASSERT_GE(steps.size(), c.steps.size());
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                EXPECT_EQ(steps[i].second, c.steps[i].sound) << "step " << i;
                expectOnTime(steps[i].first, c.steps[i].at, c.steps[i].depth,
                             "step " + std::to_string(i));
            }
            expectOnTime(t.ended, c.ended.at, c.ended.depth, "the end");
            // The number of keys is checked exactly, so a key typed for a letter beyond the open
            // tiles fails the case.
            ASSERT_EQ(t.keys.size(), c.keys.size());
            for (std::size_t i = 0; i < c.keys.size(); ++i)
                expectOnTime(t.keys[i], c.keys[i], 2, "key " + std::to_string(i));
            // Nothing of the replay is left running or showing.
            EXPECT_EQ(scene->getReplayTouchLayer(), nullptr);
            EXPECT_EQ(scene->getChildByTag(GameScene::kFastForwardTag), nullptr);
            EXPECT_EQ(scene->getReplayData(), nullptr);
            if (c.opponentRound1 >= 0) {
                EXPECT_EQ(
                    gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->getOpponentPoints(),
                    c.opponentRound1);
            }
            expectHeaderShowsScoreboard(scene);
            watched = outcomeOf(scene);
        }
        {
            MatchOnScreen match;
            for (const MoveText& m : c.moves) match.add(m);
            GameScene* scene = match.open(c.viewer, c.turn);
            ASSERT_NE(scene, nullptr);
            scene->replayGuesses();
            // No time has been run since the replay started, so practically all of it is skipped
            // and its effects must be applied at once.
            match.screen->tap(stage::Point(160, 250));
            match.watch(c.ended.at + 4.0f);
            expectHeaderShowsScoreboard(scene);
            skipped = outcomeOf(scene);
        }
        // Outcome has no printer for the test library, so the comparison is made as a bool and the
        // revealed letters are printed by hand.
        EXPECT_TRUE(watched == skipped)
            << "watched " << watched.revealed << " / skipped " << skipped.revealed;
    }
}

// The controller cuts the attempt to as many characters as there are open tiles. With four open
// tiles, "CAF\xC3\x89Z" loses its Z but keeps both bytes of the accented letter; a cut at four
// bytes would leave half of it. A byte that is not valid UTF-8 passes through the controller and
// is shown as U+FFFD, a key that matches no letter, so that attempt fails.
TEST(Replay, TheAttemptTypesOneCharacterPerOpenTileAndTheControllerCutsAtCharacters) {
    struct Case {
        const char* name;
        std::string phrase, attempt;
        std::vector<GuessText> earlier;  // revealed in an earlier move
        std::string handedOver;          // the attempt the scene is given
        std::vector<std::string> typed;  // what the open tiles show
        bool solved;
    } cases[] = {
        {"bytes past the open tiles are dropped",
         kWolf,
         "IAO" + std::string(9997, 'Q'),
         {{"B", 100, 0}, {"G", 100, 0}, {"D", 100, 0}, {"W", 100, 0}, {"L", 100, 0}, {"F", 100, 0}},
         "IAO",
         {"I", "A", "O"},
         true},
        {"an accented character is not split",
         "CAF\xC3\x89",
         "CAF\xC3\x89Z",
         {},
         "CAF\xC3\x89",
         {"C", "A", "F", "\xC3\x89"},
         true},
        {"a malformed byte types as one wrong key",
         "CAFE",
         "CA\xFF"
         "E",
         {},
         "CA\xFF"
         "E",
         {"C", "A", "\xEF\xBF\xBD", "E"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchOnScreen match;
        // With letters revealed earlier, the phrase goes with the first move and player 2's empty
        // turn separates it from the attempt. Otherwise a single move brings both the phrase and
        // the attempt.
        if (!c.earlier.empty()) {
            match.add(move("1", c.earlier, c.phrase));
            match.add(move("2", {{"", -1, 4}}));
            match.add(move("1", {}, "", c.attempt));
        } else {
            match.add(move("1", {}, c.phrase, c.attempt));
        }
        GameScene* scene = match.open(2, 2);
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->getReplayData(), nullptr);
        EXPECT_EQ(scene->getReplayData()->getSolveAttempt(), c.handedOver);
        scene->replayGuesses();
        // Up to the result: every key typed, nothing judged yet.
        match.watch(3.2f + 1.0f + 0.5f * static_cast<float>(c.typed.size()) + 1.0f);
        // The watch above ends 1 s before the result. With three keys it stops at 6.7: the last
        // key landed at 5.2 and the result is due at 7.7.
        std::vector<std::string> shown;
        for (stage::Ref* r : *scene->getBoardLayer()->getTileNodes()) {
            auto* cell = static_cast<TileNode*>(r);
            // Tiles that were open before the attempt, and blanks, are not marked as part of it,
            // so what is collected is the typed text in tile order.
            if (cell->getIsSolveAttempt()) shown.push_back(cell->getDisplayedCharAsString());
        }
        EXPECT_EQ(shown, c.typed);
        // Runs past the result and the end of the replay, so that the round's winner is settled.
        match.watch(6.0f);
        EXPECT_EQ(
            gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->getWinner() != RoundWinnerNone,
            c.solved);
    }
}

TEST(Replay, ForgedValuesInThePlayersOwnMoveScoreNothingAndLeaveThePendingMoveAlone) {
    MatchOnScreen match;
    // The player's own move, seen again on this device: G and D carry a
    // bankrupt and a lose-a-turn value as letter guesses.
    match.add(move("1", {{"B", 500, 0}, {"G", -1, 0}, {"D", -2, 0}, {"", -1, 4}}, kWolf));
    // Player 1 opens a game whose last move is player 1's own, which makes this a replay of the
    // viewer's own turn.
    GameScene* scene = match.open(1, 1);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(gc()->getIsCurrentUserReplay());
    scene->replayGuesses();
    // B, G and D take 3.4, 2.4 and 2.4 s at the pace of the timelines, which ends near 11.4 s, so
    // 16 s is ample.
    match.watch(16.0f);
    // The replayed guesses belong to a move already made. Were they added to the pending one, they
    // would count again.
    EXPECT_EQ(gc()->getCurrentMoveData()->getGuesses()->count(), 0u);
    EXPECT_EQ(gc()->getCurrentMoveData()->getMovePoints(), 0);
    Roundscore* round = gc()->getScoreboard()->getRoundscoreForRoundNumber(1);
    // The 1000 is B's 500 on two tiles. A -1 taken as a bankrupt would have wiped it out, and
    // multiplying by the forged values would have lowered it.
    EXPECT_EQ(round->getCurrentUserPoints(), 1000);
    EXPECT_EQ(round->getOpponentPoints(), 0);
    // The letters are on the board all the same.
    EXPECT_EQ(outcomeOf(scene).revealed, "B_G B_D ____");
    expectHeaderShowsScoreboard(scene);
}

TEST(Replay, ALetterNotOnTheBoardPopsWithTheNoMarkAndRevealsNothing) {
    MatchOnScreen match;
    match.add(move("1", {{"Z", 500, 0}, {"", -1, 4}}, kWolf));
    GameScene* scene = match.open(2, 2);
    ASSERT_NE(scene, nullptr);
    scene->replayGuesses();
    // The letter pops at 3.2 s, so 0.1 s later its mark is up.
    match.watch(3.3f);
    auto* mark = dynamic_cast<stage::Sprite*>(
        scene->getReplayNode()->getChildByTag(GameScene::kReplayMarkTag));
    ASSERT_NE(mark, nullptr);
    stage::SpriteFrameCache* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_TRUE(mark->isFrameDisplayed(frames->spriteFrameByName("result_no.png")));
    // Z has no tiles and is done 1.4 s after it popped, at 4.6; watching to 6.3 would catch a late
    // reveal.
    MatchOnScreen::Timeline t = match.watch(3.0f);
    for (const auto& s : t.sounds) EXPECT_NE(s.second, kRevealSound);
    EXPECT_EQ(outcomeOf(scene).revealed, "___ ___ ____");
    EXPECT_EQ(gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->getOpponentPoints(), 0);
}

TEST(Replay, ATapSkipsAtAnyMomentAndNoStepFiresAfterIt) {
    const MoveText letters = move("1", {{"B", 500, 0}, {"Z", 300, 0}, {"", -1, 4}}, kWolf);
    const MoveText solving = move("1", {{"B", 500, 0}}, "HAPPY BIRTHDAY", "HAPPYIRTHDAY");
    struct Case {
        const char* name;
        MoveText move;
        float tapAt;
    } cases[] = {
        {"before the intro", letters, 0.1f},        {"while the letter pops", letters, 3.3f},
        {"between two reveals", letters, 4.5f},     {"while the attempt is typed", solving, 8.0f},
        {"while the result shows", solving, 14.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchOnScreen match;
        match.add(c.move);
        GameScene* scene = match.open(2, 2);
        ASSERT_NE(scene, nullptr);
        scene->replayGuesses();
        match.watch(c.tapAt);
        // Cleared right before the tap, so whatever is recorded from here on was caused by the tap
        // or came after it.
        match.host.clearCalls();
        match.screen->tap(stage::Point(200, 300));
        EXPECT_EQ(scene->getReplayTouchLayer(), nullptr);
        // 20 s is longer than either replay would have run in full, the longer one ending at
        // 16.25, so a step left scheduled would fire within it.
        MatchOnScreen::Timeline after = match.watch(20.0f);
        // Only the hand-over speaks after the tap: the player's turn, or the
        // opponent's won round.
        for (const auto& s : stepSounds(after)) {
            EXPECT_TRUE(s.second == 58 || s.second == 68) << s.second << " at " << s.first;
        }
        // The skipped letters are still put on the board, but without the sound of turning tiles.
        for (const auto& s : after.sounds) EXPECT_NE(s.second, kRevealSound);
        EXPECT_TRUE(after.keys.empty());
        expectHeaderShowsScoreboard(scene);
    }
}

TEST(Replay, TheTutorialIgnoresTheTap) {
    MatchOnScreen match;
    match.add(move("1", {{"B", 500, 0}, {"Z", 300, 0}, {"", -1, 4}}, kWolf));
    GameScene* scene = match.open(2, 2);
    ASSERT_NE(scene, nullptr);
    scene->replayGuesses();
    match.watch(3.5f);
    // Set after the replay has begun, so the flag must be looked at when the tap comes, not when
    // the touch layer is made.
    gc()->setInTutorial(true);
    match.screen->tap(stage::Point(200, 300));
    EXPECT_NE(scene->getReplayTouchLayer(), nullptr);
    // 3.5 s and 3.2 s reach 6.7, just past Z's pop at 6.6. The watch reports its own span, so B's
    // sound at 3.2 is not in it.
    MatchOnScreen::Timeline t = match.watch(3.2f);
    // The flag lives on the shared controller and must not leak into later tests. No ASSERT stands
    // between setting and clearing it, so a failure above cannot skip this line.
    gc()->setInTutorial(false);
    const auto steps = stepSounds(t);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().second, 57);  // Z still pops at 6.6 s
}

TEST(Replay, TheHandOverGivesThePlayerTheTurnWithTheActionBar) {
    MatchOnScreen match;
    match.add(move("1", {{"B", 500, 0}, {"", -1, 4}}, kWolf));
    GameScene* scene = match.open(2, 2);
    ASSERT_NE(scene, nullptr);
    scene->replayGuesses();
    // The replay ends at 6.6 and may be a frame late; two frames make sure the hand-over has begun
    // while its message is still up.
    match.watch(6.6f + 2 * kFrame);
    // "Your turn" pops in the centre, then the action bar comes.
    stage::Node* message = scene->getReplayNode()->getChildByTag(GameScene::kCentreMessageTag);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(scene->getReplayNode()->isVisible());
    EXPECT_NEAR(scene->getReplayNode()->getPositionX(), 160, 0.01f);
    EXPECT_NEAR(scene->getReplayNode()->getPositionY(), 170, 0.01f);
    match.watch(2.5f);
    // The message's node must be hidden before the player chooses an action, with the action bar
    // now in its place.
    EXPECT_FALSE(scene->getReplayNode()->isVisible());
    EXPECT_TRUE(scene->getSelectionLayer()->isVisible());
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
}

// A memory warning drops the buster and shortens the message by a second, from 2.6 to 1.6.
TEST(Replay, WhenTheOpponentWonTheMessageStaysLongerWithTheBusterUnlessMemoryWasWarned) {
    struct Case {
        bool warned;
        float stay;
    } cases[] = {{false, 2.6f}, {true, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warned ? "memory warned" : "no warning");
        MatchOnScreen match;
        // Bob's earlier turns leave A; Ann's last letter wins the round.
        match.add(move("1",
                       {{"B", 100, 0},
                        {"G", 100, 0},
                        {"D", 100, 0},
                        {"W", 100, 0},
                        {"L", 100, 0},
                        {"F", 100, 0},
                        {"O", 100, 0},
                        {"I", 100, 0}},
                       kWolf));
        match.add(move("2", {{"", -1, 4}}));
        match.add(move("1", {{"A", 700, 0}}));
        GameScene* scene = match.open(2, 2);
        ASSERT_NE(scene, nullptr);
        // Set before the replay starts, since the flag decides what its ending shows.
        gc()->setDidWarnMemory(c.warned);
        scene->replayGuesses();
        // A at 3.2 finishes the round and "they won" comes at 7.6, as in the timeline with the
        // same moves; two frames more cover a late step.
        MatchOnScreen::Timeline t = match.watch(7.6f + 2 * kFrame);
        ASSERT_GE(t.ended, 0) << "the replay ended";
        EXPECT_EQ(scene->getChildByTag(GameScene::kBusterTag) != nullptr, !c.warned);
        EXPECT_EQ(scene->getPlayerLayer()->getRoundNumber(),
                  static_cast<int>(gc()->getCurrentRound()));
        // The controller and the header have already moved on to round 2 while the message about
        // round 1 is still showing.
        EXPECT_EQ(gc()->getCurrentRound(), 2u);
        // The two watches close in on the moment the message goes: it must be there 0.1 s before
        // its time is up and gone 0.2 s after it.
        match.watch(c.stay - 0.1f);
        EXPECT_NE(scene->getReplayNode()->getChildByTag(GameScene::kCentreMessageTag), nullptr)
            << "\"they won\" still up";
        match.watch(0.3f);
        EXPECT_FALSE(scene->getReplayNode()->isVisible());
        expectHeaderShowsScoreboard(scene);
        // Put back because the controller is shared, so the next case and later tests start
        // without a warning.
        gc()->setDidWarnMemory(false);
    }
}

TEST(Replay, AReplayedLetterWithItsRaysLooksAsItShould) {
    MatchOnScreen match;
    match.add(move("1", {{"B", 500, 0}, {"", -1, 4}}, kWolf));
    GameScene* scene = match.open(2, 2);
    ASSERT_NE(scene, nullptr);
    scene->replayGuesses();
    // Half a second after the letter pops at 3.2, the rays have had time to turn; the check below
    // asks for more than 10 degrees.
    match.watch(3.2f + 0.5f);
    stage::Node* rays = scene->getReplayNode()->getChildByTag(GameScene::kRaysTag);
    ASSERT_NE(rays, nullptr);
    EXPECT_GT(rays->getRotation(), 10.0f);
    // The screen around the big letter (the frame is 2 pixels a point, y down).
    const stage::ImageData screen = match.screen->capture();
    const stage::Point centre = match.screen->worldPosition(scene->getReplayNode());
    // A square of 160 by 160 points centred on the letter, which is 320 by 320 pixels in the
    // capture.
    const stage::Rect box(centre.x - 80, centre.y - 80, 160, 160);
    stage::ImageData crop;
    crop.width = static_cast<int>(box.size.width * 2);
    crop.height = static_cast<int>(box.size.height * 2);
    const int left = static_cast<int>(box.origin.x * 2);
    // Points count upwards and picture rows downwards, so the box's upper edge is taken from the
    // picture's height. On a picture 960 pixels high, an upper edge at 250 points is 500 pixels
    // from the bottom and becomes row 460.
    const int top = screen.height - static_cast<int>((box.origin.y + box.size.height) * 2);
    for (int y = 0; y < crop.height; ++y) {
        for (int x = 0; x < crop.width; ++x) {
            // Where the box reaches past the picture the nearest edge pixel is repeated. The read
            // stays inside the buffer and the crop keeps its full size.
            const int sx = std::clamp(left + x, 0, screen.width - 1);
            const int sy = std::clamp(top + y, 0, screen.height - 1);
            const auto* p = &screen.rgba[screen.offset(sx, sy)];
            // Pixels are four bytes each and are added row by row from the top, so the data ends
            // up matching the width and height set above.
            crop.rgba.insert(crop.rgba.end(), p, p + 4);
        }
    }
    EXPECT_TRUE(match.screen->matchesReference(crop, "replay_letter_rays"));
}

}  // namespace
