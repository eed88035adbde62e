#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "content/BaseManager.h"

namespace stage {
class Sprite;
}

// One category of phrases, as the host catalogue describes it.
class Category : public stage::Ref {
public:
    static Category* create();
    ~Category() override;
    bool init() { return true; }

    virtual const std::string& getCode() const { return code_; }
    virtual void setCode(const std::string& code) { code_ = code; }
    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    // None when the category is not unlocked by mastery.
    virtual stage::String* getMasteryCategoryCode() const { return masteryCategoryCode_; }
    virtual void setMasteryCategoryCode(stage::String* code);
    virtual std::uint32_t getMasteryXP() const { return masteryXP_; }
    virtual void setMasteryXP(std::uint32_t xp) { masteryXP_ = xp; }
    virtual bool isPublicCategory() const { return publicCategory_; }
    virtual void setPublicCategory(bool value) { publicCategory_ = value; }
    virtual int getCategoryID() const { return categoryId_; }
    virtual void setCategoryID(int id) { categoryId_ = id; }
    virtual int getCategoryType() const { return categoryType_; }
    virtual void setCategoryType(int type) { categoryType_ = type; }
    virtual std::time_t getNewUntilTime() const { return newUntilTime_; }
    virtual void setNewUntilTime(std::time_t time) { newUntilTime_ = time; }
    virtual stage::Dictionary* getNewUntilTextDict() const { return newUntilTextDict_; }
    virtual void setNewUntilTextDict(stage::Dictionary* dict);
    virtual stage::Dictionary* getTranslatedDict() const { return translatedDict_; }
    virtual void setTranslatedDict(stage::Dictionary* dict);
    virtual stage::Dictionary* getPromoDict() const { return promoDict_; }
    virtual void setPromoDict(stage::Dictionary* dict);
    virtual bool getAreAssetsLoaded() const { return areAssetsLoaded_; }
    virtual void setAreAssetsLoaded(bool value) { areAssetsLoaded_ = value; }

    // Translated name; "en", then the plain name, as fallbacks.
    std::string locFor(const std::string& language) const;
    bool isNew() const;
    // The caption while the category is new, otherwise "".
    std::string locForNewUntilTextDict(const std::string& language) const;
    bool isPromo() const { return promoDict_ != nullptr; }

    // A promotional member, or none when it is missing or an empty text.
    stage::Ref* getCCObjectForName(const std::string& name) const;
    std::string getAtlasName() const;
    // A new sprite of the named promotional frame; none when the member is
    // missing or empty, or the frame is not loaded.
    stage::Sprite* getPromoCenterImg() const;
    stage::Sprite* getPromoBGImg() const;
    stage::Sprite* getPromoFillImg() const;
    stage::Sprite* getPromoFillBGImg() const;
    // The "frequency" percentage; -1 when missing or empty.
    int getPromoFrequency() const;
    // "show_name"; true when absent.
    bool getShowName() const;
    // Per-language promotional texts ("en" fallback); "" when missing. They
    // come from a server: show them through TextFormat when used as formats.
    std::string getPromoSubMsg(const std::string& language) const;
    std::string getPromoSlogan(const std::string& language) const;
    std::string getPromoBonusText(const std::string& language) const;

    // The promotional atlas "<atlas>.plist" and "<atlas>.png" in the writable
    // cache path, confirmed by the host. An atlas name that is not a plain
    // file name counts as unavailable art.
    virtual bool areAssetsAvailableForCustomCategory();
    // The two atlas paths; empty when the atlas name is not a plain file name.
    std::string getAtlasMapPath() const;
    std::string getAtlasImagePath() const;

private:
    stage::Sprite* promoSprite(const char* member) const;

    std::string code_;
    std::string name_;
    stage::String* masteryCategoryCode_ = nullptr;
    std::uint32_t masteryXP_ = 0;
    bool publicCategory_ = false;
    int categoryId_ = 0;
    int categoryType_ = 0;
    std::time_t newUntilTime_ = 0;
    stage::Dictionary* newUntilTextDict_ = nullptr;
    stage::Dictionary* translatedDict_ = nullptr;
    stage::Dictionary* promoDict_ = nullptr;
    bool areAssetsLoaded_ = false;
};

class CategoryManager : public BaseManager {
public:
    static CategoryManager* sharedManager();

    Category* getCategory(const std::string& code);
    // The first category in list order with that id.
    Category* getCategory(int categoryId);
    std::size_t getNumberOfCategories() const;
    // How many categories the host reports in the inventory.
    int getNumberOfUnlockedCategories();
    // Ownership and flags are read once per category, then the list is sorted:
    // promotional first, then new ones, then not owned before owned, then by
    // type and id.
    void sortCategoryIds();
    // Sorts, then the ids (stage::Integer) of every listable category in list
    // order: id not 0, and either not promotional or with its art available.
    stage::Array* getAllCategoryIds();
    // The whole list for the category store in its current order (not sorted
    // again), after the promotional tracking and the public-category grant.
    stage::Array* getAllAvailableCategories();
    // clear(), every category of the host catalogue, then sort.
    void loadData() override;

protected:
    CategoryManager() = default;
    // Whether the player owns the category (the host inventory).
    virtual bool isOwned(Category* category);
};
