/*
 * Tracks both players' points for one round, with additions clamped to the int range, and records
 * when the round's points have been handed out.
 */
#include "records/Roundscore.h"

#include <cstdint>
#include <limits>

int points::saturatingAdd(int a, int b) {
    // Summed in 64 bits because int overflow is undefined behaviour: 2147483647 + 1 stays
    // 2147483647.
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

Roundscore* Roundscore::score() {
    return stage::createWithInit(&Roundscore::init);
}

void Roundscore::addPointsToCurrentUserScore(int points) {
    currentUserPoints_ = points::saturatingAdd(currentUserPoints_, points);
}

void Roundscore::addPointsToOpponentScore(int points) {
    opponentPoints_ = points::saturatingAdd(opponentPoints_, points);
}

void Roundscore::backruptCurrentUser() {
    // Saved before the reset, or the would-be points would come out as 0.
    wouldBeUserPoints_ = currentUserPoints_;
    currentUserPoints_ = 0;
}

void Roundscore::backruptOpponent() {
    opponentPoints_ = 0;
}

int Roundscore::winningPointValue() {
    // The flag has no setter, so this call is the one way to mark the round awarded.
    winnerPointsAwarded_ = true;
    return currentUserPoints_;
}
