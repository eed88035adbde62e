// The board view: how phrases are laid out, revealed and typed.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "base/Log.h"
#include "game/GameController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "screen/TileBoardLayer.h"

namespace {

using Rows = std::vector<std::string>;

// Puts one phrase on screen as a board layer, ready to be read through boardPicture and cellAt.
// The host is declared before the screen because the screen is built on it and must be destroyed
// first. The new-round flag is set before the layer is made: with it the tiles flip in over time,
// without it the board can be read at once. In the pictures a # is a hidden letter, a dot an empty
// cell and an underscore the cursor.
struct BoardOnScreen {
    SampleContentHost host;
    ScreenDriver screen{host};
    TileBoardLayer* layer = nullptr;
    explicit BoardOnScreen(const std::string& answer, bool newRound = false) {
        GameController::sharedGame()->setIsNewRound(newRound);
        layer = TileBoardLayer::layerWithBoard(boardOf(answer));
        screen.showNode(layer);
    }
};

// The pictures fit one centring rule: the left side gets the larger half of the free cells, and
// the space that ends a broken line counts as used. "BIG BAD " takes 8 cells and leaves 2, so one
// goes left; "HAPPY " takes 6 and leaves 4, so two go left.
TEST(Board, PhrasesAreCutIntoWordsCentredAndPlacedByTheirNumberOfLines) {
    struct Case {
        const char* answer;
        Rows rows;
    } cases[] = {
        // pad 7: four fillers left, three right; one line sits on row 1
        {"A B", {"..........", "....#.#...", "..........", ".........."}},
        {"QUIZ", {"..........", "...####...", "..........", ".........."}},
        // cut after ten cells, the rest centred on the next row
        {"ABCDEFGHIJKL", {"..........", "##########", "....##....", ".........."}},
        // punctuation ends a word and shows; the apostrophe stays in its word
        {"IT'S A-OK", {"..........", ".##'#.#-##", "..........", ".........."}},
        // three lines fill rows 0 to 2
        {"HAPPY BIRTHDAY TO YOU ALL", {"..#####...", ".########.", "##.###.###", ".........."}},
        // a word that does not fit the line starts the next one
        {"BIG BAD WOLF", {"..........", ".###.###..", "...####...", ".........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        BoardOnScreen board(c.answer);
        EXPECT_EQ(boardPicture(board.layer), c.rows);
    }
}

TEST(Board, AFifthRowIsNotDrawnAndIsLogged) {
    // The capture has to exist before the board, because the layout that logs the missing row runs
    // while the board is built.
    stage::LogCapture log;
    BoardOnScreen board("ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLMN OPQ");
    EXPECT_EQ(boardPicture(board.layer),
              (Rows{"##########", "##########", "##########", "##########"}));
    EXPECT_TRUE(log.containsSubstring("needs row 5 of 4"));
    // Four full rows of ten and the three letters of OPQ make 43, so the undrawn row still has its
    // nodes.
    EXPECT_EQ(board.layer->getTileNodes()->count(), 43u) << "every letter keeps its cell";
}

TEST(Board, ANewRoundFlipsInAsADiagonalWave) {
    BoardOnScreen board("QUIZ", /*newRound*/ true);
    // Q is at column 3 of row 0 when placed: it turns face down at 4 / 12 s.
    TileNode* q = cellAt(board.layer, 3, 1);
    // Z is three columns to the right of Q, so its turn comes three twelfths later, at 7 / 12 s.
    TileNode* z = cellAt(board.layer, 6, 1);
    ASSERT_NE(q, nullptr);
    ASSERT_NE(z, nullptr);
    // Face down needs both parts: a visible blank sprite and a child with the picture tag.
    auto faceDown = [](TileNode* n) {
        return n->getBlankSprite() && n->getBlankSprite()->isVisible() &&
               n->getChildByTag(TileNode::kPictureTag) != nullptr;
    };
    // Turning a tile replaces its blank sprite, so a changed pointer shows that the turn took
    // place. The old pointer is only compared.
    stage::Node* qEmpty = q->getBlankSprite();
    board.screen.advanceSeconds(4.0f / 12 - 0.05f);
    EXPECT_EQ(q->getBlankSprite(), qEmpty) << "not yet";
    board.screen.advanceSeconds(0.1f);
    EXPECT_NE(q->getBlankSprite(), qEmpty);
    EXPECT_TRUE(faceDown(q));
    stage::Node* zEmpty = z->getBlankSprite();
    // The clock stood 0.05 s past Q's turn, so adding the distance between the two turns lands
    // 0.05 s past Z's.
    board.screen.advanceSeconds(7.0f / 12 - 4.0f / 12);
    EXPECT_NE(z->getBlankSprite(), zEmpty);
}

TEST(Board, RevealingALetterAlsoRevealsItsAccentedVariants) {
    BoardOnScreen board("CAF\xC3\x89 EN");
    EXPECT_EQ(board.layer->getCountOfLetter("E"), 2);
    // The tiles are marked beforehand, so the result of 2 below also shows that displayLetter
    // counts tiles already marked as displayed.
    for (std::size_t i = 0; i < board.layer->getTileBoard()->tileCount(); ++i) {
        board.layer->getTileBoard()->tileAt(i)->setIsDisplayed(true);
    }
    EXPECT_EQ(board.layer->displayLetter("E", true), 2);
    // CAFÉ EN takes seven cells and leaves three, two of them on the left, which puts the É in
    // column 5. It keeps its accent although plain E was asked for.
    EXPECT_EQ(cellAt(board.layer, 5, 1)->getDisplayedCharAsString(), "\xC3\x89");
    // A letter that is not in the phrase gives 0 and leaves no action running on the layer.
    EXPECT_EQ(board.layer->displayLetter("X", false), 0);
    EXPECT_EQ(board.layer->numberOfRunningActions(), 0u);
}

TEST(Board, TypingModeShowsEveryLetterAndACursorUntilTheBoardIsFull) {
    struct Case {
        const char* typed;
        bool full;
        Rows rows;
    } cases[] = {
        {"AB", false, {"..........", "....AB_...", "..........", ".........."}},
        {"ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLM",
         false,
         {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZABCD", "EFGHIJKLM_"}},
        {"ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLMN",
         true,
         {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZABCD", "EFGHIJKLMN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        BoardOnScreen board(c.typed);
        board.layer->refreshBoard(true);
        EXPECT_EQ(board.layer->getHitMaxLength(), c.full);
        // The cursor needs a cell of its own. With 39 cells used it takes the fortieth; with all
        // 40 used there is none left and the maximum length is reported.
        EXPECT_EQ(board.layer->getCursorNode() != nullptr, !c.full);
        EXPECT_EQ(boardPicture(board.layer), c.rows);
    }
}

TEST(Board, TheCursorBlinksOnceASecond) {
    BoardOnScreen board("HI");
    board.layer->refreshBoard(true);
    TileNode* cursor = board.layer->getCursorNode();
    ASSERT_NE(cursor, nullptr);
    stage::Node* on = cursor->getStandardSprite();
    // The starting state is recorded and not assumed, so the test holds whether the cursor begins
    // lit or dark.
    bool start = on->isVisible();
    // The checks fall at 0.55 s and 1.05 s, just after the changes due at 0.5 s and 1.0 s, which
    // leaves room for a late frame.
    board.screen.advanceSeconds(0.55f);
    EXPECT_NE(on->isVisible(), start);
    board.screen.advanceSeconds(0.5f);
    EXPECT_EQ(on->isVisible(), start);
}

TEST(Board, SolvingMarksRightLettersAndShowsWrongOnesInTheSolveColour) {
    BoardOnScreen board("CAF\xC3\x89");
    // CAFÉ takes four cells with three free on each side, so A is in column 4 and É in column 6.
    TileNode* e = cellAt(board.layer, 6, 1);
    TileNode* a = cellAt(board.layer, 4, 1);
    ASSERT_NE(e, nullptr);
    e->solveWithLetter("E", false);  // an accent variant counts
    EXPECT_TRUE(e->getTile()->getIsCorrect());
    EXPECT_TRUE(e->getTile()->getIsDisplayed());
    EXPECT_EQ(e->getDisplayedCharAsString(), "\xC3\x89");
    a->solveWithLetter("O", false);
    EXPECT_FALSE(a->getTile()->getIsCorrect());
    EXPECT_EQ(a->getDisplayedCharAsString(), "O");
    // Clears the wrong guess: the cell shows nothing again and no longer counts as a solve
    // attempt.
    board.layer->resetSolveAttempt();
    EXPECT_FALSE(a->getIsSolveAttempt());
    EXPECT_EQ(a->getDisplayedCharAsString(), "");
    e->resetTile();
    EXPECT_FALSE(e->getTile()->getIsDisplayed());
    EXPECT_EQ(e->getDisplayedCharAsString(), "");
}

TEST(Board, APeerLetterOfManyCharactersOrBrokenBytesShowsOneValidCharacter) {
    BoardOnScreen board("AB");
    struct Case {
        std::string given, shown;
    } cases[] = {
        {"\xC3\x89XYZ", "\xC3\x89"},  {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80"},
        {"\xFF", "\xEF\xBF\xBD"},     {"\xC3", "\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD"},
    };
    TileNode* cell = cellAt(board.layer, 4, 1);
    for (const Case& c : cases) {
        // The same cell serves each case, and its picture changes through updateImage, so letter
        // and flag are set first. A whole first character is kept and the rest dropped; a stray
        // byte or a cut-off sequence becomes U+FFFD, the bytes EF BF BD.
        cell->getTile()->setLetter(c.given);
        cell->getTile()->setIsDisplayed(true);
        cell->updateImage();
        EXPECT_EQ(cell->getDisplayedCharAsString(), c.shown);
    }
}

}  // namespace

namespace {

// Imitates one keystroke: the whole text is cut into new tiles, which replace those of the
// existing board, and the layer is then laid out again in typing mode. The layer itself stays, so
// cells from the previous text are at hand for reuse.
void retype(TileBoardLayer* layer, const std::string& text) {
    stage::Array* tiles = stage::Array::create();
    TileBoard::cutAnswerIntoTiles(text, tiles);
    layer->getTileBoard()->setTiles(tiles);
    layer->refreshBoard(true);
}

TEST(Board, EachTypedOrDeletedLetterLaysTheBoardOutAgainFromItsCells) {
    // Cells of one layout serve the next: what they showed must not stay.
    BoardOnScreen board("QUIZ");
    ASSERT_EQ(boardPicture(board.layer),
              (Rows{"..........", "...####...", "..........", ".........."}));
    struct Step {
        const char* typed;
        Rows rows;
    } steps[] = {
        {"QUIZ", {"..........", "...QUIZ_..", "..........", ".........."}},
        {"QUIZ A", {"..........", "..QUIZ.A_.", "..........", ".........."}},
        {"Q", {"..........", "....Q_....", "..........", ".........."}},
        {"ABCDEFGHIJKL", {"..........", "ABCDEFGHIJ", "....KL_...", ".........."}},
        {"", {"..........", "....._....", "..........", ".........."}},
    };
    // The steps run on one board on purpose, growing, shrinking, wrapping and ending empty, so
    // that a leftover from any step would show in the next.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        retype(board.layer, s.typed);
        EXPECT_EQ(boardPicture(board.layer), s.rows);
        for (stage::Ref* r : *board.layer->getTileNodes()) {
            auto* cell = static_cast<TileNode*>(r);
            // The cursor is among the tile nodes but stands for no typed letter, so the letter
            // checks skip it.
            if (cell->getIsCursor()) continue;
            EXPECT_EQ(cell->getDisplayedCharAsString(), cell->getTile()->getLetter());
            EXPECT_TRUE(cell->getForceFaceup());
        }
    }
}

TEST(Board, AMidRoundBoardLooksAsBefore) {
    SampleContentHost host;
    ScreenDriver screen(host);
    GameController::sharedGame()->setIsNewRound(false);
    TileBoard* b = boardOf("IT'S A PIECE OF CAKE");
    // Shows five letters, two A and three E. They are marked before the layer is made, so it
    // starts from a half-revealed board.
    for (std::size_t i = 0; i < b->tileCount(); ++i) {
        const std::string& l = b->tileAt(i)->getLetter();
        if (l == "A" || l == "E") b->tileAt(i)->setIsDisplayed(true);
    }
    TileBoardLayer* layer = TileBoardLayer::layerWithBoard(b);
    screen.showNode(layer);
    std::string why;
    EXPECT_TRUE(
        screen.matchesReference(screen.captureNode(layer, 2), "screen_board_mid_round", {}, why))
        << why;
}

}  // namespace
