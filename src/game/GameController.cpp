#include "game/GameController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "base/Value.h"
#include "bridge/PlayerNotifications.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/CoinPackItemManager.h"
#include "content/ContentGameLink.h"
#include "content/DictionaryUtil.h"
#include "content/GiftItemManager.h"
#include "content/GiftingManager.h"
#include "content/MasteryController.h"
#include "content/MiscItemManager.h"
#include "content/PhraseManager.h"
#include "content/PowerUpItemManager.h"
#include "content/PrizeItemManager.h"
#include "content/PrizeManager.h"
#include "content/ProtoGlobalManager.h"
#include "content/ReminderManager.h"
#include "content/VowelItemManager.h"
#include "core/Director.h"
#include "game/GameControllerUtil.h"
#include "game/LetterRules.h"
#include "game/PhraseText.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SceneController.h"
#include "game/StopWatch.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "json/cwjson.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"

using gamecontroller::decimal;
using gamecontroller::saturate;

namespace {

// What the catalogues ask about the match in progress.
class MatchContentSource : public ContentGameLink::Source {
public:
    bool availableGameCategoryIds(std::vector<int>& out) override {
        GameController* gc = GameController::sharedGame();
        if (gc->getCurrentGameId() == 0 || !gc->getGameData()) return false;
        out.clear();
        for (stage::Ref* ref : *gc->getGameData()->getAvailableGameCategoryIds()) {
            if (auto* id = dynamic_cast<stage::Integer*>(ref)) out.push_back(id->getValue());
        }
        return true;
    }
    std::string currentGameLanguage() override {
        GameData* data = GameController::sharedGame()->getGameData();
        return data && data->getCurrGameLang() ? data->getCurrGameLang()->getString()
                                               : std::string();
    }
    int currentRound() override {
        GameController* gc = GameController::sharedGame();
        return gc->getCurrentGameId() == 0 ? 0 : static_cast<int>(gc->getCurrentRound());
    }
    int powerUpsUsedInMove(int type) override {
        MoveData* move = GameController::sharedGame()->getCurrentMoveData();
        return move && type >= 0
                   ? move->getPowerUpData()->getPowerUpsCountForType(static_cast<unsigned>(type))
                   : 0;
    }
    void tryShowPromoBonus(stage::Array* categories) override {
        GameController::sharedGame()->tryShowPromoBonus(categories);
    }
};

}  // namespace

GameController* GameController::sharedGame() {
    // Lives until the process ends.
    static GameController* instance = [] {
        auto* c = new GameController();
        c->init();
        return c;
    }();
    return instance;
}

GameController::~GameController() {
    stage::safeRelease(currentMoveData_);
    stage::safeRelease(gameData_);
    stage::safeRelease(scoreboard_);
    stage::safeRelease(powerUps_);
    stage::safeRelease(powerUpInfo_);
    stage::safeRelease(tileBoard_);
    stage::safeRelease(lightningPicks_);
    stage::safeRelease(lastValueCustomBlock_);
    stage::safeRelease(gameBoardImg_);
}

bool GameController::init() {
    srand48(static_cast<long>(std::time(nullptr)));
    FTUEMusicId_ = -1;
    didWarnMemory_ = false;
    TOVIGameHooks hooks;
    hooks.readyToSendGameOverState = [this](long long gameId) {
        return getReadyToSendGameOverState(gameId);
    };
    hooks.setInTutorial = [this](bool inTutorial) { inTutorial_ = inTutorial; };
    hooks.isIphone5 = [this] { return isIphone5_; };
    TOVIBridgeCpp::setGameHooks(hooks);
    static MatchContentSource source;
    ContentGameLink::install(&source);
    // Empty records until a game is opened, so that no operation meets none.
    setCurrentMoveData(MoveData::moveDataWithUserID(std::string()));
    setGameData(GameData::data());
    setScoreboard(Scoreboard::scoreboard(GameData::getMaxRounds()));
    setPowerUps(PowerUps::powerups());
    setPowerUpInfo(PowerUpInfo::info());
    setLightningPicks(stage::Array::create());
    return true;
}

void GameController::setCurrentMoveData(MoveData* move) {
    stage::assignRetained(currentMoveData_, move);
}
void GameController::setGameData(GameData* data) {
    stage::assignRetained(gameData_, data);
}
void GameController::setScoreboard(Scoreboard* board) {
    stage::assignRetained(scoreboard_, board);
}
void GameController::setTileBoard(TileBoard* board) {
    stage::assignRetained(tileBoard_, board);
}
void GameController::setLastValueCustomBlock(ProtoSpinnerBlock* block) {
    stage::assignRetained(lastValueCustomBlock_, block);
}

GameScene* GameController::scene() const {
    return SceneController::sharedController()->getGameScene();
}

bool GameController::isPlayer1() const {
    return TOVIBridgeCpp::getPlayer1UserId(currentGameId_) == TOVIBridgeCpp::getCurrentUserId();
}

void GameController::track(const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d, const std::string& e, const std::string& f,
                           const std::string& g, const std::string& h) {
    TOVIBridgeCpp::tallyoCount(a, b, c, d, e, f, g, h, false, 0);
}

std::string GameController::roundLabel() const {
    return "round_" + decimal(currentRound_);
}

// Catalogues.

void GameController::tryInitializingMainGameManagers() {
    if (mainManagersInitialized_ || inTutorial_) return;
    initializeMainGameManagers();
    mainManagersInitialized_ = true;
}

void GameController::initializeMainGameManagers() {
    ProtoGlobalManager::sharedManager()->generateProtosWithJson(
        TOVIBridgeCpp::getProtoDataForType(1));
    ProtoSpinnerManager* spinners = ProtoSpinnerManager::sharedManager();
    spinners->generateProtoSpinnersWithJson(TOVIBridgeCpp::getProtoDataForType(2));
    spinners->generateProtoSpinnerBlocksWithJson(TOVIBridgeCpp::getProtoDataForType(3));
    spinners->addBlocksToSpinners();
    initializeEconomyManagers();
    MasteryController::sharedManager();
    PhraseManager::sharedManager()->loadPhrasesFor(TOVIBridgeCpp::getCurrUILanguageID());
}

void GameController::initializeEconomyManagers() {
    CategoryManager::sharedManager()->init();
    PrizeManager::sharedManager()->init();
    CategoryItemManager::sharedManager()->init();
    PrizeItemManager::sharedManager()->init();
    GiftItemManager::sharedManager()->init();
    VowelItemManager::sharedManager()->init();
    PowerUpItemManager::sharedManager()->init();
    MiscItemManager::sharedManager()->init();
    CoinPackItemManager::sharedManager()->init();
    TOVIBridgeCpp::registerForEconomyUpdates();
}

// Opening a game.

void GameController::refreshWithGame(std::int64_t gameId) {
    TOVIBridgeCpp::fireEvent("refreshWithGame", true);
    stage::log("Refresh with game %lld", static_cast<long long>(gameId));
    StopWatch::start("refreshWithGame");

    // The pending move in memory is replaced below: keep the turn in progress.
    savePendingMoveIfUnsent();
    pendingMoveSent_ = false;

    currentGameId_ = gameId;
    inTutorial_ = gameId == -1;
    // An automatic solve left running by an earlier tutorial stops here.
    stage::Director::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
    tutorialSolveStarted_ = false;
    if (inTutorial_) {
        ReminderManager::sharedManager()->purgeReminderInstanceData();
        tutorialCoins_ = 310;
        SceneController::addSpriteFrames("atlas_ftue_01.plist", "atlas_ftue_01.png");
        TOVIBridgeCpp::playIntroMovie();
    }

    tryInitializingMainGameManagers();

    if (inTutorial_) {
        GameData* data = GameData::data();
        fillTutorialGameData(data);
        setGameData(data);
    } else {
        setGameData(GameData::dataFromJsonString(gameId, TOVIBridgeCpp::getGameData(gameId)));
    }

    std::string userId = TOVIBridgeCpp::getCurrentUserIdAsStr();
    std::string saved = inTutorial_ ? std::string() : TOVIBridgeCpp::getClientGameData(gameId);
    MoveData* pending = nullptr;
    if (!saved.empty()) {
        pending = MoveData::moveDataWithJson(saved);
        if (pending) {
            pending->setUserID(userId);
            if (!isSavedTurnStillOpen(gameId, saved)) {
                pending = nullptr;
                TOVIBridgeCpp::resetClientGameData(gameId);
            }
        } else {
            stage::log("GameController::refreshWithGame could not read the saved move of game %lld",
                       static_cast<long long>(gameId));
        }
    }
    if (!pending) pending = MoveData::moveDataWithUserID(userId);
    setCurrentMoveData(pending);

    coinValue_ = 0;
    opponentValue_ = 0;
    lastValue_ = kWheelNone;
    currentRound_ = 1;
    timesSpin_ = pending->getSpinsTaken();
    isNewRound_ = false;
    gameType_ = VantorTypeRegular;
    setLightningPicks(stage::Array::create());
    playedBonus_ = false;
    gameOverReady_ = false;
    maxSpins_ = 3;
    forceBack_ = false;
    isHandlingBackButton_ = false;
    noMoreConsonants_ = false;
    isBackButtonArrow_ = false;
    buttonWasArrow_ = false;
    currentPoints_ = saturate(getMyPoints());
    timesBusted_ = 0;
    timesLostSpin_ = 0;
    TOVIBridgeCpp::updateTitleImageAsCustomGame(false);
    setGameBoardImg(nullptr);

    turnMoveCount_ = inTutorial_ ? 0 : TOVIBridgeCpp::getNumberOfMovesInGame(gameId);
    isNewGame_ = !inTutorial_ && turnMoveCount_ == 0;

    SceneController::sharedController()->initGameScene();
    if (GameScene* s = scene()) {
        s->setRoundNumber(1);
        std::string me = inTutorial_ ? TOVIBridgeCpp::getLocalizationOverrideFor("You")
                                     : TOVIBridgeCpp::getCurrentUserDisplayNameForGame(gameId);
        if (s->getPlayerLayer()) s->getPlayerLayer()->setPlayerName(me);
        s->setCurrentPlayerPoints(0);
        std::string them = inTutorial_ ? TOVIBridgeCpp::getLocalizationOverrideFor("Computer")
                                       : TOVIBridgeCpp::getOpponentDisplayNameForGame(gameId);
        if (s->getPlayerLayer()) s->getPlayerLayer()->setOpponentName(them);
        s->setOpponentPoints(0);
        updateSpinLeftInScene();
        if (inTutorial_) {
            s->initReminderNode();
            s->showTutorialIntro();
        }
    }

    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        playernotifications::kCoins);
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        playernotifications::kPoints);

    playState_ = PlayStateIdle;
    if (inTutorial_) {
        gameEnded_ = false;
        isUsersTurn_ = true;
    } else {
        gameEnded_ = TOVIBridgeCpp::isGameOver(gameId);
        isUsersTurn_ = TOVIBridgeCpp::isUsersTurn(gameId);
    }

    bool replayLast =
        isUsersTurn_ && !gameEnded_ && (inTutorial_ || !TOVIBridgeCpp::getIsSendingMove(gameId));
    replayMoves(gameId, replayLast);

    std::int64_t opponent = TOVIBridgeCpp::getOpponentServerIDForGame(gameId);
    GiftingManager::sharedManager()->setCurrentOpponentIDAndGameID(opponent, gameId);
    GiftingManager::sharedManager()->tryAcceptingPendingGiftsFromUser(opponent);

    updateBackButtonToArrow(false);
    StopWatch::end();
    StopWatch::printStats();
    TOVIBridgeCpp::fireEvent("refreshWithGame", false);
}

TileBoard* GameController::getBoardFromGameData(int round) {
    Phrase* phrase = nullptr;
    stage::Array* rounds = gameData_ ? gameData_->getRounds() : nullptr;
    if (rounds && round >= 1 && static_cast<std::size_t>(round) <= rounds->count()) {
        if (auto* data = rounds->at<RoundData>(static_cast<std::size_t>(round - 1))) {
            phrase = data->getPhrase();
        }
    }
    if (!phrase) return TileBoard::board();
    TileBoard* board = TileBoard::boardWithPhrase(phrase);
    // Spaces and punctuation are shown, not played, as the board lays out.
    if (board) board->markNonLettersDisplayed();
    return board;
}

void GameController::loadPhraseWithCategoryID(int categoryId) {
    stage::log("HERE in loadPhraseWithCategoryID with catID = %d", categoryId);
    isNewRound_ = true;
    gameType_ = VantorTypeRegular;
    currentMoveData_->setGameType(VantorTypeRegular);

    Phrase* phrase = nullptr;
    if (inTutorial_) {
        phrase = Phrase::phrase();
        int n = std::abs(categoryId);
        char key[32];
        phrase->setCatID(-1);
        phrase->setPhraseID(-1);
        std::snprintf(key, sizeof key, "FTUEPhrase%d", n);
        setPhraseAnswer(phrase, TOVIBridgeCpp::getLocalizationOverrideFor(key));
        std::snprintf(key, sizeof key, "FTUECategory%d", n);
        setPhraseHint(phrase, TOVIBridgeCpp::getLocalizationOverrideFor(key));
    } else {
        phrase = PhraseManager::sharedManager()->getPhraseForCategory(
            categoryId, gameData_ && gameData_->getCurrGameLang()
                            ? gameData_->getCurrGameLang()->getString()
                            : std::string());
    }

    currentMoveData_->setRoundPhrase(phrase);
    RoundData* round = RoundData::data();
    round->setPhrase(phrase);
    gameData_->getRounds()->addObject(round);
    // Bombs belong to the round they were placed in.
    powerUpInfo_->reset();
    powerUpInfo_->getOpponentBombTiles()->removeAllObjects();
    setTileBoard(getBoardFromGameData(static_cast<int>(gameData_->getRounds()->count())));

    if (GameScene* s = scene()) {
        s->loadWithBoard(tileBoard_);
        s->hideCategorySelection();
        if (s->getPlayerLayer())
            s->getPlayerLayer()->updateRoundScores(scoreboard_->getRoundScores());
        if (s->getCurrencyLayer()) s->getCurrencyLayer()->resetGuessNode(true);
        if (inTutorial_) {
            std::string answer = phraseAnswer(phrase);
            if (s->getGuessingKeyboardLayer())
                s->getGuessingKeyboardLayer()->disableLetterTilesNotInString(answer);
            if (s->getPowerupKeyboardLayer())
                s->getPowerupKeyboardLayer()->disableLetterTilesNotInString(answer);
            s->tryShowReminder("FTUE_TapSpin");
        }
    }
    if (inTutorial_) track("ftue", "2_FTUE_TapSpin", "", "", "", "", "1", "");
    playSound(40);
}

void GameController::fillTutorialGameData(GameData* data) {
    if (data) data->setServerId(-1);
}

// Saved state.

std::string GameController::getMoveDataString() {
    return currentMoveData_ ? currentMoveData_->toJsonString() : std::string();
}

void GameController::saveGameState() {
    if (!currentMoveData_ || inTutorial_ || currentGameId_ == 0) return;
    if (!TOVIBridgeCpp::isUsersTurn(currentGameId_)) return;
    TOVIBridgeCpp::saveGameStateLocally(currentGameId_,
                                        currentMoveData_->toSavedJsonString(turnMoveCount_));
}

bool GameController::isSavedTurnStillOpen(std::int64_t gameId, const std::string& saved) {
    // A saved turn belongs to the user's turn it was played in. On the
    // opponent's turn, or once the list has moved on, its move already went
    // out (the host stored it but answered the send as failed): applying it
    // again would count it twice.
    if (!TOVIBridgeCpp::isUsersTurn(gameId) || TOVIBridgeCpp::isGameOver(gameId)) {
        stage::log(
            "GameController::refreshWithGame dropped the saved turn of game %lld: not the "
            "user's turn",
            static_cast<long long>(gameId));
        return false;
    }
    const int savedCount = MoveData::savedTurnMoveCount(saved);
    const int count = TOVIBridgeCpp::getNumberOfMovesInGame(gameId);
    if (savedCount >= 0 && count >= 0 && savedCount != count) {
        stage::log(
            "GameController::refreshWithGame dropped the saved turn of game %lld: it "
            "started at move %d, the game is at move %d",
            static_cast<long long>(gameId), savedCount, count);
        return false;
    }
    return true;
}

void GameController::savePendingMoveIfUnsent() {
    if (pendingMoveSent_) return;
    saveGameState();
}

void GameController::applicationDidEnterBackground() {
    savePendingMoveIfUnsent();
}

// Balances and chrome.

std::int64_t GameController::getMyCoins() {
    return inTutorial_ ? tutorialCoins_ : TOVIBridgeCpp::getCoins();
}

std::int64_t GameController::getMyPoints() {
    return inTutorial_ ? 0 : TOVIBridgeCpp::getPoints();
}

int GameController::playSound(int soundId) {
    return TOVIBridgeCpp::playSound(soundId);
}
void GameController::stopAllSounds() {
    TOVIBridgeCpp::stopAllSounds();
}
void GameController::playMusic(const std::string& file) {
    TOVIBridgeCpp::playMusic(file);
}
void GameController::stopMusic() {
    TOVIBridgeCpp::stopMusic();
}

void GameController::setIsIphone5(bool tall) {
    isIphone5_ = tall;
    SceneController::setDesignResolution(320.0f, tall ? 504.0f : 416.0f);
}

void GameController::saveGameBoardImg() {
    if (!SceneController::sharedController()->isGameSceneRunning()) return;
    if (tileBoard_) {
        int playable = tileBoard_->playableCount();
        if (playable > 0) {
            percentComplete_ =
                static_cast<float>(tileBoard_->correctCount()) / static_cast<float>(playable);
        }
    }
    setGameBoardImg(scene()->getGameBoardImg());
}

void GameController::showSharePost(bool flag) {
    if (!gameBoardImg_) {
        stage::log("nothing saved to share");
        return;
    }
    TOVIBridgeCpp::showSharePost(gameBoardImg_, flag);
}

void GameController::loadMultiLevelDictionary(cwjson::Value* value, stage::Dictionary* dictionary) {
    DictionaryUtil::loadMultiLevelDictionary(value, dictionary);
}

// Letter rules.

stage::Array* GameController::getAlternateLetters(const std::string& letter) {
    stage::Array* list = stage::Array::create();
    for (const auto& alt : LetterRules::alternatesOf(letter))
        list->addObject(stage::String::create(alt));
    return list;
}

std::string GameController::getRealLetter(const std::string& letter) {
    return LetterRules::realLetter(letter);
}

bool GameController::checkIfAlpha(const std::string& text, bool vowelsOnly) {
    return LetterRules::isAlpha(text, vowelsOnly);
}

bool GameController::isValidSymbol(const std::string& text) {
    return LetterRules::isValidSymbol(text);
}

int GameController::checkKey(const std::string& letter) {
    return tileBoard_ ? tileBoard_->checkKey(letter) : 0;
}

int GameController::countOccurancesOfLetter(const std::string& letter) {
    return tileBoard_ ? tileBoard_->countOccurrences(letter) : 0;
}
