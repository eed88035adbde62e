#pragma once

#include <cstdint>
#include <string>

#include "base/Dictionary.h"
#include "base/Ref.h"

// Gifting state of the open game and the parser of accepted-gift reports.
class GiftingManager : public stage::Ref {
public:
    static GiftingManager* sharedManager();

    virtual bool init();
    // Player ids are 64-bit everywhere; -1 until a game is opened.
    virtual std::int64_t getCurrentOpponentID() const { return currentOpponentID_; }
    virtual void setCurrentOpponentID(std::int64_t id) { currentOpponentID_ = id; }
    virtual std::int64_t getCurrentGameID() const { return currentGameID_; }
    virtual void setCurrentGameID(std::int64_t id) { currentGameID_ = id; }

    void setCurrentOpponentIDAndGameID(std::int64_t opponentId, std::int64_t gameId);
    std::string getCurrentOpponentName();
    void sendGiftingRequest(const std::string& giftCode);
    // The host's gifting operations take 32-bit ids: an id that does not fit
    // is not sent (a truncated id would name another player).
    void sendGiftingRequest(const std::string& giftCode, std::int64_t receiverId);
    void tryAcceptingPendingGiftsFromUser(std::int64_t senderId);
    // prize id -> count of that prize received; none when the text is not JSON.
    stage::IntDictionary* acceptedGiftsJsonParserAndroid(const std::string& json);

protected:
    GiftingManager() = default;

private:
    std::int64_t currentOpponentID_ = -1;
    std::int64_t currentGameID_ = 0;
};
