// What covers the match screen on the short screen as on the tall one: the
// screens laid over the match (bonus round, summary) hide the score header
// below them, the wheel raises it out of the window, and every backdrop
// reaches the window's top edge.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreenFixture.h"
#include "bridge/RandomSource.h"
#include "core/Renderer.h"
#include "screen/GameLayers.h"
#include "screen/GameScene.h"

namespace {

struct ScreenKind {
    const char* name;
    ScreenDriver::Options options;
};

const ScreenKind kScreens[] = {
    {"tall", {{640, 1008}, true}},
    {"short", {{640, 832}, false}},
    {"short at content scale 1", {{320, 416}, false}},
};

// Whether the picture changes when the node is hidden: a node that adds
// nothing to the picture is not seen by the player.
bool addsToPicture(ScreenDriver& screen, stage::Node* node) {
    const stage::ImageData shown = screen.capture();
    const bool visible = node->isVisible();
    node->setVisible(false);
    const stage::ImageData hidden = screen.capture();
    node->setVisible(visible);
    std::string why;
    return !ScreenDriver::samePicture(shown, hidden, {0, 0.0}, why);
}

// Pixels left at the clear colour in the top band of the window, where the
// match's backdrop must reach: nothing was drawn there.
int undrawnAtTheTop(const stage::ImageData& image, int bandRows) {
    int undrawn = 0;
    for (int y = 0; y < bandRows && y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = image.offset(x, y);
            if (!image.rgba[at] && !image.rgba[at + 1] && !image.rgba[at + 2]) ++undrawn;
        }
    }
    return undrawn;
}

TEST(ShortScreen, ScreensOverTheMatchHideTheScoreHeaderAndTheBackdropReachesTheTop) {
    const struct Overlay {
        const char* name;
        std::function<void(GameScene*)> show;
    } overlays[] = {
        {"bonus round", [](GameScene* scene) { scene->showBonusRound(); }},
        {"round summary", [](GameScene* scene) { scene->showSummaryWithType(SummaryTurnEnded); }},
        {"wheel", [](GameScene* scene) { scene->scrollInSpinner(); }},
    };
    for (const ScreenKind& kind : kScreens) {
        for (const Overlay& overlay : overlays) {
            SCOPED_TRACE(std::string(kind.name) + ", " + overlay.name);
            GameOnScreen game(kind.options);
            game.useBoard("BIG BAD WOLF");
            PlayerLayer* header = game.scene->getPlayerLayer();
            ASSERT_NE(header, nullptr);
            game.scene->showSelection();
            game.screen->advanceSeconds(0.1f);
            ASSERT_TRUE(game.screen->isShown(header));
            ASSERT_TRUE(addsToPicture(*game.screen, header));

            overlay.show(game.scene);
            game.screen->advanceSeconds(1.0f);
            EXPECT_FALSE(addsToPicture(*game.screen, header));
            // The top 48 points: a backdrop too short for the window leaves them bare.
            const float pixelsPerPoint = kind.options.framePixels.width / 320;
            EXPECT_EQ(
                undrawnAtTheTop(game.screen->capture(), static_cast<int>(48 * pixelsPerPoint)), 0);
        }
    }
}

TEST(ShortScreen, TheBonusRoundOnTheShortScreenMatchesTheReferencePicture) {
    GameOnScreen game({{640, 832}, false});
    ASSERT_TRUE(serveSampleTexts(game.host, "en", sampleContentDir()));
    RandomSource::shared().seed(3);
    game.host.randomValues = {10, 20, 30};
    game.useBoard("BIG BAD WOLF");
    game.scene->showBonusRound();
    game.screen->advanceSeconds(1.0f);
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "bonus_vaults_short"));
}

}  // namespace
