// Rebuilding a match from its moves and handing over after the replay.
#include <algorithm>
#include <memory>
#include <utility>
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

// The rebuild of one game on one device up to the moves before its last: an
// opening of the same game whose list starts with the same entries continues
// from here and applies only the entries after them. Built only for scenes
// that take it (see GameScene::takesCarriedRebuild).
struct CarriedRebuild {
    struct Entry {
        std::string text;
        long long mover;
    };
    std::int64_t gameId = 0;
    long long userId = 0;
    // What the rebuild started from besides the list.
    VantorType startType = VantorTypeRegular;
    int startMovePoints = 0;
    // The host's entries covered, and what reading and applying them logged,
    // logged again by each opening that continues (as a full rebuild would).
    std::vector<Entry> entries;
    // The host's revision of its list when they were read (-1: none); while
    // it answers the same, they need not be compared again.
    long long hostRevision = -1;
    std::vector<stage::LogLine> readLogs;
    std::vector<stage::LogLine> applyLogs;
    VantorType typeAfterRead = VantorTypeRegular;
    int typeChanges = 0;
    // The state the entries left.
    std::vector<stage::RefPtr<Phrase>> phrases;
    unsigned int currentRound = 1;
    int round = 1;
    stage::RefPtr<Scoreboard> scoreboard;
    stage::RefPtr<PowerUpInfo> powerUpInfo;
    stage::RefPtr<TileBoard> tileBoard;
    int maxSpins = 3;
    int lastValue = kWheelNone;
    int movePoints = 0;
};

// Moves read from their texts lately, unchanged since (each opening gets
// its own copy).
struct ReadMoveCache {
    static constexpr std::size_t kKept = 8;
    std::vector<std::pair<std::string, stage::RefPtr<MoveData>>> moves;  // oldest first

    MoveData* find(const std::string& text) const {
        for (const auto& kept : moves) {
            if (kept.first == text) return kept.second.get();
        }
        return nullptr;
    }
    void keep(const std::string& text, MoveData* move) {
        if (moves.size() >= kKept) moves.erase(moves.begin());
        moves.emplace_back(text, stage::RefPtr<MoveData>(move));
    }
};

using gamecontroller::saturate;

namespace {

constexpr float kClosingMoveDelay = 2.0f;

struct ReadMove {
    stage::RefPtr<MoveData> move;
    int index;  // position in the host's list
};

MoveData* takenMove(MoveData* move, int index);

MoveData* readMoveText(const std::string& text, int index) {
    // No move here; closing entries (a draw, a game over, a resignation the
    // host lists) carry no move text either.
    if (text == "(null)" || text.empty()) return nullptr;
    MoveData* move = MoveData::moveDataWithJson(text);
    if (!move) {
        stage::log("GameController::replayMoves skipped the unreadable move %d", index);
        return nullptr;
    }
    return takenMove(move, index);
}

// A move read from its text as the rebuild takes it, or none (logged).
MoveData* takenMove(MoveData* move, int index) {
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

// An entry of the host's list as read, with what reading it logged when the
// rebuild may be carried (logged by the caller in list order).
struct EntryRead {
    int index;
    std::string text;
    stage::RefPtr<MoveData> move;
    std::vector<stage::LogLine> logs;
    VantorType typeAfter = VantorTypeRegular;
    int typeChanges = 0;
};

// `cache`, when given, keeps the moves read without a log line (reading one
// again logs nothing either).
std::vector<EntryRead> readEntries(std::int64_t gameId, int first, int count,
                                   const std::vector<int>& skipped, bool keepLogs,
                                   ReadMoveCache* cache) {
    std::vector<EntryRead> out;
    for (int index = first; index < count; ++index) {
        if (std::find(skipped.begin(), skipped.end(), index) != skipped.end()) continue;
        EntryRead entry{index, TOVIBridgeCpp::getDataForMoveInGame(gameId, index), nullptr, {}};
        const MoveData* kept = cache ? cache->find(entry.text) : nullptr;
        if (kept) {
            entry.move = stage::RefPtr<MoveData>(kept->copyAsRead());
        } else if (keepLogs) {
            stage::LogCapture capture;
            entry.move = stage::RefPtr<MoveData>(readMoveText(entry.text, index));
            entry.logs = capture.lines();
            if (cache && entry.move && entry.logs.empty())
                cache->keep(entry.text, entry.move->copyAsRead());
        } else {
            entry.move = stage::RefPtr<MoveData>(readMoveText(entry.text, index));
        }
        out.push_back(std::move(entry));
    }
    return out;
}

void logAgain(const std::vector<stage::LogLine>& lines) {
    for (const stage::LogLine& line : lines)
        stage::writeLogLine(line.priority, line.tag.c_str(), line.text);
}

Scoreboard* copyOf(const Scoreboard* from) {
    Scoreboard* to = Scoreboard::scoreboard(0);
    stage::Array* scores = stage::Array::create();
    for (stage::Ref* item : *from->getRoundScores()) {
        auto* score = dynamic_cast<Roundscore*>(item);
        if (!score) continue;
        Roundscore* copy = Roundscore::score();
        copy->setCurrentUserPoints(score->getCurrentUserPoints());
        copy->setOpponentPoints(score->getOpponentPoints());
        copy->setWouldBeUserPoints(score->getWouldBeUserPoints());
        copy->setWouldBeOpponentPoints(score->getWouldBeOpponentPoints());
        copy->setWinner(score->getWinner());
        if (score->getWinnerPointsAwarded()) copy->winningPointValue();
        scores->addObject(copy);
    }
    to->setRoundScores(scores);
    to->addPointsToCurrentUserTotal(from->getCurrentUserPointTotal());
    to->addPointsToOpponentTotal(from->getOpponentPointTotal());
    return to;
}

PowerUpInfo* copyOf(const PowerUpInfo* from) {
    PowerUpInfo* to = PowerUpInfo::info();
    to->setBombTiles(stage::Array::createWithArray(from->getBombTiles()));
    to->setOpponentBombTiles(stage::Array::createWithArray(from->getOpponentBombTiles()));
    to->setEliminatedTiles(stage::Array::createWithArray(from->getEliminatedTiles()));
    return to;
}

TileBoard* copyOf(const TileBoard* from) {
    if (!from) return nullptr;
    TileBoard* to = TileBoard::board();
    to->setPhrase(from->getPhrase());
    if (from->getTiles()) {
        stage::Array* tiles = stage::Array::createWithCapacity(from->tileCount());
        for (std::size_t i = 0; i < from->tileCount(); ++i) {
            const TilePiece* tile = from->tileAt(i);
            TilePiece* copy = TilePiece::dummyTile();
            copy->setLetter(tile->getLetter());
            copy->setIsDisplayed(tile->getIsDisplayed());
            copy->setIsPlayable(tile->getIsPlayable());
            copy->setIsCorrect(tile->getIsCorrect());
            copy->setIsVowel(tile->getIsVowel());
            copy->setType(tile->getType());
            tiles->addObject(copy);
        }
        to->setTiles(tiles);
    }
    for (const auto& used : *from->getUsedLetters())
        to->getUsedLetters()->setObject(used.second, used.first);
    return to;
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
    if (gc->lettersForBombs().empty()) {
        stage::log("GameController::replayMoves no letter left for the %d bombs still owed", owed);
        return;
    }
    gc->setBombsSet(std::max(0, gamecontroller::kBombsPerPowerUp - owed));
    gc->setPlayState(PlayStatePlacingBombs);
    if (GameScene* s = SceneController::sharedController()->getGameScene()) s->startPlacingBombs();
}

}  // namespace

stage::RefPtr<MoveData> GameController::readMoveTextAhead(const std::string& text) {
    if (!readMoves_) readMoves_ = std::make_shared<ReadMoveCache>();
    if (MoveData* kept = readMoves_->find(text)) return stage::RefPtr<MoveData>(kept);
    if (text == "(null)" || text.empty()) return {};
    stage::RefPtr<MoveData> move;
    std::vector<stage::LogLine> logs;
    {
        stage::LogCapture capture;
        move = stage::RefPtr<MoveData>(MoveData::moveDataWithJson(text));
        logs = capture.lines();
    }
    logAgain(logs);
    if (!move || !logs.empty()) return move;
    bool taken = false;
    {
        // The rebuild logs its own refusals when it reads the text.
        stage::LogCapture quiet;
        taken = takenMove(move.get(), 0) && quiet.lines().empty();
    }
    if (taken) readMoves_->keep(text, move.get());
    return move;
}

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
    match_.powerUpInfo->getEliminatedTiles()->removeAllObjects();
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

    // A scene that takes it lets the rebuild go on from the last one kept for
    // this game and user, when the list starts as it did.
    const bool carrying = !s || s->takesCarriedRebuild();
    const VantorType startType = match_.gameType;
    const int startMovePoints = match_.currentMoveData->getMovePoints();
    if (carrying && !readMoves_) readMoves_ = std::make_shared<ReadMoveCache>();
    // Read before the entries: an edit while they are read renews it.
    const long long hostRevision = carrying ? TOVIBridgeCpp::getMoveListRevisionInGame(gameId) : -1;
    CarriedRebuild* carried =
        carrying ? findCarriedRebuild(gameId, n, skipped, hostRevision) : nullptr;
    std::vector<EntryRead> reads;
    if (carried) {
        reads = readEntries(gameId, static_cast<int>(carried->entries.size()), n, skipped, true,
                            readMoves_.get());
        // Without a move after the kept ones the last move is among them.
        if (std::none_of(reads.begin(), reads.end(), [](const EntryRead& r) { return r.move; }))
            carried = nullptr;
    }
    if (!carried) reads = readEntries(gameId, 0, n, skipped, carrying, readMoves_.get());
    int typeChanges = 0;
    if (carried) {
        logAgain(carried->readLogs);
        typeChanges = carried->typeChanges;
        match_.gameType = carried->typeAfterRead;
        if (typeChanges > 0) match_.currentMoveData->setGameType(match_.gameType);
        for (int i = 0; i < typeChanges; ++i) TOVIBridgeCpp::updateTitleImageAsCustomGame(false);
    }

    std::vector<ReadMove> moves;
    for (EntryRead& entry : reads) {
        logAgain(entry.logs);
        MoveData* move = entry.move.get();
        if (move && move->getGameType() != match_.gameType) {
            match_.gameType = move->getGameType();
            match_.currentMoveData->setGameType(match_.gameType);
            TOVIBridgeCpp::updateTitleImageAsCustomGame(false);
            ++typeChanges;
        }
        entry.typeAfter = match_.gameType;
        entry.typeChanges = typeChanges;
        if (move) moves.push_back({entry.move, entry.index});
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
    std::unique_ptr<stage::LogCapture> applyLogs;
    if (carrying) applyLogs.reset(new stage::LogCapture());
    if (carried) {
        for (const auto& phrase : carried->phrases) {
            RoundData* round = RoundData::data();
            round->setPhrase(phrase.get());
            match_.gameData->getRounds()->addObject(round);
        }
        match_.currentRound = carried->currentRound;
        j = carried->round;
        setScoreboard(carried->scoreboard.get());
        setPowerUpInfo(carried->powerUpInfo.get());
        setTileBoard(carried->tileBoard.get());
        match_.maxSpins = carried->maxSpins;
        match_.lastValue = carried->lastValue;
        match_.currentMoveData->setMovePoints(carried->movePoints);
    }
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
        if (s) s->appliedHostEntry(moves[i].index);
    }
    if (carrying) {
        std::vector<stage::LogLine> applied = applyLogs->lines();
        applyLogs.reset();
        if (carried) logAgain(carried->applyLogs);
        logAgain(applied);
        // Kept up to the last move applied: the next opening reads on from there.
        const int covered = moves.size() >= 2 ? moves[moves.size() - 2].index + 1
                            : carried         ? static_cast<int>(carried->entries.size())
                                              : 0;
        const bool whole = std::none_of(skipped.begin(), skipped.end(),
                                        [&](int index) { return index < covered; });
        auto kept = std::make_shared<CarriedRebuild>();
        if (carried) {
            kept->entries = std::move(carried->entries);
            kept->readLogs = std::move(carried->readLogs);
            kept->applyLogs = std::move(carried->applyLogs);
            kept->typeAfterRead = carried->typeAfterRead;
            kept->typeChanges = carried->typeChanges;
        } else {
            kept->typeAfterRead = startType;
        }
        for (EntryRead& entry : reads) {
            if (entry.index >= covered) break;
            kept->entries.push_back(
                {std::move(entry.text),
                 TOVIBridgeCpp::getHostUserIdForMoveInGame(gameId, entry.index)});
            kept->readLogs.insert(kept->readLogs.end(), entry.logs.begin(), entry.logs.end());
            kept->typeAfterRead = entry.typeAfter;
            kept->typeChanges = entry.typeChanges;
        }
        kept->applyLogs.insert(kept->applyLogs.end(), applied.begin(), applied.end());
        kept->gameId = gameId;
        kept->hostRevision = hostRevision;
        kept->userId = TOVIBridgeCpp::getCurrentUserId();
        kept->startType = startType;
        kept->startMovePoints = startMovePoints;
        for (stage::Ref* item : *match_.gameData->getRounds()) {
            if (auto* round = dynamic_cast<RoundData*>(item))
                kept->phrases.push_back(stage::RefPtr<Phrase>(round->getPhrase()));
        }
        kept->currentRound = match_.currentRound;
        kept->round = j;
        kept->scoreboard = copyOf(match_.scoreboard.get());
        kept->powerUpInfo = copyOf(match_.powerUpInfo.get());
        kept->tileBoard = copyOf(match_.tileBoard.get());
        kept->maxSpins = match_.maxSpins;
        kept->lastValue = match_.lastValue;
        kept->movePoints = match_.currentMoveData->getMovePoints();
        auto same = [&](const std::shared_ptr<CarriedRebuild>& r) {
            return r->gameId == kept->gameId && r->userId == kept->userId;
        };
        carriedRebuilds_.erase(
            std::remove_if(carriedRebuilds_.begin(), carriedRebuilds_.end(), same),
            carriedRebuilds_.end());
        carried = nullptr;
        if (covered > 0 && whole) {
            // Two devices' worth: a tool rebuilding both players of one game.
            constexpr std::size_t kKept = 2;
            if (carriedRebuilds_.size() >= kKept) carriedRebuilds_.erase(carriedRebuilds_.begin());
            carriedRebuilds_.push_back(std::move(kept));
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

CarriedRebuild* GameController::findCarriedRebuild(std::int64_t gameId, int count,
                                                   const std::vector<int>& skipped,
                                                   long long hostRevision) {
    const long long user = TOVIBridgeCpp::getCurrentUserId();
    for (const auto& kept : carriedRebuilds_) {
        if (kept->gameId != gameId || kept->userId != user) continue;
        const int covered = static_cast<int>(kept->entries.size());
        if (kept->startType != match_.gameType ||
            kept->startMovePoints != match_.currentMoveData->getMovePoints() || count < covered)
            return nullptr;
        for (int index : skipped) {
            if (index < covered) return nullptr;
        }
        if (hostRevision >= 0 && hostRevision == kept->hostRevision) return kept.get();
        for (int index = 0; index < covered; ++index) {
            const CarriedRebuild::Entry& entry = kept->entries[static_cast<std::size_t>(index)];
            if (TOVIBridgeCpp::getHostUserIdForMoveInGame(gameId, index) != entry.mover ||
                !TOVIBridgeCpp::isDataForMoveInGame(gameId, index, entry.text))
                return nullptr;
        }
        return kept.get();
    }
    return nullptr;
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
                if (isCurrentUser) match_.powerUpInfo->addEliminatedTile(letter);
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
            // The header under the summary shows the award too.
            pushBothRoundScores();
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
