// Content files that are broken in the ways shipped or downloaded files can
// be: each is logged and skipped, never a crash.
#include <unistd.h>

#include <fstream>

#include "EngineTest.h"

namespace stage::test {
namespace {

using BadContentTest = EngineTest;

// The pid in the name keeps test processes that run at the same time apart, and binary mode writes
// bytes such as the NUL and the newlines exactly as given. The stream is a temporary, so it is
// flushed and closed at the end of its statement, before the path is handed out for reading.
std::string writeTemp(const std::string& name, const std::string& text) {
    std::string path =
        ::testing::TempDir() + "engine_core_" + std::to_string(::getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Puts the body inside the plist element without escaping it, so the body must be well-formed XML
// with its own root dict. Cases about wrong values thus still parse as plists and fail further in
// than the XML reader.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
}

std::string sheetPath() {
    return dataPath("sheet.png");
}

// An atlas load reports nothing to its caller here, so each case is judged by two effects: a
// message containing the expected text and the number of frames the shared cache holds afterwards.
TEST_F(BadContentTest, BrokenAtlasesAreSkipped) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
        // Skipping is per frame and not per file: in the unreadable rect case a.png is dropped
        // while its neighbour b.png, with a 4 by 4 rect, still loads, which gives 1.
        std::size_t framesLoaded;
    } cases[] = {
        {"frames is not a dictionary",
         plist("<dict><key>frames</key><string>x</string><key>metadata</key><dict><key>format</key>"
               "<integer>2</integer><key>textureFileName</key><string>" +
               sheetPath() + "</string></dict></dict>"),
         "has no frames", 0},
        {"unknown format",
         plist("<dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
               "<integer>7</integer><key>textureFileName</key><string>" +
               sheetPath() + "</string></dict></dict>"),
         "unsupported format 7", 0},
        {"unreadable rect",
         plist("<dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
               "<string>{{a,b},{c}}</string></dict><key>b.png</key><dict><key>frame</key>"
               "<string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict>"
               "<key>format</key><integer>1</integer><key>textureFileName</key><string>" +
               sheetPath() + "</string></dict></dict>"),
         "frame a.png has an empty rect; skipped", 1},
        {"missing texture",
         plist("<dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
               "<integer>2</integer><key>textureFileName</key><string>/nonexistent/t.png</string>"
               "</dict></dict>"),
         "no texture", 0},
        {"not XML", "\x89\x01garbage<<<", "no texture", 0},
    };
    // Numbers the files so that each case loads from its own path and cannot meet anything kept
    // under the path of an earlier one.
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeTemp("atlas" + std::to_string(i++) + ".plist", c.text);
        // Created inside the loop and before the load, so a message from an earlier case cannot
        // satisfy this one.
        LogCapture logs;
        // The cache is shared by the whole process. Emptying it first makes the count below the
        // frames of this file alone.
        SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path);
        EXPECT_TRUE(logs.containsSubstring(c.logged));
        EXPECT_EQ(SpriteFrameCache::sharedSpriteFrameCache()->count(), c.framesLoaded);
    }
}

// A font without a page line or without a glyph is refused. Otherwise bad lines cost only
// themselves, and the label places whichever of its two characters still has a glyph.
TEST_F(BadContentTest, BrokenBitmapFontsAreRefusedOrDrawWhatTheyCan) {
    const std::string page = "page id=0 file=\"" + sheetPath() + "\"\n";
    struct Case {
        const char* name;
        // A std::string because the binary noise begins with a NUL: its length of 6 is passed
        // explicitly, as a plain C string would end before the first byte.
        std::string text;
        bool loads;
        // Glyphs placed for the text "01", which are ids 48 and 49. In the case with negative
        // sizes only id 49 is usable as an id, so the 1 expected there is the glyph with the width
        // of -4.
        std::size_t glyphsFor01;
    } cases[] = {
        {"no page line", "common lineHeight=20\nchar id=48 x=0 y=0 width=4 height=4 xadvance=5\n",
         false, 0},
        {"no glyphs", "common lineHeight=20\n" + page, false, 0},
        {"binary noise", std::string("\0\x01\x02\xff=\"", 6), false, 0},
        {"unterminated quote and odd fields",
         "common lineHeight=20 base\n" + page +
             "char id=48 x=0 y=0 width=4 height=4 xadvance=5 name=\"zero\nkerning first=48\n",
         true, 1},
        {"out-of-range ids and negative sizes",
         "common lineHeight=20\n" + page +
             "char id=-5 x=0 y=0 width=4 height=4 xadvance=5\nchar id=99999999 x=0 y=0 width=4 "
             "height=4\nchar id=49 x=0 y=0 width=-4 height=4 xadvance=5\n",
         true, 1},
        {"a page named nothing",
         "common lineHeight=20\npage id=0 file=\"\"\n"
         "char id=48 x=0 y=0 width=4 height=4 xadvance=5\n",
         true, 1},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeTemp("font" + std::to_string(i++) + ".fnt", c.text);
        LogCapture logs;
        LabelBMFont* l = LabelBMFont::create("01", path);
        EXPECT_EQ(l != nullptr, c.loads);
        if (!l) {
            // A refusal must leave some message, whatever its wording. The rest of the loop body
            // uses the label, so a refused case has to stop here.
            EXPECT_FALSE(logs.lines().empty());
            continue;
        }
        EXPECT_EQ(l->getPlacedGlyphs().size(), c.glyphsFor01);
        RecordingRenderer r;
        l->visit(r, AffineTransform::identity());
        // A glyph may be placed and still not be drawn: the one with width -4 must not reach the
        // renderer with that size. The loop also passes when nothing is drawn, so it demands no
        // image from a font whose page has no name.
        for (const auto& call : r.calls) EXPECT_GT(call.source.size.width, 0);
    }
}

// NaN and values such as 4e25 have no integer equivalent, and converting them is undefined in C++,
// so the reader has to drop such lines before the conversion. The good lines in between must
// survive.
TEST_F(BadContentTest, BitmapFontNumbersNoIdHoldsAreSkipped) {
    const std::string text = "common lineHeight=20\npage id=0 file=\"" + sheetPath() +
                             "\"\nchar id=nan x=0 y=0 width=4 height=4\n"
                             "char id=48 x=0 y=0 width=4 height=4 xadvance=5\n"
                             "kerning first=4e25 second=48 amount=1\n"
                             "kerning first=48 second=nan amount=1\n"
                             "kerning first=48 second=48 amount=1e30\n"
                             "kerning first=48 second=49 amount=-2\n";
    LogCapture logs;
    BMFontConfiguration* font = BMFontConfiguration::create(writeTemp("numbers.fnt", text));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyphCount(), 1u);
    // The pair is valid but its amount of 1e30 is not, so the pair reads as if it had no kerning.
    EXPECT_EQ(font->kerning(48, 48), 0);
    // Looks for the NaN line under id 0, where it would turn up if the bad number had been read as
    // zero. The next check does the same for 4e25 as the first id.
    EXPECT_EQ(font->kerning(48, 0), 0);
    EXPECT_EQ(font->kerning(0, 48), 0);
    // The last line of the file is still read after three bad kerning lines, and a pair is kept
    // although 49 has no glyph in this font.
    EXPECT_EQ(font->kerning(48, 49), -2);
}

TEST_F(BadContentTest, BrokenParticleFilesAreRefusedOrTamed) {
    // Supplies a known emitter type and a lifespan, so a case adds only the keys it is about. The
    // unknown type case builds its own dict, as this one already holds an emitterType key.
    auto emitter = [](const std::string& extra) {
        return plist(
            "<dict><key>emitterType</key><integer>0</integer><key>particleLifespan</key>"
            "<real>1</real>" +
            extra + "</dict>");
    };
    struct Case {
        const char* name;
        std::string text;
        // Separates refusal from repair: zero particles or an unknown type give no system, while
        // an excessive count is lowered and an unreadable texture is left out.
        bool loads;
        const char* logged;
    } cases[] = {
        {"no particles", emitter("<key>maxParticles</key><integer>0</integer>"), false,
         "maxParticles 0 unusable"},
        {"a billion particles", emitter("<key>maxParticles</key><integer>1000000000</integer>"),
         true, "capped to 10000"},
        {"unknown emitter type",
         plist("<dict><key>maxParticles</key><integer>5</integer><key>emitterType</key>"
               "<integer>5</integer></dict>"),
         false, "unknown emitter type 5"},
        {"embedded texture is not an image",
         emitter("<key>maxParticles</key><integer>5</integer><key>textureImageData</key>"
                 "<string>H4sIAAAAAAAAA8tIzcnJBwCGphA2BQAAAA==</string>"),
         true, "embedded texture unreadable"},
        {"embedded texture is not base64 gzip",
         emitter("<key>maxParticles</key><integer>5</integer><key>textureImageData</key>"
                 "<string>!!!!</string>"),
         true, "embedded texture unreadable"},
    };
    int i = 0;
    // One scene serves all cases, so each system has to be taken out again before the next is
    // added.
    Scene* scene = runScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeTemp("particles" + std::to_string(i++) + ".plist", c.text);
        LogCapture logs;
        ParticleSystem* p = ParticleSystem::create(path);
        EXPECT_EQ(p != nullptr, c.loads);
        EXPECT_TRUE(logs.containsSubstring(c.logged));
        if (p) {
            // A limit and not an exact count, since it covers both the billion cut to 10000 and
            // the systems that ask for 5.
            EXPECT_LE(p->getTotalParticles(), 10000u);
            scene->addChild(p);
            // Five frames are about 0.08 s, well inside the lifespan of 1 s, so particles emitted
            // here do not reach their end during the run.
            step(1.0f / 60, 5);  // runs and draws without a texture
            p->removeFromParent();
        }
    }
}

}  // namespace
}  // namespace stage::test
