#pragma once
#include "base/Array.h"
#include "base/Ref.h"
#include "records/Roundscore.h"

// The match score: one Roundscore per round and the two game totals.
class Scoreboard : public stage::Ref {
public:
    static Scoreboard* scoreboard(int rounds);
    ~Scoreboard() override;
    bool initWithRounds(int rounds);

    void addPointsToCurrentUserTotal(int points);
    void addPointsToOpponentTotal(int points);
    // Round numbers count from 1; none outside the list.
    Roundscore* getRoundscoreForRoundNumber(int round) const;
    // Banks the round's points for its winner; a round is awarded at most once.
    void awardPointsToRoundWinner(int round, bool currentUserWon);

    virtual int getCurrentUserPointTotal() const { return currentUserPointTotal_; }
    virtual int getOpponentPointTotal() const { return opponentPointTotal_; }
    virtual stage::Array* getRoundScores() const { return roundScores_; }
    virtual void setRoundScores(stage::Array* scores);

private:
    int currentUserPointTotal_ = 0;
    int opponentPointTotal_ = 0;
    stage::Array* roundScores_ = nullptr;
};
