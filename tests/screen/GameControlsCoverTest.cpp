// Whether a named control takes touches while a layer that claims every
// touch is over it: the answer must be what a touch then does.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "game/GameController.h"
#include "screen/GameControls.h"
#include "screen/GameScene.h"
#include "screen/PowerupLayer.h"
#include "screen/SelectionLayer.h"

namespace {

TEST(GameControlsUnderTheTouchClaimers, TheBarAndKeysUnderAnOpenPickerTakeNoTouchAndTheyAreRight) {
    GameOnScreen game;
    game.useBoard("BIG BAD WOLF");
    gc()->setCurrentRound(1);
    GameScene* scene = game.scene;
    ScreenDriver& screen = *game.screen;
    auto takes = [&](const std::string& name) {
        stage::Node* node = findGameControl(scene, name);
        return node && gameControlTakesTouches(scene, node);
    };
    scene->scrollInSelection();
    screen.advanceSeconds(0.6f);
    ASSERT_TRUE(takes("action_bar.spin"));
    ASSERT_TRUE(takes("action_bar.power_up"));

    screen.tap(findGameControl(scene, "action_bar.power_up"));
    screen.advanceSeconds(0.3f);
    ASSERT_NE(scene->getPowerupLayer(), nullptr);
    ASSERT_TRUE(scene->isPowerupLayerVisible());
    const struct {
        const char* name;
        bool takes;
    } cases[] = {{"action_bar.spin", false},
                 {"action_bar.buy_vowel", false},
                 {"action_bar.power_up", false},
                 {"power_up_picker.cancel", true},
                 {"power_up_picker.spin_again", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(takes(c.name), c.takes);
    }
    // A tap on Spin under the picker is the picker's: no wheel.
    screen.tap(screen.worldCentre(findGameControl(scene, "action_bar.spin")));
    screen.advance(5);
    EXPECT_EQ(scene->getChildByTag(GameScene::kWheelTag), nullptr);
    EXPECT_NE(gc()->getPlayState(), PlayStateWheelShown);

    // Cancel: the picker lets go and Spin takes its touch again.
    screen.tap(screen.worldCentre(findGameControl(scene, "power_up_picker.cancel")));
    ASSERT_TRUE(screen.advanceUntil([&] { return takes("action_bar.spin"); }, 60));
    screen.tap(screen.worldCentre(findGameControl(scene, "action_bar.spin")));
    EXPECT_NE(scene->getChildByTag(GameScene::kWheelTag), nullptr);
}

// The picker pops out for 0.15 s after Cancel; its buttons must not take
// the touches meant for what lies under it in that time.
TEST(GameControlsUnderTheTouchClaimers, TheSolveKnobDraggedAsThePickerPopsOutOpensTheSolvingKeys) {
    for (int frames : {0, 1, 3, 12}) {
        SCOPED_TRACE(frames);
        GameOnScreen game;
        game.useBoard("BIG BAD WOLF");
        gc()->setCurrentRound(1);
        GameScene* scene = game.scene;
        ScreenDriver& screen = *game.screen;
        scene->scrollInSelection();
        screen.advanceSeconds(0.6f);
        screen.tap(findGameControl(scene, "action_bar.power_up"));
        screen.advanceSeconds(0.5f);
        screen.tap(screen.worldCentre(findGameControl(scene, "power_up_picker.cancel")));
        screen.advance(frames);
        stage::Node* knob = findGameControl(scene, "action_bar.solve_knob");
        ASSERT_TRUE(gameControlTakesTouches(scene, knob));
        const int finger = screen.press(screen.worldCentre(knob));
        for (int i = 0; i < 10; ++i) screen.moveBy(finger, stage::Point(17.2f, 0));
        screen.release(finger);
        EXPECT_EQ(gc()->getPlayState(), PlayStateSolving);
    }
}

}  // namespace
