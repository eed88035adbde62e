/*
 * Feeds and handles the category menu: a table with a list section and, below it, a swap section
 * holding one button. buildList fills categoryArray_, the row callbacks turn it into blocks, and a
 * tap comes back through didSelectRow, which loads a phrase, swaps the offer or opens another
 * screen. The row layout is not stored: row counts, lookups and taps work it out anew from the
 * tutorial flag, the current round and the array's size. These places must agree with one another,
 * and the table needs a reload when one of those inputs changes. The layer at the end hosts the
 * table.
 */
#include "screens/CategorySelectLayer.h"

#include <cstdio>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryManager.h"
#include "content/MasteryController.h"
#include "content/MiscItemManager.h"
#include "content/PhraseManager.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "records/GameData.h"
#include "screen/GameScene.h"
#include "screens/CategoryRows.h"
#include "ui/Create.h"
#include "ui/Styles.h"
#include "ui/TableLayer.h"

using stage::Point;
using stage::Size;

namespace {

// Reuse ids, one per row class. blockForRow asks for a block by id and type together, so two
// classes must not share an id.
constexpr const char* kHeaderId = "TableBlockSimple";
constexpr const char* kCreateCustomId = "TableBlockCreateCustom";
constexpr const char* kCategoryId = "TableBlockCategory";
constexpr const char* kUnlockId = "TableBlockUnlockCategory";
constexpr const char* kSwapId = "TableBlockCategoryShuffle";
constexpr const char* kSwapBackground = "menu_button_long_green_up.png";

// One fixed tutorial entry. The name is a localization key, not display text; categoryRow looks it
// up when the row is drawn.
struct TutorialCategory {
    int id;
    const char* code;
    const char* name;
};
// The order matters: entries become rows 1 to 5 in turn, and isInertRow blocks those at the end,
// so moving an entry can change whether it can be chosen.
constexpr TutorialCategory kTutorial[] = {
    {-1, "actors_and_actresses", "FTUECategory1"},
    {-2, "song_and_artist", "FTUECategory2"},
    {-3, "food", "FTUECategory3"},
    {-4, "hot_chicks", "FTUECategory4"},
    {-5, "movies_that_suck", "FTUECategory5"},
};

GameController* gc() {
    return GameController::sharedGame();
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// May be null, so callers test the result before using it.
GameScene* gameScene() {
    return SceneController::sharedController()->getGameScene();
}

}  // namespace

// --- the list ---

CategorySelectTableLayerController* CategorySelectTableLayerController::controller() {
    return createInitialised<CategorySelectTableLayerController>(
        [](CategorySelectTableLayerController& c) { return c.init(); });
}

bool CategorySelectTableLayerController::init() {
    logsEndedPresses_ = true;
    if (!initBelowBar()) return false;
    categoryArray_ = stage::Array::create();
    buildList();
    return true;
}

// In the tutorial the list is the fixed table above. Otherwise the phrases of the game's language,
// or English when none is known, are loaded first and the categories are then drawn at random. A
// null draw leaves the list empty, and the menu still shows its other rows.
void CategorySelectTableLayerController::buildList() {
    stage::Array* list = stage::Array::create();
    if (gc()->getInTutorial()) {
        for (const TutorialCategory& t : kTutorial) {
            Category* category = Category::create();
            category->setCategoryID(t.id);
            category->setCode(t.code);
            category->setName(t.name);
            list->addObject(category);
        }
    } else {
        GameData* data = gc()->getGameData();
        stage::String* language = data ? data->getCurrGameLang() : nullptr;
        PhraseManager::sharedManager()->loadPhrasesFor(language ? language->getString() : "en");
        if (stage::Array* offered =
                MasteryController::sharedManager()->randomAvailableCategories(kOffered, nullptr))
            list->addObjectsFromArray(offered);
    }
    categoryArray_ = list;
}

// The argument is ignored. The number logged is the count of categories on offer.
void CategorySelectTableLayerController::updateTable(float) {
    stage::log("number of yourturns: %d", static_cast<int>(count()));
    if (tableLayer_) tableLayer_->reloadTable();
}

unsigned CategorySelectTableLayerController::count() const {
    return categoryArray_ ? static_cast<unsigned>(categoryArray_->count()) : 0;
}

// Rounds 0 and 1 both count as first. True means a custom-phrase row sits at row 1 and pushes the
// categories down by one; the tutorial has no such row whatever its round.
bool CategorySelectTableLayerController::isFirstRound() const {
    return !gc()->getInTutorial() && gc()->getCurrentRound() <= 1;
}

Category* CategorySelectTableLayerController::getCategoryByRow(unsigned row) {
    // The cast comes before the subtraction so that row 0 gives a negative index instead of
    // wrapping round. With 3 categories in the first round, row 2 gives index 0, row 4 gives 2,
    // and row 5, the unlock row, gives 3 and is turned away below.
    const int index = static_cast<int>(row) - (isFirstRound() ? 2 : 1);
    stage::log("index is %d", index);
    if (index < 0 || index >= static_cast<int>(count())) return nullptr;
    return dynamic_cast<Category*>(categoryArray_->objectAtIndex(static_cast<unsigned>(index)));
}

// Must use the same offset as getCategoryByRow. With 3 categories the range is rows 2 to 4 in the
// first round and rows 1 to 3 otherwise.
bool CategorySelectTableLayerController::isCategoryRow(unsigned row) {
    const unsigned n = count();
    stage::log("numCategories is %d", static_cast<int>(n));
    if (gc()->getInTutorial()) return row >= 1 && row <= n;
    if (isFirstRound()) return row >= 2 && row <= n + 1;
    return row >= 1 && row <= n;
}

// Tutorial rows that are shown but cannot be chosen. With 5 categories and 2 inert, row 4 passes
// since 4 + 2 > 5, while row 3 does not. The header escapes because n must be at least the inert
// count, which makes 0 + 2 > n false.
bool CategorySelectTableLayerController::isInertRow(unsigned section, unsigned row) const {
    if (!gc()->getInTutorial() || section != kListSection) return false;
    const unsigned n = count();
    // Category rows are 1..n; the last two stay out of reach.
    return n >= kTutorialInert && row + kTutorialInert > n && row <= n;
}

unsigned CategorySelectTableLayerController::numberOfSections(TableLayer*) {
    return 2;
}

unsigned CategorySelectTableLayerController::numberOfRowsInSection(TableLayer*, unsigned section) {
    const bool tutorial = gc()->getInTutorial();
    // The tutorial keeps the section but gives it no rows, so there is no swap button and the
    // section numbers stay the same.
    if (section == kSwapSection) return tutorial ? 0 : 1;
    if (tutorial) return count() + 1;
    // Besides the categories there are the header and the unlock row, plus the custom-phrase row
    // in the first round: 3 categories make 6 rows then and 5 later.
    return count() + (isFirstRound() ? 3 : 2);
}

float CategorySelectTableLayerController::heightForRow(TableLayer*, unsigned section,
                                                       unsigned row) {
    if (section == kSwapSection) return DisplaySettings::ButtonHeight;
    return row == 0 ? DisplaySettings::HeaderHeight : DisplaySettings::CellHeight;
}

float CategorySelectTableLayerController::marginForPath(TableLayer* table, unsigned section,
                                                        BoxEdgePosition edge) {
    // No top margin here, so the gap above the button is not added to the list section's own
    // bottom margin.
    if (section == kSwapSection && edge == BoxEdgeTop) return 0;
    return kSectionMarginShare * table->getWindowSize().width;
}

TableContent* CategorySelectTableLayerController::categoryRow(TableLayer* table, unsigned row) {
    auto* block = reusableRow<TableBlockCategory>(table, kCategoryId);
    if (!block) return nullptr;
    Category* category = getCategoryByRow(row);
    block->setCategory(category);
    const bool tutorial = gc()->getInTutorial();
    // Must follow setCategory, which writes the same text line; here the stored name is a key and
    // its translation replaces what was written.
    if (tutorial && category) block->setText(localized(category->getName()));
    const unsigned last = isFirstRound() ? count() + 1 : count();
    block->setCapType(row == last ? StyleType::CapBottom : StyleType::CapMiddle);
    // Inert rows are drawn in the pressed look from the start. Setting false on the others matters
    // as well, since a reused block may still carry the highlight.
    block->setIsHighlighted(isInertRow(kListSection, row));
    return block;
}

TableContent* CategorySelectTableLayerController::blockForRow(TableLayer* table, unsigned section,
                                                              unsigned row) {
    if (section == kSwapSection) {
        auto* block = reusableRow<TableBlockCategoryShuffle>(table, kSwapId);
        if (!block) return nullptr;
        block->setFontStyle(Styles::fontStyle(StyleRole::GreenButtonFont));
        block->setText(localized("CategoryListSwap"));
        MiscItem* item = MiscItemManager::sharedManager()->getCategoryShuffle();
        // Without a shuffle item the cost is -1, which hides the price; swapCategories refuses the
        // tap on the same condition.
        block->setCost(item ? static_cast<int>(item->getCost()) : -1);
        block->setCapType(StyleType::CapNone);
        block->addBGImage(stage::Scale9Sprite::createWithSpriteFrameName(kSwapBackground));
        return block;
    }
    if (row == 0) {
        auto* block = reusableRow<TableBlockSimple>(table, kHeaderId);
        if (!block) return nullptr;
        block->setFontStyle(Styles::fontStyle(StyleRole::HeaderFont));
        block->setText(localized("CategoryListChoose"));
        block->addBGImage(stage::Scale9Sprite::createWithSpriteFrameName(kHeaderBackground));
        return block;
    }
    if (isFirstRound() && row == 1) {
        auto* block = reusableRow<TableBlockCreateCustom>(table, kCreateCustomId);
        if (!block) return nullptr;
        block->setCoinCost(0);
        block->setText(localized("CategoryListCreate"));
        block->setSubtitle(localized("CategoryListSub"));
        block->setCapType(StyleType::CapMiddle);
        return block;
    }
    if (isCategoryRow(row)) return categoryRow(table, row);
    // What remains is the row after the last category. The tutorial's row count ends before it, so
    // it appears in normal play alone.
    auto* block = reusableRow<TableBlockUnlockCategory>(table, kUnlockId);
    if (!block) return nullptr;
    block->setFontStyle(Styles::fontStyle(StyleRole::UnlockFont));
    block->setText(localized("CategoryListUnlock"));
    block->setCapType(StyleType::CapBottom);
    CategoryManager* categories = CategoryManager::sharedManager();
    // The library's own format; the host's word is only an argument.
    char counts[64];
    std::snprintf(counts, sizeof counts, "%d/%d ", categories->getNumberOfUnlockedCategories(),
                  static_cast<int>(categories->getNumberOfCategories()));
    block->setSubtitle(counts + localized("Unlocked"));
    return block;
}

// The new categories are drawn before shuffleCategory is called, so running out of categories ends
// the swap before that call. The list on show is replaced only once the call succeeds; a false
// answer is treated as too few coins and leaves the list as it was.
void CategorySelectTableLayerController::swapCategories() {
    if (!MiscItemManager::sharedManager()->getCategoryShuffle()) {
        // Nothing in the store to pay with: not for sale.
        stage::log("category swap is not for sale");
        return;
    }
    stage::Array* fresh =
        MasteryController::sharedManager()->randomAvailableCategories(kOffered, getCategoryArray());
    if (!fresh || fresh->count() == 0) {
        stage::log("out of categories");
        return;
    }
    // Keeps the new array alive across shuffleCategory, until setCategoryArray takes it over or
    // the function ends.
    stage::RefPtr<stage::Array> held(fresh);
    if (gc()->shuffleCategory()) {
        setCategoryArray(fresh);
        updateTable();
        TOVIBridgeCpp::playSound(kSwapSound);
        return;
    }
    stage::log("out of coins");
    if (GameScene* scene = gameScene()) {
        // The handler captures nothing and fetches the game again when it runs, so it does not
        // depend on this list still existing.
        scene->displaySimpleConfirmationLayer(
            localized("InsufficientCoins"), localized("OutOfCoinsForPowerup"),
            [] { GameController::sharedGame()->tryJumpingToIAP(); });
    }
}

void CategorySelectTableLayerController::didSelectRow(TableLayer* table, unsigned section,
                                                      unsigned row, const Point&) {
    if (isInertRow(section, row)) return;
    // Choosing removes the menu, and this list with it, before we return.
    stage::RefPtr<CategorySelectTableLayerController> keep(this);
    // Done before acting on the tap, because the action may reload the table or remove the row.
    clearHighlight(table, section, row);
    if (section == kSwapSection) {
        swapCategories();
        return;
    }
    if (row == 0) return;
    if (isCategoryRow(row)) {
        Category* category = getCategoryByRow(row);
        // The row range can match while the array entry is not a Category; the tap then does
        // nothing more.
        if (!category) return;
        // Holds the category while the game loads its phrase, even if the array lets go of it
        // during the call.
        stage::RefPtr<Category> chosen(category);
        stage::log("HERE I got the cat named %s", category->getName().c_str());
        gc()->loadPhraseWithCategoryID(category->getCategoryID());
        TOVIBridgeCpp::playSound(kChooseSound);
        return;
    }
    if (isFirstRound() && row == 1) {
        TOVIBridgeCpp::playSound(kRowSound);
        if (GameScene* scene = gameScene()) scene->showUGCSelection();
        return;
    }
    TOVIBridgeCpp::playSound(kRowSound);
    if (GameScene* scene = gameScene()) scene->showCategoryMore();
}

// --- the screen ---

CategorySelectLayer* CategorySelectLayer::node() {
    return createInitialised<CategorySelectLayer>([](CategorySelectLayer& l) { return l.init(); });
}

// The controller comes first because it supplies the table, and the layer fails when it does.
bool CategorySelectLayer::init() {
    if (!Layer::init()) return false;
    controller_ = CategorySelectTableLayerController::controller();
    if (!controller_) return false;
    TableLayer* table = controller_->getTableLayer();
    table->setShouldDispatchTouch(true);
    table->setPosition(Point(0, 0));
    table->setShouldScissor(true);
    table->setShouldShowVerticalScrollbar(false);
    table->setShouldShowHorizontalScrollbar(false);
    addChild(table);
    return true;
}

// The header takes no press highlight, and inert rows already show theirs. The section test
// matters: row 0 of the swap section is the button, which does light up.
bool CategorySelectTableLayerController::litOnPress(unsigned section, unsigned row) const {
    if (section == kListSection && row == 0) return false;
    return !isInertRow(section, row);
}
