#pragma once

// The host behind the bridge facade. TOVIBridgeCpp talks to the host only
// through this interface, so the facade's own logic is the same code whether
// the host is the app's Java side (the default, JniHost over QLBindingsJNI and
// VantorBindingsJNI) or an in-process host that tests install.
//
// Catalogue records arrive as plain C++ structs: the JNI host reads them from
// the host record objects, an in-process host serves them directly, and the
// facade's loaders turn them into the game's catalogue records.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Dictionary.h"

// Language code (or key) to text, in the host's order.
using HostTextMap = std::vector<std::pair<std::string, std::string>>;

// Host record "PrizeGood". A null asset name from the host is "none".
struct HostPrizeGood {
    std::string code;
    std::string name;
    std::optional<std::string> assetNameMulti;
    std::optional<std::string> assetNameSmall;
    int prizeID = 0;
    bool wildcard = false;
    std::vector<std::string> categoryCodes;
    HostTextMap translatedDict;
};

// Host record "CategoryGood". The promotional fields are read but the game
// stores none of them; they are here so the host can be scripted faithfully.
struct HostCategoryGood {
    std::string code;
    std::string name;
    std::optional<std::string> masteryCategoryCode;
    int masteryXP = 0;
    int categoryID = 0;
    bool publicCategory = false;
    bool promoCategory = false;
    int promoFrequency = 0;
    std::string promoFill;
    std::string promoFillBG;
    std::string promoSubMsg;
    std::string promoBG;
    std::string promoCenterImg;
    HostTextMap translatedDict;
};

// Host record "PrizeCodeItem" (gift items and prize items).
struct HostPrizeCodeItem {
    std::string code;
    std::string name;
    std::string prizeCode;
    int cost = 0;
};

// Host record "VantorItem" (misc, vowel and power-up items).
struct HostVantorItem {
    std::string code;
    std::string name;
    int cost = 0;
};

// Host record "UGCHintItem".
struct HostUGCHintItem {
    std::string code;
    std::string name;
    int cost = 0;
    int categoryId = 0;
    HostTextMap translatedDict;
};

// Host record "CategoryItem".
struct HostCategoryItem {
    std::string code;
    std::string name;
    std::string description;
    int cost = 0;
    std::vector<std::string> categoryCodes;
};

// Host record "CoinPackItem": every field is text, as the host sends it.
struct HostCoinPackItem {
    std::string code;
    std::string name;
    std::string price;
    std::string icon;
    std::string coins;
};

class TOVIHost {
public:
    virtual ~TOVIHost() = default;

    // The host in use: the installed one, else the JNI host.
    static TOVIHost* current();
    // Replaces the host (null restores the JNI host); returns the previous
    // installed host. Meant to be chosen once, before the game runs.
    static TOVIHost* install(TOVIHost* host);
    // The default host over the two JNI bridges.
    static TOVIHost* jniHost();

    // A translation map as a dictionary of String values (autoreleased).
    static stage::Dictionary* dictionaryFromTextMap(const HostTextMap& map);

    // --- multiplayer framework ---
    virtual long long getUserId() = 0;
    virtual std::string getUserDisplayName(long long userId) = 0;
    virtual std::string getGameData() = 0;
    virtual bool isGameOver() = 0;
    virtual int getMoveCount() = 0;
    virtual std::string getMoveData(int index) = 0;
    virtual long long getMoveUserId(int index) = 0;
    // Whether the entry at `index` holds exactly `text`: a reopened game checks
    // the entries it already applied (a host that keeps its list in memory
    // compares in place instead of copying each).
    virtual bool isMoveData(int index, const std::string& text) {
        return getMoveData(index) == text;
    }
    // A number that stays the same while the entries listed stay as they
    // are (appending keeps it), or -1 when the host cannot say: then the
    // applied entries are compared again one by one.
    virtual long long getMoveListRevision() { return -1; }
    // The send operations answer whether the move reached the host.
    virtual bool sendMove(const std::string& data, const std::string& second) = 0;
    virtual bool sendDrawMove(const std::string& first, const std::string& second) = 0;
    virtual bool sendGameOverMove(long long winnerId, const std::string& first,
                                  const std::string& second) = 0;
    virtual int playSound(int soundId) = 0;
    virtual void playMusic(const std::string& name) = 0;
    virtual void stopMusic() = 0;
    virtual bool returnToGameList() = 0;
    virtual bool showAd(bool flag) = 0;
    // Empty texts reach the host as null.
    virtual void trackCount(const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& t4, const std::string& t5, const std::string& t6,
                            const std::string& t7, const std::string& t8, bool flag,
                            int number) = 0;

    // --- game services ---
    virtual void playIntroMovie() = 0;
    virtual std::string getProtoDataForType(int type) = 0;
    virtual std::string getMasteryData() = 0;
    virtual std::string getLocData() = 0;
    virtual int getUserPoints() = 0;
    virtual long long getOpponentServerIdForGame(long long gameId) = 0;
    virtual bool isUsersTurn(long long gameId) = 0;
    virtual void setBackButtonEnabled(bool enabled) = 0;
    virtual void hideTopBarChatButton(bool hide) = 0;
    virtual bool isSendingMove(long long gameId) = 0;
    virtual long long getCreatedByUserId(long long gameId) = 0;
    virtual std::string getClientGameData(long long gameId) = 0;
    virtual bool resetClientGameData(long long gameId) = 0;
    virtual bool saveGameStateLocally(long long gameId, const std::string& state) = 0;
    virtual void fireEvent(const std::string& name, bool flag) = 0;
    virtual std::string getLocalizationOverrideFor(const std::string& key) = 0;
    virtual std::string getLocalizationOverrideFor(const std::string& key,
                                                   const std::string& value) = 0;

    // Catalogue loaders: false when the host has no array (the facade then
    // builds an empty catalogue); otherwise the records in the host's order.
    virtual bool loadPrizeGoods(std::vector<HostPrizeGood>& out) = 0;
    virtual bool loadCategoryGoods(std::vector<HostCategoryGood>& out) = 0;
    virtual bool loadGiftItems(std::vector<HostPrizeCodeItem>& out) = 0;
    virtual bool loadMiscItems(std::vector<HostVantorItem>& out) = 0;
    virtual bool loadPrizeItems(std::vector<HostPrizeCodeItem>& out) = 0;
    virtual bool loadVowelItems(std::vector<HostVantorItem>& out) = 0;
    virtual bool loadPowerUpItems(std::vector<HostVantorItem>& out) = 0;
    virtual bool loadUGCHintItems(std::vector<HostUGCHintItem>& out) = 0;
    virtual bool loadCategoryItems(std::vector<HostCategoryItem>& out) = 0;
    virtual bool loadCoinPackItems(std::vector<HostCoinPackItem>& out) = 0;

    virtual long long getUserCoins() = 0;
    virtual bool isGoodInInventory(const std::string& code) = 0;
    virtual int getQuantityOfGoodInInventory(const std::string& code) = 0;
    virtual bool shouldOfferItemForPurchase(const std::string& code) = 0;
    virtual void grantCategoryByMastery(const std::string& code) = 0;
    virtual void grantPublicCategories() = 0;
    virtual void purchasePrize(const std::string& code) = 0;
    virtual void purchasePowerUp(const std::string& code) = 0;
    virtual void purchaseVowel(const std::string& code) = 0;
    virtual void purchaseCategory(const std::string& code) = 0;
    virtual void purchaseUGCHint(const std::string& code) = 0;
    virtual void purchaseCoinPack(const std::string& code) = 0;
    virtual void purchaseCategoryShuffle() = 0;
    virtual void purchaseCustomUGCHint() = 0;
    virtual void purchaseCustomUGCShuffle() = 0;
    virtual void grantBonusRoundCoins(int coins) = 0;
    virtual void grantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode) = 0;
    virtual void unlockCategory(const std::string& categoryCode,
                                const std::vector<std::string>& prizeCodes) = 0;
    virtual std::string getPhrasesFromFile(const std::string& fileName) = 0;
    virtual bool checkFileAvailable(const std::string& path) = 0;
    // False when the host answers with no array.
    virtual bool getPrizesToConsume(const std::string& categoryCode,
                                    std::vector<std::string>& out) = 0;
    virtual std::string getCurrentUserFacebookImageForGame(long long gameId) = 0;
    virtual std::string getOpponentFacebookImageForGame(long long gameId) = 0;
    virtual void sendGiftingRequest(int prizeId, int opponentId) = 0;
    virtual int getNumberOfPendingGiftsFromUser(int userId) = 0;
    virtual void acceptGiftsFromSender(int senderId) = 0;
    virtual std::string getCurrUILanguageID() = 0;
    virtual void resignGame() = 0;
    virtual void rematch() = 0;
    virtual long long resignedUserInGame(long long gameId) = 0;
    virtual void trackFinishTutorial() = 0;

    // --- system services (the JNI host uses the system's) ---
    // 32 bits from a non-repeating random source.
    virtual std::uint32_t random32() = 0;
    // Whole seconds since 1970.
    virtual long long currentTimeSeconds() = 0;
};
