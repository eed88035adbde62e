/*
 * Picks the power-up item to charge, moving to a numbered variant when a power-up is used again in
 * the same move. The four named getters ask ContentGameLink how often their type was used in the
 * move, then pass that count and a base product id to getEscalatingItem, which searches the loaded
 * catalogue. Type numbers 1 to 4 must stay paired with their product ids.
 */
#include "content/PowerUpItemManager.h"

#include "bridge/TOVIBridgeCpp.h"
#include "content/ContentGameLink.h"

PowerUpItem* PowerUpItem::create() {
    return stage::createWithInit<PowerUpItem>(&PowerUpItem::init);
}

PowerUpItemManager* PowerUpItemManager::sharedManager() {
    return shared<PowerUpItemManager>([] { return new PowerUpItemManager(); });
}

namespace {
int usedInMove(int type) {
    return ContentGameLink::powerUpsUsedInMove(type);
}
}  // namespace

PowerUpItem* PowerUpItemManager::getPowerUpItem(const std::string& code) {
    return item(code);
}

PowerUpItem* PowerUpItemManager::getEscalatingItem(const std::string& baseCode, int usedInMove) {
    // A move cannot use more power-ups than this; the bound keeps a corrupt
    // count from turning the search into a long loop.
    const int kMaxUses = 1000;
    if (usedInMove < 0) usedInMove = 0;
    if (usedInMove > kMaxUses) usedInMove = kMaxUses;
    // Goes from the highest number down and stops at 2, so a "1" suffix is never looked up. With
    // two uses so far, k starts at 3: the base id with "3", then with "2", then the plain base id.
    for (int k = usedInMove + 1; k >= 2; --k) {
        const std::string code = baseCode + std::to_string(k);
        if (dynamic_cast<PowerUpItem*>(getObjectCodeMap()->objectForKey(code)))
            return getPowerUpItem(code);
    }
    return getPowerUpItem(baseCode);
}

PowerUpItem* PowerUpItemManager::getCorrect() {
    return getEscalatingItem("com.orvane.tovi.powerups.educate", usedInMove(1));
}
PowerUpItem* PowerUpItemManager::getEliminate() {
    return getEscalatingItem("com.orvane.tovi.powerups.eliminate", usedInMove(2));
}
PowerUpItem* PowerUpItemManager::getBomb() {
    return getEscalatingItem("com.orvane.tovi.powerups.bomb", usedInMove(3));
}
PowerUpItem* PowerUpItemManager::getSpinAgain() {
    return getEscalatingItem("com.orvane.tovi.powerups.spin_again", usedInMove(4));
}
