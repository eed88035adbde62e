#pragma once

#include <functional>
#include <string>

#include "screen/StoreScene.h"

namespace stage {
class ControlButton;
}
class CategoryMoreLayer;
class CoinPackMenuLayer;
class CurrencyLayer;
class PrizeLayer;
class SimpleConfirmationLayer;

// The store: three tabs (Prizes, Coins, Categories) along the top, the
// currency bar at the bottom, the store's own dialogs.
class PrizesScene : public StoreScene {
public:
    static constexpr int kBackgroundZ = -2;
    static constexpr int kTabLayerZ = 1;
    static constexpr int kTabMenuZ = 2;
    static constexpr int kCurrencyZ = 19;
    static constexpr int kDialogZ = 1111;
    static constexpr int kTabSound = 41;
    static constexpr float kShortScreenBackgroundDrop = 76;
    static constexpr const char* kCoinsNotification = "UPDATE_PLAYER_COINS_NOTIFICATION";

    static PrizesScene* scene() { return create(); }
    static PrizesScene* create();
    // The scene controller's store scene; none before it is made.
    static PrizesScene* current();
    ~PrizesScene() override;
    bool init() override;

    void gotoIAPTypeTab(int type) override;
    void onPrizesSceneShown() override;
    bool canDismissPopup() override;
    void reset() override;

    // The tabs' actions (their touches).
    void pressedPrizes();
    void pressedCoins();
    void pressedCategories();
    void displayPrizeLayer();
    void displayCoinPackMenuLayer();
    void displayCategoryLayer();
    // Every open tab layer goes.
    void dismissAllMenus();
    // Out of coins for something: the Coins tab.
    void insufficientCoins();
    void updateCurrencyBar();
    // The selected tab (an IAPType).
    int getSelectedTab() const { return selectedTab_; }

    // Dialogs: a new one replaces the old at once.
    void displaySimpleConfirmationLayer(const std::string& title, const std::string& message,
                                        std::function<void()> onConfirm = nullptr,
                                        bool twoButtons = false);
    void displaySimpleConfirmationLayerPurchase(stage::Node* node, const std::string& text,
                                                std::function<void()> onConfirm, int cost);
    void dismissSimpleConfirmationLayer();
    void hideSimpleConfirmationLayer();

    virtual stage::ControlButton* getPrizeButton() const { return prizeButton_; }
    virtual stage::ControlButton* getCoinButton() const { return coinButton_; }
    virtual stage::ControlButton* getCategoryButton() const { return categoryButton_; }
    virtual PrizeLayer* getPrizeLayer() const { return prizeLayer_; }
    virtual CoinPackMenuLayer* getCoinPackMenuLayer() const { return coinPackMenuLayer_; }
    virtual CategoryMoreLayer* getCategoryLayer() const { return categoryLayer_; }
    virtual CurrencyLayer* getCurrencyLayer() const { return currencyLayer_; }
    virtual SimpleConfirmationLayer* getSimpleConfirmationLayer() const {
        return simpleConfirmationLayer_;
    }
    virtual bool getIsShowingPopup() const { return isShowingPopup_; }
    virtual void setIsShowingPopup(bool on) { isShowingPopup_ = on; }

    PrizesScene() = default;

private:
    stage::ControlButton* makeTab(const std::string& key, const std::string& on,
                                  const std::string& off, void (PrizesScene::*action)());
    void setMenuButtonSelected(int type);
    // Selects and shows a tab without the press's sound and event.
    void showTab(int type);
    void pressedTab(int type, const char* logLine, const char* label);
    void presentDialog(SimpleConfirmationLayer* layer);
    void postCoinsChanged();

    stage::ControlButton* prizeButton_ = nullptr;  // children of the tab menu
    stage::ControlButton* coinButton_ = nullptr;
    stage::ControlButton* categoryButton_ = nullptr;
    CategoryMoreLayer* categoryLayer_ = nullptr;                  // retained
    PrizeLayer* prizeLayer_ = nullptr;                            // retained
    CoinPackMenuLayer* coinPackMenuLayer_ = nullptr;              // retained
    CurrencyLayer* currencyLayer_ = nullptr;                      // retained
    SimpleConfirmationLayer* simpleConfirmationLayer_ = nullptr;  // retained
    bool isShowingPopup_ = false;
    int selectedTab_ = IAPTypePrizes;
};
