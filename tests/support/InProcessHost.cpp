/*
 * Answers the game's host calls from plain fields and keeps a log of them, so a test can script
 * one side and check the other. Apart from the list revision, the random source and the clock, the
 * operations pass through record(), which appends to calls and then runs onCall. Operations that
 * return a value record first and read their field afterwards, so onCall can still change the
 * answer to the very call it is told about. Purchases and coin grants work the other way round:
 * they update coins and inventory first, so onCall sees the new balance. Game ids are mostly just
 * logged, while the per-game saved state is looked up by id.
 */
#include "InProcessHost.h"

#include <utility>

namespace {

std::string text(long long v) {
    return std::to_string(v);
}
// Needed beside the long long form: with only that and the bool form, an int argument would
// convert equally well to either and the call would be ambiguous.
std::string text(int v) {
    return std::to_string(v);
}
// Without this overload a bool would promote to int and be logged as "1" or "0", and tests
// comparing with "true" or "false" would fail.
std::string text(bool v) {
    return v ? "true" : "false";
}

// Answers a catalogue request by copying, so the caller may change its list without touching the
// script. An unset source returns false, while a source set to an empty vector returns true with
// nothing in it; tests can script the two cases apart.
template <class T>
bool serve(const std::optional<std::vector<T>>& source, std::vector<T>& out) {
    // Cleared before the check so that entries left from an earlier load do not survive a false
    // answer.
    out.clear();
    if (!source) return false;
    out = *source;
    return true;
}

}  // namespace

// The single place where calls grows. With recordCalls false it returns before onCall, so scripted
// reactions stop as well. The callback gets a reference to the element inside calls, which holds
// only until another call is recorded or the log is cleared; a callback that calls the host again
// should copy what it needs first.
void InProcessHost::record(const char* name, std::vector<std::string> args) {
    if (!recordCalls) return;
    calls.push_back(HostCall{name, std::move(args)});
    if (onCall) onCall(calls.back());
}

std::size_t InProcessHost::count(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& c : calls) n += c.name == name ? 1u : 0u;
    return n;
}

// Returns copies, oldest first, which stay valid while further calls are recorded.
std::vector<HostCall> InProcessHost::callsNamed(const std::string& name) const {
    std::vector<HostCall> out;
    for (const auto& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

// Searches from the newest entry back. The pointer leads into calls, so use it before the next
// recorded call or clearCalls().
const HostCall* InProcessHost::last(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

std::vector<std::string> InProcessHost::names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.name);
    return out;
}

long long InProcessHost::getUserId() {
    record("getUserId");
    return userId;
}

std::string InProcessHost::getUserDisplayName(long long id) {
    record("getUserDisplayName", {text(id)});
    auto it = displayNames.find(id);
    return it == displayNames.end() ? std::string() : it->second;
}

std::string InProcessHost::getGameData() {
    record("getGameData");
    return gameData;
}

bool InProcessHost::isGameOver() {
    record("isGameOver");
    return gameOver;
}

// A set moveCount wins even when it disagrees with the list: with 2 moves and moveCount 5 the
// answer is 5, and indexes 2 to 4 then read as empty data and user -1.
int InProcessHost::getMoveCount() {
    record("getMoveCount");
    return moveCount ? *moveCount : static_cast<int>(moves.size());
}

std::string InProcessHost::getMoveData(int index) {
    // record() tests the flag too, but testing it here avoids building the index text and the
    // argument vector in long loops that run with recording off.
    if (recordCalls) record("getMoveData", {text(index)});
    // The negative test must come first, since a negative index cast to size_t turns into a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= moves.size()) return std::string();
    // as_const selects the read-only operator[]. The writable one would renew the list's revision,
    // so merely reading a move would look like an edit.
    return std::as_const(moves)[static_cast<std::size_t>(index)].data;
}

// Compares in place instead of copying the move out. An index out of range matches only empty
// data, which agrees with getMoveData answering an empty text there. The compared data is not
// logged, only the index.
bool InProcessHost::isMoveData(int index, const std::string& data) {
    if (recordCalls) record("isMoveData", {text(index)});
    if (index < 0 || static_cast<std::size_t>(index) >= moves.size()) return data.empty();
    return std::as_const(moves)[static_cast<std::size_t>(index)].data == data;
}

// The counter behind revisions starts at 1, so -1 cannot be mistaken for a real one.
long long InProcessHost::getMoveListRevision() {
    return moveCount ? -1 : moves.revision();
}

// One counter serves all lists in the process: the first list made gets 1, and a later list or
// edit gets the next higher number.
long long InProcessHost::MoveList::nextRevision() {
    static long long last = 0;
    return ++last;
}

long long InProcessHost::getMoveUserId(int index) {
    if (recordCalls) record("getMoveUserId", {text(index)});
    if (index < 0 || static_cast<std::size_t>(index) >= moves.size()) return -1;
    return std::as_const(moves)[static_cast<std::size_t>(index)].userId;
}

// The attempt is logged either way, but sentMoves gets an entry only when sendResult is true. The
// move is not added to moves, so a test that wants it to appear there must add it, for example
// from onCall. The second text is found only in the logged arguments.
bool InProcessHost::sendMove(const std::string& data, const std::string& second) {
    record("sendMove", {data, second});
    if (sendResult) sentMoves.push_back(SentMove{"move", data, 0});
    return sendResult;
}

// Neither text is kept in sentMoves; read them from the logged call.
bool InProcessHost::sendDrawMove(const std::string& first, const std::string& second) {
    record("sendDrawMove", {first, second});
    if (sendResult) sentMoves.push_back(SentMove{"draw", std::string(), 0});
    return sendResult;
}

bool InProcessHost::sendGameOverMove(long long winnerId, const std::string& first,
                                     const std::string& second) {
    record("sendGameOverMove", {text(winnerId), first, second});
    if (sendResult) sentMoves.push_back(SentMove{"gameOver", std::string(), winnerId});
    return sendResult;
}

int InProcessHost::playSound(int soundId) {
    record("playSound", {text(soundId)});
    return playSoundResult;
}

void InProcessHost::playMusic(const std::string& name) {
    record("playMusic", {name});
}

void InProcessHost::stopMusic() {
    record("stopMusic");
}

bool InProcessHost::returnToGameList() {
    record("returnToGameList");
    return returnToGameListResult;
}

bool InProcessHost::showAd(bool flag) {
    record("showAd", {text(flag)});
    return showAdResult;
}

void InProcessHost::trackCount(const std::string& t1, const std::string& t2, const std::string& t3,
                               const std::string& t4, const std::string& t5, const std::string& t6,
                               const std::string& t7, const std::string& t8, bool flag,
                               int number) {
    record("trackCount", {t1, t2, t3, t4, t5, t6, t7, t8, text(flag), text(number)});
}

void InProcessHost::playIntroMovie() {
    record("playIntroMovie");
}

std::string InProcessHost::getProtoDataForType(int type) {
    record("getProtoDataForType", {text(type)});
    auto it = protoData.find(type);
    return it == protoData.end() ? std::string() : it->second;
}

std::string InProcessHost::getMasteryData() {
    record("getMasteryData");
    return masteryData;
}

std::string InProcessHost::getLocData() {
    record("getLocData");
    return locData;
}

int InProcessHost::getUserPoints() {
    record("getUserPoints");
    return points;
}

// Logged with "ID" in capitals, unlike the method's own spelling, so count() and last() must be
// given "getOpponentServerIDForGame".
long long InProcessHost::getOpponentServerIdForGame(long long gameId) {
    record("getOpponentServerIDForGame", {text(gameId)});
    return opponentId;
}

bool InProcessHost::isUsersTurn(long long gameId) {
    record("isUsersTurn", {text(gameId)});
    return usersTurn;
}

void InProcessHost::setBackButtonEnabled(bool enabled) {
    record("setBackButtonEnabled", {text(enabled)});
}

void InProcessHost::hideTopBarChatButton(bool hide) {
    record("hideTopBarChatButton", {text(hide)});
}

bool InProcessHost::isSendingMove(long long gameId) {
    record("isSendingMove", {text(gameId)});
    return sendingMove;
}

long long InProcessHost::getCreatedByUserId(long long gameId) {
    record("getCreatedByUserId", {text(gameId)});
    return creatorId;
}

// No entry and a saved empty state both answer an empty text.
std::string InProcessHost::getClientGameData(long long gameId) {
    record("getClientGameData", {text(gameId)});
    auto it = clientGameData.find(gameId);
    return it == clientGameData.end() ? std::string() : it->second;
}

// The entry is erased even when resetResult is false; that field scripts only the answer.
bool InProcessHost::resetClientGameData(long long gameId) {
    record("resetClientGameData", {text(gameId)});
    clientGameData.erase(gameId);
    return resetResult;
}

// With saveResult false the earlier state, if there is one, stays as it was.
bool InProcessHost::saveGameStateLocally(long long gameId, const std::string& state) {
    record("saveGameStateLocally", {text(gameId), state});
    if (saveResult) clientGameData[gameId] = state;
    return saveResult;
}

// Logged as "fireNativeEvent", so look it up under that name.
void InProcessHost::fireEvent(const std::string& name, bool flag) {
    record("fireNativeEvent", {name, text(flag)});
}

// Both forms log the same name; one argument or two tells them apart.
std::string InProcessHost::getLocalizationOverrideFor(const std::string& key) {
    record("getLocalizationOverrideFor", {key});
    auto it = texts.find(key);
    if (it != texts.end()) return it->second;
    return missingTextIsKey ? key : std::string();
}

std::string InProcessHost::getLocalizationOverrideFor(const std::string& key,
                                                      const std::string& value) {
    record("getLocalizationOverrideFor", {key, value});
    auto it = texts.find(key);
    std::string sentence =
        it != texts.end() ? it->second : (missingTextIsKey ? key : std::string());
    // The replacement also applies when the key stands in for a missing text: key "Hi %s" with
    // value "Bo" gives "Hi Bo". A sentence without "%s" comes back unchanged and the value is
    // dropped.
    std::size_t at = sentence.find("%s");
    if (at != std::string::npos) sentence.replace(at, 2, value);
    return sentence;
}

bool InProcessHost::loadPrizeGoods(std::vector<HostPrizeGood>& out) {
    record("loadPrizeGoods");
    return serve(prizeGoods, out);
}
bool InProcessHost::loadCategoryGoods(std::vector<HostCategoryGood>& out) {
    record("loadCategoryGoods");
    return serve(categoryGoods, out);
}
bool InProcessHost::loadGiftItems(std::vector<HostPrizeCodeItem>& out) {
    record("loadGiftItems");
    return serve(giftItems, out);
}
bool InProcessHost::loadMiscItems(std::vector<HostVantorItem>& out) {
    record("loadMiscItems");
    return serve(miscItems, out);
}
bool InProcessHost::loadPrizeItems(std::vector<HostPrizeCodeItem>& out) {
    record("loadPrizeItems");
    return serve(prizeItems, out);
}
bool InProcessHost::loadVowelItems(std::vector<HostVantorItem>& out) {
    record("loadVowelItems");
    return serve(vowelItems, out);
}
bool InProcessHost::loadPowerUpItems(std::vector<HostVantorItem>& out) {
    record("loadPowerUpItems");
    return serve(powerUpItems, out);
}
bool InProcessHost::loadUGCHintItems(std::vector<HostUGCHintItem>& out) {
    record("loadUGCHintItems");
    return serve(ugcHintItems, out);
}
bool InProcessHost::loadCategoryItems(std::vector<HostCategoryItem>& out) {
    record("loadCategoryItems");
    return serve(categoryItems, out);
}
bool InProcessHost::loadCoinPackItems(std::vector<HostCoinPackItem>& out) {
    record("loadCoinPackItems");
    return serve(coinPackItems, out);
}

long long InProcessHost::getUserCoins() {
    record("getUserCoins");
    return coins;
}

// An entry whose quantity is 0 counts as not owned, the same as no entry.
bool InProcessHost::isGoodInInventory(const std::string& code) {
    record("isGoodInInventory", {code});
    auto it = inventory.find(code);
    return it != inventory.end() && it->second > 0;
}

int InProcessHost::getQuantityOfGoodInInventory(const std::string& code) {
    record("getQuantityOfGoodInInventory", {code});
    auto it = inventory.find(code);
    return it == inventory.end() ? 0 : it->second;
}

bool InProcessHost::shouldOfferItemForPurchase(const std::string& code) {
    record("shouldOfferItemForPurchase", {code});
    return offeredForPurchase.count(code) > 0;
}

// Only logged: inventory stays as it is, so a test that expects the category to be owned has to
// add it.
void InProcessHost::grantCategoryByMastery(const std::string& code) {
    record("grantCategoryByMastery", {code});
}

void InProcessHost::grantPublicCategories() {
    record("grantPublicCategories");
}

// Shared by the purchases that carry a code, except coin packs. A code without a price costs
// nothing, and the balance is not checked, so coins can go below zero. With coins 100 and a price
// of 30, buying a prize not yet owned leaves 70 coins and a quantity of 1.
void InProcessHost::purchase(const char* name, const std::string& code, bool addsToInventory) {
    auto price = prices.find(code);
    if (price != prices.end()) coins -= price->second;
    if (addsToInventory) ++inventory[code];
    record(name, {code});
}

void InProcessHost::purchasePrize(const std::string& code) {
    purchase("purchasePrize", code, true);
}
void InProcessHost::purchasePowerUp(const std::string& code) {
    purchase("purchasePowerUp", code, true);
}
// Takes the price but leaves inventory alone, unlike the other purchases made through purchase().
void InProcessHost::purchaseVowel(const std::string& code) {
    purchase("purchaseVowel", code, false);
}
void InProcessHost::purchaseCategory(const std::string& code) {
    purchase("purchaseCategory", code, true);
}
void InProcessHost::purchaseUGCHint(const std::string& code) {
    purchase("purchaseUGCHint", code, true);
}
// Adds coins rather than taking them, and does not look at prices; an unlisted pack is logged with
// no change to the balance.
void InProcessHost::purchaseCoinPack(const std::string& code) {
    auto pack = coinPackCoins.find(code);
    if (pack != coinPackCoins.end()) coins += pack->second;
    record("purchaseCoinPack", {code});
}
// This and the two custom purchases below carry no code, so there is no price to look up and coins
// stay the same.
void InProcessHost::purchaseCategoryShuffle() {
    record("purchaseCategoryShuffle");
}
void InProcessHost::purchaseCustomUGCHint() {
    record("purchaseCustomUGCHint");
}
void InProcessHost::purchaseCustomUGCShuffle() {
    record("purchaseCustomUGCShuffle");
}

void InProcessHost::grantBonusRoundCoins(int granted) {
    coins += granted;
    record("grantBonusRoundCoins", {text(granted)});
}

void InProcessHost::grantBonusRoundCoinsAndPrize(int granted, const std::string& prizeCode) {
    coins += granted;
    ++inventory[prizeCode];
    record("grantBonusRoundCoinsAndPrize", {text(granted), prizeCode});
}

// Flattens the arguments into one list, category first: "A" with prizes "p1" and "p2" is logged as
// "A", "p1", "p2". The prizes are not taken out of inventory.
void InProcessHost::unlockCategory(const std::string& categoryCode,
                                   const std::vector<std::string>& prizeCodes) {
    std::vector<std::string> args{categoryCode};
    args.insert(args.end(), prizeCodes.begin(), prizeCodes.end());
    record("unlockCategory", std::move(args));
}

std::string InProcessHost::getPhrasesFromFile(const std::string& fileName) {
    record("getPhrasesFromFile", {fileName});
    auto it = phraseFiles.find(fileName);
    return it == phraseFiles.end() ? std::string() : it->second;
}

// Files exist unless listed in missingFiles, so a test names just the ones to hide.
bool InProcessHost::checkFileAvailable(const std::string& path) {
    record("checkFileAvailable", {path});
    return missingFiles.count(path) == 0;
}

// False with an emptied list means the category has no entry; an entry holding an empty list
// answers true.
bool InProcessHost::getPrizesToConsume(const std::string& categoryCode,
                                       std::vector<std::string>& out) {
    record("getPrizesToConsume", {categoryCode});
    out.clear();
    auto it = prizesToConsume.find(categoryCode);
    if (it == prizesToConsume.end()) return false;
    out = it->second;
    return true;
}

std::string InProcessHost::getCurrentUserFacebookImageForGame(long long gameId) {
    record("getCurrentUserFacebookImageForGame", {text(gameId)});
    return currentUserImagePath;
}

std::string InProcessHost::getOpponentFacebookImageForGame(long long gameId) {
    record("getOpponentFacebookImageForGame", {text(gameId)});
    return opponentImagePath;
}

void InProcessHost::sendGiftingRequest(int prizeId, int opponent) {
    record("sendGiftingRequest", {text(prizeId), text(opponent)});
}

int InProcessHost::getNumberOfPendingGiftsFromUser(int user) {
    record("getNumberOfPendingGiftsFromUser", {text(user)});
    auto it = pendingGifts.find(user);
    return it == pendingGifts.end() ? 0 : it->second;
}

// pendingGifts is left as it is, so the pending count stays the same until the test changes it.
void InProcessHost::acceptGiftsFromSender(int senderId) {
    record("acceptGiftsFromSender", {text(senderId)});
}

std::string InProcessHost::getCurrUILanguageID() {
    record("getCurrUILanguageID");
    return uiLanguage;
}

// Logged without touching gameOver or resignedUser; set those in the test if the code under test
// reads them afterwards.
void InProcessHost::resignGame() {
    record("resignGame");
}

void InProcessHost::rematch() {
    record("rematch");
}

long long InProcessHost::resignedUserInGame(long long gameId) {
    record("resignedUserInGame", {text(gameId)});
    return resignedUser;
}

void InProcessHost::trackFinishTutorial() {
    record("trackFinishTutorial");
}

// Scripted values are used up in order and do not advance the generator, so the fixed sequence
// starts at its beginning once the queue runs dry for the first time.
std::uint32_t InProcessHost::random32() {
    if (!randomValues.empty()) {
        std::uint32_t v = randomValues.front();
        randomValues.pop_front();
        return v;
    }
    // xorshift64*: deterministic across runs and platforms.
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    // The product wraps at 64 bits and its upper 32 bits are returned. The state itself stays
    // unmultiplied, and since it starts non-zero the shift steps keep it non-zero.
    return static_cast<std::uint32_t>((randomState_ * 0x2545F4914F6CDD1DULL) >> 32);
}

// Time stands still until the test changes nowSeconds.
long long InProcessHost::currentTimeSeconds() {
    return nowSeconds;
}
