#include "screen/LetterTile.h"

LetterTile* LetterTile::letterWithValue(const std::string& letter) {
    return stage::createWithInit<LetterTile>(&LetterTile::initWithValue, letter);
}

bool LetterTile::initWithValue(const std::string& letter) {
    letterValue_ = letter;
    return true;
}

PowerLetterTile* PowerLetterTile::letterWithValue(const std::string& letter) {
    return stage::createWithInit<PowerLetterTile>(&PowerLetterTile::initPowerWithValue, letter);
}

bool PowerLetterTile::initPowerWithValue(const std::string& letter) {
    setLetterValue(letter);
    setIsPowerUp(true);
    cost_ = 0;
    return true;
}
