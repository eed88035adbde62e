#pragma once

#include <string>

#include "base/Ref.h"

// A key of an on-screen keyboard: it knows its letter. A vowel key of the
// power-up keyboard is a PowerLetterTile, which also carries a price.
class LetterTile : public stage::Ref {
public:
    static LetterTile* letterWithValue(const std::string& letter);
    bool initWithValue(const std::string& letter);

    const std::string& getLetterValue() const { return letterValue_; }
    void setLetterValue(const std::string& letter) { letterValue_ = letter; }
    bool getIsPowerUp() const { return isPowerUp_; }
    void setIsPowerUp(bool v) { isPowerUp_ = v; }
    bool getIsHighlight() const { return isHighlight_; }
    void setIsHighlight(bool v) { isHighlight_ = v; }
    // Marks the key as picked (the quick round of a custom-phrase game).
    void highlightTile(bool highlight) { setIsHighlight(highlight); }
    bool getHasBomb() const { return hasBomb_; }
    void setHasBomb(bool v) { hasBomb_ = v; }

private:
    std::string letterValue_;
    bool isPowerUp_ = false;
    bool isHighlight_ = false;
    bool hasBomb_ = false;
};

class PowerLetterTile : public LetterTile {
public:
    static PowerLetterTile* letterWithValue(const std::string& letter);
    bool initPowerWithValue(const std::string& letter);

    int getCost() const { return cost_; }
    void setCost(int cost) { cost_ = cost; }

private:
    int cost_ = 0;
};
