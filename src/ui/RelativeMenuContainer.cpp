/*
 * Lays children out in two passes: the first measures their scaled boxes to get the group's size,
 * the second places each box through placeBox. The container's content size is set last, from the
 * same measure.
 */
#include "ui/RelativeMenuContainer.h"

#include <algorithm>

using namespace stage;

namespace {

Size extent(const Node* n) {
    return Size(n->getContentSize().width * n->getScaleX(),
                n->getContentSize().height * n->getScaleY());
}

// Places a child so that its scaled box has its lower-left corner at `corner`.
void placeBox(Node* n, const Point& corner) {
    Size e = extent(n);
    // A node that ignores its anchor is positioned by its lower-left corner, which equals an
    // anchor of (0, 0).
    Point anchor = n->isIgnoreAnchorPointForPosition() ? Point() : n->getAnchorPoint();
    n->setPosition(Point(corner.x + e.width * anchor.x, corner.y + e.height * anchor.y));
}

}  // namespace

RelativeMenuContainer* RelativeMenuContainer::create() {
    return createWithInit<RelativeMenuContainer>(&RelativeMenuContainer::init);
}

bool RelativeMenuContainer::init() {
    return Node::init();
}

void RelativeMenuContainer::layOutInRow(const std::vector<Node*>& items, float spacing) {
    float width = 0, height = 0;
    for (const Node* c : items) {
        Size e = extent(c);
        width += e.width;
        height = std::max(height, e.height);
    }
    // Gaps lie between items: widths 30 and 50 with spacing 10 make 90, with corners at 0 and 40.
    // An empty list gives size zero.
    if (items.size() > 1) width += spacing * float(items.size() - 1);
    float x = 0;
    for (Node* c : items) {
        Size e = extent(c);
        placeBox(c, Point(x, (height - e.height) / 2));
        x += e.width + spacing;
    }
    setContentSize(Size(width, height));
}

void RelativeMenuContainer::layOutInColumn(const std::vector<Node*>& items, float spacing) {
    float width = 0, height = 0;
    for (const Node* c : items) {
        Size e = extent(c);
        width = std::max(width, e.width);
        height += e.height;
    }
    if (items.size() > 1) height += spacing * float(items.size() - 1);
    // Starts at the upper edge and works down: heights 20 and 30 with spacing 5 give corners at 35
    // and 0.
    float top = height;
    for (Node* c : items) {
        Size e = extent(c);
        float along = c->isIgnoreAnchorPointForPosition() ? 0 : c->getAnchorPoint().x;
        // In a column 100 wide, a child 40 wide starts at 30 with anchor 0.5 and at 60 with anchor
        // 1.
        placeBox(c, Point((width - e.width) * along, top - e.height));
        top -= e.height + spacing;
    }
    setContentSize(Size(width, height));
}
