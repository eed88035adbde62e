#pragma once

class TileBoard;

// How many rows of ten cells the board view needs for the board's phrase,
// laid out word by word as the view does (a word longer than a row is cut
// after ten letters; a symbol other than the apostrophe ends a word). The
// view has four rows: a phrase that needs more cannot be shown or solved.
namespace BoardRows {

constexpr int kColumns = 10;
constexpr int kRows = 4;

int rowsNeeded(const TileBoard* board);
inline bool fits(const TileBoard* board) {
    return rowsNeeded(board) <= kRows;
}

}  // namespace BoardRows
