#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InProcessHost.h"
#include "ScreenDriver.h"
#include "core/Stage.h"

namespace uitest {

constexpr float kFrame = 1.0f / 60;

// The game started headless through the screen driver (320 x 504 points on
// a 640 x 1008 screen) with one empty running scene. One finger at a time:
// every touch event is followed by one frame, as the driver does it.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = std::make_unique<ScreenDriver>(host_);
        scene_ = driver_->run(stage::Scene::create());
    }
    void TearDown() override { driver_.reset(); }

    ScreenDriver& driver() { return *driver_; }
    static stage::Director* director() { return stage::Director::sharedDirector(); }
    stage::Scene* scene() const { return scene_; }
    void step(int frames = 1) { driver_->advance(frames); }
    // A frame of any length, outside the driver's 1/60 s.
    static void stepBy(float dt) { director()->mainLoop(dt); }

    void press(const stage::Point& p) { finger_ = driver_->press(p); }
    void moveTo(const stage::Point& p) { driver_->moveTo(finger_, p); }
    void release(const stage::Point& p) { driver_->input().releaseAt(finger_, p); }
    void cancel() { driver_->cancel(finger_); }
    // The finger moves by `delta` in `frames` equal moves, one frame each.
    stage::Point drag(stage::Point from, const stage::Point& delta, int frames) {
        for (int i = 0; i < frames; ++i) {
            from = from + delta * (1.0f / float(frames));
            moveTo(from);
        }
        return from;
    }
    // Straight to the dispatcher, with no frame after it.
    static void touchNow(stage::TouchPhase phase, const stage::Point& p, int id = 99) {
        director()->getTouchDispatcher()->dispatch(phase, id, p);
    }

    InProcessHost host_;
    std::unique_ptr<ScreenDriver> driver_;
    stage::Scene* scene_ = nullptr;
    int finger_ = 0;
};

// Records the clips a frame pushes.
class ClipRecorder : public stage::Renderer {
public:
    std::vector<stage::Rect> clips;
    int pops = 0;
    void beginFrame(const stage::Size&, const stage::Rect&, float) override {
        clips.clear();
        pops = 0;
    }
    void pushClip(const stage::Rect& r) override { clips.push_back(r); }
    void popClip() override { ++pops; }
};

inline void expectNear(const stage::Point& a, const stage::Point& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

inline void expectNear(const stage::Rect& a, const stage::Rect& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.origin.x, b.origin.x, eps);
    EXPECT_NEAR(a.origin.y, b.origin.y, eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

}  // namespace uitest
