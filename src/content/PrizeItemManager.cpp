/*
 * Finds prize items in the catalogue loaded from the host, either by product id or by a scan that
 * compares prize codes, the two being separate keys.
 */
#include "content/PrizeItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

PrizeItem* PrizeItem::create() {
    return stage::createWithInit<PrizeItem>(&PrizeItem::init);
}

PrizeItemManager* PrizeItemManager::sharedManager() {
    return shared<PrizeItemManager>([] { return new PrizeItemManager(); });
}

PrizeItem* PrizeItemManager::getPrizeItem(const std::string& code) {
    return item(code);
}

PrizeItem* PrizeItemManager::getPrizeItemByPrizeCode(const std::string& prizeCode) {
    return firstItem(
        [&prizeCode](PrizeItem* candidate) { return candidate->getPrizeCode() == prizeCode; });
}
