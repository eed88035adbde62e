#include "content/CoinPackItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

CoinPackItem* CoinPackItem::create() {
    return stage::createWithInit<CoinPackItem>(&CoinPackItem::init);
}

CoinPackItem::~CoinPackItem() = default;

CoinPackItemManager* CoinPackItemManager::sharedManager() {
    static CoinPackItemManager* instance = [] {
        auto* m = new CoinPackItemManager();
        m->init();
        return m;
    }();
    return instance;
}

void CoinPackItemManager::loadData() {
    clear();
    addAll(TOVIBridgeCpp::loadCoinPackItems());
}
CoinPackItem* CoinPackItemManager::getCoinPackItem(const std::string& code) {
    return dynamic_cast<CoinPackItem*>(get(code));
}
