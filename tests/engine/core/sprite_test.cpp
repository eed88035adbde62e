/*
 * Follows an image from its bytes to the draw call: decoding, the texture cache, the sprite frame
 * cache, and the rectangles a sprite hands to the renderer. Most tests load a sheet, take frames
 * or sprites from it by name and read the result from a RecordingRenderer. The two caches are
 * shared objects, and several tests count on finding them empty at the start. Where lifetimes
 * matter, a test drains the autorelease pool first, so that what survives is held by a cache, a
 * frame or a sprite and not by the pool.
 */
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "EngineTest.h"

namespace stage::test {
namespace {

using SpriteTest = EngineTest;

SpriteFrameCache* frames() {
    return SpriteFrameCache::sharedSpriteFrameCache();
}

// The sheet holds one deliberately broken frame: keep its log line out of the output.
void loadSheet() {
    LogCapture quiet;
    frames()->addSpriteFramesWithFile("sheet.plist");
}

// Points at the four bytes of one pixel in red, green, blue, alpha order. The point must lie
// inside the image, and the pointer lasts as long as img.rgba keeps its buffer.
const std::uint8_t* pixel(const ImageData& img, int x, int y) {
    return &img.rgba[img.offset(x, y)];
}

TEST_F(SpriteTest, PngDecodesToStraightRgba) {
    ImageData img;
    // Has to stop the test on failure, because the probes below index into the decoded pixels.
    ASSERT_TRUE(loadImageFile(dataPath("sheet.png"), img));
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.height, 32);
    // The first two points lie inside the areas that the frames plain.png and trimmed.png use in
    // later tests; the last is in an empty, fully transparent part.
    struct Probe {
        int x, y;
        std::uint8_t r, g, b, a;
    } probes[] = {{0, 0, 255, 0, 0, 255},
                  {20, 5, 0, 255, 0, 255},
                  {40, 3, 0, 0, 255, 255},
                  {60, 30, 0, 0, 0, 0}};
    for (const auto& p : probes) {
        const std::uint8_t* px = pixel(img, p.x, p.y);
        EXPECT_EQ(px[0], p.r);
        EXPECT_EQ(px[1], p.g);
        EXPECT_EQ(px[2], p.b);
        EXPECT_EQ(px[3], p.a);
    }
}

// Builds a JPEG of a single colour in memory, so the tests need no JPEG file on disk.
std::vector<unsigned char> encodeJpeg(int w, int h, std::uint8_t r, std::uint8_t g,
                                      std::uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error manager must be in place before the compressor is created, since creating it can
    // already report an error.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // A null buffer with size 0 tells jpeg_mem_dest() to allocate and grow the memory itself.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Defaults are chosen from the input colour space, so that has to be set first; the quality
    // call then adjusts the tables made here.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Every line of the image is the same, so one row buffer serves for all of them.
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    for (std::size_t x = 0; x < row.size(); x += 3) {
        row[x] = r;
        row[x + 1] = g;
        row[x + 2] = b;
    }
    // jpeg_write_scanlines() advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // The last bytes are flushed here, and only then do out and size describe the complete file.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The library leaves the buffer to the caller, and destroying the compressor does not free it.
    // Hence the copy into a vector first, then free().
    std::vector<unsigned char> bytes(out, out + size);
    free(out);
    return bytes;
}

TEST_F(SpriteTest, JpegDecodesOpaque) {
    std::vector<unsigned char> jpeg = encodeJpeg(8, 6, 200, 100, 50);
    ImageData img;
    ASSERT_TRUE(loadImageData(jpeg.data(), jpeg.size(), img));
    EXPECT_EQ(img.width, 8);
    EXPECT_EQ(img.height, 6);
    const std::uint8_t* px = pixel(img, 3, 3);
    // JPEG is lossy, so the colours are compared with a small tolerance. The format carries no
    // alpha, so the decoder has to fill in exactly 255.
    EXPECT_NEAR(px[0], 200, 4);
    EXPECT_NEAR(px[1], 100, 4);
    EXPECT_NEAR(px[2], 50, 4);
    EXPECT_EQ(px[3], 255);
}

TEST_F(SpriteTest, BrokenImagesAreRefusedWithALogLine) {
    std::string png = FileUtils::sharedFileUtils()->getStringFromFile(dataPath("sheet.png"));
    std::vector<unsigned char> jpeg = encodeJpeg(8, 8, 1, 2, 3);
    // The PNG is cut after 40 bytes: the 8 byte signature and the 25 byte header chunk are whole,
    // and the data ends inside the next chunk's header. The JPEG still has its start marker and
    // JFIF segment, 2 + 18 bytes, and breaks off soon after. Both therefore get past a check of
    // the first bytes and must fail during decoding.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"not an image", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated PNG", std::vector<unsigned char>(png.begin(), png.begin() + 40)},
        {"truncated JPEG", std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case makes every one of them log its own line.
        LogCapture logs;
        ImageData img;
        EXPECT_FALSE(loadImageData(c.bytes.data(), c.bytes.size(), img));
        // A failed load must not leave a half-filled image behind.
        EXPECT_EQ(img.width, 0);
        EXPECT_FALSE(logs.lines().empty());
    }
    LogCapture logs;
    EXPECT_EQ(TextureCache::sharedTextureCache()->addImage("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_TRUE(logs.containsSubstring("missing.png"));
}

TEST_F(SpriteTest, TextureCacheKeysByFullPath) {
    TextureCache* cache = TextureCache::sharedTextureCache();
    // Asking for a key does not load anything.
    EXPECT_EQ(cache->textureForKey("sheet.png"), nullptr);
    Texture2D* a = cache->addImage("sheet.png");
    ASSERT_NE(a, nullptr);
    // The short name and the full path must lead to one entry, or the same image would be held
    // twice.
    EXPECT_EQ(cache->addImage(dataPath("sheet.png")), a);
    EXPECT_EQ(cache->textureForKey(dataPath("sheet.png")), a);
    EXPECT_EQ(a->getContentSize(), Size(64, 32));
    cache->removeTextureForKey("sheet.png");
    EXPECT_EQ(cache->textureForKey("sheet.png"), nullptr);
    // A count of 0 after one removal confirms that both spellings shared a single entry.
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(SpriteTest, AtlasFramesOfEveryFormat) {
    // This test needs to see the line about the broken frame, so it loads the sheet directly and
    // not through loadSheet(), whose own capture is there to hide it.
    LogCapture logs;
    frames()->addSpriteFramesWithFile("sheet.plist");
    frames()->addSpriteFramesWithFile("sheet_f0.plist");
    frames()->addSpriteFramesWithFile("sheet_f3.plist");
    frames()->addSpriteFramesWithFile("sheet_plain.plist");
    EXPECT_TRUE(logs.containsSubstring("broken.png"));
    // The trimmed frame keeps 10x12 pixels of a 16x16 original. The offset says how far the centre
    // of the kept part lies from the centre of the original. A rotated frame gives its rect in
    // upright size, 8x20, and the alias must match the frame it stands for.
    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Point offset;
        Size original;
    } cases[] = {
        {"plain.png", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
        {"trimmed.png", {16, 0, 10, 12}, false, {2, -1}, {16, 16}},
        {"rotated.png", {32, 0, 8, 20}, true, {0, 0}, {8, 20}},
        {"f0_trimmed.png", {16, 0, 10, 12}, false, {2, -1}, {16, 16}},
        {"f3_rotated.png", {32, 0, 8, 20}, true, {0, 0}, {8, 20}},
        {"f3_alias", {32, 0, 8, 20}, true, {0, 0}, {8, 20}},
        {"plain_only.png", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* f = frames()->spriteFrameByName(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), c.rect);
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffset(), c.offset);
        EXPECT_EQ(f->getOriginalSize(), c.original);
    }
    // The sheet without metadata found its texture by its own name.
    EXPECT_NE(frames()->spriteFrameByName("plain_only.png")->getTexture(),
              frames()->spriteFrameByName("plain.png")->getTexture());
    // Two sheets that name the same image share one texture.
    EXPECT_EQ(frames()->spriteFrameByName("f0_trimmed.png")->getTexture(),
              frames()->spriteFrameByName("plain.png")->getTexture());
}

TEST_F(SpriteTest, ReaddingASheetDoesNothingAndRemovingDropsItsFrames) {
    loadSheet();
    SpriteFrame* plain = frames()->spriteFrameByName("plain.png");
    std::size_t count = frames()->count();
    // Loading again must keep the same frame objects, as the pointer comparison below shows, and
    // not swap in equal new ones.
    loadSheet();
    // Naming the texture explicitly does not get round the check for a loaded sheet either.
    frames()->addSpriteFramesWithFile("sheet.plist", "sheet.png");
    EXPECT_EQ(frames()->spriteFrameByName("plain.png"), plain);
    EXPECT_EQ(frames()->count(), count);

    // From here on the plain pointer may be stale, so the test looks frames up by name again.
    frames()->removeSpriteFramesFromFile("sheet.plist");
    LogCapture logs;
    EXPECT_EQ(frames()->spriteFrameByName("plain.png"), nullptr);
    EXPECT_TRUE(logs.contains("SpriteFrameCache: frame 'plain.png' not found"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("plain.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("plain.png"), nullptr);
    // Works only if removal also cleared the mark that the sheet is loaded; otherwise this call
    // would do nothing.
    loadSheet();
    EXPECT_NE(frames()->spriteFrameByName("plain.png"), nullptr);
}

TEST_F(SpriteTest, UnloadingASheetByItsTexture) {
    loadSheet();
    frames()->addSpriteFramesWithFile("sheet_plain.plist");
    Texture2D* tex = TextureCache::sharedTextureCache()->textureForKey("sheet.png");
    ASSERT_NE(tex, nullptr);
    // Drops the frames that use this texture and forgets their sheet, while the other sheet keeps
    // both its frames and its mark.
    frames()->removeSpriteFramesFromTexture(tex);
    EXPECT_FALSE(frames()->hasSpriteFrame("plain.png"));
    EXPECT_FALSE(frames()->hasSpriteFrame("rotated.png"));
    EXPECT_TRUE(frames()->hasSpriteFrame("plain_only.png")) << "other textures keep theirs";
    EXPECT_FALSE(frames()->isSheetLoaded("sheet.plist"));
    EXPECT_TRUE(frames()->isSheetLoaded("sheet_plain.plist"));
    TextureCache::sharedTextureCache()->removeTexture(tex);
    // Lets go of references the pool still has. After this the tex pointer must not be used.
    AutoreleasePool::current().drain();
    EXPECT_EQ(TextureCache::sharedTextureCache()->textureForKey("sheet.png"), nullptr);
    loadSheet();  // and back again
    EXPECT_TRUE(frames()->hasSpriteFrame("plain.png"));
}

TEST_F(SpriteTest, MissingOrBrokenSheetsAreLoggedAndSkipped) {
    LogCapture logs;
    frames()->addSpriteFramesWithFile("nope.plist");
    frames()->addSpriteFramesWithFile("digits.fnt");  // not a property list
    EXPECT_EQ(frames()->count(), 0u);
    EXPECT_FALSE(logs.lines().empty());
}

TEST_F(SpriteTest, TrimmedFramesDrawAtTheirOffsetAndMirrorIt) {
    loadSheet();
    // For trimmed.png the left edge is (16 - 10) / 2 + 2 = 5 and the lower edge (16 - 12) / 2 - 1
    // = 1. A flip negates the offset on its axis: 3 - 2 = 1 across, and 2 + 1 = 3 upwards. The
    // source rect stays as it is, since mirroring is a matter for the renderer.
    struct Case {
        const char* frame;
        bool flipX, flipY;
        Size content;
        Rect drawRect, source;
        bool rotated;
    } cases[] = {
        {"trimmed.png", false, false, {16, 16}, {5, 1, 10, 12}, {16, 0, 10, 12}, false},
        {"trimmed.png", true, false, {16, 16}, {1, 1, 10, 12}, {16, 0, 10, 12}, false},
        {"trimmed.png", false, true, {16, 16}, {5, 3, 10, 12}, {16, 0, 10, 12}, false},
        {"rotated.png", false, false, {8, 20}, {0, 0, 8, 20}, {32, 0, 8, 20}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        Sprite* s = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(s, nullptr);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        EXPECT_EQ(s->getContentSize(), c.content);
        expectNear(s->getDrawRect(), c.drawRect);
        RecordingRenderer r;
        s->visit(r, AffineTransform::identity());
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].source, c.source);
        EXPECT_EQ(r.calls[0].rotated, c.rotated);
        EXPECT_EQ(r.calls[0].flipX, c.flipX);
    }
}

TEST_F(SpriteTest, AMemoryWarningKeepsEveryLoadedFrameDrawable) {
    loadSheet();
    frames()->addSpriteFramesWithFile("sheet_plain.plist");
    std::size_t frameCount = frames()->count();
    TextureCache* textures = TextureCache::sharedTextureCache();
    // An entry that no frame refers to, to show that the purge does remove something.
    ASSERT_NE(textures->addImageData(ImageData{1, 1, {0, 0, 0, 0}}, "unused"), nullptr);
    Texture2D* sheet = textures->textureForKey("sheet.png");
    Texture2D* plainSheet = textures->textureForKey("sheet_plain.png");
    ASSERT_NE(sheet, nullptr);
    // With the pool's references gone, a texture that survives the purge does so because the
    // frames hold it.
    AutoreleasePool::current().drain();  // no sprite holds any of them

    director()->purgeCachedData();
    EXPECT_EQ(frames()->count(), frameCount);
    EXPECT_EQ(textures->textureForKey("unused"), nullptr) << "nothing holds it";
    // The same pointer is expected, so the texture was kept and not dropped and loaded again.
    EXPECT_EQ(textures->textureForKey("sheet.png"), sheet) << "frames hold it";
    EXPECT_EQ(textures->textureForKey("sheet_plain.png"), plainSheet);
    for (const char* name : {"plain.png", "trimmed.png", "plain_only.png"}) {
        SCOPED_TRACE(name);
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(s, nullptr);
        RecordingRenderer r;
        s->visit(r, AffineTransform::identity());
        ASSERT_EQ(r.count(RecordingRenderer::Call::Image), 1u);
        // The source passed to the renderer is in image pixels, which is why it is compared with
        // the pixel rect.
        EXPECT_EQ(r.calls[0].source, frames()->spriteFrameByName(name)->getRectInPixels());
    }
    EXPECT_EQ(Sprite::createWithSpriteFrameName("plain.png")->getTexture(), sheet);
}

TEST_F(SpriteTest, AContentSizeChangesTheBoxButNotWhereTheImageIsDrawn) {
    loadSheet();
    // The content size and anchor decide the box, while the frame alone decides the draw rect. A
    // 100x40 box with a centred anchor starts at (-50, -20), yet the image inside it is still
    // 16x16 at the node's origin and is neither stretched nor centred.
    struct Case {
        const char* frame;
        Size content;
        Point anchor;
        Rect drawRect;  // node space
        Rect box;       // in the parent, at position (0, 0)
    } cases[] = {
        {"plain.png", {16, 16}, {0.5f, 0.5f}, {0, 0, 16, 16}, {-8, -8, 16, 16}},
        {"plain.png", {100, 40}, {0, 0}, {0, 0, 16, 16}, {0, 0, 100, 40}},
        {"plain.png", {100, 40}, {0.5f, 0.5f}, {0, 0, 16, 16}, {-50, -20, 100, 40}},
        {"trimmed.png", {16, 16}, {0, 0}, {5, 1, 10, 12}, {0, 0, 16, 16}},
        {"trimmed.png", {64, 8}, {0, 0}, {5, 1, 10, 12}, {0, 0, 64, 8}},
        {"rotated.png", {30, 30}, {0, 0}, {0, 0, 8, 20}, {0, 0, 30, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " in " + std::to_string(c.content.width));
        Sprite* s = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(s, nullptr);
        // Comes after the sprite has its frame, because taking a frame sets the content size too.
        s->setContentSize(c.content);
        s->setAnchorPoint(c.anchor);
        s->setPosition(Point(0, 0));
        expectNear(s->getDrawRect(), c.drawRect);
        expectNear(s->boundingBox(), c.box);
        RecordingRenderer r;
        s->visit(r, AffineTransform::identity());
        ASSERT_EQ(r.calls.size(), 1u);
        // The image sits at the node's origin (bottom-left of the box).
        Point origin = s->getAnchorPointInPoints();
        // The position is (0, 0), so the node's origin lies at minus the anchor in points. For the
        // centred 100x40 case the image is drawn at (-50, -20).
        expectNear(r.calls[0].worldDest(),
                   Rect(c.drawRect.origin.x - origin.x, c.drawRect.origin.y - origin.y,
                        c.drawRect.size.width, c.drawRect.size.height));
        // The frame read back reports its own original size and not the content size set above.
        EXPECT_EQ(s->displayFrame()->getOriginalSize(),
                  frames()->spriteFrameByName(c.frame)->getOriginalSize());
    }
}

TEST_F(SpriteTest, ContentScaleFactorTurnsPixelsIntoPoints) {
    // Set before anything is loaded, so that every size below is derived with it.
    director()->setContentScaleFactor(2);
    loadSheet();
    SpriteFrame* f = frames()->spriteFrameByName("trimmed.png");
    // In pixels the frame is (16, 0, 10, 12); halved, that is (8, 0, 5, 6) in points. The 16x16
    // original becomes 8x8, and the whole 64x32 image 32x16.
    EXPECT_EQ(f->getRect(), Rect(8, 0, 5, 6));
    EXPECT_EQ(f->getOriginalSize(), Size(8, 8));
    EXPECT_EQ(f->getRectInPixels(), Rect(16, 0, 10, 12));
    Sprite* whole = Sprite::create("sheet.png");
    EXPECT_EQ(whole->getContentSize(), Size(32, 16));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    RecordingRenderer r;
    s->visit(r, AffineTransform::identity());
    EXPECT_EQ(r.calls[0].source, Rect(16, 0, 10, 12)) << "sources stay in image pixels";
}

TEST_F(SpriteTest, SpriteFromFileRectAndDisplayFrame) {
    Sprite* s = Sprite::create("sheet.png", Rect(0, 0, 16, 16));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    loadSheet();
    SpriteFrame* rotated = frames()->spriteFrameByName("rotated.png");
    EXPECT_FALSE(s->isFrameDisplayed(rotated));
    // Switching frames replaces the rect, the rotation and the content size together, so the 16x16
    // from the constructor call does not linger.
    s->setDisplayFrame(rotated);
    EXPECT_TRUE(s->isFrameDisplayed(rotated));
    EXPECT_TRUE(s->isTextureRectRotated());
    EXPECT_EQ(s->getContentSize(), Size(8, 20));
    SpriteFrame* copy = s->displayFrame();
    EXPECT_EQ(copy->getRect(), rotated->getRect());
    // A frame read back from the sprite must count as the one on display, so callers can save it
    // and compare later.
    EXPECT_TRUE(s->isFrameDisplayed(copy));
}

TEST_F(SpriteTest, ASpriteKeepsDrawingAfterItsSheetAndTextureAreUnloaded) {
    loadSheet();
    TextureCache* textures = TextureCache::sharedTextureCache();
    Texture2D* sheet = textures->textureForKey("sheet.png");
    ASSERT_NE(sheet, nullptr);
    const int wide = sheet->getPixelsWide();
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(s, nullptr);
    // The drain below would otherwise release the sprite as well; the release() at the end pairs
    // with this.
    s->retain();
    // Copied by value, like the width above, because the frame is about to be unloaded.
    const Rect source = frames()->spriteFrameByName("plain.png")->getRectInPixels();

    // What a screen does when it leaves: frames, then the texture, go.
    frames()->removeSpriteFramesFromFile("sheet.plist");
    frames()->removeSpriteFramesFromTexture(sheet);
    textures->removeTextureForKey("sheet.png");
    // Leaves the sprite as the holder that keeps the texture alive through the purge that follows.
    AutoreleasePool::current().drain();
    director()->purgeCachedData();
    EXPECT_EQ(textures->textureForKey("sheet.png"), nullptr);

    // The sprite still holds the texture: it draws from live pixels.
    ASSERT_EQ(s->getTexture(), sheet);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), wide);
    RecordingRenderer r;
    s->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.count(RecordingRenderer::Call::Image), 1u);
    EXPECT_EQ(r.calls[0].source, source);
    s->release();
}

TEST_F(SpriteTest, ASpritePlacedByItsLowerLeftCornerKeepsItsAnchorForScaling) {
    loadSheet();
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(s, nullptr);
    const Size size = s->getContentSize();
    s->setAnchorPoint(Point(0.333f, 0.75f));
    // The position now places the corner, while the anchor remains the fixed point for scale and
    // rotation.
    s->ignoreAnchorPointForPosition(true);
    s->setPosition(Point(40, 60));
    expectNear(s->boundingBox(), Rect(40, 60, size.width, size.height));
    // Scaled, it shrinks about its anchor, which stays where the corner put it.
    s->setScale(0.5f);
    // For a 16x16 frame the anchor sits at (40 + 5.328, 60 + 12) = (45.328, 72). At half scale the
    // box is 8x8 and starts at (45.328 - 2.664, 72 - 6) = (42.664, 66), not at (40, 60).
    const Point anchorAt(40 + 0.333f * size.width, 60 + 0.75f * size.height);
    const Point mapped = s->nodeToParentTransform().apply(s->getAnchorPointInPoints());
    EXPECT_NEAR(mapped.x, anchorAt.x, 1e-3f);
    EXPECT_NEAR(mapped.y, anchorAt.y, 1e-3f);
    expectNear(s->boundingBox(),
               Rect(anchorAt.x - 0.333f * size.width / 2, anchorAt.y - 0.75f * size.height / 2,
                    size.width / 2, size.height / 2));
}

}  // namespace
}  // namespace stage::test
