#pragma once

#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"

class Phrase;
class TilePiece;

// The board of one round: the phrase cut into tiles, and the letters played.
class TileBoard : public stage::Ref {
public:
    // An empty board: no tile list, no letters played.
    static TileBoard* board();
    static TileBoard* boardWithPhrase(Phrase* phrase);
    ~TileBoard() override;

    bool initWithPhrase(Phrase* phrase);
    // Cuts the phrase's answer into tiles again (also while a custom phrase is
    // being typed).
    void refreshPhrase();

    Phrase* getPhrase() const { return phrase_; }
    void setPhrase(Phrase* phrase);
    stage::Array* getTiles() const { return tiles_; }
    void setTiles(stage::Array* tiles);
    stage::Dictionary* getUsedLetters() const { return usedLetters_; }
    void setUsedLetters(stage::Dictionary* used);

    void markLetterUsed(const std::string& letter);
    bool isLetterUsed(const std::string& letter) const;
    // Exact text only; alternates are not considered.
    bool phraseHasLetter(const std::string& letter) const;

    // Reveals every playable tile matching the letter or its alternates, marks
    // the letter used; returns how many tiles it revealed.
    int checkKey(const std::string& letter);
    // Tiles (playable or not) matching the letter or its alternates.
    int countOccurrences(const std::string& letter) const;

    std::size_t tileCount() const { return tiles_ ? tiles_->count() : 0; }
    TilePiece* tileAt(std::size_t index) const;
    int playableCount() const;
    int correctCount() const;
    // Playable tiles not yet shown: the ones a typed solution fills.
    int openTileCount() const;
    // Every playable tile found (false without tiles).
    bool isSolved() const;
    // Whether the typed solution finds every open tile: its keys, one byte per
    // open tile in board order, each matching the tile by the letter rules.
    // With no open tile left, any attempt does (false without tiles).
    bool isSolvedBy(const std::string& attempt) const;
    // Marks every playable tile found.
    void markSolved();
    // Lays tiles out as the board view does: spaces and punctuation are shown
    // and not played.
    void markNonLettersDisplayed();

    // The cutting rule, exposed for boards built from plain text.
    static void cutAnswerIntoTiles(const std::string& answer, stage::Array* tiles);

    // Two-phase creation; use the factories.
    TileBoard() = default;
    bool init();

private:
    Phrase* phrase_ = nullptr;
    stage::Array* tiles_ = nullptr;
    stage::Dictionary* usedLetters_ = nullptr;
};
