#pragma once

#include <string>

#include "base/Array.h"
#include "core/Layer.h"
#include "screens/MenuListController.h"

// The gifts that can be sent to the current opponent, for coins.
class GiftingTableLayerController : public MenuListController {
public:
    static constexpr int kSelectSound = 40;
    static constexpr float kBottomMargin = 40;

    static GiftingTableLayerController* controller();
    bool init() override;

    void buildList();
    void updateTable(float dt = 0);
    // Built again from the catalogue and reloaded.
    void updateTableWithNewArray(stage::Ref* object);
    // Sends the gift to the current opponent.
    void buyItem(const std::string& code);

    // The gift items (the name is the list's, not the prizes').
    virtual stage::Array* getPrizeArray() const { return gifts_.get(); }
    virtual void setPrizeArray(stage::Array* gifts) { gifts_ = gifts; }

    float heightForRow(TableLayer* table, unsigned section, unsigned row) override;
    unsigned numberOfRowsInSection(TableLayer* table, unsigned section) override;
    unsigned numberOfSections(TableLayer* table) override;
    TableContent* blockForRow(TableLayer* table, unsigned section, unsigned row) override;
    float marginForPath(TableLayer* table, unsigned section, BoxEdgePosition edge) override;
    void didSelectRow(TableLayer* table, unsigned section, unsigned row,
                      const stage::Point& point) override;

    GiftingTableLayerController() = default;

private:
    unsigned giftCount() const { return gifts_ ? static_cast<unsigned>(gifts_->count()) : 0; }

    stage::RefPtr<stage::Array> gifts_;
};

// The gifting menu over the game's summary. It and its list take touches
// above the summary (which claims every touch) and below the currency
// bar's "+".
class GiftingMenuLayer : public stage::Layer {
public:
    static constexpr int kTableTag = 7;
    static constexpr float kShortScreenBackgroundDrop = 76;

    static GiftingMenuLayer* node();
    bool init() override;

    void populateGifts();
    void dismissTableController();

    virtual GiftingTableLayerController* getTableController() const { return controller_.get(); }
    virtual void setTableController(GiftingTableLayerController* c) { controller_ = c; }

    void onEnter() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    GiftingMenuLayer() = default;

private:
    stage::RefPtr<GiftingTableLayerController> controller_;
};
