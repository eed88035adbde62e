// The game scene around a spin: the wheel slides in over the shrunk board, and
// the three ways out (guessing, a losing spin's wait or tap, no wheel at all).
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/SelectionLayer.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screen/TileBoardLayer.h"

namespace {

// What a test expects on one kind of screen: boardX, boardY and boardScale describe the board
// while the wheel is up, and boardRestY is its height once a losing spin has been cleared away.
// The tall flag also decides whether a frame is expected around the wheel.
struct Screen {
    bool tall;
    float boardX, boardY, boardScale;
    float boardRestY;
};

// On the tall screen the board shrinks to 0.52 and moves to x = 0.24 * 320 = 76.8. On the short
// one its scale goes to 0, so it vanishes while the wheel is up.
const Screen kScreens[] = {{true, 0.24f * 320, 281, 0.52f, 28}, {false, 160, 370, 0, -42}};

// Builds a fresh game for each call, so no case inherits another's scene. The round and both
// counters are set after the board is chosen, giving every test the same start. The caller owns
// the result, and raw pointers such as game->scene are good only while it lives.
std::unique_ptr<GameOnScreen> openOn(const Screen& s) {
    auto game = std::make_unique<GameOnScreen>(
        ScreenDriver::Options{{640, s.tall ? 1008.0f : 832.0f}, s.tall});
    // The last test relies on this word: tile 0 is Q and tile 1 is U.
    game->useBoard("QUIZ");
    gc()->setCurrentRound(1);
    gc()->setTimesBusted(0);
    gc()->setTimesLostSpin(0);
    return game;
}

TEST(WheelScene, WheelSlidesInOverTheShrunkBoardThenTakesTouches) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.tall ? "tall" : "short");
        auto game = openOn(s);
        GameScene* scene = game->scene;
        // Drops the calls recorded while opening, so the back button check below can only find one
        // made from showSpinner() on.
        game->host.calls.clear();
        gc()->showSpinner();
        // The cast gives null both for a missing child and for one of another type, so the assert
        // covers both before wheel is used.
        auto* wheel = dynamic_cast<SpinnerLayer*>(scene->getChildByTag(GameScene::kWheelTag));
        ASSERT_NE(wheel, nullptr);
        // No time has been advanced yet, so these checks see the start of the slide: wheel 300
        // units below its final place, strip locked, keyboard already hidden.
        EXPECT_EQ(wheel->getPositionY(), -300.0f);
        EXPECT_TRUE(wheel->getStrip()->getLockTouch());
        EXPECT_FALSE(scene->getKeyboardNode()->isVisible());
        EXPECT_EQ(game->host.last("setBackButtonEnabled")->args[0], "false");
        game->screen->advanceSeconds(0.32f);
        EXPECT_EQ(wheel->getPositionY(), 0.0f);
        EXPECT_FALSE(wheel->getStrip()->getLockTouch()) << "released after the slide";
        stage::Node* board = scene->getBoardLayer();
        EXPECT_NEAR(board->getPositionX(), s.boardX, 0.01f);
        EXPECT_NEAR(board->getPositionY(), s.boardY, 0.01f);
        EXPECT_NEAR(board->getScale(), s.boardScale, 0.001f);
        stage::Node* frame = scene->getChildByTag(GameScene::kWheelFrameTag);
        EXPECT_EQ(frame != nullptr, s.tall);
        if (frame) {
            // Only 0.32 s have passed here, so the frame is still fully transparent; the further
            // 0.5 s bring the total to 0.82 s, when it must be opaque.
            EXPECT_EQ(game->screen->opacity(frame), 0) << "waits 0.5 s";
            game->screen->advanceSeconds(0.5f);
            EXPECT_EQ(game->screen->opacity(frame), 255);
        }

        // A value: the wheel and its frame go, the guessing keyboard comes.
        gc()->updateLastValue(500, nullptr);
        // hideSpinner() takes its way out from the last value, so updateLastValue() has to come
        // first: 500 leads to guessing, while the losing values in the next test start a buster.
        // The checks that follow advance no time, so the switch must be complete when the call
        // returns.
        scene->hideSpinner();
        EXPECT_EQ(scene->getChildByTag(GameScene::kWheelTag), nullptr);
        EXPECT_EQ(scene->getChildByTag(GameScene::kWheelFrameTag), nullptr);
        EXPECT_TRUE(scene->getKeyboardNode()->isVisible());
        EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
        EXPECT_EQ(board->getScale(), 1.0f);
    }
}

// Runs six cases on both screens, twelve games in all. Whichever way the wait ends, the same
// cleanup is expected, so the checks after the branches are shared.
TEST(WheelScene, LosingSpinWaitsTwoSecondsOrATapDuringTheBusterThenTheActionBar) {
    // The sample busters run 0.64 s (bankrupt) and 0.48 s (lose a turn); a
    // tap counts only while one plays, a later one leaves the wait running.
    enum Tap { NoTap, TapDuringBuster, TapAfterBuster };
    struct Case {
        int value;
        Tap tap;
    } cases[] = {{kWheelBankrupt, NoTap},           {kWheelLoseTurn, NoTap},
                 {kWheelBankrupt, TapDuringBuster}, {kWheelLoseTurn, TapDuringBuster},
                 {kWheelBankrupt, TapAfterBuster},  {kWheelLoseTurn, TapAfterBuster}};
    for (const Screen& s : kScreens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.tall ? "tall " : "short ") + std::to_string(c.value) +
                         " tap " + std::to_string(c.tap));
            auto game = openOn(s);
            GameScene* scene = game->scene;
            gc()->showSpinner();
            // Lets the 0.32 s slide finish before the result is set.
            game->screen->advanceSeconds(0.35f);
            game->host.calls.clear();
            gc()->updateLastValue(c.value, nullptr);
            scene->hideSpinner();
            EXPECT_TRUE(scene->isBusterLosing());
            ASSERT_NE(scene->getChildByTag(GameScene::kBusterTag), nullptr) << "the buster plays";
            EXPECT_EQ(game->screen->sounds(),
                      (std::vector<int>{c.value == kWheelBankrupt ? 72 : 71}));
            // 0.3 s falls inside both busters, 0.64 s and 0.48 s. No time is advanced after the
            // tap, so the wheel and buster must go at once.
            if (c.tap == TapDuringBuster) {
                game->screen->advanceSeconds(0.3f);
                game->screen->tap(stage::Point(160, 250));
            } else {
                if (c.tap == TapAfterBuster) {
                    // After 1.0 s both busters are over. The advances then add up to 1.85 s, so a
                    // wheel still present shows that the late tap did not cut the wait short; the
                    // shared 0.15 s below completes the two seconds.
                    game->screen->advanceSeconds(1.0f);
                    EXPECT_FALSE(scene->isBusterLosing()) << "the buster has ended";
                    game->screen->tap(stage::Point(160, 250));
                    game->screen->advanceSeconds(0.85f);
                } else {
                    // 1.9 s is just short of the wait and the 0.15 s below carries it to 2.05 s,
                    // so the wheel is checked on both sides of the limit.
                    game->screen->advanceSeconds(1.9f);
                }
                EXPECT_NE(scene->getChildByTag(GameScene::kWheelTag), nullptr);
                game->screen->advanceSeconds(0.15f);
            }
            EXPECT_FALSE(scene->isBusterLosing());
            EXPECT_EQ(scene->getChildByTag(GameScene::kWheelTag), nullptr);
            EXPECT_EQ(scene->getChildByTag(GameScene::kWheelFrameTag), nullptr);
            EXPECT_EQ(scene->getChildByTag(GameScene::kBusterTag), nullptr);
            EXPECT_NEAR(scene->getBoardLayer()->getPositionY(), s.boardRestY, 0.01f);
            EXPECT_EQ(scene->getBoardLayer()->getScale(), 1.0f);
            // The action bar comes in after the cleanup, so the play state is read only after this
            // pause.
            game->screen->advanceSeconds(0.6f);
            EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
            EXPECT_TRUE(scene->getSelectionLayer()->isVisible());
        }
    }
}

TEST(WheelScene, NoWheelMeansTheActionBarWithSpinOff) {
    auto game = openOn(kScreens[0]);
    GameScene* scene = game->scene;
    // Must follow openOn(), which sets round 1, and come before showSpinner(), which finds no
    // wheel and goes straight to the action bar.
    gc()->setCurrentRound(7);  // the sample content has no wheel for it
    gc()->showSpinner();
    EXPECT_EQ(scene->getChildByTag(GameScene::kWheelTag), nullptr);
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_TRUE(scene->getSelectionLayer()->isVisible());
    EXPECT_FALSE(scene->getSelectionLayer()->getSpinButton()->isEnabled());
}

TEST(WheelScene, ATurnFromSpinToARevealedLetterIsPlayedByTouchesOnBothScreenKinds) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.tall ? "tall" : "short");
        auto game = openOn(s);
        GameScene* scene = game->scene;
        ScreenDriver& screen = *game->screen;
        // The one step started by a direct call; from here on the turn is driven by touches and
        // elapsed time alone.
        scene->scrollInSelection();
        screen.advanceSeconds(0.6f);
        ASSERT_EQ(gc()->getPlayState(), PlayStateChoosingAction);

        screen.tap(scene->getSelectionLayer()->getSpinButton());
        auto* wheel = dynamic_cast<SpinnerLayer*>(scene->getChildByTag(GameScene::kWheelTag));
        ASSERT_NE(wheel, nullptr) << "Spin brings the wheel";
        // The second argument bounds the wait, so a wheel that never unlocks fails the test
        // instead of hanging it.
        ASSERT_TRUE(screen.advanceUntil([&] { return !wheel->getStrip()->getLockTouch(); }, 60));

        // A finger flick: more than ten fast frames, then up.
        const int finger = screen.press(screen.worldCentre(wheel->getStrip()));
        // Each move is one frame's share of 2600 units a second, about 43.3 units, so the 14 moves
        // cover roughly 607 units.
        for (int i = 0; i < 14; ++i) screen.moveBy(finger, stage::Point(0, -2600 / 60.0f));
        screen.release(finger);
        ASSERT_TRUE(
            screen.advanceUntil([&] { return wheel->getStrip()->getIsFinishSpinning(); }, 60 * 60));
        // The test never calls hideSpinner() here; the scene must leave the wheel by itself after
        // the spin ends. The wheel pointer is not used past this point, because the layer is
        // removed on the way to guessing.
        ASSERT_TRUE(screen.advanceUntil(
            [&] { return gc()->getPlayState() == PlayStateGuessingConsonant; }, 10 * 60))
            << "these flicks land on points; play state " << gc()->getPlayState() << ", last value "
            << gc()->getLastValue();
        EXPECT_GT(gc()->getLastValue(), 0);
        EXPECT_EQ(scene->getChildByTag(GameScene::kWheelTag), nullptr);

        // The guessing keyboard takes the consonant; its tile turns and scores.
        LetterTile* q = scene->getGuessingKeyboardLayer()->getLetterTileByChar("Q");
        ASSERT_NE(q, nullptr);
        ASSERT_TRUE(screen.isShown(q));
        screen.advanceSeconds(0.5f);  // keys take touches 0.4 s into guessing
        screen.tap(q);
        // The key is spent and the tile marked as displayed right after the tap, while the return
        // to the action bar takes time and is waited for below.
        EXPECT_FALSE(q->isEnabled());
        TileBoard* board = gc()->getTileBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->tileAt(0)->getIsDisplayed()) << "Q";
        // The neighbouring tile must stay hidden, showing that only the guessed letter was
        // revealed.
        EXPECT_FALSE(board->tileAt(1)->getIsDisplayed()) << "U";
        ASSERT_TRUE(screen.advanceUntil(
            [&] { return gc()->getPlayState() == PlayStateChoosingAction; }, 5 * 60));
        EXPECT_TRUE(screen.isShown(scene->getSelectionLayer()));
    }
}

}  // namespace
