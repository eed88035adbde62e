// Rebuilding a match from its moves and handing over after the replay.
#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "game/BoardRows.h"
#include "game/GameController.h"
#include "game/GameControllerUtil.h"
#include "game/PhraseText.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"

using gamecontroller::saturate;

namespace {

constexpr float kClosingMoveDelay = 2.0f;

struct ReadMove {
    stage::RefPtr<MoveData> move;
    int index;  // position in the host's list
};

MoveData* readMoveAt(std::int64_t gameId, int index) {
    std::string text = TOVIBridgeCpp::getDataForMoveInGame(gameId, index);
    // No move here; closing entries (a draw, a game over, a resignation the
    // host lists) carry no move text either.
    if (text == "(null)" || text.empty()) return nullptr;
    MoveData* move = MoveData::moveDataWithJson(text);
    if (!move) {
        stage::log("GameController::replayMoves skipped the unreadable move %d", index);
        return nullptr;
    }
    if (move->getGameType() > VantorTypeCustomPhrase) {
        stage::log("GameController::replayMoves skipped move %d of unknown game type %u", index,
                   move->getGameType());
        return nullptr;
    }
    // A custom phrase the board view cannot hold would be a round nobody can
    // solve; this library never writes one (typing stops when the rows are
    // full), so it is a move from elsewhere.
    if (move->getGameType() == VantorTypeCustomPhrase && move->getRoundPhrase()) {
        stage::RefPtr<TileBoard> board(TileBoard::boardWithPhrase(move->getRoundPhrase()));
        const int rows = BoardRows::rowsNeeded(board.get());
        if (rows > BoardRows::kRows) {
            stage::log(
                "GameController::replayMoves skipped move %d: its custom phrase needs %d rows of "
                "%d",
                index, rows, BoardRows::kRows);
            return nullptr;
        }
    }
    return move;
}

// Bombs paid for in a restored turn but not yet placed are placed now.
void resumePlacingBombs(GameController* gc) {
    MoveData* pending = gc->getCurrentMoveData();
    int owed = pending->getPowerUpData()->getPowerUpsCountForType(PowerUpBomb) *
               gamecontroller::kBombsPerPowerUp;
    for (stage::Ref* item : *pending->getGuesses()) {
        auto* guess = dynamic_cast<GuessData*>(item);
        if (guess && guess->getGuessType() == GuessBomb) --owed;
    }
    if (owed <= 0) return;
    gc->setBombsSet(std::max(0, gamecontroller::kBombsPerPowerUp - owed));
    gc->setPlayState(PlayStatePlacingBombs);
    if (GameScene* s = SceneController::sharedController()->getGameScene()) s->startPlacingBombs();
}

}  // namespace

PowerUps* GameController::powerUpDataToPowerUps(PowerUpData* data) {
    PowerUps* powerUps = PowerUps::powerups();
    if (!data) return powerUps;
    for (stage::Ref* item : *data->getPowerUps()) {
        if (auto* code = dynamic_cast<stage::Integer*>(item)) {
            powerUps->addPowerUp(static_cast<unsigned int>(code->getValue()));
        }
    }
    return powerUps;
}

bool GameController::isMoveFromCurrentUser(MoveData* move, std::int64_t gameId, int index) {
    // The mover's id as the host recorded it; the move's own text is written by
    // the other device and only used when the host cannot say.
    std::int64_t mover = index >= 0 ? TOVIBridgeCpp::getHostUserIdForMoveInGame(gameId, index) : -1;
    if (mover >= 0) return mover == TOVIBridgeCpp::getCurrentUserId();
    return move->getUserID() == TOVIBridgeCpp::getCurrentUserIdAsStr();
}

void GameController::startBoardForCurrentRound() {
    setTileBoard(getBoardFromGameData(static_cast<int>(match_.currentRound)));
    // Bombs belong to the round they were placed in.
    match_.powerUpInfo->reset();
    match_.powerUpInfo->getOpponentBombTiles()->removeAllObjects();
    if (GameScene* s = scene()) {
        s->loadWithBoard(match_.tileBoard.get());
        s->resetKeyboard();
    }
}

void GameController::replayMoves(std::int64_t gameId, bool replayLastMove) {
    replayMovesSkipping(gameId, replayLastMove, {});
}

void GameController::replayMovesSkipping(std::int64_t gameId, bool replayLastMove,
                                         std::vector<int> skipped) {
    int n = match_.inTutorial ? 0 : TOVIBridgeCpp::getNumberOfMovesInGame(gameId);
    const bool hostFailed = n < 0;
    if (hostFailed) {
        stage::log("GameController::replayMoves the host could not count the moves of game %lld",
                   static_cast<long long>(gameId));
        n = 0;
    }
    const int maxRounds = GameData::getMaxRounds();
    GameScene* s = scene();

    const bool pendingActions = !match_.inTutorial && match_.currentMoveData->takenAnyActions();
    stage::RefPtr<Phrase> pendingPhrase(pendingActions ? match_.currentMoveData->getRoundPhrase()
                                                       : nullptr);

    // An ended game's closing entries hold no move text and are skipped with
    // every other entry that holds none, so the rebuild ends on the last move
    // really played: the final board and scores, however the match ended.

    match_.gameData->getRounds()->removeAllObjects();
    match_.currentRound = 1;
    if (s) s->setRoundNumber(1);
    setScoreboard(Scoreboard::scoreboard(maxRounds));
    setPowerUps(powerUpDataToPowerUps(match_.currentMoveData->getPowerUpData()));
    setPowerUpInfo(PowerUpInfo::info());
    setTileBoard(nullptr);

    if (hostFailed) {
        // Nothing can be rebuilt and no turn is offered.
        if (s) s->showSummaryWithType(SummaryTurnEnded);
        return;
    }

    std::vector<ReadMove> moves;
    for (int index = 0; index < n; ++index) {
        if (std::find(skipped.begin(), skipped.end(), index) != skipped.end()) continue;
        MoveData* move = readMoveAt(gameId, index);
        if (!move) continue;
        if (move->getGameType() != match_.gameType) {
            match_.gameType = move->getGameType();
            match_.currentMoveData->setGameType(match_.gameType);
            TOVIBridgeCpp::updateTitleImageAsCustomGame(false);
        }
        moves.push_back({stage::RefPtr<MoveData>(move), index});
    }

    if (moves.empty() && !pendingActions) {
        if (TOVIBridgeCpp::resignedUserInGame(gameId) <= 0 && match_.isUsersTurn) {
            if (s) s->showCategorySelection();
            match_.isNewRound = true;
        } else if (s) {
            s->showSummaryWithType(SummaryTurnEnded);
        }
        return;
    }

    int j = 1;
    // A phrase starts a round only once the round before has ended (or as the
    // first); this library never writes one mid-round, and a peer's move that
    // does is played on the board it was played on, on both devices alike.
    auto roundStarted = [&] {
        return match_.gameData->getRounds()->count() >= static_cast<std::size_t>(j);
    };
    auto roundPhraseOf = [&](MoveData* move, int index) -> Phrase* {
        Phrase* phrase = move->getRoundPhrase();
        if (!phrase || !roundStarted()) return phrase;
        stage::log(
            "GameController::replayMoves ignored the phrase of move %d: round %d has not ended",
            index, j);
        return nullptr;
    };
    // Nor does it write a move for a round that has no phrase yet (after the
    // round before ended): there is no board to play it on.
    auto roundless = [&](MoveData* move, int index) {
        if (move->getRoundPhrase() || roundStarted()) return false;
        stage::log("GameController::replayMoves skipped move %d: round %d has no phrase", index, j);
        return true;
    };
    for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
        MoveData* move = moves[i].move.get();
        if (roundless(move, moves[i].index)) continue;
        if (Phrase* phrase = roundPhraseOf(move, moves[i].index)) {
            RoundData* round = RoundData::data();
            round->setPhrase(phrase);
            match_.gameData->getRounds()->addObject(round);
            startBoardForCurrentRound();
        }
        bool mine = isMoveFromCurrentUser(move, gameId, moves[i].index);
        bool ends = roundEndedBy(move, updateMoveDataGuesses(move, mine), moves[i].index);
        match_.maxSpins = 3;
        if (j < maxRounds && ends) {
            match_.scoreboard->awardPointsToRoundWinner(j, mine);
            ++j;
            match_.currentRound = static_cast<unsigned int>(j);
            pushBothRoundScores();
        } else if (s) {
            s->resetSolveAttempt();
        }
    }

    if (s) s->setRoundNumber(static_cast<int>(match_.currentRound));
    if (match_.gameType == VantorTypeCustomPhrase) {
        // The quick round starts again from its first pick: a solve typed
        // before leaving goes too, or it would fill the new solve's slots.
        match_.currentMoveData->getGuesses()->removeAllObjects();
        match_.currentMoveData->setSolveAttempt("");
    }

    bool replayingOnScreen = false;
    bool lastEndsRound = false;
    match_.replayFinishesBoard = false;
    MoveData* last = moves.empty() ? nullptr : moves.back().move.get();
    if (last && roundless(last, moves.back().index)) {
        // Rebuilt without it, so the move before is the last, as when the
        // last entry is unreadable.
        skipped.push_back(moves.back().index);
        replayMovesSkipping(gameId, replayLastMove, std::move(skipped));
        return;
    }
    if (last) {
        if (Phrase* phrase = roundPhraseOf(last, moves.back().index)) {
            RoundData* round = RoundData::data();
            round->setPhrase(phrase);
            match_.gameData->getRounds()->addObject(round);
            startBoardForCurrentRound();
        }
        bool mine = isMoveFromCurrentUser(last, gameId, moves.back().index);
        match_.isCurrentUserReplay = mine;
        if (pendingActions || !replayLastMove) {
            stage::log(
                "GameController::replayMoves found current client data, not replaying last move");
            lastEndsRound =
                roundEndedBy(last, updateMoveDataGuesses(last, mine), moves.back().index);
            match_.maxSpins = 3;
            // The round's end is the board's, whatever the scene made of the keys.
            if (lastEndsRound && match_.tileBoard) match_.tileBoard->markSolved();
            // A wrong attempt's typed letters go, as after every earlier move;
            // otherwise they would unmark tiles the pending move reveals next.
            if (!lastEndsRound && s) s->resetSolveAttempt();
        } else {
            if (match_.gameType == VantorTypeCustomPhrase && !isPlayer1()) {
                if (s) s->showUGCSummaryWithType(CustomSummaryPhraseFromOpponent);
                return;
            }
            for (stage::Ref* item : *last->getGuesses()) {
                auto* guess = dynamic_cast<GuessData*>(item);
                if (guess && (guess->getGuessType() == GuessLetter ||
                              guess->getGuessType() == GuessEducate)) {
                    checkKey(guess->getLetter());
                }
            }
            // The scene types the attempt key by key: one character per open
            // tile at most, never part of a peer's multi-byte character.
            std::size_t open = static_cast<std::size_t>(openTileCount());
            last->setSolveAttempt(movetext::cutAtCharacters(last->getSolveAttempt(), open));
            // Judged now, before the scene shows the keys; the hand-over acts on it.
            match_.replayFinishesBoard = roundEndedBy(
                last, match_.tileBoard && match_.tileBoard->isSolvedBy(last->getSolveAttempt()),
                moves.back().index);
            lastEndsRound = match_.replayFinishesBoard;
            match_.playState = PlayStateReplaying;
            replayingOnScreen = true;
            if (s) s->loadSummaryWithReplay(last);
        }
    }

    // The user already chose the next round's phrase (or the first one).
    if (pendingActions && pendingPhrase && (!last || lastEndsRound)) {
        // The round the last move finished is awarded before its board goes.
        if (last) {
            match_.scoreboard->awardPointsToRoundWinner(static_cast<int>(match_.currentRound),
                                                        match_.isCurrentUserReplay);
        }
        RoundData* round = RoundData::data();
        round->setPhrase(pendingPhrase.get());
        match_.gameData->getRounds()->addObject(round);
        if (last && match_.currentRound < static_cast<unsigned int>(maxRounds))
            ++match_.currentRound;
        startBoardForCurrentRound();
        if (s) s->setRoundNumber(static_cast<int>(match_.currentRound));
        pushBothRoundScores();
    }

    if (s && s->getPlayerLayer())
        s->getPlayerLayer()->updateRoundScores(match_.scoreboard->getRoundScores());

    if (pendingActions) {
        if (match_.gameType == VantorTypeRegular) {
            bool mine =
                match_.currentMoveData->getUserID() == TOVIBridgeCpp::getCurrentUserIdAsStr();
            // Applying the pending move must not append to it while it is read.
            stage::RefPtr<MoveData> copy(match_.currentMoveData);
            updateMoveDataGuesses(copy.get(), mine);
        }
        if (s) s->endReplay();
    } else if (!replayingOnScreen && s) {
        s->endReplay();
    }
}

void GameController::updateMoveData(MoveData* move, bool isCurrentUser) {
    if (!move) return;
    updateMoveDataGuesses(move, isCurrentUser);
}

bool GameController::roundEndedBy(MoveData* move, bool boardFinished, int index) {
    // A custom-phrase round ends as its own rules say.
    if (move->getGameType() != VantorTypeRegular) return move->getEndsRound();
    if (move->getEndsRound() && !boardFinished) {
        stage::log(
            "GameController::replayMoves move %d claims a round end on an unsolved board; the "
            "round goes on",
            index);
    }
    return boardFinished;
}

bool GameController::updateMoveDataGuesses(MoveData* move, bool isCurrentUser) {
    GameScene* s = scene();
    // Applying a move must not change it while it is read (the pending move
    // records what is applied to it).
    stage::RefPtr<MoveData> keep(move);
    stage::RefPtr<stage::Array> guesses(stage::Array::createWithArray(move->getGuesses()));
    const std::string solveAttempt = move->getSolveAttempt();
    for (stage::Ref* item : *guesses) {
        auto* guess = dynamic_cast<GuessData*>(item);
        if (!guess) continue;
        const std::string letter = guess->getLetter();
        const int spinValue = guess->getSpinValue();
        switch (guess->getGuessType()) {
            case GuessLetter:
            case GuessEducate: {
                int count = checkKey(letter);
                bool bombed = match_.powerUpInfo->hasBombOnLetter(isCurrentUser, letter);
                if (s) {
                    s->displayLetterOnBoard(letter, true);
                    s->disableKeyboardLetter(letter);
                }
                if (isCurrentUser) {
                    if (bombed) {
                        loseValueFromBomb(true);
                    } else {
                        // The recorded value only, without the wheel's side effects.
                        match_.lastValue = spinValue;
                        addLastValueToGame(count);
                    }
                    updateCurrentUserRoundScoreInScene();
                } else {
                    if (bombed) {
                        loseValueFromBomb(false);
                    } else {
                        addOpponentLetterPoints(count, spinValue);
                    }
                    updateOpponentRoundScoreInScene();
                }
                break;
            }
            case GuessBankrupt:
                if (isCurrentUser) {
                    bankruptCurrentPlayerGame();
                } else {
                    bankruptOpponentGame();
                }
                break;
            case GuessEliminate:
                if (isCurrentUser && s) s->disableKeyboardLetter(letter);
                break;
            case GuessBomb:
                if (isCurrentUser) {
                    match_.powerUpInfo->addOpponentBombTile(letter);
                    if (s) s->setBombOnLetter(letter);
                } else {
                    match_.powerUpInfo->addBombTile(letter);
                }
                break;
            case GuessLoseTurn:
            case GuessEndTurn:
                break;
            default:
                stage::log("GameController::updateMoveData skipped a guess of unknown type %u",
                           guess->getGuessType());
                break;
        }
    }
    // Judged on the board by the letter rules before the scene types the keys.
    const bool finished = match_.tileBoard && match_.tileBoard->isSolvedBy(solveAttempt);
    if (!solveAttempt.empty() && s) {
        // One character per open tile; the rest cannot be shown.
        for (const std::string& key :
             movetext::characters(solveAttempt, static_cast<std::size_t>(openTileCount())))
            s->replaySolveWithKey(key);
    }
    return finished;
}

void GameController::skipReplay() {
    SceneController::stopAllActions();
    if (GameScene* s = scene()) s->skipReplay();
    replayMoves(match_.currentGameId, false);
}

void GameController::onReplayedEnded() {
    const unsigned int r = match_.currentRound;
    const unsigned int maxRounds = static_cast<unsigned int>(GameData::getMaxRounds());
    match_.currentMoveData->setMovePoints(0);
    // The replayed move's round end is the board's, whatever the scene made
    // of its keys.
    if (match_.replayFinishesBoard && match_.tileBoard) match_.tileBoard->markSolved();
    match_.replayFinishesBoard = false;
    GameScene* s = scene();
    const bool sending =
        !match_.inTutorial && TOVIBridgeCpp::getIsSendingMove(match_.currentGameId);

    if (match_.gameType == VantorTypeCustomPhrase && match_.isUsersTurn && !match_.gameEnded) {
        if (isPlayer1()) {
            sendMove();
            if (s) s->finishLightningMessage();
        } else {
            match_.lightningPicks->removeAllObjects();
            match_.playState = PlayStateGuessingConsonant;
            if (s) s->startLightningRound();
        }
        return;
    }

    if (!match_.isUsersTurn || match_.gameEnded || sending) {
        if (checkWin() != WinNone) {
            match_.scoreboard->awardPointsToRoundWinner(static_cast<int>(r),
                                                        match_.isCurrentUserReplay);
            match_.currentRound = std::min(r + 1, maxRounds);
        }
        if (s) {
            if (match_.gameType == VantorTypeRegular) {
                s->showSummaryWithType(SummaryTurnEnded);
            } else {
                s->showUGCSummaryWithType(match_.gameEnded ? CustomSummaryGameOver
                                                           : CustomSummaryTheirMove);
            }
        }
        return;
    }

    WinCode c = checkWin();
    if (c != WinNone && !match_.inTutorial && match_.currentMoveData->takenAnyActions() &&
        match_.currentMoveData->getEndsRound()) {
        // The restored turn is the user's own finished round whose send did
        // not reach the host: the round is the user's, and the move goes again.
        endRoundWon();
    } else if (c != WinNone) {
        match_.scoreboard->awardPointsToRoundWinner(static_cast<int>(r),
                                                    match_.isCurrentUserReplay);
        if (r >= maxRounds) {
            match_.gameEnded = true;
            match_.gameOverReady = true;
            // This move closes the match.
            if (s) {
                s->runAfterDelay(kClosingMoveDelay,
                                 [] { GameController::sharedGame()->sendMove(); });
            }
        } else {
            match_.currentRound = std::min(r + 1, maxRounds);
        }
        if (match_.gameType == VantorTypeRegular && s) {
            if (match_.isCurrentUserReplay) {
                s->showWinRound();
                pushBothRoundScores();
            } else {
                s->continueAfterReplay(true);
            }
        }
    } else {
        if (s) s->resetSolveAttempt();
        bool restoring = !match_.inTutorial && match_.currentMoveData->takenAnyActions();
        // The turn resumes outside solving: a solution typed but never
        // confirmed goes with the scene's, or a new solve would start after it.
        if (restoring) match_.currentMoveData->setSolveAttempt("");
        if (s && s->getCurrencyLayer()) s->getCurrencyLayer()->resetGuessNode(true);
        if (Roundscore* score =
                match_.scoreboard->getRoundscoreForRoundNumber(static_cast<int>(r))) {
            score->setWouldBeUserPoints(score->getCurrentUserPoints());
        }
        // Power-ups bought this turn count even when nothing else was played.
        PowerUpData* bought = match_.currentMoveData->getPowerUpData();
        const bool anyBought = !match_.inTutorial && bought->getPowerUps()->count() > 0;
        if (restoring || anyBought) {
            int spinAgains = bought->getPowerUpsCountForType(PowerUpSpinAgain);
            for (int i = 0; i < spinAgains; ++i) {
                ++match_.maxSpins;
                updateSpinLeftInScene();
                if (s && s->getCurrencyLayer()) s->getCurrencyLayer()->increaseMaxGuesses();
            }
        }
        if (restoring) {
            for (stage::Ref* item : *match_.currentMoveData->getGuesses()) {
                auto* guess = dynamic_cast<GuessData*>(item);
                if (!guess) continue;
                if (guess->getGuessType() == GuessLetter) {
                    if (s) s->updateGuessedLetter(guess->getLetter());
                } else if (guess->getGuessType() == GuessLoseTurn ||
                           guess->getGuessType() == GuessBankrupt) {
                    ++match_.timesSpin;
                    updateSpinLeftInScene();
                    guessedLetterInScene("XX");
                }
            }
        }
        if (s) s->continueAfterReplay(false);
        if (anyBought) resumePlacingBombs(this);
    }
    match_.lastValue = kWheelNone;
    match_.timesBusted = 0;
    match_.timesLostSpin = 0;
}
