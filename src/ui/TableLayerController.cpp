/*
 * Answers a table's questions with a fixed list and reacts to presses on its rows. initWithSize
 * creates the table with this object as its delegate and keeps it; the table then drives the rest
 * through the TableLayerProtocol calls. A press reaches willSelectRow, which starts a delayed
 * highlight on the row's block. didSelectRow, selectRowCanceled and didSwipeRow each stop that
 * delay, finding it by its action tag.
 */
#include "ui/TableLayerController.h"

#include "base/Log.h"
#include "core/Action.h"
#include "core/Director.h"
#include "ui/TableBlock.h"

using namespace stage;

namespace {

// refreshRequest and the destructor must use the same key, or the waiting step would not be found
// and unscheduled.
const char* const kRefreshKey = "TableLayerController.refreshRequest";
const char* const kPlaceholderId = "TestReUseId0";

}  // namespace

TableLayerController* TableLayerController::create() {
    return createWithInit<TableLayerController>(&TableLayerController::init);
}

TableLayerController::~TableLayerController() {
    if (tableLayer_) {
        // The table may outlive its owner (a scene still holds it): it must
        // neither ask a gone delegate nor run a gone owner's refresh step.
        Director::sharedDirector()->getScheduler()->unschedule(kRefreshKey, tableLayer_);
        tableLayer_->setTableDelegate(nullptr);
    }
    // Comes last because the calls above still need the table, which this release may destroy.
    safeRelease(tableLayer_);
}

bool TableLayerController::init() {
    return initWithSize(Director::sharedDirector()->getWinSize(), false);
}

bool TableLayerController::initWithSize(const Size& size, bool refreshable) {
    TableLayer* table = TableLayer::tableWithDelegateAndSize(this, size, refreshable);
    if (!table) return false;
    setTableLayer(table);
    return true;
}

// tableLayer_ is still null while initWithSize creates the table, so a question asked then is
// answered from the director's window size. A height of 480 gives 240.
float TableLayerController::heightForRefreshArea() {
    Size win =
        tableLayer_ ? tableLayer_->getWindowSize() : Director::sharedDirector()->getWinSize();
    return win.height / 2;
}

void TableLayerController::refreshRequest(ScrollableLayer* layer) {
    if (!layer) return;
    // Keyed on the layer: the scheduler keeps it alive while the step waits.
    Director::sharedDirector()->getScheduler()->schedule(
        [layer](float) { layer->stopRefreshing(); }, layer, kRefreshSeconds, 0, 0, false,
        kRefreshKey);
}

// The first row of each section is shorter: a section's rows take 20 + 4 * 50 = 220, and the three
// sections 660 before margins.
float TableLayerController::heightForRow(TableLayer*, unsigned, unsigned row) {
    return row == 0 ? 20 : 50;
}

unsigned TableLayerController::numberOfRowsInSection(TableLayer*, unsigned) {
    return 5;
}

unsigned TableLayerController::numberOfSections(TableLayer*) {
    return 3;
}

// The lookup and the new block share one id, so a block made here can be found again once it is
// queued. Section and row play no part in the choice.
TableContent* TableLayerController::blockForRow(TableLayer* table, unsigned, unsigned) {
    TableContent* content = table->dequeueReusableContentWithIdentifier(kPlaceholderId);
    return content ? content : TableBlock::blockWithReuseIdentifier(kPlaceholderId);
}

TableContent* TableLayerController::borderForPath(TableLayer*, unsigned, unsigned,
                                                  BoxEdgePosition) {
    return nullptr;
}

float TableLayerController::heightForHorizontalBorder(TableLayer*, unsigned, unsigned,
                                                      BoxEdgePosition) {
    return 0;
}

float TableLayerController::widthForSideBorder(TableLayer*, BoxEdgePosition) {
    return 0;
}

float TableLayerController::sideMargin(TableLayer*, BoxEdgePosition) {
    return 30;
}

// Each section has 20 below it but only section 0 has 20 above, so the margins between two
// neighbouring sections add up to 20, not 40.
float TableLayerController::marginForPath(TableLayer*, unsigned section, BoxEdgePosition edge) {
    if (edge == BoxEdgeBottom) return 20;
    return edge == BoxEdgeTop && section == 0 ? 20 : 0;
}

void TableLayerController::willSelectRow(TableLayer* table, unsigned section, unsigned row,
                                         const Point&) {
    // Null when the row is not built or its content is not a TableBlock; there is then nothing to
    // highlight.
    auto* block = dynamic_cast<TableBlock*>(table->blockForRow(section, row));
    if (!block) return;
    block->stopActionByTag(kHighlightActionTag);
    Action* highlight =
        Sequence::create(DelayTime::create(kHighlightDelay),
                         CallFunc::create([block] { block->setIsHighlighted(true); }));
    highlight->setTag(kHighlightActionTag);
    block->runAction(highlight);
}

void TableLayerController::unhighlightRow(TableLayer* table, unsigned section, unsigned row) {
    auto* block = dynamic_cast<TableBlock*>(table->blockForRow(section, row));
    if (!block) return;
    // Both steps are needed: 0.05 s into a press the highlight is still pending, while after 0.3 s
    // the row is already lit.
    block->stopActionByTag(kHighlightActionTag);
    block->setIsHighlighted(false);
}

void TableLayerController::selectRowCanceled(TableLayer* table, unsigned section, unsigned row,
                                             const Point&) {
    log("cancel select at select section: %d row: %d", static_cast<int>(section),
        static_cast<int>(row));
    unhighlightRow(table, section, row);
}

void TableLayerController::didSelectRow(TableLayer* table, unsigned section, unsigned row,
                                        const Point& point) {
    log("touching s: %i r %i at point: %f, %f", static_cast<int>(section), static_cast<int>(row),
        point.x, point.y);
    // A tap shorter than the delay must not light the row after the finger is up.
    if (auto* block = dynamic_cast<TableBlock*>(table->blockForRow(section, row)))
        block->stopActionByTag(kHighlightActionTag);
}

void TableLayerController::didSwipeRow(TableLayer* table, unsigned section, unsigned row,
                                       const Point&) {
    log("did swipe at section: %d row: %d", static_cast<int>(section), static_cast<int>(row));
    unhighlightRow(table, section, row);
}
