#include "bridge/TOVIBridgeCpp.h"

#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "bridge/LogExcerpt.h"
#include "bridge/PlayerNotifications.h"
#include "bridge/TOVIHost.h"

namespace {

TOVIGameHooks gHooks;

TOVIHost* host() {
    return TOVIHost::current();
}

void postCoinsChanged() {
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        playernotifications::kCoins);
}

void placeholder(const char* name) {
    stage::log("TOVIBridgeCpp::%s requires implementation", name);
}

}  // namespace

void TOVIBridgeCpp::setGameHooks(const TOVIGameHooks& hooks) {
    gHooks = hooks;
}

// --- players, games and moves ---

long long TOVIBridgeCpp::getCurrentUserId() {
    return host()->getUserId();
}

std::string TOVIBridgeCpp::getCurrentUserIdAsStr() {
    return std::to_string(getCurrentUserId());
}

long long TOVIBridgeCpp::getPlayer1UserId(long long gameId) {
    return host()->getCreatedByUserId(gameId);
}

long long TOVIBridgeCpp::getOpponentServerIDForGame(long long gameId) {
    return host()->getOpponentServerIdForGame(gameId);
}

std::string TOVIBridgeCpp::getUserDisplayNameForGame(long long userId, long long) {
    return host()->getUserDisplayName(userId);
}

std::string TOVIBridgeCpp::getCurrentUserDisplayNameForGame(long long gameId) {
    return getUserDisplayNameForGame(getCurrentUserId(), gameId);
}

std::string TOVIBridgeCpp::getOpponentDisplayNameForGame(long long gameId) {
    return getUserDisplayNameForGame(getOpponentServerIDForGame(gameId), gameId);
}

std::string TOVIBridgeCpp::getAvailableUserServerID() {
    placeholder("getAvailableUserServerID");
    return std::string();
}

bool TOVIBridgeCpp::isUsersTurn(long long gameId) {
    return host()->isUsersTurn(gameId);
}

bool TOVIBridgeCpp::isGameOver(long long) {
    return host()->isGameOver();
}

int TOVIBridgeCpp::getNumberOfMovesInGame(long long) {
    return host()->getMoveCount();
}

long long TOVIBridgeCpp::getUserIdForMoveInGame(long long, int) {
    return -1;
}

long long TOVIBridgeCpp::getHostUserIdForMoveInGame(long long, int index) {
    return host()->getMoveUserId(index);
}

std::string TOVIBridgeCpp::getDataForMoveInGame(long long, int index) {
    return host()->getMoveData(index);
}

bool TOVIBridgeCpp::isDataForMoveInGame(long long, int index, const std::string& text) {
    return host()->isMoveData(index, text);
}

long long TOVIBridgeCpp::getMoveListRevisionInGame(long long) {
    return host()->getMoveListRevision();
}

long long TOVIBridgeCpp::resignedUserInGame(long long gameId) {
    return host()->resignedUserInGame(gameId);
}

bool TOVIBridgeCpp::getIsSendingMove(long long gameId) {
    return host()->isSendingMove(gameId);
}

std::string TOVIBridgeCpp::getGameData(long long) {
    return host()->getGameData();
}

std::string TOVIBridgeCpp::getClientGameData(long long gameId) {
    return host()->getClientGameData(gameId);
}

bool TOVIBridgeCpp::resetClientGameData(long long gameId) {
    return host()->resetClientGameData(gameId);
}

bool TOVIBridgeCpp::saveGameStateLocally(long long gameId, const std::string& state) {
    return host()->saveGameStateLocally(gameId, state);
}

bool TOVIBridgeCpp::sendMoveWithData(long long gameId, const std::string& moveData) {
    GameOverState state =
        gHooks.readyToSendGameOverState ? gHooks.readyToSendGameOverState(gameId) : GameOverNone;
    switch (state) {
        case GameOverPlayer1Won:
            return host()->sendGameOverMove(getPlayer1UserId(gameId), std::string(), std::string());
        case GameOverPlayer2Won: {
            long long me = getCurrentUserId();
            long long winner =
                getPlayer1UserId(gameId) != me ? me : getOpponentServerIDForGame(gameId);
            return host()->sendGameOverMove(winner, std::string(), std::string());
        }
        case GameOverDraw:
            return host()->sendDrawMove(std::string(), std::string());
        default:
            return host()->sendMove(moveData, std::string());
    }
}

void TOVIBridgeCpp::resignGame(long long) {
    host()->resignGame();
}

void TOVIBridgeCpp::rematchGame(long long) {
    host()->rematch();
}

bool TOVIBridgeCpp::displaySubmittingView() {
    return true;
}

bool TOVIBridgeCpp::dismissSubmittingView() {
    return true;
}

// --- navigation and chrome ---

void TOVIBridgeCpp::dismissTutorial() {
    host()->returnToGameList();
    if (gHooks.setInTutorial) gHooks.setInTutorial(false);
}

void TOVIBridgeCpp::backButtonPressedFinishedTurn() {
    host()->returnToGameList();
}

void TOVIBridgeCpp::hideTopBarChatButton(bool hide) {
    host()->hideTopBarChatButton(hide);
}

void TOVIBridgeCpp::setBackButtonEnabled(bool enabled) {
    host()->setBackButtonEnabled(enabled);
}

void TOVIBridgeCpp::updateBackButtonToArrow(bool) {}

void TOVIBridgeCpp::updateTitleImageAsCustomGame(bool) {}

bool TOVIBridgeCpp::isBackButtonEnabled() {
    placeholder("isBackButtonEnabled");
    return true;
}

void TOVIBridgeCpp::showAd() {
    host()->showAd(true);
}

// --- sound ---

int TOVIBridgeCpp::playSound(int soundId) {
    return host()->playSound(soundId);
}

void TOVIBridgeCpp::playMusic(const std::string& name) {
    host()->playMusic(name);
}

void TOVIBridgeCpp::stopMusic() {
    host()->stopMusic();
}

void TOVIBridgeCpp::playIntroMovie() {
    host()->playIntroMovie();
}

int TOVIBridgeCpp::playSoundWithLoop(int) {
    placeholder("playSoundWithLoop");
    return 0;
}

void TOVIBridgeCpp::stopSound(int) {
    placeholder("stopSound");
}

void TOVIBridgeCpp::stopAllSounds() {
    placeholder("stopAllSounds");
}

// --- content and text ---

std::string TOVIBridgeCpp::getProtoDataForType(int type) {
    return host()->getProtoDataForType(type);
}

std::string TOVIBridgeCpp::getMasteryData() {
    return host()->getMasteryData();
}

std::string TOVIBridgeCpp::getLocData() {
    return host()->getLocData();
}

std::string TOVIBridgeCpp::getPhrasesFromFile(const std::string& fileName) {
    std::string phrases = host()->getPhrasesFromFile(fileName);
    // A phrase file is up to megabytes: log its start only.
    stage::log("Phrases: %s", logtext::excerpt(phrases).c_str());
    return phrases;
}

std::string TOVIBridgeCpp::getIgnoreArrayStr() {
    placeholder("getIgnoreArrayStr");
    return std::string();
}

void TOVIBridgeCpp::addIgnorePhrase(int) {
    placeholder("addIgnorePhrase");
}

std::string TOVIBridgeCpp::getCurrUILanguageID() {
    return host()->getCurrUILanguageID();
}

std::string TOVIBridgeCpp::getLocalizationOverrideFor(const std::string& key) {
    return host()->getLocalizationOverrideFor(key);
}

std::string TOVIBridgeCpp::getLocalizationOverrideFor(const std::string& key,
                                                      const std::string& value) {
    return host()->getLocalizationOverrideFor(key, value);
}

bool TOVIBridgeCpp::checkFileAvailable(const std::string& path) {
    bool available = host()->checkFileAvailable(path);
    stage::log("TOVIBridgeCpp::checkFileAvailable, %s, %d", path.c_str(), available ? 1 : 0);
    return available;
}

// --- economy ---

long long TOVIBridgeCpp::getCoins() {
    return host()->getUserCoins();
}

int TOVIBridgeCpp::getPoints() {
    return host()->getUserPoints();
}

bool TOVIBridgeCpp::isGoodInInventory(const std::string& code) {
    return host()->isGoodInInventory(code);
}

int TOVIBridgeCpp::quantityOfGoodInInventory(const std::string& code) {
    return host()->getQuantityOfGoodInInventory(code);
}

bool TOVIBridgeCpp::shouldOfferItemForPurchase(const std::string& code) {
    return host()->shouldOfferItemForPurchase(code);
}

void TOVIBridgeCpp::grantCategoryByMastery(const std::string& code) {
    host()->grantCategoryByMastery(code);
}

void TOVIBridgeCpp::grantPublicCategories() {
    host()->grantPublicCategories();
}

void TOVIBridgeCpp::grantBonusRoundCoins(int coins) {
    host()->grantBonusRoundCoins(coins);
    postCoinsChanged();
}

void TOVIBridgeCpp::grantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode) {
    host()->grantBonusRoundCoinsAndPrize(coins, prizeCode);
    postCoinsChanged();
}

void TOVIBridgeCpp::purchasePrize(const std::string& code) {
    host()->purchasePrize(code);
}

void TOVIBridgeCpp::purchasePowerUp(const std::string& code) {
    host()->purchasePowerUp(code);
}

void TOVIBridgeCpp::purchaseVowel(const std::string& code) {
    host()->purchaseVowel(code);
}

void TOVIBridgeCpp::purchaseCategory(const std::string& code) {
    host()->purchaseCategory(code);
}

void TOVIBridgeCpp::purchaseUGCHint(const std::string& code) {
    host()->purchaseUGCHint(code);
}

void TOVIBridgeCpp::purchaseCoinPack(const std::string& code) {
    host()->purchaseCoinPack(code);
}

void TOVIBridgeCpp::purchaseCategoryShuffle() {
    host()->purchaseCategoryShuffle();
}

void TOVIBridgeCpp::purchaseCustomUGCHint() {
    host()->purchaseCustomUGCHint();
}

void TOVIBridgeCpp::purchaseCustomUGCShuffle() {
    host()->purchaseCustomUGCShuffle();
}

void TOVIBridgeCpp::unlockCategory(const std::string& categoryCode, stage::Array* prizeCodes) {
    std::vector<std::string> codes;
    if (prizeCodes) {
        codes.reserve(prizeCodes->count());
        for (std::size_t i = 0; i < prizeCodes->count(); ++i) {
            auto* code = prizeCodes->at<stage::String>(i);
            if (!code) break;
            codes.push_back(code->getString());
        }
    }
    host()->unlockCategory(categoryCode, codes);
}

stage::Array* TOVIBridgeCpp::getPrizesToConsume(const std::string& categoryCode) {
    std::vector<std::string> codes;
    if (!host()->getPrizesToConsume(categoryCode, codes)) return nullptr;
    stage::Array* array = stage::Array::createWithCapacity(codes.size());
    for (const std::string& code : codes) array->addObject(stage::String::create(code));
    return array;
}

void TOVIBridgeCpp::registerForEconomyUpdates() {
    placeholder("registerForEconomyUpdates");
}

int TOVIBridgeCpp::addBonusCoins() {
    placeholder("addBonusCoins");
    return 0;
}

// --- gifting ---

void TOVIBridgeCpp::acceptGiftsFromSender(int senderId) {
    host()->acceptGiftsFromSender(senderId);
}

int TOVIBridgeCpp::getNumberOfPendingGiftsFromUser(int userId) {
    return host()->getNumberOfPendingGiftsFromUser(userId);
}

int TOVIBridgeCpp::getNumberOfPrizeInPendingCache(int) {
    placeholder("getNumberOfPrizeInPendingCache");
    return 0;
}

// --- pictures and sharing ---

bool TOVIBridgeCpp::isCurrentUserFacebookImageAvailable(long long gameId) {
    return !host()->getCurrentUserFacebookImageForGame(gameId).empty();
}

bool TOVIBridgeCpp::isOpponentFacebookImageAvailable(long long gameId) {
    return !host()->getOpponentFacebookImageForGame(gameId).empty();
}

void TOVIBridgeCpp::showSharePost(stage::Ref*, bool) {
    placeholder("showSharePost");
}

stage::Ref* TOVIBridgeCpp::captureNode(stage::Ref*) {
    placeholder("captureNode");
    return nullptr;
}

// --- utilities ---

float TOVIBridgeCpp::getRandomFloat() {
    return static_cast<float>(host()->random32() & 0x7FFF) / 32768.0f;
}

int TOVIBridgeCpp::getRandomInt() {
    return static_cast<int>(host()->random32());
}

double TOVIBridgeCpp::getTimeIntervalSince1970() {
    return static_cast<double>(host()->currentTimeSeconds());
}

std::string TOVIBridgeCpp::formatNumberWithCommas(long long number) {
    // Magnitude as unsigned so the most negative number formats too.
    unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (number < 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

bool TOVIBridgeCpp::isIphone5() {
    return gHooks.isIphone5 ? gHooks.isIphone5() : false;
}

void TOVIBridgeCpp::fireEvent(const std::string& name, bool flag) {
    host()->fireEvent(name, flag);
}

void TOVIBridgeCpp::tallyoCount(const std::string& t1, const std::string& t2, const std::string& t3,
                                const std::string& t4, const std::string& t5, const std::string& t6,
                                const std::string& t7, const std::string& t8, bool flag,
                                int number) {
    host()->trackCount(t1, t2, t3, t4, t5, t6, t7, t8, flag, number);
}

void TOVIBridgeCpp::tallyoFinishTutorial() {
    host()->trackFinishTutorial();
}
