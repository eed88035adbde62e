/*
 * Looks up miscellaneous store items by product code in the catalogue inherited from
 * StoreItemCatalogue. The named getters pass fixed codes through getMiscItem, so those strings
 * must match the codes under which the items are loaded.
 */
#include "content/MiscItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

MiscItem* MiscItem::create() {
    return stage::createWithInit<MiscItem>(&MiscItem::init);
}

MiscItemManager* MiscItemManager::sharedManager() {
    return shared<MiscItemManager>([] { return new MiscItemManager(); });
}

MiscItem* MiscItemManager::getMiscItem(const std::string& code) {
    return item(code);
}
MiscItem* MiscItemManager::getCategoryShuffle() {
    return getMiscItem("com.orvane.tovi.misc.category_shuffle");
}
MiscItem* MiscItemManager::getCustomUGCHint() {
    return getMiscItem("com.orvane.tovi.misc.custom_ugc");
}
MiscItem* MiscItemManager::getCustomUGCShuffle() {
    return getMiscItem("com.orvane.tovi.misc.custom_ugc_shuffle");
}
