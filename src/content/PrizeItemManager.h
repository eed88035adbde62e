#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "content/BaseManager.h"

class PrizeItem : public stage::Ref {
public:
    static PrizeItem* create();
    ~PrizeItem() override;
    bool init() { return true; }

    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    virtual const std::string& getCode() const { return code_; }
    virtual void setCode(const std::string& v) { code_ = v; }
    virtual int getCost() const { return cost_; }
    virtual void setCost(int v) { cost_ = v; }
    virtual const std::string& getPrizeCode() const { return prizeCode_; }
    virtual void setPrizeCode(const std::string& v) { prizeCode_ = v; }

private:
    std::string name_;
    std::string code_;
    int cost_ = 0;
    std::string prizeCode_;
};

class PrizeItemManager : public BaseManager {
public:
    static PrizeItemManager* sharedManager();

    PrizeItem* getPrizeItem(const std::string& code);
    // The first prize item whose prize code equals the text; none otherwise.
    PrizeItem* getPrizeItemByPrizeCode(const std::string& prizeCode);
    // clear(), then every record of the host catalogue.
    void loadData() override;

protected:
    PrizeItemManager() = default;
};
