#pragma once

#include <string>

#include "core/Sprite.h"
#include "ui/TableBlockStyled.h"

class Category;
class TableLayer;

// The list rows of the category menus.
namespace CategoryRows {

constexpr int kPromoBackgroundTag = 34235;
constexpr const char* kArrow = "lobby_arrow_gray.png";
constexpr const char* kMasteryFill = "category_mastery_fill.png";
constexpr const char* kMasteryBackground = "category_mastery_bg.png";

// A left-aligned font.
StyleType::FontStyle font(const char* face, float size, stage::Color3B colour);
// The style fitted into a box of w x h points.
StyleType::FontStyle fitted(StyleType::FontStyle style, float w, float h);
StyleType::FontStyle shadowed(StyleType::FontStyle style, stage::Color3B colour,
                              stage::Point offset);

// White rows on the item picture, greyed while pressed.
StyleType::CellStyle itemStyle();
// Anchor, position and spacing of a list row's containers: the left one
// anchored at its left middle, the centre one as given, the right one
// anchored at its right middle near the row's right edge.
StyleType::RelativeContainerStyle containerStyle(stage::Point leftAt, float leftSpacing,
                                                 stage::Point centreAnchor, stage::Point centreAt,
                                                 float centreSpacing, int position);
// The three containers of a category row.
StyleType::RelativeContainerStyle standardContainerStyle(int position);
// A price in coins: the number with the coin on its left, anchored at its
// left middle.
stage::Node* priceWithCoin(int cost, const StyleType::FontStyle& font, float coinSpacing);
// The mastery bar: `fill` over `background`, filled left to right to
// `percent`. Either picture missing gives the standard one.
stage::Node* masteryBar(float percent, stage::Sprite* fill = nullptr,
                        stage::Node* background = nullptr);
// The bold 16 black name line and the narrow 12 grey subtitle line.
StyleType::FontStyle nameStyle();
StyleType::FontStyle subtitleStyle();
// Line 0 of a row in the name style, line 1 in the subtitle style, others in
// `beyond`.
const StyleType::FontStyle& nameOrSubtitleStyle(unsigned index, const StyleType::FontStyle& beyond);

// The press highlight of a row, run on its picture (else the row itself):
// lit the table controller's highlight delay after touch-down unless stopped.
void highlightAfterDelay(TableLayer* table, unsigned section, unsigned row);
// Stops a pending highlight; answers the row, or none when it is not built.
TableBlock* stopHighlight(TableLayer* table, unsigned section, unsigned row);

}  // namespace CategoryRows

// A category to choose: its name, the player's mastery of it, the arrow.
class TableBlockCategory : public TableBlockStyled {
public:
    static TableBlockCategory* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    void setText(const std::string& text) { updateTextAtIndex(text, 0); }
    // Name in the game's language (a blank for a promotion hiding it), the
    // mastery bar, the promotion's art when it is there.
    void setCategory(Category* category);
    void setNode(stage::Node* node) { updateObjectInContainer(node, StyleType::ContainerCentre); }
    // The mastery shown, for tests and logs.
    float getMasteryPercent() const { return masteryPercent_; }

    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;
    const StyleType::FontStyle& getTextFontStyle(unsigned index) const override;

    TableBlockCategory() = default;

private:
    float masteryPercent_ = 0;
};

// The swap button under the menu: its text and price.
class TableBlockCategoryShuffle : public TableBlockStyled {
public:
    static TableBlockCategoryShuffle* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    void setText(const std::string& text) { updateTextAtIndex(text, 0); }
    // A negative cost shows no price (nothing to buy).
    void setCost(int cost);
    int getCost() const { return cost_; }

    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;

    TableBlockCategoryShuffle() = default;

private:
    int cost_ = -1;
};

// The row that leads to the category store: a centred text, how many are
// unlocked, the arrow.
class TableBlockUnlockCategory : public TableBlockStyled {
public:
    static TableBlockUnlockCategory* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    void setText(const std::string& text) { updateTextAtIndex(text, 0); }
    void setSubtitle(const std::string& text) { updateTextAtIndex(text, 1); }
    void setNode(stage::Node* node) { updateObjectInContainer(node, StyleType::ContainerCentre); }
    int getTextContainerPosition() const override { return StyleType::ContainerCentre; }

    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;
    const StyleType::FontStyle& getTextFontStyle(unsigned index) const override;

    TableBlockUnlockCategory() = default;
};

// The row that starts a custom-phrase game.
class TableBlockCreateCustom : public TableBlockStyled {
public:
    static TableBlockCreateCustom* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    void setText(const std::string& text) { updateTextAtIndex(text, 0); }
    void setSubtitle(const std::string& text) { updateTextAtIndex(text, 1); }
    // 0: the arrow alone; otherwise the price with coin and the arrow.
    void setCoinCost(unsigned cost);

    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;
    const StyleType::FontStyle& getTextFontStyle(unsigned index) const override;

    TableBlockCreateCustom() = default;
};

class CategoryItem;

// A category in the category store: owned (its mastery), for sale (its
// price), unlockable with prizes, or locked; or a package of categories.
class TableBlockCategoryAll : public TableBlockStyled {
public:
    static constexpr int kNewBadgeTag = 34236;
    // Prizes to consume needed, beyond this many, to unlock with prizes.
    static constexpr int kPrizesToUnlock = 4;
    // What the row offers.
    enum State : int { StateOwned, StatePriced, StateUnlockable, StateLocked, StatePackage };

    static TableBlockCategoryAll* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    void setCategory(Category* category);
    // A package: its name and description on the left, its price on the right.
    void setCategoryItem(CategoryItem* item);

    virtual const std::string& getCategoryCode() const { return categoryCode_; }
    virtual void setCategoryCode(const std::string& code) { categoryCode_ = code; }
    virtual const std::string& getCategoryItemCode() const { return categoryItemCode_; }
    virtual void setCategoryItemCode(const std::string& code) { categoryItemCode_ = code; }
    virtual bool getIsCategorySelectable() const { return isCategorySelectable_; }
    virtual void setIsCategorySelectable(bool on) { isCategorySelectable_ = on; }
    State getState() const { return state_; }
    // The price shown; -1 for none.
    int getPrice() const { return price_; }
    const std::string& getSubtitle() const { return subtitle_; }
    // The mastery shown on an owned row.
    float getMasteryPercent() const { return masteryPercent_; }

    int getTextContainerPosition() const override { return -1; }
    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;

    TableBlockCategoryAll() = default;

private:
    // The left column: a lock when asked, the name, the subtitle under it.
    void showName(const std::string& name, bool lock);
    void showNewBadge(Category* category, const std::string& language);

    std::string categoryCode_;
    std::string categoryItemCode_;
    bool isCategorySelectable_ = false;
    State state_ = StateLocked;
    int price_ = -1;
    std::string subtitle_;
    float masteryPercent_ = 0;
};
