/*
 * Creates and tears down wheel block data.
 */
#include "game/WheelBlockData.h"

WheelBlockData* WheelBlockData::wheelBlockData() {
    return stage::createWithInit<WheelBlockData>(&WheelBlockData::init);
}

WheelBlockData::~WheelBlockData() {
    // Balances the retain taken in setSpinnerBlock.
    stage::safeRelease(spinnerBlock_);
}
