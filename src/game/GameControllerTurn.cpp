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
Roundscore* roundScore(Scoreboard* board, unsigned int round) {
    return board ? board->getRoundscoreForRoundNumber(static_cast<int>(round)) : nullptr;
}
}  // namespace

void GameController::updateSpinLeftInScene() {
    GameScene* s = scene();
    if (s && s->getSelectionLayer()) s->getSelectionLayer()->updateSpinLeft(maxSpins_ - timesSpin_);
}

void GameController::guessedLetterInScene(const std::string& letter) {
    GameScene* s = scene();
    if (s && s->getCurrencyLayer()) s->getCurrencyLayer()->guessedLetter(letter);
}

void GameController::showSpinner() {
    playState_ = PlayStateWheelShown;
    if (GameScene* s = scene()) s->scrollInSpinner();
}

void GameController::updateLastValue(int value, ProtoSpinnerBlock* block) {
    stage::log("I'm in GameController::updateLastValue, coins: %d", value);
    lastValue_ = value;
    lastValueIsCustom_ = block != nullptr;
    setLastValueCustomBlock(block);
    if (value == kWheelLoseTurn) {
        addLoseTurnMove();
        ++timesSpin_;
        ++timesLostSpin_;
        updateSpinLeftInScene();
        guessedLetterInScene("XX");
        track("game_actions", "click", "wheel", roundLabel(), "", "losespin", "1", "");
    } else if (value == kWheelBankrupt) {
        addBankruptMove();
        bankruptCurrentPlayerGame();
        ++timesSpin_;
        ++timesBusted_;
        updateSpinLeftInScene();
        guessedLetterInScene("XX");
        updateCurrentUserRoundScoreInScene();
        track("game_actions", "click", "wheel", roundLabel(), "", "buster", "1", "");
    }
    stage::log("I'm the end of GameController::updateLastValue");
}

void GameController::resetLastValue() {
    lastValue_ = kWheelNone;
    lastValueIsCustom_ = false;
}

void GameController::pressedKey(LetterTile* tile) {
    if (!tile) return;
    const std::string letter = tile->getLetterValue();
    GameScene* s = scene();
    switch (playState_) {
        case PlayStateGuessingConsonant:
        case PlayStateBuyingVowel:
        case PlayStateEducateChoosing: {
            if (gameType_ == VantorTypeCustomPhrase) {
                pressedLightningKey(tile);
                return;
            }
            if (!tileBoard_) {
                stage::log("GameController::pressedKey no board for %s", letter.c_str());
                return;
            }
            const PlayState state = playState_;
            if (s) {
                KeyboardLayer* k = state == PlayStateGuessingConsonant
                                       ? s->getGuessingKeyboardLayer()
                                   : state == PlayStateBuyingVowel ? s->getPowerupKeyboardLayer()
                                                                   : nullptr;
                if (k) k->setTouchEnabled(false);
            }
            if (state != PlayStateEducateChoosing) {
                ++timesSpin_;
                updateSpinLeftInScene();
            }
            bool bombed = powerUpInfo_ && powerUpInfo_->hasBombOnLetter(true, letter);
            if (bombed) {
                playSound(63);
                lastValue_ = 0;
            }
            int count = checkKey(letter);
            if (s) {
                if (s->getGuessingKeyboardLayer()) s->getGuessingKeyboardLayer()->resetHighlights();
                s->guessingWithKey(tile);
            }
            if (bombed) {
                loseValueFromBomb(true);
            } else if (count > 0) {
                addLastValueToGame(count);
            }
            if (state == PlayStateEducateChoosing) {
                addEducateMove(letter);
            } else {
                onGuessResult(letter, lastValue_, count > 0);
                if (!inTutorial_) {
                    track("game_actions", "click",
                          state == PlayStateGuessingConsonant ? "consonants" : "vowels",
                          roundLabel(), "regular", letter, "1", "");
                }
                playState_ = PlayStateIdle;
            }
            bool keyWasVowel = LetterRules::isAlpha(letter, true);
            bool anyLeft = false;
            for (std::size_t i = 0; i < tileBoard_->tileCount(); ++i) {
                TilePiece* t = tileBoard_->tileAt(i);
                stage::log("letter: %s isplayable %d, isdisplayed %d isvowel %d",
                           t->getLetter().c_str(), t->getIsPlayable(), t->getIsDisplayed(),
                           t->getIsVowel());
                if (t->getIsPlayable() && !t->getIsDisplayed() && t->getIsVowel() == keyWasVowel) {
                    anyLeft = true;
                    break;
                }
            }
            if (!anyLeft) {
                if (!keyWasVowel) noMoreConsonants_ = true;
                if (GameScene* now = scene()) now->showNoMoreMessage(keyWasVowel);
            }
            if (GameScene* now = scene()) now->tryShowReminder("FTUE_GotLetter1");
            if (inTutorial_) {
                track("ftue", keyWasVowel ? "7_FTUE_GotVowel" : "4_FTUE_GotConsonant", "", "", "",
                      "", "1", "");
            }
            break;
        }
        case PlayStateSolving:
            if (inTutorial_) {
                if (tutorialSolveStarted_) return;
                if (s && !s->doesLetterMatchCurrentSolvingIndex(letter)) return;
            }
            // A typed solution fills the open tiles, one key each.
            if (static_cast<int>(currentMoveData_->getSolveAttempt().size()) >= solveSlots_) {
                stage::log("GameController::pressedKey solve is full, %s not taken",
                           letter.c_str());
                return;
            }
            appendSolveAttempt(letter);
            if (s) s->solvingWithKey(tile);
            if (inTutorial_) startTutorialAutoSolve();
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

void GameController::onGuessResult(const std::string& letter, int value, bool found) {
    currentMoveData_->addGuess(GuessData::GuessDataWithData(letter, value));
    currentMoveData_->setLastSpinValue(kWheelNone);
    if (found && checkWin() != 0) endRoundWon();
}

// The user's action finished the round's puzzle.
void GameController::endRoundWon() {
    playSound(52);
    scoreboard_->awardPointsToRoundWinner(static_cast<int>(currentRound_), true);
    currentMoveData_->setEndsRound(true);
    if (gameType_ == VantorTypeRegular) {
        if (GameScene* s = scene()) s->showWinRound();
        if (currentRound_ >= static_cast<unsigned int>(GameData::getMaxRounds())) gameEnded_ = true;
        sendMove();
    }
}

void GameController::addLastValueToGame(int count) {
    if (lastValue_ < 1 || count <= 0) return;
    Roundscore* score = roundScore(scoreboard_, currentRound_);
    int points = saturate(static_cast<std::int64_t>(count) * lastValue_);
    if (score) {
        score->setCurrentUserPoints(
            saturate(static_cast<std::int64_t>(score->getCurrentUserPoints()) + points));
    }
    currentMoveData_->addToMovePoints(points);
}

void GameController::addOpponentPoints(int points) {
    Roundscore* score = roundScore(scoreboard_, currentRound_);
    if (!score) return;
    score->setOpponentPoints(
        saturate(static_cast<std::int64_t>(score->getOpponentPoints()) + points));
}

void GameController::addOpponentLetterPoints(int count, int spinValue) {
    if (spinValue < 1 || count <= 0) return;
    addOpponentPoints(saturate(static_cast<std::int64_t>(count) * spinValue));
}

void GameController::bankruptCurrentPlayerGame() {
    currentMoveData_->setMovePoints(0);
    if (Roundscore* score = roundScore(scoreboard_, currentRound_)) score->backruptCurrentUser();
    updateCurrentUserRoundScoreInScene();
}

void GameController::bankruptOpponentGame() {
    if (Roundscore* score = roundScore(scoreboard_, currentRound_)) score->backruptOpponent();
    updateOpponentRoundScoreInScene();
}

void GameController::loseValueFromBomb(bool isCurrentUser) {
    char key[48];
    std::snprintf(key, sizeof key, "powerup_bomb_loss_r%u", currentRound_);
    int loss = ProtoGlobalManager::sharedManager()->getValueWithKey(key);
    Roundscore* score = roundScore(scoreboard_, currentRound_);
    if (isCurrentUser) {
        if (!score || score->getCurrentUserPoints() < loss) {
            bankruptCurrentPlayerGame();
            return;
        }
        score->setCurrentUserPoints(
            saturate(static_cast<std::int64_t>(score->getCurrentUserPoints()) - loss));
        currentMoveData_->addToMovePoints(saturate(-static_cast<std::int64_t>(loss)));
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
    Roundscore* score = roundScore(scoreboard_, currentRound_);
    return score ? score->getCurrentUserPoints() : 0;
}

int GameController::getOpponentScoreForCurrentRound() {
    Roundscore* score = roundScore(scoreboard_, currentRound_);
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

void GameController::addLoseTurnMove() {
    currentMoveData_->addGuess(GuessData::GuessDataWithType(GuessLoseTurn));
}

void GameController::addBankruptMove() {
    currentMoveData_->addGuess(GuessData::GuessDataWithType(GuessBankrupt));
}

int GameController::checkWin() {
    if (!tileBoard_) return 0;
    bool solved = tileBoard_->isSolved();
    if (gameType_ == VantorTypeCustomPhrase) {
        if (isPlayer1() && TOVIBridgeCpp::getNumberOfMovesInGame(currentGameId_) > 1) {
            return solved ? 5 : 4;
        }
        return 0;
    }
    int user = scoreboard_ ? scoreboard_->getCurrentUserPointTotal() : 0;
    int opponent = scoreboard_ ? scoreboard_->getOpponentPointTotal() : 0;
    if (gameOverReady_) {
        bool p1 = isPlayer1();
        if (user > opponent) return p1 ? 4 : 5;
        if (user == opponent) return 2;
        return p1 ? 5 : 4;
    }
    if (!solved) return 0;
    if (!gameEnded_) return 1;
    if (user > opponent) return 3;
    if (user == opponent) return 2;
    return 1;
}

int GameController::openTileCount() const {
    return tileBoard_ ? tileBoard_->openTileCount() : 0;
}

void GameController::solvePuzzleInstant(bool instant) {
    if (!inTutorial_) track("game_actions", "click", "menu", roundLabel(), "", "solve", "1", "");
    updateBackButtonToArrow(true);
    playState_ = PlayStateSolving;
    solveSlots_ = openTileCount();
    GameScene* s = scene();
    if (s) s->clearMessage();
    if (gameType_ != VantorTypeCustomPhrase) saveGameBoardImg();
    if (s) {
        if (instant) {
            s->solvePuzzleInstant(true);
        } else {
            s->solvePuzzle();
        }
    }
}

void GameController::appendSolveAttempt(const std::string& key) {
    currentMoveData_->setSolveAttempt(currentMoveData_->getSolveAttempt() + key);
}

void GameController::cancelSolveAttemptInstant(bool instant) {
    GameScene* s = scene();
    if (gameType_ == VantorTypeRegular) {
        if (s) s->stopSolvingSoundLoop();
        updateBackButtonToArrow(false);
    }
    setGameBoardImg(nullptr);
    currentMoveData_->setSolveAttempt("");
    if (s) {
        if (instant) {
            s->cancelSolveAttemptInstant(true);
        } else {
            s->cancelSolveAttempt();
        }
    }
}

void GameController::sendSolveAttempt() {
    updateBackButtonToArrow(false);
    GameScene* s = scene();
    if (inTutorial_ && s) s->hideReminder();
    if (s) s->stopSolvingSoundLoop();
    if (gameType_ == VantorTypeCustomPhrase) {
        sendCustomSolveAttempt();
        return;
    }
    if (checkWin() != 0) {
        if (!inTutorial_) {
            std::int64_t diff = static_cast<std::int64_t>(getCurrentUserScoreForCurrentRound()) -
                                getOpponentScoreForCurrentRound();
            track("round_stats", "round_rollup", "score_difference", roundLabel(), "solver",
                  TOVIBridgeCpp::getCurrentUserIdAsStr(), decimal(diff),
                  decimal(TOVIBridgeCpp::getOpponentServerIDForGame(currentGameId_)));
            track("round_stats", "round_rollup", "correct_solve", roundLabel(), "", "", "1", "");
        }
        playSound(52);
        scoreboard_->awardPointsToRoundWinner(static_cast<int>(currentRound_), true);
        currentMoveData_->setEndsRound(true);
        currentPoints_ = saturate(getMyPoints());
        if (s) s->showCorrectSolve();
        if (currentRound_ >= static_cast<unsigned int>(GameData::getMaxRounds())) gameEnded_ = true;
        if (inTutorial_) return;
        sendMove();
    } else {
        if (s) s->showIncorrectSolve();
        playSound(57);
        if (!inTutorial_) {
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
    currentMoveData_->addGuess(GuessData::GuessDataWithType(GuessEndTurn));
    playState_ = PlayStateIdle;
    sendMove();
}

void GameController::pickedPointsForSpin(int value) {
    if (GameScene* s = scene()) s->hidePickPointsLayer();
    lastValue_ = value;
    currentMoveData_->setLastSpinValue(value);
    if (GameScene* s = scene()) s->setToGuessingStateAfterGotPoints();
}

void GameController::wonBonusRound(int coins) {
    TOVIBridgeCpp::setBackButtonEnabled(true);
    gameEnded_ = true;
    playedBonus_ = true;
    TOVIBridgeCpp::grantBonusRoundCoins(coins);
}

void GameController::wonBonusRound(int coins, const std::string& prize) {
    TOVIBridgeCpp::setBackButtonEnabled(true);
    gameEnded_ = true;
    playedBonus_ = true;
    TOVIBridgeCpp::grantBonusRoundCoinsAndPrize(coins, prize);
}
