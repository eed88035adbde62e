// Nine-patches, progress bars, bitmap-font labels and particles drawn
// through the cairo backend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ArtGen.h"
#include "cairo/Capture.h"
#include "core/Stage.h"

using namespace stage;

// A namespace of its own: the area builds its files together.
namespace node_kinds_test {

// Truncates to the pixel that contains the point and turns y over, since image rows run downwards:
// in a 504-row image, y 231 reads row 272. The point must lie inside the image.
Color4B at(const ImageData& img, float x, float y) {
    // A design point at scale 1: rows count from the top.
    const int px = int(x), py = img.height - 1 - int(y);
    const std::uint8_t* p = &img.rgba[img.offset(px, py)];
    return {p[0], p[1], p[2], p[3]};
}

// Compares red, green and blue only, so the alpha in an expected colour has no effect on the
// result. A difference equal to the tolerance still passes.
bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Tests run against the process-wide director and texture cache, so each one sets the director up
// before its body and clears both afterwards.
class NodeKinds : public ::testing::Test {
protected:
    // Frame and design have the same size, so ShowAll gives scale 1 without bars and a design
    // point maps straight to a pixel. The coordinates in the tests depend on this.
    void SetUp() override {
        Director* d = Director::sharedDirector();
        d->setFrameSize(Size(320, 504));
        d->setContentScaleFactor(1);
        d->setDesignResolutionSize(320, 504, ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        Director::sharedDirector()->end();
        TextureCache::sharedTextureCache()->removeAllTextures();
    }
    // Runs the scene for the given number of 1/60 s steps, then captures it. The scene is still
    // running on return, so callers can go on to read node state or step the director further.
    ImageData render(Scene* scene, int frames = 1) {
        Director* d = Director::sharedDirector();
        d->runWithScene(scene);
        for (int i = 0; i < frames; ++i) d->mainLoop(1.0f / 60);
        return captureScene(*d);
    }
    // As a fixture member it is built before SetUp and destroyed after TearDown, so it is in place
    // for the create calls in a test body.
    AutoreleasePool pool_;
};

// A 12 x 12 picture: 4-pixel red corners, green edges, a blue centre.
Texture2D* ninePatchTexture() {
    ImageData img;
    img.width = img.height = 12;
    img.rgba.resize(12 * 12 * 4);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Columns and rows 0..3 and 8..11 count as edges: (2, 9) is red, (5, 1) green and (6,
            // 6) blue. The pattern is symmetric, so it shows how patches stretch but not whether
            // they are flipped.
            const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            Color4B c = edgeX && edgeY   ? Color4B{255, 0, 0, 255}
                        : edgeX || edgeY ? Color4B{0, 255, 0, 255}
                                         : Color4B{0, 0, 255, 255};
            std::uint8_t* p = &img.rgba[img.offset(x, y)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return TextureCache::sharedTextureCache()->addImageData(img, "ninepatch");
}

TEST_F(NodeKinds, NinePatchKeepsItsCornersAndStretchesTheMiddle) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(ninePatchTexture(), Rect(0, 0, 12, 12));
    // The inner rect is the blue centre, leaving 4 pixels on every side. At 100 x 40 the centre
    // becomes 92 x 32, covering x 114..206 and y 234..266. Plain scaling would make the corners
    // about 33 x 13, and the green probes at (116, 231) and (111, 236) would read red.
    Scale9Sprite* patch = Scale9Sprite::createWithSpriteFrame(frame, Rect(4, 4, 4, 4));
    ASSERT_NE(patch, nullptr);
    patch->setContentSize(Size(100, 40));
    patch->setPosition(160, 250);  // box x 110..210, y 230..270
    Scene* scene = Scene::create();
    scene->addChild(patch);
    ImageData out = render(scene);
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_TRUE(near(at(out, 111, 231), red));
    EXPECT_TRUE(near(at(out, 113, 268), red));
    EXPECT_TRUE(near(at(out, 208, 268), red));
    // Corners stay 4 points: just past them the edges begin.
    EXPECT_TRUE(near(at(out, 116, 231), green));
    EXPECT_TRUE(near(at(out, 111, 236), green));
    EXPECT_TRUE(near(at(out, 160, 231), green));
    EXPECT_TRUE(near(at(out, 111, 250), green));
    EXPECT_TRUE(near(at(out, 160, 250), blue));
    EXPECT_TRUE(near(at(out, 200, 262), blue));
    EXPECT_TRUE(near(at(out, 109, 250), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(out, 211, 250), {0, 0, 0, 255}));
}

TEST_F(NodeKinds, ProgressBarShowsItsShare) {
    struct Case {
        float percentage;
        // Midpoint x 0 holds the left end and rate (1, 0) changes only the width, so the fill ends
        // at 110 + percentage: 25 gives 135.
        Point midpoint, rate;
        float filledUpTo;  // x where the fill ends (left to right bars)
    } cases[] = {
        {50, {0, 0.5f}, {1, 0}, 160}, {25, {0, 0.5f}, {1, 0}, 135}, {100, {0, 0.5f}, {1, 0}, 210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        ImageData white;
        white.width = 100;
        white.height = 10;
        white.rgba.assign(100 * 10 * 4, 255);
        // The cases share the key "bar" and identical pixels, so it makes no difference if the
        // cache hands back an earlier case's texture.
        Sprite* bar = Sprite::createWithTexture(
            TextureCache::sharedTextureCache()->addImageData(white, "bar"));
        ProgressTimer* timer = ProgressTimer::create(bar);
        timer->setType(ProgressTimerType::Bar);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        timer->setPosition(160, 250);  // x 110..210
        Scene* scene = Scene::create();
        scene->addChild(timer);
        ImageData out = render(scene);
        EXPECT_TRUE(near(at(out, 111, 250), {255, 255, 255, 255}));
        EXPECT_TRUE(near(at(out, c.filledUpTo - 1, 250), {255, 255, 255, 255}));
        // A full bar has no empty part to probe.
        if (c.filledUpTo < 210) {
            EXPECT_TRUE(near(at(out, c.filledUpTo + 1, 250), {0, 0, 0, 255}));
        }
        Director::sharedDirector()->end();
    }
}

// The generated bitmap font draws its glyphs inside the label's box, tinted.
TEST_F(NodeKinds, BitmapFontLabelDrawsInsideItsBox) {
    FileUtils* files = FileUtils::sharedFileUtils();
    // Search paths belong to the shared FileUtils, so the old list is copied before being
    // replaced.
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({std::string(TOVI_GENERATED_ASSETS) + "/sd"});
    LabelBMFont* label = LabelBMFont::create("Round 2: 1,500", "bitmapfont_pusab_40.fnt");
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 250);
    label->setScale(0.5f);
    label->setColor(Color3B{119, 247, 0});
    Scene* scene = Scene::create();
    scene->addChild(label);
    ImageData out = render(scene);
    const Rect box = label->boundingBox();
    int inked = 0, stray = 0, tinted = 0;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* p = &out.rgba[out.offset(x, y)];
            if (p[0] + p[1] + p[2] < 30) continue;
            // Centre of the pixel in design space, the reverse of at(): row 0 of 504 is y 503.5.
            const Point pt(float(x) + 0.5f, float(out.height - y) - 0.5f);
            // One point of slack on each side allows for antialiased edges.
            const bool inside = pt.x >= box.getMinX() - 1 && pt.x <= box.getMaxX() + 1 &&
                                pt.y >= box.getMinY() - 1 && pt.y <= box.getMaxY() + 1;
            (inside ? inked : stray)++;
            // White glyph fill times the colour: green well above red and blue.
            tinted += p[1] > 200 && p[2] < 40;
        }
    }
    EXPECT_EQ(stray, 0);
    // Without a minimum of ink, a blank frame would pass the stray check.
    EXPECT_GT(inked, 200);
    EXPECT_GT(tinted, 50);
    files->setSearchPaths(saved);
}

TEST_F(NodeKinds, ParticlesAreDrawnAroundTheEmitter) {
    ImageData dot;
    dot.width = dot.height = 4;
    dot.rgba.assign(4 * 4 * 4, 255);
    ParticleSystem* emitter = ParticleSystem::createWithTotalParticles(50);
    ASSERT_NE(emitter, nullptr);
    emitter->setTexture(TextureCache::sharedTextureCache()->addImageData(dot, "dot"));
    // 20 frames at 200 a second ask for about 66 particles, more than the 50 allowed, and the 2 s
    // life outlasts that third of a second.
    emitter->setEmissionRate(200);
    emitter->setDuration(ParticleSystem::kDurationInfinity);
    emitter->setLife(2);
    emitter->setSpeed(0);
    emitter->setPosVar(Point(20, 20));
    emitter->setSeed(7);
    emitter->setPosition(160, 250);
    Scene* scene = Scene::create();
    scene->addChild(emitter);
    ImageData out = render(scene, 20);
    ASSERT_GT(emitter->getParticleCount(), 0u);
    int lit = 0, far = 0;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            if (out.rgba[out.offset(x, y) + 1] < 20) continue;
            // The 40-point limit is the position variance of 20 plus 20 for the size of the
            // particles.
            const float dx = float(x) + 0.5f - 160, dy = float(out.height - y) - 0.5f - 250;
            (std::abs(dx) <= 40 && std::abs(dy) <= 40 ? lit : far)++;
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(far, 0);
}

// Every generated effect loads, emits and draws; the finite ones end and
// remove themselves.
TEST_F(NodeKinds, GeneratedParticleEffectsRunAndEnd) {
    artgen::Manifest manifest;
    ASSERT_TRUE(artgen::loadManifest(TOVI_ART_MANIFEST, manifest));
    // An empty manifest would skip the loop and pass without testing anything.
    ASSERT_FALSE(manifest.particles.empty());
    FileUtils* files = FileUtils::sharedFileUtils();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({std::string(TOVI_GENERATED_ASSETS) + "/sd"});
    for (const artgen::ParticleDef& def : manifest.particles) {
        SCOPED_TRACE(def.name);
        // Created anew for each effect, so a logged message is reported under the effect that
        // caused it.
        LogCapture logs;
        ParticleSystem* emitter = ParticleSystem::create(def.name + ".plist");
        ASSERT_NE(emitter, nullptr);
        EXPECT_NE(emitter->getTexture(), nullptr);
        // The streamed part is evaluated only on failure, when the list has an entry, so front()
        // is not called on an empty list.
        EXPECT_TRUE(logs.texts().empty()) << logs.texts().front();
        emitter->setAutoRemoveOnFinish(true);
        emitter->setPosition(160, 250);
        Scene* scene = Scene::create();
        scene->addChild(emitter);
        ImageData out = render(scene, 6);
        EXPECT_GT(emitter->getParticleCount(), 0u);
        int lit = 0;
        for (std::size_t i = 0; i < out.rgba.size(); i += 4)
            lit += out.rgba[i] + out.rgba[i + 1] > 60;
        EXPECT_GT(lit, 10);
        // Read before the long run, because a finished emitter removes itself and may no longer
        // exist afterwards. A negative duration means endless.
        const bool finite = emitter->getDuration() >= 0;
        // Another 360 steps, or 6 s. A finite effect must emit and lose its last particle within
        // that time, so a longer one needs more steps here.
        for (int i = 0; i < 60 * 6; ++i) Director::sharedDirector()->mainLoop(1.0f / 60);
        // A finished effect that removes itself is gone from the scene.
        EXPECT_EQ(scene->getChildrenCount(), finite ? 0u : 1u);
        Director::sharedDirector()->end();
    }
    files->setSearchPaths(saved);
}

}  // namespace node_kinds_test
