/*
 * Builds tiles by passing an init method to createWithInit, which sets the letter and starting
 * flags.
 */
#include "game/TilePiece.h"

#include "game/LetterRules.h"

TilePiece* TilePiece::tileWithLetter(const std::string& letter) {
    return stage::createWithInit<TilePiece>(&TilePiece::initWithLetter, letter);
}

TilePiece* TilePiece::dummyTile() {
    return stage::createWithInit<TilePiece>(&TilePiece::initDummy);
}

bool TilePiece::initWithLetter(const std::string& letter) {
    letter_ = letter;
    for (char& c : letter_) {
        // Bytes outside a to z stay as they are, so multi-byte UTF-8 letters survive intact.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    isDisplayed_ = false;
    isCorrect_ = false;
    isPlayable_ = true;
    type_ = 0;
    isVowel_ = LetterRules::isAlpha(letter_, true);
    return true;
}

bool TilePiece::initDummy() {
    letter_.clear();
    isDisplayed_ = false;
    // Keeps fillers out of play.
    isPlayable_ = false;
    type_ = 0;
    return true;
}
