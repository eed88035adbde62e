#include "records/PowerUpData.h"

#include "base/Value.h"

PowerUpData* PowerUpData::create() {
    return stage::createWithInit(&PowerUpData::init);
}

PowerUpData::~PowerUpData() {
    stage::safeRelease(powerUps_);
}

bool PowerUpData::init() {
    stage::assignRetained(powerUps_, stage::Array::create());
    return true;
}

void PowerUpData::addPowerUp(unsigned int type) {
    // Stored boxed as int; codes are small, and the reader refuses anything
    // that does not fit an unsigned int, so keep the bit pattern.
    powerUps_->addObject(stage::Integer::create(static_cast<int>(type)));
}

int PowerUpData::getPowerUpsCountForType(unsigned int type) const {
    int count = 0;
    for (stage::Ref* ref : *powerUps_) {
        auto* code = dynamic_cast<stage::Integer*>(ref);
        if (code && static_cast<unsigned int>(code->getValue()) == type) ++count;
    }
    return count;
}

void PowerUpData::removeAllPowerUps() {
    powerUps_->removeAllObjects();
}
