/*
 * Acts as the server for one match by appending sent moves to a shared list and updating turn, end
 * and winner to suit. The sender is always `currentUser`, so a test must switch users before the
 * other side moves. A refused send returns before the list or the match state changes.
 */
#include "MatchHost.h"

MatchHost::MatchHost() {
    users[1] = User{1, "Ann", 1000, 0, "", {}};
    users[2] = User{2, "Bob", 1000, 0, "", {}};
}

int MatchHost::getMoveCount() {
    if (overrideCount) return countOverride;
    return static_cast<int>(moves.size());
}

std::string MatchHost::getMoveData(int index) {
    ++moveRequests;
    // A bad index gives the same text as a move without data.
    if (index < 0 || static_cast<std::size_t>(index) >= moves.size()) return "(null)";
    return moves[static_cast<std::size_t>(index)].data;
}

long long MatchHost::getMoveUserId(int index) {
    if (!knowsMovers || index < 0 || static_cast<std::size_t>(index) >= moves.size()) return -1;
    return moves[static_cast<std::size_t>(index)].userId;
}

bool MatchHost::sendMove(const std::string& data, const std::string&) {
    ++sendCalls;
    if (refuseSends) return false;
    moves.push_back({data, currentUser});
    turn = other(currentUser);
    return true;
}

bool MatchHost::sendDrawMove(const std::string&, const std::string&) {
    ++sendCalls;
    if (refuseSends) return false;
    moves.push_back({"(null)", currentUser});
    gameOver = true;
    result = Result::Draw;
    return true;
}

bool MatchHost::sendGameOverMove(long long winnerId, const std::string&, const std::string&) {
    if (refuseSends) return false;
    moves.push_back({"(null)", currentUser});
    gameOver = true;
    result = Result::GameOver;
    winner = winnerId;
    return true;
}

void MatchHost::purchasePowerUp(const std::string& code) {
    me().purchases.push_back("powerup:" + code);
    for (const auto& item : powerUpItems) {
        // Codes arrive without the item prefix. An unlisted code is recorded but costs nothing.
        if (item.code == "com.orvane.tovi.powerups." + code) me().coins -= item.cost;
    }
}

void MatchHost::purchaseVowel(const std::string& code) {
    me().purchases.push_back("vowel:" + code);
    me().coins -= 10;
}

void MatchHost::resignGame() {
    // Resigning adds no entry to `moves`; the match state alone shows it.
    resigned = currentUser;
    gameOver = true;
    result = Result::GameOver;
    winner = other(currentUser);
}
