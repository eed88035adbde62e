// Custom-phrase games (the guesser's quick round) and the tutorial's solve.
#include "base/Log.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "game/GameController.h"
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
#include "screen/LetterTile.h"

namespace {
constexpr std::size_t kConsonantPicks = 5;
constexpr std::size_t kAllPicks = 7;
}  // namespace

void GameController::pressedLightningKey(LetterTile* tile) {
    const std::string letter = tile->getLetterValue();
    GameScene* s = scene();
    playSound(41);
    lightningPicks_->addObject(stage::String::create(letter));
    tile->setIsHighlight(true);
    if (s) s->disableKeyboardLetter(letter);
    const std::size_t picks = lightningPicks_->count();
    if (picks <= kConsonantPicks) {
        track("game_actions", "click", "consonants", roundLabel(), "custom_game", letter, "1", "");
        if (s) {
            if (picks == kConsonantPicks) {
                s->scrollInKeyboard(2);
                s->updateMessageWithLetter(letter, true, 2);
            } else {
                s->updateMessageWithLetter(letter, false,
                                           static_cast<int>(kConsonantPicks - picks));
            }
        }
    } else if (picks <= kAllPicks) {
        track("game_actions", "click", "vowels", roundLabel(), "custom_game", letter, "1", "");
        if (s) s->updateMessageWithLetter(letter, true, static_cast<int>(kAllPicks - picks));
        if (picks == kAllPicks) {
            lastValue_ = 0;
            for (stage::Ref* item : *lightningPicks_) {
                if (auto* pick = dynamic_cast<stage::String*>(item)) checkKey(pick->getString());
            }
            if (s) s->revealLightningPicks();
        }
    }
    onGuessResult(letter, 0, false);
}

void GameController::revealEnded() {
    GameScene* s = scene();
    if (s) s->prepareBoardPicture();
    saveGameBoardImg();
    if (s) s->restoreAfterBoardPicture();
    if (tileBoard_ && !tileBoard_->isSolved()) {
        solvePuzzle();
        return;
    }
    playSound(52);
    scoreboard_->awardPointsToRoundWinner(static_cast<int>(currentRound_), true);
    currentMoveData_->setEndsRound(true);
    if (s) s->showWinParticles();
    sendMove();
    if (s)
        s->runAfterDelay(4.0f, [] {
            if (GameScene* now = SceneController::sharedController()->getGameScene())
                now->showCorrectUGCMessage();
        });
}

void GameController::sendCustomSolveAttempt() {
    GameScene* s = scene();
    if (tileBoard_ && !tileBoard_->isSolved()) {
        if (s) s->displayAnswerAndSend();
        return;
    }
    playSound(52);
    scoreboard_->awardPointsToRoundWinner(static_cast<int>(currentRound_), true);
    currentMoveData_->setEndsRound(true);
    if (s) {
        s->showWinParticles();
        if (!didWarnMemory_) s->playBusterAnimation(3);
    }
    sendMove();
    if (s)
        s->runAfterDelay(2.0f, [] {
            if (GameScene* now = SceneController::sharedController()->getGameScene())
                now->showCorrectUGCMessage();
        });
}

void GameController::pressedCustomKey(LetterTile* tile) {
    GameScene* s = scene();
    const std::string letter = tile->getLetterValue();
    if (playState_ == 10) {
        if (s) s->addLetterToHint(letter);
        return;
    }
    if (!tileBoard_ || !tileBoard_->getPhrase()) return;
    if (s && s->getHitMaxLength()) {
        playSound(56);
        return;
    }
    playSound(41);
    Phrase* phrase = tileBoard_->getPhrase();
    setPhraseAnswer(phrase, phraseAnswer(phrase) + letter);
    tileBoard_->refreshPhrase();
    if (s) s->refreshTileBoardFaceUp();
}

void GameController::startTutorialAutoSolve() {
    if (tutorialSolveStarted_) return;
    tutorialSolveStarted_ = true;
    GameScene* s = scene();
    if (s) {
        s->tryShowReminder("FTUE_Solving");
        s->scheduleTutorialSolveStep(1.0f);
    }
    track("ftue", "10_FTUE_Solving", "", "", "", "", "1", "");
}

void GameController::advanceTutorialSolveAutoSelection(float dt) {
    (void)dt;
    GameScene* s = scene();
    if (!s) return;
    const std::string letter = s->getLetterForCurrentSolvingIndex();
    if (letter.empty()) {
        s->unscheduleTutorialSolveStep();
        return;
    }
    LetterTile* key = s->getSolvingKeyForLetter(letter);
    appendSolveAttempt(key ? key->getLetterValue() : letter);
    if (key) s->solvingWithKey(key);
    s->scheduleTutorialSolveStep(0.5f);
}
