/*
 * Works out layout measures for the current context and hands them out as floats. The static names
 * hold no numbers, only which field to read, so a later init or a change of context shows at the
 * next read. init first picks the display class from the frame size, then takes the remaining
 * heights from sprite frames.
 */
#include "game/DisplaySettings.h"

#include <algorithm>

#include "bridge/TOVIContext.h"
#include "core/Director.h"
#include "core/Sprite.h"

using Values = DisplaySettings::Values;

const DisplaySettings::Measure DisplaySettings::ScaleFactor{&Values::scaleFactor};
const DisplaySettings::Measure DisplaySettings::ScaleFont{&Values::scaleFont};
const DisplaySettings::Measure DisplaySettings::TopBarHeight{&Values::topBarHeight};
const DisplaySettings::Measure DisplaySettings::TopBarPlusInfoBarHeight{
    &Values::topBarPlusInfoBarHeight};
const DisplaySettings::Measure DisplaySettings::TableRowHeight{&Values::tableRowHeight};
const DisplaySettings::Measure DisplaySettings::WordSelectRowHeight{&Values::wordSelectRowHeight};
const DisplaySettings::Measure DisplaySettings::CurrencyBarHeight{&Values::currencyBarHeight};
const DisplaySettings::Measure DisplaySettings::SpinnerBlockHeight{&Values::spinnerBlockHeight};
const DisplaySettings::Measure DisplaySettings::ButtonHeight{&Values::buttonHeight};
const DisplaySettings::Measure DisplaySettings::HeaderHeight{&Values::headerHeight};
const DisplaySettings::Measure DisplaySettings::CellHeight{&Values::cellHeight};

// Looks the context up at each conversion, so one static Measure serves whichever context is
// current.
DisplaySettings::Measure::operator float() const {
    return current().*field_;
}

DisplaySettings::Values& DisplaySettings::current() {
    return *TOVIContext::current().get<Values>([] { return new Values(); });
}

namespace {
struct DisplayClass {
    float minWidth;
    float minHeight;
    float scale;
    float font;
};
// Ordered from largest to smallest, because the search stops at the first row that fits. A smaller
// class placed earlier would catch the big screens too.
constexpr DisplayClass kClasses[] = {
    {1536, 2048, 4.24f, 2.0f}, {1280, 1920, 4.0f, 2.0f}, {768, 1024, 2.12f, 2.0f},
    {640, 960, 2.0f, 1.5f},    {480, 720, 1.5f, 2.0f},
};
}  // namespace

void DisplaySettings::initWithWindowSize(float width, float height) {
    Values& v = current();
    v.scaleFactor = 1.0f;
    v.scaleFont = 1.0f;
    for (const auto& c : kClasses) {
        // Both sides must reach the minimum: 800 x 1280 fails the 1280 x 1920 row on width and
        // gets 2.12 from the 768 x 1024 row. A window below 480 x 720 keeps the factor 1.
        if (width >= c.minWidth && height >= c.minHeight) {
            v.scaleFactor = c.scale;
            v.scaleFont = c.font;
            break;
        }
    }
    v.topBarHeight = 40.0f;
    v.topBarPlusInfoBarHeight = 40.0f;
    // Row heights follow the class: at a factor of 2 a table row is 144 high.
    v.tableRowHeight = 72.0f * v.scaleFactor;
    v.wordSelectRowHeight = 50.0f * v.scaleFactor;
}

float GameSceneHelpers::getScaledFactorForSize(float width, float height) {
    return std::min(width / 320.0f, height / 416.0f);
}

namespace {
float spriteHeight(const char* name) {
    stage::SpriteFrame* frame =
        stage::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    // A frame that is not in the cache measures 0, so the sprite sheets must be loaded before init
    // runs.
    return frame ? frame->getRect().size.height : 0.0f;
}
}  // namespace

void DisplaySettings::init() {
    // The classes are pixel sizes: the screen as the platform reports it. The
    // window in pixels is the design size times the content scale, which
    // says nothing of the screen (640 x 960 would read 640 x 832).
    stage::Size window = stage::Director::sharedDirector()->getFrameSize();
    initWithWindowSize(window.width, window.height);
    Values& v = current();
    v.currencyBarHeight = spriteHeight("subheader_bg_01.png");
    v.spinnerBlockHeight = spriteHeight("spinner_item_bg_purple.png");
    v.buttonHeight = spriteHeight("menu_button_long_green_down.png");
    v.headerHeight = spriteHeight("lobby_tab_blue_bg.png");
    v.cellHeight = spriteHeight("lobby_item_med_mid.png");
}

float GameSceneHelpers::getScaledFactor() {
    // In design points: 1 on a 320 x 504 window.
    stage::Size window = stage::Director::sharedDirector()->getWinSize();
    return getScaledFactorForSize(window.width, window.height);
}
