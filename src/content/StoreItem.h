#pragma once
#include <string>

#include "base/Ref.h"

// The fields every simple store item has: its name, product id and coin cost.
// The item kinds stay distinct classes, so a lookup in one catalogue never
// answers with a record of another.
class StoreItem : public stage::Ref {
public:
    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    virtual const std::string& getCode() const { return code_; }
    virtual void setCode(const std::string& v) { code_ = v; }
    virtual int getCost() const { return cost_; }
    virtual void setCost(int v) { cost_ = v; }

protected:
    StoreItem() = default;

private:
    std::string name_;
    std::string code_;
    int cost_ = 0;
};
