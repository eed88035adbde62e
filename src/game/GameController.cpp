/*
 * Holds the state of the match in progress and drives it from opening through each new round to
 * the saved turn. refreshWithGame replaces the whole match_ value, restores or creates the pending
 * move, prepares the scene and then replays the moves; loadPhraseWithCategoryID later adds a round
 * and builds its board. The tutorial takes the same path under game id -1, with local data in
 * place of the host's. Host hooks and catalogue queries find the controller through the current
 * context and get neutral answers when it has none.
 */
#include "game/GameController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "base/Value.h"
#include "bridge/PlayerNotifications.h"
#include "bridge/ProtoDataType.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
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

// The current context's controller, if it has one: the host and the
// catalogues asking never make one, and never reach one of a context that
// is gone.
GameController* existingGame() {
    return TOVIContext::current().find<GameController>();
}

// What the catalogues ask about the match in progress; without a controller
// no game is open.
class MatchContentSource : public ContentGameLink::Source {
public:
    // False means that no match is open and leaves the caller's list untouched; true with an empty
    // list means a match that offers no category.
    bool availableGameCategoryIds(std::vector<int>& out) override {
        GameController* gc = existingGame();
        if (!gc || gc->getCurrentGameId() == 0 || !gc->getGameData()) return false;
        out.clear();
        for (stage::Ref* ref : *gc->getGameData()->getAvailableGameCategoryIds()) {
            if (auto* id = dynamic_cast<stage::Integer*>(ref)) out.push_back(id->getValue());
        }
        return true;
    }
    std::string currentGameLanguage() override {
        GameController* gc = existingGame();
        GameData* data = gc ? gc->getGameData() : nullptr;
        return data && data->getCurrGameLang() ? data->getCurrGameLang()->getString()
                                               : std::string();
    }
    int currentRound() override {
        GameController* gc = existingGame();
        // Game id 0 stands for no open match, so round 0 is reported even if a controller exists.
        return !gc || gc->getCurrentGameId() == 0 ? 0 : static_cast<int>(gc->getCurrentRound());
    }
    int powerUpsUsedInMove(int type) override {
        GameController* gc = existingGame();
        MoveData* move = gc ? gc->getCurrentMoveData() : nullptr;
        // A negative type is turned away before the cast, which would make it a huge unsigned
        // index.
        return move && type >= 0
                   ? move->getPowerUpData()->getPowerUpsCountForType(static_cast<unsigned>(type))
                   : 0;
    }
    void tryShowPromoBonus(stage::Array* categories) override {
        if (GameController* gc = existingGame()) gc->tryShowPromoBonus(categories);
    }
};

}  // namespace

// Built on first use in the current context and initialised before anyone receives it. Code that
// must not create a controller uses existingGame instead.
GameController* GameController::sharedGame() {
    return TOVIContext::current().get<GameController>([] {
        auto* c = new GameController();
        c->init();
        return c;
    });
}

GameController::~GameController() = default;

// A complete state: on top of openingAfter it supplies an empty move, empty game data and
// power-ups, so these exist even before a game is opened.
GameController::MatchState GameController::MatchState::openedAfter(const MatchState& previous) {
    MatchState next = openingAfter(previous);
    next.currentMoveData = MoveData::moveDataWithUserID(std::string());
    next.gameData = GameData::data();
    next.powerUps = PowerUps::powerups();
    return next;
}

// A partial state for a match about to open. It leaves currentMoveData, gameData and powerUps for
// the caller to fill, and copies a few values from the previous match. A field not named here goes
// back to its default, so a new field that must survive an opening has to be added to the copies.
GameController::MatchState GameController::MatchState::openingAfter(const MatchState& previous) {
    MatchState next;
    // The scene being set up shows the round scores before the rebuild.
    next.scoreboard = Scoreboard::scoreboard(GameData::getMaxRounds());
    next.powerUpInfo = PowerUpInfo::info();
    next.lightningPicks = stage::Array::create();
    next.bombsSet = previous.bombsSet;
    next.isCurrentUserReplay = previous.isCurrentUserReplay;
    next.tutorialCoins = previous.tutorialCoins;
    next.lastValueIsCustom = previous.lastValueIsCustom;
    next.lastValueCustomBlock = previous.lastValueCustomBlock;
    next.percentComplete = previous.percentComplete;
    next.solveSlots = previous.solveSlots;
    return next;
}

bool GameController::init() {
    // From the host's generator: different every match on a phone, the same
    // every run under a host that repeats its draws (tests, scripted runs).
    RandomSource::shared().seed(static_cast<long>(TOVIBridgeCpp::getRandomInt()));
    FTUEMusicId_ = -1;
    didWarnMemory_ = false;
    // The hooks outlive this controller (a reset context destroys it): they
    // answer for whichever controller is current, as if none were made yet
    // when there is none.
    TOVIGameHooks hooks;
    hooks.readyToSendGameOverState = [](long long gameId) {
        GameController* gc = existingGame();
        return gc ? gc->getReadyToSendGameOverState(gameId) : 0;
    };
    hooks.setInTutorial = [](bool inTutorial) {
        if (GameController* gc = existingGame()) gc->match_.inTutorial = inTutorial;
    };
    hooks.isIphone5 = [] {
        GameController* gc = existingGame();
        return gc && gc->isIphone5_;
    };
    TOVIBridgeCpp::setGameHooks(hooks);
    // Static because ContentGameLink is given its address, which must stay valid after this
    // controller is destroyed. A later controller installs the same object again.
    static MatchContentSource source;
    ContentGameLink::install(&source);
    resetMatchState();
    return true;
}

void GameController::setCurrentMoveData(MoveData* move) {
    match_.currentMoveData = move;
}
void GameController::setGameData(GameData* data) {
    match_.gameData = data;
}
void GameController::setScoreboard(Scoreboard* board) {
    match_.scoreboard = board;
}
void GameController::setTileBoard(TileBoard* board) {
    match_.tileBoard = board;
}
void GameController::setLastValueCustomBlock(ProtoSpinnerBlock* block) {
    match_.lastValueCustomBlock = block;
}

// Passing a default state as the previous one means that even the values openingAfter copies start
// afresh, unlike in refreshWithGame.
void GameController::resetMatchState() {
    match_ = MatchState::openedAfter(MatchState());
    forgetCarriedRebuilds();
}

// The result can be null while no game scene exists, so callers test it before use.
GameScene* GameController::scene() const {
    return SceneController::sharedController()->getGameScene();
}

bool GameController::isPlayer1() const {
    return TOVIBridgeCpp::getPlayer1UserId(match_.currentGameId) ==
           TOVIBridgeCpp::getCurrentUserId();
}

void GameController::track(const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d, const std::string& e, const std::string& f,
                           const std::string& g, const std::string& h) {
    TOVIBridgeCpp::tallyoCount(a, b, c, d, e, f, g, h, false, 0);
}

// Round 2 gives "round_2".
std::string GameController::roundLabel() const {
    return "round_" + decimal(match_.currentRound);
}

// Catalogues.

void GameController::tryInitializingMainGameManagers() {
    // Runs the loading once per controller. A tutorial returns without setting the flag, so the
    // first real match after it still loads the catalogues.
    if (mainManagersInitialized_ || match_.inTutorial) return;
    initializeMainGameManagers();
    mainManagersInitialized_ = true;
}

void GameController::initializeMainGameManagers() {
    ProtoGlobalManager::sharedManager()->generateProtosWithJson(
        TOVIBridgeCpp::getProtoDataForType(ProtoTypeGlobal));
    ProtoSpinnerManager* spinners = ProtoSpinnerManager::sharedManager();
    spinners->generateProtoSpinnersWithJson(TOVIBridgeCpp::getProtoDataForType(ProtoTypeSpinner));
    spinners->generateProtoSpinnerBlocksWithJson(
        TOVIBridgeCpp::getProtoDataForType(ProtoTypeSpinnerBlock));
    // Joins blocks to spinners, so it has to follow the parsing of both lists.
    spinners->addBlocksToSpinners();
    initializeEconomyManagers();
    // Called only so that the controller exists from here on; the result is not needed.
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
    // Registered last, so that the catalogues have been initialised before economy updates are
    // asked for.
    TOVIBridgeCpp::registerForEconomyUpdates();
}

// Opening a game.

void GameController::refreshWithGame(std::int64_t gameId) {
    TOVIBridgeCpp::fireEvent("refreshWithGame", true);
    stage::log("Refresh with game %lld", static_cast<long long>(gameId));
    StopWatch::start("refreshWithGame");

    // The pending move in memory is replaced below: keep the turn in progress.
    savePendingMoveIfUnsent();

    // A new match: nothing of the previous one stays but what an opening
    // leaves as it was.
    // The move, game data and power-ups are set below and in replayMoves.
    match_ = MatchState::openingAfter(match_);
    match_.currentGameId = gameId;
    // Id -1 is the tutorial. The flag has to be right before the catalogue loading, the saved move
    // lookup and the balance getters below, since they all branch on it.
    match_.inTutorial = gameId == -1;
    // An automatic solve left running by an earlier tutorial stops here.
    stage::Director::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
    if (match_.inTutorial) {
        ReminderManager::sharedManager()->purgeReminderInstanceData();
        // Tutorial coins live in the match state; getMyCoins returns them instead of the real
        // balance, which the tutorial leaves alone.
        match_.tutorialCoins = 310;
        SceneController::addSpriteFrames("atlas_ftue_01.plist", "atlas_ftue_01.png");
        TOVIBridgeCpp::playIntroMovie();
    }

    tryInitializingMainGameManagers();

    if (match_.inTutorial) {
        GameData* data = GameData::data();
        fillTutorialGameData(data);
        setGameData(data);
    } else {
        setGameData(GameData::dataFromJsonString(gameId, TOVIBridgeCpp::getGameData(gameId)));
    }

    std::string userId = TOVIBridgeCpp::getCurrentUserIdAsStr();
    // The tutorial asks for no saved turn, so it begins with an empty move each time.
    std::string saved =
        match_.inTutorial ? std::string() : TOVIBridgeCpp::getClientGameData(gameId);
    MoveData* pending = nullptr;
    if (!saved.empty()) {
        pending = MoveData::moveDataWithJson(saved);
        if (pending) {
            pending->setUserID(userId);
            // Reads the same saved text a second time, for the counts that go with the move.
            pending->restoreSavedCounts(saved);
            // A turn that is no longer open is dropped here and erased on the host as well;
            // otherwise the next opening would find it again.
            if (!isSavedTurnStillOpen(gameId, saved)) {
                pending = nullptr;
                TOVIBridgeCpp::resetClientGameData(gameId);
            }
        } else {
            stage::log("GameController::refreshWithGame could not read the saved move of game %lld",
                       static_cast<long long>(gameId));
        }
    }
    // Reached with no saved turn, an unreadable one or a dropped one. From here on pending is
    // taken to be non-null.
    if (!pending) pending = MoveData::moveDataWithUserID(userId);
    setCurrentMoveData(pending);

    // Carries on from the spins of the restored move, so leaving and reopening a match in mid-turn
    // does not start the count again.
    match_.timesSpin = pending->getSpinsTaken();
    match_.currentPoints = saturate(getMyPoints());
    TOVIBridgeCpp::updateTitleImageAsCustomGame(false);

    // Besides telling a new game from a running one, this count is written into each saved turn by
    // saveGameState and compared when the game is next opened.
    match_.turnMoveCount = match_.inTutorial ? 0 : TOVIBridgeCpp::getNumberOfMovesInGame(gameId);
    match_.isNewGame = !match_.inTutorial && match_.turnMoveCount == 0;

    // Has to come before scene() is asked for, because the names, round and points below go into
    // the scene it sets up.
    SceneController::sharedController()->initGameScene();
    if (GameScene* s = scene()) {
        s->setRoundNumber(1);
        std::string me = match_.inTutorial
                             ? TOVIBridgeCpp::getLocalizationOverrideFor("You")
                             : TOVIBridgeCpp::getCurrentUserDisplayNameForGame(gameId);
        if (s->getPlayerLayer()) s->getPlayerLayer()->setPlayerName(me);
        s->setCurrentPlayerPoints(0);
        std::string them = match_.inTutorial ? TOVIBridgeCpp::getLocalizationOverrideFor("Computer")
                                             : TOVIBridgeCpp::getOpponentDisplayNameForGame(gameId);
        if (s->getPlayerLayer()) s->getPlayerLayer()->setOpponentName(them);
        s->setOpponentPoints(0);
        updateSpinLeftInScene();
        if (match_.inTutorial) {
            s->initReminderNode();
            s->showTutorialIntro();
        }
    }

    // Posted once the mode and move are in place, so that a listener calling getMyCoins or
    // getMyPoints gets the balance of this match.
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        playernotifications::kCoins);
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        playernotifications::kPoints);

    match_.playState = PlayStateIdle;
    // The tutorial decides these flags itself, because the host keeps no turn for it.
    if (match_.inTutorial) {
        match_.gameEnded = false;
        match_.isUsersTurn = true;
    } else {
        match_.gameEnded = TOVIBridgeCpp::isGameOver(gameId);
        match_.isUsersTurn = TOVIBridgeCpp::isUsersTurn(gameId);
    }

    // The last move is replayed only when the user can act on it: on their turn, in an unfinished
    // game, with no move still being sent. The tutorial test comes first, so the host is not asked
    // about sending for game -1.
    bool replayLast = match_.isUsersTurn && !match_.gameEnded &&
                      (match_.inTutorial || !TOVIBridgeCpp::getIsSendingMove(gameId));
    replayMoves(gameId, replayLast);

    std::int64_t opponent = TOVIBridgeCpp::getOpponentServerIDForGame(gameId);
    // The opponent is made current before any gifts from them are accepted.
    GiftingManager::sharedManager()->setCurrentOpponentIDAndGameID(opponent, gameId);
    GiftingManager::sharedManager()->tryAcceptingPendingGiftsFromUser(opponent);

    updateBackButtonToArrow(false);
    StopWatch::end();
    StopWatch::printStats();
    TOVIBridgeCpp::fireEvent("refreshWithGame", false);
}

// Rounds count from 1 while the list counts from 0, so round 3 reads index 2. With no game data, a
// round out of range or a round without a phrase, the result is a plain board rather than null.
TileBoard* GameController::getBoardFromGameData(int round) {
    Phrase* phrase = nullptr;
    stage::Array* rounds = match_.gameData ? match_.gameData->getRounds() : nullptr;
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
    // Needs an opened match: the move, the game data, the scoreboard and the power-up info are
    // used below without a null test.
    match_.isNewRound = true;
    match_.gameType = VantorTypeRegular;
    match_.currentMoveData->setGameType(VantorTypeRegular);

    Phrase* phrase = nullptr;
    if (match_.inTutorial) {
        phrase = Phrase::phrase();
        // In the tutorial the category only selects localised texts, and its sign is ignored: -2
        // reads "FTUEPhrase2" and "FTUECategory2".
        int n = std::abs(categoryId);
        char key[32];
        phrase->setCatID(-1);
        phrase->setPhraseID(-1);
        std::snprintf(key, sizeof key, "FTUEPhrase%d", n);
        setPhraseAnswer(phrase, TOVIBridgeCpp::getLocalizationOverrideFor(key));
        std::snprintf(key, sizeof key, "FTUECategory%d", n);
        setPhraseHint(phrase, TOVIBridgeCpp::getLocalizationOverrideFor(key));
    } else {
        // The phrase follows the language of the match, which can differ from the UI language
        // whose phrases were loaded with the catalogues.
        phrase = PhraseManager::sharedManager()->getPhraseForCategory(
            categoryId, match_.gameData && match_.gameData->getCurrGameLang()
                            ? match_.gameData->getCurrGameLang()->getString()
                            : std::string());
    }

    // Move and round get the same phrase, so the board built from the round shows the phrase that
    // the move records.
    match_.currentMoveData->setRoundPhrase(phrase);
    RoundData* round = RoundData::data();
    round->setPhrase(phrase);
    match_.gameData->getRounds()->addObject(round);
    // Bombs belong to the round they were placed in.
    match_.powerUpInfo->reset();
    match_.powerUpInfo->getOpponentBombTiles()->removeAllObjects();
    match_.powerUpInfo->getEliminatedTiles()->removeAllObjects();
    // The round was appended just above, so the count is its number: the first round gives 1,
    // which reads index 0. Building the board before the append would show the previous round.
    setTileBoard(getBoardFromGameData(static_cast<int>(match_.gameData->getRounds()->count())));

    if (GameScene* s = scene()) {
        s->loadWithBoard(match_.tileBoard.get());
        s->hideCategorySelection();
        if (s->getPlayerLayer())
            s->getPlayerLayer()->updateRoundScores(match_.scoreboard->getRoundScores());
        if (s->getCurrencyLayer()) s->getCurrencyLayer()->resetGuessNode(true);
        if (match_.inTutorial) {
            // The tutorial passes the answer to both keyboards, so that letters outside it cannot
            // be chosen and the guided steps stay on course.
            std::string answer = phraseAnswer(phrase);
            if (s->getGuessingKeyboardLayer())
                s->getGuessingKeyboardLayer()->disableLetterTilesNotInString(answer);
            if (s->getPowerupKeyboardLayer())
                s->getPowerupKeyboardLayer()->disableLetterTilesNotInString(answer);
            s->tryShowReminder("FTUE_TapSpin");
        }
    }
    if (match_.inTutorial) track("ftue", "2_FTUE_TapSpin", "", "", "", "", "1", "");
    playSound(40);
}

// The server id matches the game id -1 under which the tutorial is opened.
void GameController::fillTutorialGameData(GameData* data) {
    if (data) data->setServerId(-1);
}

// Saved state.

std::string GameController::getMoveDataString() {
    return match_.currentMoveData ? match_.currentMoveData->toJsonString() : std::string();
}

void GameController::saveGameState() {
    // Without a move there is nothing to store, and neither the tutorial nor id 0 has a host game
    // to store it under.
    if (!match_.currentMoveData || match_.inTutorial || match_.currentGameId == 0) return;
    // A turn stored while the opponent is to move could belong to a move that already went out,
    // the case isSavedTurnStillOpen drops.
    if (!TOVIBridgeCpp::isUsersTurn(match_.currentGameId)) return;
    // The count is the one read when the match was opened, not the current one, so it tells which
    // turn the move was started in.
    TOVIBridgeCpp::saveGameStateLocally(
        match_.currentGameId, match_.currentMoveData->toSavedJsonString(match_.turnMoveCount));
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
    // A negative count on either side means that it is not known, and the turn is kept. With both
    // known they must be equal: saved at 4 with the game at 6 drops the turn, saved at -1 keeps
    // it.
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
    // Once the move has gone out, storing it again would let the next opening restore a turn that
    // was already played.
    if (match_.pendingMoveSent) return;
    saveGameState();
}

// The system may end a background app without further notice, so the turn is stored now.
void GameController::applicationDidEnterBackground() {
    savePendingMoveIfUnsent();
}

// Balances and chrome.

std::int64_t GameController::getMyCoins() {
    return match_.inTutorial ? match_.tutorialCoins : TOVIBridgeCpp::getCoins();
}

// The tutorial has no points, so an opening there starts from 0 whatever the account holds.
std::int64_t GameController::getMyPoints() {
    return match_.inTutorial ? 0 : TOVIBridgeCpp::getPoints();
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
    // Both heights give a scaled factor of 1: the width ratio is 320 / 320, and 504 / 416 is
    // larger, so the minimum stays 1.
    SceneController::setDesignResolution(320.0f, tall ? 504.0f : 416.0f);
}

void GameController::saveGameBoardImg() {
    // The picture is taken from the live scene, so nothing is stored unless the game scene is
    // running.
    if (!SceneController::sharedController()->isGameSceneRunning()) return;
    if (match_.tileBoard) {
        int playable = match_.tileBoard->playableCount();
        // A board with nothing to play would divide by zero, so the earlier share is kept. With 6
        // of 8 playable tiles correct the share is 0.75.
        if (playable > 0) {
            match_.percentComplete =
                static_cast<float>(match_.tileBoard->correctCount()) / static_cast<float>(playable);
        }
    }
    setGameBoardImg(scene()->getGameBoardImg());
}

void GameController::showSharePost(bool flag) {
    // There is no picture until saveGameBoardImg has run with the game scene on screen, so that
    // call has to come first.
    if (!match_.gameBoardImg) {
        stage::log("nothing saved to share");
        return;
    }
    TOVIBridgeCpp::showSharePost(match_.gameBoardImg.get(), flag);
}

void GameController::loadMultiLevelDictionary(cwjson::Value* value, stage::Dictionary* dictionary) {
    DictionaryUtil::loadMultiLevelDictionary(value, dictionary);
}

// Letter rules.

stage::Array* GameController::getAlternateLetters(const std::string& letter) {
    // Wraps each alternate in a String object for callers that work with stage arrays; a letter
    // without alternates gives an empty array, not null.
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

// BoardRows calls this without a controller, so it has to stay static and independent of the
// match.
bool GameController::isValidSymbol(const std::string& text) {
    return LetterRules::isValidSymbol(text);
}

// Without a board the answer is 0, so a caller that must tell this from a real 0 has to check the
// board itself.
int GameController::checkKey(const std::string& letter) {
    return match_.tileBoard ? match_.tileBoard->checkKey(letter) : 0;
}

// Counts on the current round's board only; before a round is loaded the count is 0.
int GameController::countOccurancesOfLetter(const std::string& letter) {
    return match_.tileBoard ? match_.tileBoard->countOccurrences(letter) : 0;
}
