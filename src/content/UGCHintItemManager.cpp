/*
 * Serves hint items from a shared catalogue by code, by category id or as a random draw without
 * repeats. An item holds a reference to its translations and reads its text from them through
 * locFromTranslations.
 */
#include "content/UGCHintItemManager.h"

#include "bridge/TOVIBridgeCpp.h"
#include "content/Translations.h"

UGCHintItem* UGCHintItem::create() {
    return stage::createWithInit<UGCHintItem>(&UGCHintItem::init);
}

// Gives back the reference that setTranslatedDict took.
UGCHintItem::~UGCHintItem() {
    stage::safeRelease(translatedDict_);
}

UGCHintItemManager* UGCHintItemManager::sharedManager() {
    return shared<UGCHintItemManager>([] { return new UGCHintItemManager(); });
}

std::string UGCHintItem::locFor(const std::string& language) const {
    return locFromTranslations(translatedDict_, language, getName());
}

UGCHintItem* UGCHintItemManager::getUGCHintItem(const std::string& code) {
    return item(code);
}

UGCHintItem* UGCHintItemManager::getUGCHintItem(int categoryId) {
    return firstItem(
        [categoryId](UGCHintItem* candidate) { return candidate->getCategoryId() == categoryId; });
}

stage::Array* UGCHintItemManager::getRandomUGCHints(int n, stage::Array* exclude) {
    stage::Array* pool = stage::Array::createWithArray(getObjects());
    if (exclude) {
        for (stage::Ref* r : *exclude) {
            // Tested before each removal: with 5 hints and 4 of them excluded, the first 2 go and
            // 3 stay.
            if (pool->count() <= 3) break;
            pool->removeObject(r);
        }
    }
    stage::Array* out = stage::Array::create();
    for (int i = 0; i < n && !pool->empty(); ++i) {
        // The unsigned cast keeps the index in range for a negative draw: -1 becomes 4294967295,
        // which modulo 4 is 3.
        std::size_t index =
            static_cast<std::uint32_t>(TOVIBridgeCpp::getRandomInt()) % pool->count();
        out->addObject(pool->objectAtIndex(index));
        pool->removeObjectAtIndex(index);
    }
    return out;
}
