/*
 * Describes one coin pack of the store and the catalogue that finds such packs by code. The
 * catalogue takes TOVIBridgeCpp::loadCoinPackItems as a template argument; that loader creates
 * each record, fills it through the setters and files it under its code.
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

class CoinPackItem : public stage::Ref {
public:
    static CoinPackItem* create();
    ~CoinPackItem() override;
    bool init() { return true; }

    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    virtual const std::string& getCode() const { return code_; }
    virtual void setCode(const std::string& v) { code_ = v; }
    virtual const std::string& getPrice() const { return price_; }
    virtual void setPrice(const std::string& v) { price_ = v; }
    virtual const std::string& getIcon() const { return icon_; }
    virtual void setIcon(const std::string& v) { icon_ = v; }
    virtual const std::string& getCoins() const { return coins_; }
    virtual void setCoins(const std::string& v) { coins_ = v; }
    virtual double getPriceDouble() const { return priceDouble_; }
    virtual void setPriceDouble(double v) { priceDouble_ = v; }
    virtual std::uint32_t getCoinsInt() const { return coinsInt_; }
    virtual void setCoinsInt(std::uint32_t v) { coinsInt_ = v; }

private:
    std::string name_;
    std::string code_;
    std::string price_;
    std::string icon_;
    std::string coins_;
    /* Derived by the loader from the digits of the price text: "$4.99" gives 499 and then 4.99,
       and a text without digits gives 0. */
    double priceDouble_ = 0;
    /* Converted by the loader from the same text as coins_; neither setter updates the other
       field. */
    std::uint32_t coinsInt_ = 0;
};

class CoinPackItemManager
    : public StoreItemCatalogue<CoinPackItem, &TOVIBridgeCpp::loadCoinPackItems> {
public:
    static CoinPackItemManager* sharedManager();

    CoinPackItem* getCoinPackItem(const std::string& code);

protected:
    CoinPackItemManager() = default;
};
