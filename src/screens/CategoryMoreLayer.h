#pragma once

#include <string>

#include "base/Array.h"
#include "core/Layer.h"
#include "screens/MenuListController.h"

class Category;
class CategoryItem;
class TableBlockCategoryAll;

// Where the category store is shown.
enum SceneTypeForCategory : int {
    SceneTypeForCategoryGameScene = 0,  // an overlay over the game, with a Cancel row
    SceneTypeForCategoryStoreTab = 1,   // the store scene's Categories tab
};

// Every category with its state, then the category packages on offer.
class CategoryMoreTableLayerController : public MenuListController {
public:
    static constexpr int kUnlockSound = 69;
    static constexpr const char* kRefreshNotification = "REFRESH_CATEGORY_ALL_MENU";

    static CategoryMoreTableLayerController* controller(int type);
    ~CategoryMoreTableLayerController() override;
    using TableLayerController::init;
    virtual bool init(int type);

    void buildList();
    void updateTable(float dt = 0);
    // The store scene's rebuild; only while that scene runs.
    void updateTableWithNewArray(stage::Ref* object);
    void handleCategorySelected(TableBlockCategoryAll* block, unsigned row);
    // Bought from the overlay: the categories with phrases left join the menu.
    void buyCategoryFromGameScene(CategoryItem* item);
    // Bought from the store's Categories tab: the tab is shown again.
    void buyCategoryFromPrizeScene(CategoryItem* item);

    virtual int getCatType() const { return catType_; }
    virtual void setCatType(int type) { catType_ = type; }
    stage::Array* getCategories() const { return categories_.get(); }
    void setCategories(stage::Array* categories) { categories_ = categories; }
    stage::Array* getPackages() const { return packages_.get(); }
    void setPackages(stage::Array* packages) { packages_ = packages; }

    float heightForRow(TableLayer* table, unsigned section, unsigned row) override;
    unsigned numberOfRowsInSection(TableLayer* table, unsigned section) override;
    unsigned numberOfSections(TableLayer* table) override;
    TableContent* blockForRow(TableLayer* table, unsigned section, unsigned row) override;
    float marginForPath(TableLayer* table, unsigned section, BoxEdgePosition edge) override;
    void didSelectRow(TableLayer* table, unsigned section, unsigned row,
                      const stage::Point& point) override;

    CategoryMoreTableLayerController() = default;

private:
    bool litOnPress(unsigned section, unsigned row) const override;
    bool overlay() const { return catType_ == SceneTypeForCategoryGameScene; }
    unsigned categoryCount() const;
    unsigned packageCount() const;
    void showOutOfCoins();
    // The store tab's side of a chosen row (the store scene's dialogs).
    void handleStoreTabSelection(Category* category, CategoryItem* item);

    int catType_ = SceneTypeForCategoryGameScene;
    stage::RefPtr<stage::Array> categories_;
    stage::RefPtr<stage::Array> packages_;
};

// The category store.
class CategoryMoreLayer : public stage::Layer {
public:
    static CategoryMoreLayer* node(int type);
    using stage::Layer::init;
    virtual bool init(int type);

    virtual CategoryMoreTableLayerController* getTableController() const {
        return controller_.get();
    }
    virtual void setTableController(CategoryMoreTableLayerController* c) { controller_ = c; }

    CategoryMoreLayer() = default;

private:
    stage::RefPtr<CategoryMoreTableLayerController> controller_;
};
