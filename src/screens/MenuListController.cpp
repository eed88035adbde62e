/*
 * Gives the menu and store lists their window, their banner rows and their press highlight. A
 * subclass calls one of the two init helpers from its own init and then answers for its rows. A
 * press starts a delayed highlight, and a cancel, a swipe or the subclass's own selection handler
 * ends it through clearHighlight.
 */
#include "screens/MenuListController.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/DisplaySettings.h"
#include "screens/CategoryRows.h"
#include "ui/TableBlockStyled.h"
#include "ui/TableLayer.h"

float MenuListController::sideMargin(TableLayer* table, BoxEdgePosition) {
    return kSideMarginShare * table->getWindowSize().width;
}

void MenuListController::willSelectRow(TableLayer* table, unsigned section, unsigned row,
                                       const stage::Point&) {
    if (!litOnPress(section, row)) return;
    CategoryRows::highlightAfterDelay(table, section, row);
}

// The lit state comes from staysLit rather than a plain false, so a row meant to stay lit survives
// the end of a press. Nothing is set when stopHighlight returns no block.
void MenuListController::clearHighlight(TableLayer* table, unsigned section, unsigned row) {
    if (TableBlock* block = CategoryRows::stopHighlight(table, section, row))
        block->setIsHighlighted(staysLit(section, row));
}

void MenuListController::selectRowCanceled(TableLayer* table, unsigned section, unsigned row,
                                           const stage::Point&) {
    if (logsEndedPresses_)
        stage::log("cancel select at select section: %d row: %d", static_cast<int>(section),
                   static_cast<int>(row));
    clearHighlight(table, section, row);
}

void MenuListController::didSwipeRow(TableLayer* table, unsigned section, unsigned row,
                                     const stage::Point&) {
    if (logsEndedPresses_)
        stage::log("did swipe at section: %d row: %d", static_cast<int>(section),
                   static_cast<int>(row));
    clearHighlight(table, section, row);
}

// Returns null when no row block is to be had. Text, font, cap and background are all set on each
// call, so one id can serve banners with different looks.
TableBlockSimple* MenuListController::bannerRow(TableLayer* table, const char* id, StyleRole font,
                                                const std::string& text, const char* background) {
    auto* block = reusableRow<TableBlockSimple>(table, id);
    if (!block) return nullptr;
    block->setFontStyle(Styles::fontStyle(font));
    block->setText(text);
    block->setCapType(StyleType::CapNone);
    block->addBGImage(stage::Scale9Sprite::createWithSpriteFrameName(background));
    return block;
}

float MenuListController::tabHeight() {
    stage::Sprite* frame = stage::Sprite::createWithSpriteFrameName(kTabFrame);
    return frame ? frame->getContentSize().height : 0;
}

bool MenuListController::initList(float height, float bottom) {
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    // The table's settings below need tableLayer_, so a failed base init returns before they are
    // touched.
    if (!initWithSize(stage::Size(win.width, height), false)) return false;
    tableLayer_->setIsRefreshable(false);
    tableLayer_->setIsRotary(false);
    tableLayer_->setOrigin(stage::Point(0, bottom));
    return true;
}

bool MenuListController::initBelowBar(float tab) {
    const float bar = DisplaySettings::CurrencyBarHeight;
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    // For a screen height of 480, a bar of 50 and a tab of 40, the list is 400 tall and starts at
    // 42. Its top edge is then at 442, 2 points above the tab's lower edge at 440.
    return initList(win.height - bar - tab + kHeightOverBar, bar - kWindowBelowBar);
}
