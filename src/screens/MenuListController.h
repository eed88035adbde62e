#pragma once

#include <string>

#include "ui/Styles.h"
#include "ui/TableLayerController.h"

class TableBlockSimple;

// What the menu and store lists share: a window below the currency bar, the
// side margins, banner rows (a header, Cancel) and the press highlight: a
// row lights a moment after touch-down and goes dark when the press is
// cancelled or turns into a swipe.
class MenuListController : public TableLayerController {
public:
    static constexpr float kSideMarginShare = 0.02f;
    static constexpr float kSectionMarginShare = 0.03f;
    static constexpr const char* kHeaderBackground = "lobby_tab_blue_bg.png";
    static constexpr const char* kCancelBackground = "menu_button_long_red_up.png";
    // The store scene's tab, above the lists shown in the store.
    static constexpr const char* kTabFrame = "store_tab_left_on.png";
    // A list under the currency bar starts this far below the bar's top and
    // reaches this far over the window's top edge.
    static constexpr float kWindowBelowBar = 8;
    static constexpr float kHeightOverBar = 10;

    float sideMargin(TableLayer* table, BoxEdgePosition edge) override;
    void willSelectRow(TableLayer* table, unsigned section, unsigned row,
                       const stage::Point& point) override;
    void selectRowCanceled(TableLayer* table, unsigned section, unsigned row,
                           const stage::Point& point) override;
    void didSwipeRow(TableLayer* table, unsigned section, unsigned row,
                     const stage::Point& point) override;

    // A banner row: the text in the role's font on a stretched background.
    static TableBlockSimple* bannerRow(TableLayer* table, const char* id, StyleRole font,
                                       const std::string& text, const char* background);
    // The height of the store's tab; 0 when its frame is not loaded.
    static float tabHeight();

protected:
    // A fixed (not refreshable, not rotary) list `height` points tall whose
    // window starts `bottom` points up the screen.
    bool initList(float height, float bottom);
    // The list under the currency bar, less `tabHeight` for a tab over it.
    bool initBelowBar(float tabHeight = 0);
    // Rows that light when pressed; by default all but each section's first
    // (the header).
    virtual bool litOnPress(unsigned section, unsigned row) const {
        (void)section;
        return row != 0;
    }
    // Rows shown pressed for good (and left lit when a press ends).
    virtual bool staysLit(unsigned section, unsigned row) const {
        (void)section;
        (void)row;
        return false;
    }
    // Stops a pending highlight and puts the row's lit state back.
    void clearHighlight(TableLayer* table, unsigned section, unsigned row);

    // The category menus log a cancelled press and a swipe.
    bool logsEndedPresses_ = false;
};
