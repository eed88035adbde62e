#pragma once

#include <vector>

#include "core/Node.h"

// A passive container that lays its children out in a row or a column and
// takes their extent as its size, so its anchor places the group as a whole.
// Children are centred across the line; in a column each child sits along
// the column's width by its own anchor (left, centred, right).
class RelativeMenuContainer : public stage::Node {
public:
    static RelativeMenuContainer* create();
    bool init() override;

    // Left to right, `spacing` apart: the children in their order, or the
    // given ones (children of this container) in the given order.
    void layOutInRow(float spacing) { layOutInRow(children_, spacing); }
    void layOutInRow(const std::vector<stage::Node*>& items, float spacing);
    // Top to bottom, `spacing` apart.
    void layOutInColumn(float spacing) { layOutInColumn(children_, spacing); }
    void layOutInColumn(const std::vector<stage::Node*>& items, float spacing);

    RelativeMenuContainer() = default;
};
