#pragma once

// Drives the game's screens headless, the way a player would: the engine is
// started through the app's own launch code at a chosen frame size and screen
// kind, time moves in 1/60 s frames, touches arrive in frame pixels through
// the show-all mapping, and nodes are found by tag.
//
//     SampleContentHost host;
//     ScreenDriver screen(host, {{640, 1008}, /*tall*/ true});
//     stage::Scene* scene = screen.showNode(myLayer);     // on a fresh scene
//     screen.tap(screen.find({kOkButtonTag}));
//     ASSERT_TRUE(screen.advanceUntil([&] { return !screen.isShown(dialog); }, 60));
//     EXPECT_EQ(screen.sounds(), (std::vector<int>{23}));
//     EXPECT_TRUE(screen.matchesReference(screen.capture(), "dialog_open"));
//
// Pictures: `matchesReference` compares with tests/reference/NAME.png, each
// channel within a tolerance, a small share of pixels allowed to differ. To
// write (or rewrite) the references instead, run the test with
//     TOVI_UPDATE_REFERENCES=1 build/normal/tests/ui/test_ui
// and commit the PNGs; CI only compares. A failed comparison writes the
// actual picture next to the test binary as NAME.actual.png.
//
// The host's call record keeps the calls the launch itself made (the UI
// language, for one); clear it (host.clearCalls()) before what is asserted.
//
// When an assertion of the test fails, the driver prints the running scene's
// node tree once, so the failure shows what was on screen.
//
// One driver at a time: it owns the shared director while it lives, and
// leaves it ended (no scene, no touches, no actions) when it goes. The game
// it starts lives in a fresh context of its own (FreshContext): nothing of
// an earlier driver's game is left, and nothing of its own game stays.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InProcessHost.h"
#include "base/Geometry.h"
#include "core/Renderer.h"
#include "probe/Probe.h"

class FreshContext;

namespace stage {
class Director;
class Node;
class Scene;
}  // namespace stage

// How far a picture may stray from its reference.
struct PictureTolerance {
    int perChannel = 24;            // largest allowed difference in any channel
    double differingShare = 0.002;  // share of pixels allowed past it
};

class ScreenDriver {
public:
    struct Options {
        stage::Size framePixels{640, 1008};
        // The host reports a tall screen: 320 x 504 design points, else 416.
        bool tallScreen = true;
    };

    explicit ScreenDriver(InProcessHost& host);
    ScreenDriver(InProcessHost& host, Options options);
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    InProcessHost& host() { return host_; }
    stage::Director* director() const;
    // The design size in points (320 x 504 or 320 x 416).
    stage::Size winSize() const;

    // --- scenes ---
    // Runs the scene (replacing any) and steps one frame so it is current.
    stage::Scene* run(stage::Scene* scene);
    // A fresh scene holding the node at z 0; run as above.
    stage::Scene* showNode(stage::Node* node);
    stage::Scene* runningScene() const;

    // --- time: one frame is 1/60 s ---
    void advance(int frames = 1);
    void advanceSeconds(float seconds);
    // Steps until the predicate holds (checked before every frame); false
    // when it still fails after `limitFrames` frames.
    bool advanceUntil(const std::function<bool()>& predicate, int limitFrames = 600);

    // --- touches (each event is followed by one frame) ---
    stage::probe::Input& input() { return input_; }
    void tap(const stage::Node* node) { input_.tap(node); }
    void tap(const stage::Point& world) { input_.tap(world); }
    int press(const stage::Node* node) { return input_.press(node); }
    int press(const stage::Point& world) { return input_.press(world); }
    void moveTo(int finger, const stage::Point& world) { input_.moveTo(finger, world); }
    void moveBy(int finger, const stage::Point& delta) { input_.moveBy(finger, delta); }
    void release(int finger) { input_.release(finger); }
    void cancel(int finger) { input_.cancel(finger); }
    int drag(const std::vector<stage::Point>& path, float seconds, bool keepDown = false) {
        return input_.drag(path, seconds, keepDown);
    }
    void flick(const stage::Node* node, const stage::Point& velocity) {
        input_.flick(node, velocity);
    }
    void flick(const stage::Point& from, const stage::Point& velocity) {
        input_.flick(from, velocity);
    }
    // The host's back button, through the game's entry point.
    bool back() { return input_.back(); }

    // --- finding and reading (below the running scene unless a root is given) ---
    stage::Node* find(const std::vector<int>& tagPath, stage::Node* root = nullptr) const;
    stage::Node* findText(const std::string& text, stage::Node* root = nullptr) const;
    bool isShown(const stage::Node* node) const;
    stage::Point worldPosition(const stage::Node* node) const;
    stage::Point worldCentre(const stage::Node* node) const;
    stage::Rect worldBox(const stage::Node* node) const;
    // Products of the scales and sum of the rotations down to the node.
    stage::Point worldScale(const stage::Node* node) const;
    float worldRotation(const stage::Node* node) const;
    int opacity(const stage::Node* node) const;
    std::string text(const stage::Node* node) const;
    std::string dumpTree(const stage::Node* root = nullptr) const;

    // --- the host's call record ---
    std::vector<int> sounds() const;
    // "t1|...|t8" for each tracking call.
    std::vector<std::string> tracking() const;
    // "name(code)" for each purchase call, in order.
    std::vector<std::string> purchases() const;
    const std::vector<InProcessHost::SentMove>& sentMoves() const { return host_.sentMoves; }

    // --- pictures ---
    // The running scene as the screen shows it (frame size, letterboxed).
    stage::ImageData capture() const;
    // One node cropped to its world box, transparent around it.
    stage::ImageData captureNode(stage::Node* node, float pixelsPerPoint) const;
    using Tolerance = PictureTolerance;
    bool matchesReference(const stage::ImageData& image, const std::string& name,
                          Tolerance tolerance = {}) const;
    bool matchesReference(const stage::ImageData& image, const std::string& name,
                          Tolerance tolerance, std::string& why) const;
    static std::string referenceDir();
    // The comparison itself: true when within tolerance, else why not.
    static bool samePicture(const stage::ImageData& actual, const stage::ImageData& reference,
                            Tolerance tolerance, std::string& why);

private:
    struct FailureDump;
    InProcessHost& host_;
    TOVIHost* previousHost_ = nullptr;
    std::unique_ptr<FreshContext> context_;
    stage::probe::Input input_;
    std::unique_ptr<FailureDump> dump_;
};
