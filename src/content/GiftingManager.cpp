/*
 * Keeps the opponent and game ids of the open game and passes gift requests to the host through
 * TOVIBridgeCpp. The stored ids must be set before the opponent's name is asked for or a gift is
 * sent without naming a receiver. Ids are 64-bit here but int at the bridge, so sending and
 * accepting both check the range before they narrow. Reports of accepted gifts take a separate
 * path, from JSON text through a text-keyed dictionary to one with integer keys.
 */
#include "content/GiftingManager.h"

#include <limits>

#include "base/Log.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
#include "content/ContentGameLink.h"
#include "content/DictionaryUtil.h"
#include "json/cwjson.h"

namespace {
bool fitsInt(std::int64_t id) {
    return id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max();
}
}  // namespace

GiftingManager* GiftingManager::sharedManager() {
    return TOVIContext::current().get<GiftingManager>([] {
        auto* m = new GiftingManager();
        // The context receives the manager only after init() has set the ids.
        m->init();
        return m;
    });
}

bool GiftingManager::init() {
    currentOpponentID_ = -1;
    currentGameID_ = 0;
    return true;
}

void GiftingManager::setCurrentOpponentIDAndGameID(std::int64_t opponentId, std::int64_t gameId) {
    currentOpponentID_ = opponentId;
    currentGameID_ = gameId;
}

std::string GiftingManager::getCurrentOpponentName() {
    return TOVIBridgeCpp::getOpponentDisplayNameForGame(currentGameID_);
}

void GiftingManager::sendGiftingRequest(const std::string& giftCode) {
    sendGiftingRequest(giftCode, currentOpponentID_);
}

void GiftingManager::sendGiftingRequest(const std::string& giftCode, std::int64_t receiverId) {
    stage::log("I'm in GiftingManager::sendGiftRequest, giftCode: %s, receiverID: %lld",
               giftCode.c_str(), static_cast<long long>(receiverId));
    // An id of 4294967297, for example, would shrink to 1 if it were cast unchecked.
    if (!fitsInt(receiverId)) {
        stage::log(
            "GiftingManager: receiver id %lld does not fit the host's gifting request, "
            "gift not sent",
            static_cast<long long>(receiverId));
        return;
    }
    TOVIBridgeCpp::sendGiftingRequest(giftCode, static_cast<int>(receiverId));
}

void GiftingManager::tryAcceptingPendingGiftsFromUser(std::int64_t senderId) {
    if (!fitsInt(senderId)) {
        stage::log(
            "GiftingManager: sender id %lld does not fit the host's gift operations, "
            "pending gifts left alone",
            static_cast<long long>(senderId));
        return;
    }
    int id = static_cast<int>(senderId);
    // The count is asked first, so the accept call goes out only when gifts are waiting.
    if (TOVIBridgeCpp::getNumberOfPendingGiftsFromUser(id) > 0)
        TOVIBridgeCpp::acceptGiftsFromSender(id);
}

stage::IntDictionary* GiftingManager::acceptedGiftsJsonParserAndroid(const std::string& json) {
    if (!json.empty())
        stage::log("entered GiftingManager::acceptedGiftsJsonParserAndroid: %s", json.c_str());
    stage::Dictionary* loaded = stage::Dictionary::create();
    try {
        cwjson::Root root;
        root.parse(json.c_str());
        // Runs inside the try and while root is alive, because the copy walks root's own values.
        DictionaryUtil::loadMultiLevelDictionary(&root.getObject(), loaded);
    } catch (const cwjson::JsonError&) {
        stage::log("Pending gifts parsing error!!!!!");
        return nullptr;
    }
    stage::IntDictionary* out = stage::IntDictionary::create();
    // {"12":3} arrives here as "12" -> 3 and leaves as 12 -> 3; only the keys are converted.
    for (const auto& entry : *loaded)
        out->setObject(entry.second, stage::textToInt(entry.first.c_str()));
    return out;
}
