/*
 * Tracks the power-ups used in a turn against a limit per kind, and the letters that carry bombs
 * or were eliminated in a round. The use list holds one type code per use, and availability comes
 * from counting a code and comparing it with its limit. Both classes need init to create their
 * lists before anything is added, which their factory methods take care of.
 */
#include "game/PowerUps.h"

#include "base/Value.h"
#include "content/ProtoGlobalManager.h"

namespace {

constexpr int kVowelLimit = 5;
constexpr unsigned int kKinds = PowerUpSpinAgain + 1;

// Compares by content, so separately created strings with the same text match. A null list
// contains nothing.
bool containsText(const stage::Array* list, const std::string& text) {
    if (!list) return false;
    for (stage::Ref* item : *list) {
        auto* s = dynamic_cast<stage::String*>(item);
        if (s && s->getString() == text) return true;
    }
    return false;
}

}  // namespace

// Each code from PowerUpEducate to PowerUpSpinAgain needs a key here, because init passes the
// result straight on to the settings lookup.
const char* PowerUps::ruleKeyForType(unsigned int type) {
    switch (type) {
        case PowerUpEducate:
            return "powerup_correct_rules";
        case PowerUpEliminate:
            return "powerup_eliminate_rules";
        case PowerUpBomb:
            return "powerup_bomb_rules";
        case PowerUpSpinAgain:
            return "powerup_spin_again_rules";
        default:
            return nullptr;
    }
}

PowerUps* PowerUps::powerups() {
    return stage::createWithInit<PowerUps>(&PowerUps::init);
}

PowerUps::~PowerUps() {
    stage::safeRelease(powerUps_);
    stage::safeRelease(rules_);
}

bool PowerUps::init() {
    setPowerUps(stage::Array::create());
    stage::Array* rules = stage::Array::create();
    // Limits are later read by using the type code as index, so the vowel limit must go in first,
    // at index 0, and the others must follow in code order without gaps.
    rules->addObject(stage::Integer::create(kVowelLimit));
    for (unsigned int type = PowerUpEducate; type < kKinds; ++type) {
        int limit = ProtoGlobalManager::sharedManager()->getValueWithKey(ruleKeyForType(type));
        rules->addObject(stage::Integer::create(limit == 0 ? 1 : limit));
    }
    setRules(rules);
    return true;
}

void PowerUps::addPowerUp(unsigned int type) {
    powerUps_->addObject(stage::Integer::create(static_cast<int>(type)));
}

int PowerUps::getPowerUpsCountForType(unsigned int type) const {
    int count = 0;
    for (stage::Ref* item : *powerUps_) {
        auto* code = dynamic_cast<stage::Integer*>(item);
        if (code && code->getValue() == static_cast<int>(type)) ++count;
    }
    return count;
}

int PowerUps::getLimitForType(unsigned int type) const {
    // Codes from a peer's move are not bounded.
    if (type >= kKinds) return 0;
    auto* limit = rules_ ? rules_->at<stage::Integer>(type) : nullptr;
    return limit ? limit->getValue() : 0;
}

// With a limit of 1 the first use is allowed and the second is not. An unknown code has limit 0
// and is therefore unavailable.
bool PowerUps::isPowerUpAvailable(unsigned int type) const {
    return getPowerUpsCountForType(type) < getLimitForType(type);
}

PowerUpInfo* PowerUpInfo::info() {
    return stage::createWithInit<PowerUpInfo>(&PowerUpInfo::init);
}

PowerUpInfo::~PowerUpInfo() {
    stage::safeRelease(bombTiles_);
    stage::safeRelease(opponentBombTiles_);
    stage::safeRelease(eliminatedTiles_);
}

bool PowerUpInfo::init() {
    setBombTiles(stage::Array::create());
    setOpponentBombTiles(stage::Array::create());
    setEliminatedTiles(stage::Array::create());
    return true;
}

void PowerUpInfo::addBombTile(const std::string& letter) {
    bombTiles_->addObject(stage::String::create(letter));
}

void PowerUpInfo::addOpponentBombTile(const std::string& letter) {
    opponentBombTiles_->addObject(stage::String::create(letter));
}

// Repeated letters are stored once, unlike in the two bomb lists, which accept duplicates.
void PowerUpInfo::addEliminatedTile(const std::string& letter) {
    if (!isEliminated(letter)) eliminatedTiles_->addObject(stage::String::create(letter));
}

bool PowerUpInfo::isEliminated(const std::string& letter) const {
    return containsText(eliminatedTiles_, letter);
}

bool PowerUpInfo::hasBombOnLetter(bool isCurrentUser, const std::string& letter) const {
    return containsText(isCurrentUser ? bombTiles_ : opponentBombTiles_, letter);
}

void PowerUpInfo::reset() {
    bombTiles_->removeAllObjects();
}
