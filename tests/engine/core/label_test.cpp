/*
 * Checks how labels choose a font, measure and wrap text, place glyphs and hand them to a
 * renderer, first for TrueType labels and then for bitmap fonts. Expected TrueType widths come
 * from a separate measurement made directly with FreeType, so a mistake in the engine's own layout
 * cannot cancel itself out. Heights and baselines are taken from the engine's cached font metrics.
 * Drawing is observed through a recording renderer whose list of calls grows from one visit to the
 * next, which the call indices rely on. The tests need the DejaVu and Liberation fonts installed
 * at the fixed paths.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "EngineTest.h"

namespace stage::test {
namespace {

using LabelTest = EngineTest;

// The file that the alias gothamrndbold.ttf resolves to. Labels are created by the alias and
// measured against this path, so both must mean the same font.
const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// An independent FreeType measurement: unhinted advances at the size plus the
// font's pair kerning.
float freetypeWidth(const char* path, float size, const std::string& ascii) {
    // Opens a library and face of its own on every call, so nothing is shared with the font cache
    // under test.
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    EXPECT_EQ(FT_New_Face(lib, path, 0, &face), 0);
    // FreeType takes sizes in 64ths of a point, so 16 becomes 1024. At 72 dpi a point is a pixel,
    // which keeps the result in the label's units.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 72, 72);
    float w = 0;
    FT_UInt prev = 0;
    for (char c : ascii) {
        FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        // Index 0 means either the start of the text or a character the font lacks, and neither
        // forms a pair.
        if (prev && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, prev, index, FT_KERNING_UNSCALED, &k);
            // Unscaled kerning comes in font units and avoids rounding to the pixel grid. In a
            // font with 2048 units per em, -100 units at size 20 are about -0.98.
            w += static_cast<float>(k.x) * size / static_cast<float>(face->units_per_EM);
        }
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING);
        // The linear advance is a 16.16 fixed-point number, so dividing by 65536 gives pixels with
        // their fraction. Whole-pixel advances would add up to more than the tolerance of 0.01
        // over a line.
        w += static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
        prev = index;
    }
    // The face goes first, because closing the library also destroys its faces.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return w;
}

// Directory, letter case and the hyphen make no difference to the bold alias. Unknown and empty
// names fall back to the regular sans font, and a full path to an installed font comes back
// unchanged.
TEST_F(LabelTest, FontAliasesResolveToInstalledFonts) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"gothamrndbold.ttf", kBold},
        {"fonts/GothamRndBold.ttf", kBold},
        {"gothamrndmedium.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"GothamRnd-Bold.ttf", kBold},
        {"GothamNarrow-Medium.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"},
        {"gothamrndlight.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf"},
        {"Helvetica", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
        {"unknown.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {kBold, kBold},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveFontPath(c.name), c.expected) << c.name;
        // An alias to a font the set-up does not install would fall back silently.
        EXPECT_TRUE(FileUtils::sharedFileUtils()->isFileExist(c.expected)) << c.expected;
    }
}

TEST_F(LabelTest, WidthMatchesFreeTypeAndHeightIsLinesTimesLineHeight) {
    struct Case {
        std::string text;
        float size;
    } cases[] = {{"Hello World", 20}, {"WAVE avocado", 13}, {"1,234,567", 18}, {"i", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LabelTTF* l = LabelTTF::create(c.text, "gothamrndbold.ttf", c.size);
        FontMetrics* m = FontCache::sharedFontCache()->metrics(kBold, c.size);
        EXPECT_NEAR(l->getContentSize().width, freetypeWidth(kBold, c.size, c.text), 0.01);
        EXPECT_NEAR(l->getContentSize().height, m->lineHeight(), 1e-4);
        EXPECT_GT(m->lineHeight(), c.size);  // ascent plus descent of a real font
    }
    LabelTTF* two = LabelTTF::create("ab\ncdef", "gothamrndbold.ttf", 20);
    EXPECT_EQ(two->getLineCount(), 2u);
    // The content is as wide as the widest line, here the second, and as high as both lines
    // together.
    EXPECT_NEAR(two->getContentSize().width, freetypeWidth(kBold, 20, "cdef"), 0.01);
    EXPECT_NEAR(two->getContentSize().height,
                2 * FontCache::sharedFontCache()->metrics(kBold, 20)->lineHeight(), 1e-3);
}

TEST_F(LabelTest, GreedyWrapInsideTheBox) {
    const float size = 16;
    // One point less than the first three words need, so "three" has to move to the second line.
    // The assertion after it makes sure that line has room for "four" as well.
    float box = freetypeWidth(kBold, size, "one two three") - 1;
    ASSERT_LT(freetypeWidth(kBold, size, "three four"), box);
    LabelTTF* l = LabelTTF::create("one two three four", "gothamrndbold.ttf", size, Size(box, 0),
                                   TextAlignment::Left);
    ASSERT_EQ(l->getLineCount(), 2u);
    // The space at the break belongs to neither line; otherwise the first would measure wider than
    // "one two".
    EXPECT_NEAR(l->getLineWidths()[0], freetypeWidth(kBold, size, "one two"), 0.01);
    EXPECT_NEAR(l->getLineWidths()[1], freetypeWidth(kBold, size, "three four"), 0.01);
    // With a box width given, the content takes that width and not the width of the longest line.
    EXPECT_FLOAT_EQ(l->getContentSize().width, box);
    float lh = FontCache::sharedFontCache()->metrics(kBold, size)->lineHeight();
    EXPECT_NEAR(l->getContentSize().height, 2 * lh, 1e-3);

    // A word wider than the box breaks between letters; no line overflows.
    float narrow = freetypeWidth(kBold, size, "abc");
    LabelTTF* longWord = LabelTTF::create("abcdefghij", "gothamrndbold.ttf", size, Size(narrow, 0),
                                          TextAlignment::Left);
    EXPECT_GE(longWord->getLineCount(), 3u);
    for (float w : longWord->getLineWidths()) EXPECT_LE(w, narrow + 1e-3);
    // Ten letters in, ten glyphs out: breaking inside a word neither drops a letter nor adds a
    // hyphen.
    EXPECT_EQ(longWord->getTextRun().glyphs.size(), 10u);

    // A fixed box height is the content height, whatever the text; text that
    // does not fit is drawn clipped to the box.
    LabelTTF* fixed = LabelTTF::create("one two three four", "gothamrndbold.ttf", size,
                                       Size(box, 100), TextAlignment::Left);
    EXPECT_EQ(fixed->getContentSize(), Size(box, 100));
    RecordingRenderer r;
    fixed->visit(r, AffineTransform::identity());
    // Two lines fit in a height of 100, so no clip is needed. This visit leaves one call in the
    // recorder, which is why the clip of the next label is found at index 1.
    EXPECT_EQ(r.count(RecordingRenderer::Call::PushClip), 0u);
    // The box is one line high while the text wraps into two, so it must overflow.
    LabelTTF* tight = LabelTTF::create("one two three four", "gothamrndbold.ttf", size,
                                       Size(box, lh), TextAlignment::Left);
    tight->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 4u);
    EXPECT_EQ(r.calls[1].kind, RecordingRenderer::Call::PushClip);
    expectNear(r.calls[1].dest, Rect(-box / 2, -lh / 2, box, lh));  // world: anchor centred
    // All 3 + 3 + 5 + 4 letters are still in the run: overflowing lines are cut by the clip and
    // not removed from the text.
    EXPECT_EQ(r.calls[2].run.glyphs.size(), 15u);
    EXPECT_EQ(r.calls[3].kind, RecordingRenderer::Call::PopClip);
}

// The pen's y is the baseline measured up from the bottom of a 200 by 100 box. Centred text leaves
// half the spare height above the line: a line height of 24 would give a gap of 38, and the
// baseline lies an ascender below that. The descender is negative, so for bottom alignment its
// negation lifts the baseline far enough for the tails of letters to stay inside.
TEST_F(LabelTest, AlignmentPlacesThePen) {
    const float size = 20;
    FontMetrics* m = FontCache::sharedFontCache()->metrics(kBold, size);
    float w = freetypeWidth(kBold, size, "ab");
    struct Case {
        TextAlignment h;
        VerticalTextAlignment v;
        float firstX, baseline;
    } cases[] = {
        {TextAlignment::Left, VerticalTextAlignment::Top, 0, 100 - m->ascender()},
        {TextAlignment::Center, VerticalTextAlignment::Center, (200 - w) / 2,
         100 - (100 - m->lineHeight()) / 2 - m->ascender()},
        {TextAlignment::Right, VerticalTextAlignment::Bottom, 200 - w, -m->descender()},
    };
    for (const auto& c : cases) {
        LabelTTF* l = LabelTTF::create("ab", "gothamrndbold.ttf", size, Size(200, 100), c.h, c.v);
        const auto& glyphs = l->getTextRun().glyphs;
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_NEAR(glyphs[0].x, c.firstX, 0.01);
        EXPECT_NEAR(glyphs[0].y, c.baseline, 0.01);
        EXPECT_EQ(l->getTextRun().fontPath, kBold);
    }
}

TEST_F(LabelTest, DrawsOneTextRunWithItsColour) {
    LabelTTF* l = LabelTTF::create("a b", "gothamrndbold.ttf", 12);
    l->setColor(Color3B{1, 2, 3});
    l->setOpacity(128);
    RecordingRenderer r;
    l->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].kind, RecordingRenderer::Call::Text);
    EXPECT_EQ(r.calls[0].run.glyphs.size(), 2u) << "spaces are not drawn";
    EXPECT_EQ(r.calls[0].color, (Color4B{1, 2, 3, 128}));
    // A shadow is the same run drawn first, moved, in its colour.
    Size before = l->getContentSize();
    l->enableShadow(Size(1, -2), Color4B{0, 0, 0, 200});
    l->visit(r, AffineTransform::identity());
    // The recorder still holds the call from the first visit; the shadow and the text are the two
    // new ones.
    ASSERT_EQ(r.calls.size(), 3u);
    // The shadow fades with the label: its alpha of 200 times the opacity 128 / 255 is about
    // 100.4, stored as 100.
    EXPECT_EQ(r.calls[1].color, (Color4B{0, 0, 0, 100}));
    EXPECT_EQ(r.calls[1].world.tx - r.calls[2].world.tx, 1);
    EXPECT_EQ(r.calls[1].world.ty - r.calls[2].world.ty, -2);
    EXPECT_EQ(r.calls[1].run.glyphs.size(), r.calls[2].run.glyphs.size());
    EXPECT_EQ(r.calls[2].color, (Color4B{1, 2, 3, 128}));
    // A shadow is drawn outside the layout, so switching it on must not move anything that is
    // placed by the label's size.
    EXPECT_EQ(l->getContentSize(), before);
    LabelTTF* empty = LabelTTF::create("", "gothamrndbold.ttf", 12);
    // Empty text has no height either, not even that of one line.
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, MetricsAreCachedPerFontAndSize) {
    FontCache* cache = FontCache::sharedFontCache();
    // Opens the face once, so the count taken next already includes it.
    LabelTTF::create("warm up", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf", 10);
    std::size_t opened = cache->facesOpened();
    // Uses sizes 10, 11 and 12 in turn. The last two are new, yet the count may not rise, so one
    // open face has to serve every size.
    for (int i = 0; i < 20; ++i)
        LabelTTF::create("again", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                         10.0f + static_cast<float>(i % 3));
    EXPECT_EQ(cache->facesOpened(), opened) << "no font file reopened per label";
    EXPECT_EQ(cache->metrics(kBold, 12), cache->metrics(kBold, 12));
    // Metrics belong to a font and a size together; sharing them between sizes would give one of
    // the labels the wrong line height.
    EXPECT_NE(cache->metrics(kBold, 12), cache->metrics(kBold, 13));
    LogCapture logs;
    // A font that cannot be opened still yields an object to ask, marked as not valid, and not a
    // null pointer.
    FontMetrics* bad = cache->metrics("/nonexistent/font.ttf", 12);
    EXPECT_FALSE(bad->valid());
    EXPECT_TRUE(logs.containsSubstring("cannot open font"));
}

// Every byte that cannot be part of a valid character becomes its own U+FFFD, and decoding goes on
// with the next byte. The truncated case therefore gives 'a' and two replacements. For a valid
// sequence the payload bits are joined: E2 82 AC holds 2, 02 and 2C, which make 20AC.
TEST_F(LabelTest, Utf8DecodingTable) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x99\x82", {0x1F642}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},        // truncated
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xFF", {0xFFFD}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected);
}

// Image rectangles do not decide the spacing: the zero covers x from 1 to 11, yet the one starts
// at 9, because the pen moves by advance and kerning and the offsets are added only to the image.
// With y pointing up, a bottom of 4 and a height of 14 leave 2 free below the top of the 20 high
// line.
TEST_F(LabelTest, BitmapFontLayoutUsesOffsetsAdvancesAndKerning) {
    LabelBMFont* l = LabelBMFont::create("01", "digits.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(17, 20));
    const auto& g = l->getPlacedGlyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].source, Rect(0, 0, 10, 14));
    expectNear(g[0].dest, Rect(1, 4, 10, 14));
    EXPECT_EQ(g[1].source, Rect(16, 0, 6, 14));
    expectNear(g[1].dest, Rect(9, 4, 6, 14));
    RecordingRenderer r;
    l->visit(r, AffineTransform::identity());
    EXPECT_EQ(r.count(RecordingRenderer::Call::Image), 2u);

    l->setString("0\n1 1");
    // Two lines of 20 make 40, and the width is that of the wider line.
    EXPECT_EQ(l->getContentSize(), Size(21, 40));
    LogCapture logs;
    l->setString("0Z");
    // The character without a glyph, Z with code 90, is left out and logged, while the zero before
    // it stays.
    EXPECT_EQ(l->getPlacedGlyphs().size(), 1u);
    EXPECT_TRUE(logs.containsSubstring("no glyph 90"));
}

TEST_F(LabelTest, BitmapFontInPointsAtContentScaleTwo) {
    // Set before the label is created, so its layout already uses the factor. Font files measure
    // in pixels, so every length is half of that in the test above: 17 by 20 becomes 8.5 by 10.
    director()->setContentScaleFactor(2);
    LabelBMFont* l = LabelBMFont::create("01", "digits.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(8.5f, 10));
    expectNear(l->getPlacedGlyphs()[0].dest, Rect(0.5f, 2, 5, 7));
}

TEST_F(LabelTest, MissingBitmapFontIsRefused) {
    LogCapture logs;
    EXPECT_EQ(LabelBMFont::create("1", "nope.fnt"), nullptr);
    // This file is not a bitmap font, so the refusal has to come from its content and not from a
    // failed lookup.
    EXPECT_EQ(LabelBMFont::create("1", "sheet.plist"), nullptr);  // no glyphs in it
    EXPECT_TRUE(logs.containsSubstring("nope.fnt"));
}

}  // namespace
}  // namespace stage::test
