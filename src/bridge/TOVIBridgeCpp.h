#pragma once

// The one face of the host that the game sees. Every operation goes through
// TOVIHost::current() (the app's Java side, or an in-process host in tests),
// adds a little logic, answers locally, or is a fixed placeholder.

#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "bridge/GameOverState.h"

namespace stage {
class Node;
}

// What the facade asks of the match controller. The controller installs these
// once it exists; until then a game is never over, the tutorial flag is left
// alone and the screen is not tall.
struct TOVIGameHooks {
    // A GameOverState; unknown values are ordinary moves.
    std::function<GameOverState(long long gameId)> readyToSendGameOverState;
    std::function<void(bool inTutorial)> setInTutorial;
    std::function<bool()> isIphone5;
};

class TOVIBridgeCpp {
public:
    static void setGameHooks(const TOVIGameHooks& hooks);

    // --- players, games and moves ---
    static long long getCurrentUserId();
    static std::string getCurrentUserIdAsStr();
    static long long getPlayer1UserId(long long gameId);
    static long long getOpponentServerIDForGame(long long gameId);
    static std::string getUserDisplayNameForGame(long long userId, long long gameId);
    static std::string getCurrentUserDisplayNameForGame(long long gameId);
    static std::string getOpponentDisplayNameForGame(long long gameId);
    static std::string getAvailableUserServerID();
    static bool isUsersTurn(long long gameId);
    static bool isGameOver(long long gameId);
    static int getNumberOfMovesInGame(long long gameId);
    static long long getUserIdForMoveInGame(long long gameId, int index);
    // Who made the move at index, as the host recorded it; below 0 when the
    // host cannot say.
    static long long getHostUserIdForMoveInGame(long long gameId, int index);
    static std::string getDataForMoveInGame(long long gameId, int index);
    static bool isDataForMoveInGame(long long gameId, int index, const std::string& text);
    static long long getMoveListRevisionInGame(long long gameId);
    static long long resignedUserInGame(long long gameId);
    static bool getIsSendingMove(long long gameId);
    static std::string getGameData(long long gameId);
    static std::string getClientGameData(long long gameId);
    static bool resetClientGameData(long long gameId);
    static bool saveGameStateLocally(long long gameId, const std::string& state);
    // True only when the host took the move (ordinary, draw or game over);
    // on false the caller keeps its pending move.
    static bool sendMoveWithData(long long gameId, const std::string& moveData);
    static void resignGame(long long gameId);
    static void rematchGame(long long gameId);
    static bool displaySubmittingView();
    static bool dismissSubmittingView();

    // --- navigation and chrome ---
    static void dismissTutorial();
    static void backButtonPressedFinishedTurn();
    static void hideTopBarChatButton(bool hide);
    static void setBackButtonEnabled(bool enabled);
    static void updateBackButtonToArrow(bool arrow);
    static void updateTitleImageAsCustomGame(bool custom);
    static bool isBackButtonEnabled();
    static void showAd();

    // --- sound ---
    static int playSound(int soundId);
    static void playMusic(const std::string& name);
    static void stopMusic();
    static void playIntroMovie();
    static int playSoundWithLoop(int soundId);
    static void stopSound(int soundId);
    static void stopAllSounds();

    // --- content and text ---
    static std::string getProtoDataForType(int type);
    static std::string getMasteryData();
    static std::string getLocData();
    static std::string getPhrasesFromFile(const std::string& fileName);
    static std::string getIgnoreArrayStr();
    static void addIgnorePhrase(int phraseId);
    static std::string getCurrUILanguageID();
    static std::string getLocalizationOverrideFor(const std::string& key);
    static std::string getLocalizationOverrideFor(const std::string& key, const std::string& value);
    static bool checkFileAvailable(const std::string& path);

    // --- economy ---
    static long long getCoins();
    static int getPoints();
    static bool isGoodInInventory(const std::string& code);
    static int quantityOfGoodInInventory(const std::string& code);
    static bool shouldOfferItemForPurchase(const std::string& code);
    static void grantCategoryByMastery(const std::string& code);
    static void grantPublicCategories();
    static void grantBonusRoundCoins(int coins);
    static void grantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode);
    static void purchasePrize(const std::string& code);
    static void purchasePowerUp(const std::string& code);
    static void purchaseVowel(const std::string& code);
    static void purchaseCategory(const std::string& code);
    static void purchaseUGCHint(const std::string& code);
    static void purchaseCoinPack(const std::string& code);
    static void purchaseCategoryShuffle();
    static void purchaseCustomUGCHint();
    static void purchaseCustomUGCShuffle();
    // prizeCodes: an array of String; reading stops at the first entry that
    // is not a text.
    static void unlockCategory(const std::string& categoryCode, stage::Array* prizeCodes);
    // An autoreleased array of String, or null when the host has none.
    static stage::Array* getPrizesToConsume(const std::string& categoryCode);
    static void registerForEconomyUpdates();
    static int addBonusCoins();

    // --- gifting ---
    // Defined with the catalogue records (needs the gift item and prize catalogues).
    static void sendGiftingRequest(const std::string& giftCode, int opponentId);
    static void acceptGiftsFromSender(int senderId);
    static int getNumberOfPendingGiftsFromUser(int userId);
    static int getNumberOfPrizeInPendingCache(int prizeId);

    // --- catalogue loaders ---
    // Each returns a new autoreleased dictionary from code to a new record
    // (Prize, Category, GiftItem, MiscItem, PrizeItem, VowelItem, PowerUpItem,
    // UGCHintItem, CategoryItem, CoinPackItem); empty when the host has none.
    // Defined with the catalogue records.
    static stage::Dictionary* loadPrizeGoods();
    static stage::Dictionary* loadCategoryGoods();
    static stage::Dictionary* loadGiftItems();
    static stage::Dictionary* loadMiscItems();
    static stage::Dictionary* loadPrizeItems();
    static stage::Dictionary* loadVowelItems();
    static stage::Dictionary* loadPowerUpItems();
    static stage::Dictionary* loadUGCHintItems();
    static stage::Dictionary* loadCategoryItems();
    static stage::Dictionary* loadCoinPackItems();

    // --- pictures and sharing ---
    // Profile pictures: a sprite cropped to a centred square of at most
    // 90 x 90, or a placeholder tile when the host has no picture.
    static stage::Node* getCurrentUserFacebookImageForGame(long long gameId);
    static stage::Node* getOpponentFacebookImageForGame(long long gameId);
    static bool isCurrentUserFacebookImageAvailable(long long gameId);
    static bool isOpponentFacebookImageAvailable(long long gameId);
    static void showSharePost(stage::Ref* image, bool flag);
    static stage::Ref* captureNode(stage::Ref* node);

    // --- utilities ---
    // [0, 1) in steps of 1/32768.
    static float getRandomFloat();
    static int getRandomInt();
    static double getTimeIntervalSince1970();
    // 1234567 -> "1,234,567"; -1000 -> "-1,000".
    static std::string formatNumberWithCommas(long long number);
    static bool isIphone5();
    static void fireEvent(const std::string& name, bool flag);
    // Empty texts reach the host as null.
    static void tallyoCount(const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& t4, const std::string& t5, const std::string& t6,
                            const std::string& t7, const std::string& t8, bool flag, int number);
    static void tallyoFinishTutorial();
};
