#pragma once
#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"
#include "content/Phrase.h"
#include "records/GuessData.h"
#include "records/PowerUpData.h"

namespace cwjson {
class Object;
}

// The kind of game a move belongs to.
enum VantorType : unsigned int {
    VantorTypeRegular = 0,
    VantorTypeCustomPhrase = 1,
};

// Everything one player did in one turn. The JSON text of a move travels to
// the other player's device and is also saved locally as the pending move, so
// its printed layout is a wire format.
class MoveData : public stage::Ref {
public:
    static MoveData* moveDataWithUserID(const std::string& userID);
    // None (after logging "parsing error!!!!!") when the text is not a move
    // this library could have written.
    static MoveData* moveDataWithJson(const std::string& json);
    ~MoveData() override;
    bool initWithUserID(std::string userID);
    bool initWithJson(const std::string& json);

    // A copy of a move read from text (every field the reader sets), sharing
    // nothing with this one: reading the same text again, without the work.
    MoveData* copyAsRead() const;
    // Pretty-printed move text. Whatever it holds, the text reads back.
    std::string toJsonString() const;
    // The text kept on this device for a turn in progress: the move text plus
    // the host's move count when the turn started (peers never see it).
    std::string toSavedJsonString(int turnMoveCount) const;
    // The move count kept in a saved text; -1 when it has none.
    static int savedTurnMoveCount(const std::string& json);
    // The shuffles bought in a turn in progress, from its saved text: peers'
    // moves leave them unread, but the turn taken up again keeps what was
    // paid for. A count that is missing or not a whole number from 0 up is 0.
    void restoreSavedCounts(const std::string& json);

    void addGuess(GuessData* guess);
    // False for custom-phrase moves; otherwise any guess, a round phrase, or a
    // landed wheel value still to play.
    bool takenAnyActions() const;
    int getSpinsTaken() const;
    // Capped by the "point_meter_length" setting (10000 when unset).
    void addToMovePoints(int points);
    // Empties the turn; userID, gameType and lastSpinValue stay.
    void clearData();

    virtual const std::string& getUserID() const { return userID_; }
    virtual void setUserID(const std::string& id) { userID_ = id; }
    virtual VantorType getGameType() const { return gameType_; }
    virtual void setGameType(VantorType type) { gameType_ = type; }
    virtual const std::string& getSolveAttempt() const { return solveAttempt_; }
    virtual void setSolveAttempt(const std::string& text) { solveAttempt_ = text; }
    virtual bool getEndsRound() const { return endsRound_; }
    virtual void setEndsRound(bool value) { endsRound_ = value; }
    // GuessData elements.
    virtual stage::Array* getGuesses() const { return guesses_; }
    virtual void setGuesses(stage::Array* guesses);
    virtual PowerUpData* getPowerUpData() const { return powerUpData_; }
    virtual void setPowerUpData(PowerUpData* data);
    virtual Phrase* getRoundPhrase() const { return roundPhrase_; }
    virtual void setRoundPhrase(Phrase* phrase);
    virtual int getShuffleCount() const { return shuffleCount_; }
    virtual void setShuffleCount(int count) { shuffleCount_ = count; }
    virtual int getUGCShuffleCount() const { return UGCShuffleCount_; }
    virtual void setUGCShuffleCount(int count) { UGCShuffleCount_ = count; }
    virtual bool getUsedUGC() const { return usedUGC_; }
    virtual void setUsedUGC(bool value) { usedUGC_ = value; }
    // stage::Integer category ids.
    virtual stage::Array* getCategoryBought() const { return categoryBought_; }
    virtual void setCategoryBought(stage::Array* ids);
    virtual int getMovePoints() const { return movePoints_; }
    virtual void setMovePoints(int points) { movePoints_ = points; }
    // -99, or any value below 1, means no wheel value is waiting.
    virtual int getLastSpinValue() const { return lastSpinValue_; }
    virtual void setLastSpinValue(int value) { lastSpinValue_ = value; }

    // Longest "answer" and "ugc_hint" a move may carry, in bytes.
    static constexpr std::size_t kMaxPhraseBytes = 80;

private:
    void resetToDefaults();
    void writeMembers(cwjson::Object& move) const;

    std::string userID_;
    VantorType gameType_ = VantorTypeRegular;
    std::string solveAttempt_;
    bool endsRound_ = false;
    stage::Array* guesses_ = nullptr;
    PowerUpData* powerUpData_ = nullptr;
    Phrase* roundPhrase_ = nullptr;
    int shuffleCount_ = 0;
    int UGCShuffleCount_ = 0;
    bool usedUGC_ = false;
    stage::Array* categoryBought_ = nullptr;
    int movePoints_ = 0;
    int lastSpinValue_ = 0;
};

namespace movetext {
// Cuts to at most maxBytes without splitting a UTF-8 sequence.
std::string cutAtCharacterBoundary(const std::string& text, std::size_t maxBytes);
// True for "" and for exactly one well-formed UTF-8 sequence.
bool isAtMostOneCharacter(const std::string& text);
// The text's first character when it starts with a well-formed one, else "".
std::string firstCharacter(const std::string& text);
// The text's first characters, at most maxCount: each well-formed UTF-8
// sequence whole, any other byte alone (so garbage still counts one a byte).
std::vector<std::string> characters(const std::string& text, std::size_t maxCount);
// The text cut after at most maxCount characters as characters() counts them.
std::string cutAtCharacters(const std::string& text, std::size_t maxCount);
}  // namespace movetext
