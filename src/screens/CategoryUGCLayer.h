#pragma once

#include <string>

#include "base/Array.h"
#include "core/Layer.h"
#include "screens/MenuListController.h"
#include "ui/TableBlockStyled.h"

class UGCHintItem;

// A ready-made hint for a custom phrase: its text in the game's language,
// its price and the arrow.
class TableBlockCategoryUGC : public TableBlockStyled {
public:
    static constexpr float kMaxHintWidth = 215;

    static TableBlockCategoryUGC* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;
    ~TableBlockCategoryUGC() override;

    void setUGCHintItem(UGCHintItem* item);
    UGCHintItem* getUGCHintItem() const { return item_; }

    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;
    const StyleType::FontStyle& getTextFontStyle(unsigned index) const override;

    TableBlockCategoryUGC() = default;

private:
    UGCHintItem* item_ = nullptr;  // retained
};

// The custom-phrase list: a header, the write-your-own row with the custom
// hint's price, three ready-made hints, the paid swap of the hints, Cancel.
class CategoryUGCTableLayerController : public MenuListController {
public:
    static constexpr unsigned kListSection = 0;
    static constexpr unsigned kSwapSection = 1;
    static constexpr unsigned kCancelSection = 2;
    static constexpr unsigned kWriteOwnRow = 1;
    static constexpr unsigned kFirstHintRow = 2;
    static constexpr int kHints = 3;
    static constexpr int kSwapSound = 66;
    static constexpr int kCancelSound = 41;

    static CategoryUGCTableLayerController* controller();
    bool init() override;

    // Three hints drawn from the catalogue.
    void buildList();
    void updateTable(float dt = 0);

    stage::Array* getHints() const { return hints_.get(); }
    void setHints(stage::Array* hints) { hints_ = hints; }

    float heightForRow(TableLayer* table, unsigned section, unsigned row) override;
    unsigned numberOfRowsInSection(TableLayer* table, unsigned section) override;
    unsigned numberOfSections(TableLayer* table) override;
    TableContent* blockForRow(TableLayer* table, unsigned section, unsigned row) override;
    float marginForPath(TableLayer* table, unsigned section, BoxEdgePosition edge) override;
    void willSelectRow(TableLayer* table, unsigned section, unsigned row,
                       const stage::Point& point) override;
    void didSelectRow(TableLayer* table, unsigned section, unsigned row,
                      const stage::Point& point) override;

    CategoryUGCTableLayerController() = default;

private:
    bool litOnPress(unsigned section, unsigned row) const override;
    unsigned hintCount() const;
    void swapHints();
    void showOutOfCoins(const char* messageKey);
    // After a purchase went through: the creator, while the menu is up.
    void enterCreator(int hintId);

    stage::RefPtr<stage::Array> hints_;
};

// The custom-phrase list over the game.
class CategoryUGCLayer : public stage::Layer {
public:
    static CategoryUGCLayer* node();
    bool init() override;

    CategoryUGCTableLayerController* getTableController() const { return controller_.get(); }
    void setTableController(CategoryUGCTableLayerController* c) { controller_ = c; }

    CategoryUGCLayer() = default;

private:
    stage::RefPtr<CategoryUGCTableLayerController> controller_;
};
