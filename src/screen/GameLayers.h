#pragma once

#include <string>

#include "base/Array.h"
#include "base/Ref.h"
#include "core/Layer.h"

class LetterTile;

// The layers of the game scene that the match controller talks to. The
// controller holds the rules; these only present. The header, the action bar
// and the currency bar are layers the scene places.

// Score header.
class PlayerLayer : public stage::Layer {
public:
    virtual void increaseCurrentPlayerPoints(int points) { (void)points; }
    virtual void increaseOpponentPlayerPoints(int points) { (void)points; }
    // Closes the round panel at once.
    virtual void forceHideScore() {}
    // Closes the round panel if it is open; whether it was.
    virtual bool canDismissPlayerLayer() { return false; }
    virtual void setPlayerName(const std::string& name) { (void)name; }
    virtual void setOpponentName(const std::string& name) { (void)name; }
    // The list of Roundscore records, round 1 first.
    virtual void updateRoundScores(stage::Array* roundScores) { (void)roundScores; }
};

// Action bar.
class SelectionLayer : public stage::Layer {
public:
    virtual void updateSpinLeft(int spinsLeft) { (void)spinsLeft; }
};

// Coin and points bar with the guess meter.
class CurrencyLayer : public stage::Layer {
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
    // An enabled keyboard is the one shown in the keyboard node.
    virtual void enableKeyboard(bool enabled) { (void)enabled; }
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
