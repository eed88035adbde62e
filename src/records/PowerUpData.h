#pragma once
#include "base/Array.h"
#include "base/Ref.h"

// What a purchase during a turn was; the codes also index the per-turn limits.
enum PowerUpType : unsigned int {
    PowerUpVowel = 0,
    PowerUpEducate = 1,  // correct tile
    PowerUpEliminate = 2,
    PowerUpBomb = 3,
    PowerUpSpinAgain = 4,
};

// The power-ups and vowels bought during one turn, in the order bought.
class PowerUpData : public stage::Ref {
public:
    static PowerUpData* create();
    ~PowerUpData() override;
    bool init();

    // stage::Integer codes.
    virtual stage::Array* getPowerUps() const { return powerUps_; }
    void addPowerUp(unsigned int type);
    int getPowerUpsCountForType(unsigned int type) const;
    void removeAllPowerUps();

private:
    stage::Array* powerUps_ = nullptr;
};
