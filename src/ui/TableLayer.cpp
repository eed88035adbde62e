/*
 * Shows a scrolling table that keeps nodes only for rows near the visible window. The delegate
 * supplies counts, heights and nodes; updateContentSize sums the heights, buildNode turns them
 * into one info per row, and updateBuiltRange builds or detaches rows as the table scrolls.
 * Detached nodes go into queues by identifier, from which the delegate can take them when asked
 * for the next row. infos_ runs from the lowest row to the highest, and the built rows are the
 * unbroken range firstBuilt_ to lastBuilt_, with -1 as the last index when there are none. Touches
 * are matched against built rows only.
 */
#include "ui/TableLayer.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Director.h"

using namespace stage;

TableBlockInfo* TableBlockInfo::create() {
    auto* info = new TableBlockInfo();
    info->autorelease();
    return info;
}

// Reached with nodes still held when an info goes away without detachRow; those nodes are released
// and not queued.
TableBlockInfo::~TableBlockInfo() {
    safeRelease(content);
    safeRelease(topBorder);
    safeRelease(bottomBorder);
    safeRelease(leftBorder);
    safeRelease(rightBorder);
}

TableLayer* TableLayer::tableWithDelegateAndSize(TableLayerProtocol* delegate, const Size& size,
                                                 bool refreshable) {
    return createWithInit<TableLayer>(&TableLayer::initWithDelegateAndSize, delegate, size,
                                      refreshable);
}

TableLayer* TableLayer::tableWithDelegate(TableLayerProtocol* delegate) {
    return tableWithDelegateAndSize(delegate, Director::sharedDirector()->getWinSize(), false);
}

TableLayer::~TableLayer() {
    safeRelease(touchedRow_);
}

bool TableLayer::initWithDelegateAndSize(TableLayerProtocol* delegate, const Size& size,
                                         bool refreshable) {
    if (!initWithSizeAndColor(delegate, size, Color4B{0, 0, 0, 0}, refreshable,
                              ScrollBehaviorVertical))
        return false;
    // Two pointers name the same delegate: this one is asked for rows, and the scrolling base has
    // its own. setTableDelegate keeps them in step.
    tableDelegate_ = delegate;
    return true;
}

void TableLayer::setTableDelegate(TableLayerProtocol* delegate) {
    tableDelegate_ = delegate;
    setDelegate(delegate);
}

// --- layout ---

void TableLayer::updateContentSize() {
    float height = 0;
    // Counts are taken afresh from the delegate; without one the table is simply empty.
    blockCount_ = 0;
    sectionCount_ = tableDelegate_ ? tableDelegate_->numberOfSections(this) : 0;
    for (unsigned s = 0; s < sectionCount_; ++s) {
        height += tableDelegate_->marginForPath(this, s, BoxEdgeTop);
        unsigned rows = tableDelegate_->numberOfRowsInSection(this, s);
        blockCount_ += rows;
        for (unsigned r = 0; r < rows; ++r) {
            height += tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeTop) +
                      tableDelegate_->heightForRow(this, s, r) +
                      tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeBottom);
        }
        height += tableDelegate_->marginForPath(this, s, BoxEdgeBottom);
    }
    // A short table still fills the window. Two rows of 50 with borders of 1 above and below need
    // 104, which becomes 480 in a window 480 high.
    height = std::max(height, windowSize_.height);
    // While the refresh strip has its room, a reload keeps it: stopping the
    // refresh takes it away again, and would otherwise cut into the rows.
    if (refreshArmed_ || refreshing_) height += kRefreshThreshold;
    setContentSize(Size(windowSize_.width, height));
}

// Measures every row but makes nodes only for those within one window height of the visible part.
// Heights must match those updateContentSize was given, or the rows will not fill the content
// exactly.
void TableLayer::buildNode() {
    detachAll();
    infos_.clear();
    infos_.reserve(blockCount_);
    const float low = windowBottom_ - windowSize_.height;
    const float high = windowTop_ + windowSize_.height;
    // Rows start under the refresh strip's room when it is open.
    float h = contentSize_.height - (refreshArmed_ || refreshing_ ? kRefreshThreshold : 0);
    unsigned sections = tableDelegate_ ? tableDelegate_->numberOfSections(this) : 0;
    for (unsigned s = 0; s < sections; ++s) {
        h -= tableDelegate_->marginForPath(this, s, BoxEdgeTop);
        unsigned rows = tableDelegate_->numberOfRowsInSection(this, s);
        for (unsigned r = 0; r < rows; ++r) {
            RefPtr<TableBlockInfo> info = TableBlockInfo::create();
            info->section = s;
            info->row = r;
            info->topBorderHeight =
                tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeTop);
            info->bottomBorderHeight =
                tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeBottom);
            info->height = info->topBorderHeight + tableDelegate_->heightForRow(this, s, r) +
                           info->bottomBorderHeight;
            // Walks down from the top, since y grows upwards. With a content height of 480 and
            // rows of 52, the first row gets y = 428 and the second y = 376.
            info->y = h - info->height;
            h = info->y;
            infos_.push_back(info);
        }
        h -= tableDelegate_->marginForPath(this, s, BoxEdgeBottom);
    }
    // The walk went from top to bottom, but the range search needs y to rise with the index.
    std::reverse(infos_.begin(), infos_.end());
    firstBuilt_ = 0;
    lastBuilt_ = -1;
    updateBuiltRange(low, high);
    // Marks this scroll position as handled, so update leaves the rows alone until the table
    // moves.
    lastRecycledY_ = position_.y;
}

namespace {

// The parent is set before the size, so a piece's size hook runs at once. A null node is skipped,
// which lets the delegate leave out borders.
void place(TableContent* node, Node* parent, const Size& size, const Point& at) {
    if (!node) return;
    if (node->getParent() != parent) {
        if (node->getParent()) node->removeFromParent();
        parent->addChild(node);
    }
    node->setContentSize(size);
    node->setPosition(at);
}

}  // namespace

// Stacks the bottom border, the row and the top border upwards from the info's y. For y = 428, a
// height of 52 and borders of 1, they start at 428, 429 and 479. Side borders take their width
// from the content, not from the margins.
void TableLayer::buildRow(TableBlockInfo* info) {
    if (info->built || !tableDelegate_) return;
    const unsigned s = info->section, r = info->row;
    const float rowHeight = info->height - info->topBorderHeight - info->bottomBorderHeight;
    const float left = tableDelegate_->sideMargin(this, BoxEdgeLeft);
    const float width = contentSize_.width - left - tableDelegate_->sideMargin(this, BoxEdgeRight);
    const float leftWidth = tableDelegate_->widthForSideBorder(this, BoxEdgeLeft);
    const float rightWidth = tableDelegate_->widthForSideBorder(this, BoxEdgeRight);
    const float contentY = info->y + info->bottomBorderHeight;

    assignRetained(info->content, tableDelegate_->blockForRow(this, s, r));
    assignRetained(info->topBorder, tableDelegate_->borderForPath(this, s, r, BoxEdgeTop));
    assignRetained(info->leftBorder, tableDelegate_->borderForPath(this, s, r, BoxEdgeLeft));
    assignRetained(info->rightBorder, tableDelegate_->borderForPath(this, s, r, BoxEdgeRight));
    assignRetained(info->bottomBorder, tableDelegate_->borderForPath(this, s, r, BoxEdgeBottom));
    // The row still counts as built, so the delegate is not asked again while it stays in range;
    // hit tests skip it.
    if (!info->content) log("no content for section %u row %u", s, r);

    place(info->topBorder, this, Size(width, info->topBorderHeight),
          Point(left, contentY + rowHeight));
    place(info->leftBorder, this, Size(leftWidth, rowHeight), Point(left, contentY));
    place(info->content, this, Size(width - leftWidth - rightWidth, rowHeight),
          Point(left + leftWidth, contentY));
    place(info->rightBorder, this, Size(rightWidth, rowHeight),
          Point(left + width - rightWidth, contentY));
    place(info->bottomBorder, this, Size(width, info->bottomBorderHeight), Point(left, info->y));
    info->built = true;
}

// The queue takes its reference before the node leaves its parent, so the node survives the move.
// A piece without an identifier, or marked as not reusable, is just removed.
void TableLayer::enqueue(TableContent* content) {
    if (content->getShouldReuse() && content->getHasIdentifier())
        reuseQueues_[content->getReuseIdentifier()].emplace_back(content);
    if (content->getParent()) content->removeFromParent();
}

// Each node is queued first and then loses the info's reference, leaving the queue as its holder.
void TableLayer::detachRow(TableBlockInfo* info) {
    for (TableContent** slot : {&info->content, &info->topBorder, &info->bottomBorder,
                                &info->leftBorder, &info->rightBorder}) {
        if (*slot) enqueue(*slot);
        safeRelease(*slot);
    }
    info->built = false;
}

void TableLayer::detachAll() {
    for (int i = std::max(firstBuilt_, 0); i <= lastBuilt_ && i < static_cast<int>(infos_.size());
         ++i)
        detachRow(infoAt(i));
    firstBuilt_ = 0;
    lastBuilt_ = -1;
}

// Brings the built rows in line with the band from low to high. Rows that left the band are
// detached first, so their nodes are already queued when the delegate is asked for new ones.
void TableLayer::updateBuiltRange(float low, float high) {
    const int n = static_cast<int>(infos_.size());
    auto overlaps = [&](int i) {
        const TableBlockInfo* info = infoAt(i);
        // Edges count: a row that just touches the band is kept.
        return info->y <= high && info->y + info->height >= low;
    };
    if (lastBuilt_ >= firstBuilt_) {
        // Trimming only the two ends is enough because the built rows are contiguous.
        while (firstBuilt_ <= lastBuilt_ && !overlaps(firstBuilt_))
            detachRow(infoAt(firstBuilt_++));
        while (lastBuilt_ >= firstBuilt_ && !overlaps(lastBuilt_)) detachRow(infoAt(lastBuilt_--));
    }
    if (lastBuilt_ < firstBuilt_) {
        // Nothing left built (first build, or a jump past the built rows):
        // start from the lowest row that reaches the band.
        auto it = std::lower_bound(
            infos_.begin(), infos_.end(), low,
            [](const RefPtr<TableBlockInfo>& info, float y) { return info->y + info->height < y; });
        int start = static_cast<int>(it - infos_.begin());
        // Either every row ends below the band, or the first one reaching it starts above it, as
        // when the band falls into a wide section margin. The range is then left empty.
        if (start >= n || !overlaps(start)) {
            firstBuilt_ = 0;
            lastBuilt_ = -1;
            return;
        }
        firstBuilt_ = lastBuilt_ = start;
        buildRow(infoAt(start));
    }
    while (firstBuilt_ > 0 && overlaps(firstBuilt_ - 1)) buildRow(infoAt(--firstBuilt_));
    while (lastBuilt_ + 1 < n && overlaps(lastBuilt_ + 1)) buildRow(infoAt(++lastBuilt_));
}

// Rebuilds everything while keeping the distance between the top of the content and the top of the
// window, so added or removed rows change the lower end.
void TableLayer::reloadTable() {
    // With origin 0, a window of 400, content of 1000 and y = -500, the content top is at 500 and
    // the gap is 100. If the content grows to 1200, the new y is 400 + 100 - 1200 = -700, which
    // puts the top at 500 again.
    const float topGap = position_.y + contentSize_.height - (origin_.y + windowSize_.height);
    if (touchedRow_) {
        // The row under the finger is about to go: it is let go, not selected.
        if (tableDelegate_)
            tableDelegate_->selectRowCanceled(this, touchedRow_->section, touchedRow_->row,
                                              touchedPoint_);
        clearTouchedRow();
    }
    // Runs while the old infos still exist, so their nodes reach the queues and can serve the
    // rebuilt rows.
    detachAll();
    infos_.clear();
    updateContentSize();
    // Placed before building, so the rows built are those at the kept top.
    setPosition(Point(position_.x, origin_.y + windowSize_.height + topGap - contentSize_.height));
    buildNode();
    // Off stage this is left to onEnter, which goes through the same base steps.
    if (running_) {
        addScrollbar();
        addRefreshBlock();
    }
}

// Returns null when nothing is queued, and the delegate then has to make a new node.
TableContent* TableLayer::dequeueReusableContentWithIdentifier(const std::string& id) {
    auto it = reuseQueues_.find(id);
    if (it == reuseQueues_.end() || it->second.empty()) return nullptr;
    TableContent* content = it->second.back().get();
    // Popping drops the queue's reference, which may be the last one. The autoreleased one keeps
    // the node alive until the row's info retains it.
    content->retain();
    content->autorelease();
    it->second.pop_back();
    return content;
}

std::size_t TableLayer::queuedCount(const std::string& id) const {
    auto it = reuseQueues_.find(id);
    return it == reuseQueues_.end() ? 0 : it->second.size();
}

// Gives null for a row that exists but lies outside the built range, so callers cannot use it to
// test whether a row exists.
TableContent* TableLayer::blockForRow(unsigned section, unsigned row) const {
    for (int i = std::max(firstBuilt_, 0); i <= lastBuilt_; ++i) {
        const TableBlockInfo* info = infoAt(i);
        if (info->built && info->section == section && info->row == row) return info->content;
    }
    return nullptr;
}

std::size_t TableLayer::builtRowCount() const {
    std::size_t n = 0;
    for (const auto& info : infos_) n += info->built;
    return n;
}

TableBlockInfo* TableLayer::getBlockInfoAtPointPoint(const Point& point) const {
    for (int i = std::max(firstBuilt_, 0); i <= lastBuilt_; ++i) {
        TableBlockInfo* info = infoAt(i);
        if (!info->built || !info->content) continue;
        Rect r = info->content->boundingBox();
        // Moved by the origin because tablePoint adds the same origin to the touch.
        r.origin = r.origin + origin_;
        // Rows rise with the index, so once one starts above the point no later one can contain
        // it. Points on borders and margins find no row.
        if (r.origin.y > point.y) break;
        if (r.containsPoint(point)) return info;
    }
    return nullptr;
}

// --- life cycle and frames ---

void TableLayer::onEnter() {
    // Measured and built again on each entering, because onExit has detached the rows.
    updateContentSize();
    buildNode();
    // The scrollable layer's entering step: bars, refresh strip, update and
    // the table's touch priority (not the bare swipe layer's).
    ScrollableLayer::onEnter();
}

// A touched row is dropped without telling the delegate. Rows are detached before the children are
// removed, so their nodes go to the queues and can be reused after the next entering.
void TableLayer::onExit() {
    clearTouchedRow();
    detachAll();
    ScrollableLayer::onExit();
    removeAllChildren();
}

void TableLayer::update(float dt) {
    ScrollableLayer::update(dt);
    // Most of the cost is saved here: a table at rest does no range work.
    if (position_.y == lastRecycledY_) return;
    lastRecycledY_ = position_.y;
    // Half a window beyond each edge, less than the full window buildNode uses. With 1000 to 1400
    // visible, a fresh build covers 600 to 1800 and the first scroll step trims that to 800 to
    // 1600.
    updateBuiltRange(windowBottom_ - 0.5f * windowSize_.height,
                     windowTop_ + 0.5f * windowSize_.height);
}

// --- touches ---

Point TableLayer::tablePoint(const Touch* touch) const {
    Point p = touchPoint(touch);
    // Undoes the scroll offset. A touch at y = 300 with the table at -500 and the origin at 20
    // gives 820, which hits a row whose box spans 780 to 830 and is shifted to 800 to 850.
    return Point(p.x - position_.x + origin_.x, p.y - position_.y + origin_.y);
}

void TableLayer::clearTouchedRow() {
    safeRelease(touchedRow_);
}

bool TableLayer::onTouchBegan(Touch* touch) {
    // Only touches inside the window: the table must not claim the screen.
    if (!ScrollableLayer::containsTouchLocation(touch)) return false;
    return SwipeDetectingScrollableLayer::onTouchBegan(touch);
}

void TableLayer::handleTouchBegan(Touch* touch) {
    clearTouchedRow();
    TableBlockInfo* info = getBlockInfoAtPointPoint(tablePoint(touch));
    if (info) {
        // Retained, because a reload during the touch empties infos_ while this row is still
        // needed.
        assignRetained(touchedRow_, info);
        // Kept for later cancel calls, which may come when the row has no node left to convert a
        // point with.
        touchedPoint_ = info->content->convertTouchToNodeSpace(touch);
        if (tableDelegate_)
            tableDelegate_->willSelectRow(this, info->section, info->row, touchedPoint_);
    }
    ScrollableLayer::handleTouchBegan(touch);
}

void TableLayer::handleTouchdownCancel() {
    if (!touchedRow_) return;
    // Holds the info through the delegate call, as clearing the member gives up its reference. A
    // reload inside that call then finds no touched row and does not cancel twice.
    RefPtr<TableBlockInfo> row = touchedRow_;
    // Cleared first: a scroll or swipe never turns into a selection.
    clearTouchedRow();
    if (tableDelegate_)
        tableDelegate_->selectRowCanceled(this, row->section, row->row, touchedPoint_);
}

// Looks the row up at the touch passed in, independently of the row that was first pressed, which
// may already be cleared.
void TableLayer::swipeDetectedAtTouch(Touch* touch) {
    TableBlockInfo* info = getBlockInfoAtPointPoint(tablePoint(touch));
    if (info && tableDelegate_)
        tableDelegate_->didSwipeRow(this, info->section, info->row,
                                    info->content->convertTouchToNodeSpace(touch));
}

void TableLayer::onTouchEnded(Touch* touch) {
    if (touchedRow_) {
        RefPtr<TableBlockInfo> row = touchedRow_;
        clearTouchedRow();
        // A touch that moved or may not be dispatched ends without a select or cancel call from
        // here.
        if (shouldDispatchTouch_ && !touchMoved_ && tableDelegate_) {
            // The row may have scrolled out of the built range since the press and lost its node;
            // it is then cancelled at the point first touched.
            TableContent* content = row->built ? row->content : nullptr;
            // Selection needs the finger to lift over the same row it pressed; sliding off cancels
            // it.
            if (content && content->containsTouchLocation(touch)) {
                tableDelegate_->didSelectRow(this, row->section, row->row,
                                             content->convertTouchToNodeSpace(touch));
            } else {
                tableDelegate_->selectRowCanceled(
                    this, row->section, row->row,
                    content ? content->convertTouchToNodeSpace(touch) : touchedPoint_);
            }
        }
    }
    SwipeDetectingScrollableLayer::onTouchEnded(touch);
}

void TableLayer::onTouchCancelled(Touch* touch) {
    // Still set only if no scroll, reload or earlier end has cleared it, so the delegate hears of
    // one cancel per press.
    if (touchedRow_) {
        RefPtr<TableBlockInfo> row = touchedRow_;
        clearTouchedRow();
        if (tableDelegate_)
            tableDelegate_->selectRowCanceled(this, row->section, row->row, touchedPoint_);
    }
    SwipeDetectingScrollableLayer::onTouchCancelled(touch);
}
