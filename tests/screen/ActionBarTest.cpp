// The action bar: its buttons placed for both screen kinds, what the spins
// and consonants left allow, the tutorial's one action at a time, and the
// presses reaching the controller with their tracking events.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screen/SelectionLayer.h"

namespace {

// Checks the action bar of a game scene built anew for each case, from layout and button states to
// presses and fading. Most tests fetch the bar from the scene, set the shared controller or the
// number of spins left, and read the buttons back. The press tests clear the host's recorded calls
// first, so what they read afterwards comes from the press alone. The tutorial and consonant flags
// live in the controller and not in the bar, so a test that sets them puts them back at its end.
TEST(ActionBar, ButtonsArePlacedAndScaledForEachScreenKind) {
    struct Case {
        bool tall;
        float lift, backdropY, scaleSpin, scaleSide;
    } cases[] = {{true, 35, 282, 1, 1}, {false, 10, 181, 0.8f, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tall ? "tall" : "short");
        GameOnScreen game({{640, c.tall ? 1008.0f : 832.0f}, c.tall});
        SelectionLayer* bar = game.scene->getSelectionLayer();
        // Half the window height in points, where a point is two pixels: 1008 / 2 / 2 = 252 and
        // 832 / 2 / 2 = 208. The tall spin button is then expected at 252 + 16 + 35 = 303, the
        // short one at 208 + 16 + 10 = 234.
        const float h2 = c.tall ? 252.0f : 208.0f;
        struct Item {
            stage::Node* node;
            float x, y, scale;
        } items[] = {
            {bar->getSpinButton(), 160, h2 + 16 + c.lift, c.scaleSpin},
            {bar->getEndButton(), 160, h2 + 16 + c.lift, c.scaleSpin},
            {bar->getPowerButton(), 271, h2 + 10 + c.lift, c.scaleSide},
            {bar->getVowelButton(), 49, h2 + 10 + c.lift, c.scaleSide},
        };
        // Spin and end share one place and scale, since only one of them shows at a time. Power
        // and vowel mirror each other about the middle, at 160 + 111 and 160 - 111.
        for (const Item& i : items) {
            ASSERT_NE(i.node, nullptr);
            EXPECT_NEAR(i.node->getPositionX(), i.x, 0.01f);
            EXPECT_NEAR(i.node->getPositionY(), i.y, 0.01f);
            EXPECT_FLOAT_EQ(i.node->getScale(), i.scale);
            EXPECT_EQ(i.node->getZOrder(), 1);
        }
        EXPECT_NEAR(bar->getBackdrop()->getPositionY(), c.backdropY, 0.01f);
        EXPECT_NEAR(bar->getBackdrop()->getPositionX(), 160, 0.01f);
    }
}

TEST(ActionBar, SpinsAndConsonantsLeftDecideTheButtons) {
    struct Case {
        const char* what;
        int left;
        bool noConsonants, tutorial;
        bool spinShown, spinOn, vowelOn, endShown, endOn, powerOn;
    } cases[] = {
        {"spins left", 2, false, false, true, true, true, false, false, true},
        {"no consonant left", 2, true, false, true, false, true, false, false, true},
        {"no spin left", 0, false, false, false, false, false, true, true, true},
        {"tutorial: all spins left, only spinning", 3, false, true, true, true, false, false, false,
         false},
        {"tutorial: one spin used, no spin", 2, false, true, true, false, true, false, false, true},
        {"tutorial: one left, only the slider", 1, false, true, true, false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOnScreen game;
        // With a maximum of three, a count of 3 means that no spin is used yet. The tutorial rows
        // depend on this: 3 allows spinning, 2 the vowel and powerup buttons, 1 none of them.
        gc()->setMaxSpins(3);
        gc()->setInTutorial(c.tutorial);
        gc()->setNoMoreConsonants(c.noConsonants);
        SelectionLayer* bar = game.scene->getSelectionLayer();
        // The limits and flags are in place before this call, because the button states read below
        // are those it leaves behind.
        bar->updateSpinLeft(c.left);
        EXPECT_EQ(bar->getSpinButton()->isVisible(), c.spinShown);
        EXPECT_EQ(bar->getSpinButton()->isEnabled(), c.spinOn);
        EXPECT_EQ(bar->getVowelButton()->isEnabled(), c.vowelOn);
        EXPECT_EQ(bar->getEndButton()->isVisible(), c.endShown);
        EXPECT_EQ(bar->getEndButton()->isEnabled(), c.endOn);
        EXPECT_EQ(bar->getPowerButton()->isEnabled(), c.powerOn);
        gc()->setInTutorial(false);
        gc()->setNoMoreConsonants(false);
    }
}

TEST(ActionBar, PressesReachTheControllerWithTheirTrackingEvents) {
    struct Case {
        const char* what;
        int sound;
        PlayState after;
    } cases[] = {
        {"spin", 41, PlayStateWheelShown},
        {"vowel", 41, PlayStateBuyingVowel},
        {"powerup", 65, PlayStateChoosingAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOnScreen game;
        game.useBoard("BIG BAD WOLF");
        game.scene->showSelection();
        game.screen->advance();
        SelectionLayer* bar = game.scene->getSelectionLayer();
        // The names are compared as std::string, by content; comparing the char pointers would
        // compare addresses.
        stage::Node* button = std::string(c.what) == "spin"    ? bar->getSpinButton()
                              : std::string(c.what) == "vowel" ? bar->getVowelButton()
                                                               : bar->getPowerButton();
        // Showing the selection may have recorded calls of its own, and the exact lists below hold
        // one entry each.
        game.host.clearCalls();
        game.screen->tap(button);
        EXPECT_EQ(game.screen->sounds(), (std::vector<int>{c.sound}));
        // In round 1 the spin press gives game_actions|click|menu|round_1||spin|1| as its only
        // event.
        EXPECT_EQ(game.screen->tracking(),
                  (std::vector<std::string>{"game_actions|click|menu|round_" +
                                            std::to_string(gc()->getCurrentRound()) + "||" +
                                            c.what + "|1|"}));
        EXPECT_EQ(gc()->getPlayState(), c.after);
    }
}

TEST(ActionBar, TheTutorialTracksOnlyThePowerupButton) {
    GameOnScreen game;
    gc()->setInTutorial(true);
    SelectionLayer* bar = game.scene->getSelectionLayer();
    game.host.clearCalls();
    // The handlers are called directly, so it does not matter whether the tutorial has the buttons
    // enabled.
    bar->endPressed();
    EXPECT_TRUE(game.screen->tracking().empty());
    bar->powerPressed();
    // The list was not cleared in between, so a size of one also confirms that the end press added
    // nothing.
    EXPECT_EQ(game.screen->tracking().size(), 1u);
    gc()->setInTutorial(false);
}

TEST(ActionBar, FadesInItsButtons) {
    GameOnScreen game;
    SelectionLayer* bar = game.scene->getSelectionLayer();
    bar->fadeInSelection();
    // Read before any frame has run: the fade must set the opacity to 0 at once, or the button
    // would flash at full strength.
    EXPECT_EQ(bar->getVowelButton()->getOpacity(), 0);
    game.screen->advanceSeconds(0.25f);
    EXPECT_EQ(bar->getVowelButton()->getOpacity(), 255);
}

}  // namespace
