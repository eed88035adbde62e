#pragma once
#include <cstdint>
#include <string>

#include "base/Array.h"
#include "base/Ref.h"
#include "base/Value.h"

// The stored data of one match as the controller rebuilds it.
class GameData : public stage::Ref {
public:
    static GameData* data();
    // Reads "game_lang" from the host's game data text. Unreadable data is
    // logged and gives a record without a language. The game id is not kept.
    static GameData* dataFromJsonString(std::int64_t gameId, const std::string& text);
    ~GameData() override;
    bool init();
    bool initWithJsonString(const std::string& text);

    static int getMaxRounds() { return 3; }

    // Every category id without the category of each round already played
    // (the first matching id per round).
    stage::Array* getAvailableGameCategoryIds() const;
    // Store items bundling several categories that the store offers and whose
    // categories are all known and listed, in store order.
    stage::Array* getAvailableGameCategoryPackages() const;

    virtual std::int64_t getServerId() const { return serverId_; }
    virtual void setServerId(std::int64_t id) { serverId_ = id; }
    // RoundData elements, round 1 first.
    virtual stage::Array* getRounds() const { return rounds_; }
    virtual void setRounds(stage::Array* rounds);
    // None until read.
    virtual stage::String* getCurrGameLang() const { return currGameLang_; }
    virtual void setCurrGameLang(stage::String* language);

private:
    std::int64_t serverId_ = 0;
    stage::Array* rounds_ = nullptr;
    stage::String* currGameLang_ = nullptr;
};
