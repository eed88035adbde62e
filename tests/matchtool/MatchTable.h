// Seeded matches played with the real controller on the two-device host:
// the committed games are written from them, and the tool's tests explain
// more of them.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "GameFile.h"
#include "MatchHost.h"
#include "MatchTool.h"
#include "RecordingScene.h"
#include "SampleContent.h"
#include "bridge/RandomSource.h"
#include "content/UGCHintItemManager.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/PowerUps.h"
#include "game/ProtoSpinner.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "records/Scoreboard.h"
#include "screen/LetterTile.h"

namespace matchtable {

// Plays seeded matches between two players on one host, which switches between their devices, and
// turns the outcome into a game file. A caller starts with newMatch, then either calls play or
// drives the steps itself with open, press and handOver, and finally takes file(). Inside play,
// playTurn makes random choices until a move goes out and handOver opens the other device and
// works through its replay. The host, the retained scene and the random generator are shared by
// all these steps, along with the process-wide controller, so one table should be in use at a
// time.
inline GameController* gc() {
    return GameController::sharedGame();
}

// Installs its host while it lives: explain the games it plays after it is gone.
class Table {
public:
    Table() {
        serveSampleContent(host, matchtool::defaultContentDir());
        // The 7 is the number MakeGames passes to enterCustomPhrase, so the two must be changed
        // together.
        host.ugcHintItems = {{"com.orvane.tovi.ugc.hint7", "Movies", 25, 7, {{"en", "A MOVIE"}}}};
        host.recordCalls = false;
        previous = TOVIHost::install(&host);
        SceneController::sharedController()->setGameSceneFactory(
            [] { return static_cast<GameScene*>(RecordingScene::create()); });
        gc()->resetMatchState();
        gc()->tryInitializingMainGameManagers();
        UGCHintItemManager::sharedManager()->reset();
    }
    // The previous host comes back last, so calls made while the scene and match state are taken
    // down still reach this table's host.
    ~Table() {
        stage::safeRelease(scene);
        gc()->resetMatchState();
        SceneController::sharedController()->setGameScene(nullptr);
        SceneController::sharedController()->setGameSceneFactory(nullptr);
        TOVIHost::install(previous);
    }

    // Clears what the last match left in the host, but opens nothing: a device must be opened
    // before the first turn, which play does itself.
    void newMatch(unsigned seed) {
        host.moves.clear();
        for (auto& u : host.users) u.second = MatchHost::User{};
        host.gameOver = false;
        host.result = MatchHost::Result::None;
        host.winner = 0;
        host.resignedUser = 0;
        host.turn = host.player1;
        // Matches of one table share host.gameId, so the id cannot tell a new match from the one
        // before.
        gc()->setCurrentGameId(0);
        // The game draws from the shared source and the table from rng. Both need the seed, or the
        // same seed would not give the same match.
        RandomSource::shared().seed(seed);
        rng.seed(seed);
    }

    void open(long long user) {
        gc()->setCurrentGameId(0);
        host.switchTo(user);
        // The controller may hand back the same scene, so old calls and the old replay are dropped
        // first. Otherwise handOver could replay a move twice.
        if (scene) {
            scene->clear();
            scene->replayMove = nullptr;
        }
        gc()->refreshWithGame(host.gameId);
        // Keeps a reference of its own, released in the destructor. The cast gives null for
        // another kind of scene, and callers use scene unchecked, so the factory set in the
        // constructor must stay in place.
        stage::assignRetained(scene, dynamic_cast<RecordingScene*>(
                                         SceneController::sharedController()->getGameScene()));
        // Runs one frame with no time passing; handOver advances the clock itself when delayed
        // steps are waiting.
        stage::Director::sharedDirector()->mainLoop(0.0f);
    }

    // The other device opens, watches the replay and hands over.
    void handOver(long long next) {
        open(next);
        if (scene->replayMove) {
            // Holds the move for the whole replay, even if the scene lets go of its own pointer
            // meanwhile.
            stage::RefPtr<MoveData> move = scene->replayMove;
            GameController* c = gc();
            // Order matters: a bomb must be added at its own guess before a later letter can hit
            // it.
            for (stage::Ref* item : *move->getGuesses()) {
                auto* g = dynamic_cast<GuessData*>(item);
                if (!g) continue;
                if (g->getGuessType() == GuessBankrupt) c->bankruptOpponentGame();
                if (g->getGuessType() == GuessBomb)
                    c->getPowerUpInfo()->addBombTile(g->getLetter());
                if (g->getGuessType() == GuessLetter || g->getGuessType() == GuessEducate) {
                    // The count comes from the board, not from the move. A letter found twice on a
                    // spin of 300 is passed on as 2 and 300.
                    int n = c->countOccurancesOfLetter(g->getLetter());
                    c->setLastValue(g->getSpinValue());
                    if (c->getPowerUpInfo()->hasBombOnLetter(false, g->getLetter())) {
                        // A letter with a bomb on it scores nothing: the spin value just set is
                        // zeroed and the points call is skipped.
                        c->setLastValue(0);
                        c->loseValueFromBomb(false);
                    } else {
                        c->addOpponentLetterPoints(n, g->getSpinValue());
                    }
                }
            }
            for (char key : move->getSolveAttempt()) scene->replaySolveWithKey(std::string(1, key));
            scene->endReplay();
        }
        if (scene->delayedSteps() > 0) RecordingScene::advance(2.1f);
    }

    // Gives 0 to n - 1, and n must be above zero. The sequence of mt19937 is fixed by the
    // standard, so a seed repeats its picks, but one more or one fewer call shifts all picks after
    // it.
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    // Can come back empty late in a round, so callers check before they pick from it.
    std::vector<std::string> unused(bool vowels) {
        std::vector<std::string> out;
        const std::vector<std::string> vowelList = {"A", "E", "I", "O", "U"};
        for (const auto& l : vowels ? vowelList : LetterRules::consonants()) {
            if (!gc()->getTileBoard()->isLetterUsed(l)) out.push_back(l);
        }
        return out;
    }

    void press(const std::string& key) { gc()->pressedKey(LetterTile::letterWithValue(key)); }

    // Types just the hidden letters, in board order: with HAT on the board and A already shown,
    // the keys are H and T. They are gathered before solvePuzzle, while the tiles are still as the
    // turn left them.
    void solveRight() {
        std::string keys;
        TileBoard* board = gc()->getTileBoard();
        for (std::size_t i = 0; i < board->tileCount(); ++i) {
            TilePiece* t = board->tileAt(i);
            if (!t->getIsPlayable() || t->getIsDisplayed()) continue;
            std::string plain = LetterRules::realLetter(t->getLetter());
            // realLetter may answer with an empty string; the tile's own letter is the key then.
            keys += plain.empty() ? t->getLetter() : plain;
        }
        gc()->solvePuzzle();
        for (char c : keys) press(std::string(1, c));
        gc()->sendSolveAttempt();
    }

    // Counts playable tiles only and gives 0 when there are none, which avoids dividing by zero.
    // With 5 of 12 hidden it is about 0.42, low enough for playTurn to try a solve; exactly half
    // is not.
    double hiddenShare() {
        TileBoard* board = gc()->getTileBoard();
        int letters = 0, hidden = 0;
        for (std::size_t i = 0; i < board->tileCount(); ++i) {
            TilePiece* t = board->tileAt(i);
            if (!t->getIsPlayable()) continue;
            ++letters;
            if (!t->getIsDisplayed()) ++hidden;
        }
        return letters ? static_cast<double>(hidden) / letters : 0.0;
    }

    // A spin of the current round's wheel.
    int spinValue() {
        ProtoSpinner* spinner = ProtoSpinnerManager::sharedManager()->getSpinnerByRound(
            static_cast<int>(gc()->getCurrentRound()));
        // One entry per block, so a value found on several blocks is picked that much more often.
        // Blocks of other types are left out, and at least one must remain for pick.
        std::vector<int> values;
        for (stage::Ref* item : *spinner->getBlocks()) {
            auto* b = dynamic_cast<ProtoSpinnerBlock*>(item);
            if (!b) continue;
            if (b->getBlockType() == SpinnerBlockBusted) values.push_back(kWheelBankrupt);
            if (b->getBlockType() == SpinnerBlockLoseSpin) values.push_back(kWheelLoseTurn);
            if (b->getBlockType() == SpinnerBlockNumber) values.push_back(b->getValue());
        }
        return values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))];
    }

    // One turn of a player: spins, vowels, power-ups, solves; `solveChance`
    // in tenths.
    void playTurn(int solveChance) {
        // A round needs a phrase when there is no board yet, or when the scene was told to choose
        // a category or to continue after the replay. The ids picked are 1 to 5.
        if (!gc()->getTileBoard() || scene->called("showCategorySelection") ||
            scene->called("continueAfterReplay(true)"))
            gc()->loadPhraseWithCategoryID(1 + pick(5));
        const std::size_t before = host.moves.size();
        // A turn is over once the host has one more move or the match has ended, whichever action
        // caused it.
        auto sent = [&] { return host.moves.size() > before || host.gameOver; };
        for (int step = 0; step < 10 && !sent(); ++step) {
            // Of ten values, 0 to 4 spin, 5 buys a vowel, 6 places bombs, 7 uses the educate
            // power-up, and 8 and 9 may solve. An action not possible now just uses up one of the
            // ten steps.
            int action = pick(10);
            bool canSpin = gc()->getMaxSpins() - gc()->getTimesSpin() > 0;
            if (canSpin && action < 5) {
                auto consonants = unused(false);
                if (consonants.empty()) continue;
                int value = spinValue();
                gc()->showSpinner();
                gc()->updateLastValue(value);
                if (value > 0) {
                    gc()->setPlayState(PlayStateGuessingConsonant);
                    press(consonants[static_cast<std::size_t>(
                        pick(static_cast<int>(consonants.size())))]);
                }
            } else if (canSpin && action == 5) {
                auto vowels = unused(true);
                if (vowels.empty() || !gc()->getPowerUps()->isPowerUpAvailable(PowerUpVowel))
                    continue;
                gc()->showVowelPowerup();
                gc()->usePowerUpLetter(PowerLetterTile::letterWithValue(
                    vowels[static_cast<std::size_t>(pick(static_cast<int>(vowels.size())))]));
            } else if (action == 6 && gc()->getPowerUps()->isPowerUpAvailable(PowerUpBomb) &&
                       !gc()->getNoMoreConsonants()) {
                gc()->usePowerBomb();
                const auto& consonants = LetterRules::consonants();
                // Letters are drawn at random, repeats included, until the controller leaves the
                // placing state. The 21 must not exceed the size of the consonant list.
                while (gc()->getPlayState() == PlayStatePlacingBombs)
                    press(consonants[static_cast<std::size_t>(pick(21))]);
            } else if (action == 7 && gc()->getPowerUps()->isPowerUpAvailable(PowerUpEducate)) {
                gc()->usePowerCorrectTile();
            } else if (action >= 8 && hiddenShare() < 0.5 && pick(10) < solveChance) {
                // A chance of 6 succeeds for picks 0 to 5, six times in ten, and 0 never does. The
                // pick is drawn only when the tests before it hold, so their order is part of what
                // a seed gives.
                solveRight();
            } else if (action == 9 && pick(4) == 0) {
                gc()->solvePuzzle();
                for (const char* key : {"X", "Q", "Z"}) press(key);
                gc()->sendSolveAttempt();
            }
        }
        // Ten steps can pass without a move, and skipping then ends the turn so that the match
        // goes on.
        if (!sent()) gc()->skipTurn();
    }

    // Plays until the match ends or `turns` turns were played.
    void play(int turns, int solveChance) {
        // Player 1 starts, as newMatch sets the turn. The other device opens even after the move
        // that ends the match. After play(5, 0) on an unfinished match, player 2's device is the
        // open one, so resigning then is player 2's act.
        long long player = host.player1;
        open(player);
        for (int t = 0; t < turns && !host.gameOver; ++t) {
            playTurn(solveChance);
            player = host.other(player);
            handOver(player);
        }
    }

    matchtool::GameFile file() const {
        matchtool::GameFile g;
        g.gameId = host.gameId;
        g.gameData = host.gameData;
        g.player1 = host.player1;
        g.player2 = host.player2;
        g.turn = host.turn;
        g.over = host.gameOver;
        g.resigned = host.resignedUser;
        // Results other than a draw or a finished game, such as a match stopped by the turn limit,
        // are written as "none".
        g.result = host.result == MatchHost::Result::Draw
                       ? "draw"
                       : (host.result == MatchHost::Result::GameOver ? "game_over" : "none");
        g.winner = host.winner;
        for (const auto& m : host.moves) g.moves.push_back({m.userId, m.data});
        return g;
    }

    MatchHost host;
    TOVIHost* previous = nullptr;
    RecordingScene* scene = nullptr;
    std::mt19937 rng;
};

}  // namespace matchtable
