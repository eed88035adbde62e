#include "content/CategoryItemManager.h"

#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"

CategoryItem* CategoryItem::create() {
    return stage::createWithInit(&CategoryItem::init);
}

CategoryItem::~CategoryItem() {
    stage::safeRelease(categoryCodes_);
}

bool CategoryItem::init() {
    setCategoryCodes(stage::Array::create());
    return true;
}

void CategoryItem::setCategoryCodes(stage::Array* codes) {
    stage::assignRetained(categoryCodes_, codes);
}

bool CategoryItem::shouldOfferItemForPurchase() const {
    return TOVIBridgeCpp::shouldOfferItemForPurchase(code_);
}

CategoryItemManager* CategoryItemManager::sharedManager() {
    static CategoryItemManager* instance = new CategoryItemManager();
    static bool initialised = instance->init();
    (void)initialised;
    return instance;
}

CategoryItem* CategoryItemManager::getCategoryItem(const std::string& code) {
    return dynamic_cast<CategoryItem*>(get(code));
}

CategoryItem* CategoryItemManager::getCategoryItemByCategoryCode(const std::string& categoryCode) {
    stage::Array* items = getObjects();
    if (!items) return nullptr;
    for (stage::Ref* ref : *items) {
        auto* item = dynamic_cast<CategoryItem*>(ref);
        if (!item || !item->getCategoryCodes() || item->getCategoryCodes()->count() != 1) continue;
        auto* only = item->getCategoryCodes()->at<stage::String>(0);
        if (only && only->getString() == categoryCode) return item;
    }
    return nullptr;
}

void CategoryItemManager::loadData() {
    clear();
    addAll(TOVIBridgeCpp::loadCategoryItems());
}
