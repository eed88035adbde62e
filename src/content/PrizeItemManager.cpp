#include "content/PrizeItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

PrizeItem* PrizeItem::create() {
    return stage::createWithInit<PrizeItem>(&PrizeItem::init);
}

PrizeItemManager* PrizeItemManager::sharedManager() {
    static PrizeItemManager* instance = [] {
        auto* m = new PrizeItemManager();
        m->init();
        return m;
    }();
    return instance;
}

void PrizeItemManager::loadData() {
    clear();
    addAll(TOVIBridgeCpp::loadPrizeItems());
}
PrizeItem* PrizeItemManager::getPrizeItem(const std::string& code) {
    return dynamic_cast<PrizeItem*>(get(code));
}

PrizeItem* PrizeItemManager::getPrizeItemByPrizeCode(const std::string& prizeCode) {
    for (stage::Ref* r : *getObjects()) {
        auto* item = dynamic_cast<PrizeItem*>(r);
        if (item && item->getPrizeCode() == prizeCode) return item;
    }
    return nullptr;
}
