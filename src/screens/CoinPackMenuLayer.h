#pragma once

#include <string>

#include "base/Array.h"
#include "core/Layer.h"
#include "screens/MenuListController.h"

class CoinPackItem;

// The coin packs the host sells; a chosen one is bought by the host's store.
class CoinPackTableLayerController : public MenuListController {
public:
    // Above any real coins-per-price ratio: no pack has set the base yet.
    static constexpr double kNoBase = 32767.0;
    // The largest bonus shown, in per cent.
    static constexpr double kMaxBonusPercent = 100000.0;

    static CoinPackTableLayerController* controller();
    bool init() override;

    void buildList();
    // The base is the worst coins-per-price ratio of the packs that have one.
    void updateBaseCoinToCostRatio();
    void updateTable(float dt = 0);
    // The per cent more coins per unit of price than the base; 0 for none.
    int bonusPercent(CoinPackItem* pack) const;
    // "GetXFree" with the bonus, or empty.
    std::string subtitleFor(CoinPackItem* pack) const;

    virtual stage::Array* getCoinPackArray() const { return packs_.get(); }
    virtual void setCoinPackArray(stage::Array* packs) { packs_ = packs; }
    double getBaseRatio() const { return baseRatio_; }

    float heightForRow(TableLayer* table, unsigned section, unsigned row) override;
    unsigned numberOfRowsInSection(TableLayer* table, unsigned section) override;
    unsigned numberOfSections(TableLayer* table) override;
    TableContent* blockForRow(TableLayer* table, unsigned section, unsigned row) override;
    float marginForPath(TableLayer* table, unsigned section, BoxEdgePosition edge) override;
    void didSelectRow(TableLayer* table, unsigned section, unsigned row,
                      const stage::Point& point) override;

    CoinPackTableLayerController() = default;

private:
    unsigned packCount() const { return packs_ ? static_cast<unsigned>(packs_->count()) : 0; }

    stage::RefPtr<stage::Array> packs_;
    double baseRatio_ = kNoBase;
};

// The Coins tab.
class CoinPackMenuLayer : public stage::Layer {
public:
    static constexpr int kTableTag = 7;

    static CoinPackMenuLayer* node(bool unused = false);
    using stage::Layer::init;
    virtual bool init(bool unused);

    void populateCoinPacks();
    // The store closes the tab: the list goes.
    void dismissTableController();

    virtual CoinPackTableLayerController* getTableController() const { return controller_.get(); }
    virtual void setTableController(CoinPackTableLayerController* c) { controller_ = c; }

    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    CoinPackMenuLayer() = default;

private:
    stage::RefPtr<CoinPackTableLayerController> controller_;
};
