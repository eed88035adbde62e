#pragma once

#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "content/BaseManager.h"

// A collectible good; it counts for its categories (a wildcard for every one).
class Prize : public stage::Ref {
public:
    static Prize* create();
    ~Prize() override;
    bool init();

    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    virtual const std::string& getCode() const { return code_; }
    virtual void setCode(const std::string& v) { code_ = v; }
    // None when the host has no art name.
    virtual stage::String* getAssetNameMulti() const { return assetNameMulti_; }
    virtual void setAssetNameMulti(stage::String* v) { stage::assignRetained(assetNameMulti_, v); }
    virtual stage::String* getAssetNameSmall() const { return assetNameSmall_; }
    virtual void setAssetNameSmall(stage::String* v) { stage::assignRetained(assetNameSmall_, v); }
    // stage::String codes.
    virtual stage::Array* getCategoryCodes() const { return categoryCodes_; }
    virtual void setCategoryCodes(stage::Array* v) { stage::assignRetained(categoryCodes_, v); }
    virtual bool isWildCard() const { return wildCard_; }
    virtual void setWildCard(bool v) { wildCard_ = v; }
    virtual int getPrizeId() const { return prizeId_; }
    virtual void setPrizeId(int v) { prizeId_ = v; }
    virtual stage::Dictionary* getTranslatedDict() const { return translatedDict_; }
    virtual void setTranslatedDict(stage::Dictionary* v) {
        stage::assignRetained(translatedDict_, v);
    }

    // The translated name; "en", then the plain name, as fallbacks.
    std::string locFor(const std::string& language) const;
    bool hasCategoryCode(const std::string& code) const;

private:
    std::string name_;
    std::string code_;
    stage::String* assetNameMulti_ = nullptr;
    stage::String* assetNameSmall_ = nullptr;
    stage::Array* categoryCodes_ = nullptr;
    bool wildCard_ = false;
    int prizeId_ = 0;
    stage::Dictionary* translatedDict_ = nullptr;
};

class PrizeManager : public BaseManager {
public:
    static PrizeManager* sharedManager();

    Prize* getPrize(const std::string& code);
    // The first prize in catalogue order with that id; none otherwise.
    Prize* getPrize(int prizeId);
    // Whether one of the prize's categories is not owned yet (none: false).
    bool canBeUsedToUnlockCategory(Prize* prize);
    // Every wildcard prize and every prize counting for the category.
    stage::Array* getPrizesThatCanUnlockCategory(const std::string& categoryCode);
    // The coin cost of the prize's gift item; 0 for an unknown prize or one
    // that is not sold as a gift.
    int getGiftingCostByPrizeID(int prizeId);
    // "" for an unknown prize.
    std::string getPrizeCodeByPrizeID(int prizeId);
    std::string getPrizeNameByPrizeID(int prizeId);

    void loadData() override;

protected:
    PrizeManager() = default;
};
