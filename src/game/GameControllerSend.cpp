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

// The tally has to run first, because it reads the guesses in currentMoveData and clearData() is
// called on that object once the send succeeds. In a tutorial the method ends after the tally, so
// the host is never contacted.
void GameController::sendMove() {
    tallyoSendMove();
    if (match_.inTutorial) return;
    SceneController* controller = SceneController::sharedController();
    if (controller->isGameSceneRunning()) scene()->hideUI();
    TOVIBridgeCpp::displaySubmittingView();
    // The spin value is set to kWheelNone before getMoveDataString() is called for the send.
    // pendingSpin keeps the old value so that the failure branch can put it back.
    const int pendingSpin = match_.currentMoveData->getLastSpinValue();
    match_.currentMoveData->setLastSpinValue(kWheelNone);
    if (!TOVIBridgeCpp::sendMoveWithData(match_.currentGameId, getMoveDataString())) {
        // The turn did not reach the host: keep it, here and in the saved copy,
        // so that nothing played or bought is lost.
        stage::log("GameController::sendMove the host did not take the move of game %lld",
                   static_cast<long long>(match_.currentGameId));
        // Restore the spin before saveGameState(); in the other order the save would run while the
        // move data still held kWheelNone.
        match_.currentMoveData->setLastSpinValue(pendingSpin);
        saveGameState();
        TOVIBridgeCpp::dismissSubmittingView();
        match_.playState = PlayStateIdle;
        return;
    }
    // Reached only once the host has taken the move. Clearing any earlier would destroy the turn
    // that the failure branch above keeps.
    match_.currentMoveData->clearData();
    TOVIBridgeCpp::resetClientGameData(match_.currentGameId);
    match_.pendingMoveSent = true;
    match_.lastValue = kWheelNone;
    match_.playState = PlayStateIdle;
    stage::log("I'm the end of GameController::sendMove");
}

// Works only for regular games that have move data. A std::exception raised while counting or
// tracking is logged and swallowed here, so failed statistics do not stop sendMove() from sending
// the turn.
void GameController::tallyoSendMove() {
    if (match_.gameType != VantorTypeRegular || !match_.currentMoveData) return;
    try {
        int letters = 0;
        for (stage::Ref* item : *match_.currentMoveData->getGuesses()) {
            // The list hands out stage::Ref pointers, so the cast yields null for an entry that is
            // not a GuessData, and that entry is skipped.
            auto* guess = dynamic_cast<GuessData*>(item);
            if (!guess || guess->getGuessType() != GuessLetter) continue;
            const std::string letter = guess->getLetter();
            // Counts guesses, not tiles: a counted letter that occurs three times in the phrase
            // still adds 1.
            if (!LetterRules::isAlpha(letter, true) && countOccurancesOfLetter(letter) > 0) {
                ++letters;
            }
        }
        if (letters > 0) {
            track("round_stats", "round_rollup", "letters_played", roundLabel(), "", "",
                  decimal(letters), "");
        }
        // The turns event goes out only when a round or the match has a winner. WinDraw is not in
        // the condition, so a draw sends none.
        WinCode code = checkWin();
        if (code == WinRound || code == WinPlayer1Won || code == WinPlayer2Won) {
            track("round_stats", "round_rollup", "turns", roundLabel(), "", "",
                  decimal(TOVIBridgeCpp::getNumberOfMovesInGame(match_.currentGameId)), "");
        }
    } catch (const std::exception&) {
        stage::log("Tallyo could not process for sendMove");
    }
}

// The id is ignored: the answer describes the match currently held in match_. WinRound falls into
// the default case, since winning a round does not end the game.
GameOverState GameController::getReadyToSendGameOverState(std::int64_t gameId) {
    (void)gameId;
    if (!scene()) return GameOverNone;
    switch (checkWin()) {
        case WinDraw:
            // Only the device that closes the match sends the draw. The move
            // that levels the totals goes out as an ordinary move with its
            // text, so that the other device replays it and the list keeps it.
            return match_.gameOverReady ? GameOverDraw : GameOverNone;
        case WinPlayer1Won:
            return GameOverPlayer1Won;
        case WinPlayer2Won:
            return GameOverPlayer2Won;
        default:
            return GameOverNone;
    }
}

void GameController::resignGame() {
    TOVIBridgeCpp::resignGame(match_.currentGameId);
    playSound(41);
}

void GameController::playAgainPressed() {
    SceneController::stopAllActions();
    if (GameScene* s = scene()) s->reset();
    TOVIBridgeCpp::rematchGame(match_.currentGameId);
}

// forceBack makes the next handleBackButton() leave the scene at once, ahead of its popup and
// layer checks. It is set before the bridge call so that it already holds if the host reacts
// during that call.
void GameController::backButtonPressedFinishedTurn() {
    match_.forceBack = true;
    TOVIBridgeCpp::backButtonPressedFinishedTurn();
}

void GameController::updateBackButtonToArrow(bool arrow) {
    match_.isBackButtonArrow = arrow;
    TOVIBridgeCpp::updateBackButtonToArrow(arrow);
}

// These conditions match the scene layers that handleBackButton() deals with before it leaves the
// game, so change the two together.
bool GameController::shouldBackButtonBeArrow() {
    if (match_.inTutorial) return false;
    GameScene* s = scene();
    if (!s) return false;
    if (s->isGiftingMenuShowing() || s->isPowerupLayerVisible()) return true;
    // A visible keyboard counts only when it fits the play state. PlayStateSolving with only
    // KeyboardPowerUp showing falls through to the checks below.
    if (s->isKeyboardNodeVisible()) {
        if (match_.playState == PlayStateBuyingVowel && s->isKeyboardVisible(KeyboardPowerUp))
            return true;
        if (match_.playState == PlayStateSolving && s->isKeyboardVisible(KeyboardSolving))
            return true;
    }
    return s->hasSpinnerLayer() || s->isCategoryMoreShowing() || s->isUGCSelectionShowing();
}

// Returns true when the press was used up without leaving the game scene. False covers leaving it,
// but also presses ignored in a tutorial or without a scene. The order of the checks sets the
// priority, and the first match ends the call.
bool GameController::handleBackButton() {
    SceneController* controller = SceneController::sharedController();
    GameScene* s = scene();
    // Tested before the isHandlingBackButton guard, so a forced exit gets through even while that
    // flag is set.
    if (match_.forceBack) {
        if (s) s->reset();
        controller->leaveGameScene();
        return false;
    }
    if (match_.isHandlingBackButton) return false;
    match_.isHandlingBackButton = true;
    if (match_.inTutorial) return false;
    if (controller->prizesSceneCanDismissPopup()) return true;
    if (s && s->canDismissPopups()) return true;
    if (controller->isPrizeSceneRunning()) {
        TOVIBridgeCpp::hideTopBarChatButton(false);
        // With a loaded game scene, only the prizes scene is popped and play resumes, so the arrow
        // is worked out again from the layers open there. Otherwise the game scene is left as
        // well.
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
        if (match_.playState == PlayStateBuyingVowel && s->isKeyboardVisible(KeyboardPowerUp)) {
            hideVowelPowerup();
            return true;
        }
        if (match_.playState == PlayStateSolving && s->isKeyboardVisible(KeyboardSolving)) {
            cancelSolveAttempt();
            return true;
        }
    }
    // The spinner swallows the press: nothing is closed, but returning true keeps the code from
    // reaching the exit below.
    if (s->hasSpinnerLayer()) return true;
    if (s->isCategoryMoreShowing()) {
        s->hideCategoryMore();
        return true;
    }
    if (s->isUGCSelectionShowing()) {
        s->hideUGCSelection(true);
        return true;
    }
    // Nothing is left to close, so the game is left. The save comes before the scene reset and
    // while currentGameId still names this game; it is skipped when it is not the user's turn.
    if (TOVIBridgeCpp::isUsersTurn(match_.currentGameId)) saveGameState();
    TOVIBridgeCpp::stopMusic();
    s->reset();
    controller->leaveGameScene();
    match_.forceBack = false;
    match_.currentGameId = 0;
    return false;
}

void GameController::pressedBackKey() {
    switch (match_.playState) {
        case PlayStateTypingCustomPhrase:
            if (match_.tileBoard && match_.tileBoard->getPhrase()) {
                Phrase* phrase = match_.tileBoard->getPhrase();
                // "Aé" takes 3 bytes in UTF-8, so the limit is 2, which falls inside the é; the
                // cut moves back to 1 and leaves "A". An empty answer skips the cut, because
                // size() - 1 would wrap around to a huge value.
                std::string answer = phraseAnswer(phrase);
                // Keys can be accented letters: drop the whole last character,
                // never half of one, so the phrase stays valid UTF-8 on the wire.
                if (!answer.empty())
                    answer = movetext::cutAtCharacterBoundary(answer, answer.size() - 1);
                setPhraseAnswer(phrase, answer);
                match_.tileBoard->refreshPhrase();
                if (GameScene* s = scene()) s->refreshTileBoardFaceUp();
            }
            break;
        case PlayStateTypingCustomHint:
            if (GameScene* s = scene()) s->deleteLetterFromHint();
            break;
        case PlayStateSolving: {
            // attempt is a local copy, so the shortened text must be written back with
            // setSolveAttempt().
            std::string attempt = match_.currentMoveData->getSolveAttempt();
            if (!attempt.empty()) {
                attempt.pop_back();
                match_.currentMoveData->setSolveAttempt(attempt);
            }
            // The scene is told after the attempt is stored, and also when there was nothing to
            // delete.
            if (GameScene* s = scene()) s->pressedBackKey();
            break;
        }
        default:
            break;
    }
}
