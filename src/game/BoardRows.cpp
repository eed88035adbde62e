/*
 * Counts the rows a phrase takes by replaying the word wrap tile by tile, without touching the
 * view. A null board counts as one row.
 */
#include "game/BoardRows.h"

#include "game/GameController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"

namespace BoardRows {

int rowsNeeded(const TileBoard* board) {
    stage::Array* tiles = board ? board->getTiles() : nullptr;
    int row = 0;
    std::size_t line = 0, word = 0;
    for (std::size_t i = 0; tiles && i < tiles->count(); ++i) {
        auto* tile = tiles->at<TilePiece>(i);
        if (!tile) continue;
        const std::string& letter = tile->getLetter();
        const bool space = letter.empty() || letter == " ";
        if (!space) ++word;
        const bool symbol = !space && GameController::isValidSymbol(letter);
        const bool endsWord =
            space || (symbol && letter != "'") || word > static_cast<std::size_t>(kColumns - 1);
        if (!endsWord) continue;
        // A finished word stays whole: with 7 cells used, a word of 5 would need 12, so it opens a
        // new row.
        if (line + word > static_cast<std::size_t>(kColumns)) {
            ++row;
            line = 0;
        }
        line += word;
        word = 0;
        // On a full row the space takes no cell.
        if (line > static_cast<std::size_t>(kColumns - 1)) continue;
        if (space) ++line;
    }
    // The last word may have no tile that ends it.
    if (line + word > static_cast<std::size_t>(kColumns)) ++row;
    return row + 1;
}

}  // namespace BoardRows
