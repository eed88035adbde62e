/*
 * Draws a phrase as a grid of letter cells and reveals, types or solves letters in it. The layer
 * walks the model's tiles, gathers them into words and rows, centres each row with filler cells
 * and shifts short phrases down a row. A cell holds two pictures and a label, and picks what to
 * show from its tile's flags and its own solve and face-up flags. Every layout pass recycles the
 * previous pass's cells, so a cell must be brought back to a neutral state before it is used
 * again. The placement list and the spare cells exist only during such a pass.
 */
#include "screen/TileBoardLayer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "core/Action.h"
#include "core/ParticleSystem.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {
// The model keeps a space as " " (the empty letter is a filler's).
bool isSpace(const std::string& letter) {
    return letter.empty() || letter == " ";
}

const stage::Color3B kSolveColour{50, 50, 225};
constexpr std::uint8_t kShadowOpacity = 102;
constexpr int kRevealSound = 47;
}  // namespace

// --- TileNode ---

TileNode* TileNode::nodeWithTile(TilePiece* tile) {
    // Both kinds of letter cell go through initWithTile; the dummy form then forces the empty
    // picture.
    return stage::createWithInit<TileNode>(&TileNode::initWithTile, tile);
}

TileNode* TileNode::dummyTile(TilePiece* tile) {
    return stage::createWithInit<TileNode>(&TileNode::initDummyTile, tile);
}

TileNode* TileNode::cursorTile() {
    return stage::createWithInit<TileNode>(&TileNode::initCursorTile);
}

TileNode::~TileNode() {
    stage::safeRelease(tile_);
}

void TileNode::setTile(TilePiece* tile) {
    stage::assignRetained(tile_, tile);
}

// Both pictures are created once and share kPictureTag, so the member pointers, not the tag, tell
// them apart. Both start hidden, and updateImage then turns on the one that fits the tile.
bool TileNode::initWithTile(TilePiece* tile) {
    if (!stage::Node::init()) return false;
    setTile(tile);
    standardSprite_ = ScreenArt::mirrorImage("tile_yellow.png");
    standardSprite_->setVisible(false);
    addChild(standardSprite_, 1, kPictureTag);
    setBlankPicture(ScreenArt::sprite("tile_empty.png"));
    blankSprite_->setVisible(false);
    isSolveAttempt_ = false;
    forceFaceup_ = false;
    updateImage();
    return true;
}

bool TileNode::initDummyTile(TilePiece* tile) {
    if (!initWithTile(tile)) return false;
    // updateImage leaves both pictures hidden when the tile is null, so a filler sets its empty
    // picture explicitly.
    blankSprite_->setVisible(true);
    standardSprite_->setVisible(false);
    return true;
}

bool TileNode::initCursorTile() {
    if (!stage::Node::init()) return false;
    TilePiece* piece = TilePiece::tileWithLetter("");
    if (!piece) return false;
    setTile(piece);
    // reuseWithTile does not clear this flag or the blink action, which is why refreshBoard keeps
    // the cursor out of the spare cells and makes a new one.
    isCursor_ = true;
    forceFaceup_ = true;
    setBlankPicture(ScreenArt::sprite("tile_empty.png"));
    // The empty picture goes below the yellow one and stays visible, so blinking only has to
    // switch the upper picture.
    reorderChild(blankSprite_, 0);
    standardSprite_ = ScreenArt::mirrorImage("tile_yellow.png");
    standardSprite_->setVisible(false);
    addChild(standardSprite_, 1, kPictureTag);
    // Half a second on, half off.
    runAction(stage::RepeatForever::create(stage::Sequence::create(
        stage::DelayTime::create(0.5f), stage::CallFunc::create([this] { toggleCursor(); }))));
    return true;
}

// Swaps the picture but carries over its visibility, so a cell that is face up does not suddenly
// show its back. The first picture has nothing to inherit and starts visible. The parent link is
// what keeps the picture alive; blankSprite_ is a plain pointer.
void TileNode::setBlankPicture(stage::Node* picture) {
    bool visible = blankSprite_ ? blankSprite_->isVisible() : true;
    if (blankSprite_) removeChild(blankSprite_, true);
    blankSprite_ = picture;
    blankSprite_->setVisible(visible);
    addChild(blankSprite_, 1, kPictureTag);
}

void TileNode::displayTileAsEnabled() {
    if (forceFaceup_ || !tile_) return;
    if (tile_->getIsPlayable() && GameController::checkIfAlpha(tile_->getLetter(), false)) {
        setBlankPicture(ScreenArt::sprite("tile_blank.png"));
        showsFaceDown_ = true;
    }
}

// Undoes whatever the last layout may have left: a reveal cut off in mid-turn leaves rotation and
// scale, and a row beyond the fourth leaves the cell hidden. The picture is rebuilt only if it was
// changed to the face-down tile, which makes an ordinary reuse cheap.
void TileNode::reuseWithTile(TilePiece* tile, bool dummy) {
    setTile(tile);
    isSolveAttempt_ = false;
    forceFaceup_ = false;
    setRotation(0);
    setScale(1);
    setVisible(true);
    if (showsFaceDown_) {
        setBlankPicture(ScreenArt::sprite("tile_empty.png"));
        showsFaceDown_ = false;
    }
    if (dummy) {
        removeLetter();
        showStandardSprite(false);
    } else {
        updateImage();
    }
}

// The label is kept hidden rather than removed: a cell shows and hides its
// letter often while typing and solving.
void TileNode::removeLetter() {
    if (stage::Node* label = getChildByTag(kLetterTag)) label->setVisible(false);
}

// Creates the label on first use and afterwards only changes what differs. The colour is set on
// every call because the same label may have last shown a solving letter.
void TileNode::showLetter(const std::string& letter, bool solveColour) {
    const std::string shown = ScreenArt::firstCharacter(letter);
    const StyleType::FontStyle& style = Styles::fontStyle(StyleRole::BoardLetter);
    auto* label = dynamic_cast<StyledLabelTTF*>(getChildByTag(kLetterTag));
    if (!label) {
        label = StyledLabelTTF::labelWithString(shown, style);
        if (!label) return;
        if (TextShadow* shadow = label->getTextShadow()) shadow->setOpacity(kShadowOpacity);
        label->setPosition(0, -2);
        addChild(label, 2, kLetterTag);
    } else if (label->getString() != shown) {
        label->setString(shown);
    }
    label->setColor(solveColour ? kSolveColour : style.textColor);
    label->setVisible(true);
}

// The letter is hidden first, so each early return leaves no old text behind. Spaces and
// undisplayed tiles show the blank picture; a forced face-up cell ignores the displayed flag.
// Without a tile the pictures stay as they are.
void TileNode::updateImage() {
    removeLetter();
    if (!tile_) return;
    if (isSpace(tile_->getLetter())) {
        showStandardSprite(false);
        return;
    }
    if (!tile_->getIsDisplayed() && !forceFaceup_) {
        showStandardSprite(false);
        return;
    }
    showLetter(tile_->getLetter(), isSolveAttempt_);
    showStandardSprite(true);
}

void TileNode::showStandardSprite(bool show) {
    if (standardSprite_) standardSprite_->setVisible(show);
    if (blankSprite_) blankSprite_->setVisible(!show);
}

// With keepTyped, a right letter marks the tile correct but leaves it undisplayed and shows what
// was typed: E on an É cell shows E. Without it the tile becomes displayed and shows its own É. A
// wrong letter is shown as typed in both cases.
void TileNode::solveWithLetter(const std::string& letter, bool keepTyped) {
    // Must be set before updateImage, which takes the solving colour from it.
    isSolveAttempt_ = true;
    if (!tile_) return;
    // The keyboard types plain letters: E is right for an É cell.
    const bool right = LetterRules::matches(letter, tile_->getLetter());
    if (right) {
        tile_->setIsCorrect(true);
        if (!keepTyped) {
            tile_->setIsDisplayed(true);
            updateImage();
        }
    }
    if (!right || keepTyped) {
        showLetter(letter, true);
        showStandardSprite(true);
    }
}

// Goes further than the layer's resetSolveAttempt: the displayed flag is cleared too, so a solved
// letter turns face down again.
void TileNode::resetTile() {
    isSolveAttempt_ = false;
    if (tile_) {
        tile_->setIsCorrect(false);
        tile_->setIsDisplayed(false);
    }
    updateImage();
}

// A hidden label still holds its old text, so visibility decides whether there is a letter to
// report.
std::string TileNode::getDisplayedCharAsString() const {
    auto* label = dynamic_cast<StyledLabelTTF*>(getChildByTag(kLetterTag));
    return label && label->isVisible() ? label->getString() : std::string();
}

void TileNode::toggleCursor() {
    if (standardSprite_) standardSprite_->setVisible(!standardSprite_->isVisible());
}

// Empties the cell for good. The pointers are cleared because the children are gone and because
// the destructor releases tile_ again.
void TileNode::reset() {
    stopAllActions();
    stage::safeRelease(tile_);
    tile_ = nullptr;
    removeAllChildren();
    blankSprite_ = nullptr;
    standardSprite_ = nullptr;
}

// --- TileBoardLayer ---

TileBoardLayer* TileBoardLayer::layerWithBoard(TileBoard* board) {
    return stage::createWithInit<TileBoardLayer>(&TileBoardLayer::initWithBoard, board);
}

TileBoardLayer::~TileBoardLayer() {
    stage::safeRelease(tileBoard_);
    stage::safeRelease(tileNodes_);
    stage::safeRelease(placementHolder_);
    stage::safeRelease(cursorNode_);
}

// The node list has to exist before refreshBoard, which empties it at once. Its capacity leaves
// one place for the cursor.
bool TileBoardLayer::initWithBoard(TileBoard* board) {
    if (!stage::Layer::init() || !board) return false;
    stage::assignRetained(tileBoard_, board);
    stage::assignRetained(tileNodes_, stage::Array::createWithCapacity(board->tileCount() + 1));
    hitMaxLength_ = false;
    refreshBoard(false);
    return true;
}

// Hands out a spare cell with the same ownership as a newly created one. The autorelease and
// retain together let the cell outlive the spare list's reference, which pop_back drops, until the
// caller adds it to a parent.
TileNode* TileBoardLayer::takeCell(TilePiece* tile, bool dummy) {
    if (spareCells_.empty())
        return dummy ? TileNode::dummyTile(tile) : TileNode::nodeWithTile(tile);
    TileNode* node = spareCells_.back().get();
    node->reuseWithTile(tile, dummy);
    node->autorelease();
    node->retain();
    spareCells_.pop_back();
    return node;
}

TileNode* TileBoardLayer::addCell(TileNode* node) {
    addChild(node, 1);
    placementHolder_->addObject(node);
    return node;
}

// Collects letters in word and whole words in line, and places a line when the next word no longer
// fits. "HELLO WORLD" gives a line of 6 with its space, and 6 + 5 = 11 exceeds 10, so WORLD takes
// the second row; "GOOD DAY" needs 5 + 3 = 8 and stays on one. Only non-space cells and the cursor
// enter tileNodes_. Does nothing once reset has dropped the board.
void TileBoardLayer::refreshBoard(bool faceUp) {
    if (!tileBoard_) return;
    spareCells_.clear();
    // The spare list's references keep the cells alive through removeAllChildren below. The cursor
    // has to be told apart here, before its pointer is released.
    for (stage::Node* child : getChildren()) {
        auto* cell = dynamic_cast<TileNode*>(child);
        if (cell && cell != cursorNode_) spareCells_.emplace_back(cell);
    }
    // Taken from the back: the first cell of the last layout comes first, so
    // an unchanged phrase gets back the cells (and labels) it had.
    std::reverse(spareCells_.begin(), spareCells_.end());
    stage::safeRelease(cursorNode_);
    cursorNode_ = nullptr;
    removeAllChildren();
    tileNodes_->removeAllObjects();
    stage::assignRetained(placementHolder_, stage::Array::create());
    tilePos_ = stage::Point(0, 0);
    Cells line, word;

    stage::Array* tiles = tileBoard_->getTiles();
    for (std::size_t i = 0; tiles && i < tiles->count(); ++i) {
        auto* tile = tiles->at<TilePiece>(i);
        if (!tile) continue;
        const std::string& letter = tile->getLetter();
        const bool space = isSpace(letter);
        if (!space) {
            TileNode* node = addCell(takeCell(tile, false));
            tileNodes_->addObject(node);
            word.push_back(node);
            if (faceUp) {
                // A forced face-up cell is also skipped by displayTileAsEnabled, so placing the
                // line does not turn it face down.
                node->setForceFaceup(true);
                tile->setIsPlayable(true);
                tile->setIsDisplayed(true);
                node->updateImage();
            } else if (!GameController::checkIfAlpha(letter, false)) {
                // Punctuation shows from the start.
                tile->setIsPlayable(false);
                tile->setIsDisplayed(true);
                node->updateImage();
            }
        }

        // The symbol is already in word, so punctuation stays with the word before it. An
        // apostrophe does not end a word, which keeps DON'T in one piece.
        const bool symbol = !space && GameController::isValidSymbol(letter);
        bool endsWord;
        if (space || (symbol && letter != "'")) {
            endsWord = true;
        } else {
            // Cutting at ten cells also means that at most nine are left in word after the loop,
            // so the leftover and the cursor always fit one row.
            endsWord = word.size() > 9;  // a word longer than a row is cut
        }
        if (!endsWord) continue;

        if (space || symbol) tile->setIsPlayable(false);
        if (line.size() + word.size() > kColumns) {
            placeWordOnBoard(line);
            tilePos_ = stage::Point(0, tilePos_.y + 1);
            line.clear();
        }
        line.insert(line.end(), word.begin(), word.end());
        word.clear();
        // A full row takes no cell for the space after it; the next word wraps anyway.
        if (line.size() > 9) continue;
        if (space) line.push_back(addCell(takeCell(tile, false)));
    }

    hitMaxLength_ = false;
    if (faceUp) {
        // The cursor needs a free cell in this row or another row below. In the last row, 6 cells
        // in line and 4 in word leave no room, and the board reports that its maximum length is
        // reached.
        if (line.size() + word.size() < kColumns || tilePos_.y < kRows - 1) {
            cursorNode_ = TileNode::cursorTile();
            cursorNode_->retain();
            addCell(cursorNode_);
            tileNodes_->addObject(cursorNode_);
            word.push_back(cursorNode_);
        } else {
            hitMaxLength_ = true;
        }
    }
    // Ten cells or fewer share the row. Otherwise the last word, with the cursor if there is one,
    // moves to a row of its own.
    if (line.size() + word.size() < kColumns + 1) {
        line.insert(line.end(), word.begin(), word.end());
        placeWordOnBoard(line);
    } else {
        placeWordOnBoard(line);
        tilePos_ = stage::Point(0, tilePos_.y + 1);
        placeWordOnBoard(word);
    }
    repositionBoard();
    stage::safeRelease(placementHolder_);
    placementHolder_ = nullptr;
    spareCells_.clear();
}

// Centres the line between fillers, with the odd one on the left: 7 cells leave a pad of 3, so 2
// fillers go before and 1 after. The caller resets tilePos_ to column 0 of the row first.
void TileBoardLayer::placeWordOnBoard(const Cells& line) {
    const int row = static_cast<int>(tilePos_.y);
    if (row >= kRows) {
        // No phrase that enters the game needs a fifth row; one that does
        // anyway shows its first four.
        stage::log("TileBoardLayer: the phrase needs row %d of 4; its cells are not shown",
                   row + 1);
        for (TileNode* node : line) node->setVisible(false);
        return;
    }
    const int pad = kColumns - static_cast<int>(line.size());
    const int left = pad > 0 ? (pad + 1) / 2 : 0;
    auto filler = [this] {
        TileNode* node = addCell(takeCell(TilePiece::dummyTile(), true));
        node->setPosition(cellPosition(static_cast<int>(tilePos_.x), static_cast<int>(tilePos_.y)));
        tilePos_.x += 1;
    };
    for (int i = 0; i < left; ++i) filler();
    const bool newRound = GameController::sharedGame()->getIsNewRound();
    for (TileNode* node : line) {
        node->setPosition(cellPosition(static_cast<int>(tilePos_.x), row));
        tilePos_.x += 1;
        if (newRound) {
            // A new board flips in as a diagonal wave.
            float delay = tilePos_.x / 12.0f + float(row) * 0.125f;
            node->runAction(stage::Sequence::create(
                stage::DelayTime::create(delay),
                stage::CallFunc::create([node] { node->displayTileAsEnabled(); })));
        } else {
            node->displayTileAsEnabled();
        }
    }
    for (int i = left; i < pad; ++i) filler();
}

void TileBoardLayer::addDummyRow(int row) {
    for (int c = 0; c < kColumns; ++c) {
        TileNode* node = takeCell(TilePiece::dummyTile(), true);
        node->setPosition(cellPosition(c, row));
        addChild(node, 1);
    }
}

// Fills the rows the phrase did not use. One or two rows of text move down by one cell height
// (32), so text laid out in row 0 ends in row 1, and the filler rows go around it. Needs
// tilePos_.y to be the last row placed and placementHolder_ still filled.
void TileBoardLayer::repositionBoard() {
    int lastRow = static_cast<int>(tilePos_.y);
    if (lastRow > kRows - 1) {
        stage::log("TileBoardLayer: %d rows laid out as 4", lastRow + 1);
        lastRow = kRows - 1;
    }
    if (lastRow <= 1) {
        for (stage::Ref* r : *placementHolder_) {
            auto* node = static_cast<TileNode*>(r);
            node->setPositionY(node->getPositionY() - 32.0f);
        }
    }
    switch (lastRow) {
        case 0:
            addDummyRow(0);
            addDummyRow(3);
            addDummyRow(2);
            break;
        case 1:
            addDummyRow(0);
            addDummyRow(3);
            break;
        case 2:
            addDummyRow(3);
            break;
        default:
            break;
    }
}

// The n-th match waits n seconds, counted from 0, so three matches start at 0, 1 and 2 seconds and
// the call returns 3 before the later ones show. Neither path sets the tile's displayed flag;
// updateImage reads it when the cell's turn comes.
int TileBoardLayer::displayLetter(const std::string& letter, bool instant) {
    int matches = 0;
    for (stage::Ref* r : *tileNodes_) {
        auto* node = static_cast<TileNode*>(r);
        if (node->getIsCursor() || !node->getTile() || isSpace(node->getTile()->getLetter()))
            continue;
        if (!LetterRules::matches(letter, node->getTile()->getLetter())) continue;
        // Raised above its neighbours at 1, so the cell is not covered by them while it grows.
        reorderChild(node, 3);
        if (instant) {
            node->updateImage();
        } else {
            node->runAction(stage::Sequence::create(
                stage::DelayTime::create(static_cast<float>(matches)),
                stage::CallFunc::create([this, node] { displayTileNode(node); })));
        }
        ++matches;
    }
    return matches;
}

// Uses the same filter as displayLetter, so the two numbers agree. Cells already face up are
// counted too.
int TileBoardLayer::getCountOfLetter(const std::string& letter) const {
    int matches = 0;
    for (stage::Ref* r : *tileNodes_) {
        auto* node = static_cast<TileNode*>(r);
        if (node->getIsCursor() || !node->getTile() || isSpace(node->getTile()->getLetter()))
            continue;
        if (LetterRules::matches(letter, node->getTile()->getLetter())) ++matches;
    }
    return matches;
}

// The tilt and the bounce run side by side and end at rotation 0 and scale 1. The picture changes
// at once, under the animation, and the sparks are drawn above the raised cell.
void TileBoardLayer::displayTileNode(TileNode* node) {
    if (!node) return;
    node->runAction(stage::Spawn::create(stage::Sequence::create(stage::RotateTo::create(0.08f, -7),
                                                                 stage::RotateTo::create(0.16f, 7),
                                                                 stage::RotateTo::create(0.08f, 0)),
                                         stage::Sequence::create(stage::ScaleTo::create(0.1f, 1.2f),
                                                                 stage::ScaleTo::create(0.1f, 1))));
    node->updateImage();
    reorderChild(node, 3);
    if (stage::ParticleSystem* sparks = ScreenArt::particles("particle_tile_reveal.plist")) {
        sparks->setPosition(node->getPosition());
        addChild(sparks, 4);
    }
    if (onReveal_) onReveal_(node->getPosition());
    GameController::sharedGame()->playSound(kRevealSound);
}

// Leaves the displayed flag alone: letters solved without keepTyped stay face up in the normal
// colour, while typed guesses disappear.
void TileBoardLayer::resetSolveAttempt() {
    for (stage::Ref* r : *tileNodes_) {
        auto* node = static_cast<TileNode*>(r);
        if (!node->getIsSolveAttempt()) continue;
        node->setIsSolveAttempt(false);
        if (node->getTile()) node->getTile()->setIsCorrect(false);
        node->updateImage();
    }
}

// Empties the listed cells before the list lets go of them. With tileBoard_ null, a later
// refreshBoard returns at once.
void TileBoardLayer::reset() {
    for (stage::Ref* r : *tileNodes_) static_cast<TileNode*>(r)->reset();
    stage::safeRelease(tileBoard_);
    tileBoard_ = nullptr;
    tileNodes_->removeAllObjects();
    stage::safeRelease(placementHolder_);
    placementHolder_ = nullptr;
}
