/*
 * Creates gift records and their shared catalogue, and finds a gift either by its own code or by
 * the code of its prize.
 */
#include "content/GiftItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

GiftItem* GiftItem::create() {
    return stage::createWithInit<GiftItem>(&GiftItem::init);
}

GiftItem::~GiftItem() = default;

GiftItemManager* GiftItemManager::sharedManager() {
    return shared<GiftItemManager>([] { return new GiftItemManager(); });
}

GiftItem* GiftItemManager::getGiftItem(const std::string& code) {
    return item(code);
}

GiftItem* GiftItemManager::getGiftItemByPrizeCode(const std::string& prizeCode) {
    // A prize code is not the key the items are filed under, so it takes a search through them.
    return firstItem(
        [&prizeCode](GiftItem* candidate) { return candidate->getPrizeCode() == prizeCode; });
}
