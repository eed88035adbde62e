// The facade's catalogue loaders and gifting request: host records become the
// game's catalogue records. They live with the records so that the facade
// itself needs nothing of the catalogues.

#include <android/log.h>

#include <cstdlib>
#include <vector>

#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIHost.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/CoinPackItemManager.h"
#include "content/GiftItemManager.h"
#include "content/MiscItemManager.h"
#include "content/PowerUpItemManager.h"
#include "content/PrizeItemManager.h"
#include "content/PrizeManager.h"
#include "content/StoreItem.h"
#include "content/UGCHintItemManager.h"
#include "content/VowelItemManager.h"

namespace {

// Keeps the order of the texts; an empty list gives an empty array, not null.
stage::Array* textArray(const std::vector<std::string>& texts) {
    stage::Array* out = stage::Array::createWithCapacity(texts.size());
    for (const std::string& t : texts) out->addObject(stage::String::create(t));
    return out;
}

// Null means the host gave no text, which stays distinct from a text that is present but empty.
stage::String* optionalText(const std::optional<std::string>& text) {
    return text ? stage::String::create(*text) : nullptr;
}

// Only the digits of a display price count: "$4.99" and "4,99 €" are both 4.99.
double priceFromText(const std::string& price) {
    // Separators and currency signs drop out and the last two digits count as hundredths:
    // "$1,299.00" becomes 129900 and then 1299.0.
    std::string digits;
    for (char c : price)
        if (c >= '0' && c <= '9') digits.push_back(c);
    if (digits.empty()) return 0.0;
    // strtod reads the digits as a double, so a long run of them cannot overflow an integer on the
    // way.
    return std::strtod(digits.c_str(), nullptr) / 100.0;
}

// Shared by every loader here: asks the current host for its records through a member pointer,
// turns each into a Record and files it by code. The caller has to name Record, while HostRecord
// and Fill are deduced. Record needs a static create(), and HostRecord a code member.
template <class Record, class HostRecord, class Fill>
stage::Dictionary* buildCatalogue(bool (TOVIHost::*load)(std::vector<HostRecord>&), Fill fill) {
    stage::Dictionary* out = stage::Dictionary::create();
    std::vector<HostRecord> records;
    // A failed load gives an empty dictionary rather than null, so a caller cannot tell it from an
    // empty catalogue.
    if (!(TOVIHost::current()->*load)(records)) return out;
    for (const HostRecord& h : records) {
        Record* record = Record::create();
        // One record that cannot be created is left out, and the rest still load.
        if (!record) continue;
        fill(record, h);
        // Filed after fill has run, so a record enters the dictionary complete. Host records with
        // equal codes compete for one key.
        out->setObject(record, h.code);
    }
    return out;
}

// Takes the base StoreItem, so one function serves misc, vowel and power-up items; their record
// types must convert to StoreItem*.
void fillVantorItem(StoreItem* r, const HostVantorItem& h) {
    r->setName(h.name);
    r->setCode(h.code);
    r->setCost(h.cost);
}

}  // namespace

stage::Dictionary* TOVIBridgeCpp::loadPrizeGoods() {
    return buildCatalogue<Prize>(&TOVIHost::loadPrizeGoods, [](Prize* p, const HostPrizeGood& h) {
        p->setName(h.name);
        p->setCode(h.code);
        // Either asset name is passed as null when the host omits it, so code that reads them has
        // to allow for that.
        p->setAssetNameMulti(optionalText(h.assetNameMulti));
        p->setAssetNameSmall(optionalText(h.assetNameSmall));
        p->setCategoryCodes(textArray(h.categoryCodes));
        p->setWildCard(h.wildcard);
        // This number is what sendGiftingRequest below passes to the host; the code serves for
        // lookup on the game's side.
        p->setPrizeId(h.prizeID);
        p->setTranslatedDict(TOVIHost::dictionaryFromTextMap(h.translatedDict));
    });
}

// Type, new-until time, promotional data and the loaded flag are not set by this loader; their
// fields start at 0, 0, null and false.
stage::Dictionary* TOVIBridgeCpp::loadCategoryGoods() {
    stage::Dictionary* out = buildCatalogue<Category>(
        &TOVIHost::loadCategoryGoods, [](Category* c, const HostCategoryGood& h) {
            c->setCode(h.code);
            c->setName(h.name);
            c->setMasteryCategoryCode(optionalText(h.masteryCategoryCode));
            c->setMasteryXP(static_cast<std::uint32_t>(h.masteryXP));
            c->setCategoryID(h.categoryID);
            c->setPublicCategory(h.publicCategory);
            c->setTranslatedDict(TOVIHost::dictionaryFromTextMap(h.translatedDict));
        });
    __android_log_print(ANDROID_LOG_DEBUG, "TOVIBridge", "END OF LOADCATGOODS");
    return out;
}

stage::Dictionary* TOVIBridgeCpp::loadGiftItems() {
    return buildCatalogue<GiftItem>(&TOVIHost::loadGiftItems,
                                    [](GiftItem* g, const HostPrizeCodeItem& h) {
                                        g->setName(h.name);
                                        g->setCode(h.code);
                                        // Joins the gift to its prize: sendGiftingRequest below
                                        // looks the Prize up by this code.
                                        g->setPrizeCode(h.prizeCode);
                                        g->setCost(h.cost);
                                    });
}

stage::Dictionary* TOVIBridgeCpp::loadMiscItems() {
    return buildCatalogue<MiscItem>(&TOVIHost::loadMiscItems, fillVantorItem);
}

stage::Dictionary* TOVIBridgeCpp::loadPrizeItems() {
    return buildCatalogue<PrizeItem>(&TOVIHost::loadPrizeItems,
                                     [](PrizeItem* p, const HostPrizeCodeItem& h) {
                                         p->setName(h.name);
                                         p->setCode(h.code);
                                         p->setCost(h.cost);
                                         p->setPrizeCode(h.prizeCode);
                                     });
}

stage::Dictionary* TOVIBridgeCpp::loadVowelItems() {
    return buildCatalogue<VowelItem>(&TOVIHost::loadVowelItems, fillVantorItem);
}

stage::Dictionary* TOVIBridgeCpp::loadPowerUpItems() {
    return buildCatalogue<PowerUpItem>(&TOVIHost::loadPowerUpItems, fillVantorItem);
}

stage::Dictionary* TOVIBridgeCpp::loadUGCHintItems() {
    return buildCatalogue<UGCHintItem>(
        &TOVIHost::loadUGCHintItems, [](UGCHintItem* u, const HostUGCHintItem& h) {
            u->setName(h.name);
            u->setCode(h.code);
            u->setCost(h.cost);
            // The category is referred to by its number here, while category items carry a list of
            // category codes.
            u->setCategoryId(h.categoryId);
            u->setTranslatedDict(TOVIHost::dictionaryFromTextMap(h.translatedDict));
        });
}

stage::Dictionary* TOVIBridgeCpp::loadCategoryItems() {
    return buildCatalogue<CategoryItem>(&TOVIHost::loadCategoryItems,
                                        [](CategoryItem* c, const HostCategoryItem& h) {
                                            c->setName(h.name);
                                            c->setDescription(h.description);
                                            c->setCode(h.code);
                                            c->setCategoryCodes(textArray(h.categoryCodes));
                                            c->setCost(h.cost);
                                        });
}

stage::Dictionary* TOVIBridgeCpp::loadCoinPackItems() {
    return buildCatalogue<CoinPackItem>(&TOVIHost::loadCoinPackItems,
                                        [](CoinPackItem* c, const HostCoinPackItem& h) {
                                            c->setName(h.name);
                                            c->setCode(h.code);
                                            c->setPrice(h.price);
                                            c->setIcon(h.icon);
                                            c->setCoins(h.coins);
                                            // Both numbers are derived from the display texts,
                                            // which are kept as received: a price of "4,99 €" is
                                            // stored as it is and also as 4.99.
                                            c->setPriceDouble(priceFromText(h.price));
                                            c->setCoinsInt(stage::textToUInt(h.coins.c_str()));
                                        });
}

// Goes from gift code to gift item, to prize code, to prize, to prize id, since the host is given
// the numeric id and not the code. Both catalogues must hold their entry, otherwise the request
// ends with a log line. opponentId is already an int, so a caller with a 64-bit id has to check
// its range first, as GiftingManager does.
void TOVIBridgeCpp::sendGiftingRequest(const std::string& giftCode, int opponentId) {
    GiftItem* gift = GiftItemManager::sharedManager()->getGiftItem(giftCode);
    if (!gift) {
        stage::log("gifting: no gift item %s, nothing sent", giftCode.c_str());
        return;
    }
    Prize* prize = PrizeManager::sharedManager()->getPrize(gift->getPrizeCode());
    if (!prize) {
        stage::log("gifting: no prize %s for gift item %s, nothing sent",
                   gift->getPrizeCode().c_str(), giftCode.c_str());
        return;
    }
    stage::log("gifting, prizeId: %d, opponentId: %d", prize->getPrizeId(), opponentId);
    TOVIHost::current()->sendGiftingRequest(prize->getPrizeId(), opponentId);
}
