#pragma once
#include "base/Ref.h"

// Who won a round.
enum RoundWinner : int {
    RoundWinnerNone = 0,
    RoundWinnerCurrentUser = 1,
    RoundWinnerOpponent = 2,
};

// Both players' points in one round.
class Roundscore : public stage::Ref {
public:
    static Roundscore* score();
    bool init() { return true; }

    // Negative values subtract; sums saturate instead of overflowing.
    void addPointsToCurrentUserScore(int points);
    void addPointsToOpponentScore(int points);
    // Keeps the points as would-be points, then clears them.
    void backruptCurrentUser();
    void backruptOpponent();
    // Marks the round awarded and returns the current user's points.
    int winningPointValue();

    virtual int getCurrentUserPoints() const { return currentUserPoints_; }
    virtual void setCurrentUserPoints(int points) { currentUserPoints_ = points; }
    virtual int getOpponentPoints() const { return opponentPoints_; }
    virtual void setOpponentPoints(int points) { opponentPoints_ = points; }
    virtual int getWouldBeUserPoints() const { return wouldBeUserPoints_; }
    virtual void setWouldBeUserPoints(int points) { wouldBeUserPoints_ = points; }
    virtual int getWouldBeOpponentPoints() const { return wouldBeOpponentPoints_; }
    virtual void setWouldBeOpponentPoints(int points) { wouldBeOpponentPoints_ = points; }
    virtual RoundWinner getWinner() const { return winner_; }
    virtual void setWinner(RoundWinner winner) { winner_ = winner; }
    virtual bool getWinnerPointsAwarded() const { return winnerPointsAwarded_; }

private:
    int currentUserPoints_ = 0;
    int opponentPoints_ = 0;
    int wouldBeUserPoints_ = 0;
    int wouldBeOpponentPoints_ = 0;
    RoundWinner winner_ = RoundWinnerNone;
    bool winnerPointsAwarded_ = false;
};

namespace points {
// a + b clamped to the int range.
int saturatingAdd(int a, int b);
}  // namespace points
