#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "content/BaseManager.h"
#include "content/StoreItem.h"

class MiscItem : public StoreItem {
public:
    static MiscItem* create();
    bool init() { return true; }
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
