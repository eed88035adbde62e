// Two devices playing one match by touches alone on a shared move list: each
// turn played on one screen is replayed on the other, and both screens then
// show the same round scores and the same revealed tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchOnScreen.h"
#include "ScreenFixture.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/PlayerLayer.h"
#include "screen/SelectionLayer.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screen/TileBoardLayer.h"
#include "screens/CategorySelectLayer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableLayer.h"
#include "ui/TableLayerController.h"

namespace {

GameController* gc() {
    return GameController::sharedGame();
}

// What one device's screen says about the match.
struct View {
    std::string mine, theirs;            // the header's round points
    std::string mineTotal, theirsTotal;  // the header's match totals
    std::vector<std::string> board;
    bool operator==(const View& o) const {
        return mine == o.mine && theirs == o.theirs && mineTotal == o.mineTotal &&
               theirsTotal == o.theirsTotal && board == o.board;
    }
};

View viewOf(GameScene* scene) {
    View v;
    v.mine = scene->getPlayerLayer()->getCurrentPlayerPointsLabel()->getString();
    v.theirs = scene->getPlayerLayer()->getOpponentPointsLabel()->getString();
    v.mineTotal = scene->getPlayerLayer()->getPlayerTotalLabel()->getString();
    v.theirsTotal = scene->getPlayerLayer()->getOpponentTotalLabel()->getString();
    if (scene->getBoardLayer()) v.board = boardPicture(scene->getBoardLayer());
    return v;
}

// The same match seen from the other side.
View mirrored(const View& v) {
    return {v.theirs, v.mine, v.theirsTotal, v.mineTotal, v.board};
}

struct Device {
    MatchOnScreen& match;
    GameScene* scene() const { return match.scene; }
    ScreenDriver& screen() const { return *match.screen; }

    bool waitForState(PlayState state, float seconds) {
        return screen().advanceUntil([&] { return gc()->getPlayState() == state; },
                                     static_cast<int>(seconds * 60));
    }

    // The first category of the new round's menu, tapped.
    void chooseCategoryByTouch() {
        CategorySelectLayer* menu = scene()->getCategoryLayer();
        ASSERT_NE(menu, nullptr) << "the new round asks for a category";
        CategorySelectTableLayerController* list = menu->getTableController();
        TableLayer* table = list->getTableLayer();
        screen().advance(30);
        TableContent* row = nullptr;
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
        TileBoard* board = gc()->getTileBoard();
        for (const std::string& c : LetterRules::consonants()) {
            bool present = false, hidden = false;
            for (std::size_t i = 0; i < board->tileCount(); ++i) {
                TilePiece* t = board->tileAt(i);
                if (!LetterRules::matches(c, t->getLetter())) continue;
                present = true;
                hidden = hidden || !t->getIsDisplayed();
            }
            if (board->isLetterUsed(c)) continue;
            if (onBoard ? (present && hidden) : !present) return c;
        }
        return std::string();
    }

    bool spinsLeft() const { return gc()->getTimesSpin() < gc()->getMaxSpins(); }

    // Spin by a flick; then, when the wheel gives points, the key tapped.
    void spinAndGuess(bool onBoard) {
        SCOPED_TRACE(std::string("spin ") + std::to_string(gc()->getTimesSpin()));
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3));
        SelectionLayer* bar = scene()->getSelectionLayer();
        screen().tap(bar->getSpinButton());
        auto* wheel = dynamic_cast<SpinnerLayer*>(scene()->getChildByTag(GameScene::kWheelTag));
        ASSERT_NE(wheel, nullptr) << "Spin brings the wheel";
        ASSERT_TRUE(screen().advanceUntil([&] { return !wheel->getStrip()->getLockTouch(); }, 60));
        const int finger = screen().press(screen().worldCentre(wheel->getStrip()));
        for (int i = 0; i < 14; ++i) screen().moveBy(finger, stage::Point(0, -2600 / 60.0f));
        screen().release(finger);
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
        const std::string letter = consonant(onBoard);
        ASSERT_FALSE(letter.empty());
        LetterTile* key = scene()->getGuessingKeyboardLayer()->getLetterTileByChar(letter);
        ASSERT_NE(key, nullptr) << letter;
        screen().tap(key);
        EXPECT_FALSE(key->isEnabled());
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 8));
    }

    // The vowel button, then the first vowel key the phrase has.
    void buyVowel() {
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3));
        screen().tap(scene()->getSelectionLayer()->getVowelButton());
        screen().advanceSeconds(0.6f);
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
        const std::size_t before = match.host.moves.size();
        screen().tap(end);
        EXPECT_EQ(match.host.moves.size(), before + 1) << "the move joins the shared list";
        screen().advanceSeconds(3);
    }

    // The other player's turn acted out, up to this player's action bar.
    void watchReplay() {
        ASSERT_NE(scene()->getReplayData(), nullptr) << "the opponent's turn is handed over";
        scene()->replayGuesses();
        ASSERT_TRUE(
            screen().advanceUntil([&] { return !scene()->getReplayTouchLayer(); }, 60 * 60));
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3)) << "the turn is handed over";
    }
};

TEST(MatchByTouch, EachTurnPlayedOnOneScreenIsReplayedOnTheOtherAndBothAgree) {
    for (bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "tall" : "short");
        MatchOnScreen match({{640, tall ? 1008.0f : 832.0f}, tall});
        Device device{match};

        // Ann opens a new game: the category by touch, three spins with their
        // guesses (one letter missing), a vowel bought, and End.
        match.open(1, 1);
        device.chooseCategoryByTouch();
        device.spinAndGuess(true);
        device.buyVowel();
        device.spinAndGuess(false);
        while (device.spinsLeft()) device.spinAndGuess(true);
        device.endTurn();
        const View ann1 = viewOf(match.scene);
        EXPECT_EQ(match.host.turn, 2);
        EXPECT_NE(ann1.mine, "0") << "Ann scored";

        // Bob opens it, watches Ann's turn and sees what Ann saw.
        match.open(2, 2);
        device.watchReplay();
        EXPECT_TRUE(viewOf(match.scene) == mirrored(ann1))
            << "Ann: " << ann1.mine << "/" << ann1.theirs << " Bob: " << viewOf(match.scene).mine
            << "/" << viewOf(match.scene).theirs;

        // Bob's turn by touches; Ann then watches it.
        while (device.spinsLeft()) device.spinAndGuess(true);
        device.endTurn();
        const View bob1 = viewOf(match.scene);
        EXPECT_NE(bob1.mine, "0") << "Bob scored";
        EXPECT_NE(bob1.board, ann1.board) << "Bob revealed more";
        match.open(1, 1);
        device.watchReplay();
        EXPECT_TRUE(viewOf(match.scene) == mirrored(bob1))
            << "Bob: " << bob1.mine << "/" << bob1.theirs << " Ann: " << viewOf(match.scene).mine
            << "/" << viewOf(match.scene).theirs;
    }
}

}  // namespace
