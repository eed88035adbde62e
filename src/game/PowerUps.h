#pragma once

#include <string>

#include "base/Array.h"
#include "base/Ref.h"
#include "records/PowerUpData.h"

// Power-ups used this turn and the per-turn limit of each kind.
class PowerUps : public stage::Ref {
public:
    // Limits from the global settings (a limit of 0 or absent counts as 1; five
    // vowels a turn).
    static PowerUps* powerups();
    ~PowerUps() override;
    bool init();

    stage::Array* getPowerUps() const { return powerUps_; }
    void setPowerUps(stage::Array* list) { stage::assignRetained(powerUps_, list); }
    stage::Array* getRules() const { return rules_; }
    void setRules(stage::Array* rules) { stage::assignRetained(rules_, rules); }

    void addPowerUp(unsigned int type);
    int getPowerUpsCountForType(unsigned int type) const;
    int getLimitForType(unsigned int type) const;
    bool isPowerUpAvailable(unsigned int type) const;

    // The global setting keys of the per-turn limits, by type code.
    static const char* ruleKeyForType(unsigned int type);

private:
    stage::Array* powerUps_ = nullptr;
    stage::Array* rules_ = nullptr;
};

// Letters with hidden bombs in the current round.
class PowerUpInfo : public stage::Ref {
public:
    static PowerUpInfo* info();
    ~PowerUpInfo() override;
    bool init();

    // Bombs the opponent hid: guessing one costs the current user.
    stage::Array* getBombTiles() const { return bombTiles_; }
    void setBombTiles(stage::Array* list) { stage::assignRetained(bombTiles_, list); }
    // Bombs the current user hid: they cost the opponent.
    stage::Array* getOpponentBombTiles() const { return opponentBombTiles_; }
    void setOpponentBombTiles(stage::Array* list) {
        stage::assignRetained(opponentBombTiles_, list);
    }

    // Letters the current user's eliminate took off the keyboard: the board
    // does not hold them as played once the round is rebuilt.
    stage::Array* getEliminatedTiles() const { return eliminatedTiles_; }
    void setEliminatedTiles(stage::Array* list) { stage::assignRetained(eliminatedTiles_, list); }

    void addBombTile(const std::string& letter);
    void addOpponentBombTile(const std::string& letter);
    void addEliminatedTile(const std::string& letter);
    bool isEliminated(const std::string& letter) const;
    bool hasBombOnLetter(bool isCurrentUser, const std::string& letter) const;
    // A new round: the bombs that hurt the current user are gone.
    void reset();

private:
    stage::Array* bombTiles_ = nullptr;
    stage::Array* opponentBombTiles_ = nullptr;
    stage::Array* eliminatedTiles_ = nullptr;
};
