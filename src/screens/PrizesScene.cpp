/*
 * Runs the store: three tabs with one list shown at a time, the currency bar, and at most one
 * dialog above them. init builds the frame around the lists but opens none; onPrizesSceneShown
 * does that. Each change of tab closes and releases the old layers, makes a new one, and then
 * posts the coins notification. Dialogs all go through presentDialog, and leave either at once or
 * after a pop-out that ends in hideSimpleConfirmationLayer. Layers and the dialog are plain
 * pointers with a retained reference, so each one assigned must also be released.
 */
#include "screens/PrizesScene.h"

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Control.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/SceneController.h"
#include "screen/CurrencyLayer.h"
#include "screens/CategoryMoreLayer.h"
#include "screens/CoinPackMenuLayer.h"
#include "screens/PopAnimation.h"
#include "screens/PrizeLayer.h"
#include "screens/SimpleConfirmationLayer.h"
#include "ui/Create.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

using stage::Point;
using stage::Size;

namespace {

constexpr const char* kBackground = "gameboard_bg.png";
const stage::Color3B kWhite{255, 255, 255};
const Point kTabLabelAnchor(0.5f, 1.3f);

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

void track(const char* label, const char* detail) {
    TOVIBridgeCpp::tallyoCount("game_actions", "view", "store", "", label, detail, "1", "", false,
                               0);
}

// A tab layer leaves the scene: touches off, hidden, gone.
template <class L>
void closeTab(stage::Node* scene, L*& layer) {
    // The pointer comes by reference so that the release works on the scene's own member, which
    // the display methods test before making a new layer.
    if (!layer) return;
    layer->setTouchEnabled(false);
    layer->setVisible(false);
    layer->setScale(0);
    // Removal drops the scene's hold on its child; the reference retained by the member keeps the
    // layer valid until the release on the next line.
    if (layer->getParent() == scene) layer->removeFromParentAndCleanup(true);
    stage::safeRelease(layer);
}

}  // namespace

// Callers that know only StoreScene get the full store from here.
StoreScene* StoreScene::create() {
    return PrizesScene::create();
}

PrizesScene* PrizesScene::create() {
    return createInitialised<PrizesScene>([](PrizesScene& s) { return s.init(); });
}

// Null when no store scene exists or when it is of another type, so callers test the result.
PrizesScene* PrizesScene::current() {
    return dynamic_cast<PrizesScene*>(SceneController::sharedController()->getPrizesScene());
}

// Releases what assignRetained took. The three tab buttons are not in the list because makeTab
// returns them unretained and the tab menu holds them.
PrizesScene::~PrizesScene() {
    stage::safeRelease(categoryLayer_);
    stage::safeRelease(prizeLayer_);
    stage::safeRelease(coinPackMenuLayer_);
    stage::safeRelease(currencyLayer_);
    stage::safeRelease(simpleConfirmationLayer_);
}

bool PrizesScene::init() {
    if (!Scene::init()) return false;
    const Size win = stage::Director::sharedDirector()->getWinSize();
    if (stage::Sprite* background = stage::Sprite::createWithSpriteFrameName(kBackground)) {
        const float drop = TOVIBridgeCpp::isIphone5() ? 0 : kShortScreenBackgroundDrop;
        background->setPosition(win.width / 2, win.height / 2 - drop);
        addChild(background, kBackgroundZ);
    }
    prizeButton_ = makeTab("Prizes", "store_tab_left_on.png", "store_tab_left_off.png",
                           &PrizesScene::pressedPrizes);
    coinButton_ = makeTab("Coins", "store_tab_middle_on.png", "store_tab_middle_off.png",
                          &PrizesScene::pressedCoins);
    categoryButton_ = makeTab("Categories", "store_tab_right_on.png", "store_tab_right_off.png",
                              &PrizesScene::pressedCategories);
    stage::Menu* tabs = stage::Menu::create(prizeButton_, coinButton_, categoryButton_);
    tabs->alignItemsHorizontallyWithPadding(0);
    // The tallest tab sets the menu's height: with tabs of 40, 44 and 44 the centre lies 22 below
    // the top of the screen, so the tallest ones touch the edge.
    float height = 0;
    for (stage::ControlButton* tab : {prizeButton_, coinButton_, categoryButton_})
        if (tab && tab->getContentSize().height > height) height = tab->getContentSize().height;
    tabs->setPosition(win.width / 2, win.height - height / 2);
    addChild(tabs, kTabMenuZ);
    // Marks the tab only; the list itself waits for showTab.
    setMenuButtonSelected(IAPTypePrizes);

    stage::assignRetained(currencyLayer_, CurrencyLayer::node());
    if (currencyLayer_) {
        // Half the bar's height as its centre puts the bar on the bottom edge: a bar of 50 is
        // centred at 25.
        currencyLayer_->setPosition(win.width / 2, currencyLayer_->getContentSize().height / 2);
        addChild(currencyLayer_, kCurrencyZ);
    }
    return true;
}

// Returns null when the label or the "off" picture cannot be made, and the code that uses the
// buttons tests for that. A missing "on" picture costs only the selected look. The action is a
// member pointer, so one builder serves all three tabs.
stage::ControlButton* PrizesScene::makeTab(const std::string& key, const std::string& on,
                                           const std::string& off, void (PrizesScene::*action)()) {
    StyleType::FontStyle style = Styles::fontStyle(StyleRole::TabFont);
    style.textColor = kWhite;
    StyledLabelTTF* label = StyledLabelTTF::labelWithString(localized(key), style);
    stage::Scale9Sprite* normal = stage::Scale9Sprite::createWithSpriteFrameName(off);
    if (!label || !normal) {
        stage::log("PrizesScene: no tab %s", key.c_str());
        return nullptr;
    }
    label->setAnchorPoint(kTabLabelAnchor);
    stage::ControlButton* button = stage::ControlButton::create(label, normal);
    if (!button) return nullptr;
    // The selected tab is the disabled one: it shows its "on" picture.
    if (stage::Scale9Sprite* selected = stage::Scale9Sprite::createWithSpriteFrameName(on))
        button->setBackgroundSpriteForState(selected, stage::kControlStateDisabled);
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(false);
    button->setTouchPriority(TouchPriority::StoreTab);
    // The handler holds the scene by plain pointer, so that the button does not keep its own scene
    // alive; the button must therefore not outlive the scene.
    button->addHandlerForControlEvents(
        [this, action](stage::Control*, unsigned int) { (this->*action)(); },
        stage::kControlEventTouchUpInside);
    return button;
}

// Disabling the chosen tab also stops it from being pressed again, which would close and rebuild
// the list already on show. The other two become pressable.
void PrizesScene::setMenuButtonSelected(int type) {
    selectedTab_ = type;
    if (prizeButton_) prizeButton_->setEnabled(type != IAPTypePrizes);
    if (coinButton_) coinButton_->setEnabled(type != IAPTypeCoins);
    if (categoryButton_) categoryButton_->setEnabled(type != IAPTypeCategories);
}

// --- tabs ---

void PrizesScene::showTab(int type) {
    setMenuButtonSelected(type);
    switch (type) {
        case IAPTypePrizes:
            displayPrizeLayer();
            break;
        case IAPTypeCategories:
            displayCategoryLayer();
            break;
        default:
            displayCoinPackMenuLayer();
            break;
    }
}

void PrizesScene::gotoIAPTypeTab(int type) {
    // Any unknown type becomes coins before showTab sees it. Otherwise its default case would open
    // the coin list while no tab was marked as selected.
    if (type != IAPTypePrizes && type != IAPTypeCategories) type = IAPTypeCoins;
    showTab(type);
}

// What a finger on a tab adds to showTab: the log line, the sound and the count. Changes of tab
// made by the code go through gotoIAPTypeTab and stay silent.
void PrizesScene::pressedTab(int type, const char* logLine, const char* label) {
    stage::log("%s", logLine);
    showTab(type);
    TOVIBridgeCpp::playSound(kTabSound);
    track(label, "");
}

void PrizesScene::pressedPrizes() {
    pressedTab(IAPTypePrizes, "Pressed Prizes!", "prizes");
}

void PrizesScene::pressedCoins() {
    pressedTab(IAPTypeCoins, "Pressed Coins!", "coins");
}

void PrizesScene::pressedCategories() {
    pressedTab(IAPTypeCategories, "Pressed Categories!", "categories");
}

void PrizesScene::dismissAllMenus() {
    // The coin menu drops its table and controller first, while the layer is still held; closeTab
    // may release the layer for good.
    if (coinPackMenuLayer_) coinPackMenuLayer_->dismissTableController();
    closeTab(this, coinPackMenuLayer_);
    closeTab(this, prizeLayer_);
    closeTab(this, categoryLayer_);
}

namespace {

template <class L>
void openTab(stage::Scene* scene, L* layer) {
    // A layer that could not be made leaves the scene without a list, but the tabs still work.
    // Touches, scale and visibility are set to the opposite of what closeTab leaves.
    if (!layer) return;
    if (!layer->getParent()) scene->addChild(layer, PrizesScene::kTabLayerZ);
    layer->setTouchEnabled(true);
    layer->setScale(1);
    layer->setVisible(true);
}

}  // namespace

void PrizesScene::displayPrizeLayer() {
    // Releases the earlier prize layer too, so the tab always starts with a newly built list. The
    // coins notification goes out last, when the new layer is already in the scene to react to it.
    dismissAllMenus();
    if (!prizeLayer_) stage::assignRetained(prizeLayer_, PrizeLayer::node());
    openTab(this, prizeLayer_);
    postCoinsChanged();
}

void PrizesScene::displayCoinPackMenuLayer() {
    dismissAllMenus();
    if (!coinPackMenuLayer_) stage::assignRetained(coinPackMenuLayer_, CoinPackMenuLayer::node());
    openTab(this, coinPackMenuLayer_);
    postCoinsChanged();
}

void PrizesScene::displayCategoryLayer() {
    dismissAllMenus();
    if (!categoryLayer_)
        stage::assignRetained(categoryLayer_,
                              CategoryMoreLayer::node(SceneTypeForCategoryStoreTab));
    openTab(this, categoryLayer_);
    postCoinsChanged();
}

void PrizesScene::postCoinsChanged() {
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(kCoinsNotification);
}

void PrizesScene::onPrizesSceneShown() {
    // The dialog goes at once, without the pop-out, so a store shown again starts clean on the
    // Prizes tab.
    hideSimpleConfirmationLayer();
    gotoIAPTypeTab(IAPTypePrizes);
}

void PrizesScene::insufficientCoins() {
    // The dialog that led here stays up for its action to close it.
    dismissSimpleConfirmationLayer();
    gotoIAPTypeTab(IAPTypeCoins);
    track("iapmenu", "insufficient_coins");
}

void PrizesScene::updateCurrencyBar() {
    if (currencyLayer_) currencyLayer_->animateCurrentPlayerPoints();
}

// --- dialogs ---

void PrizesScene::presentDialog(SimpleConfirmationLayer* layer) {
    if (simpleConfirmationLayer_) {
        // Removal with cleanup also cancels a pop-out still running on the old dialog. Its last
        // step would otherwise call hideSimpleConfirmationLayer and take away the new dialog.
        simpleConfirmationLayer_->removeFromParentAndCleanup(true);
        stage::safeRelease(simpleConfirmationLayer_);
    }
    // Cleared before the test below, so a dialog that could not be made leaves no popup marked as
    // showing.
    isShowingPopup_ = false;
    if (!layer) {
        stage::log("PrizesScene: the dialog could not be made");
        return;
    }
    stage::assignRetained(simpleConfirmationLayer_, layer);
    layer->setIsPrizesScene(true);
    addChild(layer, kDialogZ);
    // Comes after setIsPrizesScene and addChild, so the buttons are updated on a dialog that knows
    // its scene and is already in it.
    layer->tryUpdatingButtons();
    layer->setTouchEnabled(true);
    PopAnimation::popIn(layer);
    isShowingPopup_ = true;
}

void PrizesScene::displaySimpleConfirmationLayer(const std::string& title,
                                                 const std::string& message,
                                                 std::function<void()> onConfirm, bool twoButtons) {
    presentDialog(SimpleConfirmationLayer::simpleConfirmationLayerWithTitleAndContent(
        title, message, std::move(onConfirm), twoButtons));
}

void PrizesScene::displaySimpleConfirmationLayerPurchase(stage::Node* node, const std::string& text,
                                                         std::function<void()> onConfirm,
                                                         int cost) {
    presentDialog(SimpleConfirmationLayer::simpleConfirmationLayerConfirmPurchase(
        node, text, std::move(onConfirm), cost));
}

// Touches serve as the sign that a dialog is still open: popOut turns them off first, so a second
// call during the animation returns here and does not start it again.
void PrizesScene::dismissSimpleConfirmationLayer() {
    SimpleConfirmationLayer* layer = simpleConfirmationLayer_;
    // A dialog already leaving keeps its pop-out.
    if (!layer || layer->getParent() != this || !layer->isTouchEnabled()) return;
    // The action runs on the dialog, a child of this scene, and removing the dialog cancels it,
    // which is why a plain pointer to the scene is enough.
    PopAnimation::popOut(layer, [this] { hideSimpleConfirmationLayer(); });
}

void PrizesScene::hideSimpleConfirmationLayer() {
    isShowingPopup_ = false;
    if (!simpleConfirmationLayer_) return;
    // Held while it leaves: the pop-out's last step runs on this layer.
    stage::RefPtr<SimpleConfirmationLayer> layer(simpleConfirmationLayer_);
    stage::safeRelease(simpleConfirmationLayer_);
    // Hidden and shrunk first, which also covers the callers that skip the pop-out.
    layer->setVisible(false);
    layer->setScale(0);
    layer->removeFromParentAndCleanup(true);
}

// Does more than ask: it starts closing the dialog and returns true when there was one. During a
// pop-out it still returns true, since isShowingPopup_ stays set until the dialog is hidden, but
// nothing is started twice.
bool PrizesScene::canDismissPopup() {
    if (!isShowingPopup_ || !simpleConfirmationLayer_) return false;
    dismissSimpleConfirmationLayer();
    return true;
}

// Only the dialog is cleared; the open tab and its list stay as they are.
void PrizesScene::reset() {
    hideSimpleConfirmationLayer();
}
