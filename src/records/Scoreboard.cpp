/*
 * Builds the list of round scores up front and moves a finished round's points into the game
 * totals. Awarding looks up the round's Roundscore, marks it awarded, clears the loser's points
 * and adds the winner's to the matching total through the same saturating addition the rounds use.
 */
#include "records/Scoreboard.h"

#include "base/Log.h"

Scoreboard* Scoreboard::scoreboard(int rounds) {
    return stage::createWithInit(&Scoreboard::initWithRounds, rounds);
}

Scoreboard::~Scoreboard() {
    stage::safeRelease(roundScores_);
}

bool Scoreboard::initWithRounds(int rounds) {
    stage::Array* scores = stage::Array::create();
    // A round count of 0 or less leaves the list empty, so each lookup then gives none.
    for (int i = 0; i < rounds; ++i) scores->addObject(Roundscore::score());
    setRoundScores(scores);
    return true;
}

void Scoreboard::setRoundScores(stage::Array* scores) {
    // Null becomes an empty array, because the round lookup uses roundScores_ without a null
    // check.
    stage::assignRetained(roundScores_, scores ? scores : stage::Array::create());
}

void Scoreboard::addPointsToCurrentUserTotal(int points) {
    currentUserPointTotal_ = points::saturatingAdd(currentUserPointTotal_, points);
}

void Scoreboard::addPointsToOpponentTotal(int points) {
    opponentPointTotal_ = points::saturatingAdd(opponentPointTotal_, points);
}

Roundscore* Scoreboard::getRoundscoreForRoundNumber(int round) const {
    // The test for round < 1 comes first, so the cast to an unsigned size never sees a negative.
    // With three rounds, 1 maps to index 0, 3 to index 2, and 0 or 4 give none.
    if (round < 1 || static_cast<std::size_t>(round) > roundScores_->count()) return nullptr;
    return roundScores_->at<Roundscore>(static_cast<std::size_t>(round - 1));
}

void Scoreboard::awardPointsToRoundWinner(int round, bool currentUserWon) {
    Roundscore* score = getRoundscoreForRoundNumber(round);
    if (!score || score->getWinnerPointsAwarded()) {
        stage::log("awarding to already rewarded for round %d", round);
        return;
    }
    // Sets the awarded flag whichever side won, so a second call for this round stops at the check
    // above. With 300 points against 200 and a win for the current user, 300 is banked and the
    // opponent's 200 becomes 0.
    int userPoints = score->winningPointValue();
    if (currentUserWon) {
        score->setOpponentPoints(0);
        addPointsToCurrentUserTotal(userPoints);
        score->setWouldBeOpponentPoints(0);
        score->setWinner(RoundWinnerCurrentUser);
        stage::log("awarding winnercurrentplayer to %d for round %d", userPoints, round);
    } else {
        score->setCurrentUserPoints(0);
        addPointsToOpponentTotal(score->getOpponentPoints());
        score->setWouldBeUserPoints(0);
        score->setWinner(RoundWinnerOpponent);
        stage::log("awarding to otherplayer %d for round %d", userPoints, round);
    }
}
