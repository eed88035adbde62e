// Turn actions and scoring.
#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ProtoGlobalManager.h"
#include "game/GameController.h"
#include "game/GameControllerUtil.h"
#include "game/LetterRules.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"

using gamecontroller::decimal;
using gamecontroller::saturate;

namespace {
// Gives null when there is no scoreboard or the board returns no record for the round, so every
// caller tests the result before reading or changing points.
Roundscore* roundScore(Scoreboard* board, unsigned int round) {
    return board ? board->getRoundscoreForRoundNumber(static_cast<int>(round)) : nullptr;
}
}  // namespace

// The number shown is derived, not stored: with maxSpins 5 and timesSpin 2 it is 3. Callers
// therefore raise timesSpin first and call this afterwards, or the display lags one spin behind.
void GameController::updateSpinLeftInScene() {
    GameScene* s = scene();
    if (s && s->getSelectionLayer())
        s->getSelectionLayer()->updateSpinLeft(match_.maxSpins - match_.timesSpin);
}

void GameController::guessedLetterInScene(const std::string& letter) {
    GameScene* s = scene();
    if (s && s->getCurrencyLayer()) s->getCurrencyLayer()->guessedLetter(letter);
}

void GameController::showSpinner() {
    match_.playState = PlayStateWheelShown;
    if (GameScene* s = scene()) s->scrollInSpinner();
}

// Takes the outcome of a spin. Losing the turn and going bankrupt are settled here at once,
// including the spin count. Any other value is just stored, and pressedKey counts that spin and
// multiplies the value when a letter is played.
void GameController::updateLastValue(int value, ProtoSpinnerBlock* block) {
    stage::log("I'm in GameController::updateLastValue, coins: %d", value);
    match_.lastValue = value;
    // The flag follows the block pointer: a null block marks the value as a plain one.
    match_.lastValueIsCustom = block != nullptr;
    setLastValueCustomBlock(block);
    if (value == kWheelLoseTurn) {
        addLoseTurnMove();
        ++match_.timesSpin;
        ++match_.timesLostSpin;
        updateSpinLeftInScene();
        // No letter is played on this outcome, so the currency layer gets a fixed text in place of
        // one.
        guessedLetterInScene("XX");
        track("game_actions", "click", "wheel", roundLabel(), "", "losespin", "1", "");
    } else if (value == kWheelBankrupt) {
        // This only logs the bankrupt entry in the move; the points are cleared by the next call.
        addBankruptMove();
        bankruptCurrentPlayerGame();
        ++match_.timesSpin;
        ++match_.timesBusted;
        updateSpinLeftInScene();
        guessedLetterInScene("XX");
        updateCurrentUserRoundScoreInScene();
        track("game_actions", "click", "wheel", roundLabel(), "", "buster", "1", "");
    }
    stage::log("I'm the end of GameController::updateLastValue");
}

void GameController::resetLastValue() {
    match_.lastValue = kWheelNone;
    match_.lastValueIsCustom = false;
}

// The play state decides what a key means: a guess, a character of a solution, a bomb placement or
// custom text. In any other state the key is ignored.
void GameController::pressedKey(LetterTile* tile) {
    if (!tile) return;
    const std::string letter = tile->getLetterValue();
    GameScene* s = scene();
    switch (match_.playState) {
        case PlayStateGuessingConsonant:
        case PlayStateBuyingVowel:
        case PlayStateEducateChoosing: {
            // Custom phrase games take their own path before the board check, so nothing below,
            // such as spin counting or wheel scoring, applies to them here.
            if (match_.gameType == VantorTypeCustomPhrase) {
                pressedLightningKey(tile);
                return;
            }
            if (!match_.tileBoard) {
                stage::log("GameController::pressedKey no board for %s", letter.c_str());
                return;
            }
            // The state is copied because playState is set to idle further down, while the later
            // branches still need to know which kind of guess this was.
            const PlayState state = match_.playState;
            if (s && state != PlayStateEducateChoosing) {
                s->setKeyboardTouchEnabled(
                    state == PlayStateGuessingConsonant ? KeyboardGuessing : KeyboardPowerUp,
                    false);
            }
            // An educate pick is free: it uses no spin, and the keyboard is not switched off for
            // it above.
            if (state != PlayStateEducateChoosing) {
                ++match_.timesSpin;
                updateSpinLeftInScene();
            }
            // Passing true looks among the bombs that hurt the current user. On a hit lastValue
            // becomes 0 before the guess is recorded, so the move shows a letter worth nothing.
            bool bombed = match_.powerUpInfo && match_.powerUpInfo->hasBombOnLetter(true, letter);
            if (bombed) {
                playSound(63);
                match_.lastValue = 0;
            }
            int count = checkKey(letter);
            if (s) {
                if (s->getGuessingKeyboardLayer()) s->getGuessingKeyboardLayer()->resetHighlights();
                s->guessingWithKey(tile);
            }
            // The bomb takes precedence over a correct letter, so a bombed letter earns no points
            // even if it is on the board. Scores must be settled before onGuessResult, which can
            // award the round and send the move.
            if (bombed) {
                loseValueFromBomb(true);
            } else if (count > 0) {
                addLastValueToGame(count);
            }
            // Educate picks are recorded as their own kind of move, do not go through the win
            // check in onGuessResult and leave the play state unchanged.
            if (state == PlayStateEducateChoosing) {
                addEducateMove(letter);
            } else {
                onGuessResult(letter, match_.lastValue, count > 0);
                if (!match_.inTutorial) {
                    track("game_actions", "click",
                          state == PlayStateGuessingConsonant ? "consonants" : "vowels",
                          roundLabel(), "regular", letter, "1", "");
                }
                match_.playState = PlayStateIdle;
            }
            // Looks for a playable tile still hidden that is of the same kind as the key. After a
            // T, for example, one hidden consonant is enough to stop the search, while hidden
            // vowels do not count.
            bool keyWasVowel = LetterRules::isAlpha(letter, true);
            bool anyLeft = false;
            for (std::size_t i = 0; i < match_.tileBoard->tileCount(); ++i) {
                TilePiece* t = match_.tileBoard->tileAt(i);
                stage::log("letter: %s isplayable %d, isdisplayed %d isvowel %d",
                           t->getLetter().c_str(), t->getIsPlayable(), t->getIsDisplayed(),
                           t->getIsVowel());
                if (t->getIsPlayable() && !t->getIsDisplayed() && t->getIsVowel() == keyWasVowel) {
                    anyLeft = true;
                    break;
                }
            }
            if (!anyLeft) {
                if (!keyWasVowel) match_.noMoreConsonants = true;
                // The scene is asked for again rather than reusing s, since onGuessResult may have
                // ended the round and sent the move in between.
                if (GameScene* now = scene()) now->showNoMoreMessage(keyWasVowel);
            }
            if (GameScene* now = scene()) now->tryShowReminder("FTUE_GotLetter1");
            if (match_.inTutorial) {
                track("ftue", keyWasVowel ? "7_FTUE_GotVowel" : "4_FTUE_GotConsonant", "", "", "",
                      "", "1", "");
            }
            break;
        }
        case PlayStateSolving:
            if (match_.inTutorial) {
                // In the tutorial, keys are dropped once the automatic solve has started, and
                // before that a letter that does not fit the current solving position is dropped
                // too.
                if (match_.tutorialSolveStarted) return;
                if (s && !s->doesLetterMatchCurrentSolvingIndex(letter)) return;
            }
            // A typed solution fills the open tiles, one key each.
            if (static_cast<int>(match_.currentMoveData->getSolveAttempt().size()) >=
                match_.solveSlots) {
                stage::log("GameController::pressedKey solve is full, %s not taken",
                           letter.c_str());
                return;
            }
            // The length of this text is what the check above compares with solveSlots: with 4
            // open tiles, four one-byte keys are accepted and the fifth is refused.
            appendSolveAttempt(letter);
            if (s) s->solvingWithKey(tile);
            if (match_.inTutorial) startTutorialAutoSolve();
            break;
        case PlayStatePlacingBombs:
            placeBombOnKey(tile);
            break;
        case PlayStateTypingCustomPhrase:
        case PlayStateTypingCustomHint:
            pressedCustomKey(tile);
            break;
        default:
            break;
    }
}

// Records the guess with its value, then clears the move's last spin value because the spin is now
// used up. Only a found letter can complete the puzzle, so a miss skips the win check.
void GameController::onGuessResult(const std::string& letter, int value, bool found) {
    match_.currentMoveData->addGuess(GuessData::GuessDataWithData(letter, value));
    match_.currentMoveData->setLastSpinValue(kWheelNone);
    if (found && checkWin() != WinNone) endRoundWon();
}

// The user's action finished the round's puzzle.
void GameController::endRoundWon() {
    playSound(52);
    match_.scoreboard->awardPointsToRoundWinner(static_cast<int>(match_.currentRound), true);
    // The move must carry this mark, and gameEnded must be set, before sendMove runs below.
    match_.currentMoveData->setEndsRound(true);
    // Only regular games show the round win and send the move from here; for other types just the
    // award and the mark are made.
    if (match_.gameType == VantorTypeRegular) {
        if (GameScene* s = scene()) s->showWinRound();
        // With a maximum of 3 rounds, winning round 3 ends the game, while winning round 2 does
        // not.
        if (match_.currentRound >= static_cast<unsigned int>(GameData::getMaxRounds()))
            match_.gameEnded = true;
        sendMove();
    }
}

// Scores a found letter: 2 tiles at a wheel value of 300 add 600 to both the round score and the
// move points. Values below 1, such as the 0 left by a bomb, add nothing.
void GameController::addLastValueToGame(int count) {
    if (match_.lastValue < 1 || count <= 0) return;
    Roundscore* score = roundScore(match_.scoreboard.get(), match_.currentRound);
    // The product is formed in 64 bits and clamped, and the sum below is treated the same way, so
    // a large value stops at the int limit instead of wrapping.
    int points = saturate(static_cast<std::int64_t>(count) * match_.lastValue);
    if (score) {
        score->setCurrentUserPoints(
            saturate(static_cast<std::int64_t>(score->getCurrentUserPoints()) + points));
    }
    match_.currentMoveData->addToMovePoints(points);
}

// Changes the record only. The caller has to refresh the display through
// updateOpponentRoundScoreInScene.
void GameController::addOpponentPoints(int points) {
    Roundscore* score = roundScore(match_.scoreboard.get(), match_.currentRound);
    if (!score) return;
    score->setOpponentPoints(
        saturate(static_cast<std::int64_t>(score->getOpponentPoints()) + points));
}

// Opponent's counterpart of addLastValueToGame. The spin value is passed in, since lastValue
// belongs to the current user's spin, and the current move's points stay untouched.
void GameController::addOpponentLetterPoints(int count, int spinValue) {
    if (spinValue < 1 || count <= 0) return;
    addOpponentPoints(saturate(static_cast<std::int64_t>(count) * spinValue));
}

void GameController::bankruptCurrentPlayerGame() {
    // Points earned earlier in the same move are lost as well, so the move total restarts from 0.
    match_.currentMoveData->setMovePoints(0);
    if (Roundscore* score = roundScore(match_.scoreboard.get(), match_.currentRound))
        score->backruptCurrentUser();
    updateCurrentUserRoundScoreInScene();
}

// Unlike the current user's version this leaves currentMoveData alone, because that move holds the
// current user's points.
void GameController::bankruptOpponentGame() {
    if (Roundscore* score = roundScore(match_.scoreboard.get(), match_.currentRound))
        score->backruptOpponent();
    updateOpponentRoundScoreInScene();
}

// The loss is a global setting looked up per round: round 2 reads powerup_bomb_loss_r2. The player
// is charged that amount, or goes bankrupt if the round score cannot cover it.
void GameController::loseValueFromBomb(bool isCurrentUser) {
    char key[48];
    std::snprintf(key, sizeof key, "powerup_bomb_loss_r%u", match_.currentRound);
    int loss = ProtoGlobalManager::sharedManager()->getValueWithKey(key);
    Roundscore* score = roundScore(match_.scoreboard.get(), match_.currentRound);
    if (isCurrentUser) {
        // Keeps the score from going below zero. With a loss of 250, a score of 200 goes bankrupt,
        // 250 ends at exactly 0 and 600 becomes 350.
        if (!score || score->getCurrentUserPoints() < loss) {
            bankruptCurrentPlayerGame();
            return;
        }
        score->setCurrentUserPoints(
            saturate(static_cast<std::int64_t>(score->getCurrentUserPoints()) - loss));
        // The move records the loss as a negative amount, so its total can fall below zero even
        // though the round score cannot.
        match_.currentMoveData->addToMovePoints(saturate(-static_cast<std::int64_t>(loss)));
        updateCurrentUserRoundScoreInScene();
    } else {
        if (!score || score->getOpponentPoints() < loss) {
            bankruptOpponentGame();
            return;
        }
        score->setOpponentPoints(
            saturate(static_cast<std::int64_t>(score->getOpponentPoints()) - loss));
        updateOpponentRoundScoreInScene();
    }
}

int GameController::getCurrentUserScoreForCurrentRound() {
    Roundscore* score = roundScore(match_.scoreboard.get(), match_.currentRound);
    return score ? score->getCurrentUserPoints() : 0;
}

int GameController::getOpponentScoreForCurrentRound() {
    Roundscore* score = roundScore(match_.scoreboard.get(), match_.currentRound);
    return score ? score->getOpponentPoints() : 0;
}

void GameController::updateCurrentUserRoundScoreInScene() {
    if (GameScene* s = scene()) s->setCurrentPlayerPoints(getCurrentUserScoreForCurrentRound());
}

void GameController::updateOpponentRoundScoreInScene() {
    if (GameScene* s = scene()) s->setOpponentPoints(getOpponentScoreForCurrentRound());
}

void GameController::pushBothRoundScores() {
    updateCurrentUserRoundScoreInScene();
    updateOpponentRoundScoreInScene();
}

// Lost turns and bankrupts are stored as guess entries with a type but no letter or value, in the
// same list as real guesses.
void GameController::addLoseTurnMove() {
    match_.currentMoveData->addGuess(GuessData::GuessDataWithType(GuessLoseTurn));
}

void GameController::addBankruptMove() {
    match_.currentMoveData->addGuess(GuessData::GuessDataWithType(GuessBankrupt));
}

// Judges the current state without changing it. The order of the tests matters: custom phrase
// games first, then a finished game by points alone, and only then the board.
WinCode GameController::checkWin() {
    if (!match_.tileBoard) return WinNone;
    bool solved = match_.tileBoard->isSolved();
    if (match_.gameType == VantorTypeCustomPhrase) {
        // A custom phrase game has a result only for player 1 and only from the second move on.
        // Player 2 wins if the board is solved, otherwise player 1 does.
        if (isPlayer1() && TOVIBridgeCpp::getNumberOfMovesInGame(match_.currentGameId) > 1) {
            return solved ? WinPlayer2Won : WinPlayer1Won;
        }
        return WinNone;
    }
    int user = match_.scoreboard ? match_.scoreboard->getCurrentUserPointTotal() : 0;
    int opponent = match_.scoreboard ? match_.scoreboard->getOpponentPointTotal() : 0;
    // Here the totals decide and the board is not consulted. The result names a seat, not the
    // user: if the user is player 2 and leads 900 to 700, it is WinPlayer2Won.
    if (match_.gameOverReady) {
        bool p1 = isPlayer1();
        if (user > opponent) return p1 ? WinPlayer1Won : WinPlayer2Won;
        if (user == opponent) return WinDraw;
        return p1 ? WinPlayer2Won : WinPlayer1Won;
    }
    if (!solved) return WinNone;
    // Both endRoundWon and sendSolveAttempt set gameEnded after calling this, so a solve normally
    // reports WinRound; the totals matter only if the flag was already set.
    if (!match_.gameEnded) return WinRound;
    if (user > opponent) return WinMatchAhead;
    if (user == opponent) return WinDraw;
    return WinRound;
}

int GameController::openTileCount() const {
    return match_.tileBoard ? match_.tileBoard->openTileCount() : 0;
}

void GameController::solvePuzzleInstant(bool instant) {
    if (!match_.inTutorial)
        track("game_actions", "click", "menu", roundLabel(), "", "solve", "1", "");
    updateBackButtonToArrow(true);
    match_.playState = PlayStateSolving;
    // Fixes how many keys the solution may take, before any are typed; pressedKey refuses more.
    match_.solveSlots = openTileCount();
    GameScene* s = scene();
    if (s) s->clearMessage();
    // The board image is saved before the scene switches to solving, and cancelSolveAttemptInstant
    // drops it again.
    if (match_.gameType != VantorTypeCustomPhrase) saveGameBoardImg();
    if (s) {
        if (instant) {
            s->solvePuzzleInstant(true);
        } else {
            s->solvePuzzle();
        }
    }
}

void GameController::appendSolveAttempt(const std::string& key) {
    match_.currentMoveData->setSolveAttempt(match_.currentMoveData->getSolveAttempt() + key);
}

void GameController::cancelSolveAttemptInstant(bool instant) {
    GameScene* s = scene();
    if (match_.gameType == VantorTypeRegular) {
        if (s) s->stopSolvingSoundLoop();
        updateBackButtonToArrow(false);
    }
    setGameBoardImg(nullptr);
    // The typed text has to be emptied, or its old length would count against solveSlots in the
    // next attempt.
    match_.currentMoveData->setSolveAttempt("");
    if (s) {
        if (instant) {
            s->cancelSolveAttemptInstant(true);
        } else {
            s->cancelSolveAttempt();
        }
    }
}

// Settles a typed solution. The verdict comes from the board through checkWin, not from comparing
// the attempt text, so the board must already reflect the typed letters.
void GameController::sendSolveAttempt() {
    updateBackButtonToArrow(false);
    GameScene* s = scene();
    if (match_.inTutorial && s) s->hideReminder();
    if (s) s->stopSolvingSoundLoop();
    if (match_.gameType == VantorTypeCustomPhrase) {
        sendCustomSolveAttempt();
        return;
    }
    if (checkWin() != WinNone) {
        if (!match_.inTutorial) {
            // Measured before the round is awarded and widened before subtracting, so it cannot
            // overflow. It is negative when the solver was behind: 450 against 700 gives -250.
            std::int64_t diff = static_cast<std::int64_t>(getCurrentUserScoreForCurrentRound()) -
                                getOpponentScoreForCurrentRound();
            track("round_stats", "round_rollup", "score_difference", roundLabel(), "solver",
                  TOVIBridgeCpp::getCurrentUserIdAsStr(), decimal(diff),
                  decimal(TOVIBridgeCpp::getOpponentServerIDForGame(match_.currentGameId)));
            track("round_stats", "round_rollup", "correct_solve", roundLabel(), "", "", "1", "");
        }
        playSound(52);
        match_.scoreboard->awardPointsToRoundWinner(static_cast<int>(match_.currentRound), true);
        match_.currentMoveData->setEndsRound(true);
        // Read after the award, so that it includes what this round brought.
        match_.currentPoints = saturate(getMyPoints());
        if (s) s->showCorrectSolve();
        if (match_.currentRound >= static_cast<unsigned int>(GameData::getMaxRounds()))
            match_.gameEnded = true;
        // Tutorial solves stop here; neither a right nor a wrong one sends a move.
        if (match_.inTutorial) return;
        sendMove();
    } else {
        // A wrong solution outside the tutorial still sends the move, but it awards nothing and
        // does not mark the round as ended.
        if (s) s->showIncorrectSolve();
        playSound(57);
        if (!match_.inTutorial) {
            track("round_stats", "round_rollup", "incorrect_solve", roundLabel(), "", "", "1", "");
            sendMove();
        }
    }
}

void GameController::skipTurn() {
    if (GameScene* s = scene()) {
        s->showTheirTurnMessage();
        s->showEndTurnSummary();
    }
    // The end-turn entry must be in the move before sendMove is called, otherwise the move would
    // go out without it.
    match_.currentMoveData->addGuess(GuessData::GuessDataWithType(GuessEndTurn));
    match_.playState = PlayStateIdle;
    sendMove();
}

// The chosen value is kept twice: lastValue is what the next letter is scored with, and the copy
// in the move stands until onGuessResult clears it.
void GameController::pickedPointsForSpin(int value) {
    if (GameScene* s = scene()) s->hidePickPointsLayer();
    match_.lastValue = value;
    match_.currentMoveData->setLastSpinValue(value);
    if (GameScene* s = scene()) s->setToGuessingStateAfterGotPoints();
}

// Marks the game as ended and the bonus as played before the coins are granted, and turns the back
// button on again.
void GameController::wonBonusRound(int coins) {
    TOVIBridgeCpp::setBackButtonEnabled(true);
    match_.gameEnded = true;
    match_.playedBonus = true;
    TOVIBridgeCpp::grantBonusRoundCoins(coins);
}

void GameController::wonBonusRound(int coins, const std::string& prize) {
    TOVIBridgeCpp::setBackButtonEnabled(true);
    match_.gameEnded = true;
    match_.playedBonus = true;
    TOVIBridgeCpp::grantBonusRoundCoinsAndPrize(coins, prize);
}
