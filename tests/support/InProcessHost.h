#pragma once

// A scriptable host that runs in the test process instead of the app's Java
// side. Install it (ScopedHost) and the whole bridge facade talks to it: set
// the public fields to script what the host answers, then assert on `calls`,
// which records every host operation by name with its arguments as text
// (numbers in decimal, flags as "true"/"false", texts as given); random32,
// currentTimeSeconds and getMoveListRevision are served but not recorded.
//
//     InProcessHost host;
//     ScopedHost use(host);
//     host.userId = 7;
//     host.moves = {{"{...}", 7}};
//     ... run the code under test ...
//     EXPECT_EQ(host.count("sendMove"), 1u);
//     EXPECT_EQ(host.last("sendMove")->args, (std::vector<std::string>{"{...}", ""}));
//
// Behaviour beyond answering fields, kept small on purpose:
// - saveGameStateLocally stores the state in clientGameData (when saveResult
//   is true) and resetClientGameData erases it.
// - the send operations append to sentMoves and answer sendResult.
// - grants add to coins; a purchase whose code is in prices takes that many
//   coins; purchased prizes, power-ups, categories and hints add one to
//   inventory; a coin pack in coinPackCoins adds its coins.
// - a missing localized text answers its key (missingTextIsKey), and the
//   two-argument form puts the value in place of the first "%s".
// - random32 serves randomValues first, then a fixed-seed sequence;
//   currentTimeSeconds answers nowSeconds.
// - onCall, when set, runs after each call is recorded (to script reactions);
//   with recordCalls false nothing is recorded.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bridge/TOVIHost.h"

struct HostCall {
    std::string name;
    std::vector<std::string> args;
};

class InProcessHost : public TOVIHost {
public:
    struct Move {
        std::string data;
        long long userId = -1;
    };
    // The host's entries, used like a vector. It keeps a revision that an
    // append leaves as it is and anything else that may change an entry
    // renews (assigning, cutting, and any writable access, counted when the
    // reference is taken: keep none across an opening). Revisions are unique
    // in the process, so two hosts never share one.
    class MoveList {
    public:
        using value_type = Move;
        using iterator = std::vector<Move>::iterator;
        using const_iterator = std::vector<Move>::const_iterator;

        MoveList() : revision_(nextRevision()) {}
        MoveList(std::initializer_list<Move> list) : items_(list), revision_(nextRevision()) {}
        MoveList(const MoveList& other) : items_(other.items_), revision_(nextRevision()) {}
        MoveList& operator=(const MoveList& other) {
            items_ = other.items_;
            edited();
            return *this;
        }
        MoveList& operator=(std::initializer_list<Move> list) {
            items_ = list;
            edited();
            return *this;
        }
        MoveList(std::vector<Move> list) : items_(std::move(list)), revision_(nextRevision()) {}
        MoveList& operator=(std::vector<Move> list) {
            items_ = std::move(list);
            edited();
            return *this;
        }
        operator const std::vector<Move>&() const { return items_; }

        std::size_t size() const { return items_.size(); }
        bool empty() const { return items_.empty(); }
        const Move& operator[](std::size_t i) const { return items_[i]; }
        const Move& back() const { return items_.back(); }
        const Move& front() const { return items_.front(); }
        const_iterator begin() const { return items_.begin(); }
        const_iterator end() const { return items_.end(); }
        Move& operator[](std::size_t i) {
            edited();
            return items_[i];
        }
        Move& back() {
            edited();
            return items_.back();
        }
        iterator begin() {
            edited();
            return items_.begin();
        }
        iterator end() {
            edited();
            return items_.end();
        }

        void push_back(Move move) { items_.push_back(std::move(move)); }
        void emplace_back(std::string text, long long sender) {
            items_.push_back(Move{std::move(text), sender});
        }
        iterator erase(const_iterator at) {
            edited();
            return items_.erase(at);
        }
        iterator insert(const_iterator at, Move move) {
            edited();
            return items_.insert(at, std::move(move));
        }
        void pop_back() {
            edited();
            items_.pop_back();
        }
        void clear() {
            edited();
            items_.clear();
        }
        void resize(std::size_t count) {
            if (count < items_.size()) edited();
            items_.resize(count);
        }
        long long revision() const { return revision_; }

    private:
        static long long nextRevision();
        void edited() { revision_ = nextRevision(); }
        std::vector<Move> items_;
        long long revision_;
    };
    struct SentMove {
        std::string kind;  // "move", "draw" or "gameOver"
        std::string data;
        long long winnerId = 0;
    };

    // --- players and game ---
    long long userId = 1001;
    long long creatorId = 1001;
    long long opponentId = 2002;
    std::map<long long, std::string> displayNames;  // missing: empty text
    std::string gameData;
    bool gameOver = false;
    bool usersTurn = true;
    bool sendingMove = false;
    long long resignedUser = 0;
    MoveList moves;                // out of range: "" and -1
    std::optional<int> moveCount;  // when set, answered instead of the number of moves
    std::map<long long, std::string> clientGameData;
    bool saveResult = true;
    bool resetResult = true;
    bool sendResult = true;
    std::vector<SentMove> sentMoves;

    // --- chrome and sound ---
    int playSoundResult = 0;
    bool returnToGameListResult = true;
    bool showAdResult = true;

    // --- content and text ---
    std::map<int, std::string> protoData;
    std::string masteryData;
    std::string locData;
    std::map<std::string, std::string> phraseFiles;  // missing: empty text
    std::set<std::string> missingFiles;              // checkFileAvailable answers false
    std::map<std::string, std::string> texts;
    bool missingTextIsKey = true;
    std::string uiLanguage = "en";

    // --- economy ---
    long long coins = 0;
    int points = 0;
    std::map<std::string, int> inventory;
    std::set<std::string> offeredForPurchase;
    std::map<std::string, long long> prices;
    std::map<std::string, long long> coinPackCoins;
    std::map<std::string, std::vector<std::string>> prizesToConsume;  // missing: no array

    // --- catalogues (none: the host answers with no array) ---
    std::optional<std::vector<HostPrizeGood>> prizeGoods;
    std::optional<std::vector<HostCategoryGood>> categoryGoods;
    std::optional<std::vector<HostPrizeCodeItem>> giftItems;
    std::optional<std::vector<HostVantorItem>> miscItems;
    std::optional<std::vector<HostPrizeCodeItem>> prizeItems;
    std::optional<std::vector<HostVantorItem>> vowelItems;
    std::optional<std::vector<HostVantorItem>> powerUpItems;
    std::optional<std::vector<HostUGCHintItem>> ugcHintItems;
    std::optional<std::vector<HostCategoryItem>> categoryItems;
    std::optional<std::vector<HostCoinPackItem>> coinPackItems;

    // --- pictures and gifts ---
    std::string currentUserImagePath;
    std::string opponentImagePath;
    std::map<int, int> pendingGifts;

    // --- system ---
    std::deque<std::uint32_t> randomValues;
    long long nowSeconds = 1700000000;

    std::function<void(const HostCall&)> onCall;
    // False: calls are neither kept nor passed to onCall (long benchmark loops).
    bool recordCalls = true;

    // --- recorded calls ---
    std::vector<HostCall> calls;
    std::size_t count(const std::string& name) const;
    std::vector<HostCall> callsNamed(const std::string& name) const;
    const HostCall* last(const std::string& name) const;  // null when never called
    std::vector<std::string> names() const;               // every call's name, in order
    void clearCalls() { calls.clear(); }

    // TOVIHost
    long long getUserId() override;
    std::string getUserDisplayName(long long userId) override;
    std::string getGameData() override;
    bool isGameOver() override;
    int getMoveCount() override;
    std::string getMoveData(int index) override;
    long long getMoveUserId(int index) override;
    bool isMoveData(int index, const std::string& text) override;
    // The list's revision; none while moveCount is set (entries past the list
    // would change when moves are added).
    long long getMoveListRevision() override;
    bool sendMove(const std::string& data, const std::string& second) override;
    bool sendDrawMove(const std::string& first, const std::string& second) override;
    bool sendGameOverMove(long long winnerId, const std::string& first,
                          const std::string& second) override;
    int playSound(int soundId) override;
    void playMusic(const std::string& name) override;
    void stopMusic() override;
    bool returnToGameList() override;
    bool showAd(bool flag) override;
    void trackCount(const std::string& t1, const std::string& t2, const std::string& t3,
                    const std::string& t4, const std::string& t5, const std::string& t6,
                    const std::string& t7, const std::string& t8, bool flag, int number) override;
    void playIntroMovie() override;
    std::string getProtoDataForType(int type) override;
    std::string getMasteryData() override;
    std::string getLocData() override;
    int getUserPoints() override;
    long long getOpponentServerIdForGame(long long gameId) override;
    bool isUsersTurn(long long gameId) override;
    void setBackButtonEnabled(bool enabled) override;
    void hideTopBarChatButton(bool hide) override;
    bool isSendingMove(long long gameId) override;
    long long getCreatedByUserId(long long gameId) override;
    std::string getClientGameData(long long gameId) override;
    bool resetClientGameData(long long gameId) override;
    bool saveGameStateLocally(long long gameId, const std::string& state) override;
    void fireEvent(const std::string& name, bool flag) override;
    std::string getLocalizationOverrideFor(const std::string& key) override;
    std::string getLocalizationOverrideFor(const std::string& key,
                                           const std::string& value) override;
    bool loadPrizeGoods(std::vector<HostPrizeGood>& out) override;
    bool loadCategoryGoods(std::vector<HostCategoryGood>& out) override;
    bool loadGiftItems(std::vector<HostPrizeCodeItem>& out) override;
    bool loadMiscItems(std::vector<HostVantorItem>& out) override;
    bool loadPrizeItems(std::vector<HostPrizeCodeItem>& out) override;
    bool loadVowelItems(std::vector<HostVantorItem>& out) override;
    bool loadPowerUpItems(std::vector<HostVantorItem>& out) override;
    bool loadUGCHintItems(std::vector<HostUGCHintItem>& out) override;
    bool loadCategoryItems(std::vector<HostCategoryItem>& out) override;
    bool loadCoinPackItems(std::vector<HostCoinPackItem>& out) override;
    long long getUserCoins() override;
    bool isGoodInInventory(const std::string& code) override;
    int getQuantityOfGoodInInventory(const std::string& code) override;
    bool shouldOfferItemForPurchase(const std::string& code) override;
    void grantCategoryByMastery(const std::string& code) override;
    void grantPublicCategories() override;
    void purchasePrize(const std::string& code) override;
    void purchasePowerUp(const std::string& code) override;
    void purchaseVowel(const std::string& code) override;
    void purchaseCategory(const std::string& code) override;
    void purchaseUGCHint(const std::string& code) override;
    void purchaseCoinPack(const std::string& code) override;
    void purchaseCategoryShuffle() override;
    void purchaseCustomUGCHint() override;
    void purchaseCustomUGCShuffle() override;
    void grantBonusRoundCoins(int coins) override;
    void grantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode) override;
    void unlockCategory(const std::string& categoryCode,
                        const std::vector<std::string>& prizeCodes) override;
    std::string getPhrasesFromFile(const std::string& fileName) override;
    bool checkFileAvailable(const std::string& path) override;
    bool getPrizesToConsume(const std::string& categoryCode,
                            std::vector<std::string>& out) override;
    std::string getCurrentUserFacebookImageForGame(long long gameId) override;
    std::string getOpponentFacebookImageForGame(long long gameId) override;
    void sendGiftingRequest(int prizeId, int opponentId) override;
    int getNumberOfPendingGiftsFromUser(int userId) override;
    void acceptGiftsFromSender(int senderId) override;
    std::string getCurrUILanguageID() override;
    void resignGame() override;
    void rematch() override;
    long long resignedUserInGame(long long gameId) override;
    void trackFinishTutorial() override;
    std::uint32_t random32() override;
    long long currentTimeSeconds() override;

protected:
    // For hosts built on this one that answer an operation their own way.
    void record(const char* name, std::vector<std::string> args = {});

private:
    void purchase(const char* name, const std::string& code, bool addsToInventory);
    std::uint64_t randomState_ = 0x2545F4914F6CDD1DULL;
};

// Installs a host for the lifetime of the scope, then restores the previous one.
class ScopedHost {
public:
    explicit ScopedHost(TOVIHost& host) : previous_(TOVIHost::install(&host)) {}
    ~ScopedHost() { TOVIHost::install(previous_); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    TOVIHost* previous_;
};
