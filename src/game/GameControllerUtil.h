#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/PlayerNotifications.h"

// Shared helpers of the controller's translation units.
namespace gamecontroller {

// Letters one bomb power-up hides bombs under.
constexpr int kBombsPerPowerUp = 3;

// Scores are ints on the wire and in the records: sums and products are
// computed in 64 bits and clamped.
inline int saturate(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A JSON number as an int: clamped, NaN reads 0.
inline int toInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

inline std::string decimal(std::int64_t value) {
    return std::to_string(value);
}

// Tells the coin displays that the balance changed.
inline void postCoinsChanged() {
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        playernotifications::kCoins);
}

// A store item the catalogue lacks cannot be priced: nothing is bought.
inline bool inCatalogue(const stage::Ref* item, const char* operation, const std::string& code) {
    if (!item) stage::log("GameController::%s no store item %s", operation, code.c_str());
    return item != nullptr;
}

}  // namespace gamecontroller
