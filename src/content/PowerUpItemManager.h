#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "content/BaseManager.h"

class PowerUpItem : public stage::Ref {
public:
    static PowerUpItem* create();
    ~PowerUpItem() override;
    bool init() { return true; }

    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    virtual const std::string& getCode() const { return code_; }
    virtual void setCode(const std::string& v) { code_ = v; }
    virtual int getCost() const { return cost_; }
    virtual void setCost(int v) { cost_ = v; }

private:
    std::string name_;
    std::string code_;
    int cost_ = 0;
};

class PowerUpItemManager : public BaseManager {
public:
    static PowerUpItemManager* sharedManager();

    PowerUpItem* getPowerUpItem(const std::string& code);
    // The item to charge for the next use of a power-up in the current move:
    // the base item for the first use, the one numbered k for the k-th, the
    // highest numbered item below when the next number is missing.
    PowerUpItem* getCorrect();
    PowerUpItem* getEliminate();
    PowerUpItem* getBomb();
    PowerUpItem* getSpinAgain();
    // The same rule for a base product id and a use count.
    PowerUpItem* getEscalatingItem(const std::string& baseCode, int usedInMove);
    // clear(), then every record of the host catalogue.
    void loadData() override;

protected:
    PowerUpItemManager() = default;
};
