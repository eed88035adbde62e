/*
 * Runs an endless vertical strip of rows that a flick sets spinning. The delegate supplies row
 * counts, sizes and blocks; buildNode records one info for each row, and updateEndlessStrip builds
 * just the rows near the window, shifting them by whole strip lengths as it scrolls. The touch
 * handlers settle the release speed, and update turns a fast release into a spin, slows it by
 * speed band and posts the start, row-change and finish notifications. Touch is switched off at
 * launch, and that is how update knows a spin is on; resetValues makes the strip ready for the
 * next one.
 */
#include "screen/SpinnerTableLayer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screen/ScreenArt.h"
#include "ui/Create.h"
#include "ui/TableBlockStyled.h"

using namespace stage;

namespace {

constexpr const char* kPegFrame = "spinner_item_pegs.png";
constexpr float kDecelDefault = 0.98f;

// Friction while spinning, by speed band; at launch speed and above the rate
// stays as it was.
float bandRate(float speed, float current) {
    if (speed > 300 && speed < 600) return 0.99f;
    if (speed > 30 && speed < 300) return 0.98f;
    if (speed > 6 && speed < 30) return 0.91f;
    return current;
}

// Expects a magnitude of zero or more. A zero in the second argument counts as positive.
float withSign(float magnitude, float like) {
    return like < 0 ? -magnitude : magnitude;
}

void removeNode(Node* node) {
    // Passes over borders the delegate did not supply and nodes that have already left their
    // parent.
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}

}  // namespace

// --- SpinnerTableBlockInfo ---

SpinnerTableBlockInfo* SpinnerTableBlockInfo::create() {
    auto* info = new SpinnerTableBlockInfo();
    info->autorelease();
    return info;
}

SpinnerTableBlockInfo::~SpinnerTableBlockInfo() {
    clearNodes();
}

void SpinnerTableBlockInfo::setNodes(TableContent* c, TableContent* top, TableContent* bottom,
                                     TableContent* left, TableContent* right, Node* pegNode) {
    // Lets go of the old nodes before the new ones are retained, so a node held only by this info
    // must not be passed in again.
    clearNodes();
    content = c;
    topBorder = top;
    bottomBorder = bottom;
    leftBorder = left;
    rightBorder = right;
    peg = pegNode;
    for (Ref* r :
         {static_cast<Ref*>(content), static_cast<Ref*>(topBorder), static_cast<Ref*>(bottomBorder),
          static_cast<Ref*>(leftBorder), static_cast<Ref*>(rightBorder), static_cast<Ref*>(peg)})
        safeRetain(r);
}

// Runs more than once on the same info, for example in detachRow and then in the destructor, so
// each pointer has to be null after its release.
void SpinnerTableBlockInfo::clearNodes() {
    safeRelease(content);
    safeRelease(topBorder);
    safeRelease(bottomBorder);
    safeRelease(leftBorder);
    safeRelease(rightBorder);
    safeRelease(peg);
}

// --- SpinnerTableLayer ---

SpinnerTableLayer* SpinnerTableLayer::tableWithDelegateAndSize(SpinnerTableLayerProtocol* delegate,
                                                               const Size& size, bool refreshable) {
    return createWithInit<SpinnerTableLayer>(&SpinnerTableLayer::initWithDelegateAndSize, delegate,
                                             size, refreshable);
}

SpinnerTableLayer* SpinnerTableLayer::tableWithDelegate(SpinnerTableLayerProtocol* delegate) {
    return tableWithDelegateAndSize(delegate, Director::sharedDirector()->getWinSize(), false);
}

SpinnerTableLayer::~SpinnerTableLayer() {
    NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    safeRelease(blockInfos_);
}

bool SpinnerTableLayer::initWithDelegateAndSize(SpinnerTableLayerProtocol* delegate,
                                                const Size& size, bool refreshable) {
    if (!initWithSizeAndColor(delegate, size, Color4B{0, 0, 0, 0}, refreshable,
                              ScrollBehaviorVertical))
        return false;
    tableDelegate_ = delegate;
    blockInfos_ = Array::create();
    // The array is created autoreleased; this reference belongs to the strip until its destructor.
    blockInfos_->retain();
    shouldDispatchTouch_ = false;
    firstBuilt_ = 0;
    // A last index below the first means that no row is built.
    lastBuilt_ = -1;
    resetValues();
    // onTouchBegan refuses every finger while this is set, although resetValues has just switched
    // touch on.
    lockTouch_ = true;
    return true;
}

// Puts the strip back into its waiting state. Touch has to come on and the finished flag has to go
// together: update launches only with touch on, and reports a finish only while the flag is clear.
void SpinnerTableLayer::resetValues() {
    setIsRotary(true);
    setDecelRate(kDecelDefault);
    velocityCount_ = 0;
    maxVelocity_ = 0;
    setTouchEnabled(true);
    isFinishSpinning_ = false;
    setShouldShowVerticalScrollbar(false);
    skipAhead_ = false;
    resetScheduler();
}

void SpinnerTableLayer::registerWithTouchDispatcher() {
    // Replaces the base's registration whenever touch is enabled again.
    registerTouches(kTouchPriority);
}

void SpinnerTableLayer::onEnter() {
    // The size comes first because buildNode lays the rows downward from the top of the content.
    updateContentSize();
    buildNode();
    ScrollableLayer::onEnter();
    // Touch is off from launch on, so a strip that enters the scene in that state must not claim
    // fingers.
    if (!isTouchEnabled()) unregisterWithTouchDispatcher();
}

void SpinnerTableLayer::onExit() {
    ScrollableLayer::onExit();
    // The children are about to go, so the infos must not pass for built. The next buildNode then
    // skips detachRow for them, and their nodes are released with the infos.
    for (Ref* r : *blockInfos_) static_cast<SpinnerTableBlockInfo*>(r)->built = false;
    removeAllChildrenWithCleanup(true);
    pegs_.clear();
}

unsigned SpinnerTableLayer::getNumBlocks() const {
    return static_cast<unsigned>(blockInfos_->count());
}

std::size_t SpinnerTableLayer::reuseQueueSize(const std::string& id) const {
    // Looks up without inserting, so asking about an unknown identifier does not create an empty
    // queue.
    auto it = reuseQueues_.find(id);
    return it == reuseQueues_.end() ? 0 : it->second.size();
}

TableContent* SpinnerTableLayer::dequeueReusableContentWithIdentifier(const std::string& id) {
    auto& queue = reuseQueues_[id];
    if (queue.empty()) return nullptr;
    TableContent* content = queue.back().get();
    // The queue may hold the only reference. Taking one and autoreleasing it keeps the block alive
    // after pop_back until the caller has added it somewhere.
    content->retain();
    content->autorelease();
    queue.pop_back();
    return content;
}

void SpinnerTableLayer::enqueue(TableContent* content) {
    // Blocks without the reuse flag or an identifier are not queued and end with their last
    // reference.
    if (content && content->getShouldReuse() && content->getHasIdentifier())
        reuseQueues_[content->getReuseIdentifier()].emplace_back(content);
}

void SpinnerTableLayer::updateContentSize() {
    float h = 0;
    if (tableDelegate_) {
        const unsigned sections = tableDelegate_->numberOfSections(this);
        for (unsigned s = 0; s < sections; ++s) {
            const unsigned rows = tableDelegate_->numberOfRowsInSection(this, s);
            for (unsigned r = 0; r < rows; ++r) {
                h += tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeTop) +
                     tableDelegate_->heightForRow(this, s, r) +
                     tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeBottom);
            }
        }
    }
    // Never smaller than the window, even with no delegate or no rows.
    setContentSize(Size(windowSize_.width, std::max(h, windowSize_.height)));
}

// The index is a place in blockInfos_, counted from the bottom row, not a row number of the
// delegate.
SpinnerTableBlockInfo* SpinnerTableLayer::infoAt(int index) const {
    return static_cast<SpinnerTableBlockInfo*>(
        blockInfos_->objectAtIndex(static_cast<std::size_t>(index)));
}

// Starts over from the delegate: the old rows are detached, which queues their reusable blocks,
// and every row gets a new info. Only rows near the window get nodes.
void SpinnerTableLayer::buildNode() {
    for (Ref* r : *blockInfos_) detachRow(static_cast<SpinnerTableBlockInfo*>(r));
    blockInfos_->removeAllObjects();
    // No row is known to be in the middle yet, so the first one found makes no flick.
    currentBlockRow_ = -1;
    firstBuilt_ = 0;
    lastBuilt_ = -1;
    if (!tableDelegate_) return;
    float h = contentHeight();
    const unsigned sections = tableDelegate_->numberOfSections(this);
    for (unsigned s = 0; s < sections; ++s) {
        h -= tableDelegate_->marginForPath(this, s, BoxEdgeTop);
        const unsigned rows = tableDelegate_->numberOfRowsInSection(this, s);
        for (unsigned r = 0; r < rows; ++r) {
            SpinnerTableBlockInfo* info = SpinnerTableBlockInfo::create();
            info->section = s;
            info->row = r;
            info->height = tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeTop) +
                           tableDelegate_->heightForRow(this, s, r) +
                           tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeBottom);
            // h is the upper edge still free. With a content height of 300 and three rows of 100
            // without margins, rows 0, 1 and 2 get baseY 200, 100 and 0.
            info->baseY = info->currentY = h - info->height;
            h -= info->height;
            // Inserting at the front turns the order round, so index 0 is the lowest row.
            blockInfos_->insertObject(info, 0);
        }
        h -= tableDelegate_->marginForPath(this, s, BoxEdgeBottom);
    }
    const float wh = windowSize_.height;
    // This first pass reaches a whole window beyond each edge. updateEndlessStrip below works with
    // half a window and detaches what lies outside that.
    const float low = windowBottom_ - wh;
    const float high = windowTop_ + wh;
    for (Ref* r : *blockInfos_) {
        auto* info = static_cast<SpinnerTableBlockInfo*>(r);
        if (info->baseY + info->height > low && info->baseY < high) buildRow(info);
    }
    updateEndlessStrip();
    // Lets update notice the next movement against the position these rows were built for.
    lastWholeY_ = static_cast<int>(position_.y);
}

// Unlike buildNode on its own, this leaves the old blocks out of the reuse queues: built is
// cleared before detachRow could see them. Blocks queued earlier stay there.
void SpinnerTableLayer::reloadTable() {
    for (Ref* r : *blockInfos_) static_cast<SpinnerTableBlockInfo*>(r)->clearNodes();
    for (Ref* r : *blockInfos_) static_cast<SpinnerTableBlockInfo*>(r)->built = false;
    removeAllChildrenWithCleanup(true);
    pegs_.clear();
    blockInfos_->removeAllObjects();
    updateContentSize();
    buildNode();
}

// Asks the delegate for the row's nodes, adds them and places them; a row that is already built is
// left alone.
void SpinnerTableLayer::buildRow(SpinnerTableBlockInfo* info) {
    if (info->built || !tableDelegate_) return;
    const unsigned s = info->section;
    const unsigned r = info->row;
    TableContent* content = tableDelegate_->blockForRow(this, s, r);
    // The row stays unbuilt and is asked for again the next time it is found near the window.
    if (!content) return;
    TableContent* top = tableDelegate_->borderForPath(this, s, r, BoxEdgeTop);
    TableContent* bottom = tableDelegate_->borderForPath(this, s, r, BoxEdgeBottom);
    TableContent* left = tableDelegate_->borderForPath(this, s, r, BoxEdgeLeft);
    TableContent* right = tableDelegate_->borderForPath(this, s, r, BoxEdgeRight);
    Node* peg = ScreenArt::sprite(kPegFrame);
    info->setNodes(content, top, bottom, left, right, peg);
    // The content is added last, so at the same z order it is drawn over its borders.
    for (Node* n : {static_cast<Node*>(top), static_cast<Node*>(bottom), static_cast<Node*>(left),
                    static_cast<Node*>(right), static_cast<Node*>(content)}) {
        if (n) addChild(n);
    }
    addChild(peg, kPegZ);
    // pegs_ keeps plain pointers. They are valid as long as the info retains the peg, so the list
    // and the info must be emptied together.
    pegs_.push_back(peg);
    // Has to come before placeRow, which returns at once for a row that is not built.
    info->built = true;
    placeRow(info);
}

// Sizes and positions the row's nodes from currentY, its lower edge. From bottom to top come
// bottom border, content and top border: with currentY 100, borders of 5 and a row height of 50,
// they start at y 100, 105 and 155.
void SpinnerTableLayer::placeRow(SpinnerTableBlockInfo* info) {
    if (!info->built || !tableDelegate_) return;
    const unsigned s = info->section;
    const unsigned r = info->row;
    const float tw = windowSize_.width;
    const float leftMargin = tableDelegate_->sideMargin(this, BoxEdgeLeft);
    const float rightMargin = tableDelegate_->sideMargin(this, BoxEdgeRight);
    const float leftWidth = tableDelegate_->widthForSideBorder(this, BoxEdgeLeft);
    const float rightWidth = tableDelegate_->widthForSideBorder(this, BoxEdgeRight);
    const float topHeight = tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeTop);
    const float bottomHeight = tableDelegate_->heightForHorizontalBorder(this, s, r, BoxEdgeBottom);
    const float rowHeight = tableDelegate_->heightForRow(this, s, r);
    // The content takes the width left between margins and side borders: a 320 wide window with
    // margins of 10 and borders of 5 leaves 290, starting at x = 15.
    const float contentWidth = tw - leftMargin - rightMargin - leftWidth - rightWidth;
    const float top = info->currentY + info->height;
    const float rowY = info->currentY + bottomHeight;
    if (info->topBorder) {
        info->topBorder->setContentSize(Size(tw - leftMargin - rightMargin, topHeight));
        info->topBorder->setPosition(Point(leftMargin, top - topHeight));
        log("SpinnerTableLayer pos.y [%d]", static_cast<int>(top - topHeight));
    }
    if (info->leftBorder) {
        info->leftBorder->setContentSize(Size(leftWidth, rowHeight));
        info->leftBorder->setPosition(Point(leftMargin, rowY));
    }
    const float cx = leftMargin + leftWidth;
    info->content->setContentSize(Size(contentWidth, rowHeight));
    info->content->setPosition(Point(cx, rowY));
    if (info->peg) info->peg->setPosition(Point(cx + kPegX, rowY));
    if (info->rightBorder) {
        info->rightBorder->setContentSize(Size(rightWidth, rowHeight));
        info->rightBorder->setPosition(Point(cx + contentWidth, rowY));
    }
    if (info->bottomBorder) {
        info->bottomBorder->setContentSize(Size(tw - leftMargin - rightMargin, bottomHeight));
        info->bottomBorder->setPosition(Point(leftMargin, info->currentY));
    }
}

void SpinnerTableLayer::detachRow(SpinnerTableBlockInfo* info) {
    if (!info->built) return;
    for (Node* n : {static_cast<Node*>(info->topBorder), static_cast<Node*>(info->bottomBorder),
                    static_cast<Node*>(info->leftBorder), static_cast<Node*>(info->rightBorder),
                    static_cast<Node*>(info->content), info->peg})
        removeNode(n);
    // Queueing comes before clearNodes, because once the parent has let go the info may hold the
    // last reference.
    for (TableContent* c :
         {info->content, info->topBorder, info->bottomBorder, info->leftBorder, info->rightBorder})
        enqueue(c);
    // Must happen while info->peg is still set; scaleBlocksAroundMiddle would otherwise follow a
    // pointer to a released peg.
    if (info->peg) pegs_.erase(std::remove(pegs_.begin(), pegs_.end(), info->peg), pegs_.end());
    info->clearNodes();
    info->built = false;
}

// Makes a finite list look endless by moving each row to the copy of its place nearest the window,
// then building, moving or detaching it. The rows together should be at least as tall as the
// window, as a row is shown only once and a shorter strip leaves a gap.
void SpinnerTableLayer::updateEndlessStrip() {
    const std::size_t n = blockInfos_->count();
    if (n == 0) return;
    float period = 0;
    for (Ref* r : *blockInfos_) period += static_cast<SpinnerTableBlockInfo*>(r)->height;
    // Rows without height would make the division below meaningless.
    if (period <= 0) return;
    const float wh = windowSize_.height;
    const float low = windowBottom_ - 0.5f * wh;
    const float high = windowTop_ + 0.5f * wh;
    const float centre = 0.5f * (windowBottom_ + windowTop_);
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < n; ++i) {
        auto* info = infoAt(static_cast<int>(i));
        // The copy of the row nearest the window; only one copy is ever built.
        const float wraps = std::round((centre - (info->baseY + 0.5f * info->height)) / period);
        const float y = info->baseY + wraps * period;
        const bool inBand = y + info->height > low && y < high;
        if (info->built && !inBand) {
            detachRow(info);
        } else if (inBand) {
            // A row whose copy has not changed needs no layout, which saves the delegate calls in
            // placeRow.
            const bool moved = info->currentY != y;
            info->currentY = y;
            if (!info->built) {
                buildRow(info);
            } else if (moved) {
                placeRow(info);
            }
        }
        if (info->built) {
            // Found by currentY, since wrapping breaks the array's order: in the example above the
            // row with baseY 200 lies under the one with baseY 0.
            if (first < 0 || info->currentY < infoAt(first)->currentY) first = static_cast<int>(i);
            if (last < 0 || info->currentY > infoAt(last)->currentY) last = static_cast<int>(i);
        }
    }
    firstBuilt_ = first < 0 ? 0 : first;
    lastBuilt_ = last;
}

SpinnerTableBlockInfo* SpinnerTableLayer::getBlockInfoAtPointPoint(const Point& point) {
    // The point is in the parent's space; the strip is its own content.
    const Point p = point - position_;
    for (Ref* r : *blockInfos_) {
        auto* info = static_cast<SpinnerTableBlockInfo*>(r);
        // Only the content's box counts, so a point on a border or in a gap finds no row.
        if (info->built && info->content && info->content->boundingBox().containsPoint(p))
            return info;
    }
    return nullptr;
}

// Tells which row stands in the middle of the window. The result is the row within its section,
// without the section number, and -1 when no row is built.
int SpinnerTableLayer::landedRow() {
    const Point centre(origin_.x + windowSize_.width / 2, origin_.y + windowSize_.height / 2);
    if (SpinnerTableBlockInfo* info = getBlockInfoAtPointPoint(centre))
        return static_cast<int>(info->row);
    // No row's box holds the centre (a gap between rows, a row without
    // content): the built row nearest it.
    const float c = centre.y - position_.y;
    SpinnerTableBlockInfo* best = nullptr;
    float bestDistance = 0;
    for (Ref* r : *blockInfos_) {
        auto* info = static_cast<SpinnerTableBlockInfo*>(r);
        if (!info->built) continue;
        const float d = std::fabs(info->currentY + 0.5f * info->height - c);
        if (!best || d < bestDistance) {
            best = info;
            bestDistance = d;
        }
    }
    return best ? static_cast<int>(best->row) : -1;
}

// Gives null for a row that is not built at the moment, even if the delegate knows it.
TableContent* SpinnerTableLayer::blockForRow(unsigned section, unsigned row) {
    for (Ref* r : *blockInfos_) {
        auto* info = static_cast<SpinnerTableBlockInfo*>(r);
        if (info->built && info->section == section && info->row == row) return info->content;
    }
    return nullptr;
}

// --- touches ---

bool SpinnerTableLayer::onTouchBegan(Touch* touch) {
    if (lockTouch_) return false;
    return SwipeDetectingScrollableLayer::onTouchBegan(touch);
}

// Follows the fastest speed of a drag and lets go on the player's behalf once the finger slows, so
// a good flick is not lost to a hesitant end.
void SpinnerTableLayer::handleTouchMoved(Touch* touch) {
    SwipeDetectingScrollableLayer::handleTouchMoved(touch);
    // A finger that already let the strip go steers it no more.
    if (!touchDown_) return;
    const float v = verticalVelocity_;
    const float speed = std::fabs(v);
    if (maxVelocity_ > 0) {
        // Past the peak by more than kPeakDrop: the strip leaves with the peak speed in the
        // finger's present direction. The peak is cleared first so that handleTouchEnded does not
        // apply it again.
        if (speed < maxVelocity_ - kPeakDrop) {
            verticalVelocity_ = withSign(maxVelocity_, v);
            maxVelocity_ = 0;
            handleTouchEnded(touch);
        } else {
            maxVelocity_ = std::max(maxVelocity_, speed);
        }
    } else if (speed > kLaunchSpeed) {
        // Below launch speed no peak is kept, so a slow drag can go on as long as the player
        // likes.
        maxVelocity_ = speed;
    }
}

void SpinnerTableLayer::handleTouchEnded(Touch* touch) {
    GameController* gc = GameController::sharedGame();
    if (gc->getInTutorial()) {
        SceneController* sc = SceneController::sharedController();
        if (sc->isGameSceneRunning()) sc->getGameScene()->hideReminder();
    }
    // A finger lifted before the drop was noticed gets the peak speed as well. It has to be in
    // verticalVelocity_ before the base class handles the release.
    if (maxVelocity_ > kLaunchSpeed) {
        verticalVelocity_ = withSign(maxVelocity_, verticalVelocity_);
        maxVelocity_ = 0;
    }
    SwipeDetectingScrollableLayer::handleTouchEnded(touch);
}

void SpinnerTableLayer::onTouchCancelled(Touch* touch) {
    // A cancelled drag is no flick.
    SwipeDetectingScrollableLayer::onTouchCancelled(touch);
    // Cleared after the base call, so no speed from the broken drag is left for update to launch
    // with.
    maxVelocity_ = 0;
    verticalVelocity_ = 0;
}

// --- the frame ---

void SpinnerTableLayer::update(float dt) {
    float v = verticalVelocity_;
    if (std::fabs(v) > kMaxSpeed) v = withSign(kMaxSpeed, v);
    const float speed = std::fabs(v);

    // A launch needs the speed to have held for more than kLaunchFrames frames and the finger to
    // be off. Touch goes off and the capped speed is stored before the notification, so observers
    // see a spin already under way.
    if (speed > kLaunchSpeed && velocityCount_ > kLaunchFrames && isTouchEnabled() && !touchDown_) {
        setTouchEnabled(false);
        verticalVelocity_ = v;
        NotificationCenter::sharedNotificationCenter()->postNotification(kStartedSpinning, this);
    } else if (speed > kLaunchSpeed) {
        ++velocityCount_;
    } else if (isTouchEnabled()) {
        // Too slow while still waiting: the count starts again, so separate short bursts do not
        // add up to a launch.
        velocityCount_ = 0;
        setDecelRate(kDecelDefault);
    }

    if (!isTouchEnabled()) setDecelRate(bandRate(speed, getDecelRate()));

    // Finishes once for each spin. The flag is raised before posting, and touch being off tells a
    // spin that has run out from a strip that has not been launched.
    if (speed < kRestSpeed && !isTouchEnabled() && !isFinishSpinning_ && !touchDown_) {
        isFinishSpinning_ = true;
        setScrollToPoint(Point(0, 0));
        setDecelRate(kDecelDefault);
        v = 0;
        verticalVelocity_ = 0;
        NotificationCenter::sharedNotificationCenter()->postNotification(kFinishedSpinning, this);
        // The result may have taken the strip off the scene.
        if (!running_) return;
    }
    verticalVelocity_ = v;

    // A long pause between frames counts as a short fixed step, so the strip does not leap over
    // rows.
    ScrollableLayer::update(dt > kLongFrame ? kLongFrameStep : dt);

    const int wholeY = static_cast<int>(position_.y);
    // Movement within the same whole point changes neither rows nor scaling, so the remaining work
    // is skipped.
    if (wholeY == lastWholeY_) return;
    scrollState_ = wholeY > lastWholeY_ ? ScrollStateUp : ScrollStateDown;
    lastWholeY_ = wholeY;
    updateEndlessStrip();

    const Point centre(origin_.x + windowSize_.width / 2, origin_.y + windowSize_.height / 2);
    SpinnerTableBlockInfo* info = getBlockInfoAtPointPoint(centre);
    const int row = info ? static_cast<int>(info->row) : -1;
    // A flick is posted when the middle passes from one row to another. A gap gives -1 and leaves
    // currentBlockRow_ alone: 4, gap, 5 flicks once on reaching 5, while 4, gap, 4 does not flick.
    if (row != currentBlockRow_) {
        if (currentBlockRow_ != -1 && row != -1) {
            // The speed travels as text, for example "250.00", which SpinnerLayer::flickPointer
            // reads back for the flaps' timing and direction.
            NotificationCenter::sharedNotificationCenter()->postNotification(
                kFlickPointer, String::createWithFormat("%1.2f", verticalVelocity_));
        }
        if (row != -1) currentBlockRow_ = row;
    }
    scaleBlocksAroundMiddle();
}

// Shrinks blocks and pegs with their distance from a reference height in the window, which gives
// the flat strip the look of a drum.
void SpinnerTableLayer::scaleBlocksAroundMiddle() {
    const float wh = windowSize_.height;
    if (wh <= 0) return;
    const float ry = windowBottom_ + wh * kDrumCentre;
    for (Ref* r : *blockInfos_) {
        auto* info = static_cast<SpinnerTableBlockInfo*>(r);
        if (!info->built || !info->content) continue;
        const float d = std::fabs(ry - info->content->getPositionY() +
                                  info->content->getContentSize().height / 2);
        if (d == 0) continue;
        // In a window 300 high, a distance of 100 gives 0.1 and thus scale 0.9; from 200 on the
        // shrinking stops at 0.2, scale 0.8.
        const float s = std::min(0.2f, d / wh * 0.3f);
        // Only the centre containers of a styled block are scaled; the block itself keeps its
        // size, so layout and the search for the middle row are unaffected.
        if (auto* styled = dynamic_cast<TableBlockStyled*>(info->content)) {
            for (Node* n : styled->getRelativeContainersObjectsArray(StyleType::ContainerCentre))
                if (n) n->setScale(1 - s);
        }
    }
    for (Node* peg : pegs_) {
        const float d = std::fabs(ry - peg->getPositionY() + 80);
        if (d == 0) continue;
        // Pegs become narrower but keep their height.
        peg->setScaleX(1 - std::min(0.2f, d / wh * 0.3f));
    }
}

// Plays the rest of the spin in one call by running update in fixed steps, so it ends by the same
// friction and rest rules as a watched spin. The caller must keep the strip alive: finish
// observers may take it off the scene, and members are still read afterwards.
void SpinnerTableLayer::skipToSpinDestination() {
    // The loop takes over from the scheduler, so frames must not advance the strip as well.
    unscheduleUpdate();
    skipAhead_ = true;
    // Friction ends every spin long before this; the cap keeps a strip that
    // cannot come to rest from holding the tap forever.
    const int steps = static_cast<int>(kSkipLimitSeconds / kSkipStep);
    // Stops at the finish or as soon as the strip has left the scene, whichever comes first.
    for (int i = 0; i < steps && !isFinishSpinning_ && running_; ++i) update(kSkipStep);
    if (!isFinishSpinning_ && running_) {
        log("SpinnerTableLayer: the spin did not rest within %d s; stopped",
            static_cast<int>(kSkipLimitSeconds));
        // Sets the finished state by hand, before posting, so that observers find the same flags
        // as after a natural stop and a later update does not report a second finish.
        isFinishSpinning_ = true;
        verticalVelocity_ = 0;
        setTouchEnabled(false);
        NotificationCenter::sharedNotificationCenter()->postNotification(kFinishedSpinning, this);
    }
}
