#pragma once

#include <string>

#include "base/Array.h"
#include "base/Ref.h"
#include "core/Layer.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/SelectionLayer.h"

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

// Coin and points bar with the guess meter.
class CurrencyLayer : public stage::Layer {
public:
    virtual void resetGuessNode(bool animated) { (void)animated; }
    virtual void increaseMaxGuesses() {}
    virtual void guessedLetter(const std::string& letter) { (void)letter; }
    // Coins the host converted for the player (the bar shows it full).
    virtual void showCoinsGainedAnimation() {}
};
