/*
 * Lists the catalogue's gift items under a header row and turns a tap on one into a confirmation
 * and then a gifting request. The layer holds the controller and adds the controller's table as a
 * tagged child; the controller holds the array from which the table's row count and row contents
 * are answered. Building the array does not redraw anything, so a reload has to follow it. A tap
 * reads the gift from the tapped row's block, compares the player's coins with its cost, and opens
 * a dialog whose confirm action leads to the request.
 */
#include "screens/GiftingMenuLayer.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryManager.h"
#include "content/GiftItemManager.h"
#include "content/GiftingManager.h"
#include "content/PrizeManager.h"
#include "content/TextFormat.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "core/Touch.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screens/CategoryRows.h"
#include "screens/StoreRows.h"
#include "ui/Create.h"
#include "ui/Styles.h"
#include "ui/TableLayer.h"
#include "ui/TouchPriority.h"

using stage::Point;
using stage::Size;

namespace {

constexpr const char* kHeaderId = "TableBlockSimple";
constexpr const char* kRowId = "TableBlockGifting";
constexpr const char* kBackground = "gameboard_bg.png";

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// The name of the first of the prize's categories the catalogue knows.
std::string firstKnownCategoryName(Prize* prize, const std::string& language) {
    stage::Array* codes = prize->getCategoryCodes();
    if (!codes) return std::string();
    for (stage::Ref* ref : *codes) {
        auto* code = dynamic_cast<stage::String*>(ref);
        // An entry that is not a string counts as an unknown code and is passed over, so one odd
        // entry does not end the search.
        Category* category =
            code ? CategoryManager::sharedManager()->getCategory(code->getString()) : nullptr;
        if (category) return category->locFor(language);
    }
    // Reached with a prize whose codes are all unknown; the row then gets an empty category name.
    return std::string();
}

}  // namespace

GiftingTableLayerController* GiftingTableLayerController::controller() {
    return createInitialised<GiftingTableLayerController>(
        [](GiftingTableLayerController& c) { return c.init(); });
}

bool GiftingTableLayerController::init() {
    const Size win = stage::Director::sharedDirector()->getWinSize();
    const float bar = DisplaySettings::CurrencyBarHeight;
    // The window runs from the top of the currency bar to the top of the screen: with a height of
    // 480 and a bar of 50 it is 430 tall and starts at 50.
    if (!initList(win.height - bar, bar)) return false;
    gifts_ = stage::Array::create();
    buildList();
    return true;
}

// Copies only real GiftItem entries, so giftCount() counts just the rows blockForRow can fill. A
// catalogue without an array gives an empty list, which shows the header alone. The table is not
// told: call updateTable afterwards.
void GiftingTableLayerController::buildList() {
    stage::Array* gifts = stage::Array::create();
    if (stage::Array* all = GiftItemManager::sharedManager()->getObjects()) {
        for (stage::Ref* ref : *all)
            if (dynamic_cast<GiftItem*>(ref)) gifts->addObject(ref);
    }
    gifts_ = gifts;
    stage::log("I'm building the list for gifting menu, having %d entries",
               static_cast<int>(gifts->count()));
}

// The time argument is ignored, so a direct call with 0 does the same as a timed one.
void GiftingTableLayerController::updateTable(float) {
    if (tableLayer_) tableLayer_->reloadTable();
}

// The object passed in is not read; the gifts come from the catalogue again. The array is replaced
// before the reload because the table asks for its row count and blocks from it.
void GiftingTableLayerController::updateTableWithNewArray(stage::Ref*) {
    gifts_ = stage::Array::create();
    buildList();
    updateTable(0);
}

unsigned GiftingTableLayerController::numberOfSections(TableLayer*) {
    return 1;
}

// The header takes row 0, so the gift at index i sits in row i + 1: 5 gifts make 6 rows.
unsigned GiftingTableLayerController::numberOfRowsInSection(TableLayer*, unsigned) {
    return giftCount() + 1;
}

float GiftingTableLayerController::heightForRow(TableLayer*, unsigned, unsigned row) {
    return row == 0 ? DisplaySettings::HeaderHeight : DisplaySettings::CellHeight;
}

float GiftingTableLayerController::marginForPath(TableLayer* table, unsigned section,
                                                 BoxEdgePosition edge) {
    // The share is 0.03 of the window's width, 9.6 points for a width of 320. It serves the sides
    // and the top of the first section, while the bottom is a fixed 40 points whatever the width.
    const float share = kSectionMarginShare * table->getWindowSize().width;
    switch (edge) {
        case BoxEdgeTop:
            return section == 0 ? share : 0;
        case BoxEdgeBottom:
            return kBottomMargin;
        default:
            return share;
    }
}

TableContent* GiftingTableLayerController::blockForRow(TableLayer* table, unsigned, unsigned row) {
    if (row == 0)
        return bannerRow(table, kHeaderId, StyleRole::HeaderFont, localized("SendGift"),
                         kHeaderBackground);
    auto* block = reusableRow<TableBlockGifting>(table, kRowId);
    // Row 0 has returned already, so the unsigned row - 1 cannot wrap round. A row past the end of
    // the array comes back without being filled.
    if (!block || row - 1 >= giftCount()) return block;
    GiftItem* gift = gifts_->at<GiftItem>(row - 1);
    if (!gift) return block;
    stage::log("I found the giftItem: %s", gift->getPrizeCode().c_str());
    block->setGiftItem(gift);
    block->setCompleteAndCost(false, gift->getCost());
    Prize* prize = PrizeManager::sharedManager()->getPrize(gift->getPrizeCode());
    if (prize) {
        stage::log("prize is not null, code is: %s", prize->getCode().c_str());
        const std::string language = TOVIBridgeCpp::getCurrUILanguageID();
        block->setInfo(prize->locFor(language), firstKnownCategoryName(prize, language), prize);
    } else {
        // The block comes from reusableRow, so the texts and the prize are set to empty here
        // instead of being left as they were.
        block->setInfo("", "", nullptr);
    }
    // Because of the header, the last gift's row number equals the count: with 4 gifts the rows
    // are 1 to 4, and row 4 gets the bottom cap.
    block->setCapType(row == giftCount() ? StyleType::CapBottom : StyleType::CapMiddle);
    return block;
}

// The gift is taken from the block the table returns for the row, not from the array by index.
// Without a gift or a running game scene the tap only clears the highlight and is logged.
void GiftingTableLayerController::didSelectRow(TableLayer* table, unsigned section, unsigned row,
                                               const Point&) {
    if (row == 0) return;
    // Holds the controller until the handler returns. The confirm action takes a copy, so buyItem
    // still has its object if the menu drops its controller while the dialog is open.
    stage::RefPtr<GiftingTableLayerController> keep(this);
    clearHighlight(table, section, row);
    auto* block = dynamic_cast<TableBlockGifting*>(table->blockForRow(section, row));
    GiftItem* gift = block ? block->getGiftItem() : nullptr;
    GameScene* scene = SceneController::sharedController()->getGameScene();
    if (gift && scene) {
        GameController::sharedGame()->playSound(kSelectSound);
        // Only a smaller balance is refused: 50 coins are enough for a gift that costs 50. The
        // refusal dialog's confirm action leads to the coin purchase instead of the gift.
        if (TOVIBridgeCpp::getCoins() < gift->getCost()) {
            scene->displaySimpleConfirmationLayer(
                localized("InsufficientCoins"), localized("OutOfCoinsForGift"),
                [] { GameController::sharedGame()->tryJumpingToIAP(); }, true);
        } else {
            // The code is copied as text, so the confirm action does not depend on the gift item
            // still being there when the player answers.
            const std::string code = gift->getCode();
            // A host text used as a format, with the name and the price.
            const std::string text =
                TextFormat::format(localized("ConfirmBuyGift"), {gift->getName(), gift->getCost()});
            scene->displaySimpleConfirmationLayer(
                gift->getName(), text, [keep, code] { keep->buyItem(code); }, true);
        }
    }
    stage::log("did select section: %d row: %d", static_cast<int>(section), static_cast<int>(row));
}

void GiftingTableLayerController::buyItem(const std::string& code) {
    GiftingManager::sharedManager()->sendGiftingRequest(code);
}

// --- the menu ---

GiftingMenuLayer* GiftingMenuLayer::node() {
    return createInitialised<GiftingMenuLayer>([](GiftingMenuLayer& l) { return l.init(); });
}

bool GiftingMenuLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    const Size win = stage::Director::sharedDirector()->getWinSize();
    setContentSize(win);
    // A missing frame leaves the menu without a picture but does not make init fail.
    if (stage::Sprite* background = stage::Sprite::createWithSpriteFrameName(kBackground)) {
        // On other screens the picture's centre is lowered by 76 points: at a height of 480 it
        // sits at 240 - 76 = 164.
        const float drop = TOVIBridgeCpp::isIphone5() ? 0 : kShortScreenBackgroundDrop;
        background->setPosition(win.width / 2, win.height / 2 - drop);
        addChild(background, 0);
    }
    populateGifts();
    // populateGifts returns nothing, so its success is read from controller_; a menu without a
    // list counts as a failed one.
    return controller_ != nullptr;
}

// Can be called again to start over: the old table is removed first, so there is one child with
// kTableTag at a time and dismissTableController finds the right one.
void GiftingMenuLayer::populateGifts() {
    dismissTableController();
    controller_ = GiftingTableLayerController::controller();
    if (!controller_) {
        stage::log("GiftingMenuLayer: the gift list could not be made");
        return;
    }
    TableLayer* table = controller_->getTableLayer();
    table->setShouldDispatchTouch(true);
    table->setShouldScissor(true);
    addChild(table, 1, kTableTag);
}

// The table leaves the layer before the controller that answers its questions is let go. Calling
// this with no table present does no harm, as the lookup by tag then finds nothing.
void GiftingMenuLayer::dismissTableController() {
    if (stage::Node* table = getChildByTag(kTableTag)) table->removeFromParentAndCleanup(true);
    controller_ = nullptr;
}

// Layer::onEnter has to run first, since the list must have entered before its touch priority can
// be changed. A table that is not a child of this layer is left alone.
void GiftingMenuLayer::onEnter() {
    Layer::onEnter();
    // The list entered at the lists' priority, under the summary's claim:
    // moved above it, before this layer.
    if (controller_ && controller_->getTableLayer()->getParent() == this) {
        stage::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
            controller_->getTableLayer(), TouchPriority::GiftingListOverSummary, true);
    }
}

// Claims each touch offered to it; together with swallowsTouches_ this keeps touches on empty
// areas from reaching what lies below.
bool GiftingMenuLayer::onTouchBegan(stage::Touch*) {
    return true;
}

// Both fields are set before the base call, which does the registering; set later they would miss
// it.
void GiftingMenuLayer::registerWithTouchDispatcher() {
    touchPriority_ = TouchPriority::GiftingMenuOverSummary;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}
