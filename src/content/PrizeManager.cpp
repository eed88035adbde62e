/*
 * Keeps the prize goods loaded from the host and answers which of them unlock a category, what
 * gifting one costs, and which code or name belongs to a numeric id. The getters that take an id
 * go through getPrize(int) first, then use the prize's code to reach the gift catalogue or its
 * translations to get a name. The shared instance belongs to the current TOVIContext.
 */
#include "content/PrizeManager.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
#include "content/GiftItemManager.h"
#include "content/Translations.h"

Prize* Prize::create() {
    return stage::createWithInit<Prize>(&Prize::init);
}

bool Prize::init() {
    // Both containers start empty rather than null, so a new prize can be filled in place.
    setCategoryCodes(stage::Array::create());
    setTranslatedDict(stage::Dictionary::create());
    return true;
}

Prize::~Prize() {
    // Balances the references the setters retained through assignRetained.
    stage::safeRelease(assetNameMulti_);
    stage::safeRelease(assetNameSmall_);
    stage::safeRelease(categoryCodes_);
    stage::safeRelease(translatedDict_);
}

std::string Prize::locFor(const std::string& language) const {
    return locFromTranslations(translatedDict_, language, name_);
}

bool Prize::hasCategoryCode(const std::string& code) const {
    // The setter accepts null, so a prize may have no list at all; it then counts for no category
    // by code.
    if (!categoryCodes_) return false;
    for (stage::Ref* r : *categoryCodes_) {
        auto* s = dynamic_cast<stage::String*>(r);
        if (s && s->getString() == code) return true;
    }
    return false;
}

PrizeManager* PrizeManager::sharedManager() {
    return TOVIContext::current().get<PrizeManager>([] {
        auto* m = new PrizeManager();
        m->init();
        return m;
    });
}

void PrizeManager::loadData() {
    clear();
    addAll(TOVIBridgeCpp::loadPrizeGoods());
}

Prize* PrizeManager::getPrize(const std::string& code) {
    return dynamic_cast<Prize*>(get(code));
}

Prize* PrizeManager::getPrize(int prizeId) {
    // Scans the whole list, since the numeric id is not the key that get() takes.
    for (stage::Ref* r : *getObjects()) {
        auto* prize = dynamic_cast<Prize*>(r);
        if (prize && prize->getPrizeId() == prizeId) return prize;
    }
    return nullptr;
}

bool PrizeManager::canBeUsedToUnlockCategory(Prize* prize) {
    if (!prize || !prize->getCategoryCodes()) return false;
    for (stage::Ref* r : *prize->getCategoryCodes()) {
        auto* code = dynamic_cast<stage::String*>(r);
        // A quantity of 0 means the category is not owned yet, and one such code is enough. With
        // codes A (owned 1) and B (owned 0), the loop passes A and returns true at B.
        if (code && TOVIBridgeCpp::quantityOfGoodInInventory(code->getString()) == 0) return true;
    }
    return false;
}

stage::Array* PrizeManager::getPrizesThatCanUnlockCategory(const std::string& categoryCode) {
    // The result is an empty array, not null, when no prize fits.
    stage::Array* out = stage::Array::create();
    for (stage::Ref* r : *getObjects()) {
        auto* prize = dynamic_cast<Prize*>(r);
        if (prize && (prize->isWildCard() || prize->hasCategoryCode(categoryCode)))
            out->addObject(prize);
    }
    return out;
}

int PrizeManager::getGiftingCostByPrizeID(int prizeId) {
    Prize* prize = getPrize(prizeId);
    if (!prize) return 0;
    // Gift items are matched by prize code, so the id has to be turned into a prize first.
    GiftItem* gift = GiftItemManager::sharedManager()->getGiftItemByPrizeCode(prize->getCode());
    return gift ? gift->getCost() : 0;
}

std::string PrizeManager::getPrizeCodeByPrizeID(int prizeId) {
    Prize* prize = getPrize(prizeId);
    std::string code = prize ? prize->getCode() : std::string();
    stage::log("get prizeCode %s by prizeID: %d", code.c_str(), prizeId);
    return code;
}

std::string PrizeManager::getPrizeNameByPrizeID(int prizeId) {
    Prize* prize = getPrize(prizeId);
    std::string name = prize ? prize->locFor(TOVIBridgeCpp::getCurrUILanguageID()) : std::string();
    stage::log("get prizeName %s by prizeID: %d", name.c_str(), prizeId);
    return name;
}
