#include "content/GiftItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

GiftItem* GiftItem::create() {
    return stage::createWithInit<GiftItem>(&GiftItem::init);
}

GiftItem::~GiftItem() = default;

GiftItemManager* GiftItemManager::sharedManager() {
    static GiftItemManager* instance = [] {
        auto* m = new GiftItemManager();
        m->init();
        return m;
    }();
    return instance;
}

void GiftItemManager::loadData() {
    clear();
    addAll(TOVIBridgeCpp::loadGiftItems());
}
GiftItem* GiftItemManager::getGiftItem(const std::string& code) {
    return dynamic_cast<GiftItem*>(get(code));
}

GiftItem* GiftItemManager::getGiftItemByPrizeCode(const std::string& prizeCode) {
    for (stage::Ref* r : *getObjects()) {
        auto* item = dynamic_cast<GiftItem*>(r);
        if (item && item->getPrizeCode() == prizeCode) return item;
    }
    return nullptr;
}
