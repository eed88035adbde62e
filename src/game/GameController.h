#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "bridge/GameOverState.h"
#include "game/PowerUps.h"
#include "game/WinCode.h"
#include "records/MoveData.h"

namespace cwjson {
class Value;
}

class Category;
class GameData;
class GameScene;
class LetterTile;
class Phrase;
class PowerLetterTile;
class ProtoSpinnerBlock;
class Scoreboard;
class TileBoard;
struct CarriedRebuild;
struct ReadMoveCache;

// What the keyboard and buttons currently mean; the host reads it as an int.
typedef int PlayState;
enum : PlayState {
    PlayStateGuessingConsonant = 1,   // guessing a consonant after a spin
    PlayStateSolving = 2,             // typing a solution
    PlayStateChoosingAction = 3,      // choosing an action (keys ignored)
    PlayStateWheelShown = 4,          // the wheel is shown
    PlayStateBuyingVowel = 5,         // buying a vowel
    PlayStateIdle = 6,                // idle between actions, or the turn is over (keys ignored)
    PlayStateReplaying = 7,           // replaying the opponent's turn
    PlayStatePlacingBombs = 8,        // placing bombs
    PlayStateTypingCustomPhrase = 9,  // typing a custom phrase
    PlayStateTypingCustomHint = 10,   // typing a custom hint
    PlayStateEducateChoosing = 11,    // the correct-tile power-up is choosing its letter
};

// Wheel values held in lastValue and in moves.
enum : int {
    kWheelNone = -99,
    kWheelBankrupt = -1,
    kWheelLoseTurn = -2,
};

// The one match controller: it holds the rules and the state of the open
// match; the game scene only presents and calls back.
class GameController : public stage::Ref {
public:
    static GameController* sharedGame();
    ~GameController() override;
    bool init();

    // Catalogues.
    void tryInitializingMainGameManagers();
    void initializeMainGameManagers();
    void initializeEconomyManagers();

    // Opening and rebuilding a game.
    void refreshWithGame(std::int64_t gameId);
    void replayMoves(std::int64_t gameId, bool replayLastMove);
    void skipReplay();
    void updateMoveData(MoveData* move, bool isCurrentUser);
    void onReplayedEnded();
    static PowerUps* powerUpDataToPowerUps(PowerUpData* data);
    TileBoard* getBoardFromGameData(int round);
    void loadPhraseWithCategoryID(int categoryId);
    void fillTutorialGameData(GameData* data);

    // No match open, as at start-up; the catalogues, once loaded, stay.
    void resetMatchState();
    // Opening a game again after new moves applies only those when the scene
    // takes a carried rebuild; this drops what is kept for that.
    void forgetCarriedRebuilds() {
        carriedRebuilds_.clear();
        readMoves_.reset();
    }
    // A move text as a carried rebuild reads it: the move read lately (not to
    // be changed: openings copy it), or read now and kept for the next rebuild
    // when that would take it without a word. Null when no move is read; the
    // reader's log lines go to the caller. For a tool reading the list ahead.
    stage::RefPtr<MoveData> readMoveTextAhead(const std::string& text);

    // Saved state.
    std::string getMoveDataString();
    void saveGameState();
    // The application goes to the background: keep the turn in progress.
    void applicationDidEnterBackground();

    // Balances and host chrome.
    std::int64_t getMyCoins();
    std::int64_t getMyPoints();
    int playSound(int soundId);
    void stopAllSounds();
    void playMusic(const std::string& file);
    void stopMusic();
    void setIsIphone5(bool tall);
    bool getIsIphone5() const { return isIphone5_; }
    void saveGameBoardImg();
    void showSharePost(bool flag);
    static void loadMultiLevelDictionary(cwjson::Value* value, stage::Dictionary* dictionary);

    // Turn actions and scoring.
    void showSpinner();
    void updateLastValue(int value, ProtoSpinnerBlock* block);
    void updateLastValue(int value) { updateLastValue(value, nullptr); }
    void resetLastValue();
    void pressedKey(LetterTile* tile);
    void onGuessResult(const std::string& letter, int value, bool found);
    void addLastValueToGame(int count);
    void addOpponentPoints(int points);
    // count × spin value for the opponent, saturating; values below 1 score
    // nothing. For presentations that credit a replayed letter.
    void addOpponentLetterPoints(int count, int spinValue);
    void bankruptCurrentPlayerGame();
    void bankruptOpponentGame();
    void loseValueFromBomb(bool isCurrentUser);
    int getCurrentUserScoreForCurrentRound();
    int getOpponentScoreForCurrentRound();
    void updateCurrentUserRoundScoreInScene();
    void updateOpponentRoundScoreInScene();
    void addLoseTurnMove();
    void addBankruptMove();
    WinCode checkWin();
    void solvePuzzle() { solvePuzzleInstant(false); }
    void solvePuzzleInstant(bool instant);
    void appendSolveAttempt(const std::string& key);
    void cancelSolveAttempt() { cancelSolveAttemptInstant(false); }
    void cancelSolveAttemptInstant(bool instant);
    void sendSolveAttempt();
    void skipTurn();
    void pickedPointsForSpin(int value);
    void wonBonusRound(int coins);
    void wonBonusRound(int coins, const std::string& prize);

    // Sending and ending.
    void sendMove();
    void tallyoSendMove();
    GameOverState getReadyToSendGameOverState(std::int64_t gameId);
    void resignGame();
    void playAgainPressed();
    void backButtonPressedFinishedTurn();
    void updateBackButtonToArrow(bool arrow);
    bool shouldBackButtonBeArrow();
    bool handleBackButton();
    void pressedBackKey();

    // Power-ups.
    int getPowerUpCostForType(PowerUpType type, const std::string& letter);
    // Whether the store sells the power-up (its item is in the catalogue).
    bool isPowerUpForSale(PowerUpType type);
    // The consonants a bomb can still go under this round: not played, not
    // eliminated, and without a bomb of this user's.
    std::vector<std::string> lettersForBombs();
    // Whether a bomb power-up bought now could place all of its bombs.
    bool canPlaceBombs();
    void showVowelPowerup();
    void hideVowelPowerup();
    void usePowerUpLetter(PowerLetterTile* tile);
    void usePowerCorrectTile();
    void usePowerEliminateTile();
    void usePowerBomb();
    void usePowerSpinAgain();
    void addEducateMove(const std::string& letter);
    void addEliminateMove(const std::string& letter);
    void addBombMove(const std::string& letter);
    void tryJumpingToIAP();

    // Coin purchases and promotions.
    bool buyCategoryItem(const std::string& code);
    bool shuffleCategory();
    bool hasEnoughForPrizeItem(const std::string& code);
    bool buyPrizeItem(const std::string& code);
    void unlockCategory(const std::string& code, stage::Array* prizeCodes);
    void openIAPStore();
    // Category ids as Integer objects.
    void tryShowPromoBonus(stage::Array* categoryIds);
    bool confirmPromoBonus(Category* category);

    // Custom-phrase games.
    void enterCustomPhrase(int hintId);
    void customEnterKeyPressed();
    void sendCustomGame();
    bool buyUGCHint(const std::string& code);
    bool buyCustomUGCHint();
    bool shuffleCustomCategory();
    void pressedLightningKey(LetterTile* tile);
    void revealEnded();
    void sendCustomSolveAttempt();

    // Tutorial.
    void advanceTutorialSolveAutoSelection(float dt);
    void endTutorial();
    void hideTutorialIntro();
    bool getTutorialSolveStarted() const { return match_.tutorialSolveStarted; }

    // Letter rules.
    static stage::Array* getAlternateLetters(const std::string& letter);
    static std::string getRealLetter(const std::string& letter);
    static bool checkIfAlpha(const std::string& text, bool vowelsOnly);
    static bool isValidSymbol(const std::string& text);
    int checkKey(const std::string& letter);
    int countOccurancesOfLetter(const std::string& letter);

    // Fields.
    std::int64_t getCurrentGameId() const { return match_.currentGameId; }
    void setCurrentGameId(std::int64_t id) { match_.currentGameId = id; }
    VantorType getGameType() const { return match_.gameType; }
    void setGameType(VantorType t) { match_.gameType = t; }
    MoveData* getCurrentMoveData() const { return match_.currentMoveData.get(); }
    void setCurrentMoveData(MoveData* move);
    GameData* getGameData() const { return match_.gameData.get(); }
    void setGameData(GameData* data);
    Scoreboard* getScoreboard() const { return match_.scoreboard.get(); }
    void setScoreboard(Scoreboard* board);
    PowerUps* getPowerUps() const { return match_.powerUps.get(); }
    void setPowerUps(PowerUps* p) { match_.powerUps = p; }
    PowerUpInfo* getPowerUpInfo() const { return match_.powerUpInfo.get(); }
    void setPowerUpInfo(PowerUpInfo* p) { match_.powerUpInfo = p; }
    PlayState getPlayState() const { return match_.playState; }
    void setPlayState(PlayState s) { match_.playState = s; }
    int getLastValue() const { return match_.lastValue; }
    void setLastValue(int v) { match_.lastValue = v; }
    int getCoinValue() const { return match_.coinValue; }
    void setCoinValue(int v) { match_.coinValue = v; }
    unsigned int getCurrentRound() const { return match_.currentRound; }
    void setCurrentRound(unsigned int r) { match_.currentRound = r; }
    TileBoard* getTileBoard() const { return match_.tileBoard.get(); }
    void setTileBoard(TileBoard* board);
    int getOpponentValue() const { return match_.opponentValue; }
    void setOpponentValue(int v) { match_.opponentValue = v; }
    bool getIsUsersTurn() const { return match_.isUsersTurn; }
    void setIsUsersTurn(bool v) { match_.isUsersTurn = v; }
    bool getGameEnded() const { return match_.gameEnded; }
    void setGameEnded(bool v) { match_.gameEnded = v; }
    bool getIsNewGame() const { return match_.isNewGame; }
    void setIsNewGame(bool v) { match_.isNewGame = v; }
    bool getIsNewRound() const { return match_.isNewRound; }
    void setIsNewRound(bool v) { match_.isNewRound = v; }
    int getTimesSpin() const { return match_.timesSpin; }
    void setTimesSpin(int v) { match_.timesSpin = v; }
    int getMaxSpins() const { return match_.maxSpins; }
    void setMaxSpins(int v) { match_.maxSpins = v; }
    int getBombsSet() const { return match_.bombsSet; }
    void setBombsSet(int v) { match_.bombsSet = v; }
    bool getPlayedBonus() const { return match_.playedBonus; }
    void setPlayedBonus(bool v) { match_.playedBonus = v; }
    bool getGameOverReady() const { return match_.gameOverReady; }
    void setGameOverReady(bool v) { match_.gameOverReady = v; }
    stage::Array* getLightningPicks() const { return match_.lightningPicks.get(); }
    void setLightningPicks(stage::Array* a) { match_.lightningPicks = a; }
    bool getIsCurrentUserReplay() const { return match_.isCurrentUserReplay; }
    void setIsCurrentUserReplay(bool v) { match_.isCurrentUserReplay = v; }
    bool getInTutorial() const { return match_.inTutorial; }
    void setInTutorial(bool v) { match_.inTutorial = v; }
    int getTutorialCoins() const { return match_.tutorialCoins; }
    void setTutorialCoins(int v) { match_.tutorialCoins = v; }
    bool getLastValueIsCustom() const { return match_.lastValueIsCustom; }
    void setLastValueIsCustom(bool v) { match_.lastValueIsCustom = v; }
    ProtoSpinnerBlock* getLastValueCustomBlock() const { return match_.lastValueCustomBlock.get(); }
    void setLastValueCustomBlock(ProtoSpinnerBlock* block);
    bool getForceBack() const { return match_.forceBack; }
    void setForceBack(bool v) { match_.forceBack = v; }
    bool getIsHandlingBackButton() const { return match_.isHandlingBackButton; }
    void setIsHandlingBackButton(bool v) { match_.isHandlingBackButton = v; }
    stage::Ref* getGameBoardImg() const { return match_.gameBoardImg.get(); }
    void setGameBoardImg(stage::Ref* img) { match_.gameBoardImg = img; }
    float getPercentComplete() const { return match_.percentComplete; }
    void setPercentComplete(float v) { match_.percentComplete = v; }
    int getFTUEMusicId() const { return FTUEMusicId_; }
    void setFTUEMusicId(int v) { FTUEMusicId_ = v; }
    bool getDidWarnMemory() const { return didWarnMemory_; }
    void setDidWarnMemory(bool v) { didWarnMemory_ = v; }
    bool getNoMoreConsonants() const { return match_.noMoreConsonants; }
    void setNoMoreConsonants(bool v) { match_.noMoreConsonants = v; }
    bool getIsBackButtonArrow() const { return match_.isBackButtonArrow; }
    void setIsBackButtonArrow(bool v) { match_.isBackButtonArrow = v; }
    bool getButtonWasArrow() const { return match_.buttonWasArrow; }
    void setButtonWasArrow(bool v) { match_.buttonWasArrow = v; }
    int getCurrentPoints() const { return match_.currentPoints; }
    void setCurrentPoints(int v) { match_.currentPoints = v; }
    int getTimesLostSpin() const { return match_.timesLostSpin; }
    void setTimesLostSpin(int v) { match_.timesLostSpin = v; }
    int getTimesBusted() const { return match_.timesBusted; }
    void setTimesBusted(int v) { match_.timesBusted = v; }

private:
    GameScene* scene() const;
    bool isPlayer1() const;
    void track(const std::string& a, const std::string& b, const std::string& c,
               const std::string& d, const std::string& e, const std::string& f,
               const std::string& g, const std::string& h);
    std::string roundLabel() const;
    bool isMoveFromCurrentUser(MoveData* move, std::int64_t gameId, int index);
    // The rebuild leaving out the host entries at `skipped` (moves this library
    // could not have written, found while rebuilding).
    void replayMovesSkipping(std::int64_t gameId, bool replayLastMove, std::vector<int> skipped);
    void startBoardForCurrentRound();
    void purchaseStep(PowerUpType type, const char* baseCode);
    void pushBothRoundScores();
    void updateSpinLeftInScene();
    void guessedLetterInScene(const std::string& letter);
    int openTileCount() const;
    void endRoundWon();
    // Keeps the turn in progress unless it was already sent.
    void savePendingMoveIfUnsent();
    // Whether a turn saved on this device may be restored now.
    bool isSavedTurnStillOpen(std::int64_t gameId, const std::string& saved);
    // Applies the move's guesses and shows its solve attempt; returns whether
    // the board is then solved (the attempt judged by the letter rules).
    bool updateMoveDataGuesses(MoveData* move, bool isCurrentUser);
    // Whether the move, at list position `index`, ended its round: for a
    // regular game, when it left the board solved, whatever it claims.
    bool roundEndedBy(MoveData* move, bool boardFinished, int index);
    void placeBombOnKey(LetterTile* tile);
    void pressedCustomKey(LetterTile* tile);
    void startTutorialAutoSolve();

    // What outlives every match.
    int FTUEMusicId_ = -1;
    bool didWarnMemory_ = false;
    bool mainManagersInitialized_ = false;
    bool isIphone5_ = false;
    // Everything the controller knows about the open match. Opening a game
    // starts a new one; only the fields named in openedAfter carry over.
    struct MatchState {
        // A match with empty records, so that no operation meets none; it keeps
        // of `previous` what an opening leaves as it was.
        static MatchState openedAfter(const MatchState& previous);
        // As openedAfter, without the move, game data and power-ups an opening
        // replaces before anything reads them (their readers take none).
        static MatchState openingAfter(const MatchState& previous);

        std::int64_t currentGameId = 0;
        bool inTutorial = false;
        VantorType gameType = VantorTypeRegular;
        stage::RefPtr<MoveData> currentMoveData;
        stage::RefPtr<GameData> gameData;
        stage::RefPtr<Scoreboard> scoreboard;
        stage::RefPtr<PowerUps> powerUps;
        stage::RefPtr<PowerUpInfo> powerUpInfo;
        stage::RefPtr<TileBoard> tileBoard;
        stage::RefPtr<stage::Array> lightningPicks;
        PlayState playState = PlayStateIdle;
        int lastValue = kWheelNone;
        int coinValue = 0;
        unsigned int currentRound = 1;
        int opponentValue = 0;
        bool isUsersTurn = false;
        bool gameEnded = false;
        bool isNewGame = false;
        bool isNewRound = false;
        int timesSpin = 0;
        int maxSpins = 3;
        bool playedBonus = false;
        bool gameOverReady = false;
        bool forceBack = false;
        bool isHandlingBackButton = false;
        stage::RefPtr<stage::Ref> gameBoardImg;
        bool noMoreConsonants = false;
        bool isBackButtonArrow = false;
        bool buttonWasArrow = false;
        int currentPoints = 0;
        int timesLostSpin = 0;
        int timesBusted = 0;
        bool tutorialSolveStarted = false;
        // The pending move went to the host; nothing to keep locally.
        bool pendingMoveSent = false;
        // The move being replayed on screen leaves the board solved.
        bool replayFinishesBoard = false;
        // The host's move count when the user's turn in progress started.
        int turnMoveCount = 0;

        // Left as they were by an opening.
        int bombsSet = 0;
        bool isCurrentUserReplay = false;
        int tutorialCoins = 0;
        bool lastValueIsCustom = false;
        stage::RefPtr<ProtoSpinnerBlock> lastValueCustomBlock;
        float percentComplete = 0.0f;
        // Keys the solve in progress can take: the tiles open when it started.
        int solveSlots = 0;
    };
    MatchState match_;
    // Per game and device user, the rebuild up to the moves before the last
    // (GameControllerReplay.cpp); outlives openings.
    std::vector<std::shared_ptr<CarriedRebuild>> carriedRebuilds_;
    CarriedRebuild* findCarriedRebuild(std::int64_t gameId, int count,
                                       const std::vector<int>& skipped, long long hostRevision);
    // The latest move texts such rebuilds read, as read: an entry read again
    // (by the next opening, or the other device's) is copied, not parsed.
    std::shared_ptr<ReadMoveCache> readMoves_;
};
