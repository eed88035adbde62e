/*
 * Creates sized nodes and centres one node within another.
 */
#include "game/VantorUtil.h"

stage::Node* VantorUtil::nodeWithSize(float width, float height) {
    stage::Node* node = stage::Node::create();
    if (node) node->setContentSize(stage::Size(width, height));
    return node;
}

void VantorUtil::setPositionToMiddleOfNode(stage::Node* node, stage::Node* parent) {
    if (!node || !parent) return;
    node->setAnchorPoint(stage::Point(0.5f, 0.5f));
    const stage::Size& size = parent->getContentSize();
    // With the centre anchor, a 200 by 100 parent puts the node at (100, 50).
    node->setPosition(size.width / 2.0f, size.height / 2.0f);
}
