/*
 * Supplies default answers to everything a table asks, so a derived class overrides only what
 * differs. The controller retains its table, while the table's pointer back to its delegate is not
 * retained; the destructor therefore has to clear it. Setup runs through init or initWithSize
 * after construction, so the table gets a fully built delegate and its calls reach the derived
 * overrides.
 */
#pragma once

#include "base/Ref.h"
#include "ui/TableLayer.h"

// The data source and delegate of one table, which it owns. Screens derive
// their own; the answers here are a placeholder list (3 sections of 5 rows).
class TableLayerController : public stage::Ref, public TableLayerProtocol {
public:
    // The highlight of a pressed row waits this long, so a quick tap shows none.
    static constexpr float kHighlightDelay = 0.1f;
    // Marks the pending highlight on a row's block so that it can be stopped later. Another action
    // on the block with this tag could be stopped in its place.
    static constexpr int kHighlightActionTag = 9999;
    static constexpr float kRefreshSeconds = 4;
    static constexpr float kScrollBarWidth = 10;

    static TableLayerController* create();
    ~TableLayerController() override;
    // Passes the director's window size to initWithSize, with refreshing off.
    virtual bool init();
    virtual bool initWithSize(const stage::Size& size, bool refreshable);

    float widthForScrollBar() override { return kScrollBarWidth; }
    RefreshBlock* refreshBlock() override { return nullptr; }
    float heightForRefreshArea() override;
    void refreshRequest(ScrollableLayer* layer) override;

    float heightForRow(TableLayer* table, unsigned section, unsigned row) override;
    unsigned numberOfRowsInSection(TableLayer* table, unsigned section) override;
    unsigned numberOfSections(TableLayer* table) override;
    TableContent* blockForRow(TableLayer* table, unsigned section, unsigned row) override;
    TableContent* borderForPath(TableLayer* table, unsigned section, unsigned row,
                                BoxEdgePosition edge) override;
    float heightForHorizontalBorder(TableLayer* table, unsigned section, unsigned row,
                                    BoxEdgePosition edge) override;
    float widthForSideBorder(TableLayer* table, BoxEdgePosition edge) override;
    float sideMargin(TableLayer* table, BoxEdgePosition edge) override;
    float marginForPath(TableLayer* table, unsigned section, BoxEdgePosition edge) override;
    void willSelectRow(TableLayer* table, unsigned section, unsigned row,
                       const stage::Point& point) override;
    void selectRowCanceled(TableLayer* table, unsigned section, unsigned row,
                           const stage::Point& point) override;
    void didSelectRow(TableLayer* table, unsigned section, unsigned row,
                      const stage::Point& point) override;
    void didSwipeRow(TableLayer* table, unsigned section, unsigned row,
                     const stage::Point& point) override;

    // The controller's own methods read tableLayer_ directly, so overriding this getter does not
    // change which table they use.
    virtual TableLayer* getTableLayer() const { return tableLayer_; }
    virtual void setTableLayer(TableLayer* table) { stage::assignRetained(tableLayer_, table); }

    TableLayerController() = default;

protected:
    // Stops a pending highlight and clears the row's highlight.
    void unhighlightRow(TableLayer* table, unsigned section, unsigned row);

    // Retained. Null until initWithSize succeeds, which is why the destructor and
    // heightForRefreshArea check it first.
    TableLayer* tableLayer_ = nullptr;
};
