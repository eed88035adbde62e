// The layers that open over the game: the category menu and the yes/no dialog.
#include "base/Log.h"
#include "core/Action.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screen/MessageNode.h"
#include "screens/CategoryMoreLayer.h"
#include "screens/CategorySelectLayer.h"
#include "screens/SimpleConfirmationLayer.h"
#include "ui/TableLayer.h"

namespace {

// Opens and closes the category menu, the category store and the yes/no dialog over the running
// game. Menu and store are found by child tag, and opening either removes an earlier one. The menu
// hides the game's controls until it closes, while the store hides the menu and shows it again.
// The dialog is held in a member: it pops in when presented, and dismissing it plays a pop-out
// whose last step removes it. Its touch flag tells a dialog that can be dismissed from one already
// leaving.
constexpr float kPopOvershoot = 1.2f;
constexpr float kPopGrowSeconds = 0.1f;
constexpr float kPopSettleSeconds = 0.05f;

// Visible at scale 0, then up past full size and back.
void popIn(stage::Node* layer) {
    // A pop-out still running would work against the new scaling. The layer grows from 0 to 1.2 in
    // 0.1 s and settles to 1 in 0.05 s, so it stands at full size after 0.15 s.
    layer->stopAllActions();
    layer->setVisible(true);
    layer->setScale(0);
    layer->runAction(stage::Sequence::create(stage::ScaleTo::create(kPopGrowSeconds, kPopOvershoot),
                                             stage::ScaleTo::create(kPopSettleSeconds, 1.0f)));
}

// The reverse, then `done` (an action on the layer: removing it cancels it).
void popOut(stage::Layer* layer, std::function<void()> done) {
    // Touch goes off before the animation starts, so no button is pressed during it.
    // dismissSimpleConfirmationLayer also reads this flag to know that the dialog is leaving.
    layer->setTouchEnabled(false);
    layer->stopAllActions();
    layer->runAction(stage::Sequence::create(
        stage::ScaleTo::create(kPopSettleSeconds, kPopOvershoot),
        stage::ScaleTo::create(kPopGrowSeconds, 0.0f), stage::CallFunc::create(std::move(done))));
}

}  // namespace

// --- the category menu ---

CategorySelectLayer* GameScene::getCategoryLayer() const {
    // The cast is unchecked, so nothing but a CategorySelectLayer may be stored in categoryLayer_.
    // Null comes back while no menu is open.
    return static_cast<CategorySelectLayer*>(categoryLayer_.get());
}

void GameScene::showCategorySelection() {
    if (!hasScreen()) return;
    if (playerLayer_) playerLayer_->setVisible(false);
    keyboardNode_->setVisible(false);
    keyboardNode_->setPosition(parkedPosition());
    if (selectionLayer_) {
        selectionLayer_->setVisible(false);
        selectionLayer_->setPosition(parkedPosition());
    }
    if (hint_) hint_->setVisible(false);
    if (stage::Node* old = getChildByTag(kCategoryMenuTag)) old->removeFromParentAndCleanup(true);
    CategorySelectLayer* menu = CategorySelectLayer::node();
    // Stored before the null test, so a menu that could not be made also clears the reference to
    // the one just removed.
    categoryLayer_ = menu;
    if (!menu) {
        stage::log("GameScene: the category menu could not be made");
        return;
    }
    menu->setPosition(0, 0);
    addChild(menu, kCategoryMenuZ, kCategoryMenuTag);
}

void GameScene::hideCategorySelection() {
    if (!hasScreen()) return;
    if (playerLayer_) playerLayer_->setVisible(true);
    showSelection();
    if (stage::Node* menu = getChildByTag(kCategoryMenuTag)) menu->removeFromParentAndCleanup(true);
    // Removing the menu from the scene does not reset the member, which would go on pointing at a
    // closed menu.
    categoryLayer_ = nullptr;
}

// --- the category store ---

namespace {
// The store over the game starts lower and reaches higher than built.
constexpr float kStoreOriginY = 40;
constexpr float kStoreTaller = 40;
}  // namespace

void GameScene::showCategoryMore() {
    if (!hasScreen()) return;
    // The arrow stands for as long as the store is open; hideCategoryMore turns it back.
    GameController::sharedGame()->updateBackButtonToArrow(true);
    if (stage::Node* old = getChildByTag(kCategoryStoreTag)) old->removeFromParentAndCleanup(true);
    CategoryMoreLayer* store = CategoryMoreLayer::node(SceneTypeForCategoryGameScene);
    if (!store) {
        stage::log("GameScene: the category store could not be made");
        return;
    }
    TableLayer* table = store->getTableController()->getTableLayer();
    table->setOrigin(stage::Point(0, kStoreOriginY));
    // The size is read, made taller and written back, and the width stays as built: 320 by 400
    // would become 320 by 440.
    stage::Size window = table->getWindowSize();
    window.height += kStoreTaller;
    table->setWindowSize(window);
    store->setPosition(0, 0);
    addChild(store, kCategoryStoreZ, kCategoryStoreTag);
    // The menu is hidden, not removed, so hideCategoryMore can bring back the same one.
    if (stage::Node* menu = getChildByTag(kCategoryMenuTag)) menu->setVisible(false);
}

bool GameScene::isCategoryMoreShowing() {
    // Closing removes the store instead of hiding it, so finding the tag is enough and visibility
    // need not be tested.
    return getChildByTag(kCategoryStoreTag) != nullptr;
}

void GameScene::hideCategoryMore() {
    if (!hasScreen()) return;
    GameController::sharedGame()->updateBackButtonToArrow(false);
    if (stage::Node* store = getChildByTag(kCategoryStoreTag))
        store->removeFromParentAndCleanup(true);
    // A store opened without the menu beneath it leaves nothing to show here.
    if (stage::Node* menu = getChildByTag(kCategoryMenuTag)) menu->setVisible(true);
}

// --- the yes/no dialog ---

SimpleConfirmationLayer* GameScene::getSimpleConfirmationLayer() const {
    return static_cast<SimpleConfirmationLayer*>(simpleConfirmationLayer_.get());
}

// Puts a new dialog in place of the current one, which goes at once without a pop-out. Removing it
// with cleanup also cancels a pop-out under way; otherwise that animation's last step would call
// hideSimpleConfirmationLayer and take away the new dialog.
void GameScene::presentSimpleConfirmation(SimpleConfirmationLayer* layer) {
    if (simpleConfirmationLayer_) {
        simpleConfirmationLayer_->removeFromParentAndCleanup(true);
        simpleConfirmationLayer_ = nullptr;
    }
    // Tested after the old dialog is gone, so a failed creation leaves no dialog at all.
    if (!layer) {
        stage::log("GameScene: the dialog could not be made");
        return;
    }
    simpleConfirmationLayer_ = layer;
    layer->setIsPrizesScene(false);
    addChild(layer, kConfirmationZ, kConfirmationTag);
    layer->tryUpdatingButtons();
    layer->setTouchEnabled(true);
    popIn(layer);
}

void GameScene::displaySimpleConfirmationLayer(const std::string& title, const std::string& message,
                                               std::function<void()> onConfirm) {
    // Without an explicit choice the dialog is asked for with twoButtons false.
    displaySimpleConfirmationLayer(title, message, std::move(onConfirm), false);
}

void GameScene::displaySimpleConfirmationLayer(const std::string& title, const std::string& message,
                                               std::function<void()> onConfirm, bool twoButtons) {
    // With no screen the dialog is not built and onConfirm is dropped without being called.
    if (!hasScreen()) return;
    presentSimpleConfirmation(SimpleConfirmationLayer::simpleConfirmationLayerWithTitleAndContent(
        title, message, std::move(onConfirm), twoButtons));
}

void GameScene::displaySimpleConfirmationLayer(const std::string& title,
                                               const std::string& message) {
    // The null pointer becomes an empty std::function, so there is no callback to run on
    // confirming.
    displaySimpleConfirmationLayer(title, message, nullptr);
}

void GameScene::displaySimpleConfirmationLayerPurchase(stage::Node* node, const std::string& text,
                                                       std::function<void()> onConfirm,
                                                       int amount) {
    if (!hasScreen()) return;
    presentSimpleConfirmation(SimpleConfirmationLayer::simpleConfirmationLayerConfirmPurchase(
        node, text, std::move(onConfirm), amount));
}

void GameScene::dismissSimpleConfirmationLayer() {
    SimpleConfirmationLayer* layer = getSimpleConfirmationLayer();
    // A dialog already leaving keeps its pop-out.
    if (!layer || layer->getParent() != this || !layer->isTouchEnabled()) return;
    popOut(layer, [this] { hideSimpleConfirmationLayer(); });
}

void GameScene::hideSimpleConfirmationLayer() {
    if (!simpleConfirmationLayer_) return;
    // Held while it leaves: the pop-out's last step runs on this layer.
    stage::RefPtr<stage::Layer> layer = simpleConfirmationLayer_;
    // Cleared before the removal, so isSimpleConfirmationShowing already answers false while the
    // layer goes.
    simpleConfirmationLayer_ = nullptr;
    layer->setVisible(false);
    layer->setScale(0);
    layer->removeFromParentAndCleanup(true);
}

bool GameScene::isSimpleConfirmationShowing() {
    // A dialog in its pop-out still counts as showing, because it stays visible and attached until
    // hideSimpleConfirmationLayer runs.
    return simpleConfirmationLayer_ && simpleConfirmationLayer_->isVisible() &&
           simpleConfirmationLayer_->getParent() == this;
}

// Closes one popup per call, the gifts confirmation before the dialog, and returns true if one was
// up. A dialog already leaving also gives true, though the dismissal then does nothing. With
// neither up, the player layer's answer is returned, or false without that layer.
bool GameScene::canDismissPopups() {
    if (isAcceptedGiftsConfirmationShowing()) {
        dismissAcceptedGiftsConfirmationLayer();
        return true;
    }
    if (isSimpleConfirmationShowing()) {
        dismissSimpleConfirmationLayer();
        return true;
    }
    return playerLayer_ && playerLayer_->canDismissPlayerLayer();
}
