#include "game/DisplaySettings.h"

#include <algorithm>

#include "core/Director.h"
#include "core/Sprite.h"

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

namespace {
float spriteHeight(const char* name) {
    stage::SpriteFrame* frame =
        stage::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return frame ? frame->getRect().size.height : 0.0f;
}
}  // namespace

void DisplaySettings::init() {
    // The classes are pixel sizes: the screen as the platform reports it. The
    // window in pixels is the design size times the content scale, which
    // says nothing of the screen (640 x 960 would read 640 x 832).
    stage::Size window = stage::Director::sharedDirector()->getFrameSize();
    initWithWindowSize(window.width, window.height);
    CurrencyBarHeight = spriteHeight("subheader_bg_01.png");
    SpinnerBlockHeight = spriteHeight("spinner_item_bg_purple.png");
    ButtonHeight = spriteHeight("menu_button_long_green_down.png");
    HeaderHeight = spriteHeight("lobby_tab_blue_bg.png");
    CellHeight = spriteHeight("lobby_item_med_mid.png");
}

float GameSceneHelpers::getScaledFactor() {
    // In design points: 1 on a 320 x 504 window.
    stage::Size window = stage::Director::sharedDirector()->getWinSize();
    return getScaledFactorForSize(window.width, window.height);
}
