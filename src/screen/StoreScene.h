#pragma once

#include "core/Layer.h"

// The store tab to open.
enum IAPType : int {
    IAPTypePrizes = 0,
    IAPTypeCoins = 1,
    IAPTypeCategories = 2,
};

// The store scene as the scene controller sees it; the side screens supply
// the scene itself (PrizesScene).
class StoreScene : public stage::Scene {
public:
    // A new store scene, none when it cannot be made.
    static StoreScene* create();

    // Opens the tab of an IAPType (anything unknown opens Coins).
    virtual void gotoIAPTypeTab(int type) = 0;
    // Hides any dialog, then opens the Prizes tab.
    virtual void onPrizesSceneShown() = 0;
    // Closes an open dialog; true when there was one.
    virtual bool canDismissPopup() = 0;
    // Hides the dialog.
    virtual void reset() = 0;
};
