/*
 * Answers the game's host calls from plain members that a test can set beforehand and inspect
 * afterwards. Match state such as `moves`, `turn` and `gameOver` is shared by both users, while
 * coins, purchases and the saved turn belong to whichever user `currentUser` names. Changing that
 * one id therefore turns the same object into the other player's device. The members are values,
 * so copying the host takes a snapshot of the whole match, and assigning the copy back restores
 * it. Random number and clock are constants, which keeps runs repeatable.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bridge/TOVIHost.h"

// An in-process host for one match between two users: the shared move list and
// match state the server keeps, and per user the coins and the locally saved
// pending move. `currentUser` is the device being used.
class MatchHost : public TOVIHost {
public:
    struct Move {
        std::string data;  // "(null)" for a move that carries no text
        long long userId;  // who sent it
    };
    struct User {
        long long id = 0;
        std::string name;
        long long coins = 1000;
        int points = 0;
        // The locally saved turn. It is empty when nothing is saved, and it stays with its user
        // while the other device is in use.
        std::string clientData;
        // Purchases in call order, each with a kind prefix such as "vowel:" or "powerup:". Tests
        // clear the list to look at one stretch of play.
        std::vector<std::string> purchases;
    };
    enum class Result { None, Draw, GameOver };

    long long gameId = 42;
    long long player1 = 1;
    long long player2 = 2;
    long long currentUser = 1;
    std::map<long long, User> users;
    std::vector<Move> moves;
    // Changed by an accepted ordinary move. The closing moves leave it alone, since isUsersTurn()
    // is false for both users once `gameOver` is set.
    long long turn = 1;  // whose turn it is
    bool gameOver = false;
    Result result = Result::None;
    long long winner = 0;
    // Zero until somebody resigns, then the id of the user who did.
    long long resigned = 0;
    bool sendingMove = false;
    bool refuseSends = false;
    // The host knows who sent each move; with false it cannot say (-1).
    bool knowsMovers = true;
    // Overrides the move count (e.g. -1, the bridge's failure value).
    bool overrideCount = false;
    // Read only while `overrideCount` is set; getMoveData() goes on answering from the real list.
    int countOverride = 0;
    std::string gameData = "{\"game_lang\":\"en\"}";
    // Keyed by the type number passed to getProtoDataForType(). A type without an entry reads as
    // empty text.
    std::map<int, std::string> protoData;
    std::map<std::string, std::string> phraseFiles;
    std::vector<HostVantorItem> powerUpItems;
    std::vector<HostVantorItem> vowelItems;
    std::vector<HostVantorItem> miscItems;
    std::vector<HostUGCHintItem> hintItems;
    std::vector<HostCategoryItem> categoryItems;
    std::vector<HostCategoryGood> categoryGoods;
    std::vector<HostPrizeCodeItem> prizeItems;
    std::map<std::string, std::string> texts;
    std::string uiLanguage = "en";
    std::string masteryData;
    // Counts attempts, so refused sends are included. sendGameOverMove() does not add to it.
    int sendCalls = 0;
    std::vector<std::string> tracking;
    std::vector<std::string> events;
    int sounds = 0;
    // These three count how often the game asks for data, so that a test can tell a fresh read
    // from a kept copy.
    int gameDataRequests = 0;
    int clientDataRequests = 0;
    int moveRequests = 0;

    MatchHost();
    // Indexing the map creates a missing user, so an id other than 1 or 2 silently yields a
    // default one with 1000 coins and no name.
    User& me() { return users[currentUser]; }
    // An id that is neither player's gives `player1`.
    long long other(long long id) const { return id == player1 ? player2 : player1; }
    void switchTo(long long user) { currentUser = user; }
    // Puts a move straight into the list. Unlike sendMove() it neither passes the turn nor counts
    // as a send, so a test that needs the turn to change must set `turn` itself.
    void addMoveText(const std::string& text, long long userId) { moves.push_back({text, userId}); }

    // --- multiplayer framework ---
    long long getUserId() override { return currentUser; }
    std::string getUserDisplayName(long long userId) override { return users[userId].name; }
    std::string getGameData() override {
        ++gameDataRequests;
        return gameData;
    }
    bool isGameOver() override { return gameOver; }
    int getMoveCount() override;
    std::string getMoveData(int index) override;
    long long getMoveUserId(int index) override;
    bool sendMove(const std::string& data, const std::string& second) override;
    bool sendDrawMove(const std::string& first, const std::string& second) override;
    bool sendGameOverMove(long long winnerId, const std::string& first,
                          const std::string& second) override;
    int playSound(int) override {
        ++sounds;
        return 0;
    }
    void playMusic(const std::string&) override {}
    void stopMusic() override { events.push_back("stopMusic"); }
    bool returnToGameList() override {
        events.push_back("returnToGameList");
        return true;
    }
    bool showAd(bool) override { return true; }
    void trackCount(const std::string& t1, const std::string& t2, const std::string& t3,
                    const std::string& t4, const std::string& t5, const std::string& t6,
                    const std::string& t7, const std::string& t8, bool, int) override {
        // The eight texts are joined with "|", empty ones included, so a field keeps its position.
        // The flag and the number that follow them are dropped.
        tracking.push_back(t1 + "|" + t2 + "|" + t3 + "|" + t4 + "|" + t5 + "|" + t6 + "|" + t7 +
                           "|" + t8);
    }

    // --- game services ---
    void playIntroMovie() override { events.push_back("playIntroMovie"); }
    std::string getProtoDataForType(int type) override {
        auto it = protoData.find(type);
        return it == protoData.end() ? std::string() : it->second;
    }
    std::string getMasteryData() override { return masteryData; }
    std::string getLocData() override { return std::string(); }
    int getUserPoints() override { return me().points; }
    long long getOpponentServerIdForGame(long long) override { return other(currentUser); }
    // Both conditions are needed: after a draw or a win `turn` still names a player.
    bool isUsersTurn(long long) override { return !gameOver && turn == currentUser; }
    void setBackButtonEnabled(bool) override {}
    void hideTopBarChatButton(bool) override {}
    bool isSendingMove(long long) override { return sendingMove; }
    // Whoever is `player1` counts as the creator, on either device.
    long long getCreatedByUserId(long long) override { return player1; }
    std::string getClientGameData(long long) override {
        ++clientDataRequests;
        return me().clientData;
    }
    bool resetClientGameData(long long) override {
        me().clientData.clear();
        return true;
    }
    // Overwrites the previous state, so one saved turn is kept per user. The game id is ignored
    // because the host holds a single match.
    bool saveGameStateLocally(long long, const std::string& state) override {
        me().clientData = state;
        return true;
    }
    void fireEvent(const std::string& name, bool flag) override {
        events.push_back("fireEvent(" + name + "," + (flag ? "true" : "false") + ")");
    }
    std::string getLocalizationOverrideFor(const std::string& key) override {
        auto it = texts.find(key);
        // A missing text comes back as its own key, which lets tests look for keys without loading
        // any texts.
        return it == texts.end() ? key : it->second;
    }
    std::string getLocalizationOverrideFor(const std::string& key, const std::string&) override {
        return key;
    }

    bool loadPrizeGoods(std::vector<HostPrizeGood>&) override { return false; }
    // Returns true even when the list is empty, which tells the game "loaded, but nothing there".
    // The loaders that return false leave `out` untouched.
    bool loadCategoryGoods(std::vector<HostCategoryGood>& out) override {
        out = categoryGoods;
        return true;
    }
    bool loadGiftItems(std::vector<HostPrizeCodeItem>&) override { return false; }
    bool loadMiscItems(std::vector<HostVantorItem>& out) override {
        out = miscItems;
        return true;
    }
    bool loadPrizeItems(std::vector<HostPrizeCodeItem>& out) override {
        out = prizeItems;
        return true;
    }
    bool loadVowelItems(std::vector<HostVantorItem>& out) override {
        out = vowelItems;
        return true;
    }
    bool loadPowerUpItems(std::vector<HostVantorItem>& out) override {
        out = powerUpItems;
        return true;
    }
    bool loadUGCHintItems(std::vector<HostUGCHintItem>& out) override {
        out = hintItems;
        return true;
    }
    bool loadCategoryItems(std::vector<HostCategoryItem>& out) override {
        out = categoryItems;
        return true;
    }
    bool loadCoinPackItems(std::vector<HostCoinPackItem>&) override { return false; }

    long long getUserCoins() override { return me().coins; }
    // Nothing is ever owned according to this and the next method, whatever has been bought;
    // purchases show up in the user's `purchases` and, for some kinds, in the coins.
    bool isGoodInInventory(const std::string&) override { return false; }
    int getQuantityOfGoodInInventory(const std::string&) override { return 0; }
    bool shouldOfferItemForPurchase(const std::string&) override { return true; }
    void grantCategoryByMastery(const std::string&) override {}
    void grantPublicCategories() override {}
    void purchasePrize(const std::string& code) override {
        // Recorded without a charge. Among the purchases, power-ups and vowels are the ones that
        // take coins.
        me().purchases.push_back("prize:" + code);
    }
    void purchasePowerUp(const std::string& code) override;
    void purchaseVowel(const std::string& code) override;
    void purchaseCategory(const std::string& code) override {
        me().purchases.push_back("category:" + code);
    }
    void purchaseUGCHint(const std::string& code) override {
        me().purchases.push_back("hint:" + code);
    }
    void purchaseCoinPack(const std::string&) override {}
    void purchaseCategoryShuffle() override { me().purchases.push_back("shuffle"); }
    void purchaseCustomUGCHint() override { me().purchases.push_back("customHint"); }
    void purchaseCustomUGCShuffle() override { me().purchases.push_back("customShuffle"); }
    void grantBonusRoundCoins(int coins) override { me().coins += coins; }
    void grantBonusRoundCoinsAndPrize(int coins, const std::string&) override {
        me().coins += coins;
    }
    void unlockCategory(const std::string& code, const std::vector<std::string>& prizes) override {
        std::string list;
        // Joins the prizes with commas: "a" and "b" for code "x" are recorded as "unlock:x:a,b",
        // and no prizes as "unlock:x:".
        for (const auto& p : prizes) list += (list.empty() ? "" : ",") + p;
        me().purchases.push_back("unlock:" + code + ":" + list);
    }
    std::string getPhrasesFromFile(const std::string& fileName) override {
        auto it = phraseFiles.find(fileName);
        return it == phraseFiles.end() ? std::string() : it->second;
    }
    bool checkFileAvailable(const std::string&) override { return false; }
    bool getPrizesToConsume(const std::string&, std::vector<std::string>&) override {
        return false;
    }
    std::string getCurrentUserFacebookImageForGame(long long) override { return std::string(); }
    std::string getOpponentFacebookImageForGame(long long) override { return std::string(); }
    void sendGiftingRequest(int, int) override {}
    int getNumberOfPendingGiftsFromUser(int) override { return 0; }
    void acceptGiftsFromSender(int) override {}
    std::string getCurrUILanguageID() override { return uiLanguage; }
    void resignGame() override;
    void rematch() override { events.push_back("rematch"); }
    long long resignedUserInGame(long long) override { return resigned; }
    void trackFinishTutorial() override {}

    // A constant, so whatever the game derives from it is the same in each run. Tests that want
    // variety bring their own generator.
    std::uint32_t random32() override { return 12345u; }
    long long currentTimeSeconds() override { return 1700000000; }
};
