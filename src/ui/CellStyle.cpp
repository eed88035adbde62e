/*
 * Works out a row's default size; a window 320 wide gives 288.
 */
#include "ui/CellStyle.h"

#include "core/Director.h"

stage::Size StyleType::CellStyle::defaultSize() const {
    float width = 0.9f * stage::Director::sharedDirector()->getWinSize().width;
    return stage::Size(width, isShortStyleType(styleType) ? kShortRowHeight : kStandardRowHeight);
}
