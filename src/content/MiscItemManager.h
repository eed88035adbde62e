/*
 * Declares a store item type that adds no data of its own, and a catalogue of such items. The base
 * template is given the host's loading function, so this class adds only lookups.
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

class MiscItem : public StoreItem {
public:
    static MiscItem* create();
    bool init() { return true; }
};

class MiscItemManager : public StoreItemCatalogue<MiscItem, &TOVIBridgeCpp::loadMiscItems> {
public:
    static MiscItemManager* sharedManager();

    MiscItem* getMiscItem(const std::string& code);
    MiscItem* getCategoryShuffle();
    MiscItem* getCustomUGCHint();
    MiscItem* getCustomUGCShuffle();

protected:
    MiscItemManager() = default;
};
