/*
 * Describes one gift of the store and the catalogue that holds such gifts, filled by
 * TOVIBridgeCpp::loadGiftItems, which is named as a template argument. A gift has a code of its
 * own and a separate prize code, and the catalogue can be searched by either.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/StoreItemCatalogue.h"

class GiftItem : public stage::Ref {
public:
    static GiftItem* create();
    ~GiftItem() override;
    bool init() { return true; }

    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    virtual const std::string& getCode() const { return code_; }
    virtual void setCode(const std::string& v) { code_ = v; }
    virtual const std::string& getPrizeCode() const { return prizeCode_; }
    virtual void setPrizeCode(const std::string& v) { prizeCode_ = v; }
    virtual int getCost() const { return cost_; }
    virtual void setCost(int v) { cost_ = v; }

private:
    std::string name_;
    std::string code_;
    // Names the matching Prize in PrizeManager; sending a gift stops when no prize has this code.
    std::string prizeCode_;
    int cost_ = 0;
};

class GiftItemManager : public StoreItemCatalogue<GiftItem, &TOVIBridgeCpp::loadGiftItems> {
public:
    static GiftItemManager* sharedManager();

    GiftItem* getGiftItem(const std::string& code);
    // The first gift item whose prize code equals the text; none otherwise.
    GiftItem* getGiftItemByPrizeCode(const std::string& prizeCode);

protected:
    GiftItemManager() = default;
};
