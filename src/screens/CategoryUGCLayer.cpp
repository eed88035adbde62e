/*
 * Lists ready-made hints for a custom phrase, sells them through the game controller and opens the
 * phrase creator once a purchase succeeds. The layer at the end makes the table controller and
 * adds its table as a child; the controller then answers the table's questions about sections,
 * rows and heights, and taps come back through didSelectRow. The hints_ array is the shared state:
 * row counts, row contents and purchases all index into it, so the table must be reloaded after it
 * is replaced. A purchase call that returns false leads to the out-of-coins dialog.
 */
#include "screens/CategoryUGCLayer.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/MiscItemManager.h"
#include "content/UGCHintItemManager.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "records/GameData.h"
#include "screen/GameScene.h"
#include "screens/CategoryRows.h"
#include "ui/Create.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableLayer.h"

using stage::Color3B;
using stage::Point;
using stage::Size;

namespace {

// The header and the Cancel row share this identifier, since bannerRow makes both; the other row
// types each have their own, because reusableRow is asked for a specific class.
constexpr const char* kHeaderId = "TableBlockSimple";
constexpr const char* kCreateCustomId = "TableBlockCreateCustom";
constexpr const char* kHintId = "TableBlockCategoryUGC";
constexpr const char* kSwapId = "TableBlockCategoryShuffle";
constexpr const char* kSwapBackground = "menu_button_long_green_up.png";
constexpr float kHintLineSpacing = 4;
constexpr float kCoinSpacing = 8;

GameController* gc() {
    return GameController::sharedGame();
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// Null unless a game scene is running, so callers test the result before they show a dialog or
// open the creator.
GameScene* runningGameScene() {
    SceneController* controller = SceneController::sharedController();
    return controller->isGameSceneRunning() ? controller->getGameScene() : nullptr;
}

// Falls back to "en" when there is no game data, no language set or an empty language string, so
// locFor always gets a usable key.
std::string gameLanguage() {
    GameData* data = gc()->getGameData();
    stage::String* language = data ? data->getCurrGameLang() : nullptr;
    return language && !language->getString().empty() ? language->getString() : "en";
}

// Never hands on a null sprite: when the frame is missing, an empty node takes its place in the
// row's right container and the log names the frame.
stage::Node* arrow() {
    if (stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(CategoryRows::kArrow))
        return sprite;
    stage::log("CategoryUGCLayer: no frame \"%s\"", CategoryRows::kArrow);
    return stage::Node::create();
}

StyleType::FontStyle priceStyle() {
    return CategoryRows::shadowed(CategoryRows::font(Styles::kBold, 16, Color3B{0, 0, 0}),
                                  Color3B{255, 255, 255}, Point(0, 1));
}

// The -1 keeps "no such item" apart from a price of zero. Callers that need an unsigned price must
// clamp it first.
int costOf(MiscItem* item) {
    return item ? static_cast<int>(item->getCost()) : -1;
}

}  // namespace

// --- the hint row ---

TableBlockCategoryUGC* TableBlockCategoryUGC::blockWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBlockCategoryUGC>(
        [&](TableBlockCategoryUGC& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockCategoryUGC::initWithReuseIdentifier(const std::string& id) {
    if (!initWithReuseIdentifierAndStyle(id, CategoryRows::itemStyle())) return false;
    setVerticalTextPadding(kHintLineSpacing);
    return true;
}

// item_ is a raw pointer with its own reference, taken by assignRetained in setUGCHintItem; the
// last one is given back here.
TableBlockCategoryUGC::~TableBlockCategoryUGC() {
    stage::safeRelease(item_);
}

StyleType::RelativeContainerStyle TableBlockCategoryUGC::getRelativeContainerStyle(int p) const {
    return CategoryRows::standardContainerStyle(p);
}

// The styles are static because the method returns a reference, which must outlive the call. Index
// 0 is the hint text, 1 the subtitle, and other indices use the block's own font style.
const StyleType::FontStyle& TableBlockCategoryUGC::getTextFontStyle(unsigned index) const {
    static const StyleType::FontStyle hint =
        CategoryRows::fitted(CategoryRows::font(Styles::kBold, 16, Color3B{0, 0, 0}), 150, 100);
    static const StyleType::FontStyle subtitle = CategoryRows::subtitleStyle();
    if (index == 0) return hint;
    if (index == 1) return subtitle;
    return fontStyle_;
}

// Fills the row from an item, or blanks it for null. Rows are reused, so the right container is
// emptied before the null check; otherwise a blanked row would keep the price and arrow of the
// hint it showed before.
void TableBlockCategoryUGC::setUGCHintItem(UGCHintItem* item) {
    stage::assignRetained(item_, item);
    clearObjectsInContainer(StyleType::ContainerRight);
    if (!item) {
        updateTextAtIndex(" ", 0);
        return;
    }
    updateTextAtIndex(item->locFor(gameLanguage()), 0, kMaxHintWidth);
    // The container is filled by index: the price with its coin at 0, the arrow at 1.
    updateObjectInContainerAtIndex(
        CategoryRows::priceWithCoin(item->getCost(), priceStyle(), kCoinSpacing),
        StyleType::ContainerRight, 0);
    updateObjectInContainerAtIndex(arrow(), StyleType::ContainerRight, 1);
}

// --- the list ---

CategoryUGCTableLayerController* CategoryUGCTableLayerController::controller() {
    return createInitialised<CategoryUGCTableLayerController>(
        [](CategoryUGCTableLayerController& c) { return c.init(); });
}

bool CategoryUGCTableLayerController::init() {
    logsEndedPresses_ = true;
    if (!initBelowBar()) return false;
    hints_ = stage::Array::create();
    buildList();
    return true;
}

// The first draw passes no earlier hints, whereas swapHints passes the current ones. A null result
// becomes an empty array, which leaves the list section with just the header and the
// write-your-own row.
void CategoryUGCTableLayerController::buildList() {
    stage::Array* drawn = UGCHintItemManager::sharedManager()->getRandomUGCHints(kHints, nullptr);
    hints_ = drawn ? drawn : stage::Array::create();
}

// Only redraws what hints_ holds now; it draws no new hints. The float argument is ignored.
void CategoryUGCTableLayerController::updateTable(float) {
    stage::log("number of yourturns: %d", static_cast<int>(hintCount()));
    if (tableLayer_) tableLayer_->reloadTable();
}

unsigned CategoryUGCTableLayerController::hintCount() const {
    return hints_ ? static_cast<unsigned>(hints_->count()) : 0;
}

unsigned CategoryUGCTableLayerController::numberOfSections(TableLayer*) {
    return 3;
}

// Two fixed rows come before the hints, so three hints give 3 + 2 = 5 rows: header 0,
// write-your-own 1, hints 2 to 4. The swap and Cancel sections have one row each.
unsigned CategoryUGCTableLayerController::numberOfRowsInSection(TableLayer*, unsigned section) {
    return section == kListSection ? hintCount() + kFirstHintRow : 1;
}

float CategoryUGCTableLayerController::heightForRow(TableLayer*, unsigned section, unsigned row) {
    if (section != kListSection) return DisplaySettings::ButtonHeight;
    return row == 0 ? DisplaySettings::HeaderHeight : DisplaySettings::CellHeight;
}

// Sections below the list have no top margin, so the gap above them is not counted twice with the
// bottom margin of the section before. The other margins are a share of the window's width, on
// vertical edges too.
float CategoryUGCTableLayerController::marginForPath(TableLayer* table, unsigned section,
                                                     BoxEdgePosition edge) {
    if (section != kListSection && edge == BoxEdgeTop) return 0;
    return kSectionMarginShare * table->getWindowSize().width;
}

TableContent* CategoryUGCTableLayerController::blockForRow(TableLayer* table, unsigned section,
                                                           unsigned row) {
    if (section == kSwapSection) {
        auto* block = reusableRow<TableBlockCategoryShuffle>(table, kSwapId);
        if (!block) return nullptr;
        block->setFontStyle(Styles::fontStyle(StyleRole::GreenButtonFont));
        block->setText(localized("UGCListSwap"));
        block->setCost(costOf(MiscItemManager::sharedManager()->getCustomUGCShuffle()));
        block->setCapType(StyleType::CapNone);
        block->addBGImage(stage::Scale9Sprite::createWithSpriteFrameName(kSwapBackground));
        return block;
    }
    if (section == kCancelSection)
        return bannerRow(table, kHeaderId, StyleRole::RedButtonFont, localized("OutOfTokensCancel"),
                         kCancelBackground);
    if (row == 0)
        return bannerRow(table, kHeaderId, StyleRole::HeaderFont, localized("UGCListSelect"),
                         kHeaderBackground);
    if (row == kWriteOwnRow) {
        auto* block = reusableRow<TableBlockCreateCustom>(table, kCreateCustomId);
        if (!block) return nullptr;
        block->setText(localized("CategoryListCreate"));
        block->setSubtitle(localized("CategoryListSub"));
        // costOf gives -1 for a missing item, which would turn into a huge number as unsigned, so
        // anything not above zero is shown as 0.
        const int cost = costOf(MiscItemManager::sharedManager()->getCustomUGCHint());
        block->setCoinCost(cost > 0 ? static_cast<unsigned>(cost) : 0u);
        block->setCapType(StyleType::CapMiddle);
        return block;
    }
    auto* block = reusableRow<TableBlockCategoryUGC>(table, kHintId);
    if (!block) return nullptr;
    // Row 4 gives index 2; with three hints, 2 + 1 equals the count, so that row gets the bottom
    // cap. An index past the end blanks the row instead of reading outside the array.
    const unsigned index = row - kFirstHintRow;
    block->setUGCHintItem(index < hintCount() ? hints_->at<UGCHintItem>(index) : nullptr);
    block->setCapType(index + 1 == hintCount() ? StyleType::CapBottom : StyleType::CapMiddle);
    return block;
}

void CategoryUGCTableLayerController::willSelectRow(TableLayer* table, unsigned section,
                                                    unsigned row, const Point& point) {
    // A press on the header stops here, neither logged nor passed to the base class.
    if (!litOnPress(section, row)) return;
    stage::log("wiillllll select section: %d row: %d", static_cast<int>(section),
               static_cast<int>(row));
    MenuListController::willSelectRow(table, section, row, point);
}

bool CategoryUGCTableLayerController::litOnPress(unsigned section, unsigned row) const {
    return !(section == kListSection && row == 0);
}

// Does nothing without a running game scene. The callback captures nothing and fetches the game
// controller itself, so it does not depend on this list still existing when the player answers.
void CategoryUGCTableLayerController::showOutOfCoins(const char* messageKey) {
    if (GameScene* scene = runningGameScene()) {
        scene->displaySimpleConfirmationLayer(
            localized("InsufficientCoins"), localized(messageKey),
            [] { GameController::sharedGame()->tryJumpingToIAP(); });
    }
}

// The order protects the player's coins: first check that the swap is for sale, then draw new
// hints, and only then pay. If the draw yields nothing, no purchase is tried; if the payment
// fails, the old hints stay.
void CategoryUGCTableLayerController::swapHints() {
    if (!MiscItemManager::sharedManager()->getCustomUGCShuffle()) {
        // Nothing in the store to pay with: not for sale.
        stage::log("custom hint swap is not for sale");
        return;
    }
    stage::Array* fresh =
        UGCHintItemManager::sharedManager()->getRandomUGCHints(kHints, hints_.get());
    if (!fresh || fresh->count() == 0) {
        stage::log("out of categories");
        return;
    }
    // Keeps the drawn array alive across the purchase call, until hints_ takes its own reference.
    stage::RefPtr<stage::Array> held(fresh);
    if (gc()->shuffleCustomCategory()) {
        // hints_ has to change before the reload, because the table asks for row counts and
        // contents from it.
        hints_ = fresh;
        updateTable(0);
        TOVIBridgeCpp::playSound(kSwapSound);
        return;
    }
    stage::log("out of coins");
    showOutOfCoins("OutOfCoinsForPowerup");
}

// hintId is -1 when players write their own phrase, otherwise the category id of the bought hint.
// The scene is looked up again here, after the purchase call, and must still have its category
// layer.
void CategoryUGCTableLayerController::enterCreator(int hintId) {
    GameScene* scene = runningGameScene();
    if (scene && scene->getCategoryLayer()) gc()->enterCustomPhrase(hintId);
}

void CategoryUGCTableLayerController::didSelectRow(TableLayer* table, unsigned section,
                                                   unsigned row, const Point&) {
    // The creator takes this list off the scene before we return.
    stage::RefPtr<CategoryUGCTableLayerController> keep(this);
    // Cleared before any early return, so a tap that leads nowhere does not leave its row lit.
    clearHighlight(table, section, row);
    if (!runningGameScene()) return;
    if (section == kSwapSection) {
        swapHints();
        return;
    }
    if (section == kCancelSection) {
        TOVIBridgeCpp::playSound(kCancelSound);
        if (GameScene* scene = runningGameScene()) scene->hideUGCSelection(true);
        return;
    }
    if (row == 0) return;
    if (row == kWriteOwnRow) {
        // A missing store item means the row is not for sale. Testing it before the purchase keeps
        // that case from ending in the out-of-coins dialog.
        if (!MiscItemManager::sharedManager()->getCustomUGCHint()) {
            stage::log("the custom hint is not for sale");
            return;
        }
        if (gc()->buyCustomUGCHint()) {
            enterCreator(-1);
        } else {
            showOutOfCoins("OutOfCoinsForCategory");
        }
        return;
    }
    // Rows 0 and 1 have already returned, so the unsigned subtraction cannot wrap: row 3 gives
    // index 1.
    const unsigned index = row - kFirstHintRow;
    auto* item = index < hintCount() ? hints_->at<UGCHintItem>(index) : nullptr;
    if (!item) return;
    // The item is read again after the purchase, so a reference is held in case hints_ is replaced
    // in between.
    stage::RefPtr<UGCHintItem> chosen(item);
    // The purchase goes by the hint's code, the creator by its category id; the two are not
    // interchangeable.
    if (gc()->buyUGCHint(item->getCode())) {
        enterCreator(item->getCategoryId());
    } else {
        showOutOfCoins("OutOfCoinsForCategory");
    }
}

// --- the screen ---

CategoryUGCLayer* CategoryUGCLayer::node() {
    return createInitialised<CategoryUGCLayer>([](CategoryUGCLayer& l) { return l.init(); });
}

// controller_ keeps the controller alive beside its table, which is the only part added to the
// scene. Without a controller, init fails before the table is touched.
bool CategoryUGCLayer::init() {
    if (!Layer::init()) return false;
    controller_ = CategoryUGCTableLayerController::controller();
    if (!controller_) return false;
    TableLayer* table = controller_->getTableLayer();
    table->setShouldDispatchTouch(true);
    table->setPosition(Point(0, 0));
    table->setShouldScissor(true);
    addChild(table);
    return true;
}
