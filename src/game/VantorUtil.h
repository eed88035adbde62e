#pragma once

#include "core/Node.h"

// Small node helpers shared by the screens.
class VantorUtil {
public:
    // A new empty node of that content size.
    static stage::Node* nodeWithSize(float width, float height);
    // Anchors the node at its centre and places it in the middle of the parent.
    static void setPositionToMiddleOfNode(stage::Node* node, stage::Node* parent);
};
