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

// A row's style type sets its default height. The two short types give the
// same row; the factories all use the standard one.
enum CellStyleType : int {
    StyleTypeShort = 0,
    StyleTypeStandard = 1,
    StyleTypeShortAlt = 2,
};
// Default row heights; any type other than the two short ones is standard.
constexpr float kShortRowHeight = 10;
constexpr float kStandardRowHeight = 20;

constexpr bool isShortStyleType(int type) {
    return type == StyleTypeShort || type == StyleTypeShortAlt;
}

struct CellStyle {
    stage::Color4B bgColor{255, 255, 255, 0};
    stage::Color4B highlightedColor{255, 255, 255, 0};
    std::string bgImageName;  // empty: no picture
    int extra = 0;            // carried for the screens; no row reads it
    int styleType = StyleTypeShort;

    // 0.9 of the window's width; kShortRowHeight for the short style types,
    // else kStandardRowHeight.
    stage::Size defaultSize() const;
};

}  // namespace StyleType
