/*
 * Shows the prizes as a list in the store and sells them. The controller builds an ordered array
 * from the prize manager, fills rows with the held count and price, and rebuilds when the prizes
 * notification arrives. A tap on a buyable row passes a coin check, then a purchase dialog, then
 * the purchase itself, after which the rows are reloaded in the same order. The controller reaches
 * the scene through PrizesScene::current() each time and gives up quietly when there is none. The
 * layer holds the controller and shows its table.
 */
#include "screens/PrizeLayer.h"

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/PrizeItemManager.h"
#include "content/PrizeManager.h"
#include "content/TextFormat.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screens/CategoryRows.h"
#include "screens/PrizesScene.h"
#include "screens/StoreRows.h"
#include "ui/Create.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableLayer.h"
#include "ui/TouchPriority.h"

using stage::Point;
using stage::Size;

namespace {

constexpr const char* kHeaderId = "TableBlockSimple";
constexpr const char* kRowId = "TableBlockPrize";
// The purchase dialog's picture: left of the name, half size.
constexpr float kNameX = 10;
constexpr float kPictureGap = 20;
constexpr float kPictureY = 3;

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// Gives 0 when the frame is not loaded, and the prize rows then have no height.
float frameHeight(const char* name) {
    stage::Sprite* frame = stage::Sprite::createWithSpriteFrameName(name);
    return frame ? frame->getContentSize().height : 0;
}

}  // namespace

PrizeTableLayerController* PrizeTableLayerController::controller() {
    return createInitialised<PrizeTableLayerController>(
        [](PrizeTableLayerController& c) { return c.init(); });
}

// The observer's action holds a plain pointer to this controller, so it must be gone before the
// object is.
PrizeTableLayerController::~PrizeTableLayerController() {
    stage::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

bool PrizeTableLayerController::init() {
    if (!initBelowBar(tabHeight())) return false;
    // The cast drops any fraction: a frame 61.5 points high gives rows of 61.
    rowHeight_ = static_cast<unsigned>(frameHeight(kRowFrame));
    buildList();
    // Added last, so a notification finds a finished list and a controller whose window could not
    // be made never listens.
    stage::NotificationCenter::sharedNotificationCenter()->addObserver(
        this, kPrizesNotification, [this](stage::Ref* object) { updateTableWithNewArray(object); });
    return true;
}

// Sorts into two groups and joins them, keeping the manager's order within each. If B and D unlock
// categories, A, B, C, D becomes B, D, A, C. The table is not reloaded here.
void PrizeTableLayerController::buildList() {
    PrizeManager* manager = PrizeManager::sharedManager();
    stage::Array* unlockers = stage::Array::create();
    stage::Array* others = stage::Array::create();
    if (stage::Array* all = manager->getObjects()) {
        for (stage::Ref* ref : *all) {
            auto* prize = dynamic_cast<Prize*>(ref);
            if (!prize) continue;
            (manager->canBeUsedToUnlockCategory(prize) ? unlockers : others)->addObject(prize);
        }
    }
    unlockers->addObjectsFromArray(others);
    prizes_ = unlockers;
}

void PrizeTableLayerController::updateTable(float) {
    if (tableLayer_) tableLayer_->reloadTable();
}

void PrizeTableLayerController::updateTableWithNewArray(stage::Ref*) {
    // A change that arrives at another time is not kept for later; a newly made controller reads
    // the prizes afresh in init.
    if (!SceneController::sharedController()->isPrizeSceneRunning()) return;
    // The same order as when the list was built, so no row jumps.
    buildList();
    updateTable(0);
}

unsigned PrizeTableLayerController::numberOfSections(TableLayer*) {
    return 1;
}

unsigned PrizeTableLayerController::numberOfRowsInSection(TableLayer*, unsigned) {
    return prizeCount() + 1;
}

float PrizeTableLayerController::heightForRow(TableLayer*, unsigned, unsigned row) {
    return row == 0 ? DisplaySettings::HeaderHeight : static_cast<float>(rowHeight_);
}

// Every edge gets the same margin, 0.03 of the window's width: 9.6 points for a width of 320.
float PrizeTableLayerController::marginForPath(TableLayer* table, unsigned, BoxEdgePosition) {
    return kSectionMarginShare * table->getWindowSize().width;
}

TableContent* PrizeTableLayerController::blockForRow(TableLayer* table, unsigned, unsigned row) {
    if (row == 0)
        return bannerRow(table, kHeaderId, StyleRole::HeaderFont, localized("PRIZES"),
                         kHeaderBackground);
    auto* block = reusableRow<TableBlockPrize>(table, kRowId);
    if (!block || row - 1 >= prizeCount()) return block;
    Prize* prize = prizes_->at<Prize>(row - 1);
    block->setText(prize->locFor(TOVIBridgeCpp::getCurrUILanguageID()));
    const bool canUnlock = PrizeManager::sharedManager()->canBeUsedToUnlockCategory(prize);
    // Only prizes that unlock categories are looked up in the host's inventory. The rest take the
    // fixed 5 and so count as complete whatever the player owns.
    const int held =
        canUnlock ? TOVIBridgeCpp::quantityOfGoodInInventory(prize->getCode()) : kHeldWhenComplete;
    block->setNumberAchieved(prize, held, canUnlock);
    PrizeItem* item = PrizeItemManager::sharedManager()->getPrizeItemByPrizeCode(prize->getCode());
    // The flag turns true at 5 held: 4 > 4 fails, 5 > 4 holds. Prizes that unlock nothing pass it
    // as true from the start. The cost is -1 when no item sells the prize.
    block->setBuyabilityAndCost(held > kHeldWhenComplete - 1, item ? item->getCost() : -1);
    block->setCapType(row == prizeCount() ? StyleType::CapBottom : StyleType::CapMiddle);
    return block;
}

void PrizeTableLayerController::didSelectRow(TableLayer* table, unsigned section, unsigned row,
                                             const Point&) {
    if (row == 0) return;
    // Keeps the controller alive to the end of this handler, whatever the calls below do to the
    // tab.
    stage::RefPtr<PrizeTableLayerController> keep(this);
    clearHighlight(table, section, row);
    stage::log("did select section: %d row: %d", static_cast<int>(section), static_cast<int>(row));
    auto* block = dynamic_cast<TableBlockPrize*>(table->blockForRow(section, row));
    // The block decides whether the row can be bought, from what blockForRow gave it; the prize
    // and its item are then looked up again by the block's code.
    if (!block || !block->getCanBuy()) return;
    PrizesScene* scene = PrizesScene::current();
    Prize* prize = PrizeManager::sharedManager()->getPrize(block->getPrizeCode());
    PrizeItem* item =
        PrizeItemManager::sharedManager()->getPrizeItemByPrizeCode(block->getPrizeCode());
    if (!scene || !prize || !item) return;
    // Checked before the dialog so that the player is not asked to confirm something out of reach.
    // The purchase can still be refused later, which buyPrizeItem handles.
    if (!GameController::sharedGame()->hasEnoughForPrizeItem(item->getCode())) {
        showInsufficientCoinsPopup();
        return;
    }
    const std::string name = prize->locFor(TOVIBridgeCpp::getCurrUILanguageID());
    stage::Node* content = stage::Node::create();
    float labelWidth = 0;
    if (StyledLabelTTF* label =
            StyledLabelTTF::labelWithString(name, Styles::fontStyle(StyleRole::PurchaseFont))) {
        label->setPosition(kNameX, 0);
        labelWidth = label->getContentSize().width;
        content->addChild(label);
    }
    stage::Node* picture = StoreRows::prizePicture(prize);
    // The picture's place follows the name's width: a label 100 wide puts it at -100 / 2 - 20 =
    // -70. Without a label the width stays 0 and the picture goes to -20.
    picture->setPosition(-labelWidth / 2 - kPictureGap, kPictureY);
    picture->setScale(StoreRows::kPrizePictureScale);
    content->addChild(picture);
    // Code and cost are copied out, so the confirm action needs neither the item nor the row.
    const std::string code = item->getCode();
    const int cost = item->getCost();
    // A host text used as a format, with the name and the price.
    const std::string text = TextFormat::format(localized("ConfirmBuyPrize"), {name, cost});
    // The confirm action holds this reference, so the controller outlives a change of tab while
    // the dialog is open.
    stage::RefPtr<PrizeTableLayerController> self(this);
    scene->displaySimpleConfirmationLayerPurchase(
        content, text, [self, code] { self->buyPrizeItem(code); }, cost);
}

// Any refusal by the game is shown as a lack of coins. After a purchase the table is only
// reloaded: each row asks for its held count again, and the order stays as it was.
void PrizeTableLayerController::buyPrizeItem(const std::string& itemCode) {
    if (!GameController::sharedGame()->buyPrizeItem(itemCode)) {
        showInsufficientCoinsPopup();
        return;
    }
    updateTable(0);
}

void PrizeTableLayerController::showInsufficientCoinsPopup() {
    PrizesScene* scene = PrizesScene::current();
    if (!scene) return;
    // The scene holds the dialog: its action finds the scene again, holding none.
    scene->displaySimpleConfirmationLayer(localized("InsufficientCoins"),
                                          localized("OutOfCoinsForPrize"), [] {
                                              if (PrizesScene* store = PrizesScene::current())
                                                  store->insufficientCoins();
                                          });
}

// --- the tab ---

PrizeLayer* PrizeLayer::node() {
    return createInitialised<PrizeLayer>([](PrizeLayer& l) { return l.init(); });
}

bool PrizeLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setContentSize(stage::Director::sharedDirector()->getWinSize());
    controller_ = PrizeTableLayerController::controller();
    // A controller that exists has passed initBelowBar, so its table is used below without a test.
    if (!controller_) return false;
    TableLayer* table = controller_->getTableLayer();
    table->setShouldDispatchTouch(true);
    table->setShouldScissor(true);
    addChild(table, 1);
    return true;
}

bool PrizeLayer::onTouchBegan(stage::Touch*) {
    return true;
}

// The priority and the swallowing must be in place before the base call registers the layer.
void PrizeLayer::registerWithTouchDispatcher() {
    touchPriority_ = TouchPriority::PrizeLayer;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}
