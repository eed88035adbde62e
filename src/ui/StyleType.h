#pragma once

#include <string>

#include "base/Geometry.h"
#include "core/Renderer.h"

// The look of a text, as value records copied freely. The screens pick them
// by role (ui/Styles.h).
namespace StyleType {

// Horizontal alignment codes.
constexpr int kAlignLeft = 0;
constexpr int kAlignCenter = 1;
constexpr int kAlignRight = 2;

struct FontStyle {
    stage::Color3B textColor{255, 255, 255};
    stage::Color3B shadowColor{0, 0, 0};
    // (0, 0): no box.
    stage::Size dimensions;
    int hAlignment = kAlignCenter;
    std::string font;
    float fontSize = 12;
    // (0, 0): no shadow.
    stage::Point shadowOffset;
    // Linear texture filtering; the software backend always samples smoothly.
    bool antiAlias = false;
    // One line scaled down to the box instead of wrapping in it.
    bool fitToBox = false;

    bool hasBox() const { return dimensions.width != 0 || dimensions.height != 0; }
    bool hasShadow() const { return shadowOffset.x != 0 || shadowOffset.y != 0; }
};

// Icon position codes.
constexpr int kIconLeft = 0;
constexpr int kIconRight = 1;
constexpr int kIconCentred = 2;  // icon and text centred on one vertical line
// Vertical alignment codes.
constexpr int kVAlignTop = 0;
constexpr int kVAlignMiddle = 1;
constexpr int kVAlignBottom = 2;

struct IconStyle {
    FontStyle font;
    std::string icon;  // sprite-frame name
    int iconPosition = kIconLeft;
    int verticalAlignment = kVAlignMiddle;
    float spacing = 0;
};

struct RelativeContainerStyle {
    stage::Point anchor;
    float spacing = 0;  // between the objects of the container
    int flags = 0;
    stage::Point position;  // fractions of the row's width and height
};

}  // namespace StyleType
