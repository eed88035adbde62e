/*
 * Runs the list in which players buy or unlock categories, either as an overlay on the game or as
 * a tab of the store scene. buildList fetches the categories and packages, and the table asks the
 * controller for counts, heights, margins and rows. A tap goes through didSelectRow to
 * handleCategorySelected, which turns the row's code back into a category or item. If there is an
 * item to buy, offerPackage checks the coins and opens a dialog whose action makes the purchase;
 * otherwise the category is unlocked with prizes. The type given to init decides which scene shows
 * the dialogs and what is refreshed afterwards.
 */
#include "screens/CategoryMoreLayer.h"

#include <utility>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/PhraseManager.h"
#include "content/TextFormat.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "records/GameData.h"
#include "screen/GameScene.h"
#include "screens/CategoryRows.h"
#include "screens/CategorySelectLayer.h"
#include "screens/PrizesScene.h"
#include "ui/Create.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableLayer.h"

using stage::Point;
using stage::Size;

namespace {

constexpr const char* kHeaderId = "TableBlockSimple";
constexpr const char* kRowId = "TableBlockCategoryAll";
// Section 0 is the list itself. This section exists in the overlay alone, where numberOfSections
// returns 2.
constexpr unsigned kCancelSection = 1;
constexpr float kOverlayTopMargin = -30;
constexpr float kTabTopMargin = 10;
constexpr float kOtherMargin = 20;
constexpr float kDecelRate = 0.9f;

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// Gives null when another scene is running, so callers test the result instead of drawing on a
// game scene that isn't showing.
GameScene* runningGameScene() {
    SceneController* controller = SceneController::sharedController();
    return controller->isGameSceneRunning() ? controller->getGameScene() : nullptr;
}

// The purchase dialog's parts: the category's name (a package's own), the
// name in the purchase font over the dialog, the host's text used as a
// format with the name and the price.
std::string purchaseName(Category* category, CategoryItem* item) {
    // The item is read when there is no category, so a caller passing a null category must pass an
    // item.
    return category ? category->locFor(TOVIBridgeCpp::getCurrUILanguageID()) : item->getName();
}

// Always returns a node, which is empty if the label can't be made, so the dialog gets valid
// content either way.
stage::Node* purchaseContent(const std::string& name) {
    stage::Node* content = stage::Node::create();
    if (StyledLabelTTF* label =
            StyledLabelTTF::labelWithString(name, Styles::fontStyle(StyleRole::PurchaseFont)))
        content->addChild(label);
    return content;
}

std::string purchaseText(const std::string& name, int cost) {
    return TextFormat::format(localized("ConfirmBuyCategory"), {name, cost});
}

// Asks, on the screen that shows the list, to buy the package for coins; a
// player short of coins is told so instead.
template <class Screen, class OutOfCoins, class Buy>
void offerPackage(Screen* screen, Category* category, CategoryItem* item, OutOfCoins outOfCoins,
                  Buy buy) {
    const int cost = item->getCost();
    // Having exactly the price is enough: with 100 coins a cost of 100 goes on to the dialog,
    // while 99 coins end in outOfCoins. That callback runs at once, inside this call, whereas buy
    // is handed to the dialog for later.
    if (TOVIBridgeCpp::getCoins() < cost) {
        outOfCoins();
        return;
    }
    const std::string name = purchaseName(category, item);
    stage::Node* content = purchaseContent(name);
    const std::string text = purchaseText(name, cost);
    screen->displaySimpleConfirmationLayerPurchase(content, text, std::move(buy), cost);
}

// Unlocks the category with the prizes the player holds for it.
void unlockWithPrizes(Category* category) {
    // The prizes to use up are worked out here, at the moment of unlocking, and passed on with the
    // code.
    stage::Array* prizes = TOVIBridgeCpp::getPrizesToConsume(category->getCode());
    TOVIBridgeCpp::playSound(CategoryMoreTableLayerController::kUnlockSound);
    GameController::sharedGame()->unlockCategory(category->getCode(), prizes);
}

}  // namespace

CategoryMoreTableLayerController* CategoryMoreTableLayerController::controller(int type) {
    return createInitialised<CategoryMoreTableLayerController>(
        [type](CategoryMoreTableLayerController& c) { return c.init(type); });
}

CategoryMoreTableLayerController::~CategoryMoreTableLayerController() {
    // The refresh observer captures a bare this, so it must be gone before the object is;
    // otherwise a later notification would call into freed memory.
    stage::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

bool CategoryMoreTableLayerController::init(int type) {
    // Must come first: overlay() reads catType_, and the height passed to initBelowBar and the
    // choice to observe both depend on it.
    catType_ = type;
    logsEndedPresses_ = true;
    if (!initBelowBar(overlay() ? 0 : tabHeight())) return false;
    categories_ = stage::Array::create();
    packages_ = stage::Array::create();
    // The tab alone listens for refreshes. In the overlay the menu is updated directly after a
    // purchase or unlock.
    if (!overlay()) {
        stage::NotificationCenter::sharedNotificationCenter()->addObserver(
            this, kRefreshNotification,
            [this](stage::Ref* object) { updateTableWithNewArray(object); });
    }
    buildList();
    // Has to follow initBelowBar, since tableLayer_ is used here without a null check.
    tableLayer_->setDecelRate(kDecelRate);
    return true;
}

// Fetches both lists again and replaces the old ones. A missing list, or missing game data,
// becomes an empty array, leaving just the header row. It doesn't redraw: callers reload the table
// when one is already showing.
void CategoryMoreTableLayerController::buildList() {
    stage::Array* all = CategoryManager::sharedManager()->getAllAvailableCategories();
    categories_ = all ? all : stage::Array::create();
    GameData* data = GameController::sharedGame()->getGameData();
    stage::Array* packages = data ? data->getAvailableGameCategoryPackages() : nullptr;
    packages_ = packages ? packages : stage::Array::create();
}

void CategoryMoreTableLayerController::updateTable(float) {
    if (tableLayer_) tableLayer_->reloadTable();
}

void CategoryMoreTableLayerController::updateTableWithNewArray(stage::Ref*) {
    // A notification arriving while the store scene isn't running is dropped without rebuilding
    // the list.
    if (!SceneController::sharedController()->isPrizeSceneRunning()) return;
    // The lists are replaced before the reload, because reloading makes the table ask for counts
    // and rows from them.
    buildList();
    updateTable(0);
}

unsigned CategoryMoreTableLayerController::categoryCount() const {
    // The setters accept null, so a missing array counts as empty; packageCount does the same.
    return categories_ ? static_cast<unsigned>(categories_->count()) : 0;
}

unsigned CategoryMoreTableLayerController::packageCount() const {
    return packages_ ? static_cast<unsigned>(packages_->count()) : 0;
}

unsigned CategoryMoreTableLayerController::numberOfSections(TableLayer*) {
    return overlay() ? 2 : 1;
}

unsigned CategoryMoreTableLayerController::numberOfRowsInSection(TableLayer*, unsigned section) {
    if (section == kCancelSection) return 1;
    // The extra row is the header. With 12 categories and 3 packages there are 16 rows: 0 is the
    // header, 1 to 12 are categories and 13 to 15 are packages.
    return categoryCount() + packageCount() + 1;
}

float CategoryMoreTableLayerController::heightForRow(TableLayer*, unsigned section, unsigned row) {
    if (section == kCancelSection) return DisplaySettings::ButtonHeight;
    return row == 0 ? DisplaySettings::HeaderHeight : DisplaySettings::CellHeight;
}

float CategoryMoreTableLayerController::marginForPath(TableLayer*, unsigned section,
                                                      BoxEdgePosition edge) {
    // The sides and bottom get the same margin in both sections; just the top differs. It is 0
    // above Cancel, -30 above the overlay's list and 10 above the tab's.
    if (edge != BoxEdgeTop) return kOtherMargin;
    if (section == kCancelSection) return 0;
    return overlay() ? kOverlayTopMargin : kTabTopMargin;
}

TableContent* CategoryMoreTableLayerController::blockForRow(TableLayer* table, unsigned section,
                                                            unsigned row) {
    if (section == kCancelSection)
        return bannerRow(table, kHeaderId, StyleRole::RedButtonFont, localized("Cancel"),
                         kCancelBackground);
    if (row == 0)
        return bannerRow(table, kHeaderId, StyleRole::HeaderFont, localized("CategoryUnlock"),
                         kHeaderBackground);
    auto* block = reusableRow<TableBlockCategoryAll>(table, kRowId);
    if (!block) return nullptr;
    // Takes the header off, then splits the range. With 12 categories, row 12 has index 11 and is
    // the last category; row 13 has index 12, which is package 12 - 12 = 0.
    const unsigned index = row - 1;
    if (index < categoryCount()) {
        block->setCategory(categories_->at<Category>(index));
    } else {
        block->setCategoryItem(packages_->at<CategoryItem>(index - categoryCount()));
    }
    // The last row closes the block with the bottom cap: row 15 with 12 categories and 3 packages.
    // The cap is set on each use because a reused row may have held another place.
    block->setCapType(row == categoryCount() + packageCount() ? StyleType::CapBottom
                                                              : StyleType::CapMiddle);
    return block;
}

void CategoryMoreTableLayerController::didSelectRow(TableLayer* table, unsigned section,
                                                    unsigned row, const Point&) {
    // Closing the overlay takes this list with it before we return.
    stage::RefPtr<CategoryMoreTableLayerController> keep(this);
    clearHighlight(table, section, row);
    if (section == kCancelSection) {
        if (GameScene* scene = runningGameScene()) scene->hideCategoryMore();
        return;
    }
    if (row == 0) return;
    // A block that is missing or of another type becomes null in the cast, and
    // handleCategorySelected ignores null.
    handleCategorySelected(dynamic_cast<TableBlockCategoryAll*>(table->blockForRow(section, row)),
                           row);
}

void CategoryMoreTableLayerController::showOutOfCoins() {
    if (GameScene* scene = runningGameScene()) {
        scene->displaySimpleConfirmationLayer(
            localized("InsufficientCoins"), localized("OutOfCoinsForCategory"),
            [] { GameController::sharedGame()->tryJumpingToIAP(); });
    }
}

// Rows that are owned or locked are not selectable and end here. The block keeps codes, not
// pointers, so the category and item are looked up again. An item found means buying it with
// coins; a category without one is unlocked with prizes.
void CategoryMoreTableLayerController::handleCategorySelected(TableBlockCategoryAll* block,
                                                              unsigned row) {
    if (!block || !block->getIsCategorySelectable()) return;
    GameScene* scene = overlay() ? runningGameScene() : nullptr;
    if (overlay() && !scene) return;
    CategoryManager* categories = CategoryManager::sharedManager();
    CategoryItemManager* items = CategoryItemManager::sharedManager();
    Category* category = block->getCategoryCode().empty()
                             ? nullptr
                             : categories->getCategory(block->getCategoryCode());
    CategoryItem* item = nullptr;
    if (category) {
        // May be null for a category that isn't sold for coins, which is what leads to the prize
        // path below.
        item = items->getCategoryItemByCategoryCode(category->getCode());
    } else if (!block->getCategoryItemCode().empty()) {
        item = items->getCategoryItem(block->getCategoryItemCode());
    } else {
        // A code no longer in the catalogue names nothing to buy or unlock.
        stage::log("category store: row %d names no category", static_cast<int>(row));
        return;
    }
    if (!overlay()) {
        handleStoreTabSelection(category, item);
        return;
    }
    if (item) {
        // The dialog can outlive this call, and the list may be rebuilt meanwhile, so the purchase
        // action keeps counted references to the item and the controller. The out-of-coins
        // callback runs before offerPackage returns and can do with a bare this.
        stage::RefPtr<CategoryItem> held(item);
        stage::RefPtr<CategoryMoreTableLayerController> self(this);
        offerPackage(
            scene, category, item, [this] { showOutOfCoins(); },
            [self, held] { self->buyCategoryFromGameScene(held.get()); });
        return;
    }
    // Reached with a null category when a package's code no longer finds an item.
    if (!category) return;
    unlockWithPrizes(category);
    if (CategorySelectLayer* menu = scene->getCategoryLayer()) {
        // The menu's own array is extended and its table reloaded, so the new category shows there
        // without a full rebuild. Hiding the overlay comes last, as that may release this
        // controller.
        menu->getTableController()->getCategoryArray()->addObject(category);
        menu->getTableController()->updateTable();
    }
    scene->hideCategoryMore();
}

// Called from the dialog's action, some time after the tap, so the scene is looked up again
// instead of being remembered.
void CategoryMoreTableLayerController::buyCategoryFromGameScene(CategoryItem* item) {
    GameScene* scene = runningGameScene();
    if (!scene || !item) return;
    // The coins were checked before the dialog opened, but the purchase can still be refused, and
    // the player then gets the same message.
    if (!GameController::sharedGame()->buyCategoryItem(item->getCode())) {
        showOutOfCoins();
        return;
    }
    CategorySelectLayer* menu = scene->getCategoryLayer();
    if (!menu) return;
    GameData* data = GameController::sharedGame()->getGameData();
    stage::String* gameLanguage = data ? data->getCurrGameLang() : nullptr;
    // Phrases are checked in the language of the game being played, with "en" when no language is
    // set.
    const std::string language = gameLanguage ? gameLanguage->getString() : "en";
    stage::Array* offered = menu->getTableController()->getCategoryArray();
    if (stage::Array* codes = item->getCategoryCodes()) {
        for (stage::Ref* ref : *codes) {
            auto* code = dynamic_cast<stage::String*>(ref);
            // An entry that is empty or not text ends the list, while an unknown category is
            // merely skipped. With codes A, empty, B, just A is considered.
            if (!code || code->getString().empty()) break;
            Category* category = CategoryManager::sharedManager()->getCategory(code->getString());
            if (!category) continue;
            if (PhraseManager::sharedManager()->checkPhraseIfAvailableForCategory(
                    category->getCategoryID(), language))
                offered->addObject(category);
        }
    }
    // Reloads once, after the loop, so the table sees the finished array.
    menu->getTableController()->updateTable();
    scene->hideCategoryMore();
}

// --- the screen ---

CategoryMoreLayer* CategoryMoreLayer::node(int type) {
    return createInitialised<CategoryMoreLayer>(
        [type](CategoryMoreLayer& l) { return l.init(type); });
}

bool CategoryMoreLayer::init(int type) {
    if (!Layer::init()) return false;
    // The layer keeps the controller through controller_ and the table as a child. Without that
    // reference nothing here would keep the controller while its table is on screen.
    controller_ = CategoryMoreTableLayerController::controller(type);
    if (!controller_) return false;
    TableLayer* table = controller_->getTableLayer();
    table->setShouldDispatchTouch(true);
    table->setShouldScissor(true);
    addChild(table);
    return true;
}

// --- the store's Categories tab ---

namespace {

PrizesScene* runningStore() {
    return SceneController::sharedController()->isPrizeSceneRunning() ? PrizesScene::current()
                                                                      : nullptr;
}

void showStoreOutOfCoins(PrizesScene* store) {
    // The scene holds the dialog: its action finds the scene again, holding none.
    store->displaySimpleConfirmationLayer(localized("InsufficientCoins"),
                                          localized("OutOfCoinsForCategory"), [] {
                                              if (PrizesScene* s = PrizesScene::current())
                                                  s->insufficientCoins();
                                          });
}

}  // namespace

void CategoryMoreTableLayerController::handleStoreTabSelection(Category* category,
                                                               CategoryItem* item) {
    // The tab's counterpart of the overlay path: the same choice between item and prizes, but with
    // the store scene's dialogs. With the store not running, the tap does nothing.
    PrizesScene* store = runningStore();
    if (!store) return;
    if (item) {
        stage::RefPtr<CategoryItem> held(item);
        stage::RefPtr<CategoryMoreTableLayerController> self(this);
        // The bare store pointer is fine in the first callback, which runs inside this call. The
        // purchase action runs later and finds the store again for itself.
        offerPackage(
            store, category, item, [store] { showStoreOutOfCoins(store); },
            [self, held] { self->buyCategoryFromPrizeScene(held.get()); });
        return;
    }
    if (!category) return;
    unlockWithPrizes(category);
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        PrizesScene::kCoinsNotification);
    // Rebuilds this list, which goes with the old tab layer.
    stage::RefPtr<CategoryMoreTableLayerController> keep(this);
    store->displayCategoryLayer();
}

void CategoryMoreTableLayerController::buyCategoryFromPrizeScene(CategoryItem* item) {
    PrizesScene* store = runningStore();
    if (!store || !item) return;
    // Showing the tab again replaces the layer that owns this controller, so the reference must be
    // taken before displayCategoryLayer.
    stage::RefPtr<CategoryMoreTableLayerController> keep(this);
    if (!GameController::sharedGame()->buyCategoryItem(item->getCode())) {
        showStoreOutOfCoins(store);
        return;
    }
    store->displayCategoryLayer();
}

bool CategoryMoreTableLayerController::litOnPress(unsigned section, unsigned) const {
    // Only the Cancel row lights up.
    return section == kCancelSection;
}
