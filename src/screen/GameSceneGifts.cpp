// The layers of gifts over the game: the gifting menu and the accepted gifts.
#include "base/Log.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screens/AcceptedGiftsConfirmationLayer.h"
#include "screens/GiftingMenuLayer.h"
#include "screens/PopAnimation.h"

// --- the gifting menu ---

GiftingMenuLayer* GameScene::getGiftingMenuLayer() const {
    return static_cast<GiftingMenuLayer*>(giftingMenuLayer_.get());
}

// Opens the menu with the currency bar and a sound, but not during the tutorial.
// hideGiftingMenuLayer takes the bar away again.
void GameScene::displayGiftingMenuLayerWithCurrencyBar() {
    if (!hasScreen() || GameController::sharedGame()->getInTutorial()) return;
    showCurrencyBarOnZ(kGiftingCurrencyZ);
    displayGiftingMenuLayer();
    GameController::sharedGame()->playSound(kGiftingSound);
}

// Reuses a menu that is still held, even one on its way out, and otherwise makes one. The tutorial
// check is in the caller above, not here.
void GameScene::displayGiftingMenuLayer() {
    if (!hasScreen()) return;
    GameController::sharedGame()->updateBackButtonToArrow(true);
    GiftingMenuLayer* menu = getGiftingMenuLayer();
    if (menu) {
        menu->getTableController()->updateTableWithNewArray(nullptr);
    } else {
        menu = GiftingMenuLayer::node();
        if (!menu) {
            stage::log("GameScene: the gifting menu could not be made");
            return;
        }
        giftingMenuLayer_ = menu;
        addChild(menu, kGiftingMenuZ);
    }
    // dismissGiftingMenuLayer ignores a menu whose touch is off, so a reused one needs it on again
    // to be closable.
    menu->setTouchEnabled(true);
    PopAnimation::popIn(menu);
}

void GameScene::dismissGiftingMenuLayer() {
    GiftingMenuLayer* menu = getGiftingMenuLayer();
    // The arrow is reset before the checks, so it goes even when there is no menu to close.
    GameController::sharedGame()->updateBackButtonToArrow(false);
    // A menu already leaving keeps its pop-out.
    if (!menu || menu->getParent() != this || !menu->isTouchEnabled()) return;
    // The field is cleared only after the pop-out, so isGiftingMenuShowing can stay true while the
    // menu leaves.
    PopAnimation::popOut(menu, [this] { hideGiftingMenuLayer(); });
}

void GameScene::hideGiftingMenuLayer() {
    if (!giftingMenuLayer_) return;
    // Held while it leaves: the pop-out's last step runs on this layer.
    stage::RefPtr<stage::Layer> layer = giftingMenuLayer_;
    // Cleared first, so that a second call returns at once and the next display builds a new menu.
    giftingMenuLayer_ = nullptr;
    layer->setVisible(false);
    layer->setScale(0);
    static_cast<GiftingMenuLayer*>(layer.get())->dismissTableController();
    layer->removeFromParentAndCleanup(true);
    hideCurrencyBar();
}

bool GameScene::isGiftingMenuShowing() {
    return giftingMenuLayer_ && giftingMenuLayer_->isVisible();
}

// --- accepted gifts ---

AcceptedGiftsConfirmationLayer* GameScene::getAcceptedGiftsConfirmationLayer() const {
    return static_cast<AcceptedGiftsConfirmationLayer*>(acceptedGiftsLayer_.get());
}

// The dialog is made once and kept, so the prizes are set on each display to replace those of the
// last report.
void GameScene::displayAcceptedGiftsConfirmationLayer(stage::IntDictionary* gifts) {
    if (!hasScreen()) return;
    AcceptedGiftsConfirmationLayer* dialog = getAcceptedGiftsConfirmationLayer();
    if (!dialog) {
        dialog = AcceptedGiftsConfirmationLayer::node();
        if (!dialog) {
            stage::log("GameScene: the accepted-gifts dialog could not be made");
            return;
        }
        acceptedGiftsLayer_ = dialog;
        addChild(dialog, kConfirmationZ);
    }
    dialog->setPrizeIDs(gifts);
    dialog->setTouchEnabled(true);
    PopAnimation::popIn(dialog);
}

// The touch check also covers a dialog that is already hidden, as hiding turns its touch off.
void GameScene::dismissAcceptedGiftsConfirmationLayer() {
    AcceptedGiftsConfirmationLayer* dialog = getAcceptedGiftsConfirmationLayer();
    if (!dialog || dialog->getParent() != this || !dialog->isTouchEnabled()) return;
    PopAnimation::popOut(dialog, [this] { hideAcceptedGiftsConfirmationLayer(); });
}

void GameScene::hideAcceptedGiftsConfirmationLayer() {
    // Kept as a child for the next report.
    if (AcceptedGiftsConfirmationLayer* dialog = getAcceptedGiftsConfirmationLayer()) {
        dialog->setVisible(false);
        dialog->setScale(0);
        // The hidden dialog is still a child of the scene, so its touch must be off until the next
        // display turns it on.
        dialog->setTouchEnabled(false);
    }
}

// The field outlives each showing, so being set proves nothing: the dialog must also be visible
// and attached to this scene.
bool GameScene::isAcceptedGiftsConfirmationShowing() const {
    return acceptedGiftsLayer_ && acceptedGiftsLayer_->isVisible() &&
           acceptedGiftsLayer_->getParent() == this;
}
