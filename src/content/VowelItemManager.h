/*
 * Declares the store item for vowels and the catalogue that holds them, filled through the
 * bridge's loadVowelItems.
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

class VowelItem : public StoreItem {
public:
    static VowelItem* create();
    // Adds no setup of its own, but create passes it to createWithInit.
    bool init() { return true; }
};

class VowelItemManager : public StoreItemCatalogue<VowelItem, &TOVIBridgeCpp::loadVowelItems> {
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

protected:
    // Protected, so that outside code goes through sharedManager and shares one catalogue.
    VowelItemManager() = default;
};
