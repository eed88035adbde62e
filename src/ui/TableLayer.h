#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/ScrollableLayer.h"
#include "ui/TableLayerProtocol.h"

// One row of a table: where it lies and, while built, its nodes.
class TableBlockInfo : public stage::Ref {
public:
    static TableBlockInfo* create();
    ~TableBlockInfo() override;

    float y = 0;       // bottom edge, in the table's space
    float height = 0;  // top border + row + bottom border
    unsigned section = 0;
    unsigned row = 0;
    bool built = false;
    TableContent* content = nullptr;  // each retained while built
    TableContent* topBorder = nullptr;
    TableContent* bottomBorder = nullptr;
    TableContent* leftBorder = nullptr;
    TableContent* rightBorder = nullptr;
    float topBorderHeight = 0;
    float bottomBorderHeight = 0;

    TableBlockInfo() = default;
};

// A vertical list of sectioned rows. Rows are built only near the window and
// recycled through reuse queues as they scroll away.
class TableLayer : public SwipeDetectingScrollableLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::TableLayer;

    static TableLayer* tableWithDelegateAndSize(TableLayerProtocol* delegate,
                                                const stage::Size& size, bool refreshable);
    static TableLayer* tableWithDelegate(TableLayerProtocol* delegate);
    ~TableLayer() override;
    virtual bool initWithDelegateAndSize(TableLayerProtocol* delegate, const stage::Size& size,
                                         bool refreshable);

    TableLayerProtocol* getTableDelegate() const { return tableDelegate_; }
    // Also the scrolling delegate; none detaches the table from its owner.
    void setTableDelegate(TableLayerProtocol* delegate);
    bool getShouldDispatchTouch() const { return shouldDispatchTouch_; }
    void setShouldDispatchTouch(bool on) { shouldDispatchTouch_ = on; }
    unsigned getBlockCount() const { return blockCount_; }
    unsigned getSectionCount() const { return sectionCount_; }

    // Asks the delegate again for everything, keeping the distance between
    // the content's top and the window's top.
    void reloadTable();
    TableContent* dequeueReusableContentWithIdentifier(const std::string& id);
    // The content of a built row, else none.
    TableContent* blockForRow(unsigned section, unsigned row) const;
    // The built row whose content holds a point in the table's space.
    TableBlockInfo* getBlockInfoAtPointPoint(const stage::Point& point) const;
    TableBlockInfo* getTouchedRow() const { return touchedRow_; }
    const std::vector<stage::RefPtr<TableBlockInfo>>& getBlockInfos() const { return infos_; }
    int getFirstBuiltIndex() const { return firstBuilt_; }
    int getLastBuiltIndex() const { return lastBuilt_; }
    std::size_t builtRowCount() const;
    std::size_t queuedCount(const std::string& id) const;

    void updateContentSize();
    void buildNode();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;
    void handleTouchBegan(stage::Touch* touch) override;
    void handleTouchdownCancel() override;
    void swipeDetectedAtTouch(stage::Touch* touch) override;

    TableLayer() = default;

protected:
    // A touch in the table's space.
    stage::Point tablePoint(const stage::Touch* touch) const;
    void buildRow(TableBlockInfo* info);
    void detachRow(TableBlockInfo* info);
    void detachAll();
    void enqueue(TableContent* content);
    // Builds and detaches rows so that those overlapping [low, high] are built.
    void updateBuiltRange(float low, float high);
    void clearTouchedRow();
    int enteringTouchPriority() const override { return kTouchPriority; }

    TableLayerProtocol* tableDelegate_ = nullptr;  // not retained
    bool shouldDispatchTouch_ = false;
    unsigned blockCount_ = 0;
    unsigned sectionCount_ = 0;
    // From the last row to the first: y increases with the index.
    std::vector<stage::RefPtr<TableBlockInfo>> infos_;
    TableBlockInfo* touchedRow_ = nullptr;  // retained
    stage::Point touchedPoint_;             // in the touched row's content space
    std::map<std::string, std::vector<stage::RefPtr<TableContent>>> reuseQueues_;
    // The built rows, firstBuilt_ to lastBuilt_ (none when last < first).
    int firstBuilt_ = 0;
    int lastBuilt_ = -1;
    TableBlockInfo* infoAt(int i) const { return infos_[static_cast<std::size_t>(i)].get(); }
    float lastRecycledY_ = 0;
};

// A row of type Row for `id`: one from the table's queue of rows scrolled
// away, else a new one.
template <class Row>
Row* reusableRow(TableLayer* table, const char* id) {
    if (auto* row = dynamic_cast<Row*>(table->dequeueReusableContentWithIdentifier(id))) return row;
    return Row::blockWithReuseIdentifier(id);
}
