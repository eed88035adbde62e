/*
 * Cuts a phrase's answer into an array of letter tiles and keeps the state of the guesses on those
 * tiles. The tiles are built first; checkKey then turns up the ones a guessed letter matches, and
 * the counting and solving queries read the same playable, displayed and correct flags back.
 * Guessed letters are also kept in a dictionary apart from the tiles, so rebuilding the tiles does
 * not forget them.
 */
#include "game/TileBoard.h"

#include <typeinfo>
#include <vector>

#include "base/Log.h"
#include "base/Value.h"
#include "game/LetterRules.h"
#include "game/PhraseText.h"
#include "game/TilePiece.h"
#include "records/MoveData.h"

TileBoard* TileBoard::board() {
    return stage::createWithInit<TileBoard>(&TileBoard::init);
}

TileBoard* TileBoard::boardWithPhrase(Phrase* phrase) {
    return stage::createWithInit<TileBoard>(&TileBoard::initWithPhrase, phrase);
}

TileBoard::~TileBoard() {
    stage::safeRelease(phrase_);
    stage::safeRelease(tiles_);
    stage::safeRelease(usedLetters_);
}

// Makes only the dictionary of used letters; isSolved and isSolvedBy answer false until there is a
// tile array.
bool TileBoard::init() {
    setUsedLetters(stage::Dictionary::create());
    return true;
}

bool TileBoard::initWithPhrase(Phrase* phrase) {
    if (!usedLetters_) setUsedLetters(stage::Dictionary::create());
    stage::log("TileBoard initWithPhrase : %s", phraseAnswer(phrase).c_str());
    setTiles(stage::Array::create());
    setPhrase(phrase);
    // Must follow setPhrase, because the answer is read from phrase_.
    refreshPhrase();
    return true;
}

void TileBoard::setPhrase(Phrase* phrase) {
    stage::assignRetained(phrase_, phrase);
}
void TileBoard::setTiles(stage::Array* tiles) {
    stage::assignRetained(tiles_, tiles);
}
void TileBoard::setUsedLetters(stage::Dictionary* used) {
    stage::assignRetained(usedLetters_, used);
}

// Walks the answer byte by byte, one tile per byte, except that two bytes forming a letter
// together share a tile. In UTF-8 "é" is the bytes C3 A9: if isAlpha accepts the pair, it becomes
// one tile.
void TileBoard::cutAnswerIntoTiles(const std::string& answer, stage::Array* tiles) {
    tiles->removeAllObjects();
    for (std::size_t i = 0; i < answer.size(); ++i) {
        std::string t(1, answer[i]);
        unsigned char c = static_cast<unsigned char>(answer[i]);
        bool asciiLetter = c < 0x80 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        if (!asciiLetter && t != " " && !LetterRules::isValidSymbol(t) && i + 1 < answer.size()) {
            std::string two = answer.substr(i, 2);
            if (LetterRules::isAlpha(two, false)) {
                t = two;
                // Steps over the second byte, which would otherwise get a tile of its own.
                ++i;
            }
        }
        tiles->addObject(TilePiece::tileWithLetter(t));
    }
}

// Refills the existing array in place with new tiles, so flags set on the old ones are gone.
void TileBoard::refreshPhrase() {
    if (!tiles_) setTiles(stage::Array::create());
    cutAnswerIntoTiles(phraseAnswer(phrase_), tiles_);
}

// The dictionary serves as a set: only the key's presence counts. It must already exist here.
void TileBoard::markLetterUsed(const std::string& letter) {
    usedLetters_->setObject(stage::String::create("1"), letter);
}

bool TileBoard::isLetterUsed(const std::string& letter) const {
    return usedLetters_ && usedLetters_->objectForKey(letter) != nullptr;
}

// Compares exact strings over all tiles, playable or not, unlike the guesses, which go through
// LetterRules::matches.
bool TileBoard::phraseHasLetter(const std::string& letter) const {
    for (std::size_t i = 0; i < tileCount(); ++i) {
        if (tileAt(i)->getLetter() == letter) return true;
    }
    return false;
}

TilePiece* TileBoard::tileAt(std::size_t index) const {
    stage::Ref* item = tiles_ ? tiles_->objectAtIndex(index) : nullptr;
    // Boards hold plain tiles: those need no full cast (every rule walks the tiles).
    if (item && typeid(*item) == typeid(TilePiece)) return static_cast<TilePiece*>(item);
    // Subclasses of TilePiece are resolved here; an object of another type, or no object, gives
    // null.
    return dynamic_cast<TilePiece*>(item);
}

// The letter is marked used even when nothing matches. Tiles already turned up count again: with
// two matching playable tiles, a first call and a repeat both return 2.
int TileBoard::checkKey(const std::string& letter) {
    markLetterUsed(letter);
    int count = 0;
    for (std::size_t i = 0; i < tileCount(); ++i) {
        TilePiece* tile = tileAt(i);
        if (tile->getIsPlayable() && LetterRules::matches(letter, tile->getLetter())) {
            tile->setIsDisplayed(true);
            tile->setIsCorrect(true);
            ++count;
        }
    }
    return count;
}

int TileBoard::countOccurrences(const std::string& letter) const {
    // Only playable tiles, as checkKey reveals: a peer's guess of a symbol
    // that stands face-up on the board scores nothing on either device.
    int count = 0;
    for (std::size_t i = 0; i < tileCount(); ++i) {
        TilePiece* tile = tileAt(i);
        if (tile->getIsPlayable() && LetterRules::matches(letter, tile->getLetter())) ++count;
    }
    return count;
}

int TileBoard::playableCount() const {
    int count = 0;
    for (std::size_t i = 0; i < tileCount(); ++i) {
        if (tileAt(i)->getIsPlayable()) ++count;
    }
    return count;
}

int TileBoard::correctCount() const {
    int count = 0;
    for (std::size_t i = 0; i < tileCount(); ++i) {
        if (tileAt(i)->getIsPlayable() && tileAt(i)->getIsCorrect()) ++count;
    }
    return count;
}

// Displayed and correct are separate flags, so tiles can still be open here after markSolved.
int TileBoard::openTileCount() const {
    int count = 0;
    for (std::size_t i = 0; i < tileCount(); ++i) {
        if (tileAt(i)->getIsPlayable() && !tileAt(i)->getIsDisplayed()) ++count;
    }
    return count;
}

// Without playable tiles nothing can fail, so an existing but empty array counts as solved.
bool TileBoard::isSolved() const {
    if (!tiles_) return false;
    for (std::size_t i = 0; i < tileCount(); ++i) {
        TilePiece* tile = tileAt(i);
        if (tile->getIsPlayable() && !tile->getIsCorrect()) return false;
    }
    return true;
}

bool TileBoard::isSolvedBy(const std::string& attempt) const {
    if (!tiles_) return false;
    // Keys are characters, as the scene types them: an accented key is one.
    const std::vector<std::string> keys =
        movetext::characters(attempt, static_cast<std::size_t>(openTileCount()));
    // Advances only at open tiles. For C, A, T with A already displayed and correct, the attempt
    // "CT" compares C with key 0, skips A, and compares T with key 1.
    std::size_t key = 0;
    for (std::size_t i = 0; i < tileCount(); ++i) {
        TilePiece* tile = tileAt(i);
        if (!tile->getIsPlayable()) continue;
        if (tile->getIsDisplayed()) {
            if (!tile->getIsCorrect()) return false;
            continue;
        }
        // An attempt with too few keys fails here, before the index could run past the end.
        if (key >= keys.size()) return false;
        if (!LetterRules::matches(keys[key], tile->getLetter())) return false;
        ++key;
    }
    return true;
}

// Leaves the displayed flag alone, so unrevealed tiles stay unrevealed.
void TileBoard::markSolved() {
    for (std::size_t i = 0; i < tileCount(); ++i) {
        TilePiece* tile = tileAt(i);
        if (tile->getIsPlayable()) tile->setIsCorrect(true);
    }
}

// Takes spaces and symbols out of the guessing, so the playable counts and isSolved pass over
// them. Tiles from refreshPhrase are new and need this call again.
void TileBoard::markNonLettersDisplayed() {
    for (std::size_t i = 0; i < tileCount(); ++i) {
        TilePiece* tile = tileAt(i);
        if (!tile->getLetter().empty() && !LetterRules::isAlpha(tile->getLetter(), false)) {
            tile->setIsPlayable(false);
            tile->setIsDisplayed(true);
        }
    }
}
