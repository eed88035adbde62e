/*
 * Store items that sell categories: an item holds its category codes and asks the bridge whether
 * it is on offer, and the shared manager finds items by their own code or by the single category
 * they sell.
 */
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
    return shared<CategoryItemManager>([] { return new CategoryItemManager(); });
}

CategoryItem* CategoryItemManager::getCategoryItem(const std::string& code) {
    return item(code);
}

CategoryItem* CategoryItemManager::getCategoryItemByCategoryCode(const std::string& categoryCode) {
    return firstItem([&categoryCode](CategoryItem* candidate) {
        stage::Array* codes = candidate->getCategoryCodes();
        // A bundle is passed over even when it contains the category: with codes [A, B], a search
        // for A goes on to an item holding [A] alone.
        if (!codes || codes->count() != 1) return false;
        auto* only = codes->at<stage::String>(0);
        return only && only->getString() == categoryCode;
    });
}
