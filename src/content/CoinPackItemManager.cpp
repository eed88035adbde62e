/*
 * Creates coin pack records and the shared catalogue that holds them; lookups by code go straight
 * to the inherited item().
 */
#include "content/CoinPackItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

CoinPackItem* CoinPackItem::create() {
    return stage::createWithInit<CoinPackItem>(&CoinPackItem::init);
}

CoinPackItem::~CoinPackItem() = default;

CoinPackItemManager* CoinPackItemManager::sharedManager() {
    return shared<CoinPackItemManager>([] { return new CoinPackItemManager(); });
}

CoinPackItem* CoinPackItemManager::getCoinPackItem(const std::string& code) {
    return item(code);
}
