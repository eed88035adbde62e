/*
 * Checks the driver that the other screen tests rely on: its gestures, node lookups, world
 * placement, picture comparison, host call record and frame counting. Most tests build a host,
 * then a driver on it, and then show nodes of their own. For gestures, a layer that claims every
 * touch records what arrives, and the record is compared with the expected phases and points.
 * Frame counts are taken as differences, since building a driver or showing a node may run frames
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchHost.h"
#include "RecordingScene.h"
#include "ScreenDriver.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "probe/Probe.h"

using stage::Node;
using stage::Point;
using stage::Size;

namespace {

// A layer that claims every touch and writes down what reaches it.
class TouchLog : public stage::Layer {
public:
    // The new layer is autoreleased, so it has to be added to a scene before the pool is next
    // drained; from then on the tree holds it.
    static TouchLog* create() {
        auto* l = new TouchLog();
        l->init();
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    struct Event {
        char phase;
        Point at;
    };
    std::vector<Event> events;
    // One letter for each event in order of arrival, so a press, two moves and a release read
    // "bmme".
    std::string phases() const {
        std::string out;
        for (const Event& e : events) out += e.phase;
        return out;
    }
    bool onTouchBegan(stage::Touch* t) override {
        events.push_back({'b', t->getLocation()});
        // Claiming the touch is what brings its later moves, end or cancel to this layer.
        return true;
    }
    void onTouchMoved(stage::Touch* t) override { events.push_back({'m', t->getLocation()}); }
    void onTouchEnded(stage::Touch* t) override { events.push_back({'e', t->getLocation()}); }
    void onTouchCancelled(stage::Touch* t) override { events.push_back({'c', t->getLocation()}); }
};

// The screen's size in pixels, and the size in points that the game should see on it. The tall
// phone has 640 / 320 = 2 pixels to a point.
struct Screen {
    const char* name;
    Size frame;
    bool tall;
    Size design;
};

const Screen kScreens[] = {
    {"tall phone", {640, 1008}, true, {320, 504}},
    {"short phone", {320, 480}, false, {320, 416}},
    {"letterboxed top and bottom", {640, 1136}, true, {320, 504}},
    {"letterboxed at the sides", {768, 1024}, false, {320, 416}},
};

}  // namespace

TEST(ScreenDriver, ATapReachesTheNodeItAimsAtOnEveryScreenKind) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        InProcessHost host;
        ScreenDriver screen(host, {s.frame, s.tall});
        EXPECT_EQ(screen.winSize(), s.design);
        TouchLog* log = TouchLog::create();
        Node* target = Node::create();
        target->setContentSize(Size(40, 20));
        target->setPosition(200, 300);
        log->addChild(target, 0, 7);
        screen.showNode(log);
        screen.tap(screen.find({7}));
        // Stops here if nothing arrived, since the next lines read the first event. The target's
        // box starts at its position, so its middle is (200 + 20, 300 + 10).
        ASSERT_EQ(log->phases(), "be");
        EXPECT_NEAR(log->events[0].at.x, 220, 0.6f);
        EXPECT_NEAR(log->events[0].at.y, 310, 0.6f);
    }
}

TEST(ScreenDriver, ADragMovesOncePerFrameAlongThePathAndEndsOnItsLastPoint) {
    InProcessHost host;
    ScreenDriver screen(host);
    TouchLog* log = TouchLog::create();
    screen.showNode(log);
    // Read after the node is shown, so that just the drag's own frames are counted.
    const auto frames = screen.director()->getTotalFrames();
    screen.drag({{100, 100}, {100, 200}, {200, 200}}, 0.5f);
    // Press, 30 moves, release: one frame each.
    EXPECT_EQ(screen.director()->getTotalFrames() - frames, 32u);
    ASSERT_EQ(log->phases(), "b" + std::string(30, 'm') + "e");
    // Halfway along the path's length is its corner.
    EXPECT_NEAR(log->events[15].at.x, 100, 0.6f);
    EXPECT_NEAR(log->events[15].at.y, 200, 0.6f);
    EXPECT_NEAR(log->events.back().at.x, 200, 0.6f);
    EXPECT_NEAR(log->events.back().at.y, 200, 0.6f);
}

TEST(ScreenDriver, GesturesEndAsTheyWouldUnderAFinger) {
    struct Case {
        const char* name;
        std::function<void(ScreenDriver&)> gesture;
        std::string phases;
    };
    const Case cases[] = {
        {"press then cancel",
         [](ScreenDriver& s) {
             int f = s.press(Point(50, 50));
             s.moveBy(f, Point(0, 10));
             s.cancel(f);
         },
         "bmc"},
        {"a flick is six moves and a release",
         [](ScreenDriver& s) { s.flick(Point(50, 50), Point(0, 1200)); }, "bmmmmmme"},
        {"a drag kept down",
         [](ScreenDriver& s) {
             // The last argument leaves the finger down, so no release is recorded. 0.05 seconds
             // are three frames, hence three moves.
             s.drag({{10, 10}, {10, 40}}, 0.05f, true);
         },
         "bmmm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host and driver for each case, so a finger left down does not reach into the next
        // one.
        InProcessHost host;
        ScreenDriver screen(host);
        TouchLog* log = TouchLog::create();
        screen.showNode(log);
        c.gesture(screen);
        EXPECT_EQ(log->phases(), c.phases);
    }
}

TEST(ScreenDriver, ANodeIsShownOnlyWhenItAndEveryAncestorAreVisibleOnTheRunningScene) {
    InProcessHost host;
    ScreenDriver screen(host);
    Node* outer = Node::create();
    Node* middle = Node::create();  // untagged container
    Node* inner = Node::create();
    outer->addChild(middle);
    middle->addChild(inner, 0, 3);
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(outer, 0, 1);
    // The tags name a path, and the untagged container between the two is passed over. Giving the
    // scene lets the search work before it is running.
    ASSERT_EQ(screen.find({1, 3}, scene), inner);
    EXPECT_FALSE(screen.isShown(inner)) << "not on the running scene yet";
    screen.run(scene);
    EXPECT_TRUE(screen.isShown(inner));
    middle->setVisible(false);
    EXPECT_FALSE(screen.isShown(inner));
    EXPECT_TRUE(screen.isShown(outer));
    middle->setVisible(true);
    stage::RefPtr<Node> held(inner);  // the pool was drained: only the tree holds it
    inner->removeFromParent();
    EXPECT_FALSE(screen.isShown(inner));
    // Without a scene argument the running one is searched, and a removed node is no longer found
    // there.
    EXPECT_EQ(screen.find({1, 3}), nullptr);
}

TEST(ScreenDriver, ReadsWorldPlacementAndTextThroughTheParents) {
    InProcessHost host;
    ScreenDriver screen(host);
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setRotation(90);
    stage::LabelTTF* label = stage::LabelTTF::create("HELLO", "GothamRnd-Bold.ttf", 12);
    label->setPosition(10, 0);
    label->setScaleY(0.5f);
    label->setOpacity(128);
    parent->addChild(label, 0, 4);
    screen.showNode(parent);
    // The label's (10, 0) is doubled to (20, 0), turned to (0, -20) and added to (100, 50), which
    // gives (100, 30).
    const Point at = screen.worldPosition(label);
    // Clockwise a quarter turn: +x of the parent points down the screen.
    EXPECT_NEAR(at.x, 100, 1e-3);
    EXPECT_NEAR(at.y, 30, 1e-3);
    // Scales multiply along the way up: 2 * 1 across and 2 * 0.5 = 1 up.
    EXPECT_EQ(screen.worldScale(label), Point(2, 1));
    EXPECT_FLOAT_EQ(screen.worldRotation(label), 90);
    EXPECT_EQ(screen.opacity(label), 128);
    EXPECT_EQ(screen.text(label), "HELLO");
    EXPECT_EQ(screen.findText("HELLO"), label);
    const std::string tree = screen.dumpTree();
    EXPECT_NE(tree.find("LabelTTF tag=4"), std::string::npos) << tree;
    EXPECT_NE(tree.find("text=\"HELLO\""), std::string::npos) << tree;
}

TEST(ScreenDriver, TheBackKeyReachesTheGameThroughItsEntryPoint) {
    InProcessHost host;
    ScreenDriver screen(host);
    // With no game open there is nothing on screen to dismiss.
    EXPECT_FALSE(screen.back());

    // A game scene with a popup up takes every press, one after another.
    stage::RefPtr<RecordingScene> game(RecordingScene::create());
    game->popupsToDismiss = true;
    SceneController::sharedController()->setGameScene(game.get());
    EXPECT_TRUE(screen.back());
    // The second press shows that the first one was finished; a handling flag left up would also
    // fail the check below.
    EXPECT_TRUE(screen.back());
    EXPECT_FALSE(GameController::sharedGame()->getIsHandlingBackButton());
}

TEST(ScreenDriver, PicturesCompareWithinTheirTolerance) {
    stage::ImageData base;
    base.width = 10;
    base.height = 10;
    base.rgba.assign(400, 100);
    struct Case {
        const char* name;
        std::size_t changedPixels;
        // Added to the green byte alone. Starting from 100, the largest step gives 220, so nothing
        // wraps round.
        std::uint8_t by;
        bool same;
    };
    // One changed pixel in 100 is 1 percent, over the permitted share, while a small difference is
    // accepted even on all pixels.
    const Case cases[] = {
        {"identical", 0, 0, true},
        {"every pixel slightly off", 100, 20, true},
        {"one pixel far off in 100 is over 0.2%", 1, 120, false},
        {"all far off", 100, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage::ImageData other = base;
        for (std::size_t p = 0; p < c.changedPixels; ++p) other.rgba[p * 4 + 1] += c.by;
        std::string why;
        EXPECT_EQ(ScreenDriver::samePicture(other, base, {}, why), c.same) << why;
    }
    stage::ImageData smaller = base;
    smaller.width = 5;
    // The data must shrink with the width, 5 * 10 * 4 = 200 bytes, to keep the picture consistent.
    smaller.rgba.resize(200);
    std::string why;
    EXPECT_FALSE(ScreenDriver::samePicture(smaller, base, {}, why));
    EXPECT_NE(why.find("size"), std::string::npos);
}

TEST(ScreenDriver, TheHostsCallRecordReadsAsSoundsTrackingAndPurchasesOnEitherHost) {
    InProcessHost plain;
    MatchHost match;
    // The cast gives both pointers one type, which the braced list needs.
    for (InProcessHost* host : {&plain, static_cast<InProcessHost*>(&match)}) {
        SCOPED_TRACE(host == &plain ? "plain host" : "match host");
        ScreenDriver screen(*host);
        // Drops whatever was recorded while the driver started up, so the lists below hold just
        // the calls made here.
        host->clearCalls();
        TOVIBridgeCpp::playSound(23);
        TOVIBridgeCpp::tallyoCount("a", "b", "", "", "", "", "", "h", false, 0);
        TOVIBridgeCpp::purchaseVowel("vowel_a");
        // A second sound after the other calls shows that the list keeps the order and leaves the
        // rest out.
        TOVIBridgeCpp::playSound(5);
        EXPECT_EQ(screen.sounds(), (std::vector<int>{23, 5}));
        // The eight strings are joined by bars, empty ones included; the flag and the number do
        // not appear.
        EXPECT_EQ(screen.tracking(), (std::vector<std::string>{"a|b||||||h"}));
        EXPECT_EQ(screen.purchases(), (std::vector<std::string>{"purchaseVowel(vowel_a)"}));
    }
}

TEST(ScreenDriver, AdvanceUntilStopsAtTheFirstFrameThePredicateHolds) {
    InProcessHost host;
    ScreenDriver screen(host);
    Node* node = Node::create();
    screen.showNode(node);
    node->runAction(stage::MoveTo::create(0.5f, Point(100, 0)));
    const auto start = screen.director()->getTotalFrames();
    EXPECT_TRUE(screen.advanceUntil([&] { return node->getPositionX() >= 100; }, 120));
    const auto took = screen.director()->getTotalFrames() - start;
    // Half a second is 30 frames, and the action may need one more to start, so the count is given
    // a little room.
    EXPECT_GE(took, 30u);
    EXPECT_LE(took, 32u);

    const auto before = screen.director()->getTotalFrames();
    EXPECT_FALSE(screen.advanceUntil([] { return false; }, 45));
    // When the condition never holds, the whole limit is used up and no frame more.
    EXPECT_EQ(screen.director()->getTotalFrames() - before, 45u);
}
