/*
 * Drives table layers with scripted touches and frames, and checks which rows are built, where
 * they lie and what the controller is told. ListController supplies the data and notes each
 * selection event before passing it to the base class, so tests can compare the order of events as
 * text. Tests change its row counts, which take effect when the table is shown or reloaded.
 * Positions come in two spaces, the layer's own and the screen's, and rows are converted to the
 * screen before they are touched. A frame is a sixtieth of a second.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "base/Log.h"
#include "ui/TableBlock.h"
#include "ui/TableLayerController.h"

using namespace stage;
using namespace uitest;

namespace {

// Window 300 x 400 at (10, 40): x 10..310, y 40..440.
const Point kTableOrigin(10, 40);
const Size kTableWindow(300, 400);

// Makes entries such as "will 0 2", for the recorded events as well as for expectations and
// failure messages.
std::string path(const char* what, unsigned s, unsigned r) {
    return std::string(what) + " " + std::to_string(s) + " " + std::to_string(r);
}

// Three sections with top and bottom borders and side borders; keeps the
// default highlight behaviour and records what the table tells it.
class ListController : public TableLayerController {
public:
    // One row takes 2 + 44 + 1 = 47 points with its borders; kMargin is added above and below
    // every section. Tests also write 47 as a plain number, so a change here has to be made there
    // too.
    static constexpr float kRow = 44, kTopBorder = 2, kBottomBorder = 1, kSide = 3, kMargin = 12;
    std::vector<unsigned> rows{10, 25, 15};
    std::vector<std::string> calls;
    int created = 0;

    static ListController* make(bool refreshable = false) {
        auto* c = new ListController();
        c->initWithSize(kTableWindow, refreshable);
        c->autorelease();
        c->getTableLayer()->setOrigin(kTableOrigin);
        c->getTableLayer()->setShouldDispatchTouch(true);
        return c;
    }

    float heightForRow(TableLayer*, unsigned, unsigned) override { return kRow; }
    unsigned numberOfRowsInSection(TableLayer*, unsigned s) override { return rows[s]; }
    unsigned numberOfSections(TableLayer*) override { return static_cast<unsigned>(rows.size()); }
    TableContent* blockForRow(TableLayer* table, unsigned, unsigned) override {
        if (TableContent* c = table->dequeueReusableContentWithIdentifier("row")) return c;
        ++created;
        return TableBlock::createWithReuseIdentifierColorAndBG("row", Color4B{255, 255, 255, 255},
                                                               "");
    }
    TableContent* borderForPath(TableLayer* table, unsigned, unsigned,
                                BoxEdgePosition edge) override {
        // Both horizontal edges share one queue and both sides another. A border that was 2 high
        // on top can come back as a bottom one of 1, so the table has to size each border again
        // when it places it.
        const char* id = edge == BoxEdgeTop || edge == BoxEdgeBottom ? "hborder" : "vborder";
        if (TableContent* c = table->dequeueReusableContentWithIdentifier(id)) return c;
        return TableBorder::borderWithReuseIdentifier(id);
    }
    float heightForHorizontalBorder(TableLayer*, unsigned, unsigned,
                                    BoxEdgePosition edge) override {
        return edge == BoxEdgeTop ? kTopBorder : kBottomBorder;
    }
    float widthForSideBorder(TableLayer*, BoxEdgePosition) override { return kSide; }
    float sideMargin(TableLayer*, BoxEdgePosition edge) override {
        return edge == BoxEdgeLeft ? 8 : 4;
    }
    float marginForPath(TableLayer*, unsigned, BoxEdgePosition) override { return kMargin; }
    void willSelectRow(TableLayer* t, unsigned s, unsigned r, const Point& p) override {
        // Recorded before the base class acts, here and in the three hooks below, so calls keeps
        // the table's own order. The base call must stay: without it the row would lose its
        // default highlight.
        calls.push_back(path("will", s, r));
        TableLayerController::willSelectRow(t, s, r, p);
    }
    void selectRowCanceled(TableLayer* t, unsigned s, unsigned r, const Point& p) override {
        calls.push_back(path("cancel", s, r));
        TableLayerController::selectRowCanceled(t, s, r, p);
    }
    void didSelectRow(TableLayer* t, unsigned s, unsigned r, const Point& p) override {
        calls.push_back(path("select", s, r));
        TableLayerController::didSelectRow(t, s, r, p);
    }
    void didSwipeRow(TableLayer* t, unsigned s, unsigned r, const Point& p) override {
        calls.push_back(path("swipe", s, r));
        TableLayerController::didSwipeRow(t, s, r, p);
    }

    // Section margins plus rows, but at least the window's height. The default rows give 3 x 24 +
    // 50 x 47 = 2422; a single section of 2 rows gives 24 + 94 = 118, raised to 400.
    float contentHeight() const {
        float h = 0;
        for (unsigned n : rows) h += 2 * kMargin + float(n) * (kTopBorder + kRow + kBottomBorder);
        return std::max(h, kTableWindow.height);
    }
};

class TableLayerTest : public UiFixture {
protected:
    TableLayer* show(ListController* c) {
        scene()->addChild(c->getTableLayer());
        return c->getTableLayer();
    }
    // Every row overlapping [low, high] is built, and no row lies wholly outside [lo2, hi2].
    static void expectBuiltAround(TableLayer* t, float reach) {
        const float low = t->getWindowBottom(), high = t->getWindowTop();
        for (const auto& info : t->getBlockInfos()) {
            // Window bounds and info->y are both in the layer's space. Rows between the window and
            // the reach are checked by neither branch, so the table may build them early or not;
            // only the two outer limits are enforced.
            bool inWindow = info->y <= high && info->y + info->height >= low;
            bool inReach = info->y <= high + reach && info->y + info->height >= low - reach;
            if (inWindow) {
                EXPECT_TRUE(info->built) << path("row", info->section, info->row);
            }
            if (!inReach) {
                EXPECT_FALSE(info->built) << path("row", info->section, info->row);
            }
        }
    }
    // The screen point at the middle of a built row's content.
    static Point rowCentre(TableLayer* t, unsigned s, unsigned r) {
        TableContent* c = t->blockForRow(s, r);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing row is
        // reported and then leaves through Point().
        EXPECT_TRUE(c);
        if (!c) return Point();
        return c->convertToWorldSpace(
            Point(c->getContentSize().width / 2, c->getContentSize().height / 2));
    }
};

TEST_F(TableLayerTest, RowsAndBordersAreLaidOutFromTheTopWithMarginsAndSides) {
    RefPtr<ListController> c = ListController::make();
    TableLayer* t = show(c.get());
    EXPECT_EQ(t->getContentSize(), Size(300, c->contentHeight()));
    EXPECT_EQ(t->getBlockCount(), 50u);
    EXPECT_EQ(t->getSectionCount(), 3u);
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(t), TableLayer::kTouchPriority);

    // Infos run from the bottom of the list upwards, so the last entry is the first row.
    const TableBlockInfo* first = t->getBlockInfos().back().get();  // section 0 row 0
    ASSERT_TRUE(first->built);
    EXPECT_EQ(first->section, 0u);
    EXPECT_EQ(first->row, 0u);
    const float top = c->contentHeight() - ListController::kMargin;
    EXPECT_FLOAT_EQ(first->y, top - 47);
    EXPECT_FLOAT_EQ(first->height, 47);
    // Width 300 less side margins 8 and 4 gives 288; content between the 3-point sides.
    EXPECT_EQ(first->content->getContentSize(), Size(282, 44));
    // x is the side margin of 8 plus the left border of 3; y is one bottom border up. The right
    // border follows at 11 + 282 = 293.
    EXPECT_EQ(first->content->getPosition(), Point(11, first->y + 1));
    EXPECT_EQ(first->topBorder->getContentSize(), Size(288, 2));
    EXPECT_EQ(first->topBorder->getPosition(), Point(8, first->y + 45));
    EXPECT_EQ(first->bottomBorder->getPosition(), Point(8, first->y));
    EXPECT_EQ(first->leftBorder->getContentSize(), Size(3, 44));
    EXPECT_EQ(first->leftBorder->getPosition(), Point(8, first->y + 1));
    EXPECT_EQ(first->rightBorder->getPosition(), Point(293, first->y + 1));
    // The first row's top sits one margin under the window's top.
    EXPECT_FLOAT_EQ(first->content->convertToWorldSpace(Point(0, 44)).y + 2,
                    kTableOrigin.y + kTableWindow.height - ListController::kMargin);
    expectBuiltAround(t, kTableWindow.height);
}

TEST_F(TableLayerTest, ShortListFillsTheWindowFromItsTop) {
    RefPtr<ListController> c = ListController::make();
    // The rows change after make but before the table is shown, so the test relies on the counts
    // being read when the table enters the scene.
    c->rows = {2};
    TableLayer* t = show(c.get());
    EXPECT_FLOAT_EQ(t->getContentSize().height, kTableWindow.height);
    EXPECT_EQ(t->builtRowCount(), 2u);
    Point top = t->blockForRow(0, 0)->convertToWorldSpace(Point(0, 44));
    EXPECT_FLOAT_EQ(top.y + 2, kTableOrigin.y + kTableWindow.height - ListController::kMargin);
}

TEST_F(TableLayerTest, ScrollingEndToEndRecyclesContentsAndKeepsBuiltRowsBounded) {
    LogCapture quiet;
    RefPtr<ListController> c = ListController::make();
    TableLayer* t = show(c.get());
    // Rows of 47 points within the window and half a window either side.
    const std::size_t bound = static_cast<std::size_t>(2 * kTableWindow.height / 47) + 3;
    const float bottomEnd = kTableOrigin.y;  // the layer's y when its end is in the window
    std::size_t most = 0;
    // Drags by dy in six steps, lets go and runs 30 more frames. The start is 100 or 400 according
    // to direction, so that a drag of 250 stays within the window's 40 to 440. The peak row count
    // is taken after each frame, as a count taken at the end would miss a short rise.
    auto flingUp = [&](float dy) {
        Point at(150, dy > 0 ? 100 : 400);
        press(at);
        for (int i = 0; i < 6; ++i) {
            at = at + Point(0, dy / 6);
            moveTo(at);
            step();
            most = std::max(most, t->builtRowCount());
        }
        release(at);
        for (int i = 0; i < 30; ++i) {
            step();
            most = std::max(most, t->builtRowCount());
            expectBuiltAround(t, 0.5f * kTableWindow.height + 47);
        }
    };
    // The layer starts at y 440 - 2422 = -1982 and must rise to 40. At 250 points a fling, nine
    // are enough even without momentum; the limit of 40 ends the loop if the list does not move.
    for (int i = 0; i < 40 && t->getPositionY() < bottomEnd - 1; ++i) flingUp(250);
    step(120);  // springs back from any overshoot
    EXPECT_NEAR(t->getPositionY(), bottomEnd, 1);
    EXPECT_TRUE(t->blockForRow(2, 14));
    EXPECT_FALSE(t->blockForRow(0, 0));
    EXPECT_LE(most, bound);
    EXPECT_LE(static_cast<std::size_t>(c->created), bound + 2);
    const int createdAtEnd = c->created;

    for (int i = 0; i < 40 && t->getPositionY() > kTableOrigin.y + kTableWindow.height -
                                                      t->getContentSize().height + 1;
         ++i)
        flingUp(-250);
    step(120);
    EXPECT_TRUE(t->blockForRow(0, 0));
    EXPECT_FALSE(t->blockForRow(2, 14));
    EXPECT_LE(most, bound);
    // The way back is served from the queues alone.
    EXPECT_EQ(c->created, createdAtEnd);
    EXPECT_GT(t->queuedCount("row"), 0u);
}

TEST_F(TableLayerTest, FingerOnARowSelectsCancelsOrSwipesByWhatItDoes) {
    struct Case {
        const char* name;
        int holdFrames;    // before anything else happens
        Point move;        // then one move by this much (zero: none)
        bool cancelTouch;  // the system takes the touch away instead of a lift
        std::vector<std::string> calls;
        // State after the hold and the move, just before the finger lifts or the touch is
        // cancelled. The highlight comes on with a delay: 3 frames are too few for it, 10 are
        // enough.
        bool highlightedBeforeEnd;
        const char* logLine;
    } cases[] = {
        {"quick tap",
         3,
         {0, 0},
         false,
         {"will 0 2", "select 0 2"},
         false,
         "touching s: 0 r 2 at point:"},
        {"long press",
         10,
         {0, 0},
         false,
         {"will 0 2", "select 0 2"},
         true,
         "touching s: 0 r 2 at point:"},
        {"press then drag",
         10,
         {0, 20},
         false,
         {"will 0 2", "cancel 0 2"},
         false,
         "cancel select at select section: 0 row: 2"},
        // Deciding on a swipe lets go of the row first, then reports the swipe.
        {"press then swipe",
         10,
         {40, 1},
         false,
         {"will 0 2", "cancel 0 2", "swipe 0 2"},
         false,
         "did swipe at section: 0 row: 2"},
        {"lift outside the row",
         3,
         {0, 0},
         false,
         {"will 0 2", "cancel 0 2"},
         false,
         "cancel select at select section: 0 row: 2"},
        {"cancelled",
         10,
         {0, 0},
         true,
         {"will 0 2", "cancel 0 2"},
         true,
         "cancel select at select section: 0 row: 2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LogCapture logs;
        RefPtr<ListController> c = ListController::make();
        TableLayer* t = show(c.get());
        auto* block = dynamic_cast<TableBlock*>(t->blockForRow(0, 2));
        ASSERT_TRUE(block);
        Point at = rowCentre(t, 0, 2);
        // The row's centre is at x 162 on screen. Pressing at 287 is still on the content, which
        // ends at 303. Lifting at 307 is beyond it but within the window's 310, so the cancel
        // comes from leaving the row, not the table.
        if (std::string(k.name) == "lift outside the row") at = at + Point(125, 0);
        press(at);
        step(k.holdFrames);
        if (k.move != Point()) {
            moveTo(at + k.move);
            step();
        }
        EXPECT_EQ(block->getIsHighlighted(), k.highlightedBeforeEnd);
        if (k.cancelTouch) {
            cancel();
        } else {
            // The row ends 141 right of its centre: lifting 20 further right is outside it.
            release(std::string(k.name) == "lift outside the row" ? at + Point(20, 0)
                                                                  : at + k.move);
        }
        step(20);  // long past the highlight delay
        EXPECT_EQ(c->calls, k.calls);
        // A selected row stays lit if the highlight had come on: the long press ends lit, the
        // quick tap does not, and every cancelled row goes dark.
        EXPECT_EQ(block->getIsHighlighted(),
                  k.highlightedBeforeEnd && k.calls.back() == "select 0 2");
        EXPECT_TRUE(logs.containsSubstring(k.logLine));
        EXPECT_FALSE(t->isTouchIsDown());
        EXPECT_EQ(t->getTouchedRow(), nullptr);
        t->removeFromParent();
    }
}

TEST_F(TableLayerTest, TouchesOutsideTheWindowOrWithDispatchOffSelectNothing) {
    RefPtr<ListController> c = ListController::make();
    TableLayer* t = show(c.get());
    press(Point(150, 20));  // under the window
    release(Point(150, 20));
    EXPECT_TRUE(c->calls.empty());
    EXPECT_FALSE(t->isTouchIsDown());

    t->setShouldDispatchTouch(false);
    Point at = rowCentre(t, 0, 1);
    press(at);
    step(2);
    release(at);
    // With dispatch off the press is still announced, but the lift brings neither a selection nor
    // a cancel.
    EXPECT_EQ(c->calls, std::vector<std::string>{"will 0 1"});
}

TEST_F(TableLayerTest, ReloadWithFewerRowsMidTouchKeepsTheTopAndDropsTheTouchedRow) {
    LogCapture quiet;
    RefPtr<ListController> c = ListController::make();
    TableLayer* t = show(c.get());
    // Scroll part way down.
    t->setPosition(Point(kTableOrigin.x, t->getPositionY() + 700));
    step();
    // How far the content's top lies above the window's top: 0 at the start, 700 after this
    // scroll. The shorter list will still have 1811 - 400 = 1411 points to scroll, so the gap can
    // be kept.
    const float topGap =
        t->getPositionY() + t->getContentSize().height - (kTableOrigin.y + kTableWindow.height);
    // The point is in the layer's space, 200 points above the window's lower edge. That is 900
    // below the content's top: section 1 begins at 494, its rows at 506, and 394 / 47 makes it row
    // 8.
    TableBlockInfo* touched = t->getBlockInfoAtPointPoint(Point(150, t->getWindowBottom() + 200));
    ASSERT_TRUE(touched);
    const unsigned s = touched->section, r = touched->row;
    Point at = rowCentre(t, s, r);
    auto* block = dynamic_cast<TableBlock*>(touched->content);
    press(at);
    step(10);
    ASSERT_TRUE(block->getIsHighlighted());

    c->rows = {10, 12, 15};
    t->reloadTable();
    EXPECT_EQ(t->getTouchedRow(), nullptr);
    // Row 8 of section 1 exists in the new data too, yet its touch is cancelled and not carried
    // over.
    EXPECT_EQ(c->calls, (std::vector<std::string>{path("will", s, r), path("cancel", s, r)}));
    EXPECT_FALSE(block->getIsHighlighted());  // waits in the queue unlit
    EXPECT_FLOAT_EQ(t->getContentSize().height, c->contentHeight());
    EXPECT_FLOAT_EQ(
        t->getPositionY() + t->getContentSize().height - (kTableOrigin.y + kTableWindow.height),
        topGap);
    EXPECT_EQ(t->getBlockCount(), 37u);
    expectBuiltAround(t, kTableWindow.height);
    EXPECT_TRUE(t->getVerticalScrollBar());

    release(at);
    step(30);
    EXPECT_EQ(c->calls.size(), 2u);  // no selection
}

TEST_F(TableLayerTest, PlaceholderControllerAnswersAndRefreshesForFourSeconds) {
    RefPtr<TableLayerController> c = TableLayerController::create();
    TableLayer* t = c->getTableLayer();
    EXPECT_EQ(t->getWindowSize(), director()->getWinSize());
    EXPECT_FLOAT_EQ(c->widthForScrollBar(), 10);
    EXPECT_EQ(c->refreshBlock(), nullptr);
    EXPECT_FLOAT_EQ(c->heightForRefreshArea(), driver().winSize().height / 2);
    scene()->addChild(t);
    // 20 above, then per section 20 + 4 x 50 rows and 20 below.
    EXPECT_FLOAT_EQ(t->getContentSize().height, 20 + 3 * (20 + 200 + 20));
    TableContent* row = t->blockForRow(0, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getReuseIdentifier(), "TestReUseId0");
    EXPECT_EQ(row->getContentSize(), Size(driver().winSize().width - 60, 50));
    EXPECT_FLOAT_EQ(row->getPositionX(), 30);
}

TEST_F(TableLayerTest, RefreshStopsAfterFourSecondsUnlessItsControllerIsGone) {
    LogCapture quiet;
    for (bool destroyController : {false, true}) {
        SCOPED_TRACE(destroyController ? "controller destroyed" : "controller kept");
        RefPtr<ListController> c = ListController::make(true);
        RefPtr<TableLayer> t = show(c.get());
        Point at(150, 430);
        press(at);
        // Pulls down 5 points a frame until the refresh is armed. drag returns the finger's new
        // place, which the next pull and the release start from; the limit of 120 pulls keeps a
        // failure from looping for ever.
        for (int i = 0; i < 120 && !t->isRefreshArmed(); ++i) at = drag(at, Point(0, -5), 1);
        ASSERT_TRUE(t->isRefreshArmed());
        release(at);
        ASSERT_TRUE(t->isRefreshing());
        if (destroyController) c = nullptr;
        // Frames of 1/60 s: 234 make 3.9 s and the next 12 bring it to 4.1 s, so there is one
        // check on either side of the four seconds.
        step(234);  // 3.9 s
        EXPECT_TRUE(t->isRefreshing());
        step(12);
        EXPECT_EQ(t->isRefreshing(), destroyController);
        if (destroyController) {
            // The orphaned table asks no one and still takes touches.
            EXPECT_EQ(t->getDelegate(), nullptr);
            press(Point(150, 200));
            drag(Point(150, 200), Point(0, 30), 3);
            release(Point(150, 230));
            step(10);
        }
        t->removeFromParent();
    }
}

TEST_F(TableLayerTest, ContentSizeHookRunsAtOnceWithAParentOrWhenAnIdentifiedContentEnters) {
    struct Counting : TableContent {
        int runs = 0;
        void postContentSizeUpdate() override { ++runs; }
    };
    // Without a parent, the identifier decides: a content that has one keeps the update until it
    // enters, an anonymous one drops it. A hook that already ran must not run again on entering.
    struct Case {
        const char* name;
        const char* id;
        bool parentFirst;
        int runsBeforeEntering, runsAfter;
    } cases[] = {
        {"with a parent", "row", true, 1, 1},
        {"identified, no parent", "row", false, 0, 1},
        {"anonymous, no parent", "", false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RefPtr<Counting> content = new Counting();
        content->release();  // the RefPtr holds the only reference
        content->initWithColorAndId(Color4B{0, 0, 0, 0}, k.id);
        Node* holder = Node::create();
        // The holder is not in the scene yet, so a parent alone is enough to make the hook run at
        // once.
        if (k.parentFirst) holder->addChild(content.get());
        content->setContentSize(Size(100, 30));
        EXPECT_EQ(content->runs, k.runsBeforeEntering);
        if (!k.parentFirst) holder->addChild(content.get());
        scene()->addChild(holder);
        EXPECT_EQ(content->runs, k.runsAfter);
        EXPECT_FALSE(content->getSizeUpdatePending());
        holder->removeFromParent();
    }
}

TEST_F(TableLayerTest, BlockPictureTakesTheBlockSizeAndHighlightTintsIt) {
    TableBlock* block = TableBlock::createWithReuseIdentifierColorAndBG(
        "row", Color4B{200, 210, 220, 255}, "lobby_item_med_mid.png");
    ASSERT_TRUE(block);
    block->setBgColorHighlighted(Color4B{100, 100, 100, 255});
    Node* bg = block->getBgImg();
    ASSERT_TRUE(bg);
    // With a picture the block's own fill is transparent and the colour goes to the picture; the
    // bare block below, lacking one, keeps its fill at 255 so that it can be seen.
    EXPECT_EQ(block->getOpacity(), 0);
    EXPECT_EQ(bg->getColor(), (Color3B{200, 210, 220}));
    EXPECT_EQ(bg->getContentSize(), block->getContentSize());
    EXPECT_EQ(bg->getAnchorPoint(), Point(0, 0));
    block->setIsHighlighted(true);
    EXPECT_EQ(bg->getColor(), (Color3B{100, 100, 100}));
    EXPECT_EQ(block->getColor(), (Color3B{100, 100, 100}));
    block->setIsHighlighted(false);
    EXPECT_EQ(bg->getColor(), (Color3B{200, 210, 220}));

    LogCapture logs;
    TableBlock* bare = TableBlock::createWithReuseIdentifierColorAndBG(
        "row", Color4B{200, 210, 220, 255}, "no_such_frame.png");
    ASSERT_TRUE(bare);  // a row without its picture, not no row
    EXPECT_EQ(bare->getBgImg(), nullptr);
    EXPECT_EQ(bare->getOpacity(), 255);
    EXPECT_TRUE(logs.containsSubstring("no_such_frame.png"));
}

TEST_F(TableLayerTest, OfTablesOverTheSameWindowTheNewestTakesTheTouch) {
    RefPtr<ListController> older = ListController::make();
    RefPtr<ListController> newer = ListController::make();
    show(older.get());
    show(newer.get());
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(newer->getTableLayer()),
              director()->getTouchDispatcher()->getPriority(older->getTableLayer()));
    // Both tables have the same origin and data, so this point hits row 1 in either. Their
    // priorities are equal as well, which leaves the order in which they were shown to decide.
    Point at = rowCentre(newer->getTableLayer(), 0, 1);
    press(at);
    release(at);
    EXPECT_EQ(newer->calls, (std::vector<std::string>{"will 0 1", "select 0 1"}));
    EXPECT_TRUE(older->calls.empty());
}

TEST_F(TableLayerTest, ReloadWhileRefreshingKeepsTheRowsWhenTheRefreshStops) {
    LogCapture quiet;
    RefPtr<ListController> c = ListController::make(true);
    TableLayer* t = show(c.get());
    Point at(150, 430);
    press(at);
    for (int i = 0; i < 120 && !t->isRefreshArmed(); ++i) at = drag(at, Point(0, -5), 1);
    release(at);
    ASSERT_TRUE(t->isRefreshing());
    c->rows = {4, 6, 3};  // the refreshed data
    // Reload and stop come without a frame in between. The height then has to be that of the new
    // rows alone, 72 + 13 x 47 = 683, with nothing left over from the refresh area.
    t->reloadTable();
    t->stopRefreshing();
    EXPECT_FLOAT_EQ(t->getContentSize().height, c->contentHeight());
    step(120);
    // The first row is back one margin under the window's top.
    Point top = t->blockForRow(0, 0)->convertToWorldSpace(Point(0, ListController::kRow));
    EXPECT_NEAR(top.y + ListController::kTopBorder,
                kTableOrigin.y + kTableWindow.height - ListController::kMargin, 0.5f);
}

}  // namespace
