/*
 * Fills the table rows that show categories, packages and their prices, and supplies the fonts,
 * layouts and small nodes they share. Rows are reused, so the setters must clear or overwrite what
 * an earlier category left: tagged children, the left, centre and right containers, and codes.
 * Shared helpers build the price with its coin and the mastery bar, while a pair of functions
 * starts and cancels the delayed highlight of a pressed row. The store's row also works out
 * whether its category is owned, priced, unlockable or locked, and its selectable flag and codes
 * decide what a tap may do.
 */
#include "screens/CategoryRows.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/MasteryController.h"
#include "content/PrizeManager.h"
#include "content/TextFormat.h"
#include "core/Action.h"
#include "core/ProgressTimer.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "records/GameData.h"
#include "ui/Create.h"
#include "ui/ReflectionControlButton.h"
#include "ui/ReflectionImageNode.h"
#include "ui/ReflectionScaleSprite.h"
#include "ui/RelativeMenuContainer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableLayer.h"
#include "ui/TableLayerController.h"
#include "ui/TouchPriority.h"

using stage::Color3B;
using stage::Node;
using stage::Point;
using stage::Size;

namespace {

constexpr float kNoLineSpacing = 0;
constexpr float kShuffleLineSpacing = 4;
// The gap between the mastery bar and the arrow: a spacer of negative width.
constexpr float kBarArrowGap = -12;

// Never returns null: a missing frame is logged and replaced with an empty node, so callers can
// place the result without a check.
Node* frameSprite(const std::string& name) {
    if (stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(name)) return sprite;
    stage::log("CategoryRows: no frame \"%s\"", name.c_str());
    return Node::create();
}

// Falls back to "en" in three cases: no game data, no language in it, or an empty one.
std::string gameLanguage() {
    GameData* data = GameController::sharedGame()->getGameData();
    stage::String* language = data ? data->getCurrGameLang() : nullptr;
    return language && !language->getString().empty() ? language->getString() : "en";
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// Quietly: most rows never had the child.
void removeTagged(Node* parent, int tag) {
    // Removing one child is enough here, because the setters clear a tag before they add a child
    // under it.
    if (Node* child = parent->getChildByTag(tag)) child->removeFromParentAndCleanup(true);
}

}  // namespace

namespace CategoryRows {

// Starts from a default style and sets left alignment; fitted and shadowed take a style by value
// and return a changed copy, so the calls can be nested.
StyleType::FontStyle font(const char* face, float size, Color3B colour) {
    StyleType::FontStyle style;
    style.font = face;
    style.fontSize = size;
    style.textColor = colour;
    style.hAlignment = StyleType::kAlignLeft;
    return style;
}

// The box and the fit flag go together: the text is to be fitted into w by h.
StyleType::FontStyle fitted(StyleType::FontStyle style, float w, float h) {
    style.dimensions = Size(w, h);
    style.fitToBox = true;
    return style;
}

StyleType::FontStyle shadowed(StyleType::FontStyle style, Color3B colour, Point offset) {
    style.shadowColor = colour;
    style.shadowOffset = offset;
    return style;
}

StyleType::CellStyle itemStyle() {
    StyleType::CellStyle style;
    style.bgColor = stage::Color4B{255, 255, 255, 255};
    style.highlightedColor = stage::Color4B{171, 171, 171, 171};
    style.bgImageName = TableBlockStyled::kMidPicture;
    style.styleType = StyleType::StyleTypeStandard;
    return style;
}

// The caller's values shape the left and centre containers; the right one is the same for all rows
// using this. A position that is neither left nor centre is treated as right.
StyleType::RelativeContainerStyle containerStyle(Point leftAt, float leftSpacing,
                                                 Point centreAnchor, Point centreAt,
                                                 float centreSpacing, int position) {
    StyleType::RelativeContainerStyle style;
    switch (position) {
        case StyleType::ContainerLeft:
            style.anchor = Point(0, 0.5f);
            style.position = leftAt;
            style.spacing = leftSpacing;
            break;
        case StyleType::ContainerCentre:
            style.anchor = centreAnchor;
            style.position = centreAt;
            style.spacing = centreSpacing;
            break;
        default:
            // Anchored at its right edge, so the contents end at the same place and a wider price
            // or bar grows to the left.
            style.anchor = Point(1, 0.5f);
            style.position = Point(0.97f, 0.5f);
            style.spacing = 8;
            break;
    }
    return style;
}

StyleType::RelativeContainerStyle standardContainerStyle(int position) {
    return containerStyle(Point(0.04f, 0.5f), 5, Point(0.5f, 0.5f), Point(0.5f, 0.5f), 5, position);
}

StyleType::FontStyle nameStyle() {
    return fitted(font(Styles::kBold, 16, Color3B{0, 0, 0}), 75, 100);
}

StyleType::FontStyle subtitleStyle() {
    return fitted(font(Styles::kNarrow, 12, Color3B{100, 100, 100}), 100, 100);
}

const StyleType::FontStyle& nameOrSubtitleStyle(unsigned index,
                                                const StyleType::FontStyle& beyond) {
    static const StyleType::FontStyle name = nameStyle();
    static const StyleType::FontStyle subtitle = subtitleStyle();
    if (index == 0) return name;
    if (index == 1) return subtitle;
    return beyond;
}

// Within this function font means the parameter, not the helper of that name. If the label can't
// be made, the result is an empty node, so callers never have to handle null.
Node* priceWithCoin(int cost, const StyleType::FontStyle& font, float coinSpacing) {
    StyleType::IconStyle style;
    style.font = font;
    style.icon = Styles::kCoinIcon;
    style.iconPosition = StyleType::kIconLeft;
    style.verticalAlignment = StyleType::kVAlignMiddle;
    style.spacing = coinSpacing;
    StyledLabelTTFWithIcon* price =
        StyledLabelTTFWithIcon::labelWithString(std::to_string(cost), style);
    if (!price) return Node::create();
    // Anchored at the left middle, like the other pieces that are laid out side by side in a
    // container.
    price->setAnchorPoint(Point(0, 0.5f));
    return price;
}

// The fill and background are used as a pair: if either is missing, both are replaced with the
// standard pictures, so a promo fill is never drawn on a standard background. Without even a
// standard background the result is an empty node with no size.
Node* masteryBar(float percent, stage::Sprite* fill, Node* background) {
    if (!fill || !background) {
        fill = stage::Sprite::createWithSpriteFrameName(kMasteryFill);
        background = ReflectionImageNode::createWithSpriteFrameName(kMasteryBackground);
    }
    Node* bar = Node::create();
    bar->setAnchorPoint(Point(0.5f, 0.5f));
    if (!background) return bar;
    const Size size = background->getContentSize();
    // The bar takes the size of its background, which gives the container a width to lay out and
    // lets both pictures be centred on the same point.
    bar->setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    bar->addChild(background, 0);
    if (fill) {
        stage::ProgressTimer* progress = stage::ProgressTimer::create(fill);
        progress->setType(stage::ProgressTimerType::Bar);
        // A midpoint at the left edge with change along x alone makes the bar fill from left to
        // right: at 40 percent the left 40 percent of the fill picture shows.
        progress->setMidpoint(Point(0, 0.5f));
        progress->setBarChangeRate(Point(1, 0));
        progress->setPercentage(percent);
        progress->setPosition(size.width / 2, size.height / 2);
        bar->addChild(progress, 1);
    }
    return bar;
}

namespace {

// The delayed action runs on the background image if there is one, else on the row itself.
// Starting and stopping must both ask here, or the stop would look for the action on the wrong
// node.
stage::Node* highlightHost(TableBlock* block) {
    return block->getBgImg() ? block->getBgImg() : block;
}

}  // namespace

void highlightAfterDelay(TableLayer* table, unsigned section, unsigned row) {
    auto* block = dynamic_cast<TableBlock*>(table->blockForRow(section, row));
    if (!block) return;
    stage::Node* host = highlightHost(block);
    // Cancels a highlight that is still waiting, so a second press restarts the delay instead of
    // queuing another action under the same tag.
    host->stopActionByTag(TableLayerController::kHighlightActionTag);
    // The callback fires after a delay, and the counted reference keeps the row alive until then.
    stage::RefPtr<TableBlock> held(block);
    stage::Action* highlight =
        stage::Sequence::create(stage::DelayTime::create(TableLayerController::kHighlightDelay),
                                stage::CallFunc::create([held] { held->setIsHighlighted(true); }));
    highlight->setTag(TableLayerController::kHighlightActionTag);
    host->runAction(highlight);
}

// Cancels a highlight that hasn't appeared yet; a row that is already lit stays lit. Returns the
// row, or null when there is none, so the caller can go on with it.
TableBlock* stopHighlight(TableLayer* table, unsigned section, unsigned row) {
    auto* block = dynamic_cast<TableBlock*>(table->blockForRow(section, row));
    if (block) highlightHost(block)->stopActionByTag(TableLayerController::kHighlightActionTag);
    return block;
}

}  // namespace CategoryRows

using CategoryRows::fitted;
using CategoryRows::font;
using CategoryRows::shadowed;

// --- the category row ---

TableBlockCategory* TableBlockCategory::blockWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBlockCategory>(
        [&](TableBlockCategory& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockCategory::initWithReuseIdentifier(const std::string& id) {
    // The style goes in first and the padding is set on the initialised row; a failed base init
    // stops here.
    if (!initWithReuseIdentifierAndStyle(id, CategoryRows::itemStyle())) return false;
    setVerticalTextPadding(kNoLineSpacing);
    return true;
}

StyleType::RelativeContainerStyle TableBlockCategory::getRelativeContainerStyle(int p) const {
    return CategoryRows::standardContainerStyle(p);
}

const StyleType::FontStyle& TableBlockCategory::getTextFontStyle(unsigned index) const {
    return CategoryRows::nameOrSubtitleStyle(index, fontStyle_);
}

// Fills a row of the category menu. Texts are in the game's language, unlike the store's row,
// which uses the interface language. In the tutorial the plain name and a zero mastery bar are
// shown, and promo artwork is left out.
void TableBlockCategory::setCategory(Category* category) {
    removeTagged(this, CategoryRows::kPromoBackgroundTag);
    if (!category) return;
    const bool tutorial = GameController::sharedGame()->getInTutorial();
    const std::string language = gameLanguage();
    std::string text = category->getName();
    masteryPercent_ = 0;
    if (!tutorial) {
        // A promo whose name is hidden gets a single space as its first line, not an empty string.
        text = category->isPromo() && !category->getShowName() ? " " : category->locFor(language);
        masteryPercent_ =
            static_cast<float>(MasteryController::sharedManager()->getXPPercentCompleteForCatID(
                category->getCategoryID()));
    }
    updateTextAtIndex(text, 0);

    Node* bar = nullptr;
    // Promo artwork needs all three: not in the tutorial, a promo category, and its assets
    // available. Otherwise the row gets the standard bar and background.
    if (!tutorial && category->isPromo() && category->areAssetsAvailableForCustomCategory()) {
        stage::Sprite* fill = category->getPromoFillImg();
        stage::Sprite* fillBackground = category->getPromoFillBGImg();
        bar = CategoryRows::masteryBar(masteryPercent_, fill, fillBackground);
        const std::string message = category->getPromoSubMsg(language);
        if (!message.empty()) updateTextAtIndex(message, 1);
        if (stage::Sprite* background = category->getPromoBGImg()) {
            const Size size = background->getContentSize();
            // Shifts the picture 2 to the left of flush: one 100 wide is placed at x = 48, so with
            // a centred anchor it runs from -2 to 98. The tag lets the next use of the row remove
            // it.
            background->setPosition(size.width / 2 - 2, size.height / 2);
            addChild(background, 1, CategoryRows::kPromoBackgroundTag);
        }
        stage::Sprite* centre = category->getPromoCenterImg();
        // An empty node takes the place of a missing picture, so the centre doesn't keep one from
        // an earlier category.
        updateObjectInContainer(centre ? static_cast<Node*>(centre) : Node::create(),
                                StyleType::ContainerCentre);
    } else {
        bar = CategoryRows::masteryBar(masteryPercent_);
        // Empties the subtitle before the mastery text may fill it; the other order would wipe
        // that text. At 99.9 percent the line stays empty, at 100 it is shown.
        if (!tutorial) updateTextAtIndex("", 1);
        if (masteryPercent_ >= 100) updateTextAtIndex(localized("NewCatUnlocked"), 1);
        if (!cellStyle_.bgImageName.empty())
            addBGImage(stage::Scale9Sprite::createWithSpriteFrameName(cellStyle_.bgImageName));
        updateObjectInContainer(Node::create(), StyleType::ContainerCentre);
    }
    // Clearing first lets the three parts go in at indices 0, 1 and 2: bar, spacer, arrow. The
    // order matters, as the negative spacer draws the arrow back towards the bar.
    clearObjectsInContainer(StyleType::ContainerRight);
    updateObjectInContainerAtIndex(bar, StyleType::ContainerRight, 0);
    Node* gap = Node::create();
    gap->setContentSize(Size(kBarArrowGap, 0));
    updateObjectInContainerAtIndex(gap, StyleType::ContainerRight, 1);
    updateObjectInContainerAtIndex(frameSprite(CategoryRows::kArrow), StyleType::ContainerRight, 2);
    // Comes last, once the texts and containers have their final contents.
    postContentSizeUpdate();
}

// --- the swap row ---

TableBlockCategoryShuffle* TableBlockCategoryShuffle::blockWithReuseIdentifier(
    const std::string& id) {
    return createInitialised<TableBlockCategoryShuffle>(
        [&](TableBlockCategoryShuffle& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockCategoryShuffle::initWithReuseIdentifier(const std::string& id) {
    if (!initWithReuseIdentifierAndStyle(id, TableBlockSimple::plainStyle())) return false;
    setVerticalTextPadding(kShuffleLineSpacing);
    return true;
}

StyleType::RelativeContainerStyle TableBlockCategoryShuffle::getRelativeContainerStyle(
    int p) const {
    return CategoryRows::standardContainerStyle(p);
}

// A negative cost means no price and empties the right side. Zero counts as a price and is shown
// as 0 with the coin, unlike in setCoinCost.
void TableBlockCategoryShuffle::setCost(int cost) {
    cost_ = cost;
    if (cost < 0) {
        clearObjectsInContainer(StyleType::ContainerRight);
        return;
    }
    StyleType::FontStyle style =
        shadowed(font(Styles::kBold, 18, Color3B{255, 255, 255}), Color3B{0, 0, 0}, Point(0, 1));
    updateObjectInContainer(CategoryRows::priceWithCoin(cost, style, 15),
                            StyleType::ContainerRight);
}

// --- the unlock-more row ---

TableBlockUnlockCategory* TableBlockUnlockCategory::blockWithReuseIdentifier(
    const std::string& id) {
    return createInitialised<TableBlockUnlockCategory>(
        [&](TableBlockUnlockCategory& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockUnlockCategory::initWithReuseIdentifier(const std::string& id) {
    if (!initWithReuseIdentifierAndStyle(id, TableBlockSimple::plainStyle())) return false;
    setVerticalTextPadding(kNoLineSpacing);
    // The arrow doesn't depend on later data, so it is placed once here and not by a setter.
    updateObjectInContainer(frameSprite(CategoryRows::kArrow), StyleType::ContainerRight);
    return true;
}

StyleType::RelativeContainerStyle TableBlockUnlockCategory::getRelativeContainerStyle(int p) const {
    return CategoryRows::standardContainerStyle(p);
}

const StyleType::FontStyle& TableBlockUnlockCategory::getTextFontStyle(unsigned index) const {
    return CategoryRows::nameOrSubtitleStyle(index, fontStyle_);
}

// --- the create-custom row ---

TableBlockCreateCustom* TableBlockCreateCustom::blockWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBlockCreateCustom>(
        [&](TableBlockCreateCustom& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockCreateCustom::initWithReuseIdentifier(const std::string& id) {
    if (!initWithReuseIdentifierAndStyle(id, CategoryRows::itemStyle())) return false;
    setVerticalTextPadding(kNoLineSpacing);
    return true;
}

StyleType::RelativeContainerStyle TableBlockCreateCustom::getRelativeContainerStyle(int p) const {
    return CategoryRows::standardContainerStyle(p);
}

const StyleType::FontStyle& TableBlockCreateCustom::getTextFontStyle(unsigned index) const {
    // Every line after the name is a subtitle line.
    return CategoryRows::nameOrSubtitleStyle(index == 0 ? 0 : 1, fontStyle_);
}

// Shows the price followed by the arrow, or the arrow alone when the cost is 0. The right side is
// cleared first, so a price from an earlier call can't remain.
void TableBlockCreateCustom::setCoinCost(unsigned cost) {
    clearObjectsInContainer(StyleType::ContainerRight);
    if (cost > 0) {
        StyleType::FontStyle style = shadowed(font(Styles::kBold, 16, Color3B{0, 0, 0}),
                                              Color3B{255, 255, 255}, Point(0, 1));
        updateObjectInContainerAtIndex(
            CategoryRows::priceWithCoin(static_cast<int>(cost), style, 8),
            StyleType::ContainerRight, 0);
    }
    // The arrow goes in at the next free index, which is the current number of objects: 1 after a
    // price, 0 without one.
    updateObjectInContainerAtIndex(
        frameSprite(CategoryRows::kArrow), StyleType::ContainerRight,
        static_cast<unsigned>(getRelativeContainersObjectsArray(StyleType::ContainerRight).size()));
}

// --- the category store's row ---

TableBlockCategoryAll* TableBlockCategoryAll::blockWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBlockCategoryAll>(
        [&](TableBlockCategoryAll& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockCategoryAll::initWithReuseIdentifier(const std::string& id) {
    if (!initWithReuseIdentifierAndStyle(id, CategoryRows::itemStyle())) return false;
    setVerticalTextPadding(4);
    return true;
}

StyleType::RelativeContainerStyle TableBlockCategoryAll::getRelativeContainerStyle(int p) const {
    return CategoryRows::standardContainerStyle(p);
}

// Builds the left side as a column: a row with the optional lock and the name, then the subtitle
// if there is one. It reads subtitle_, so the setters must set that before calling here.
void TableBlockCategoryAll::showName(const std::string& name, bool lock) {
    RelativeMenuContainer* column = RelativeMenuContainer::create();
    RelativeMenuContainer* top = RelativeMenuContainer::create();
    if (lock) {
        if (stage::Sprite* icon =
                stage::Sprite::createWithSpriteFrameName("category_icon_lock.png")) {
            icon->setAnchorPoint(Point(0, 0.5f));
            top->addChild(icon);
        }
    }
    if (StyledLabelTTF* label = StyledLabelTTF::labelWithString(name, CategoryRows::nameStyle())) {
        label->setAnchorPoint(Point(0, 0.5f));
        top->addChild(label);
    }
    // Layout runs after the children are added, inner row before outer column, because the column
    // needs the finished size of the row.
    top->layOutInRow(8);
    top->setAnchorPoint(Point(0, 0.5f));
    column->addChild(top);
    if (!subtitle_.empty()) {
        if (StyledLabelTTF* sub =
                StyledLabelTTF::labelWithString(subtitle_, CategoryRows::subtitleStyle())) {
            sub->setAnchorPoint(Point(0, 0.5f));
            column->addChild(sub);
        }
    }
    column->layOutInColumn(2);
    updateObjectInContainer(column, StyleType::ContainerLeft);
}

// Puts the "new" badge in the row's corner. The old badge goes first, even if the category turns
// out not to be new. A badge needs the new flag, a text for the language and the picture; lacking
// one of them, the row has none. The category must not be null.
void TableBlockCategoryAll::showNewBadge(Category* category, const std::string& language) {
    removeTagged(this, kNewBadgeTag);
    if (!category->isNew()) return;
    const std::string until = category->locForNewUntilTextDict(language);
    if (until.empty()) return;
    stage::Sprite* badge = stage::Sprite::createWithSpriteFrameName("lobby_item_med_new.png");
    if (!badge) return;
    const Size size = badge->getContentSize();
    badge->setPosition(size.width / 2 - 2, size.height / 2);
    StyleType::FontStyle style = fitted(font(Styles::kNarrow, 8, Color3B{255, 255, 255}), 14, 100);
    style.hAlignment = StyleType::kAlignCenter;
    if (StyledLabelTTF* text = StyledLabelTTF::labelWithString(until, style)) {
        // The text is placed by shares of the picture's size: on a badge 100 by 50 it sits at
        // 95.5, 40. It is a child of the badge, so it moves and goes with it.
        text->setPosition(0.955f * size.width, 0.8f * size.height);
        text->setRotation(45);
        badge->addChild(text);
    }
    // The high z order puts the badge above the promo background, which is added at 1.
    addChild(badge, 99, kNewBadgeTag);
}

// Works out the category's state and shows it. Ownership is tested first, then a price in coins,
// then prizes that can unlock it. The result lands in price_, subtitle_ and isCategorySelectable_,
// from which the right side and the name are drawn at the end.
void TableBlockCategoryAll::setCategory(Category* category) {
    // Starts unselectable, which is how an owned category and a null one stay.
    isCategorySelectable_ = false;
    // A category row must not keep a package's code: handleCategorySelected falls back to it when
    // the category isn't found and would offer the wrong thing.
    categoryItemCode_.clear();
    removeTagged(this, CategoryRows::kPromoBackgroundTag);
    removeTagged(this, kNewBadgeTag);
    subtitle_.clear();
    // -1 stands for no price, since 0 is a valid one.
    price_ = -1;
    masteryPercent_ = 0;
    clearObjectsInContainer(StyleType::ContainerRight);
    if (!category) {
        categoryCode_.clear();
        state_ = StateLocked;
        clearObjectsInContainer(StyleType::ContainerLeft);
        return;
    }
    categoryCode_ = category->getCode();
    const std::string language = TOVIBridgeCpp::getCurrUILanguageID();
    const bool owned = TOVIBridgeCpp::isGoodInInventory(categoryCode_);
    const bool tutorial = GameController::sharedGame()->getInTutorial();

    if (owned) {
        state_ = StateOwned;
        // A public category gets no "unlocked" subtitle. A promo message further down replaces the
        // subtitle either way.
        if (!category->isPublicCategory()) subtitle_ = localized("CategoryUnlocked");
        masteryPercent_ =
            static_cast<float>(MasteryController::sharedManager()->getXPPercentCompleteForCatID(
                category->getCategoryID()));
        Node* bar = nullptr;
        if (!tutorial && category->isPromo() && category->areAssetsAvailableForCustomCategory()) {
            bar = CategoryRows::masteryBar(masteryPercent_, category->getPromoFillImg(),
                                           category->getPromoFillBGImg());
            const std::string message = category->getPromoSubMsg(language);
            if (!message.empty()) subtitle_ = message;
            if (stage::Sprite* background = category->getPromoBGImg()) {
                const Size size = background->getContentSize();
                background->setPosition(size.width / 2 - 2, size.height / 2);
                addChild(background, 1, CategoryRows::kPromoBackgroundTag);
            }
            stage::Sprite* centre = category->getPromoCenterImg();
            updateObjectInContainer(centre ? static_cast<Node*>(centre) : Node::create(),
                                    StyleType::ContainerCentre);
        } else {
            bar = CategoryRows::masteryBar(masteryPercent_);
            updateObjectInContainer(Node::create(), StyleType::ContainerCentre);
        }
        // An owned row ends with the bar and has no arrow, in keeping with not being selectable.
        updateObjectInContainer(bar, StyleType::ContainerRight);
    } else {
        // Assumed selectable at first; the branches below take that back when there is neither an
        // item to buy nor enough prizes.
        isCategorySelectable_ = true;
        updateObjectInContainer(Node::create(), StyleType::ContainerCentre);
        CategoryItemManager* items = CategoryItemManager::sharedManager();
        CategoryItem* item = items->getCategoryItemByCategoryCode(categoryCode_);
        stage::String* prerequisite = category->getMasteryCategoryCode();
        // A category tied to mastering another one can still be bought if an item exists for it;
        // without an item it can't be selected. The subtitle names the other category in both
        // cases, provided that category is found.
        if (prerequisite && !prerequisite->getString().empty()) {
            if (item) {
                price_ = item->getCost();
            } else {
                isCategorySelectable_ = false;
            }
            if (Category* master =
                    CategoryManager::sharedManager()->getCategory(prerequisite->getString())) {
                // A host text used as a format.
                subtitle_ =
                    TextFormat::format(localized("MasterXToUnlock"), {master->locFor(language)});
            }
        } else if (item) {
            price_ = item->getCost();
        } else {
            // No price and no prerequisite leaves prizes as the way in. The first array holds the
            // prizes that could unlock the category, the second those the player would use up.
            stage::Array* prizes =
                PrizeManager::sharedManager()->getPrizesThatCanUnlockCategory(categoryCode_);
            stage::Array* toConsume = TOVIBridgeCpp::getPrizesToConsume(categoryCode_);
            const bool havePrizes = prizes && prizes->count() > 0;
            // The number of prizes to use up must be strictly above kPrizesToUnlock, and a null
            // array counts as not enough.
            if (havePrizes && toConsume && toConsume->count() > kPrizesToUnlock) {
                state_ = StateUnlockable;
            } else {
                isCategorySelectable_ = false;
                if (havePrizes) {
                    // The subtitle names the first prize that would help; if that entry isn't a
                    // prize, the name is left empty. With no such prizes at all the subtitle stays
                    // empty.
                    auto* first = dynamic_cast<Prize*>(prizes->objectAtIndex(0));
                    subtitle_ = TextFormat::format(localized("CategoryCollectMorePrizes"),
                                                   {first ? first->locFor(language) : ""});
                }
            }
        }
        // A cost of 0 is still a price: the row shows 0 with the coin and an arrow, and a tap goes
        // to the purchase dialog.
        if (price_ >= 0) {
            state_ = StatePriced;
            StyleType::FontStyle style = shadowed(font(Styles::kBold, 16, Color3B{0, 0, 0}),
                                                  Color3B{255, 255, 255}, Point(0, 1));
            updateObjectInContainerAtIndex(CategoryRows::priceWithCoin(price_, style, 8),
                                           StyleType::ContainerRight, 0);
            updateObjectInContainerAtIndex(frameSprite(CategoryRows::kArrow),
                                           StyleType::ContainerRight, 1);
        } else if (state_ == StateUnlockable) {
            StyleType::FontStyle style = shadowed(font(Styles::kBold, 16, Color3B{48, 170, 48}),
                                                  Color3B{100, 100, 100}, Point(0, 1));
            // Takes the place of the price. A tap on such a row finds no item, so
            // handleCategorySelected unlocks the category with prizes without asking.
            if (StyledLabelTTF* unlock =
                    StyledLabelTTF::labelWithString(localized("Unlock"), style)) {
                unlock->setAnchorPoint(Point(0, 0.5f));
                updateObjectInContainerAtIndex(unlock, StyleType::ContainerRight, 0);
            }
            updateObjectInContainerAtIndex(frameSprite(CategoryRows::kArrow),
                                           StyleType::ContainerRight, 1);
        } else {
            state_ = StateLocked;
        }
    }
    showNewBadge(category, language);
    const std::string name =
        category->isPromo() && !category->getShowName() ? " " : category->locFor(language);
    // The lock appears on rows that are neither owned nor priced, which includes those ready to be
    // unlocked with prizes.
    showName(name, !owned && price_ < 0);
    postContentSizeUpdate();
}

// Shows a package: name and description on the left, price button on the right. No ownership is
// looked up, as a package is simply offered for its cost.
void TableBlockCategoryAll::setCategoryItem(CategoryItem* item) {
    removeTagged(this, CategoryRows::kPromoBackgroundTag);
    removeTagged(this, kNewBadgeTag);
    // The category code must be empty here, because handleCategorySelected tests it first; one
    // left by an earlier use of the row would be taken instead of the package.
    categoryCode_.clear();
    clearObjectsInContainer(StyleType::ContainerRight);
    updateObjectInContainer(Node::create(), StyleType::ContainerCentre);
    // With no item the row is emptied and made unselectable, and both codes are blank, so a tap
    // leads nowhere.
    if (!item) {
        categoryItemCode_.clear();
        price_ = -1;
        isCategorySelectable_ = false;
        clearObjectsInContainer(StyleType::ContainerLeft);
        return;
    }
    state_ = StatePackage;
    categoryItemCode_ = item->getCode();
    price_ = item->getCost();
    // Set before showName, which builds the subtitle line from it.
    subtitle_ = item->getDescription();
    // A package's only use is to be bought.
    isCategorySelectable_ = true;
    showName(item->getName(), false);
    StyleType::FontStyle style =
        shadowed(font(Styles::kBold, 18, Color3B{255, 255, 255}), Color3B{0, 0, 0}, Point(0, -1));
    // The price node is made once and used in one of two ways: as the face of the button, or by
    // itself on the right side when the button can't be made.
    Node* price = CategoryRows::priceWithCoin(price_, style, 15);
    stage::Scale9Sprite* background =
        stage::Scale9Sprite::createWithSpriteFrameName("category_button_green_up.png");
    ReflectionControlButton* button =
        background ? ReflectionControlButton::create(price, background) : nullptr;
    if (button) {
        if (stage::Scale9Sprite* down =
                stage::Scale9Sprite::createWithSpriteFrameName("category_button_green_down.png"))
            button->setBackgroundSpriteForState(down, stage::kControlStateHighlighted);
        // The picture neither resizes to the price nor grows on a press.
        button->setAdjustBackgroundImage(false);
        button->setZoomOnTouchDown(false);
        button->setTouchPriority(TouchPriority::CategoryPriceButton);
        // The row takes the tap and asks for the purchase.
        button->setTouchEnabled(false);
        // Anchored at its right middle, matching the right container, which is anchored at its
        // right edge too.
        button->setAnchorPoint(Point(1, 0.5f));
        updateObjectInContainer(button, StyleType::ContainerRight);
    } else {
        updateObjectInContainer(price, StyleType::ContainerRight);
    }
    postContentSizeUpdate();
}
