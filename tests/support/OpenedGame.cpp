/*
 * Opens a match through the shared controller as one user's device and turns what results into
 * text. The opening installs a recording scene, leaves the current game, switches the host's user,
 * refreshes, and plays a replay if one was handed over. `describeOpenedMatch` then prints the
 * controller's state, before the replay as well as at the end. Controller, scene factory and
 * random source are shared, so openings must run one after another, and the order of the setup
 * steps matters.
 */
#include "OpenedGame.h"

#include <sstream>

#include "MatchHost.h"
#include "RecordingScene.h"
#include "base/Log.h"
#include "bridge/RandomSource.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/PowerUps.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"

namespace {

// Each text gets a leading space, so an empty array adds nothing; items that are not strings are
// skipped.
void listTexts(std::ostringstream& out, stage::Array* texts) {
    for (stage::Ref* item : *texts) {
        if (auto* text = dynamic_cast<stage::String*>(item)) out << " " << text->getCString();
    }
}

}  // namespace

// Reads the controller without changing its records. A match must be open, because the game data,
// scoreboard and pending move are used without a null check; a missing board is printed as "none".
std::string describeOpenedMatch() {
    GameController* gc = GameController::sharedGame();
    std::ostringstream out;
    out << "type " << gc->getGameType() << " round " << gc->getCurrentRound() << " play "
        << gc->getPlayState() << " spins " << gc->getTimesSpin() << "/" << gc->getMaxSpins()
        << " value " << gc->getLastValue() << " bombs set " << gc->getBombsSet() << " ended "
        << gc->getGameEnded() << " over ready " << gc->getGameOverReady() << " my turn "
        << gc->getIsUsersTurn() << " new round " << gc->getIsNewRound() << " own replay "
        << gc->getIsCurrentUserReplay() << "\n";
    out << "phrases";
    for (stage::Ref* item : *gc->getGameData()->getRounds()) {
        auto* round = dynamic_cast<RoundData*>(item);
        Phrase* phrase = round ? round->getPhrase() : nullptr;
        // A round without a phrase or answer still prints '' so that later rounds keep their
        // position in the line.
        out << " '" << (phrase && phrase->getAnswer() ? phrase->getAnswer()->getCString() : "")
            << "'";
    }
    Scoreboard* board = gc->getScoreboard();
    out << "\ntotals " << board->getCurrentUserPointTotal() << ":" << board->getOpponentPointTotal()
        << "\n";
    for (stage::Ref* item : *board->getRoundScores()) {
        auto* s = dynamic_cast<Roundscore*>(item);
        if (!s) continue;
        out << "  " << s->getCurrentUserPoints() << ":" << s->getOpponentPoints() << " would be "
            << s->getWouldBeUserPoints() << ":" << s->getWouldBeOpponentPoints() << " winner "
            << s->getWinner() << (s->getWinnerPointsAwarded() ? " awarded" : "") << "\n";
    }
    out << "board";
    if (TileBoard* tiles = gc->getTileBoard()) {
        for (std::size_t i = 0; i < tiles->tileCount(); ++i) {
            TilePiece* t = tiles->tileAt(i);
            // The flags follow the letter: a playable E that is displayed but not marked correct
            // prints as "Epd".
            out << " " << t->getLetter() << (t->getIsPlayable() ? "p" : "")
                << (t->getIsDisplayed() ? "d" : "") << (t->getIsCorrect() ? "c" : "");
        }
        out << "\nused";
        for (const auto& used : *tiles->getUsedLetters()) out << " " << used.first;
    } else {
        out << " none";
    }
    out << "\nbombs against me";
    // `getBombTiles` holds the bombs laid against this device's user, `getOpponentBombTiles` those
    // the user laid for the opponent.
    listTexts(out, gc->getPowerUpInfo()->getBombTiles());
    out << "; mine";
    listTexts(out, gc->getPowerUpInfo()->getOpponentBombTiles());
    out << "\npower-ups";
    for (stage::Ref* item : *gc->getPowerUps()->getPowerUps()) {
        if (auto* code = dynamic_cast<stage::Integer*>(item)) out << " " << code->getValue();
    }
    MoveData* pending = gc->getCurrentMoveData();
    out << "\npending " << pending->toJsonString() << " points " << pending->getMovePoints()
        << "\n";
    return out.str();
}

OpenedGame openOnDevice(MatchHost& host, long long user, bool carried) {
    OpenedGame opened;
    GameController* gc = GameController::sharedGame();
    // The host keeps its sent moves across openings; starting from this count reports just the
    // ones this opening sends.
    const std::size_t sentBefore = host.sentMoves.size();
    std::ostringstream screens;
    {
        stage::LogCapture logs;
        // Must be in place before the refresh, which may ask for a scene. `carried` is captured by
        // value because the factory is stored outside this function.
        SceneController::sharedController()->setGameSceneFactory([carried] {
            RecordingScene* scene = RecordingScene::create();
            if (scene) scene->carriesRebuild = carried;
            return static_cast<GameScene*>(scene);
        });
        // Leaves the open game first, so that reopening the same id starts as on another device.
        gc->setCurrentGameId(0);
        host.switchTo(user);
        // Replays draw the power-ups' letters from the game's random source.
        RandomSource::shared().seed(7);
        gc->refreshWithGame(host.gameId);
        // Holding a reference keeps the scene readable after the steps below, even if the
        // controller lets go of it. The cast gives null for another kind of scene, and `calls`
        // then stays empty.
        stage::RefPtr<RecordingScene> scene(
            dynamic_cast<RecordingScene*>(SceneController::sharedController()->getGameScene()));
        stage::Director::sharedDirector()->mainLoop(0.0f);
        if (scene && scene->replayMove) {
            // The state before the replay is part of the text too, so two openings that differ
            // here but end alike still compare as different.
            screens << "before the replay:\n" << describeOpenedMatch();
            scene->playReplay();
        }
        // A closing move goes out after the replay.
        if (scene && scene->delayedSteps() > 0) RecordingScene::advance(2.1f);
        if (scene) {
            opened.calls = scene->calls;
            for (const std::string& call : scene->calls) {
                // The screens and hand-overs; the board's own calls come from the
                // moves applied, which a carried rebuild does not apply again.
                for (const char* prefix : {"show", "loadSummaryWithReplay", "endReplay",
                                           "continueAfterReplay", "startLightningRound"}) {
                    // `rfind` with position 0 tests for a prefix. No two of these prefixes can fit
                    // the same call, so a call is printed at most once.
                    if (call.rfind(prefix, 0) == 0) screens << call << "\n";
                }
            }
        }
        for (const std::string& line : logs.texts()) {
            // Timings differ from run to run and would make equal openings compare as different.
            if (line.rfind("Task [", 0) != 0) opened.logs.push_back(line);
        }
        // Puts back a factory whose scenes do not carry a rebuild, so the choice made here does
        // not reach later scenes.
        SceneController::sharedController()->setGameSceneFactory(
            [] { return static_cast<GameScene*>(RecordingScene::create()); });
    }
    std::ostringstream sent;
    for (std::size_t i = sentBefore; i < host.sentMoves.size(); ++i) {
        sent << "sent " << host.sentMoves[i].kind << " " << host.sentMoves[i].data << " winner "
             << host.sentMoves[i].winnerId << "\n";
    }
    opened.state = screens.str() + describeOpenedMatch() + sent.str();
    return opened;
}
