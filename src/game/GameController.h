#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "game/PowerUps.h"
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
    int checkWin();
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
    int getReadyToSendGameOverState(std::int64_t gameId);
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
    bool getTutorialSolveStarted() const { return tutorialSolveStarted_; }

    // Letter rules.
    static stage::Array* getAlternateLetters(const std::string& letter);
    static std::string getRealLetter(const std::string& letter);
    static bool checkIfAlpha(const std::string& text, bool vowelsOnly);
    static bool isValidSymbol(const std::string& text);
    int checkKey(const std::string& letter);
    int countOccurancesOfLetter(const std::string& letter);

    // Fields.
    std::int64_t getCurrentGameId() const { return currentGameId_; }
    void setCurrentGameId(std::int64_t id) { currentGameId_ = id; }
    VantorType getGameType() const { return gameType_; }
    void setGameType(VantorType t) { gameType_ = t; }
    MoveData* getCurrentMoveData() const { return currentMoveData_; }
    void setCurrentMoveData(MoveData* move);
    GameData* getGameData() const { return gameData_; }
    void setGameData(GameData* data);
    Scoreboard* getScoreboard() const { return scoreboard_; }
    void setScoreboard(Scoreboard* board);
    PowerUps* getPowerUps() const { return powerUps_; }
    void setPowerUps(PowerUps* p) { stage::assignRetained(powerUps_, p); }
    PowerUpInfo* getPowerUpInfo() const { return powerUpInfo_; }
    void setPowerUpInfo(PowerUpInfo* p) { stage::assignRetained(powerUpInfo_, p); }
    PlayState getPlayState() const { return playState_; }
    void setPlayState(PlayState s) { playState_ = s; }
    int getLastValue() const { return lastValue_; }
    void setLastValue(int v) { lastValue_ = v; }
    int getCoinValue() const { return coinValue_; }
    void setCoinValue(int v) { coinValue_ = v; }
    unsigned int getCurrentRound() const { return currentRound_; }
    void setCurrentRound(unsigned int r) { currentRound_ = r; }
    TileBoard* getTileBoard() const { return tileBoard_; }
    void setTileBoard(TileBoard* board);
    int getOpponentValue() const { return opponentValue_; }
    void setOpponentValue(int v) { opponentValue_ = v; }
    bool getIsUsersTurn() const { return isUsersTurn_; }
    void setIsUsersTurn(bool v) { isUsersTurn_ = v; }
    bool getGameEnded() const { return gameEnded_; }
    void setGameEnded(bool v) { gameEnded_ = v; }
    bool getIsNewGame() const { return isNewGame_; }
    void setIsNewGame(bool v) { isNewGame_ = v; }
    bool getIsNewRound() const { return isNewRound_; }
    void setIsNewRound(bool v) { isNewRound_ = v; }
    int getTimesSpin() const { return timesSpin_; }
    void setTimesSpin(int v) { timesSpin_ = v; }
    int getMaxSpins() const { return maxSpins_; }
    void setMaxSpins(int v) { maxSpins_ = v; }
    int getBombsSet() const { return bombsSet_; }
    void setBombsSet(int v) { bombsSet_ = v; }
    bool getPlayedBonus() const { return playedBonus_; }
    void setPlayedBonus(bool v) { playedBonus_ = v; }
    bool getGameOverReady() const { return gameOverReady_; }
    void setGameOverReady(bool v) { gameOverReady_ = v; }
    stage::Array* getLightningPicks() const { return lightningPicks_; }
    void setLightningPicks(stage::Array* a) { stage::assignRetained(lightningPicks_, a); }
    bool getIsCurrentUserReplay() const { return isCurrentUserReplay_; }
    void setIsCurrentUserReplay(bool v) { isCurrentUserReplay_ = v; }
    bool getInTutorial() const { return inTutorial_; }
    void setInTutorial(bool v) { inTutorial_ = v; }
    int getTutorialCoins() const { return tutorialCoins_; }
    void setTutorialCoins(int v) { tutorialCoins_ = v; }
    bool getLastValueIsCustom() const { return lastValueIsCustom_; }
    void setLastValueIsCustom(bool v) { lastValueIsCustom_ = v; }
    ProtoSpinnerBlock* getLastValueCustomBlock() const { return lastValueCustomBlock_; }
    void setLastValueCustomBlock(ProtoSpinnerBlock* block);
    bool getForceBack() const { return forceBack_; }
    void setForceBack(bool v) { forceBack_ = v; }
    bool getIsHandlingBackButton() const { return isHandlingBackButton_; }
    void setIsHandlingBackButton(bool v) { isHandlingBackButton_ = v; }
    stage::Ref* getGameBoardImg() const { return gameBoardImg_; }
    void setGameBoardImg(stage::Ref* img) { stage::assignRetained(gameBoardImg_, img); }
    float getPercentComplete() const { return percentComplete_; }
    void setPercentComplete(float v) { percentComplete_ = v; }
    int getFTUEMusicId() const { return FTUEMusicId_; }
    void setFTUEMusicId(int v) { FTUEMusicId_ = v; }
    bool getDidWarnMemory() const { return didWarnMemory_; }
    void setDidWarnMemory(bool v) { didWarnMemory_ = v; }
    bool getNoMoreConsonants() const { return noMoreConsonants_; }
    void setNoMoreConsonants(bool v) { noMoreConsonants_ = v; }
    bool getIsBackButtonArrow() const { return isBackButtonArrow_; }
    void setIsBackButtonArrow(bool v) { isBackButtonArrow_ = v; }
    bool getButtonWasArrow() const { return buttonWasArrow_; }
    void setButtonWasArrow(bool v) { buttonWasArrow_ = v; }
    int getCurrentPoints() const { return currentPoints_; }
    void setCurrentPoints(int v) { currentPoints_ = v; }
    int getTimesLostSpin() const { return timesLostSpin_; }
    void setTimesLostSpin(int v) { timesLostSpin_ = v; }
    int getTimesBusted() const { return timesBusted_; }
    void setTimesBusted(int v) { timesBusted_ = v; }

private:
    GameScene* scene() const;
    bool isPlayer1() const;
    void track(const std::string& a, const std::string& b, const std::string& c,
               const std::string& d, const std::string& e, const std::string& f,
               const std::string& g, const std::string& h);
    std::string roundLabel() const;
    bool isMoveFromCurrentUser(MoveData* move, std::int64_t gameId, int index);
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

    std::int64_t currentGameId_ = 0;
    VantorType gameType_ = VantorTypeRegular;
    MoveData* currentMoveData_ = nullptr;
    GameData* gameData_ = nullptr;
    Scoreboard* scoreboard_ = nullptr;
    PowerUps* powerUps_ = nullptr;
    PowerUpInfo* powerUpInfo_ = nullptr;
    PlayState playState_ = PlayStateIdle;
    int lastValue_ = kWheelNone;
    int coinValue_ = 0;
    unsigned int currentRound_ = 1;
    TileBoard* tileBoard_ = nullptr;
    int opponentValue_ = 0;
    bool isUsersTurn_ = false;
    bool gameEnded_ = false;
    bool isNewGame_ = false;
    bool isNewRound_ = false;
    int timesSpin_ = 0;
    int maxSpins_ = 3;
    int bombsSet_ = 0;
    bool playedBonus_ = false;
    bool gameOverReady_ = false;
    stage::Array* lightningPicks_ = nullptr;
    bool isCurrentUserReplay_ = false;
    bool inTutorial_ = false;
    int tutorialCoins_ = 0;
    bool lastValueIsCustom_ = false;
    ProtoSpinnerBlock* lastValueCustomBlock_ = nullptr;
    bool forceBack_ = false;
    bool isHandlingBackButton_ = false;
    stage::Ref* gameBoardImg_ = nullptr;
    float percentComplete_ = 0.0f;
    int FTUEMusicId_ = -1;
    bool didWarnMemory_ = false;
    bool noMoreConsonants_ = false;
    bool isBackButtonArrow_ = false;
    bool buttonWasArrow_ = false;
    int currentPoints_ = 0;
    int timesLostSpin_ = 0;
    int timesBusted_ = 0;
    bool mainManagersInitialized_ = false;
    bool tutorialSolveStarted_ = false;
    bool isIphone5_ = false;
    // Keys the solve in progress can take: the tiles open when it started.
    int solveSlots_ = 0;
    // The pending move went to the host; nothing to keep locally.
    bool pendingMoveSent_ = false;
    // The move being replayed on screen leaves the board solved.
    bool replayFinishesBoard_ = false;
    // The host's move count when the user's turn in progress started.
    int turnMoveCount_ = 0;
};
