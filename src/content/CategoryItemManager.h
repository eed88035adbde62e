#pragma once
#include <string>

#include "base/Array.h"
#include "base/Ref.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/StoreItemCatalogue.h"

// A store item that sells one category or a bundle of categories.
class CategoryItem : public stage::Ref {
public:
    static CategoryItem* create();
    ~CategoryItem() override;
    bool init();

    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    virtual const std::string& getDescription() const { return description_; }
    virtual void setDescription(const std::string& text) { description_ = text; }
    virtual const std::string& getCode() const { return code_; }
    virtual void setCode(const std::string& code) { code_ = code; }
    // Category codes as stage::String objects.
    virtual stage::Array* getCategoryCodes() const { return categoryCodes_; }
    virtual void setCategoryCodes(stage::Array* codes);
    virtual int getCost() const { return cost_; }
    virtual void setCost(int cost) { cost_ = cost; }

    // Whether the host store offers this item (a category pack is listed only
    // when it does).
    virtual bool shouldOfferItemForPurchase() const;

private:
    std::string name_;
    std::string description_;
    std::string code_;
    stage::Array* categoryCodes_ = nullptr;
    int cost_ = 0;
};

class CategoryItemManager
    : public StoreItemCatalogue<CategoryItem, &TOVIBridgeCpp::loadCategoryItems> {
public:
    static CategoryItemManager* sharedManager();

    CategoryItem* getCategoryItem(const std::string& code);
    // The first item that sells exactly this one category.
    CategoryItem* getCategoryItemByCategoryCode(const std::string& categoryCode);

protected:
    CategoryItemManager() = default;
};
