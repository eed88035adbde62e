#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Geometry.h"
#include "core/Layer.h"
#include "core/Node.h"

class TileBoard;
class TilePiece;

// One cell of the board: a letter tile (face down until shown), a space or
// punctuation, a filler, or the blinking cursor of typing mode.
class TileNode : public stage::Node {
public:
    static constexpr int kPictureTag = 1;
    static constexpr int kLetterTag = 2;

    static TileNode* nodeWithTile(TilePiece* tile);
    static TileNode* dummyTile(TilePiece* tile);
    static TileNode* cursorTile();
    ~TileNode() override;
    bool initWithTile(TilePiece* tile);
    bool initDummyTile(TilePiece* tile);
    bool initCursorTile();

    TilePiece* getTile() const { return tile_; }
    void setTile(TilePiece* tile);
    bool getIsSolveAttempt() const { return isSolveAttempt_; }
    void setIsSolveAttempt(bool v) { isSolveAttempt_ = v; }
    bool getForceFaceup() const { return forceFaceup_; }
    void setForceFaceup(bool v) { forceFaceup_ = v; }
    stage::Node* getBlankSprite() const { return blankSprite_; }
    stage::Node* getStandardSprite() const { return standardSprite_; }
    bool getIsCursor() const { return isCursor_; }

    // A playable letter shows as a face-down tile; spaces and fillers stay
    // empty cells. Nothing for a forced face-up cell.
    void displayTileAsEnabled();
    // Shows the cell as the model says: face down, or face up with its letter.
    void updateImage();
    void showStandardSprite(bool show);
    // A letter typed while solving: right (or an accent variant of the
    // cell's letter) marks the cell correct; the typed letter is shown.
    void solveWithLetter(const std::string& letter, bool keepTyped);
    void resetTile();
    std::string getDisplayedCharAsString() const;
    void toggleCursor();
    void reset();
    // The board lays itself out again after every typed letter: a cell of
    // the last layout becomes a cell of the next one, as new (a filler when
    // dummy), keeping its pictures and label.
    void reuseWithTile(TilePiece* tile, bool dummy);

private:
    void setBlankPicture(stage::Node* picture);
    void showLetter(const std::string& letter, bool solveColour);
    void removeLetter();

    TilePiece* tile_ = nullptr;
    bool isSolveAttempt_ = false;
    bool forceFaceup_ = false;
    bool isCursor_ = false;
    bool showsFaceDown_ = false;             // the blank picture is the face-down tile
    stage::Node* blankSprite_ = nullptr;     // child
    stage::Node* standardSprite_ = nullptr;  // child
};

// The phrase board: four rows of ten cells.
class TileBoardLayer : public stage::Layer {
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 4;
    // The centre of the cell at column c, row r, in the layer's space.
    static stage::Point cellPosition(int column, int row) {
        return stage::Point(20.0f + 31.0f * float(column), 390.0f - 32.0f * float(row));
    }

    static TileBoardLayer* layerWithBoard(TileBoard* board);
    ~TileBoardLayer() override;
    bool initWithBoard(TileBoard* board);

    // Lays the board out again; faceUp is typing mode (every cell shown and a
    // cursor after the text).
    void refreshBoard(bool faceUp);
    // Reveals the cells of the letter (and its accent variants), one a second
    // unless instant; returns how many.
    int displayLetter(const std::string& letter, bool instant);
    int getCountOfLetter(const std::string& letter) const;
    void resetSolveAttempt();
    void reset();
    void displayTileNode(TileNode* node);

    TileBoard* getTileBoard() const { return tileBoard_; }
    stage::Array* getTileNodes() const { return tileNodes_; }
    TileNode* getCursorNode() const { return cursorNode_; }
    const stage::Point& getTilePos() const { return tilePos_; }
    bool getHitMaxLength() const { return hitMaxLength_; }
    void setHitMaxLength(bool v) { hitMaxLength_ = v; }

    // Told of every revealed cell, with its position in the layer's space
    // (the game scene flies the points from there).
    using RevealHandler = std::function<void(const stage::Point&)>;
    void setRevealHandler(RevealHandler handler) { onReveal_ = std::move(handler); }

private:
    using Cells = std::vector<TileNode*>;
    // A cell for the tile: one of the last layout's, or a new one.
    TileNode* takeCell(TilePiece* tile, bool dummy);
    void placeWordOnBoard(const Cells& line);
    void addDummyRow(int row);
    void repositionBoard();
    TileNode* addCell(TileNode* node);

    TileBoard* tileBoard_ = nullptr;
    stage::Array* tileNodes_ = nullptr;
    stage::Array* placementHolder_ = nullptr;  // only during a layout pass
    TileNode* cursorNode_ = nullptr;
    std::vector<stage::RefPtr<TileNode>> spareCells_;  // only during a layout pass
    stage::Point tilePos_;
    bool hitMaxLength_ = false;
    RevealHandler onReveal_;
};
