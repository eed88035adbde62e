#pragma once

#include <string>

#include "base/Array.h"
#include "base/Ref.h"

class LetterTile;

// The layers of the game scene that the match controller talks to. The
// controller holds the rules; these only present.

// Score header.
class PlayerLayer : public stage::Ref {
public:
    virtual void setPlayerName(const std::string& name) { (void)name; }
    virtual void setOpponentName(const std::string& name) { (void)name; }
    // The list of Roundscore records, round 1 first.
    virtual void updateRoundScores(stage::Array* roundScores) { (void)roundScores; }
};

// Action bar.
class SelectionLayer : public stage::Ref {
public:
    virtual void updateSpinLeft(int spinsLeft) { (void)spinsLeft; }
};

// Coin and points bar with the guess meter.
class CurrencyLayer : public stage::Ref {
public:
    virtual void resetGuessNode(bool animated) { (void)animated; }
    virtual void increaseMaxGuesses() {}
    virtual void guessedLetter(const std::string& letter) { (void)letter; }
    // Coins the host converted for the player (the bar shows it full).
    virtual void showCoinsGainedAnimation() {}
};

// One keyboard (guessing, solving, vowels, typing).
class KeyboardLayer : public stage::Ref {
public:
    virtual void resetHighlights() {}
    virtual void setTouchEnabled(bool enabled) { (void)enabled; }
    virtual void disableLetterTilesNotInString(const std::string& text) { (void)text; }
    virtual bool isVisible() const { return false; }
    // The key that types `letter`; an accented letter finds its base letter's
    // key. None when the keyboard has no such key.
    virtual LetterTile* getLetterTileByChar(const std::string& letter) {
        (void)letter;
        return nullptr;
    }
    // The press feedback: scale to (1.05, 0.95), to (0.95, 1.05) and back to
    // (1, 1), 0.1 s each.
    virtual void squashKey(LetterTile* key) { (void)key; }
};
