// Sending moves, ending games and the back button.
#include <exception>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "game/GameController.h"
#include "game/GameControllerUtil.h"
#include "game/LetterRules.h"
#include "game/PhraseText.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"

using gamecontroller::decimal;

void GameController::sendMove() {
    tallyoSendMove();
    if (inTutorial_) return;
    SceneController* controller = SceneController::sharedController();
    if (controller->isGameSceneRunning()) scene()->hideUI();
    TOVIBridgeCpp::displaySubmittingView();
    const int pendingSpin = currentMoveData_->getLastSpinValue();
    currentMoveData_->setLastSpinValue(kWheelNone);
    if (!TOVIBridgeCpp::sendMoveWithData(currentGameId_, getMoveDataString())) {
        // The turn did not reach the host: keep it, here and in the saved copy,
        // so that nothing played or bought is lost.
        stage::log("GameController::sendMove the host did not take the move of game %lld",
                   static_cast<long long>(currentGameId_));
        currentMoveData_->setLastSpinValue(pendingSpin);
        saveGameState();
        TOVIBridgeCpp::dismissSubmittingView();
        playState_ = PlayStateIdle;
        return;
    }
    currentMoveData_->clearData();
    TOVIBridgeCpp::resetClientGameData(currentGameId_);
    pendingMoveSent_ = true;
    lastValue_ = kWheelNone;
    playState_ = PlayStateIdle;
    stage::log("I'm the end of GameController::sendMove");
}

void GameController::tallyoSendMove() {
    if (gameType_ != VantorTypeRegular || !currentMoveData_) return;
    try {
        int letters = 0;
        for (stage::Ref* item : *currentMoveData_->getGuesses()) {
            auto* guess = dynamic_cast<GuessData*>(item);
            if (!guess || guess->getGuessType() != GuessLetter) continue;
            const std::string letter = guess->getLetter();
            if (!LetterRules::isAlpha(letter, true) && countOccurancesOfLetter(letter) > 0) {
                ++letters;
            }
        }
        if (letters > 0) {
            track("round_stats", "round_rollup", "letters_played", roundLabel(), "", "",
                  decimal(letters), "");
        }
        int code = checkWin();
        if (code == 1 || code == 4 || code == 5) {
            track("round_stats", "round_rollup", "turns", roundLabel(), "", "",
                  decimal(TOVIBridgeCpp::getNumberOfMovesInGame(currentGameId_)), "");
        }
    } catch (const std::exception&) {
        stage::log("Tallyo could not process for sendMove");
    }
}

int GameController::getReadyToSendGameOverState(std::int64_t gameId) {
    (void)gameId;
    if (!scene()) return 0;
    switch (checkWin()) {
        case 2:
            // Only the device that closes the match sends the draw. The move
            // that levels the totals goes out as an ordinary move with its
            // text, so that the other device replays it and the list keeps it.
            return gameOverReady_ ? 1 : 0;
        case 4:
            return 2;
        case 5:
            return 3;
        default:
            return 0;
    }
}

void GameController::resignGame() {
    TOVIBridgeCpp::resignGame(currentGameId_);
    playSound(41);
}

void GameController::playAgainPressed() {
    SceneController::stopAllActions();
    if (GameScene* s = scene()) s->reset();
    TOVIBridgeCpp::rematchGame(currentGameId_);
}

void GameController::backButtonPressedFinishedTurn() {
    forceBack_ = true;
    TOVIBridgeCpp::backButtonPressedFinishedTurn();
}

void GameController::updateBackButtonToArrow(bool arrow) {
    isBackButtonArrow_ = arrow;
    TOVIBridgeCpp::updateBackButtonToArrow(arrow);
}

bool GameController::shouldBackButtonBeArrow() {
    if (inTutorial_) return false;
    GameScene* s = scene();
    if (!s) return false;
    if (s->isGiftingMenuShowing() || s->isPowerupLayerVisible()) return true;
    if (s->isKeyboardNodeVisible()) {
        KeyboardLayer* vowels = s->getPowerupKeyboardLayer();
        KeyboardLayer* solving = s->getSolvingKeyboardLayer();
        if (playState_ == PlayStateBuyingVowel && vowels && vowels->isVisible()) return true;
        if (playState_ == PlayStateSolving && solving && solving->isVisible()) return true;
    }
    return s->hasSpinnerLayer() || s->isCategoryMoreShowing() || s->isUGCSelectionShowing();
}

bool GameController::handleBackButton() {
    SceneController* controller = SceneController::sharedController();
    GameScene* s = scene();
    if (forceBack_) {
        if (s) s->reset();
        controller->leaveGameScene();
        return false;
    }
    if (isHandlingBackButton_) return false;
    isHandlingBackButton_ = true;
    if (inTutorial_) return false;
    if (controller->prizesSceneCanDismissPopup()) return true;
    if (s && s->canDismissPopups()) return true;
    if (controller->isPrizeSceneRunning()) {
        TOVIBridgeCpp::hideTopBarChatButton(false);
        if (s && s->getIsLoaded()) {
            controller->popPrizesScene();
            updateBackButtonToArrow(shouldBackButtonBeArrow());
            controller->resetPrizesScene();
            return true;
        }
        if (s) s->reset();
        controller->leaveGameScene();
        controller->resetPrizesScene();
        return false;
    }
    if (!s) return false;
    if (s->isGiftingMenuShowing()) {
        s->dismissSimpleConfirmationLayer();
        s->dismissGiftingMenuLayer();
        return true;
    }
    if (s->isPowerupLayerVisible()) {
        s->dismissPowerupLayer();
        return true;
    }
    if (s->isKeyboardNodeVisible()) {
        KeyboardLayer* vowels = s->getPowerupKeyboardLayer();
        KeyboardLayer* solving = s->getSolvingKeyboardLayer();
        if (playState_ == PlayStateBuyingVowel && vowels && vowels->isVisible()) {
            hideVowelPowerup();
            return true;
        }
        if (playState_ == PlayStateSolving && solving && solving->isVisible()) {
            cancelSolveAttempt();
            return true;
        }
    }
    if (s->hasSpinnerLayer()) return true;
    if (s->isCategoryMoreShowing()) {
        s->hideCategoryMore();
        return true;
    }
    if (s->isUGCSelectionShowing()) {
        s->hideUGCSelection(true);
        return true;
    }
    if (TOVIBridgeCpp::isUsersTurn(currentGameId_)) saveGameState();
    TOVIBridgeCpp::stopMusic();
    s->reset();
    controller->leaveGameScene();
    forceBack_ = false;
    currentGameId_ = 0;
    return false;
}

void GameController::pressedBackKey() {
    switch (playState_) {
        case PlayStateTypingCustomPhrase:
            if (tileBoard_ && tileBoard_->getPhrase()) {
                Phrase* phrase = tileBoard_->getPhrase();
                std::string answer = phraseAnswer(phrase);
                // Keys can be accented letters: drop the whole last character,
                // never half of one, so the phrase stays valid UTF-8 on the wire.
                if (!answer.empty())
                    answer = moveText::cutAtCharacterBoundary(answer, answer.size() - 1);
                setPhraseAnswer(phrase, answer);
                tileBoard_->refreshPhrase();
                if (GameScene* s = scene()) s->refreshTileBoardFaceUp();
            }
            break;
        case PlayStateTypingCustomHint:
            if (GameScene* s = scene()) s->deleteLetterFromHint();
            break;
        case PlayStateSolving: {
            std::string attempt = currentMoveData_->getSolveAttempt();
            if (!attempt.empty()) {
                attempt.pop_back();
                currentMoveData_->setSolveAttempt(attempt);
            }
            if (GameScene* s = scene()) s->pressedBackKey();
            break;
        }
        default:
            break;
    }
}
