/*
 * Plays the server and both devices of a two-player match in memory. Sends and resignations work
 * on one shared move list, turn and result, while coins, points, the pending move and purchases
 * belong to the user that `userId` names. Overrides that call the base method take at most a
 * send's success from it and answer from the match state. Changing `userId` between calls is what
 * lets one object stand for both devices.
 */
#include "MatchHost.h"

MatchHost::MatchHost() {
    userId = player1;
    creatorId = player1;
    displayNames = {{player1, "Ann"}, {player2, "Bob"}};
    // Each starts with 1000 coins, no points and no pending move. `me()` indexes this map, so
    // switching to an id not entered here would add another such user.
    users[player1] = User{};
    users[player2] = User{};
    gameData = "{\"game_lang\":\"en\"}";
    // The store is open even where a test stocks nothing.
    categoryGoods.emplace();
    miscItems.emplace();
    prizeItems.emplace();
    vowelItems.emplace();
    powerUpItems.emplace();
    ugcHintItems.emplace();
    categoryItems.emplace();
}

bool MatchHost::sendMove(const std::string& data, const std::string& second) {
    // With `failStoredSends` set, the move is stored and the turn passes whatever the base
    // answers, yet the caller is told false. Without it, a failed send leaves the list and the
    // turn untouched.
    if (!InProcessHost::sendMove(data, second) && !failStoredSends) return false;
    moves.push_back({data, userId});
    turn = other(userId);
    return !failStoredSends;
}

bool MatchHost::sendDrawMove(const std::string& first, const std::string& second) {
    if (!InProcessHost::sendDrawMove(first, second)) return false;
    // The closing entry carries this fixed text instead of the move's data. The turn stays where
    // it was, since `gameOver` alone makes `isUsersTurn` answer false.
    moves.push_back({"(null)", userId});
    gameOver = true;
    result = Result::Draw;
    return true;
}

bool MatchHost::sendGameOverMove(long long winnerId, const std::string& first,
                                 const std::string& second) {
    if (!InProcessHost::sendGameOverMove(winnerId, first, second)) return false;
    moves.push_back({"(null)", userId});
    gameOver = true;
    result = Result::GameOver;
    winner = winnerId;
    return true;
}

void MatchHost::resignGame() {
    InProcessHost::resignGame();
    // The match ends either way; without `resignEntry` the other device finds no new entry in the
    // move list.
    if (resignEntry) moves.push_back({*resignEntry, userId});
    resignedUser = userId;
    gameOver = true;
    result = Result::GameOver;
    winner = other(userId);
}

bool MatchHost::isUsersTurn(long long id) {
    InProcessHost::isUsersTurn(id);
    // Answered for the device in use, whatever game id is asked about.
    return !gameOver && turn == userId;
}

long long MatchHost::getOpponentServerIdForGame(long long id) {
    InProcessHost::getOpponentServerIdForGame(id);
    return other(userId);
}

std::string MatchHost::getClientGameData(long long id) {
    record("getClientGameData", {std::to_string(id)});
    return me().clientData;
}

bool MatchHost::resetClientGameData(long long id) {
    record("resetClientGameData", {std::to_string(id)});
    // The pending move is dropped even when `resetResult` makes the call answer false.
    me().clientData.clear();
    return resetResult;
}

bool MatchHost::saveGameStateLocally(long long id, const std::string& state) {
    record("saveGameStateLocally", {std::to_string(id), state});
    // A refused save keeps the earlier pending move, so a later read returns the old state.
    if (saveResult) me().clientData = state;
    return saveResult;
}

long long MatchHost::getUserCoins() {
    InProcessHost::getUserCoins();
    return me().coins;
}

int MatchHost::getUserPoints() {
    InProcessHost::getUserPoints();
    return me().points;
}

void MatchHost::grantBonusRoundCoins(int granted) {
    record("grantBonusRoundCoins", {std::to_string(granted)});
    me().coins += granted;
}

void MatchHost::grantBonusRoundCoinsAndPrize(int granted, const std::string& prizeCode) {
    record("grantBonusRoundCoinsAndPrize", {std::to_string(granted), prizeCode});
    me().coins += granted;
}

// `code` goes into the call record and `listed` into the buyer's purchases. Charging is left to
// the caller.
void MatchHost::buy(const char* name, const std::string& listed, const std::string& code) {
    // Recorded without the plain host's inventory: a match keeps none.
    record(name, {code});
    me().purchases.push_back(listed);
}

void MatchHost::purchasePrize(const std::string& code) {
    buy("purchasePrize", "prize:" + code, code);
}

void MatchHost::purchasePowerUp(const std::string& code) {
    buy("purchasePowerUp", "powerup:" + code, code);
    if (!powerUpItems) return;
    for (const auto& item : *powerUpItems) {
        // Catalogue codes carry a prefix that the game's code lacks, so it is added before
        // comparing. A code without a match costs nothing.
        if (item.code == "com.orvane.tovi.powerups." + code) me().coins -= item.cost;
    }
}

void MatchHost::purchaseVowel(const std::string& code) {
    buy("purchaseVowel", "vowel:" + code, code);
    me().coins -= 10;
}

void MatchHost::purchaseCategory(const std::string& code) {
    buy("purchaseCategory", "category:" + code, code);
}

void MatchHost::purchaseUGCHint(const std::string& code) {
    buy("purchaseUGCHint", "hint:" + code, code);
}

void MatchHost::purchaseCategoryShuffle() {
    InProcessHost::purchaseCategoryShuffle();
    me().purchases.push_back("shuffle");
}

void MatchHost::purchaseCustomUGCHint() {
    InProcessHost::purchaseCustomUGCHint();
    me().purchases.push_back("customHint");
}

void MatchHost::purchaseCustomUGCShuffle() {
    InProcessHost::purchaseCustomUGCShuffle();
    me().purchases.push_back("customShuffle");
}

void MatchHost::unlockCategory(const std::string& categoryCode,
                               const std::vector<std::string>& prizeCodes) {
    InProcessHost::unlockCategory(categoryCode, prizeCodes);
    std::string list;
    // Prizes are joined by commas: category "7" with "a" and "b" is listed as "unlock:7:a,b", and
    // with no prizes as "unlock:7:".
    for (const auto& p : prizeCodes) list += (list.empty() ? "" : ",") + p;
    me().purchases.push_back("unlock:" + categoryCode + ":" + list);
}
