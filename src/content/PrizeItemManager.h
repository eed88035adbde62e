/*
 * Declares a store item that also carries a prize code, and its catalogue, which inherits loading
 * and lookup from StoreItemCatalogue.
 */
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

class PrizeItem : public StoreItem {
public:
    static PrizeItem* create();
    bool init() { return true; }

    virtual const std::string& getPrizeCode() const { return prizeCode_; }
    virtual void setPrizeCode(const std::string& v) { prizeCode_ = v; }

private:
    // Separate from the product id kept in StoreItem. Nothing here makes it unique, so a lookup by
    // prize code settles for the first match.
    std::string prizeCode_;
};

class PrizeItemManager : public StoreItemCatalogue<PrizeItem, &TOVIBridgeCpp::loadPrizeItems> {
public:
    static PrizeItemManager* sharedManager();

    PrizeItem* getPrizeItem(const std::string& code);
    // The first prize item whose prize code equals the text; none otherwise.
    PrizeItem* getPrizeItemByPrizeCode(const std::string& prizeCode);

protected:
    PrizeItemManager() = default;
};
