#pragma once
#include <string>

#include "base/Ref.h"

// What one action inside a turn was.
enum GuessType : unsigned int {
    GuessLetter = 0,     // a letter guessed or a vowel bought
    GuessLoseTurn = 1,   // the wheel landed on lose-a-turn
    GuessBankrupt = 2,   // the wheel landed on bankrupt
    GuessEliminate = 3,  // eliminate removed this letter from the keyboard
    GuessEndTurn = 4,    // the player ended the turn
    GuessBomb = 5,       // a bomb was hidden under this letter
    GuessEducate = 6,    // the correct-tile power-up revealed this letter
};

// One action of a turn: the letter, the wheel value it was played for, and
// its kind.
class GuessData : public stage::Ref {
public:
    // Letter "" and spin value -1.
    static GuessData* GuessDataWithType(GuessType type);
    static GuessData* GuessDataWithData(const std::string& letter, int spinValue);
    static GuessData* GuessDataWithData(const std::string& letter, int spinValue, GuessType type);
    bool initWithData(std::string letter, int spinValue, GuessType type);

    virtual const std::string& getLetter() const { return letter_; }
    virtual void setLetter(const std::string& letter) { letter_ = letter; }
    virtual int getSpinValue() const { return spinValue_; }
    virtual void setSpinValue(int value) { spinValue_ = value; }
    virtual GuessType getGuessType() const { return guessType_; }
    virtual void setGuessType(GuessType type) { guessType_ = type; }

private:
    std::string letter_;
    int spinValue_ = -1;
    GuessType guessType_ = GuessLetter;
};
