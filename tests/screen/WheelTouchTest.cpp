// The wheel played by touches on the real scene: the strip's clip while the
// wheel slides in, a whole turn skipped ahead with the fast-forward button, a
// landed losing wedge, the strip's touch registration after the scene comes
// back, and a picture of the wheel at rest on a tall screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "bridge/ProtoDataType.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Director.h"
#include "core/Renderer.h"
#include "core/Touch.h"
#include "game/GameController.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SpinnerController.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/PlayerLayer.h"
#include "screen/SelectionLayer.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screen/TileBoardLayer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableBlockStyled.h"
#include "ui/TouchPriority.h"

namespace {

using stage::Point;

// Round 1's wheel as eight copies of one block, so any flick lands on it.
// Installed once the game is open (opening loads the sample catalogues).
void useWheelOfOne(const std::string& type, int value) {
    // Replaces the loaded catalogues with one spinner and one block. The spinner names block 1
    // eight times, so wherever the strip stops, the result is the given type and value.
    ProtoSpinnerManager* m = ProtoSpinnerManager::sharedManager();
    m->init();
    m->generateProtoSpinnersWithJson(
        R"({"protos":[{"proto_spinner_id":"1","round":"1","proto_spinner_block_ids":[1,1,1,1,1,1,1,1]}]})");
    m->generateProtoSpinnerBlocksWithJson(
        R"({"protos":[{"proto_spinner_block_id":"1","bg_color":"black","type":")" + type +
        R"(","value":")" + std::to_string(value) + R"("}]})");
    // Joins the block ids to their blocks, so it must come after both lists have been read.
    m->addBlocksToSpinners();
}

// Opens the same board and the same counters for each test and varies just the screen: 1008 high
// when tall, 832 otherwise.
std::unique_ptr<GameOnScreen> openGame(bool tall = true) {
    auto game =
        std::make_unique<GameOnScreen>(ScreenDriver::Options{{640, tall ? 1008.0f : 832.0f}, tall});
    // This phrase has B twice and nine other letters; the test that guesses B counts on two tiles
    // turning.
    game->useBoard("BIG BAD WOLF");
    gc()->setCurrentRound(1);
    gc()->setTimesBusted(0);
    gc()->setTimesLostSpin(0);
    return game;
}

SpinnerLayer* wheelOn(GameScene* scene) {
    // Null once the scene has taken the wheel away, which the tests below use as the sign that a
    // turn has moved on.
    return dynamic_cast<SpinnerLayer*>(scene->getChildByTag(GameScene::kWheelTag));
}

// The action bar up, Spin tapped, the slide waited out.
SpinnerLayer* spinTapped(GameOnScreen& game) {
    // Gives null if the tap brought up no wheel or if the strip is still locked after 60 frames,
    // so callers assert on the result before using it.
    game.scene->scrollInSelection();
    // The bar needs time to scroll in before its Spin button can be hit where it is drawn.
    game.screen->advanceSeconds(0.6f);
    game.screen->tap(game.scene->getSelectionLayer()->getSpinButton());
    SpinnerLayer* wheel = wheelOn(game.scene);
    if (!wheel) return nullptr;
    if (!game.screen->advanceUntil([&] { return !wheel->getStrip()->getLockTouch(); }, 60))
        return nullptr;
    return wheel;
}

// More than ten fast frames, then the finger up: launched.
void flick(ScreenDriver& screen, SpinnerLayer* wheel, float speed) {
    // A positive speed moves the finger up. At 2200 each of the 14 moves is about 36.7 points, and
    // the release follows while the finger is still at full speed.
    const int finger = screen.press(screen.worldCentre(wheel->getStrip()));
    for (int i = 0; i < 14; ++i) screen.moveBy(finger, Point(0, speed / 60.0f));
    screen.release(finger);
}

// The value of the built row whose picture covers the window's centre.
int valueUnderCentre(ScreenDriver& screen, SpinnerLayer* wheel) {
    SpinnerTableLayer* strip = wheel->getStrip();
    const stage::Size w = strip->getWindowSize();
    // The window's centre is taken in the wheel's space, not the strip's, since the strip scrolls
    // under the window.
    const Point world = wheel->convertToWorldSpace(Point(w.width / 2, w.height / 2));
    for (stage::Ref* r : *strip->getBlockInfoArray()) {
        auto* info = static_cast<SpinnerTableBlockInfo*>(r);
        if (!info->built || !screen.worldBox(info->content).containsPoint(world)) continue;
        auto* data = wheel->getTableController()->getWheelBlocks()->at<WheelBlockData>(info->row);
        return data ? data->getSpinnerBlock()->getValue() : kWheelNone;
    }
    return kWheelNone;
}

// Records the clips each drawn frame pushes.
class ClipRecorder : public stage::Renderer {
public:
    // Emptied at the start of each frame, so after one advance it holds that frame's clips and no
    // older ones.
    std::vector<stage::Rect> clips;
    void beginFrame(const stage::Size&, const stage::Rect&, float) override { clips.clear(); }
    void pushClip(const stage::Rect& r) override { clips.push_back(r); }
};

TEST(WheelByTouch, TheStripIsClippedToItsWindowWhereverTheSlidingWheelIs) {
    auto game = openGame();
    ClipRecorder recorder;
    // The director keeps a bare pointer to this local recorder, so it is taken off again at the
    // end of the test, before the recorder is destroyed.
    game->screen->director()->setRenderer(&recorder);
    // The wheel is shown directly because spinTapped would wait the slide out, and the slide is
    // what this test watches.
    gc()->showSpinner();
    SpinnerLayer* wheel = wheelOn(game->scene);
    ASSERT_NE(wheel, nullptr);
    SpinnerTableLayer* strip = wheel->getStrip();
    const float windowHeight = strip->getWindowSize().height;
    int midway = 0;
    for (int frame = 0; frame < 25; ++frame) {
        game->screen->advance();
        const float y = wheel->getPositionY();
        // Counts the frames in which the wheel is truly between its start and its place, so the
        // checks below cannot pass on a wheel that jumped straight to rest.
        midway += y > -300 && y < 0;
        // The strip's clip is the one as high as its window.
        auto clip =
            std::find_if(recorder.clips.begin(), recorder.clips.end(),
                         [&](const stage::Rect& r) { return r.size.height == windowHeight; });
        ASSERT_NE(clip, recorder.clips.end()) << "frame " << frame;
        // The clip is expected in world coordinates, so its corner has to be worked out anew from
        // the wheel's position in each frame. A clip fixed at the resting place would fail while
        // the wheel is still below.
        const Point corner = wheel->convertToWorldSpace(strip->getOrigin());
        EXPECT_NEAR(clip->origin.x, corner.x, 0.01f) << "frame " << frame;
        EXPECT_NEAR(clip->origin.y, corner.y, 0.01f) << "frame " << frame << ", wheel at " << y;
        EXPECT_NEAR(clip->size.width, strip->getWindowSize().width, 0.01f);
    }
    EXPECT_GE(midway, 10) << "the slide was seen under way";
    EXPECT_EQ(wheel->getPositionY(), 0.0f);
    game->screen->director()->setRenderer(nullptr);
}

// Digits of a shown number ("1,400" reads 1400).
long long shownNumber(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // Text without a digit gives -1, which cannot be mistaken for a shown zero.
    return digits.empty() ? -1 : std::stoll(digits);
}

TEST(WheelByTouch, AFlickSkippedAheadByTheButtonLandsBlinksAndPlaysTheValueOut) {
    auto game = openGame();
    ScreenDriver& screen = *game->screen;
    GameScene* scene = game->scene;
    game->host.randomValues = {0};  // the wheel's rotation
    SpinnerLayer* wheel = spinTapped(*game);
    ASSERT_NE(wheel, nullptr);
    SpinnerTableLayer* strip = wheel->getStrip();
    flick(screen, wheel, -2500);
    ASSERT_FALSE(strip->isTouchEnabled()) << "launched";
    ASSERT_TRUE(
        screen.advanceUntil([&] { return wheel->getFastForwardButton()->isVisible(); }, 30));
    // The strip must still be far from rest, or the button would have nothing to skip and the test
    // would prove little.
    EXPECT_GT(std::fabs(strip->getVelocity().y), 1000.0f) << "still spinning fast";
    EXPECT_FALSE(strip->getIsFinishSpinning());

    // The button's tap reaches the wheel layer now the strip has let go, and
    // the spin comes to rest inside it.
    const std::size_t soundsBefore = screen.sounds().size();
    screen.tap(wheel->getFastForwardButton());
    ASSERT_TRUE(strip->getIsFinishSpinning());
    EXPECT_EQ(strip->getVelocity().y, 0.0f);
    EXPECT_FALSE(wheel->getFastForwardButton()->isVisible());
    const int value = valueUnderCentre(screen, wheel);
    // The rest of the test needs a wedge worth points; a losing or bonus wedge would not lead to
    // the guessing keyboard.
    ASSERT_GT(value, 0) << "this rotation and flick land on points";
    EXPECT_EQ(gc()->getLastValue(), value);
    EXPECT_EQ(gc()->getCurrentMoveData()->getLastSpinValue(), value);

    // The landed block blinks and its sound plays.
    auto* landed = dynamic_cast<TableBlockStyled*>(
        strip->blockForRow(0, static_cast<unsigned>(strip->landedRow())));
    ASSERT_NE(landed, nullptr);
    int blinking = 0;
    // The blink runs on the block's containers, so a running action on at least one of them is the
    // sign; empty slots are skipped.
    for (stage::Node* container : landed->getAllContainers())
        blinking += container && container->numberOfRunningActions() > 0;
    EXPECT_GT(blinking, 0);
    // Each limit belongs to the lower sound: 300 plays the first, 500 the second, 1000 the third
    // and anything above it the last.
    const int landingSound = value <= 300    ? SpinnerController::kSoundUpTo300
                             : value <= 700  ? SpinnerController::kSoundUpTo700
                             : value <= 1000 ? SpinnerController::kSoundUpTo1000
                                             : SpinnerController::kSoundHigh;
    const std::vector<int> sounds = screen.sounds();
    EXPECT_EQ(
        std::count(sounds.begin() + static_cast<long>(soundsBefore), sounds.end(), landingSound),
        1);

    // 1.5 s later the wheel goes; the banner shows the value over the
    // guessing keyboard.
    screen.advanceSeconds(1.4f);
    // Still up at 1.4 s and gone within 20 more frames, about a third of a second, which brackets
    // the 1.5 s from both sides.
    EXPECT_NE(wheelOn(scene), nullptr);
    ASSERT_TRUE(screen.advanceUntil([&] { return wheelOn(scene) == nullptr; }, 20));
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
    stage::Node* wedge = scene->getMessageNode()->getChildByTag(GameScene::kBannerWedgeTag);
    ASSERT_NE(wedge, nullptr);
    EXPECT_NE(screen.findText(std::to_string(value), wedge), nullptr);

    // A consonant on the board twice: both tiles turn and the header counts
    // up by twice the value; the bar comes back.
    PlayerLayer* header = scene->getPlayerLayer();
    // Read before the guess, because the header is checked by how much it grows. With a value of
    // 500 and two tiles it must rise by 1000.
    const long long before = shownNumber(screen.text(header->getCurrentPlayerPointsLabel()));
    screen.advanceSeconds(0.5f);
    LetterTile* b = scene->getGuessingKeyboardLayer()->getLetterTileByChar("B");
    ASSERT_NE(b, nullptr);
    screen.tap(b);
    // The play state returns once the tiles have turned; the extra second after it lets the header
    // finish counting before it is read.
    ASSERT_TRUE(screen.advanceUntil([&] { return gc()->getPlayState() == PlayStateChoosingAction; },
                                    6 * 60));
    screen.advanceSeconds(1.0f);
    EXPECT_EQ(shownNumber(screen.text(header->getCurrentPlayerPointsLabel())), before + 2 * value);
    EXPECT_TRUE(screen.isShown(scene->getSelectionLayer()));
}

// The desktop host's flick: fifteen frames at `speed` points a second,
// the finger lifted on the last while still moving.
void hostFlick(ScreenDriver& screen, SpinnerTableLayer* strip, float speed) {
    // Positions are absolute and subtracted, so here a positive speed moves the finger down, the
    // opposite of flick above.
    const Point from = screen.worldCentre(strip);
    const int finger = screen.press(from);
    const float step = speed / 60.0f;
    for (int i = 1; i < 15; ++i) screen.moveTo(finger, from - Point(0, step * float(i)));
    // The finger moves 14 steps and is lifted one step further on, so the release itself carries
    // the fifteenth movement and no frame passes with the finger standing still.
    screen.input().releaseAt(finger, from - Point(0, step * 15));
}

// The wheel starts above 600 points a second. A slower flick only drags the
// strip: it comes to rest with the wheel still up, and the next flick lands.
TEST(WheelByTouch, AFlickAtMostAtTheLaunchSpeedLeavesTheWheelUpForAnotherAndFasterOnesLand) {
    // 600 and 601 stand on either side of the limit: a launch needs more than 600, not 600 itself.
    struct Case {
        float speed;
        bool lands;
    } cases[] = {{300, false}, {600, false}, {601, true}, {700, true}, {1400, true}, {2600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        auto game = openGame();
        // With one kind of block the outcome is 500 wherever the strip stops, so the cases differ
        // only in whether the speed launches.
        useWheelOfOne("number", 500);
        ScreenDriver& screen = *game->screen;
        GameScene* scene = game->scene;
        SpinnerLayer* wheel = spinTapped(*game);
        ASSERT_NE(wheel, nullptr);
        SpinnerTableLayer* strip = wheel->getStrip();
        hostFlick(screen, strip, c.speed);
        if (!c.lands) {
            // Ten seconds is ample for a slow strip to coast to a stop, so a late launch or a
            // wheel closing by itself would show up here.
            screen.advanceSeconds(10);
            EXPECT_TRUE(strip->isTouchEnabled()) << "never started";
            EXPECT_FALSE(strip->getIsFinishSpinning());
            EXPECT_LT(std::fabs(strip->getVelocity().y), 0.01f) << "at rest";
            EXPECT_EQ(wheelOn(scene), wheel) << "the wheel stays up";
            EXPECT_EQ(gc()->getPlayState(), PlayStateWheelShown);
            // A fast flick on the same wheel shows that the slow one left it usable, and brings
            // these cases to the same ending checks as the others.
            hostFlick(screen, strip, 2600);
        }
        EXPECT_FALSE(strip->isTouchEnabled()) << "started";
        ASSERT_TRUE(screen.advanceUntil(
            [&] {
                // Waits for the wheel to go and for the play state to change, since the state is
                // read right after.
                return wheelOn(scene) == nullptr && gc()->getPlayState() != PlayStateWheelShown;
            },
            30 * 60));
        EXPECT_EQ(gc()->getLastValue(), 500);
        EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
    }
}

TEST(WheelByTouch, ALandedLosingWedgeIsRecordedPlaysItsBusterAndGivesTheBarBack) {
    struct Case {
        const char* type;
        // The value the controller should report for the wedge, next to the guess type that should
        // be recorded and the sound number of its buster.
        int value;
        GuessType recorded;
        int busterSound;
    } cases[] = {{"busted", kWheelBankrupt, GuessBankrupt, 72},
                 {"losespin", kWheelLoseTurn, GuessLoseTurn, 71}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto game = openGame(false);
        useWheelOfOne(c.type, c.value);
        ScreenDriver& screen = *game->screen;
        GameScene* scene = game->scene;
        SpinnerLayer* wheel = spinTapped(*game);
        ASSERT_NE(wheel, nullptr);
        flick(screen, wheel, 2200);
        ASSERT_TRUE(
            screen.advanceUntil([&] { return wheel->getStrip()->getIsFinishSpinning(); }, 60 * 60));
        EXPECT_EQ(gc()->getLastValue(), c.value);
        MoveData* move = gc()->getCurrentMoveData();
        ASSERT_NE(move, nullptr);
        // The index below is the count less one, which would wrap round to a huge number on an
        // empty list, so the test stops here first.
        ASSERT_GT(move->getGuesses()->count(), 0u);
        auto* last = move->getGuesses()->at<GuessData>(move->getGuesses()->count() - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getGuessType(), c.recorded) << "the pending move holds the losing spin";
        // Taken before the next frame runs, while the loss sound is still the last one; once the
        // buster appears its own sound follows.
        const std::vector<int> landing = screen.sounds();
        EXPECT_EQ(landing.back(), SpinnerController::kSoundLoss);

        ASSERT_TRUE(screen.advanceUntil([&] { return scene->isBusterLosing(); }, 2 * 60));
        EXPECT_NE(scene->getChildByTag(GameScene::kBusterTag), nullptr);
        EXPECT_EQ(screen.sounds().back(), c.busterSound);
        // The turn passes on by itself after the buster, without a tap, and then the wheel must be
        // gone.
        ASSERT_TRUE(screen.advanceUntil(
            [&] { return gc()->getPlayState() == PlayStateChoosingAction; }, 3 * 60));
        EXPECT_EQ(wheelOn(scene), nullptr);
        screen.advanceSeconds(0.6f);
        EXPECT_TRUE(screen.isShown(scene->getSelectionLayer()));
    }
}

TEST(WheelByTouch, ABonusWedgeGivesFreeSpinsFlickedOneByOneAndTheirTotalIsPlayed) {
    auto game = openGame();
    // The same bonus block serves the first landing and the free spins, where each one adds its
    // 600 to the total.
    useWheelOfOne("bonus", 600);
    ScreenDriver& screen = *game->screen;
    GameScene* scene = game->scene;
    game->host.randomValues = {0, 0, 0};  // rotation; free spins; two of them
    SpinnerLayer* wheel = spinTapped(*game);
    ASSERT_NE(wheel, nullptr);
    SpinnerTableLayer* strip = wheel->getStrip();
    SpinnerController* controller = wheel->getTableController();
    flick(screen, wheel, 2400);
    ASSERT_TRUE(screen.advanceUntil([&] { return strip->getIsFinishSpinning(); }, 60 * 60));
    // The bonus opens a further stage instead of paying, so the controller still has no value
    // after this landing.
    EXPECT_EQ(gc()->getLastValue(), kWheelNone) << "a bonus is no value yet";
    ASSERT_TRUE(screen.advanceUntil(
        [&] { return controller->getBonusBusterType() == BusterFreeSpins; }, 3 * 60));
    EXPECT_NE(wheel->getChildByTag(SpinnerLayer::kBusterPictureTag), nullptr);
    auto* total = wheel->getChildByTag(SpinnerLayer::kFreeSpinTotalTag);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(screen.text(total), "0");
    ASSERT_EQ(controller->getFreeSpins(), 2);

    // Each free spin waits for the strip's touch, is flicked and adds its
    // block; the last one plays the total.
    for (int spin = 1; spin <= 2; ++spin) {
        SCOPED_TRACE(spin);
        // The strip stays off after a landing until the controller allows the next spin, so
        // flicking earlier would do nothing.
        ASSERT_TRUE(screen.advanceUntil([&] { return strip->isTouchEnabled(); }, 2 * 60));
        // The first free spin goes down and the second up, so both directions are counted.
        flick(screen, wheel, spin % 2 ? -2000 : 2000);
        ASSERT_FALSE(strip->isTouchEnabled()) << "launched again";
        ASSERT_TRUE(screen.advanceUntil([&] { return strip->getIsFinishSpinning(); }, 60 * 60));
        // The total is 600 after the first spin and 1200 after the second, while the spins left go
        // from 2 to 1 to 0.
        EXPECT_EQ(screen.text(total), std::to_string(600 * spin));
        EXPECT_EQ(controller->getFreeSpins(), 2 - spin);
    }
    EXPECT_EQ(gc()->getLastValue(), 1200);
    EXPECT_EQ(gc()->getCurrentMoveData()->getLastSpinValue(), 1200);
    ASSERT_TRUE(screen.advanceUntil([&] { return wheelOn(scene) == nullptr; }, 2 * 60));
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
    // The extra time would let a third spin or a second report through, either of which would
    // change the value.
    screen.advanceSeconds(3.0f);
    EXPECT_EQ(gc()->getLastValue(), 1200) << "no further spin was reported";
}

TEST(WheelByTouch, TheStripStillTakesTouchesBeforeTheWheelLayerAfterTheSceneComesBack) {
    // Each way the strip's touch comes back: the scene re-entered with the
    // strip live, re-entered while it spins and then re-enabled for another
    // spin, and a priority set on it.
    enum Route { ReenteredLive, ReenteredSpinningThenAllowed, PrioritySet };
    // Every route gets its own game, so the registration left by one cannot help the next.
    for (Route route : {ReenteredLive, ReenteredSpinningThenAllowed, PrioritySet}) {
        SCOPED_TRACE(route);
        auto game = openGame();
        ScreenDriver& screen = *game->screen;
        SpinnerLayer* wheel = spinTapped(*game);
        ASSERT_NE(wheel, nullptr);
        SpinnerTableLayer* strip = wheel->getStrip();
        stage::TouchDispatcher* touches = screen.director()->getTouchDispatcher();
        // Covers the scene with an empty one and uncovers it again, with two frames each time for
        // the change to take effect. The strip must be off the dispatcher while covered, so that
        // its place afterwards comes from a new registration.
        auto awayAndBack = [&] {
            screen.director()->pushScene(stage::Scene::create());
            screen.advance(2);
            EXPECT_FALSE(touches->isRegistered(strip));
            screen.director()->popScene();
            screen.advance(2);
        };
        switch (route) {
            case ReenteredLive:
                awayAndBack();
                break;
            case ReenteredSpinningThenAllowed:
                flick(screen, wheel, 2500);
                ASSERT_FALSE(strip->isTouchEnabled());
                awayAndBack();
                EXPECT_FALSE(touches->isRegistered(strip)) << "a spinning strip stays off";
                EXPECT_EQ(touches->getPriority(wheel), TouchPriority::SpinnerLayer);
                // Brings the spin to its end first; touch is then allowed again as it would be
                // between two free spins, which is where the strip registers anew.
                wheel->getStrip()->skipToSpinDestination();
                wheel->getTableController()->allowSpinnerTouch();
                break;
            case PrioritySet:
                // Asks for a place relative to the wheel layer's, and the check below expects the
                // strip to keep its own priority all the same.
                strip->setTouchPriority(TouchPriority::SpinnerLayer + 10);
                break;
        }
        EXPECT_EQ(touches->getPriority(strip), TouchPriority::SpinnerStrip);
        EXPECT_EQ(touches->getPriority(wheel), TouchPriority::SpinnerLayer);
        ASSERT_TRUE(strip->isTouchEnabled());
        const float y0 = strip->getPositionY();
        const int finger = screen.press(screen.worldCentre(strip));
        EXPECT_TRUE(strip->isTouchIsDown()) << "the strip claimed the touch";
        // Five moves of 8 points make 40; asking for more than 10 proves that the strip follows
        // without fixing how closely.
        for (int i = 0; i < 5; ++i) screen.moveBy(finger, Point(0, 8));
        EXPECT_GT(strip->getPositionY(), y0 + 10) << "and moves with it";
        screen.release(finger);
    }
}

TEST(WheelByTouch, TheWheelAtRestOnATallScreenMatchesTheReferencePicture) {
    auto game = openGame();
    // Fixes the wheel's rotation, so the same blocks stand in the window each time the picture is
    // taken.
    game->host.randomValues = {0};
    SpinnerLayer* wheel = spinTapped(*game);
    ASSERT_NE(wheel, nullptr);
    // A frame still fading in would make the capture depend on the moment it was taken.
    game->screen->advanceSeconds(1.0f);  // the board's frame faded in
    ASSERT_NE(game->scene->getChildByTag(GameScene::kWheelFrameTag), nullptr);
    EXPECT_TRUE(game->screen->matchesReference(game->screen->capture(), "wheel_at_rest_tall"));
}

TEST(WheelByTouch, OnATallScreenTheShrunkBoardSitsInsideItsFrame) {
    auto game = openGame();
    ASSERT_NE(spinTapped(*game), nullptr);
    game->screen->advanceSeconds(1.0f);
    stage::Node* frame = game->scene->getChildByTag(GameScene::kWheelFrameTag);
    ASSERT_NE(frame, nullptr);
    const stage::Rect inside = game->screen->worldBox(frame);
    int cells = 0;
    for (stage::Node* child : game->scene->getBoardLayer()->getChildren()) {
        auto* cell = dynamic_cast<TileNode*>(child);
        // The board has other children and may hold cells that are not shown; neither belongs in
        // the count.
        if (!cell || !game->screen->isShown(cell)) continue;
        ++cells;
        // The cell's position is tested, not its whole box, so a cell may still reach over the
        // frame's edge by part of its size.
        const Point at = game->screen->worldPosition(cell);
        EXPECT_TRUE(inside.containsPoint(at)) << "a cell at " << at.x << ", " << at.y;
    }
    // Without the count the loop could pass having looked at no cell at all.
    EXPECT_EQ(cells, 40) << "the whole board";
}

}  // namespace
