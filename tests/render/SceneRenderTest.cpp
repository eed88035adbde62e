// Real node trees drawn through the cairo backend.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "ArtGen.h"
#include "FontGen.h"
#include "SolidImage.h"
#include "cairo/Capture.h"
#include "core/Stage.h"

using namespace stage;

// A namespace of its own: the area builds its files together.
namespace scene_render_test {

// Opaque black, the colour the tests expect where no node has drawn, such as the letterbox bars.
// The alpha counts too, because near() compares all four channels.
const Color4B kBlack{0, 0, 0, 255};

ImageData solid(int w, int h, Color4B c) {
    return solidImage(w, h, c);
}

// Reads the four bytes of one pixel in image coordinates, where row 0 is the top. The caller keeps
// x and y inside the image, since there is no range check here.
Color4B at(const ImageData& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[img.offset(x, y)];
    return {p[0], p[1], p[2], p[3]};
}

// Compares channel by channel with an inclusive limit, so the default of 3 absorbs rounding in
// blending: 252 matches 255 and 251 does not.
bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Goes through to_string so that a failure message shows the channels as numbers, not as
// characters.
std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Design 320 x 504 shown in a frame of `frame` pixels at content scale `csf`.
class SceneRender : public ::testing::Test {
protected:
    // One design point is one pixel here, which atPoint() relies on. Tests that need another frame
    // or scale call display() again before they build their scene.
    void SetUp() override { display(Size(320, 504), 1); }
    // The director and both caches are shared by the whole process, so anything left in them would
    // reach the next test. The scene goes first, then the frames and textures its nodes were drawn
    // from. Many tests have called end() themselves by now, so it often runs twice in a row.
    void TearDown() override {
        Director::sharedDirector()->end();
        SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        TextureCache::sharedTextureCache()->removeAllTextures();
    }
    // The frame is in pixels and the design in points. ShowAll keeps the aspect ratio and centres
    // the design, so a frame of another shape gets bars. A 640 x 1008 frame at csf 2 gives two
    // pixels for each point.
    void display(const Size& frame, float csf, const Size& design = Size(320, 504)) {
        Director* d = Director::sharedDirector();
        d->setFrameSize(frame);
        d->setContentScaleFactor(csf);
        d->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    }
    // Runs one frame of `scene` and captures it.
    ImageData render(Scene* scene) {
        Director* d = Director::sharedDirector();
        // The order matters: the scene must be running before the loop step draws it, and it must
        // still be running when it is captured. It is left running on return, so callers can read
        // bounding boxes or the viewport and then call end() before they render the next scene.
        d->runWithScene(scene);
        d->mainLoop(1.0f / 60);
        return captureScene(*d);
    }
    // Pixel under a design point (scale 1 frames only).
    static Color4B atPoint(const ImageData& img, float x, float y) {
        // Design y grows upwards from the bottom and image rows grow downwards from the top, so
        // the row is mirrored. In a 504 pixel high image, y 200 is row 504 - 1 - 200 = 303.
        // Fractions are cut off, not rounded.
        return at(img, int(x), img.height - 1 - int(y));
    }
    // Registers a plain picture in the shared cache under key. Calls that use the same key in
    // these tests pass the same colour and size, so it makes no difference to them whether they
    // get a new texture or an earlier one.
    Texture2D* texture(const std::string& key, Color4B c, int w = 8, int h = 8) {
        return TextureCache::sharedTextureCache()->addImageData(solid(w, h, c), key);
    }
    // Constructed before SetUp and destroyed after TearDown, so a pool is in place for the whole
    // test, including the clearing of the caches.
    AutoreleasePool pool_;
};

// A sprite covers exactly its bounding box, whatever its anchor, scale and rotation.
TEST_F(SceneRender, SpriteCoversItsBoundingBox) {
    // The rotations are all multiples of 90 degrees, which keeps the sprite's edges parallel to
    // its box. At 45 degrees the corners of the box would be empty and the inside samples would
    // fail.
    struct Case {
        Point position, anchor;
        float scaleX, scaleY, rotation;
        bool flipX;
    } cases[] = {
        {{100, 200}, {0.5f, 0.5f}, 1, 1, 0, false},    {{40, 60}, {0, 0}, 3, 2, 0, false},
        {{200, 300}, {1, 1}, 2, 5, 0, true},           {{160, 250}, {0.5f, 0.5f}, -4, 3, 0, false},
        {{150, 150}, {0.25f, 0.75f}, 4, 2, 90, false}, {{150, 350}, {0.5f, 0.5f}, 2, 6, -90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position.x << "," << c.position.y << " scale "
                                        << c.scaleX << "x" << c.scaleY << " rot " << c.rotation);
        Scene* scene = Scene::create();
        Sprite* s = Sprite::createWithTexture(texture("red", {255, 0, 0, 255}, 10, 10));
        ASSERT_NE(s, nullptr);
        s->setPosition(c.position);
        s->setAnchorPoint(c.anchor);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        s->setRotation(c.rotation);
        s->setFlipX(c.flipX);
        scene->addChild(s);
        ImageData out = render(scene);
        // For the second case, the 10 x 10 texture at (40, 60) with anchor (0, 0) and scale 3 x 2
        // gives x 40..70 and y 60..80. The inside samples are then x 41, 55, 69 and y 61, 70, 79,
        // and the outside ones sit at x 39 and 71 and y 59 and 81.
        const Rect box = s->boundingBox();
        // Inside, one pixel in from each edge; outside, one pixel beyond.
        const float inX[] = {box.getMinX() + 1, box.getMidX(), box.getMaxX() - 1};
        const float inY[] = {box.getMinY() + 1, box.getMidY(), box.getMaxY() - 1};
        for (float x : inX) {
            for (float y : inY) {
                EXPECT_TRUE(near(atPoint(out, x, y), {255, 0, 0, 255}))
                    << x << "," << y << " " << describe(atPoint(out, x, y));
            }
        }
        // Each outside point is level with the middle of its edge, so a box that is too large or
        // shifted shows up on the side concerned.
        for (const Point& p :
             {Point(box.getMinX() - 1, box.getMidY()), Point(box.getMaxX() + 1, box.getMidY()),
              Point(box.getMidX(), box.getMinY() - 1), Point(box.getMidX(), box.getMaxY() + 1)}) {
            EXPECT_TRUE(near(atPoint(out, p.x, p.y), kBlack)) << p.x << "," << p.y;
        }
        // Lets go of this scene so that the next case starts with none running. The loop does not
        // call display() again, so the frame chosen in SetUp has to hold across end().
        Director::sharedDirector()->end();
    }
}

// A two-colour sprite shows its left half on the left unless mirrored, and
// turns clockwise for positive rotation.
TEST_F(SceneRender, FlipAndRotationOrientTheImage) {
    ImageData img = solid(20, 10, {255, 0, 0, 255});
    for (int y = 0; y < 10; ++y) {
        // Offset 1 is the green byte. Raising it to 255 on a red pixel gives yellow and leaves the
        // other channels alone.
        for (int x = 10; x < 20; ++x) img.rgba[img.offset(x, y) + 1] = 255;  // right: yellow
    }
    Texture2D* tex = TextureCache::sharedTextureCache()->addImageData(img, "halves");
    const Color4B red{255, 0, 0, 255}, yellow{255, 255, 0, 255};
    struct Case {
        bool flipX;
        float rotation;
        // At scale 3 the 20 x 10 picture is 60 x 30 points, so each half reaches 30 points from
        // the centre and a sample 20 points out lies well inside it. With flip and 90 degrees, the
        // mirror puts yellow at the left end and the clockwise turn takes that end up, so yellow
        // is at +20 and red at -20.
        Point red, yellow;  // where each half lands, relative to the centre
    } cases[] = {
        {false, 0, {-20, 0}, {20, 0}},   {true, 0, {20, 0}, {-20, 0}},
        {false, 90, {0, 20}, {0, -20}},  // clockwise: the left end goes up
        {false, -90, {0, -20}, {0, 20}}, {true, 90, {0, -20}, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip " << c.flipX << " rot " << c.rotation);
        Scene* scene = Scene::create();
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(160, 250);
        s->setScale(3);
        s->setFlipX(c.flipX);
        s->setRotation(c.rotation);
        scene->addChild(s);
        ImageData out = render(scene);
        EXPECT_TRUE(near(atPoint(out, 160 + c.red.x, 250 + c.red.y), red));
        EXPECT_TRUE(near(atPoint(out, 160 + c.yellow.x, 250 + c.yellow.y), yellow));
        // The texture is shared by all cases, so only the scene is ended here; the cache keeps the
        // picture until TearDown.
        Director::sharedDirector()->end();
    }
}

// Checks colour arithmetic against an opaque blue background: tint multiplies the texture colour,
// and opacity mixes the result with what lies behind. Each shape stands apart from the others, so
// one sample tells about one effect.
TEST_F(SceneRender, TintAndOpacityOfSpritesAndLayers) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 200, 255}), -1);
    Sprite* tinted = Sprite::createWithTexture(texture("white", {255, 255, 255, 255}));
    tinted->setPosition(50, 50);
    tinted->setScale(4);
    tinted->setColor(Color3B{255, 128, 0});
    scene->addChild(tinted);
    Sprite* faded = Sprite::createWithTexture(texture("white", {255, 255, 255, 255}));
    faded->setPosition(150, 50);
    faded->setScale(4);
    // Opacity 64 over blue 200 should give red and green 64, and blue 64 + 200 * 191 / 255 = 64 +
    // 149 = 213.
    faded->setOpacity(64);
    scene->addChild(faded);
    // Opacity does not cascade: the child of a faded sprite is drawn whole.
    Sprite* child = Sprite::createWithTexture(texture("green", {0, 255, 0, 255}));
    // Positions are in the parent's own 8 x 8 space, so (4, 4) is its centre and lands on (150,
    // 50). The scales multiply, 4 * 0.25 = 1, so the child covers 8 x 8 points and the sample at
    // (160, 60) sees only the faded parent.
    child->setPosition(4, 4);
    child->setScale(0.25f);
    faded->addChild(child);
    // Half-covering white over blue 200 gives 128 for red and green, and about 128 + 200 * 127 /
    // 255 = 228 for blue.
    LayerColor* veil = LayerColor::create(Color4B{255, 255, 255, 128}, 40, 40);
    veil->setPosition(230, 30);
    scene->addChild(veil);
    ImageData out = render(scene);
    EXPECT_TRUE(near(atPoint(out, 50, 50), {255, 128, 0, 255}));
    EXPECT_TRUE(
        near(atPoint(out, 150 + 10, 50 + 10), {64, 64, 255 * 64 / 255 + 200 * 191 / 255, 255}, 3))
        << describe(atPoint(out, 160, 60));
    EXPECT_TRUE(near(atPoint(out, 150, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(atPoint(out, 250, 50), {128, 128, 228, 255}, 3))
        << describe(atPoint(out, 250, 50));
    // No shape reaches this point, so it shows that the background itself is unchanged.
    EXPECT_TRUE(near(atPoint(out, 300, 50), {0, 0, 200, 255}));
}

TEST_F(SceneRender, ClippingNodeCutsItsChildren) {
    Scene* scene = Scene::create();
    Node* holder = Node::create();
    holder->setPosition(50, 100);
    scene->addChild(holder);
    // The rectangle is in the node's own space, so the holder's position has to be added to it.
    // Setting the clip under a moved parent tests that transform along with the cut.
    ClippingRectNode* clip = ClippingRectNode::create(Rect(10, 10, 100, 50));
    holder->addChild(clip);
    LayerColor* fill = LayerColor::create(Color4B{0, 255, 0, 255}, 320, 504);
    // Undoes the holder's offset, so the fill covers the whole design. Black outside the rectangle
    // can then only come from the clip, not from a fill that was too small.
    fill->setPosition(-50, -100);
    clip->addChild(fill);
    // After the clip, drawing is whole again.
    LayerColor* after = LayerColor::create(Color4B{255, 0, 0, 255}, 20, 20);
    // Lies wholly outside the clip rectangle and has a higher z order, so it is drawn later. A
    // clip that was still in force would leave this square black.
    after->setPosition(280, 450);
    scene->addChild(after, 5);
    ImageData out = render(scene);
    // World clip: x 60..160, y 110..160.
    EXPECT_TRUE(near(atPoint(out, 61, 111), {0, 255, 0, 255}));
    EXPECT_TRUE(near(atPoint(out, 159, 159), {0, 255, 0, 255}));
    EXPECT_TRUE(near(atPoint(out, 59, 130), kBlack));
    EXPECT_TRUE(near(atPoint(out, 161, 130), kBlack));
    EXPECT_TRUE(near(atPoint(out, 100, 109), kBlack));
    EXPECT_TRUE(near(atPoint(out, 100, 161), kBlack));
    EXPECT_TRUE(near(atPoint(out, 290, 460), {255, 0, 0, 255}));
}

// Every inked pixel of a label lies inside its bounding box (one pixel of
// antialiasing allowed), and the label does draw.
TEST_F(SceneRender, LabelGlyphsStayInTheirBox) {
    struct Case {
        const char* text;
        const char* font;
        float size;
        Size box;
        TextAlignment align;
        float csf;
    } cases[] = {
        {"Hello, world", "GothamRnd-Bold.ttf", 24, Size(), TextAlignment::Center, 1},
        {"Quick jumpy fog", "GothamNarrow-Medium.ttf", 18, Size(), TextAlignment::Left, 2},
        {"A phrase that wraps across lines in a box", "GothamRnd-Bold.ttf", 16, Size(120, 0),
         TextAlignment::Left, 1},
        {"Right aligned words", "GothamRnd-Bold.ttf", 14, Size(100, 80), TextAlignment::Right, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The frame grows with csf, so the design always fills it without bars and pixels convert
        // to points by a plain division.
        display(Size(320 * c.csf, 504 * c.csf), c.csf);
        Scene* scene = Scene::create();
        LabelTTF* label = LabelTTF::create(c.text, c.font, c.size, c.box, c.align);
        ASSERT_NE(label, nullptr);
        label->setPosition(160, 250);
        scene->addChild(label);
        ImageData out = render(scene);
        const Rect box = label->boundingBox();
        const float s = c.csf;
        int inked = 0, stray = 0;
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                // Any red below 32 counts as background, which leaves out the faintest antialiased
                // fringe of the glyphs.
                if (at(out, x, y).r < 32) continue;
                // Converts the centre of the pixel to design points and turns y upwards. At csf 2
                // in a 1008 pixel high image, row 0 becomes (1008 - 0.5) / 2 = 503.75. The margin
                // of 1 below is in points too, so it spans two pixels at csf 2.
                const float px = (float(x) + 0.5f) / s, py = (float(out.height - y) - 0.5f) / s;
                const bool inside = px >= box.getMinX() - 1 && px <= box.getMaxX() + 1 &&
                                    py >= box.getMinY() - 1 && py <= box.getMaxY() + 1;
                (inside ? inked : stray)++;
            }
        }
        EXPECT_EQ(stray, 0);
        // Asks for ink on more than a twentieth of the box, so a blank label cannot pass just by
        // having no stray pixels. The factor s * s turns square points into pixels: a 100 x 80 box
        // at csf 2 needs more than 1600.
        EXPECT_GT(inked, box.size.width * box.size.height * s * s * 0.05f);
        Director::sharedDirector()->end();
    }
}

// The frames cover each outcome of ShowAll. 333 x 555 has bars above and below, 500 x 504 has bars
// of 90 pixels at the sides, and 640 x 1008 fits exactly. 641 x 1007 scales by about 1.998, which
// leaves less than one pixel on each side.
TEST_F(SceneRender, LetterboxingAtOddFrameSizes) {
    struct Case {
        Size frame;
        float csf;
    } cases[] = {
        {Size(333, 555), 1}, {Size(641, 1007), 2}, {Size(500, 504), 1}, {Size(640, 1008), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        display(c.frame, c.csf);
        Scene* scene = Scene::create();
        // Larger than the design: what lies outside must not show in the bars.
        LayerColor* spill = LayerColor::create(Color4B{0, 200, 0, 255}, 1000, 1400);
        // Spans x -300..700 and y -400..1000 in design points, enough to cover every bar if
        // drawing were not cut at the viewport.
        spill->setPosition(-300, -400);
        scene->addChild(spill, -1);
        scene->addChild(LayerColor::create(Color4B{255, 255, 255, 255}));
        LayerColor* corner = LayerColor::create(Color4B{255, 0, 0, 255}, 20, 20);
        scene->addChild(corner, 1);  // the design's bottom-left corner
        ImageData out = render(scene);
        ASSERT_EQ(out.width, int(c.frame.width));
        ASSERT_EQ(out.height, int(c.frame.height));
        // Read while the scene is still running. Its edges may be fractional, so the samples below
        // step inwards past any pixel that is only partly covered.
        const Rect vp = Director::sharedDirector()->getViewport();
        const int midX = int(vp.getMidX()), midY = int(vp.getMidY());
        EXPECT_TRUE(near(at(out, midX, midY), {255, 255, 255, 255}));
        // The square is at the bottom left and image rows run downwards, so it is sought near the
        // viewport's greatest row. For 500 x 504 the sample is column 91, row 502.
        EXPECT_TRUE(near(at(out, int(std::ceil(vp.getMinX())) + 1, int(vp.getMaxY()) - 2),
                         {255, 0, 0, 255}));
        // A bar narrower than one pixel has no column that is wholly black, so it is not checked.
        // From 1 upwards, int(minX) - 1 is also a valid column.
        if (vp.getMinX() >= 1) {
            EXPECT_TRUE(near(at(out, 0, midY), kBlack));
            EXPECT_TRUE(near(at(out, out.width - 1, midY), kBlack));
            EXPECT_TRUE(near(at(out, int(vp.getMinX()) - 1, midY), kBlack));
        }
        if (vp.getMinY() >= 1) {
            EXPECT_TRUE(near(at(out, midX, 0), kBlack));
            EXPECT_TRUE(near(at(out, midX, out.height - 1), kBlack));
        }
        // The opposite corner must be white, which catches a picture drawn upside down or
        // mirrored.
        EXPECT_TRUE(near(at(out, int(vp.getMaxX()) - 2, int(std::ceil(vp.getMinY())) + 1),
                         {255, 255, 255, 255}));
        Director::sharedDirector()->end();
    }
}

// Sheets written by the art generator and read back by the sprite-frame
// cache draw every frame (trimmed, rotated or plain) as the frame was drawn.
TEST_F(SceneRender, AtlasFramesDrawLikeTheirPictures) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::string dir = testing::TempDir() + "scene_atlas_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0755);
    artgen::SheetDef sheet;
    sheet.name = "scene_sheet";
    // Wide, tall, square and arrow shapes give the packer cause to turn and trim. The checks on
    // the packed result below confirm that it did.
    const struct {
        const char* name;
        float w, h;
        const char* style;
    } frames[] = {{"wide.png", 60, 20, "panel"},
                  {"tall.png", 40, 90, "button"},
                  {"round.png", 30, 30, "icon"},
                  {"arrow.png", 20, 30, "arrow"}};
    for (const auto& f : frames) {
        artgen::FrameDef def;
        def.name = f.name;
        def.width = f.w;
        def.height = f.h;
        def.style = f.style;
        def.colour = {0.9, 0.4, 0.2};
        sheet.frames.push_back(def);
    }
    // Both passes write and load a sheet of the same name, so each one has to leave the caches
    // empty for the other scale.
    for (float csf : {1.0f, 2.0f}) {
        SCOPED_TRACE(csf);
        display(Size(320 * csf, 504 * csf), csf);
        artgen::PackedSheet packed;
        ASSERT_TRUE(artgen::writeSheet(sheet, csf, dir, TOVI_ART_FONT, &packed));
        // Without at least one rotated and one trimmed frame, the picture comparison would pass
        // without ever trying those paths, so their presence is a condition of the test.
        bool rotatedSeen = false, trimmedSeen = false;
        for (const auto& p : packed.frames) {
            rotatedSeen = rotatedSeen || p.rotated;
            trimmedSeen = trimmedSeen || p.width != p.sourceWidth || p.height != p.sourceHeight;
        }
        EXPECT_TRUE(rotatedSeen);
        EXPECT_TRUE(trimmedSeen);
        SpriteFrameCache* cache = SpriteFrameCache::sharedSpriteFrameCache();
        cache->addSpriteFramesWithFile(dir + "/scene_sheet.plist");
        for (const artgen::FrameDef& def : sheet.frames) {
            SCOPED_TRACE(def.name);
            Scene* scene = Scene::create();
            Sprite* s = Sprite::createWithSpriteFrameName(def.name);
            ASSERT_NE(s, nullptr);
            // With the anchor at the bottom-left corner, the sprite starts on a whole pixel
            // whatever its size, so the two pictures can be compared pixel for pixel without
            // resampling.
            s->setAnchorPoint(Point(0, 0));
            s->setPosition(100, 200);
            scene->addChild(s);
            ImageData out = render(scene);
            cairo_surface_t* want = artgen::drawFrame(def, csf, TOVI_ART_FONT);
            // The size is taken from the drawn surface, which is in pixels for this csf, while def
            // holds the size before scaling.
            const int w = cairo_image_surface_get_width(want),
                      h = cairo_image_surface_get_height(want);
            const unsigned char* data = cairo_image_surface_get_data(want);
            const int stride = cairo_image_surface_get_stride(want);
            // Frame pixel (x, y) lands at frame pixel (100 csf + x, top of the sprite + y).
            const int x0 = int(100 * csf), y0 = out.height - int(200 * csf) - h;
            long diff = 0;
            int bad = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Rows are stride bytes apart, which need not equal w * 4. Cairo's ARGB pixels
                    // are native-endian 32-bit words with colour already multiplied by alpha, so
                    // over black the stored colour is the final one: half-covered red is stored as
                    // red 128 and shows as 128.
                    const std::uint32_t p =
                        reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                    const int a = int(p >> 24);
                    // The picture over black, as the scene shows it.
                    const Color4B expect{std::uint8_t((p >> 16) & 0xff),
                                         std::uint8_t((p >> 8) & 0xff), std::uint8_t(p & 0xff),
                                         255};
                    (void)a;
                    const Color4B got = at(out, x0 + x, y0 + y);
                    // The difference is summed over the three channels, so the limit of 12 is for
                    // the whole pixel, about 4 for each channel.
                    const int d = std::abs(got.r - expect.r) + std::abs(got.g - expect.g) +
                                  std::abs(got.b - expect.b);
                    diff += d;
                    bad += d > 12;
                }
            }
            // Two limits work together: at most one pixel in a hundred may be clearly off, 12 of
            // 1200 for a 60 x 20 picture, and the mean limit below catches a slight shift in
            // colour spread over the whole frame.
            EXPECT_LE(bad, (w * h) / 100) << "pixels off: " << bad << " of " << w * h;
            EXPECT_LT(double(diff) / (w * h), 1.5);
            // The data pointer belongs to the surface, so the surface is released only after the
            // comparison has finished.
            cairo_surface_destroy(want);
            Director::sharedDirector()->end();
        }
        // The next pass loads frames of the same names at the other scale; entries left here could
        // be used in their place.
        cache->removeSpriteFrames();
        TextureCache::sharedTextureCache()->removeAllTextures();
    }
}

TEST_F(SceneRender, NodeCaptureIsCroppedToTheNode) {
    Scene* scene = Scene::create();
    LayerColor* panel = LayerColor::create(Color4B{0, 0, 255, 255}, 60, 40);
    panel->setPosition(30, 70);
    scene->addChild(panel);
    LayerColor* spot = LayerColor::create(Color4B{255, 0, 0, 255}, 10, 10);
    // The panel is 40 high, so a 10 high child at y 30 touches its top edge.
    spot->setPosition(0, 30);  // the panel's top-left corner
    panel->addChild(spot);
    Director::sharedDirector()->runWithScene(scene);
    // One frame runs before the captures. render() is not used because the node is captured here,
    // not the whole scene.
    Director::sharedDirector()->mainLoop(1.0f / 60);
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ImageData img = captureNode(panel, scale);
        ASSERT_EQ(img.width, int(60 * scale));
        ASSERT_EQ(img.height, int(40 * scale));
        EXPECT_TRUE(near(at(img, 1, 1), {255, 0, 0, 255}));
        // The spot is 10 points wide, so 12 * scale is just past it: column 24 at scale 2, where
        // the spot ends at 20.
        EXPECT_TRUE(near(at(img, int(12 * scale), 1), {0, 0, 255, 255}));
        EXPECT_TRUE(near(at(img, img.width - 1, img.height - 1), {0, 0, 255, 255}));
    }
    // Saved captures read back the same.
    const std::string path =
        testing::TempDir() + "node_capture_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(saveNode(panel, 1, path));
    ImageData back = loadPNG(path);
    // PNG loses nothing, so the bytes must match exactly, with no tolerance. EXPECT lets the test
    // go on to delete the file even when they differ.
    EXPECT_EQ(back.rgba, captureNode(panel, 1).rgba);
    std::remove(path.c_str());

    // Starts collecting before the captures that have to fail. A null node, a node without size, a
    // negative scale and a director without a scene each give an image of width 0.
    LogCapture logs;
    EXPECT_EQ(captureNode(nullptr, 1).width, 0);
    EXPECT_EQ(captureNode(Node::create(), 1).width, 0);  // no content size
    EXPECT_EQ(captureNode(panel, -1).width, 0);
    Director::sharedDirector()->end();
    EXPECT_EQ(captureScene(*Director::sharedDirector()).width, 0);
    EXPECT_TRUE(logs.containsSubstring("no running scene"));
}

// A small composed scene against a committed picture. Regenerate it with
// TOVI_UPDATE_REFERENCES=1 after a deliberate change in drawing.
TEST_F(SceneRender, ComposedSceneMatchesTheReference) {
    // The frame is half the design in each direction, so everything is drawn at scale 0.5 and the
    // reference stays small.
    display(Size(160, 252), 1);  // the design at half size
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{30, 40, 90, 255}), -1);
    LayerColor* band = LayerColor::create(Color4B{240, 200, 60, 255}, 320, 60);
    band->setPosition(0, 400);
    scene->addChild(band);
    ImageData checker = solid(8, 8, {255, 255, 255, 255});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Splits the picture into four 4 x 4 cells and recolours those whose cell indices add
            // up to an odd number. Pixel (5, 1) gives 1 + 0, so it becomes (200, 30, 255); pixel
            // (5, 5) gives 2 and stays white.
            if ((x / 4 + y / 4) % 2) {
                checker.rgba[checker.offset(x, y) + 0] = 200;
                checker.rgba[checker.offset(x, y) + 1] = 30;
            }
        }
    }
    Texture2D* tex = TextureCache::sharedTextureCache()->addImageData(checker, "checker");
    // Each sprite adds one more effect: the first is upright and plain, the second turned by 30
    // degrees and tinted, the third turned by 60 degrees and half transparent.
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(float(70 + 90 * i), 300);
        s->setScale(8);
        s->setRotation(30.0f * float(i));
        s->setOpacity(i == 2 ? 128 : 255);
        s->setColor(i == 1 ? Color3B{128, 255, 128} : Color3B{255, 255, 255});
        scene->addChild(s, 1);
    }
    ClippingRectNode* clip = ClippingRectNode::create(Rect(20, 60, 280, 120));
    scene->addChild(clip, 2);
    // A font file named outright, so the picture does not follow the alias table.
    LabelTTF* label = LabelTTF::create("PHRASE WHEEL", TOVI_ART_FONT, 40);
    label->setPosition(160, 120);
    label->setColor(Color3B{255, 240, 200});
    clip->addChild(label);
    ImageData out = render(scene);
    const std::string ref = std::string(TOVI_TEST_DATA) + "/render/composed_scene.png";
    // Only the presence of the variable counts, not its value. The run ends as skipped after
    // writing, because comparing a picture with itself would prove nothing.
    if (std::getenv("TOVI_UPDATE_REFERENCES")) {
        ASSERT_TRUE(savePNG(out, ref));
        GTEST_SKIP() << "reference written to " << ref;
    }
    ImageData want = loadPNG(ref);
    // The loop below indexes both images with the same offsets, so the sizes have to match first,
    // and a mismatch ends the test.
    ASSERT_EQ(want.width, out.width) << ref;
    ASSERT_EQ(want.height, out.height);
    long total = 0;
    int bad = 0;
    // Takes four bytes a pixel and keeps the largest difference among red, green and blue; alpha
    // is not compared.
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t k = 0; k < 3; ++k)
            d = std::max(d, std::abs(out.rgba[i + k] - want.rgba[i + k]));
        total += d;
        bad += d > 40;
    }
    const double pixels = double(out.rgba.size()) / 4.0;
    // The mean may stay below one level and fewer than 0.5 % of the pixels may be off by more than
    // 40. With 160 x 252 = 40320 pixels that allows 201, which leaves room for small differences
    // at edges but not for a missing shape.
    EXPECT_LT(double(total) / pixels, 1.0);
    EXPECT_LT(bad, pixels * 0.005);
}

}  // namespace scene_render_test
