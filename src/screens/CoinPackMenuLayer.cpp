/*
 * Fills the coin tab with the packs on sale and passes a chosen pack's code to the host for
 * purchase. buildList collects the packs and finds the lowest coins-per-price ratio, against which
 * the bonus in each row is measured. The tab layer holds the controller and adds its table as a
 * child, taking down the former one first. The base ratio is derived from packs_, so code that
 * replaces the array through its setter must call updateBaseCoinToCostRatio and then updateTable.
 */
#include "screens/CoinPackMenuLayer.h"

#include <cmath>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CoinPackItemManager.h"
#include "content/TextFormat.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/DisplaySettings.h"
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
constexpr const char* kRowId = "TableBlockCoinPack";

// Coins per unit of price; none for a pack that is free, gives nothing or
// has a price that is not a number.
bool ratioOf(CoinPackItem* pack, double& ratio) {
    if (!pack) return false;
    const double price = pack->getPriceDouble();
    // Written as !(price > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negative prices. A pack of 100 coins at 2.0 gives a ratio of 50.
    if (!(price > 0) || !std::isfinite(price) || pack->getCoinsInt() == 0) return false;
    ratio = static_cast<double>(pack->getCoinsInt()) / price;
    // A tiny price can still push the quotient to infinity. Callers must use ratio only when the
    // result is true.
    return std::isfinite(ratio);
}

}  // namespace

CoinPackTableLayerController* CoinPackTableLayerController::controller() {
    return createInitialised<CoinPackTableLayerController>(
        [](CoinPackTableLayerController& c) { return c.init(); });
}

bool CoinPackTableLayerController::init() {
    if (!initBelowBar(tabHeight())) return false;
    packs_ = stage::Array::create();
    buildList();
    return true;
}

// Only CoinPackItem objects are let in, which the static_cast in updateBaseCoinToCostRatio relies
// on. A null list from the manager leaves no packs.
void CoinPackTableLayerController::buildList() {
    stage::Array* packs = stage::Array::create();
    if (stage::Array* all = CoinPackItemManager::sharedManager()->getObjects()) {
        for (stage::Ref* ref : *all)
            if (dynamic_cast<CoinPackItem*>(ref)) packs->addObject(ref);
    }
    packs_ = packs;
    updateBaseCoinToCostRatio();
}

void CoinPackTableLayerController::updateBaseCoinToCostRatio() {
    // Reset first, or a lower base from earlier packs would survive. Ratios of 50, 60 and 75 give
    // a base of 50; if no pack has a ratio below kNoBase, the base stays at kNoBase and no bonus
    // is shown.
    baseRatio_ = kNoBase;
    for (stage::Ref* ref : *packs_) {
        double ratio = 0;
        if (!ratioOf(static_cast<CoinPackItem*>(ref), ratio)) continue;
        if (ratio < baseRatio_) baseRatio_ = ratio;
    }
}

int CoinPackTableLayerController::bonusPercent(CoinPackItem* pack) const {
    double ratio = 0;
    if (!(baseRatio_ < kNoBase) || !ratioOf(pack, ratio)) return 0;
    // Rounds up, so a small advantage still counts: against a base of 50, a ratio of 75 gives 50
    // per cent, 50.2 gives 1, and the base pack itself gives 0.
    double percent = std::ceil((ratio / baseRatio_ - 1) * 100);
    // Far-off prices must not overflow the conversion.
    if (!(percent >= 0)) return 0;
    if (percent > kMaxBonusPercent) percent = kMaxBonusPercent;
    return static_cast<int>(percent);
}

std::string CoinPackTableLayerController::subtitleFor(CoinPackItem* pack) const {
    const int bonus = bonusPercent(pack);
    if (bonus < 1) return std::string();
    return TextFormat::format(TOVIBridgeCpp::getLocalizationOverrideFor("GetXFree"), {bonus});
}

void CoinPackTableLayerController::updateTable(float) {
    if (tableLayer_) tableLayer_->reloadTable();
}

unsigned CoinPackTableLayerController::numberOfSections(TableLayer*) {
    return 1;
}

unsigned CoinPackTableLayerController::numberOfRowsInSection(TableLayer*, unsigned) {
    // One row more than the packs, for the header; with no packs the header stands alone.
    return packCount() + 1;
}

float CoinPackTableLayerController::heightForRow(TableLayer*, unsigned, unsigned row) {
    return row == 0 ? DisplaySettings::HeaderHeight : DisplaySettings::CellHeight;
}

float CoinPackTableLayerController::marginForPath(TableLayer* table, unsigned section,
                                                  BoxEdgePosition edge) {
    if (edge == BoxEdgeTop && section > 0) return 0;
    return kSectionMarginShare * table->getWindowSize().width;
}

TableContent* CoinPackTableLayerController::blockForRow(TableLayer* table, unsigned, unsigned row) {
    if (row == 0)
        return bannerRow(table, kHeaderId, StyleRole::HeaderFont,
                         TOVIBridgeCpp::getLocalizationOverrideFor("SelectCoinPackage"),
                         kHeaderBackground);
    auto* block = reusableRow<TableBlockCoinPack>(table, kRowId);
    // Pack rows start at 1, so with four packs row 4 shows index 3 and gets the bottom cap. A row
    // past the packs is returned unfilled.
    if (!block || row - 1 >= packCount()) return block;
    CoinPackItem* pack = packs_->at<CoinPackItem>(row - 1);
    block->setCoinInfo(pack);
    // Set even when empty, so a reused row does not keep another pack's bonus.
    block->setSubtitle(subtitleFor(pack));
    block->setCapType(row == packCount() ? StyleType::CapBottom : StyleType::CapMiddle);
    return block;
}

void CoinPackTableLayerController::didSelectRow(TableLayer* table, unsigned section, unsigned row,
                                                const Point&) {
    if (row == 0) return;
    clearHighlight(table, section, row);
    // The pack is taken from the row's block rather than from packs_, so what is bought is what
    // the row shows. A null block or one of another class ends the tap without a purchase.
    auto* block = dynamic_cast<TableBlockCoinPack*>(table->blockForRow(section, row));
    CoinPackItem* pack = block ? block->getCoinPackItem() : nullptr;
    if (!pack) return;
    TOVIBridgeCpp::purchaseCoinPack(pack->getCode());
}

// --- the tab ---

CoinPackMenuLayer* CoinPackMenuLayer::node(bool unused) {
    return createInitialised<CoinPackMenuLayer>(
        [unused](CoinPackMenuLayer& l) { return l.init(unused); });
}

bool CoinPackMenuLayer::init(bool) {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setContentSize(stage::Director::sharedDirector()->getWinSize());
    populateCoinPacks();
    // populateCoinPacks only logs a failure, so the missing controller is what makes init fail.
    return controller_ != nullptr;
}

void CoinPackMenuLayer::populateCoinPacks() {
    // Clears the old table first, so there are never two children with kTableTag for
    // dismissTableController to choose between.
    dismissTableController();
    controller_ = CoinPackTableLayerController::controller();
    if (!controller_) {
        stage::log("CoinPackMenuLayer: the coin-pack list could not be made");
        return;
    }
    TableLayer* table = controller_->getTableLayer();
    table->setShouldDispatchTouch(true);
    table->setShouldScissor(true);
    addChild(table, 1, kTableTag);
}

// The delegate is cleared while the controller is still held: a table kept alive elsewhere would
// otherwise call a controller that is gone. Both steps are guarded, so calling this twice does no
// harm.
void CoinPackMenuLayer::dismissTableController() {
    if (stage::Node* table = getChildByTag(kTableTag)) table->removeFromParentAndCleanup(true);
    if (controller_) controller_->getTableLayer()->setTableDelegate(nullptr);
    controller_ = nullptr;
}

// Claims every touch; together with swallowsTouches_ this keeps touches from handlers that come
// later in the dispatch order.
bool CoinPackMenuLayer::onTouchBegan(stage::Touch*) {
    return true;
}

void CoinPackMenuLayer::registerWithTouchDispatcher() {
    // Both fields must be set before the base call, which does the registering.
    touchPriority_ = TouchPriority::CoinPackMenuLayer;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}
