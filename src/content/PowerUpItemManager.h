#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/StoreItem.h"
#include "content/StoreItemCatalogue.h"

class PowerUpItem : public StoreItem {
public:
    static PowerUpItem* create();
    bool init() { return true; }
};

class PowerUpItemManager
    : public StoreItemCatalogue<PowerUpItem, &TOVIBridgeCpp::loadPowerUpItems> {
public:
    static PowerUpItemManager* sharedManager();

    PowerUpItem* getPowerUpItem(const std::string& code);
    // The item to charge for the next use of a power-up in the current move:
    // the base item for the first use, the one numbered k for the k-th, the
    // highest numbered item below when the next number is missing.
    PowerUpItem* getCorrect();
    PowerUpItem* getEliminate();
    PowerUpItem* getBomb();
    PowerUpItem* getSpinAgain();
    // The same rule for a base product id and a use count.
    PowerUpItem* getEscalatingItem(const std::string& baseCode, int usedInMove);

protected:
    PowerUpItemManager() = default;
};
