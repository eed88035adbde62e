#pragma once

#include <string>

#include "base/Geometry.h"
#include "core/Renderer.h"

// The look of a list row, and the codes rows are arranged by.
namespace StyleType {

// The three containers of a styled row.
enum ContainerPosition : int {
    ContainerLeft = 0,
    ContainerCentre = 1,
    ContainerRight = 2,
};
constexpr int kContainerCount = 3;

// Which background piece a row of a grouped list shows.
enum CapType : int {
    CapMiddle = 0,
    CapBottom = 1,
    CapNone = 2,  // any other value as well
};

struct CellStyle {
    stage::Color4B bgColor{255, 255, 255, 0};
    stage::Color4B highlightedColor{255, 255, 255, 0};
    std::string bgImageName;  // empty: no picture
    int extra = 0;            // carried for the screens; no row reads it
    int styleType = 0;

    // 0.9 of the window's width; 10 high for style types 0 and 2, else 20.
    stage::Size defaultSize() const;
};

}  // namespace StyleType
