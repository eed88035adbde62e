#pragma once

#include <string>

#include "base/Ref.h"

typedef unsigned int TileType;

// One tile of the board: a letter, a space or a punctuation mark of the phrase.
class TilePiece : public stage::Ref {
public:
    // The letter is upper-cased byte by byte (ASCII letters only).
    static TilePiece* tileWithLetter(const std::string& letter);
    // An empty, unplayable filler that pads rows.
    static TilePiece* dummyTile();

    const std::string& getLetter() const { return letter_; }
    void setLetter(const std::string& letter) { letter_ = letter; }
    bool getIsDisplayed() const { return isDisplayed_; }
    void setIsDisplayed(bool v) { isDisplayed_ = v; }
    bool getIsPlayable() const { return isPlayable_; }
    void setIsPlayable(bool v) { isPlayable_ = v; }
    bool getIsCorrect() const { return isCorrect_; }
    void setIsCorrect(bool v) { isCorrect_ = v; }
    bool getIsVowel() const { return isVowel_; }
    void setIsVowel(bool v) { isVowel_ = v; }
    TileType getType() const { return type_; }
    void setType(TileType t) { type_ = t; }

    std::string getLetterString() const { return letter_; }

    // Two-phase creation; use the factories.
    TilePiece() = default;
    bool initWithLetter(const std::string& letter);
    bool initDummy();

private:
    std::string letter_;
    bool isDisplayed_ = false;
    bool isPlayable_ = true;
    bool isCorrect_ = false;
    bool isVowel_ = false;
    TileType type_ = 0;
};
