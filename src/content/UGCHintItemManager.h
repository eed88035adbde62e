#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/StoreItem.h"
#include "content/StoreItemCatalogue.h"

class UGCHintItem : public StoreItem {
public:
    static UGCHintItem* create();
    ~UGCHintItem() override;
    bool init() { return true; }

    virtual int getCategoryId() const { return categoryId_; }
    virtual void setCategoryId(int v) { categoryId_ = v; }
    virtual stage::Dictionary* getTranslatedDict() const { return translatedDict_; }
    virtual void setTranslatedDict(stage::Dictionary* v) {
        stage::assignRetained(translatedDict_, v);
    }
    // The hint text in that language ("en", then the name, as fallbacks).
    std::string locFor(const std::string& language) const;

private:
    int categoryId_ = 0;
    stage::Dictionary* translatedDict_ = nullptr;
};

class UGCHintItemManager
    : public StoreItemCatalogue<UGCHintItem, &TOVIBridgeCpp::loadUGCHintItems> {
public:
    static UGCHintItemManager* sharedManager();

    UGCHintItem* getUGCHintItem(const std::string& code);
    // The first hint item with that category id.
    UGCHintItem* getUGCHintItem(int categoryId);
    stage::Array* getAllUGCHintItems() { return getObjects(); }
    // At most n distinct hints drawn at random; the excluded ones are removed
    // first, but never below 3 candidates.
    stage::Array* getRandomUGCHints(int n, stage::Array* exclude);

protected:
    UGCHintItemManager() = default;
};
