/*
 * Supplies the fixture, the recording renderer and the comparison helpers for engine tests.
 * EngineTest puts the shared director and caches into a known state before a test and empties them
 * afterwards, since they outlive each test. Time moves only when a test calls step or the
 * director's main loop, so results do not depend on the real clock. When a test installs a
 * RecordingRenderer, each frame's draw calls are kept as plain data to be inspected.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Stage.h"

namespace stage::test {

// TOVI_TEST_DATA has to be defined by the build. SetUp makes the same folder the search path, so
// tests can also load these files by bare name.
inline std::string dataPath(const std::string& name) {
    return std::string(TOVI_TEST_DATA) + "/engine/core/" + name;
}

// Records what a frame draws, in call order.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        enum Kind { Image, RectFill, Text, PushClip, PopClip } kind;
        Rect source;
        Rect dest;  // node space (images, rects); world rect for clips
        bool rotated = false, flipX = false, flipY = false;
        AffineTransform world;
        Color4B color;
        TextRun run;
        // Meant for images and filled rects, whose dest is in node space. A clip's dest is in
        // world space already, and a text call leaves dest empty.
        Rect worldDest() const { return world.applyToRect(dest); }
    };
    std::vector<Call> calls;
    int frames = 0;
    Rect viewport;
    float scale = 0;

    void beginFrame(const Size&, const Rect& vp, float s) override {
        // Only the latest frame is kept, while frames goes on counting across them.
        calls.clear();
        viewport = vp;
        scale = s;
        ++frames;
    }
    void drawImage(const ImageData&, RendererResource**, const Rect& source, bool rotated,
                   const Rect& dest, bool flipX, bool flipY, const AffineTransform& world,
                   Color4B color) override {
        Call c{Call::Image, source, dest, rotated, flipX, flipY, world, color, {}};
        calls.push_back(c);
    }
    void drawRect(const Rect& rect, const AffineTransform& world, Color4B color) override {
        calls.push_back(Call{Call::RectFill, {}, rect, false, false, false, world, color, {}});
    }
    void drawText(const TextRun& run, const AffineTransform& world, Color4B color) override {
        calls.push_back(Call{Call::Text, {}, {}, false, false, false, world, color, run});
    }
    void pushClip(const Rect& r) override {
        calls.push_back(Call{Call::PushClip, {}, r, false, false, false, {}, {}, {}});
    }
    void popClip() override {
        calls.push_back(Call{Call::PopClip, {}, {}, false, false, false, {}, {}, {}});
    }

    std::size_t count(Call::Kind k) const {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& c : calls) n += c.kind == k;
        return n;
    }
};

// A clean director and caches for every test: 320 x 480 points at one pixel
// per point, nothing running.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director* d = Director::sharedDirector();
        // Ends whatever an earlier test left running before the settings change.
        d->end();
        d->setRenderer(nullptr);
        d->setContentScaleFactor(1);
        d->setFrameSize(Size(320, 480));
        // The design size equals the frame size, so the view scale is 1 and points match pixels.
        d->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        FileUtils::sharedFileUtils()->setSearchPaths(
            {std::string(TOVI_TEST_DATA) + "/engine/core"});
    }
    void TearDown() override {
        // The director lets go of its scenes first, then the caches are emptied, and the pool is
        // drained last so that autoreleased leftovers go too.
        Director::sharedDirector()->end();
        SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        AnimationCache::sharedAnimationCache()->removeAll();
        LabelBMFont::purgeCachedData();
        TextureCache::sharedTextureCache()->removeAllTextures();
        AutoreleasePool::current().drain();
    }
    static Director* director() { return Director::sharedDirector(); }
    // Runs a scene and makes it current.
    Scene* runScene() {
        Scene* s = Scene::create();
        director()->runWithScene(s);
        // A step of zero lets the director take up the scene without any time passing.
        director()->mainLoop(0);
        return s;
    }
    // dt is the length of one frame, not the total: step(0.25f, 4) covers one second.
    static void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
    }
};

inline void expectNear(const Point& a, const Point& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

inline void expectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.origin.x, b.origin.x, eps);
    EXPECT_NEAR(a.origin.y, b.origin.y, eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

}  // namespace stage::test
