#include "content/CategoryManager.h"

#include <algorithm>
#include <vector>

Category* Category::create() {
    return stage::createWithInit(&Category::init);
}

Category::~Category() {
    stage::safeRelease(masteryCategoryCode_);
    stage::safeRelease(newUntilTextDict_);
    stage::safeRelease(translatedDict_);
    stage::safeRelease(promoDict_);
}

void Category::setMasteryCategoryCode(stage::String* code) {
    stage::assignRetained(masteryCategoryCode_, code);
}
void Category::setNewUntilTextDict(stage::Dictionary* dict) {
    stage::assignRetained(newUntilTextDict_, dict);
}
void Category::setTranslatedDict(stage::Dictionary* dict) {
    stage::assignRetained(translatedDict_, dict);
}
void Category::setPromoDict(stage::Dictionary* dict) {
    stage::assignRetained(promoDict_, dict);
}

bool Category::isNew() const {
    return newUntilTime_ != 0 && std::time(nullptr) < newUntilTime_;
}

bool Category::areAssetsAvailableForCustomCategory() {
    if (!isPromo()) return false;
    return areAssetsLoaded_;
}

CategoryManager* CategoryManager::sharedManager() {
    static CategoryManager* instance = new CategoryManager();
    static bool initialised = instance->init();
    (void)initialised;
    return instance;
}

Category* CategoryManager::getCategory(const std::string& code) {
    return dynamic_cast<Category*>(get(code));
}

Category* CategoryManager::getCategory(int categoryId) {
    stage::Array* list = getObjects();
    if (!list) return nullptr;
    for (stage::Ref* ref : *list) {
        auto* category = dynamic_cast<Category*>(ref);
        if (category && category->getCategoryID() == categoryId) return category;
    }
    return nullptr;
}

std::size_t CategoryManager::getNumberOfCategories() const {
    return getObjects() ? getObjects()->count() : 0;
}

bool CategoryManager::isOwned(Category*) {
    return false;
}

bool CategoryManager::sortsBefore(Category* a, Category* b) {
    if (a->isPromo() != b->isPromo()) return a->isPromo();
    if (a->isPromo()) return a->getCategoryID() < b->getCategoryID();
    if (a->isNew() != b->isNew()) return a->isNew();
    if (a->isNew()) return a->getCategoryID() < b->getCategoryID();
    bool ownsA = isOwned(a);
    bool ownsB = isOwned(b);
    if (ownsA != ownsB) return !ownsA;
    if (a->getCategoryType() != b->getCategoryType())
        return a->getCategoryType() < b->getCategoryType();
    return a->getCategoryID() < b->getCategoryID();
}

void CategoryManager::sortCategoryIds() {
    stage::Array* list = getObjects();
    if (!list || list->count() < 2) return;
    std::vector<Category*> categories;
    for (stage::Ref* ref : *list) {
        if (auto* category = dynamic_cast<Category*>(ref)) categories.push_back(category);
    }
    if (categories.size() != list->count()) return;  // foreign records: leave the order
    std::sort(categories.begin(), categories.end(),
              [this](Category* a, Category* b) { return sortsBefore(a, b); });
    stage::Array* sorted = stage::Array::createWithCapacity(categories.size());
    for (Category* category : categories) sorted->addObject(category);
    setObjects(sorted);
}

stage::Array* CategoryManager::getAllCategoryIds() {
    sortCategoryIds();
    stage::Array* ids = stage::Array::create();
    stage::Array* list = getObjects();
    if (!list) return ids;
    for (stage::Ref* ref : *list) {
        auto* category = dynamic_cast<Category*>(ref);
        if (!category) continue;
        bool listable = category->isPromo() ? category->areAssetsAvailableForCustomCategory()
                                            : category->getCategoryID() != 0;
        if (listable) ids->addObject(stage::Integer::create(category->getCategoryID()));
    }
    return ids;
}

void CategoryManager::loadData() {
    clear();
    sortCategoryIds();
}
