#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"
#include "game/SpinnerTableLayerProtocol.h"
#include "ui/ScrollableLayer.h"
#include "ui/TouchPriority.h"

// Which way the strip last moved.
enum ScrollState : int {
    ScrollStateDown = 0,
    ScrollStateUp = 1,
};

// One row of the strip, for the copy of the endless strip now nearest the
// window.
class SpinnerTableBlockInfo : public stage::Ref {
public:
    static SpinnerTableBlockInfo* create();
    ~SpinnerTableBlockInfo() override;

    float currentY = 0;  // bottom edge in strip coordinates, this copy
    float baseY = 0;     // bottom edge in the first copy
    float height = 0;    // top border + row + bottom border
    unsigned section = 0;
    unsigned row = 0;
    bool built = false;
    TableContent* content = nullptr;  // retained while built
    TableContent* topBorder = nullptr;
    TableContent* bottomBorder = nullptr;
    TableContent* leftBorder = nullptr;
    TableContent* rightBorder = nullptr;
    stage::Node* peg = nullptr;  // retained while built

    void setNodes(TableContent* c, TableContent* top, TableContent* bottom, TableContent* left,
                  TableContent* right, stage::Node* pegNode);
    void clearNodes();
};

// The wheel's strip: an endless vertical list of value blocks seen through a
// window. A flick launches it; friction brings it to rest, and the block
// under the window's centre is the result.
class SpinnerTableLayer : public SwipeDetectingScrollableLayer, public SpinnerStrip {
public:
    static constexpr float kLaunchSpeed = 600;
    static constexpr float kMaxSpeed = 2500;
    // A finger that slows this much below its peak has let the strip go.
    static constexpr float kPeakDrop = 30;
    static constexpr unsigned kLaunchFrames = 10;
    static constexpr float kRestSpeed = 1;
    static constexpr float kLongFrame = 0.2f;
    static constexpr float kLongFrameStep = 0.02f;
    static constexpr float kPegX = 160;
    static constexpr int kPegZ = 1;
    // Where the drum bulges, as a share of the window height from its bottom.
    static constexpr float kDrumCentre = 0.33f;
    static constexpr int kTouchPriority = TouchPriority::SpinnerStrip;
    static constexpr const char* kStartedSpinning = "STARTED_SPINNING";
    static constexpr const char* kFinishedSpinning = "FINISHED_SPINNING";
    static constexpr const char* kFlickPointer = "FLICK_POINTER";

    static SpinnerTableLayer* tableWithDelegateAndSize(SpinnerTableLayerProtocol* delegate,
                                                       const stage::Size& size, bool refreshable);
    static SpinnerTableLayer* tableWithDelegate(SpinnerTableLayerProtocol* delegate);
    ~SpinnerTableLayer() override;
    virtual bool initWithDelegateAndSize(SpinnerTableLayerProtocol* delegate,
                                         const stage::Size& size, bool refreshable);

    // --- SpinnerStrip ---
    stage::Node* getStripNode() override { return this; }
    void resetValues() override;
    void reloadTable() override;
    TableContent* dequeueReusableContentWithIdentifier(const std::string& id) override;
    int landedRow() override;
    TableContent* blockForRow(unsigned section, unsigned row) override;

    // Runs the rest of the spin at once, at most `kSkipLimitSeconds` of it.
    static constexpr float kSkipStep = 0.01f;
    static constexpr float kSkipLimitSeconds = 60;
    void skipToSpinDestination();
    // The built row whose content's box holds the point (in the parent's
    // space), or none.
    SpinnerTableBlockInfo* getBlockInfoAtPointPoint(const stage::Point& point);
    void releaseLock() { lockTouch_ = false; }
    void updateContentSize();
    void buildNode();

    bool getLockTouch() const { return lockTouch_; }
    void setLockTouch(bool on) { lockTouch_ = on; }
    bool getIsTouchable() const { return isTouchEnabled(); }
    void setIsTouchable(bool on) { setTouchEnabled(on); }
    bool getShouldDispatchTouch() const { return shouldDispatchTouch_; }
    void setShouldDispatchTouch(bool on) { shouldDispatchTouch_ = on; }
    unsigned getVelocityCount() const { return velocityCount_; }
    void setVelocityCount(unsigned n) { velocityCount_ = n; }
    // The strip's data source; the scrolling delegate keeps its own setter.
    using SwipeDetectingScrollableLayer::setDelegate;
    void setDelegate(SpinnerTableLayerProtocol* d) { tableDelegate_ = d; }
    unsigned getNumBlocks() const;
    stage::Array* getBlockInfoArray() const { return blockInfos_; }
    const std::vector<stage::Node*>& getPegArray() const { return pegs_; }
    int getCurrentBlockRow() const { return currentBlockRow_; }
    void setCurrentBlockRow(int row) { currentBlockRow_ = row; }
    float getMaxVelocity() const { return maxVelocity_; }
    void setMaxVelocity(float v) { maxVelocity_ = v; }
    ScrollState getCurrentScrollState() const { return scrollState_; }
    bool getIsFinishSpinning() const { return isFinishSpinning_; }
    void setIsFinishSpinning(bool on) { isFinishSpinning_ = on; }
    bool getSkipAhead() const { return skipAhead_; }
    void setSkipAhead(bool on) { skipAhead_ = on; }
    int getFirstBuiltIndex() const { return firstBuilt_; }
    int getLastBuiltIndex() const { return lastBuilt_; }
    std::size_t reuseQueueSize(const std::string& id) const;

    void handleTouchMoved(stage::Touch* touch) override;
    void handleTouchEnded(stage::Touch* touch) override;
    void handleTouchdownCancel() override {}
    void swipeDetectedAtTouch(stage::Touch*) override {}
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;

    // The drum: rows and pegs shrink away from the bulge.
    void scaleBlocksAroundMiddle();

    SpinnerTableLayer() = default;

protected:
    int enteringTouchPriority() const override { return kTouchPriority; }

private:
    float contentHeight() const { return contentSize_.height; }
    SpinnerTableBlockInfo* infoAt(int index) const;
    // Builds or places the row's nodes at its current y.
    void buildRow(SpinnerTableBlockInfo* info);
    void detachRow(SpinnerTableBlockInfo* info);
    void placeRow(SpinnerTableBlockInfo* info);
    // Keeps the copies near the window built and the others detached.
    void updateEndlessStrip();
    void enqueue(TableContent* content);

    bool lockTouch_ = true;
    bool shouldDispatchTouch_ = false;
    unsigned velocityCount_ = 0;
    SpinnerTableLayerProtocol* tableDelegate_ = nullptr;  // not retained
    stage::Array* blockInfos_ = nullptr;                  // lowest row first
    std::vector<stage::Node*> pegs_;                      // children
    int currentBlockRow_ = -1;
    float maxVelocity_ = 0;
    ScrollState scrollState_ = ScrollStateDown;
    bool isFinishSpinning_ = false;
    bool skipAhead_ = false;
    int firstBuilt_ = 0;
    int lastBuilt_ = -1;
    int lastWholeY_ = 0;
    std::map<std::string, std::vector<stage::RefPtr<TableContent>>> reuseQueues_;
};
