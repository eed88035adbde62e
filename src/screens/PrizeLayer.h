/*
 * Declares the store's prize list and the tab layer that shows it. The controller keeps the
 * ordered prizes and answers the table's questions about them, while the layer owns the controller
 * and takes the touches the list leaves.
 */
#pragma once

#include <string>

#include "base/Array.h"
#include "core/Layer.h"
#include "screens/MenuListController.h"

class Prize;

// Every prize with how many the player holds and its price; unlockers first.
class PrizeTableLayerController : public MenuListController {
public:
    // init listens under this exact text, so whoever announces changed prizes has to post the same
    // one.
    static constexpr const char* kPrizesNotification = "UPDATE_PLAYER_PRIZES_NOTIFICATION";
    static constexpr const char* kRowFrame = "lobby_item_lrg_mid.png";
    // Prizes that unlock nothing count as complete.
    static constexpr int kHeldWhenComplete = 5;

    static PrizeTableLayerController* controller();
    ~PrizeTableLayerController() override;
    bool init() override;

    // Replaces the array only; call updateTable to make the table show it.
    void buildList();
    void updateTable(float dt = 0);
    // The host's prizes changed: rebuilt, only while the store runs.
    void updateTableWithNewArray(stage::Ref* object);
    void buyPrizeItem(const std::string& itemCode);
    void showInsufficientCoinsPopup();

    virtual stage::Array* getPrizeArray() const { return prizes_.get(); }
    // The array should hold nothing but Prize objects, as buildList ensures, because blockForRow
    // uses each entry as one. It does not reload the table.
    virtual void setPrizeArray(stage::Array* prizes) { prizes_ = prizes; }
    unsigned getRowHeight() const { return rowHeight_; }

    float heightForRow(TableLayer* table, unsigned section, unsigned row) override;
    unsigned numberOfRowsInSection(TableLayer* table, unsigned section) override;
    unsigned numberOfSections(TableLayer* table) override;
    TableContent* blockForRow(TableLayer* table, unsigned section, unsigned row) override;
    float marginForPath(TableLayer* table, unsigned section, BoxEdgePosition edge) override;
    void didSelectRow(TableLayer* table, unsigned section, unsigned row,
                      const stage::Point& point) override;

    PrizeTableLayerController() = default;

private:
    // Without an array this is 0, which leaves the header as the only row.
    unsigned prizeCount() const { return prizes_ ? static_cast<unsigned>(prizes_->count()) : 0; }

    stage::RefPtr<stage::Array> prizes_;
    // In whole points, read from kRowFrame's height in init; the header row does not use it.
    unsigned rowHeight_ = 0;
};

// The Prizes tab: the prize list over a layer that takes every touch.
class PrizeLayer : public stage::Layer {
public:
    static PrizeLayer* node();
    bool init() override;

    virtual PrizeTableLayerController* getTableController() const { return controller_.get(); }
    virtual void setTableController(PrizeTableLayerController* c) { controller_ = c; }

    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    PrizeLayer() = default;

private:
    // The layer's own reference keeps the controller there for as long as the table may ask it for
    // rows.
    stage::RefPtr<PrizeTableLayerController> controller_;
};
