// What the start-up leaves for the screens: display classes, the texture
// format, the localized sheet.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/DisplaySettings.h"
#include "game/SceneController.h"
#include "screen/ScreenArt.h"

namespace {

// Each case builds its own host and driver, so the DisplaySettings values read below belong to
// that screen alone. The font scale does not follow the screen scale: 640x960 has 2 and 1.5, while
// 480x800 has 1.5 and 2.
TEST(StartUp, DisplayClassesAreMeasuredOnTheScreenInPixels) {
    struct Case {
        float w, h;
        bool tall;
        float scale, font;
    } cases[] = {
        {640, 960, false, 2, 1.5f}, {640, 1136, true, 2, 1.5f},   {480, 800, false, 1.5f, 2},
        {320, 480, false, 1, 1},    {768, 1024, false, 2.12f, 2}, {1536, 2048, true, 4.24f, 2},
        {1280, 1920, true, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SampleContentHost host;
        ScreenDriver screen(host, {{c.w, c.h}, c.tall});
        EXPECT_FLOAT_EQ(DisplaySettings::ScaleFactor, c.scale);
        EXPECT_FLOAT_EQ(DisplaySettings::ScaleFont, c.font);
        // The row height is in pixels and grows with the scale: 72 at 320x480, and 72 * 2.12 =
        // 152.64 at 768x1024.
        EXPECT_FLOAT_EQ(DisplaySettings::TableRowHeight, 72 * c.scale);
        // The design window scale is in points: 1 on every phone.
        EXPECT_FLOAT_EQ(GameSceneHelpers::getScaledFactor(), 1.0f);
    }
}

TEST(StartUp, SheetsAreDrawnAtSixteenBitsPerPixel) {
    SampleContentHost host;
    ScreenDriver screen(host);
    EXPECT_EQ(stage::Texture2D::defaultAlphaPixelFormat(), stage::PixelFormat::RGBA4444);
}

// The code becomes part of a file name, as in atlas_game_loc_fr.plist, so a path like ../../x must
// not get through. The check is on bytes: f followed by the two bytes of an accented letter is
// three bytes long, and e% has the right length but no second letter.
TEST(StartUp, TheHostsLanguageCodeNamesASheetOnlyWhenItIsTwoLowerCaseLetters) {
    struct Case {
        const char* given;
        const char* used;
    } cases[] = {{"fr", "fr"}, {"en", "en"},      {"", "en"},          {"FR", "en"}, {"fra", "en"},
                 {"f", "en"},  {"../../x", "en"}, {"f\xC3\xA9", "en"}, {"e%", "en"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SceneController::safeLanguageCode(c.given), c.used) << c.given;
    }
}

TEST(StartUp, ALanguageWithoutASheetFallsBackToEnglishAndSaysSo) {
    SampleContentHost host;
    ScreenDriver screen(host);
    auto* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
    // The English sheet goes first, and the ASSERT proves its frame is gone. Otherwise the frame
    // found after the fallback could be one loaded earlier.
    frames->removeSpriteFramesFromFile("atlas_game_loc_en.plist");
    ASSERT_FALSE(frames->hasSpriteFrame("action_spin_button_up.png"));
    stage::LogCapture log;
    SceneController::loadLocalizedSheet("zz");
    EXPECT_TRUE(log.containsSubstring("no localized sheet atlas_game_loc_zz, using en"));
    EXPECT_TRUE(frames->hasSpriteFrame("action_spin_button_up.png"));

    // The line logged for zz would otherwise still be there to match "using en".
    log.clear();
    SceneController::loadLocalizedSheet("fr");
    EXPECT_FALSE(log.containsSubstring("using en"));
    EXPECT_TRUE(frames->isSheetLoaded("atlas_game_loc_fr.plist"));
}

TEST(StartUp, AMissingFrameIsLoggedOnceAndDrawnAsAPlaceholder) {
    SampleContentHost host;
    ScreenDriver screen(host);
    stage::LogCapture log;
    // The driver's context is fresh: names are logged once in it, whatever
    // ran before in the process (--gtest_repeat).
    const std::string name = "no_such_frame.png";
    EXPECT_EQ(ScreenArt::missingFrameCount(), 0);
    stage::Sprite* a = ScreenArt::sprite(name);
    // The same name through a second function: both share one record of missing names, so the
    // count and the log stay at one.
    stage::Node* b = ScreenArt::mirrorImage(name);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_EQ(ScreenArt::missingFrameCount(), 1);
    EXPECT_EQ(log.count("ScreenArt: missing frame " + name + ", drawing a placeholder"), 1u);
    EXPECT_NE(ScreenArt::sprite("tile_blank.png"), nullptr);
    EXPECT_EQ(ScreenArt::missingFrameCount(), 1);
}

}  // namespace
