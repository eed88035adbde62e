#pragma once

#include <string>

#include "base/Array.h"
#include "core/Layer.h"
#include "screens/MenuListController.h"

class Category;
class TableBlock;

// The list of the round's category choice: a header, in the first round the
// custom-phrase row, the offered categories, the row to the category store,
// and below them the swap button. In the tutorial: five fixed categories, of
// which the last two are shown pressed and cannot be chosen.
class CategorySelectTableLayerController : public MenuListController {
public:
    static constexpr unsigned kListSection = 0;
    static constexpr unsigned kSwapSection = 1;
    static constexpr int kOffered = 3;
    static constexpr int kTutorialCategories = 5;
    static constexpr int kTutorialInert = 2;
    static constexpr int kChooseSound = 45;
    static constexpr int kRowSound = 40;
    static constexpr int kSwapSound = 66;

    static CategorySelectTableLayerController* controller();
    bool init() override;

    // Fresh categories: three offered ones, or the tutorial's.
    void buildList();
    void updateTable(float dt = 0);
    // The category a row shows; none for a row that shows none.
    Category* getCategoryByRow(unsigned row);
    bool isCategoryRow(unsigned row);
    // Whether this is the first round's menu (with the custom-phrase row).
    bool isFirstRound() const;

    virtual stage::Array* getCategoryArray() const { return categoryArray_.get(); }
    virtual void setCategoryArray(stage::Array* categories) { categoryArray_ = categories; }

    float heightForRow(TableLayer* table, unsigned section, unsigned row) override;
    unsigned numberOfRowsInSection(TableLayer* table, unsigned section) override;
    unsigned numberOfSections(TableLayer* table) override;
    TableContent* blockForRow(TableLayer* table, unsigned section, unsigned row) override;
    float marginForPath(TableLayer* table, unsigned section, BoxEdgePosition edge) override;
    void didSelectRow(TableLayer* table, unsigned section, unsigned row,
                      const stage::Point& point) override;

    CategorySelectTableLayerController() = default;

private:
    bool litOnPress(unsigned section, unsigned row) const override;
    bool staysLit(unsigned section, unsigned row) const override {
        return isInertRow(section, row);
    }
    unsigned count() const;
    // A tutorial row that stays pressed and takes no choice.
    bool isInertRow(unsigned section, unsigned row) const;
    void swapCategories();
    TableContent* categoryRow(TableLayer* table, unsigned row);

    stage::RefPtr<stage::Array> categoryArray_;
};

// The category menu over the board.
class CategorySelectLayer : public stage::Layer {
public:
    static CategorySelectLayer* node();
    bool init() override;

    CategorySelectTableLayerController* getTableController() const { return controller_.get(); }

    CategorySelectLayer() = default;

private:
    stage::RefPtr<CategorySelectTableLayerController> controller_;
};
