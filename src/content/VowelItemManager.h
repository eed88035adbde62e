#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "content/BaseManager.h"

class VowelItem : public stage::Ref {
public:
    static VowelItem* create();
    ~VowelItem() override;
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

class VowelItemManager : public BaseManager {
public:
    static VowelItemManager* sharedManager();

    VowelItem* getVowelItem(const std::string& code);
    VowelItem* getA();
    VowelItem* getE();
    VowelItem* getI();
    VowelItem* getO();
    VowelItem* getU();
    // "A".."U" or "a".."u" -> "com.orvane.tovi.vowels.<lower>"; any other text
    // is used unchanged after the prefix.
    VowelItem* getByLetter(const std::string& letter);
    // clear(), then every record of the host catalogue.
    void loadData() override;

protected:
    VowelItemManager() = default;
};
