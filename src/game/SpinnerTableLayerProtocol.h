#pragma once

#include <string>

#include "base/Geometry.h"
#include "ui/ScrollLayerProtocol.h"
#include "ui/TableLayerProtocol.h"

namespace stage {
class Node;
}
class TableContent;

// The strip of the wheel as its data source sees it. The strip itself is a
// screen class; the wheel controller reaches it only through this.
class SpinnerStrip {
public:
    virtual ~SpinnerStrip() = default;
    // The strip as a node (retained by whoever keeps the strip).
    virtual stage::Node* getStripNode() = 0;
    // Back to ready: touch enabled, no peak tracked, not finished.
    virtual void resetValues() = 0;
    // Drops every row and builds again from the data source.
    virtual void reloadTable() = 0;
    virtual TableContent* dequeueReusableContentWithIdentifier(const std::string& id) = 0;
    // The built row under the window's centre or, when no row's box holds the
    // centre exactly, the built row nearest it; -1 without built rows.
    virtual int landedRow() = 0;
    // The content of a built row, or none.
    virtual TableContent* blockForRow(unsigned section, unsigned row) = 0;
};

// What the strip asks of its data source and delegate.
class SpinnerTableLayerProtocol : public ScrollLayerProtocol {
public:
    virtual float heightForRow(SpinnerStrip* table, unsigned section, unsigned row) = 0;
    virtual unsigned numberOfRowsInSection(SpinnerStrip* table, unsigned section) = 0;
    virtual unsigned numberOfSections(SpinnerStrip* table) = 0;
    virtual TableContent* blockForRow(SpinnerStrip* table, unsigned section, unsigned row) = 0;
    virtual TableContent* borderForPath(SpinnerStrip* table, unsigned section, unsigned row,
                                        BoxEdgePosition edge) = 0;
    virtual float heightForHorizontalBorder(SpinnerStrip* table, unsigned section, unsigned row,
                                            BoxEdgePosition edge) = 0;
    virtual float widthForSideBorder(SpinnerStrip* table, BoxEdgePosition edge) = 0;
    virtual float sideMargin(SpinnerStrip* table, BoxEdgePosition edge) = 0;
    virtual float marginForPath(SpinnerStrip* table, unsigned section, BoxEdgePosition edge) = 0;
    virtual void willSelectRow(SpinnerStrip* table, unsigned section, unsigned row,
                               const stage::Point& point) = 0;
    virtual void selectRowCanceled(SpinnerStrip* table, unsigned section, unsigned row,
                                   const stage::Point& point) = 0;
    virtual void didSelectRow(SpinnerStrip* table, unsigned section, unsigned row,
                              const stage::Point& point) = 0;
    virtual void didSwipeRow(SpinnerStrip* table, unsigned section, unsigned row,
                             const stage::Point& point) = 0;
};
