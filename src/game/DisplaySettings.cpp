#include "game/DisplaySettings.h"

#include <algorithm>

float DisplaySettings::ScaleFactor = 1.0f;
float DisplaySettings::ScaleFont = 1.0f;
float DisplaySettings::TopBarHeight = 40.0f;
float DisplaySettings::TopBarPlusInfoBarHeight = 40.0f;
float DisplaySettings::TableRowHeight = 72.0f;
float DisplaySettings::WordSelectRowHeight = 50.0f;
float DisplaySettings::CurrencyBarHeight = 0.0f;
float DisplaySettings::SpinnerBlockHeight = 0.0f;
float DisplaySettings::ButtonHeight = 0.0f;
float DisplaySettings::HeaderHeight = 0.0f;
float DisplaySettings::CellHeight = 0.0f;

namespace {
struct DisplayClass {
    float minWidth;
    float minHeight;
    float scale;
    float font;
};
constexpr DisplayClass kClasses[] = {
    {1536, 2048, 4.24f, 2.0f}, {1280, 1920, 4.0f, 2.0f}, {768, 1024, 2.12f, 2.0f},
    {640, 960, 2.0f, 1.5f},    {480, 720, 1.5f, 2.0f},
};
}  // namespace

void DisplaySettings::initWithWindowSize(float width, float height) {
    ScaleFactor = 1.0f;
    ScaleFont = 1.0f;
    for (const auto& c : kClasses) {
        if (width >= c.minWidth && height >= c.minHeight) {
            ScaleFactor = c.scale;
            ScaleFont = c.font;
            break;
        }
    }
    TopBarHeight = 40.0f;
    TopBarPlusInfoBarHeight = 40.0f;
    TableRowHeight = 72.0f * ScaleFactor;
    WordSelectRowHeight = 50.0f * ScaleFactor;
}

float GameSceneHelpers::getScaledFactorForSize(float width, float height) {
    return std::min(width / 320.0f, height / 416.0f);
}
