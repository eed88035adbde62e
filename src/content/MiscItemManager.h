#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "content/BaseManager.h"

class MiscItem : public stage::Ref {
public:
    static MiscItem* create();
    ~MiscItem() override;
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

class MiscItemManager : public BaseManager {
public:
    static MiscItemManager* sharedManager();

    MiscItem* getMiscItem(const std::string& code);
    MiscItem* getCategoryShuffle();
    MiscItem* getCustomUGCHint();
    MiscItem* getCustomUGCShuffle();
    // clear(), then every record of the host catalogue.
    void loadData() override;

protected:
    MiscItemManager() = default;
};
