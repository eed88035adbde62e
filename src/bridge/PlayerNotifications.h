#pragma once

// Names of the notifications posted when something the host keeps for the
// player changed; observers run inside the post.
namespace playernotifications {
constexpr const char* kCoins = "UPDATE_PLAYER_COINS_NOTIFICATION";
constexpr const char* kPoints = "UPDATE_PLAYER_POINTS_NOTIFICATION";
constexpr const char* kPrizes = "UPDATE_PLAYER_PRIZES_NOTIFICATION";
constexpr const char* kMastery = "UPDATE_PLAYER_MASTERY_NOTIFICATION";
constexpr const char* kLoc = "UPDATE_PLAYER_LOC_NOTIFICATION";
}  // namespace playernotifications
