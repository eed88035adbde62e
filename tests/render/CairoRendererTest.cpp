#include <ft2build.h>

#include "cairo/CairoRenderer.h"
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "SolidImage.h"
#include "base/Log.h"

using namespace stage;

// A namespace of its own: the area builds its files together.
namespace cairo_renderer_test {

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};
const Color4B kMagenta{255, 0, 255, 255};

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

ImageData solid(int w, int h, Color4B c) {
    return solidImage(w, h, c);
}

void put(ImageData& img, int x, int y, Color4B c) {
    std::uint8_t* p = &img.rgba[img.offset(x, y)];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

Color4B at(const ImageData& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[img.offset(x, y)];
    return {p[0], p[1], p[2], p[3]};
}

// Pixel of the frame under a world point (scale 1, viewport at the origin).
Color4B atWorld(const ImageData& img, float x, float y) {
    return at(img, int(x), img.height - 1 - int(y));
}

::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 2) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance &&
        d(got.b, want.b) <= tolerance && d(got.a, want.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
           << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
           << int(want.a) << ")";
}

AffineTransform translate(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

// The cache slot a texture would own.
struct Slot {
    RendererResource* resource = nullptr;
    ~Slot() { delete resource; }
};

class RendererTest : public ::testing::Test {
protected:
    void frame(float w, float h) { r.beginFrame(Size(w, h), Rect(0, 0, w, h), 1); }
    ImageData done() {
        r.endFrame();
        return r.image();
    }
    CairoRenderer r;
};

TEST_F(RendererTest, ImageLandsOnItsDestinationRect) {
    ImageData img = solid(4, 4, kRed);
    Slot slot;
    frame(64, 64);
    // Dest (10, 20, 8, 8) in node space, node moved by (6, 4): world x 16..24, y 24..32.
    r.drawImage(img, &slot.resource, Rect(0, 0, 4, 4), false, Rect(10, 20, 8, 8), false, false,
                translate(6, 4), kWhite);
    ImageData out = done();
    EXPECT_TRUE(near(atWorld(out, 16.5f, 24.5f), kRed));
    EXPECT_TRUE(near(atWorld(out, 23.5f, 31.5f), kRed));
    EXPECT_TRUE(near(atWorld(out, 20, 28), kRed));
    EXPECT_TRUE(near(atWorld(out, 15.5f, 28), kBlack));
    EXPECT_TRUE(near(atWorld(out, 24.5f, 28), kBlack));
    EXPECT_TRUE(near(atWorld(out, 20, 23.5f), kBlack));
    EXPECT_TRUE(near(atWorld(out, 20, 32.5f), kBlack));
}

// A 4 x 2 frame in quadrants (top-left red, top-right green, bottom-left blue,
// bottom-right white) stored in an 8 x 8 image padded with magenta, at (3, 1),
// upright or turned clockwise as an atlas stores rotated frames.
ImageData quadrantAtlas(bool rotated) {
    ImageData img = solid(8, 8, kMagenta);
    const Color4B frame[2][4] = {{kRed, kRed, kGreen, kGreen}, {kBlue, kBlue, kWhite, kWhite}};
    for (int fy = 0; fy < 2; ++fy) {
        for (int fx = 0; fx < 4; ++fx) {
            if (rotated) {
                // Clockwise: frame (fx, fy) goes to (h - 1 - fy, fx) of the footprint.
                put(img, 3 + (2 - 1 - fy), 1 + fx, frame[fy][fx]);
            } else {
                put(img, 3 + fx, 1 + fy, frame[fy][fx]);
            }
        }
    }
    return img;
}

TEST_F(RendererTest, FlipsAndRotatedFramesKeepTheirOrientation) {
    struct Case {
        bool rotated, flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {false, false, false, kRed, kGreen, kBlue, kWhite},
        {false, true, false, kGreen, kRed, kWhite, kBlue},
        {false, false, true, kBlue, kWhite, kRed, kGreen},
        {false, true, true, kWhite, kBlue, kGreen, kRed},
        {true, false, false, kRed, kGreen, kBlue, kWhite},
        {true, true, false, kGreen, kRed, kWhite, kBlue},
        {true, false, true, kBlue, kWhite, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rotated " << c.rotated << " flipX " << c.flipX << " flipY " << c.flipY);
        ImageData img = quadrantAtlas(c.rotated);
        Slot slot;
        frame(64, 64);
        // 4 x 2 pixels drawn at 10x: world x 8..48, y 10..30.
        r.drawImage(img, &slot.resource, Rect(3, 1, 4, 2), c.rotated, Rect(8, 10, 40, 20), c.flipX,
                    c.flipY, AffineTransform::identity(), kWhite);
        ImageData out = done();
        EXPECT_TRUE(near(atWorld(out, 12, 26), c.topLeft));
        EXPECT_TRUE(near(atWorld(out, 44, 26), c.topRight));
        EXPECT_TRUE(near(atWorld(out, 12, 14), c.bottomLeft));
        EXPECT_TRUE(near(atWorld(out, 44, 14), c.bottomRight));
        // The padding around the frame never shows.
        for (int x = 8; x < 48; ++x) {
            EXPECT_NE(at(out, x, 64 - 1 - 10).g == 0 && at(out, x, 64 - 1 - 10).r == 255 &&
                          at(out, x, 64 - 1 - 10).b == 255,
                      true)
                << "magenta at x " << x;
        }
    }
}

TEST_F(RendererTest, NodeTransformRotatesClockwiseAndScales) {
    ImageData img = quadrantAtlas(false);
    Slot slot;
    frame(64, 64);
    // 90 degrees clockwise (y up) about the node origin, then moved to (30, 40):
    // node (x, y) -> world (30 + y, 40 - x).
    AffineTransform t;
    t.a = 0, t.b = -1, t.c = 1, t.d = 0, t.tx = 30, t.ty = 40;
    r.drawImage(img, &slot.resource, Rect(3, 1, 4, 2), false, Rect(0, 0, 20, 10), false, false, t,
                kWhite);
    ImageData out = done();
    // The frame's top edge (node y 10) now faces right: world x 30..40, y 20..40.
    EXPECT_TRUE(near(atWorld(out, 38, 37), kRed));    // node (3, 8): top-left
    EXPECT_TRUE(near(atWorld(out, 38, 23), kGreen));  // node (17, 8): top-right
    EXPECT_TRUE(near(atWorld(out, 32, 37), kBlue));   // node (3, 2): bottom-left
    EXPECT_TRUE(near(atWorld(out, 32, 23), kWhite));  // node (17, 2): bottom-right
    EXPECT_TRUE(near(atWorld(out, 28, 30), kBlack));
    EXPECT_TRUE(near(atWorld(out, 42, 30), kBlack));
}

TEST_F(RendererTest, TintMultipliesAndAlphaIsOpacity) {
    struct Case {
        Color4B image, color, background, expected;
    } cases[] = {
        {kWhite, {255, 0, 0, 255}, kBlack, kRed},
        {{200, 100, 50, 255}, {128, 255, 0, 255}, kBlack, {100, 100, 0, 255}},
        {kWhite, {255, 255, 255, 128}, kBlack, {128, 128, 128, 255}},
        {kWhite, {0, 0, 255, 128}, {255, 0, 0, 255}, {127, 0, 128, 255}},
        // A half-transparent pixel of the image combines with the opacity.
        {{0, 255, 0, 128}, {255, 255, 255, 128}, kBlack, {0, 64, 0, 255}},
        {kWhite, {255, 255, 255, 0}, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << int(c.color.r) << "," << int(c.color.g)
                                        << "," << int(c.color.b) << "," << int(c.color.a));
        ImageData img = solid(2, 2, c.image);
        Slot slot;
        r.setClearColor(c.background);
        frame(16, 16);
        r.drawImage(img, &slot.resource, Rect(0, 0, 2, 2), false, Rect(0, 0, 16, 16), false, false,
                    AffineTransform::identity(), c.color);
        ImageData out = done();
        EXPECT_TRUE(near(at(out, 8, 8), c.expected, 3));
    }
}

TEST_F(RendererTest, ConvertedImageIsCachedInTheSlot) {
    ImageData img = solid(2, 2, kRed);
    Slot slot;
    frame(8, 8);
    r.drawImage(img, &slot.resource, Rect(0, 0, 2, 2), false, Rect(0, 0, 4, 4), false, false,
                AffineTransform::identity(), kWhite);
    RendererResource* first = slot.resource;
    ASSERT_NE(first, nullptr);
    r.drawImage(img, &slot.resource, Rect(0, 0, 2, 2), false, Rect(4, 4, 4, 4), false, false,
                AffineTransform::identity(), {255, 0, 0, 255});
    EXPECT_EQ(slot.resource, first);
    // A texture reloaded with another size gets a fresh conversion.
    ImageData bigger = solid(4, 4, kBlue);
    r.drawImage(bigger, &slot.resource, Rect(0, 0, 4, 4), false, Rect(0, 4, 4, 4), false, false,
                AffineTransform::identity(), kWhite);
    ImageData out = done();
    EXPECT_TRUE(near(atWorld(out, 1, 1), kRed));
    EXPECT_TRUE(near(atWorld(out, 1, 5), kBlue));
    // Without a slot the draw still works.
    frame(8, 8);
    r.drawImage(img, nullptr, Rect(0, 0, 2, 2), false, Rect(0, 0, 8, 8), false, false,
                AffineTransform::identity(), kWhite);
    EXPECT_TRUE(near(atWorld(done(), 4, 4), kRed));
}

TEST_F(RendererTest, ClipsNestAndUnwind) {
    frame(64, 64);
    r.pushClip(Rect(10, 10, 30, 30));
    r.pushClip(Rect(20, 0, 40, 25));  // intersection: x 20..40, y 10..25
    r.drawRect(Rect(0, 0, 64, 64), AffineTransform::identity(), kRed);
    r.popClip();
    r.drawRect(Rect(0, 30, 64, 5), AffineTransform::identity(), kGreen);  // only x 10..40
    r.popClip();
    r.drawRect(Rect(0, 50, 64, 5), AffineTransform::identity(), kBlue);  // unclipped
    ImageData out = done();
    EXPECT_TRUE(near(atWorld(out, 21, 11), kRed));
    EXPECT_TRUE(near(atWorld(out, 39, 24), kRed));
    EXPECT_TRUE(near(atWorld(out, 19, 15), kBlack));
    EXPECT_TRUE(near(atWorld(out, 41, 15), kBlack));
    EXPECT_TRUE(near(atWorld(out, 30, 26), kBlack));
    EXPECT_TRUE(near(atWorld(out, 30, 9), kBlack));
    EXPECT_TRUE(near(atWorld(out, 11, 32), kGreen));
    EXPECT_TRUE(near(atWorld(out, 9, 32), kBlack));
    EXPECT_TRUE(near(atWorld(out, 41, 32), kBlack));
    EXPECT_TRUE(near(atWorld(out, 1, 52), kBlue));
    EXPECT_TRUE(near(atWorld(out, 63, 52), kBlue));
}

TEST_F(RendererTest, UnbalancedClipsAreLoggedNotFatal) {
    LogCapture logs;
    frame(16, 16);
    r.popClip();
    EXPECT_TRUE(logs.containsSubstring("popClip without a clip"));
    r.pushClip(Rect(0, 0, 4, 4));
    done();
    EXPECT_TRUE(logs.containsSubstring("left open"));
    EXPECT_EQ(r.clipDepth(), 0);
    // The next frame is not clipped by the forgotten one.
    frame(16, 16);
    r.drawRect(Rect(0, 0, 16, 16), AffineTransform::identity(), kRed);
    EXPECT_TRUE(near(atWorld(done(), 12, 12), kRed));
}

TEST_F(RendererTest, ViewportLetterboxesAndScales) {
    struct Case {
        float frameW, frameH;
        Rect viewport;
        float scale;
    } cases[] = {
        // Design 320 x 504 at scale 2 fills 640 x 1008.
        {640, 1008, Rect(0, 0, 640, 1008), 2},
        // An odd frame: 101 x 161 shows 320 x 504 at 0.315, bars at the top and bottom.
        {101, 161, Rect(0, 1, 100.8f, 158.76f), 0.315f},
        // Bars of different heights: 3 pixels at the top, 20 at the bottom.
        {100, 181, Rect(0, 3, 100, 157.5f), 0.3125f},
        // Wider than the design: bars left and right.
        {300, 160, Rect(99, 0, 101.6f, 160), 0.3175f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << " x " << c.frameH);
        r.beginFrame(Size(c.frameW, c.frameH), c.viewport, c.scale);
        r.drawRect(Rect(0, 0, 320, 504), AffineTransform::identity(), kWhite);
        // The design's bottom-left corner, marked red.
        r.drawRect(Rect(0, 0, 40, 40), AffineTransform::identity(), kRed);
        ImageData out = done();
        ASSERT_EQ(out.width, int(c.frameW));
        ASSERT_EQ(out.height, int(c.frameH));
        const float left = c.viewport.getMinX(), right = c.viewport.getMaxX();
        // The viewport is counted from the frame's top-left corner.
        const float top = c.viewport.getMinY(), bottom = c.viewport.getMaxY();
        const int midX = int(c.viewport.getMidX());
        const int midY = int(c.viewport.getMidY());
        EXPECT_TRUE(near(at(out, midX, midY), kWhite));
        EXPECT_TRUE(near(at(out, int(left) + 1, int(bottom) - 2), kRed));
        EXPECT_TRUE(near(at(out, int(right) - 2, int(top) + 1), kWhite));
        if (left >= 1) {
            EXPECT_TRUE(near(at(out, int(left) - 1, midY), kBlack));
        }
        if (c.frameW - right >= 1) {
            EXPECT_TRUE(near(at(out, int(right) + 1, midY), kBlack));
        }
        if (top >= 1) {
            EXPECT_TRUE(near(at(out, midX, int(top) - 1), kBlack));
        }
        if (c.frameH - std::ceil(bottom) >= 1) {
            EXPECT_TRUE(near(at(out, midX, int(std::ceil(bottom))), kBlack));
        }
    }
}

// Lays out `text` with FreeType the way a label does and returns its ink box
// in node space (points, y up, baseline at y = 0).
Rect layOut(const char* text, float size, TextRun& run) {
    FT_Library lib;
    FT_Face face;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Face(lib, kFont, 0, &face), 0);
    FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 72, 72);
    run.fontPath = kFont;
    run.fontSize = size;
    float pen = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const char* p = text; *p; ++p) {
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(*p));
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING);
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        minX = std::min(minX, pen + float(m.horiBearingX) / 64.0f);
        maxX = std::max(maxX, pen + float(m.horiBearingX + m.width) / 64.0f);
        maxY = std::max(maxY, float(m.horiBearingY) / 64.0f);
        minY = std::min(minY, float(m.horiBearingY - m.height) / 64.0f);
        run.glyphs.push_back({index, pen, 0});
        pen += float(face->glyph->advance.x) / 64.0f;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

TEST_F(RendererTest, GlyphsStayInsideTheirMeasuredBox) {
    struct Case {
        const char* text;
        float size;
        float scale;
    } cases[] = {{"Hg", 24, 1}, {"Wheel", 16, 2}, {"jQ|", 30, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextRun run;
        const Rect ink = layOut(c.text, c.size, run);
        const float ox = 10, oy = 20;  // baseline origin in world space
        const int w = int((ox + ink.getMaxX() + 10) * c.scale);
        const int h = int((oy + ink.getMaxY() + 10) * c.scale);
        const float fw = float(w), fh = float(h);
        r.beginFrame(Size(fw, fh), Rect(0, 0, fw, fh), c.scale);
        r.drawText(run, translate(ox, oy), kWhite);
        ImageData out = done();
        int inked = 0, stray = 0;
        // The box in pixels, one pixel of antialiasing allowed on each side.
        const float x0 = (ox + ink.getMinX()) * c.scale - 1,
                    x1 = (ox + ink.getMaxX()) * c.scale + 1;
        const float y0 = fh - (oy + ink.getMaxY()) * c.scale - 1,
                    y1 = fh - (oy + ink.getMinY()) * c.scale + 1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (at(out, x, y).r < 16) continue;
                const float fx = float(x), fy = float(y);
                if (fx >= x0 && fx < x1 && fy >= y0 && fy < y1) {
                    ++inked;
                } else {
                    ++stray;
                }
            }
        }
        EXPECT_EQ(stray, 0);
        // Glyphs cover a fair part of their box, so they were drawn upright and placed.
        EXPECT_GT(inked, (x1 - x0) * (y1 - y0) * 0.1f);
        // The tops of the glyphs are at the top of the box: not drawn upside down.
        int topInk = 0;
        for (int x = 0; x < w; ++x) topInk += at(out, x, int(y0 + 2)).r >= 16;
        EXPECT_GT(topInk, 0);
    }
}

TEST_F(RendererTest, MissingFontIsLoggedOnceAndSkipped) {
    LogCapture logs;
    TextRun run;
    // Fonts are cached for the process: a path of this run's own keeps the
    // case right when it runs again (--gtest_repeat).
    static int runs = 0;
    run.fontPath = "/nonexistent/font" + std::to_string(++runs) + ".ttf";
    run.fontSize = 12;
    run.glyphs.push_back({36, 0, 0});
    frame(16, 16);
    r.drawText(run, AffineTransform::identity(), kWhite);
    r.drawText(run, AffineTransform::identity(), kWhite);
    done();
    EXPECT_EQ(logs.count("CairoRenderer: cannot open font " + run.fontPath), 1u);
}

TEST_F(RendererTest, BadDrawInputIsSkipped) {
    LogCapture logs;
    ImageData truncated = solid(4, 4, kRed);
    truncated.rgba.resize(10);
    ImageData ok = solid(4, 4, kRed);
    AffineTransform nan = AffineTransform::identity();
    nan.a = std::nanf("");
    Slot slot;
    frame(16, 16);
    r.drawImage(truncated, &slot.resource, Rect(0, 0, 4, 4), false, Rect(0, 0, 16, 16), false,
                false, AffineTransform::identity(), kWhite);
    EXPECT_TRUE(logs.containsSubstring("incomplete"));
    r.drawImage(ok, &slot.resource, Rect(0, 0, 4, 4), false, Rect(0, 0, 16, 16), false, false, nan,
                kWhite);
    r.drawImage(ok, &slot.resource, Rect(0, 0, -4, 4), false, Rect(0, 0, 16, 16), false, false,
                AffineTransform::identity(), kWhite);
    // A source rect partly outside the image draws what is inside.
    r.drawImage(ok, &slot.resource, Rect(2, 0, 4, 4), false, Rect(0, 0, 8, 8), false, false,
                AffineTransform::identity(), {255, 0, 0, 255});
    r.drawRect(Rect(0, 0, std::nanf(""), 4), AffineTransform::identity(), kWhite);
    ImageData out = done();
    EXPECT_TRUE(near(atWorld(out, 1, 1), kRed));
    EXPECT_TRUE(near(atWorld(out, 6, 6), kBlack));
    EXPECT_TRUE(near(atWorld(out, 12, 12), kBlack));
    // Drawing outside a frame does nothing; a bad frame size still gives a frame.
    r.drawRect(Rect(0, 0, 4, 4), AffineTransform::identity(), kWhite);
    r.beginFrame(Size(-5, 0), Rect(0, 0, 1, 1), 1);
    EXPECT_TRUE(logs.containsSubstring("bad frame size"));
    EXPECT_EQ(done().width, 1);
}

// Dialogs pop in from scale 0: a squashed node draws nothing and leaves the
// rest of the frame intact.
TEST_F(RendererTest, NodesScaledToNothingDoNotBreakTheFrame) {
    struct Case {
        float a, b, c, d;
    } squashed[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {1, 2, 2, 4}};
    for (const Case& c : squashed) {
        AffineTransform t;
        t.a = c.a, t.b = c.b, t.c = c.c, t.d = c.d, t.tx = 4, t.ty = 4;
        ImageData img = solid(2, 2, kWhite);
        Slot slot;
        TextRun run;
        run.fontPath = kFont;
        run.fontSize = 12;
        run.glyphs.push_back({36, 0, 0});
        frame(16, 16);
        r.drawRect(Rect(0, 0, 8, 8), t, kWhite);
        r.drawImage(img, &slot.resource, Rect(0, 0, 2, 2), false, Rect(0, 0, 8, 8), false, false, t,
                    kWhite);
        r.drawText(run, t, kWhite);
        r.pushClip(Rect(0, 0, 16, 8));
        r.drawRect(Rect(0, 0, 16, 16), AffineTransform::identity(), kRed);
        r.popClip();
        ImageData out = done();
        EXPECT_TRUE(near(atWorld(out, 4, 4), kRed));
        EXPECT_TRUE(near(atWorld(out, 4, 12), kBlack));
    }
}

TEST_F(RendererTest, PngRoundTrip) {
    frame(12, 7);
    r.drawRect(Rect(0, 0, 6, 7), AffineTransform::identity(), kRed);
    r.drawRect(Rect(6, 0, 6, 7), AffineTransform::identity(), {0, 0, 255, 128});
    ImageData drawn = done();
    const std::string path =
        testing::TempDir() + "render_roundtrip_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(r.savePNG(path));
    ImageData loaded = loadPNG(path);
    ASSERT_EQ(loaded.width, 12);
    ASSERT_EQ(loaded.height, 7);
    EXPECT_EQ(loaded.rgba, drawn.rgba);
    // Straight-alpha data survives a save and load of its own.
    ImageData half = solid(3, 2, {10, 200, 30, 128});
    ASSERT_TRUE(savePNG(half, path));
    ImageData back = loadPNG(path);
    ASSERT_EQ(back.width, 3);
    EXPECT_TRUE(near(at(back, 2, 1), {10, 200, 30, 128}, 2));
    std::remove(path.c_str());

    LogCapture logs;
    EXPECT_EQ(loadPNG("/nonexistent/none.png").width, 0);
    EXPECT_FALSE(savePNG(half, "/nonexistent/dir/out.png"));
    ImageData empty;
    EXPECT_FALSE(savePNG(empty, path));
    EXPECT_TRUE(logs.containsSubstring("cannot read /nonexistent/none.png"));
    EXPECT_TRUE(logs.containsSubstring("cannot write /nonexistent/dir/out.png"));
}

}  // namespace cairo_renderer_test
