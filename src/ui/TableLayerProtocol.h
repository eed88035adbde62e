#pragma once

#include "base/Geometry.h"
#include "ui/ScrollLayerProtocol.h"

class TableContent;
class TableLayer;

// The four edges of a row or a table.
enum BoxEdgePosition : int {
    BoxEdgeLeft = 0,
    BoxEdgeRight = 1,
    BoxEdgeTop = 2,
    BoxEdgeBottom = 3,
};

// The data source and delegate of a table: its shape, its rows and what the
// finger does to them. Touch points are in the row content's space.
class TableLayerProtocol : public ScrollLayerProtocol {
public:
    virtual float heightForRow(TableLayer* table, unsigned section, unsigned row) = 0;
    virtual unsigned numberOfRowsInSection(TableLayer* table, unsigned section) = 0;
    virtual unsigned numberOfSections(TableLayer* table) = 0;
    virtual TableContent* blockForRow(TableLayer* table, unsigned section, unsigned row) = 0;
    virtual TableContent* borderForPath(TableLayer* table, unsigned section, unsigned row,
                                        BoxEdgePosition edge) = 0;
    virtual float heightForHorizontalBorder(TableLayer* table, unsigned section, unsigned row,
                                            BoxEdgePosition edge) = 0;
    virtual float widthForSideBorder(TableLayer* table, BoxEdgePosition edge) = 0;
    virtual float sideMargin(TableLayer* table, BoxEdgePosition edge) = 0;
    virtual float marginForPath(TableLayer* table, unsigned section, BoxEdgePosition edge) = 0;
    virtual void willSelectRow(TableLayer* table, unsigned section, unsigned row,
                               const stage::Point& point) = 0;
    virtual void selectRowCanceled(TableLayer* table, unsigned section, unsigned row,
                                   const stage::Point& point) = 0;
    virtual void didSelectRow(TableLayer* table, unsigned section, unsigned row,
                              const stage::Point& point) = 0;
    virtual void didSwipeRow(TableLayer* table, unsigned section, unsigned row,
                             const stage::Point& point) = 0;
};
