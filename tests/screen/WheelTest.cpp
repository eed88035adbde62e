// The wheel on the game screen: the strip's flick physics frame by frame, its
// endless layout, the flaps, the fast-forward tap and what reaches the match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "core/Director.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/SpinnerController.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"

namespace {

using stage::Point;

// Counts the strip's notifications.
class Listener : public stage::Ref {
public:
    // The three callbacks capture this raw, so the listener has to outlive its registrations. A
    // flick whose object is not a String is stored as "?", which later fails the check for a
    // decimal point instead of crashing.
    Listener() {
        auto* nc = stage::NotificationCenter::sharedNotificationCenter();
        nc->addObserver(this, SpinnerTableLayer::kStartedSpinning, [this](Ref*) { ++started; });
        nc->addObserver(this, SpinnerTableLayer::kFinishedSpinning, [this](Ref*) { ++finished; });
        nc->addObserver(this, SpinnerTableLayer::kFlickPointer, [this](Ref* o) {
            auto* s = dynamic_cast<stage::String*>(o);
            pointers.push_back(s ? s->getString() : "?");
        });
    }
    // Without this the center would keep callbacks into a dead object, and the next wheel to spin
    // in the same test run would call them.
    ~Listener() override {
        stage::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }
    int started = 0;
    int finished = 0;
    std::vector<std::string> pointers;
};

// Holds a game on screen plus one wheel that the fixture places on the scene itself, so a test can
// start from a strip that already takes touches.
class WheelTest : public ::testing::Test {
protected:
    // The round and both counters sit on the shared controller, so they are set before the wheel
    // is built and do not depend on what an earlier test left there.
    void SetUp() override {
        game = std::make_unique<GameOnScreen>();
        GameController::sharedGame()->setCurrentRound(1);
        GameController::sharedGame()->setTimesBusted(0);
        GameController::sharedGame()->setTimesLostSpin(0);
        showWheel();
    }
    // The wheel leaves the scene and gives up the fixture's reference before the game that owns
    // the scene is destroyed.
    void TearDown() override {
        if (wheel) wheel->removeFromParentAndCleanup(true);
        stage::safeRelease(wheel);
        game.reset();
    }
    // Can be called again within a test to swap in a fresh wheel; the old one is detached and
    // released first, so the scene does not hold two under the same tag.
    void showWheel() {
        if (wheel) {
            wheel->removeFromParentAndCleanup(true);
            stage::safeRelease(wheel);
        }
        wheel = SpinnerLayer::node();
        // The fixture's own reference keeps the pointer valid after the scene drops the wheel, as
        // happens at the end of the card test.
        wheel->retain();
        game->scene->addChild(wheel, 50, GameScene::kWheelTag);
        screen().advance();
        // The strip refuses touches while its lock is held, so the lock is let go after a single
        // frame instead of waiting for the slide-in.
        strip()->releaseLock();
    }
    ScreenDriver& screen() { return *game->screen; }
    SpinnerTableLayer* strip() { return wheel->getStrip(); }
    float v() { return strip()->getVelocity().y; }
    Point centre() {
        const stage::Size w = strip()->getWindowSize();
        return Point(w.width / 2, w.height / 2);
    }
    // The finger moves at `speed` points a second for `frames` frames.
    void drag(int finger, float speed, int frames) {
        // Speed becomes a step per frame at 60 frames a second: 1500 gives 25 points a move, and a
        // negative speed moves the finger down.
        for (int i = 0; i < frames; ++i) screen().moveBy(finger, Point(0, speed / 60.0f));
    }
    // The value of the row whose picture covers the window's centre on screen.
    int valueUnderCentre() {
        const Point c = screen().worldCentre(strip());
        (void)c;
        // The centre is a point of the window, so it is converted through the strip's parent; the
        // strip's own space scrolls with the rows.
        const Point world = strip()->getParent()->convertToWorldSpace(centre());
        for (stage::Ref* r : *strip()->getBlockInfoArray()) {
            auto* info = static_cast<SpinnerTableBlockInfo*>(r);
            // A row that is not built has no picture to compare, so it is passed over before its
            // content is used. If no built row covers the centre, the result is kWheelNone, which
            // the endless-spin test reads as a hole.
            if (!info->built) continue;
            if (screen().worldBox(info->content).containsPoint(world)) {
                auto* data =
                    wheel->getTableController()->getWheelBlocks()->at<WheelBlockData>(info->row);
                return data ? data->getSpinnerBlock()->getValue() : kWheelNone;
            }
        }
        return kWheelNone;
    }

    std::unique_ptr<GameOnScreen> game;
    SpinnerLayer* wheel = nullptr;
};

TEST_F(WheelTest, StripIsEndlessAndAsHighAsTheWheelOnBothScreenKinds) {
    const unsigned n = wheel->getTableController()->numberOfRowsInSection(strip(), 0);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(strip()->getWindowSize().height, 416.0f);
    // The content is one turn of the wheel, n rows high, although the strip scrolls without end.
    EXPECT_EQ(strip()->getContentSize().height, float(n) * DisplaySettings::SpinnerBlockHeight);
    EXPECT_EQ(strip()->getNumBlocks(), n);
    EXPECT_TRUE(strip()->getIsRotary());
    // Touches wait for the slide-in.
    strip()->setLockTouch(true);
    // Fifteen frames at 2000 would be enough to launch an unlocked strip, so a velocity of zero
    // here shows that the lock kept the touch out.
    const int finger = screen().press(screen().worldCentre(wheel->getLeftFlap()) + Point(125, 0));
    drag(finger, 2000, 15);
    screen().release(finger);
    EXPECT_EQ(v(), 0.0f);

    // The second half repeats the height check on a screen of 832 instead of the default one. The
    // old wheel outlives its game through the fixture's reference and is released here by hand.
    game.reset();
    stage::safeRelease(wheel);
    game = std::make_unique<GameOnScreen>(ScreenDriver::Options{{640, 832}, false});
    showWheel();
    EXPECT_EQ(strip()->getWindowSize().height, 416.0f);
}

TEST_F(WheelTest, GesturesLaunchOnlyAboveTheLaunchSpeed) {
    Listener l;
    const Point at(160, 200);

    // A slow drag coasts with touch enabled and can be flicked again.
    int finger = screen().press(at);
    // 300 points a second is 5 points a frame, so the finger travels 150 points and stays below
    // the launch speed the whole way.
    drag(finger, 300, 30);
    screen().release(finger);
    screen().advance(120);
    EXPECT_EQ(l.started, 0);
    EXPECT_TRUE(strip()->isTouchEnabled());

    // A finger that slows by more than 30 below its peak lets go at the peak.
    finger = screen().press(at);
    float peak = 0;
    for (int i = 0; i < 8; ++i) {
        drag(finger, 1500, 1);
        peak = std::max(peak, std::fabs(v()));
    }
    // The finger drops from 25 points a frame to 15, far more than the allowed 30 points a second
    // below the peak, so the strip lets go while the finger is still down.
    drag(finger, 900, 2);
    EXPECT_FALSE(strip()->isTouchIsDown()) << "the slowing finger ended the drag";
    // The speed is the peak after one step of friction, because the strip already runs free in the
    // frame just drawn: a peak of 1500 would read 1470.
    EXPECT_NEAR(v(), peak * 0.98f, 0.5f);
    screen().release(finger);
    ASSERT_TRUE(screen().advanceUntil([&] { return l.started == 1; }, 30));
    EXPECT_FALSE(strip()->isTouchEnabled());
    ASSERT_TRUE(screen().advanceUntil([&] { return l.finished == 1; }, 60 * 60));
    EXPECT_EQ(l.started, 1);

    // 4000 points a second leaves at 2500.
    wheel->getTableController()->allowSpinnerTouch();
    // At 4000 the finger climbs about 67 points a frame, some 333 in five frames; starting at 20
    // keeps it inside the 416 point window.
    finger = screen().press(Point(160, 20));
    // Catches the speed in the first frame after the strip drops the finger, with -1 meaning not
    // seen yet. If the strip holds on through the five moves, the speed is read after the release
    // instead. Either way one friction step has run, hence 2450.
    float firstFree = -1;
    for (int i = 0; i < 5; ++i) {
        drag(finger, 4000, 1);
        if (!strip()->isTouchIsDown() && firstFree < 0) firstFree = std::fabs(v());
    }
    screen().release(finger);
    if (firstFree < 0) firstFree = std::fabs(v());
    EXPECT_NEAR(firstFree, 2500 * 0.98f, 0.01f);

    // A cancelled drag never launches.
    showWheel();
    // A second listener starts its counts at zero, so the launch recorded earlier in this test
    // does not hide a wrong one here.
    Listener after;
    finger = screen().press(at);
    drag(finger, 2000, 15);
    screen().cancel(finger);
    screen().advance(120);
    EXPECT_EQ(after.started, 0);
    EXPECT_EQ(v(), 0.0f);
}

TEST_F(WheelTest, LaunchedStripSlowsThroughTheFrictionBandsAndRestsOnce) {
    Listener l;
    const int finger = screen().press(Point(160, 200));
    drag(finger, -2200, 14);
    screen().release(finger);
    ASSERT_EQ(l.started, 1) << "more than ten fast frames, finger up: launched at once";
    // Each band multiplies the speed once per frame: 1000 becomes 980, 400 becomes 396 and 20
    // becomes 18.2. The comparison below is strict at both ends, so a speed exactly on a border is
    // not checked against either rate.
    struct Band {
        float low, high, rate;
    } bands[] = {{600, 2500, 0.98f}, {300, 600, 0.99f}, {30, 300, 0.98f}, {6, 30, 0.91f}};
    int frames = 0;
    int checked[4] = {0, 0, 0, 0};
    while (l.finished == 0 && frames < 60 * 60) {
        const float before = std::fabs(v());
        screen().advance();
        ++frames;
        // The frame that ends the spin sets the speed to zero, which fits no band, so it is left
        // out of the comparison.
        if (l.finished) break;
        for (int b = 0; b < 4; ++b) {
            if (before > bands[b].low && before < bands[b].high) {
                EXPECT_NEAR(std::fabs(v()), before * bands[b].rate, 0.01f) << before;
                ++checked[b];
            }
        }
    }
    EXPECT_EQ(l.finished, 1);
    // A band the strip jumped over would pass unchecked, so each one must have been met at least
    // once.
    for (int b = 0; b < 4; ++b) EXPECT_GT(checked[b], 0) << "band " << b;
    EXPECT_EQ(v(), 0.0f);
    EXPECT_TRUE(strip()->getIsFinishSpinning());
    screen().advance(600);
    EXPECT_EQ(l.finished, 1) << "one rest per spin";
    EXPECT_EQ(l.started, 1);

    // A long frame moves the strip as a 0.02 s one.
    showWheel();
    strip()->setVelocity(Point(0, 1000));
    const float y0 = strip()->getPositionY();
    screen().director()->mainLoop(0.5f);
    // Friction comes first, then the capped time step: 1000 * 0.98 * 0.02 is 19.6 points. The full
    // half second would have moved the strip 490.
    EXPECT_NEAR(strip()->getPositionY() - y0, 1000 * 0.98f * 0.02f, 0.5f);
}

TEST_F(WheelTest, FlapsFlickOncePerRowPassingTheCentre) {
    Listener l;
    // The row starts at -2, which no real row equals, so the first row found raises the count from
    // -1 to 0 and every later change stands for one expected flick.
    int changes = -1;  // the first change after a build does not flick
    int row = -2;
    const int finger = screen().press(Point(160, 20));
    // Each pass runs one branch and so one frame, first dragging, then releasing, then coasting.
    // The row is sampled every frame so that no change is missed between two samples.
    for (int i = 0; i < 60 * 30 && l.finished == 0; ++i) {
        if (i < 14) {
            screen().moveBy(finger, Point(0, 1500 / 60.0f));
        } else if (i == 14) {
            screen().release(finger);
        } else {
            screen().advance();
        }
        SpinnerTableBlockInfo* info = strip()->getBlockInfoAtPointPoint(centre());
        // When no row is found at the centre the previous one is kept, so a gap does not count as
        // a change.
        const int now = info ? static_cast<int>(info->row) : row;
        if (now != row) {
            ++changes;
            row = now;
        }
    }
    ASSERT_EQ(l.finished, 1);
    EXPECT_GT(changes, 5);
    EXPECT_EQ(static_cast<int>(l.pointers.size()), changes);
    int flicks = 0;
    for (int s : screen().sounds()) flicks += s == SpinnerLayer::kFlickSound;
    EXPECT_EQ(flicks, static_cast<int>(l.pointers.size()));
    // The flick's text is expected to be a speed with decimals; the listener's "?" for a wrong
    // object fails here too.
    for (const std::string& p : l.pointers) EXPECT_NE(p.find('.'), std::string::npos) << p;

    // A speed of nothing (or no number) still swings the flaps, slowly.
    for (const char* text : {"0.00", "fast"}) {
        wheel->flickPointer(stage::String::create(text));
        EXPECT_GT(wheel->getLeftFlap()->numberOfRunningActions(), 0u);
        // At an even pace 0.25 s of a 0.3 s swing to 45 degrees gives 37.5, between the two
        // limits. A faster swing would already be at 45. The next 0.06 s take it past the end.
        screen().advanceSeconds(0.25f);
        EXPECT_GT(wheel->getLeftFlap()->getRotation(), 30.0f);
        EXPECT_LT(wheel->getLeftFlap()->getRotation(), 44.0f) << "0.3 s to swing";
        screen().advanceSeconds(0.06f);
        EXPECT_NEAR(wheel->getLeftFlap()->getRotation(), 45.0f, 0.01f);
        screen().advanceSeconds(0.5f);
    }
}

TEST_F(WheelTest, EndlessSpinningKeepsTheStripsChildrenBounded) {
    const float h = DisplaySettings::SpinnerBlockHeight;
    const float wh = strip()->getWindowSize().height;
    // Rows for two window heights, rounded up, plus two spare, and the sum doubled. With rows 100
    // high, for example, 832 / 100 rounds up to 9, plus 2 is 11, doubled 22.
    const std::size_t bound = 2 * static_cast<std::size_t>(std::ceil(2 * wh / h) + 2);
    // Both directions are run because rows leave and enter at opposite ends of the window.
    for (float speed : {2500.0f, -2500.0f}) {
        for (int i = 0; i < 10000; ++i) {
            // Setting the speed again each frame undoes the friction, so the strip keeps going for
            // 10000 frames, hundreds of thousands of points.
            strip()->setVelocity(Point(0, speed));
            screen().advance();
            ASSERT_LE(strip()->getChildrenCount(), bound) << speed << " frame " << i;
        }
        EXPECT_LE(strip()->reuseQueueSize(SpinnerController::kRowIdentifier), bound);
        EXPECT_NE(valueUnderCentre(), kWheelNone) << "no hole under the centre";
    }
}

TEST_F(WheelTest, TheValueReportedIsTheBlockUnderTheCentre) {
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // The draw has to be in place before showWheel, since the new wheel uses it while it is
        // being built.
        game->host.randomValues = {static_cast<std::uint32_t>(seed * 7)};
        showWheel();
        // Clears the value from the previous seed, which could otherwise match by chance and hide
        // a spin that reported nothing.
        GameController::sharedGame()->setLastValue(kWheelNone);
        Listener l;
        const int finger = screen().press(Point(160, 200));
        // Odd seeds flick up and even seeds down, at speeds from 850 for seed 1 to 2500 for seed
        // 12, so the strip stops at varied places.
        drag(finger, (seed % 2 ? 1.0f : -1.0f) * (700.0f + 150.0f * float(seed)), 14);
        screen().release(finger);
        ASSERT_TRUE(screen().advanceUntil([&] { return l.finished == 1; }, 60 * 60));
        const int shown = valueUnderCentre();
        auto* landed = wheel->getTableController()->getWheelBlocks()->at<WheelBlockData>(
            static_cast<std::size_t>(strip()->landedRow()));
        ASSERT_NE(landed, nullptr);
        EXPECT_EQ(landed->getSpinnerBlock()->getValue(), shown);
        // A bonus block does not report its own value as the last one, so only the other blocks
        // are compared with the controller.
        if (!landed->getSpinnerBlock()->isBonus()) {
            EXPECT_EQ(GameController::sharedGame()->getLastValue(), shown);
        }
    }
}

TEST_F(WheelTest, FastForwardTapFinishesTheSpinInsideTheTap) {
    Listener l;
    // Before the launch the strip takes the touch: no fast-forward.
    int finger = screen().press(Point(160, 200));
    drag(finger, 2500, 14);
    screen().release(finger);
    ASSERT_EQ(l.started, 1);
    EXPECT_TRUE(wheel->getIsSpinning());
    screen().advanceSeconds(0.3f);
    EXPECT_TRUE(wheel->getFastForwardButton()->isVisible());

    // The tap runs the rest of the spin before the next frame.
    finger = screen().press(Point(160, 200));
    EXPECT_EQ(l.finished, 0);
    // Called directly so that no frame can run between the tap's end and the checks; whatever
    // finished did so inside this call. The real release follows below and must not finish the
    // spin a second time.
    wheel->onTouchEnded(nullptr);
    EXPECT_EQ(l.finished, 1);
    EXPECT_EQ(v(), 0.0f);
    EXPECT_FALSE(wheel->getFastForwardButton()->isVisible());
    EXPECT_EQ(GameController::sharedGame()->getLastValue(), valueUnderCentre());
    screen().release(finger);
    screen().advance(200);
    EXPECT_EQ(l.finished, 1);
    const std::vector<std::string> events = screen().tracking();
    // Exactly one click is tracked, although the wheel sees both the direct call and the finger's
    // release.
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         std::string("game_actions|click|wheel|round_1||spin|1|")),
              1);
}

TEST_F(WheelTest, OnlyTheFirstTappedCardPays) {
    // Each card that pays takes one number from this list, so the count left over shows how many
    // cards have drawn.
    game->host.randomValues = {2, 4};
    wheel->getTableController()->loadPickABuster();
    stage::Node* first = wheel->getChildByTag(SpinnerLayer::kFirstCardTag);
    stage::Node* second = wheel->getChildByTag(SpinnerLayer::kFirstCardTag + 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(first->getScale(), 0.75f, 0.001f);
    EXPECT_EQ(second->getPosition(), Point(220, 290));
    screen().tap(first);
    EXPECT_EQ(GameController::sharedGame()->getLastValue(), 2000);
    EXPECT_EQ(GameController::sharedGame()->getCurrentMoveData()->getLastSpinValue(), 2000);
    stage::Node* reward = wheel->getChildByTag(SpinnerLayer::kRewardTag);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getPosition(), first->getPosition());
    // The tap falls in the time before the wheel closes, when the other cards are still there to
    // be hit; neither the value nor the list of draws may change.
    screen().tap(second);
    EXPECT_EQ(GameController::sharedGame()->getLastValue(), 2000);
    EXPECT_EQ(game->host.randomValues.size(), 1u) << "the second card draws nothing";
    screen().advanceSeconds(0.3f);
    EXPECT_NEAR(reward->getScale(), 0.5f, 0.01f);
    // 0.5 s, then the wheel's 1.5 s: the scene takes the wheel away.
    screen().advanceSeconds(1.8f);
    EXPECT_EQ(game->scene->getChildByTag(GameScene::kWheelTag), nullptr);
}

}  // namespace
