// Two devices playing one match by touches alone on a shared move list: each
// turn played on one screen is replayed on the other, and both screens then
// show the same round scores and the same revealed tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchOnScreen.h"
#include "ScreenFixture.h"
#include "bridge/TOVIBridgeCpp.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/ActionLayer.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/MessageNode.h"
#include "screen/PlayerLayer.h"
#include "screen/PowerupLayer.h"
#include "screen/RoundSummaryLayer.h"
#include "screen/SelectionLayer.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SolveSlider.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screen/SummaryLayer.h"
#include "screen/TileBoardLayer.h"
#include "screens/CategorySelectLayer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableLayer.h"
#include "ui/TableLayerController.h"

namespace {

// What one device's screen says about the match.
struct View {
    std::string mine, theirs;            // the header's round points
    std::string mineTotal, theirsTotal;  // the header's match totals
    // Stays empty when the scene has no board layer, so two views without a board count as equal
    // here.
    std::vector<std::string> board;
    bool operator==(const View& o) const {
        return mine == o.mine && theirs == o.theirs && mineTotal == o.mineTotal &&
               theirsTotal == o.theirsTotal && board == o.board;
    }
};

// Reads the header texts from the labels themselves and not from the controller, so a comparison
// of two views tests what is drawn on the screen.
View viewOf(GameScene* scene) {
    View v;
    v.mine = scene->getPlayerLayer()->getCurrentPlayerPointsLabel()->getString();
    v.theirs = scene->getPlayerLayer()->getOpponentPointsLabel()->getString();
    v.mineTotal = scene->getPlayerLayer()->getPlayerTotalLabel()->getString();
    v.theirsTotal = scene->getPlayerLayer()->getOpponentTotalLabel()->getString();
    if (scene->getBoardLayer()) v.board = boardPicture(scene->getBoardLayer());
    return v;
}

bool hasGuessOfType(const std::string& moveText, GuessType type) {
    // Text that does not decode to a move gives false, so a broken move fails the caller's check
    // just as a missing guess does.
    stage::RefPtr<MoveData> move(MoveData::moveDataWithJson(moveText));
    if (!move) return false;
    for (stage::Ref* item : *move->getGuesses()) {
        auto* guess = dynamic_cast<GuessData*>(item);
        if (guess && guess->getGuessType() == type) return true;
    }
    return false;
}

// The same match seen from the other side.
View mirrored(const View& v) {
    // Swaps both pairs of points and keeps the board, since both players look at the same tiles:
    // mine "300" and theirs "0" become mine "0" and theirs "300".
    return {v.theirs, v.mine, v.theirsTotal, v.mineTotal, v.board};
}

// Holds the match by reference and reads its scene anew on each call, so one Device serves both
// users: after match.open() the same object acts on the new scene. Pointers taken from the old
// scene should not be kept across that call.
struct Device {
    MatchOnScreen& match;
    GameScene* scene() const { return match.scene; }
    ScreenDriver& screen() const { return *match.screen; }

    // Turns seconds into frames at 60 a second, so 3 becomes 180, and gives false when the state
    // has not come by then. Callers assert on the result.
    bool waitForState(PlayState state, float seconds) {
        return screen().advanceUntil([&] { return gc()->getPlayState() == state; },
                                     static_cast<int>(seconds * 60));
    }

    // The first category of the new round's menu, tapped.
    void chooseCategoryByTouch() {
        CategorySelectLayer* menu = scene()->getCategoryLayer();
        // A failed ASSERT leaves only this helper, not the test that called it. That is why the
        // tests ask HasFatalFailure() in their loops and before steps that build on a helper's
        // work.
        ASSERT_NE(menu, nullptr) << "the new round asks for a category";
        CategorySelectTableLayerController* list = menu->getTableController();
        TableLayer* table = list->getTableLayer();
        screen().advance(30);
        TableContent* row = nullptr;
        // Looks at rows 0 to 7 and stops at the first that holds a category and also has a block
        // in the table; a row lacking either is passed over.
        for (unsigned r = 0; r < 8 && !row; ++r) {
            if (list->getCategoryByRow(r)) row = table->blockForRow(0, r);
        }
        ASSERT_NE(row, nullptr) << "a category row in the window";
        screen().tap(screen().worldCentre(row));
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3)) << "the action bar after the menu";
        ASSERT_NE(gc()->getTileBoard(), nullptr);
    }

    // A consonant of the phrase still face down, or a consonant not in it.
    std::string consonant(bool onBoard) {
        // Tries the consonants in the order LetterRules lists them. With HOT DOG all face down, T
        // is present and hidden, so it fits onBoard = true; B matches no tile, so it fits onBoard
        // = false.
        TileBoard* board = gc()->getTileBoard();
        for (const std::string& c : LetterRules::consonants()) {
            bool present = false, hidden = false;
            for (std::size_t i = 0; i < board->tileCount(); ++i) {
                TilePiece* t = board->tileAt(i);
                if (!LetterRules::matches(c, t->getLetter())) continue;
                present = true;
                hidden = hidden || !t->getIsDisplayed();
            }
            // A missing consonant turns no tile, so its flags look the same after it has been
            // guessed. Without this line the same missing letter would be picked on the next spin.
            if (board->isLetterUsed(c)) continue;
            if (onBoard ? (present && hidden) : !present) return c;
        }
        // Empty means that no unused consonant fits; spinAndGuess asserts on it before looking for
        // a key.
        return std::string();
    }

    bool spinsLeft() const { return gc()->getTimesSpin() < gc()->getMaxSpins(); }

    // Spin by a flick; then, when the wheel gives points, the key tapped.
    void spinAndGuess(bool onBoard, bool educateFirst = false, bool wins = false) {
        // Adds the spin count at the start of this call to every failure reported inside it, which
        // tells the repeated calls in a loop apart.
        SCOPED_TRACE(std::string("spin ") + std::to_string(gc()->getTimesSpin()));
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3));
        SelectionLayer* bar = scene()->getSelectionLayer();
        screen().tap(bar->getSpinButton());
        auto* wheel = dynamic_cast<SpinnerLayer*>(scene()->getChildByTag(GameScene::kWheelTag));
        ASSERT_NE(wheel, nullptr) << "Spin brings the wheel";
        // The flick must wait until the strip gives up its touch lock; 60 frames are allowed for
        // that.
        ASSERT_TRUE(screen().advanceUntil([&] { return !wheel->getStrip()->getLockTouch(); }, 60));
        const int finger = screen().press(screen().worldCentre(wheel->getStrip()));
        // Fourteen moves of 2600 / 60, about 43.3 points each, drag the strip some 607 points, and
        // the finger lifts straight after the last one.
        for (int i = 0; i < 14; ++i) screen().moveBy(finger, stage::Point(0, -2600 / 60.0f));
        screen().release(finger);
        // Two ends are possible: the consonant state after a spin that gives points, or the action
        // state after one that does not. The action state also held before the spin, so it counts
        // only once the wheel has left the scene. The limit is 3600 frames, one minute.
        ASSERT_TRUE(screen().advanceUntil(
            [&] {
                const PlayState s = gc()->getPlayState();
                return s == PlayStateGuessingConsonant ||
                       (s == PlayStateChoosingAction &&
                        !scene()->getChildByTag(GameScene::kWheelTag));
            },
            60 * 60));
        if (gc()->getPlayState() != PlayStateGuessingConsonant) return;  // a losing spin
        screen().advanceSeconds(0.5f);
        if (educateFirst) {
            // The keyboard's power-up key, Educate, Use: a letter turns for
            // nothing, and the spin is kept for a consonant.
            stage::Node* power =
                scene()->getGuessingKeyboardLayer()->getKeyboardNode()->getChildByTag(
                    KeyboardLayer::kPowerupKeyTag);
            ASSERT_NE(power, nullptr);
            screen().tap(power);
            screen().advanceSeconds(0.2f);
            PowerupLayer* picker = scene()->getPowerupLayer();
            ASSERT_NE(picker, nullptr);
            screen().tap(picker->getCorrectButton());
            screen().tap(picker->getUseButton());
            // The state was already PlayStateGuessingConsonant before the power-up. Waiting for
            // PlayStateEducateChoosing first keeps the next wait from passing before the power-up
            // has begun.
            ASSERT_TRUE(screen().advanceUntil(
                [&] { return gc()->getPlayState() == PlayStateEducateChoosing; }, 60));
            ASSERT_TRUE(waitForState(PlayStateGuessingConsonant, 8)) << "back to guessing";
            screen().advanceSeconds(0.5f);
        }
        // Picked only now because the power-up may just have turned the tiles of a letter chosen
        // earlier.
        const std::string letter = consonant(onBoard);
        ASSERT_FALSE(letter.empty());
        LetterTile* key = scene()->getGuessingKeyboardLayer()->getLetterTileByChar(letter);
        ASSERT_NE(key, nullptr) << letter;
        // Counted before the tap, so a move sent while the tap is still being handled is noticed
        // too.
        const std::size_t sent = match.host.moves.size();
        screen().tap(key);
        EXPECT_FALSE(key->isEnabled()) << letter;
        // A winning letter does not lead back to the action bar, so the sign to wait for is a
        // longer move list, for up to 600 frames or ten seconds.
        if (wins) {
            // The last letter: the round is won and the move goes at once.
            ASSERT_TRUE(screen().advanceUntil([&] { return match.host.moves.size() > sent; }, 600))
                << "the winning move is sent";
            return;
        }
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 8))
            << "after " << letter << ": play state " << gc()->getPlayState();
    }

    // The vowel button, then the first vowel key the phrase has.
    void buyVowel() {
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3));
        screen().tap(scene()->getSelectionLayer()->getVowelButton());
        screen().advanceSeconds(0.6f);
        // The vowel keys sit on the power-up keyboard layer, not on the guessing keyboard that a
        // spin uses.
        KeyboardLayer* vowels = scene()->getPowerupKeyboardLayer();
        ASSERT_NE(vowels, nullptr);
        TileBoard* board = gc()->getTileBoard();
        for (const char* v : {"A", "E", "I", "O", "U"}) {
            bool hidden = false;
            for (std::size_t i = 0; i < board->tileCount(); ++i) {
                TilePiece* t = board->tileAt(i);
                hidden =
                    hidden || (LetterRules::matches(v, t->getLetter()) && !t->getIsDisplayed());
            }
            if (!hidden) continue;
            LetterTile* key = vowels->getLetterTileByChar(v);
            ASSERT_NE(key, nullptr) << v;
            screen().tap(key);
            ASSERT_TRUE(waitForState(PlayStateChoosingAction, 8)) << "after the vowel " << v;
            return;
        }
        FAIL() << "no vowel left to buy";
    }

    // With the spins used up only End is left; it sends the move.
    void endTurn() {
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3));
        stage::Node* end = scene()->getSelectionLayer()->getEndButton();
        ASSERT_TRUE(screen().isShown(end));
        // Exactly one move must be added, and it must be there when the tap returns, as no further
        // frames are stepped before the count is compared.
        const std::size_t before = match.host.moves.size();
        screen().tap(end);
        EXPECT_EQ(match.host.moves.size(), before + 1) << "the move joins the shared list";
        // "Their turn" pops in the centre.
        auto* message = dynamic_cast<MessageNode*>(
            scene()->getReplayNode()->getChildByTag(GameScene::kCentreMessageTag));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getTextLabel()->getString(),
                  TOVIBridgeCpp::getLocalizationOverrideFor("MessageTheyTurn"));
        screen().advanceSeconds(3);
    }

    // The summary before the replay, its Play, and the other player's turn
    // acted out up to this player's action bar.
    void watchReplay(bool opponentWon = false) {
        ASSERT_NE(scene()->getReplayData(), nullptr) << "the opponent's turn is handed over";
        SummaryLayer* summary = scene()->getSummaryLayer();
        ASSERT_NE(summary, nullptr) << "the summary before the replay";
        // Rounds count from 1 and the summary's array from 0, so round 1 is read at index 0.
        const unsigned round = gc()->getCurrentRound();
        stage::Array* theirs = summary->getRoundSummaryLayer()->getOpponentRoundPoint();
        auto* points = theirs->at<StyledLabelTTF>(round - 1);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->getString(), "???")
            << "the opponent's points of the round wait for the replay";
        screen().advanceSeconds(0.5f);
        screen().tap(summary->getActionLayer()->getPlayButton());
        EXPECT_EQ(scene()->getSummaryLayer(), nullptr);
        ASSERT_NE(scene()->getReplayTouchLayer(), nullptr) << "Play starts the replay";
        // The replay's touch layer is there for as long as the replay runs, so its removal marks
        // the end. The wait is capped at one minute.
        ASSERT_TRUE(
            screen().advanceUntil([&] { return !scene()->getReplayTouchLayer(); }, 60 * 60));
        // After a won round no turn is handed over. A new summary comes instead, within 300
        // frames, and is left open for the caller to tap.
        if (opponentWon) {
            ASSERT_TRUE(screen().advanceUntil([&] { return scene()->getSummaryLayer(); }, 5 * 60))
                << "the summary of the opponent's round";
            return;
        }
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3)) << "the turn is handed over";
    }
};

TEST(MatchByTouch, EachTurnPlayedOnOneScreenIsReplayedOnTheOtherAndBothAgree) {
    for (bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "tall" : "short");
        // Each pass builds its own match with the default seed, so the short screen starts from an
        // empty history and not from the tall screen's moves.
        MatchOnScreen match({{640, tall ? 1008.0f : 832.0f}, tall});
        Device device{match};

        // Ann opens a new game: the category by touch, three spins with their
        // guesses (one letter missing), a vowel bought, and End.
        match.open(1, 1);
        device.chooseCategoryByTouch();
        device.spinAndGuess(true);
        device.buyVowel();
        device.spinAndGuess(false);
        // The helper may return early on a losing spin, so the loop asks the controller for spins
        // left instead of trusting a fixed number; four is only an upper bound. HasFatalFailure()
        // stops it once an ASSERT in the helper has failed.
        for (int spin = 0; spin < 4 && device.spinsLeft() && !HasFatalFailure(); ++spin)
            device.spinAndGuess(true);
        device.endTurn();
        // Must be taken before the next open(), which replaces the scene these labels belong to.
        const View ann1 = viewOf(match.scene);
        EXPECT_EQ(match.host.turn, 2);
        EXPECT_NE(ann1.mine, "0") << "Ann scored";

        // Bob opens it, watches Ann's turn and sees what Ann saw.
        match.open(2, 2);
        device.watchReplay();
        EXPECT_TRUE(viewOf(match.scene) == mirrored(ann1))
            << "Ann: " << ann1.mine << "/" << ann1.theirs << " Bob: " << viewOf(match.scene).mine
            << "/" << viewOf(match.scene).theirs;

        // Bob's turn by touches, with a power-up; Ann then watches it.
        device.spinAndGuess(true, true);
        for (int spin = 0; spin < 4 && device.spinsLeft() && !HasFatalFailure(); ++spin)
            device.spinAndGuess(true);
        device.endTurn();
        EXPECT_TRUE(hasGuessOfType(match.host.moves.back().data, GuessEducate))
            << "the educated letter travels in Bob's move";
        const View bob1 = viewOf(match.scene);
        EXPECT_NE(bob1.mine, "0") << "Bob scored";
        // Makes sure the board has changed since Ann's turn, so the later match with Bob's view
        // cannot be met by her old board.
        EXPECT_NE(bob1.board, ann1.board) << "Bob revealed more";
        match.open(1, 1);
        device.watchReplay();
        EXPECT_TRUE(viewOf(match.scene) == mirrored(bob1))
            << "Bob: " << bob1.mine << "/" << bob1.theirs << " Ann: " << viewOf(match.scene).mine
            << "/" << viewOf(match.scene).theirs;
    }
}

// Round 1 as this device's scoreboard holds it: this user's points, the
// other's, and who won it.
struct RoundRecord {
    // The -1 stands for a round without a record; it cannot pass the test that Bob's points are
    // above 0.
    int mine = -1, theirs = -1;
    RoundWinner winner = RoundWinnerNone;
};

// Answers for the user the match is open as at the moment. The numbers are copied out, so the
// record of one user can still be compared after open() has switched to the other.
RoundRecord roundOne() {
    Roundscore* r = gc()->getScoreboard()->getRoundscoreForRoundNumber(1);
    return r ? RoundRecord{r->getCurrentUserPoints(), r->getOpponentPoints(), r->getWinner()}
             : RoundRecord{};
}

TEST(MatchByTouch, ARoundWonByTheLastLetterThenOneSolvedByTypingAreReplayedAsWonOnTheOtherScreen) {
    // This seed offers HOT DOG first: Ann leaves three letters, Bob takes them.
    MatchOnScreen match({}, 20);
    Device device{match};
    match.open(1, 1);
    device.chooseCategoryByTouch();
    device.spinAndGuess(true);
    device.buyVowel();
    // Uses up the spins on letters the phrase lacks, so no more tiles turn. Of H, T, D and G Ann
    // has taken one, and the vowel O is bought, which leaves Bob three.
    for (int spin = 0; spin < 4 && device.spinsLeft() && !HasFatalFailure(); ++spin)
        device.spinAndGuess(false);
    device.endTurn();

    match.open(2, 2);
    device.watchReplay();
    device.spinAndGuess(true);
    device.spinAndGuess(true);
    // The third letter ends the round, hence wins = true. All three calls need spins that give
    // points: a losing spin returns without a guess and would leave a letter face down.
    device.spinAndGuess(true, false, true);
    ASSERT_FALSE(HasFatalFailure());
    match.screen->advanceSeconds(6);
    const RoundRecord bob = roundOne();
    EXPECT_EQ(bob.winner, RoundWinnerCurrentUser);
    EXPECT_GT(bob.mine, 0);
    const int bobTotal = gc()->getScoreboard()->getCurrentUserPointTotal();

    // Ann watches the winning letters, "correct", the opponent's round, then
    // the summary's button leads to the next round's category.
    match.open(1, 1);
    device.watchReplay(true);
    ASSERT_FALSE(HasFatalFailure());
    const RoundRecord ann = roundOne();
    EXPECT_EQ(ann.mine, bob.theirs);
    EXPECT_EQ(ann.theirs, bob.mine);
    EXPECT_EQ(ann.winner, RoundWinnerOpponent);
    // Ann's header shows Bob's match total as Bob's scoreboard holds it.
    EXPECT_EQ(gc()->getScoreboard()->getOpponentPointTotal(), bobTotal);
    std::string shown;
    // The label may group digits with commas, so "1,200" is reduced to "1200" before it is
    // compared with the plain number.
    for (char ch : match.scene->getPlayerLayer()->getOpponentTotalLabel()->getString()) {
        if (ch != ',') shown += ch;
    }
    EXPECT_EQ(shown, std::to_string(bobTotal));
    EXPECT_EQ(gc()->getCurrentRound(), 2u);
    match.screen->advanceSeconds(0.5f);
    match.screen->tap(match.scene->getSummaryLayer()->getActionLayer()->getPlayButton());
    device.chooseCategoryByTouch();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(match.scene->getPlayerLayer()->getRoundNumber(), 2);
    EXPECT_EQ(gc()->getCurrentUserScoreForCurrentRound(), 0);

    // Round 2: Ann solves by typing (the bar's slider, the keys, Submit);
    // Bob watches the attempt typed key by key and loses the round.
    ASSERT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
    SolveSlider* slider = match.scene->getSelectionLayer()->getSolveSlider();
    const int finger = match.screen->press(match.screen->worldCentre(slider->getSliderImage()));
    // Ten moves of 17.2 points pull the slider 172 points to the right; the solving state is
    // expected one frame after the release.
    for (int i = 0; i < 10; ++i) match.screen->moveBy(finger, stage::Point(17.2f, 0));
    match.screen->release(finger);
    match.screen->advance();
    ASSERT_EQ(gc()->getPlayState(), PlayStateSolving);
    TileBoard* board = gc()->getTileBoard();
    std::string answer;
    for (std::size_t i = 0; i < board->tileCount(); ++i) {
        TilePiece* t = board->tileAt(i);
        // Only playable tiles still face down are typed, in board order. HOT DOG with both O's
        // showing would give "HTDG".
        if (!t->getIsPlayable() || t->getIsDisplayed()) continue;
        const std::string plain = LetterRules::realLetter(t->getLetter());
        // Where realLetter gives nothing for a tile, the tile's own letter names the key.
        const std::string key = plain.empty() ? t->getLetter() : plain;
        answer += key;
        match.screen->tap(match.scene->getSolvingKeyboardLayer()->getLetterTileByChar(key));
    }
    match.screen->advanceSeconds(0.51f);
    const std::size_t sent = match.host.moves.size();
    match.screen->tap(match.scene->getConfirmSolveLayer()->getSubmitButton());
    ASSERT_TRUE(match.screen->advanceUntil([&] { return match.host.moves.size() > sent; }, 600))
        << "the solved round's move is sent";
    stage::RefPtr<MoveData> solved(MoveData::moveDataWithJson(match.host.moves.back().data));
    ASSERT_NE(solved, nullptr);
    EXPECT_EQ(solved->getSolveAttempt(), answer);
    match.screen->advanceSeconds(6);
    Roundscore* annRound2 = gc()->getScoreboard()->getRoundscoreForRoundNumber(2);
    ASSERT_NE(annRound2, nullptr);
    EXPECT_EQ(annRound2->getWinner(), RoundWinnerCurrentUser);
    // Copied as a number now, because the next open() turns the shared controller over to Bob.
    const int annPoints = annRound2->getCurrentUserPoints();

    match.open(2, 2);
    // watchReplay() is not used here: it waits for the end without noting when keys land, while
    // watch() records each of them.
    SummaryLayer* before = match.scene->getSummaryLayer();
    ASSERT_NE(before, nullptr);
    match.screen->advanceSeconds(0.5f);
    match.screen->tap(before->getActionLayer()->getPlayButton());
    // The time grows by half a second per typed letter: six letters give 3.2 + 1 + 3 + 8 = 15.2
    // seconds. watch() stops at that length whether or not the replay is over, so a slower replay
    // needs a longer figure.
    MatchOnScreen::Timeline t = match.watch(3.2f + 1.0f + 0.5f * float(answer.size()) + 8.0f);
    EXPECT_EQ(t.keys.size(), answer.size()) << "every key of the attempt typed on Bob's board";
    Roundscore* bobRound2 = gc()->getScoreboard()->getRoundscoreForRoundNumber(2);
    ASSERT_NE(bobRound2, nullptr);
    EXPECT_EQ(bobRound2->getWinner(), RoundWinnerOpponent);
    EXPECT_EQ(bobRound2->getOpponentPoints(), annPoints);
    EXPECT_EQ(gc()->getCurrentRound(), 3u);
}

}  // namespace
