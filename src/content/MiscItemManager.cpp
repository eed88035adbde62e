#include "content/MiscItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

MiscItem* MiscItem::create() {
    return stage::createWithInit<MiscItem>(&MiscItem::init);
}

MiscItemManager* MiscItemManager::sharedManager() {
    static MiscItemManager* instance = [] {
        auto* m = new MiscItemManager();
        m->init();
        return m;
    }();
    return instance;
}

void MiscItemManager::loadData() {
    clear();
    addAll(TOVIBridgeCpp::loadMiscItems());
}
MiscItem* MiscItemManager::getMiscItem(const std::string& code) {
    return dynamic_cast<MiscItem*>(get(code));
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
