#pragma once

#include <string>

#include "cairo/CairoRenderer.h"

namespace stage {

class Director;
class Node;

// The running scene as the screen shows it: the frame size in pixels, the
// design area letterboxed in it. Empty when no scene is running.
ImageData captureScene(Director& director);

// One node and its subtree, cropped to the node's box in world space at
// `pixelsPerPoint`, on a transparent background. Empty for a node without
// area.
ImageData captureNode(Node* node, float pixelsPerPoint);

// Both, written as PNG; false (logged) on failure.
bool saveScene(Director& director, const std::string& path);
bool saveNode(Node* node, float pixelsPerPoint, const std::string& path);

}  // namespace stage
