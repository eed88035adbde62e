#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Stage.h"

namespace uitest {

constexpr float kFrame = 1.0f / 60;

// A clean director at 320 x 480 points with one running scene; touches are
// given in design points straight to the dispatcher, frames stepped by hand.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director* d = director();
        d->end();
        d->setRenderer(nullptr);
        d->setContentScaleFactor(1);
        d->setFrameSize(stage::Size(320, 480));
        d->setDesignResolutionSize(320, 480, stage::ResolutionPolicy::ShowAll);
        scene_ = stage::Scene::create();
        d->runWithScene(scene_);
        d->mainLoop(0);
    }
    void TearDown() override {
        director()->end();
        stage::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        stage::TextureCache::sharedTextureCache()->removeAllTextures();
        stage::AutoreleasePool::current().drain();
    }
    static stage::Director* director() { return stage::Director::sharedDirector(); }
    stage::Scene* scene() const { return scene_; }
    static void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
    }
    static void touch(stage::TouchPhase phase, const stage::Point& p, int id = 1) {
        director()->getTouchDispatcher()->dispatch(phase, id, p);
    }
    static void press(const stage::Point& p) { touch(stage::TouchPhase::Began, p); }
    static void moveTo(const stage::Point& p) { touch(stage::TouchPhase::Moved, p); }
    static void release(const stage::Point& p) { touch(stage::TouchPhase::Ended, p); }
    static void cancel(const stage::Point& p) { touch(stage::TouchPhase::Cancelled, p); }
    // Moves the finger from `from` by `delta` in `frames` equal steps, one frame each.
    static stage::Point drag(stage::Point from, const stage::Point& delta, int frames) {
        for (int i = 0; i < frames; ++i) {
            from = from + delta * (1.0f / frames);
            moveTo(from);
            step();
        }
        return from;
    }
    // Named sprite frames cut from one small solid texture, for rows and bars.
    static void addFrames(const std::vector<std::string>& names, const stage::Size& size) {
        stage::ImageData image;
        image.width = static_cast<int>(size.width);
        image.height = static_cast<int>(size.height);
        image.rgba.assign(image.width * image.height * 4, 200);
        stage::Texture2D* texture = stage::Texture2D::createWithImage(image);
        for (const std::string& name : names)
            stage::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                stage::SpriteFrame::createWithTexture(texture,
                                                      stage::Rect(0, 0, size.width, size.height)),
                name);
    }

    stage::Scene* scene_ = nullptr;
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
