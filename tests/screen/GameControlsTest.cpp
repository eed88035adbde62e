// The game screen's controls found by their names, as the desktop host's
// scripts find them, and a turn played through those names alone.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/GameController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "screen/BonusConfirmNode.h"
#include "screen/BonusLayer.h"
#include "screen/GameControls.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LockNode.h"
#include "screen/SelectionLayer.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SolveSlider.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screens/CategorySelectLayer.h"
#include "ui/TableLayer.h"

namespace {

// The turn runs spin, wheel drag, then letter key, and each step waits on the one before. Q is the
// key pressed because it is the first letter of QUIZ, so the tile to check afterwards is tile 0.
TEST(GameControls, ATurnIsPlayedThroughTheControlNamesAlone) {
    GameOnScreen game;
    game.useBoard("QUIZ");
    gc()->setCurrentRound(1);
    GameScene* scene = game.scene;
    ScreenDriver& screen = *game.screen;
    // The name is looked up afresh on every call rather than the node being kept, since controls
    // come and go during a turn. A name that finds nothing counts as not shown.
    auto shown = [&](const char* name) {
        stage::Node* node = findGameControl(scene, name);
        return node && screen.isShown(node);
    };
    // A control is touched once it is shown and says it takes touches, as the
    // desktop host's scripts do; each touch must then take effect.
    auto ready = [&](const char* name) {
        // The shown check comes first, so a missing control ends the test of that step before its
        // touches are asked about. The limit is 70 * 60 = 4200 steps, enough to cover a spin
        // running down; reaching it fails the caller's ASSERT_TRUE.
        return screen.advanceUntil(
            [&] { return shown(name) && gameControlTakesTouches(findGameControl(scene, name)); },
            70 * 60);
    };
    scene->scrollInSelection();
    ASSERT_TRUE(ready("action_bar.spin"));
    screen.tap(findGameControl(scene, "action_bar.spin"));
    ASSERT_TRUE(ready("wheel.strip"));
    const int finger = screen.press(screen.worldCentre(findGameControl(scene, "wheel.strip")));
    // Fourteen moves of 2600 / 60, about 43.3 points each, drag the strip some 607 points in one
    // direction. The finger is released straight after the last move, with no pause in between.
    for (int i = 0; i < 14; ++i) screen.moveBy(finger, stage::Point(0, -2600 / 60.0f));
    screen.release(finger);
    // This wait spans the whole spin: the key is ready only when the keyboard is up and takes
    // touches, which is why the play state and the missing wheel can be checked at once.
    ASSERT_TRUE(ready("keyboard.key_Q"));
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
    EXPECT_EQ(findGameControl(scene, "wheel.strip"), nullptr) << "the wheel has gone";
    screen.tap(findGameControl(scene, "keyboard.key_Q"));
    EXPECT_TRUE(gc()->getTileBoard()->tileAt(0)->getIsDisplayed());
}

// Each name is compared by node identity with what the layers' own getters return, so a lookup
// that lands on a similar control in another layer fails.
TEST(GameControls, NamesFindTheNodesTheScreenShowsForThem) {
    GameOnScreen game;
    game.useBoard("QUIZ");
    GameScene* scene = game.scene;
    SelectionLayer* bar = scene->getSelectionLayer();
    // One prefix can span two layers: with neither keyboard scrolled in by the test,
    // keyboard.key_T and keyboard.power_up belong to the guessing keyboard, but keyboard.cancel to
    // the power-up one. The two solve knobs likewise belong to different sliders.
    const std::pair<const char*, stage::Node*> cases[] = {
        {"action_bar.spin", bar->getSpinButton()},
        {"action_bar.buy_vowel", bar->getVowelButton()},
        {"action_bar.power_up", bar->getPowerButton()},
        {"action_bar.pass", bar->getEndButton()},
        {"keyboard.key_T", scene->getGuessingKeyboardLayer()->getLetterTileByChar("T")},
        {"keyboard.power_up", scene->getGuessingKeyboardLayer()->getKeyboardNode()->getChildByTag(
                                  KeyboardLayer::kPowerupKeyTag)},
        {"keyboard.cancel", scene->getPowerupKeyboardLayer()->getKeyboardNode()->getChildByTag(
                                KeyboardLayer::kCancelKeyTag)},
        {"solve_keyboard.key_E", scene->getSolvingKeyboardLayer()->getLetterTileByChar("E")},
        {"action_bar.solve_knob", bar->getSolveSlider()->getSliderImage()},
        {"solve_keyboard.cancel_knob",
         scene->getSolvingKeyboardLayer()->getSolveSlider()->getSliderImage()},
        {"solve_footer.submit", scene->getConfirmSolveLayer()->getSubmitButton()},
        {"solve_footer.cancel", scene->getConfirmSolveLayer()->getCancelButton()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Without this, a getter returning null would match a lookup that found nothing, and the
        // case would pass.
        ASSERT_NE(c.second, nullptr);
        EXPECT_EQ(findGameControl(scene, c.first), c.second);
    }

    // A vowel is found on the vowel keyboard while that one is up.
    scene->scrollInKeyboard(KeyboardPowerUp);
    game.screen->advanceSeconds(1.0f);
    EXPECT_EQ(findGameControl(scene, "keyboard.key_E"),
              scene->getPowerupKeyboardLayer()->getLetterTileByChar("E"));

    scene->showCategorySelection();
    game.screen->advance();
    CategorySelectTableLayerController* list = scene->getCategoryLayer()->getTableController();
    stage::Node* first = findGameControl(scene, "category_menu.category_1");
    ASSERT_NE(first, nullptr);
    // The table also holds rows that are not categories, and category names count only the
    // category rows, from 1. If row 0 were not a category and row 1 were, category_1 would be row
    // 1. The loop needs at least one category row in order to end.
    unsigned row = 0;
    while (!list->isCategoryRow(row)) ++row;
    EXPECT_EQ(first, list->getTableLayer()->blockForRow(0, row));
    EXPECT_NE(findGameControl(scene, "category_menu.category_2"), first);
}

TEST(GameControls, TheBonusRoundIsPlayedThroughItsNamesOnceItsFooterIsAtRest) {
    GameOnScreen game;
    GameScene* scene = game.scene;
    ScreenDriver& screen = *game.screen;
    scene->showBonusRound();
    // The cast gives null both when no child has the tag and when the child is of another type, so
    // the assertion below covers either.
    auto* bonus = dynamic_cast<BonusLayer*>(scene->getChildByTag(GameScene::kBonusTag));
    ASSERT_NE(bonus, nullptr);
    for (int i = 0; i < BonusLayer::kVaultCount; ++i) {
        // Names count from 1 and lockAt from 0, so bonus.vault_1 is lockAt(0).
        const std::string name = "bonus.vault_" + std::to_string(i + 1);
        SCOPED_TRACE(name);
        EXPECT_EQ(findGameControl(scene, name), bonus->lockAt(i)->getLockButton());
    }
    // These sit just outside the valid names: 0 is below the first vault, 4 is past the last, and
    // 12 would be found if only its first digit were read. The two footer names are valid later,
    // once the footer exists.
    for (const char* name : {"bonus.vault_0", "bonus.vault_4", "bonus.vault_12", "bonus.vault_",
                             "bonus.", "bonus.ok", "bonus.play_again"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(findGameControl(scene, name), nullptr) << "no such vault, or no footer yet";
    }
    auto takes = [&](const char* name) {
        stage::Node* node = findGameControl(scene, name);
        return node && screen.isShown(node) && gameControlTakesTouches(scene, node);
    };
    ASSERT_TRUE(takes("bonus.vault_2"));
    screen.tap(findGameControl(scene, "bonus.vault_2"));
    // The footer node's appearance marks the end of the vault's opening, with up to 360 steps
    // allowed for it.
    ASSERT_TRUE(screen.advanceUntil([&] { return bonus->getConfirmNode() != nullptr; }, 60 * 6));
    EXPECT_TRUE(bonus->lockAt(1)->getIsOpen());
    // Either grant is accepted, but the sum must be 1, so granting twice or making both calls
    // fails.
    EXPECT_EQ(
        game.host.count("grantBonusRoundCoins") + game.host.count("grantBonusRoundCoinsAndPrize"),
        1u);
    BonusConfirmNode* footer = bonus->getConfirmNode();
    EXPECT_EQ(findGameControl(scene, "bonus.ok"), footer->getOkayButton());
    EXPECT_EQ(findGameControl(scene, "bonus.play_again"), footer->getPlayAgainButton());
    // A control can be found by name before it can be used. This has to be checked before any
    // further step, while the footer is still moving.
    EXPECT_FALSE(takes("bonus.ok")) << "still sliding in";
    ASSERT_TRUE(screen.advanceUntil([&] { return takes("bonus.ok"); }, 60));
    // Clearing the recorded calls makes the count below cover this tap alone.
    game.host.clearCalls();
    screen.tap(findGameControl(scene, "bonus.ok"));
    EXPECT_EQ(game.host.count("returnToGameList"), 1u);
}

TEST(GameControls, UnknownOrMalformedNamesFindNothing) {
    GameOnScreen game;
    game.useBoard("QUIZ");
    game.scene->showCategorySelection();
    game.screen->advance();
    // The category list is open, so the category names fail on their numbers: 0 is below the
    // first, 99 and 123 are past the end. The wheel.strip name is well formed, but no wheel is up.
    for (const char* name :
         {"", "action_bar.", "action_bar.fly", "keyboard.key_", "solve_keyboard.key_",
          "keyboard.key_7", "category_menu.category_0", "category_menu.category_x",
          "category_menu.category_99", "category_menu.category_123", "wheel.strip", "nonsense",
          "solve_footer.", "solve_footer.send"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(findGameControl(game.scene, name), nullptr);
    }
    // A null scene or node is a plain "no" rather than a crash, so a failed lookup can be passed
    // straight on to the touch check.
    EXPECT_EQ(findGameControl(nullptr, "action_bar.spin"), nullptr);
    EXPECT_FALSE(gameControlTakesTouches(nullptr));
}

}  // namespace
