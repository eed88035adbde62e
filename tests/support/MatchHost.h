#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "InProcessHost.h"

// The in-process host as one match between two users sees it: the server's
// shared move list, whose turn it is and the result the match ends with, and
// per user the coins, points, locally saved pending move and purchases.
// `userId` is the user of the device being used; everything else (catalogues,
// content, texts, recorded calls) is the plain in-process host's.
// The plain host's single-user coins, points, clientGameData, usersTurn and
// opponentId are answered from the world here and go unused; inventory stays
// empty.
class MatchHost : public InProcessHost {
public:
    struct User {
        long long coins = 1000;
        int points = 0;
        std::string clientData;
        std::vector<std::string> purchases;
    };
    enum class Result { None, Draw, GameOver };

    long long gameId = 42;
    long long player1 = 1;
    long long player2 = 2;
    std::map<long long, User> users;
    long long turn = 1;  // whose turn it is
    Result result = Result::None;
    long long winner = 0;
    // A send the host stores but answers as failed (a timeout after queuing).
    bool failStoredSends = false;
    // What the host lists for a resignation: nothing, or an entry with this text.
    std::optional<std::string> resignEntry;

    MatchHost();
    User& me() { return users[userId]; }
    long long other(long long id) const { return id == player1 ? player2 : player1; }
    void switchTo(long long user) { userId = user; }
    void addMoveText(const std::string& text, long long sender) { moves.push_back({text, sender}); }

    // A sent move joins the shared list and passes the turn; a draw, a game
    // over or a resignation ends the match.
    bool sendMove(const std::string& data, const std::string& second) override;
    bool sendDrawMove(const std::string& first, const std::string& second) override;
    bool sendGameOverMove(long long winnerId, const std::string& first,
                          const std::string& second) override;
    void resignGame() override;
    bool isUsersTurn(long long gameId) override;
    long long getOpponentServerIdForGame(long long gameId) override;

    // Each device keeps its own pending move, coins and points.
    std::string getClientGameData(long long gameId) override;
    bool resetClientGameData(long long gameId) override;
    bool saveGameStateLocally(long long gameId, const std::string& state) override;
    long long getUserCoins() override;
    int getUserPoints() override;
    void grantBonusRoundCoins(int coins) override;
    void grantBonusRoundCoinsAndPrize(int coins, const std::string& prizeCode) override;

    // Purchases are listed on the buyer ("kind:code"); power-ups cost what the
    // catalogue says, vowels 10 coins.
    void purchasePrize(const std::string& code) override;
    void purchasePowerUp(const std::string& code) override;
    void purchaseVowel(const std::string& code) override;
    void purchaseCategory(const std::string& code) override;
    void purchaseUGCHint(const std::string& code) override;
    void purchaseCategoryShuffle() override;
    void purchaseCustomUGCHint() override;
    void purchaseCustomUGCShuffle() override;
    void unlockCategory(const std::string& categoryCode,
                        const std::vector<std::string>& prizeCodes) override;

private:
    void buy(const char* name, const std::string& listed, const std::string& code);
};
