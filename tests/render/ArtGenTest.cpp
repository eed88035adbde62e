/*
 * Exercises the art generator from the inside out: manifest parsing, frame packing, sheet writing
 * and bitmap font writing run on small made-up inputs, then the art already produced for the
 * manifest is compared with it. The writing tests put real files in a temporary directory and read
 * them back through the engine's property list loader, cairo or a small .fnt reader, so writer and
 * reader have to agree. Expected values come from a second source where possible: sheet pixels
 * from a fresh drawFrame call, glyph metrics from FreeType opened on the same font. The last two
 * tests generate nothing and depend on the sd and hd folders being filled beforehand.
 */
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ArtGen.h"
#include "FontGen.h"
#include "base/FileUtils.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "core/Label.h"

using namespace stage;

// A namespace of its own: the area builds its files together.
namespace art_gen_test {

// Serves both as the font handed to the generator and as the one opened directly with FreeType, so
// measured and expected glyph data come from the same file.
const char* kFont = TOVI_ART_FONT;

std::string tempDir(const std::string& name) {
    // The process id keeps two runs at the same time out of each other's files: "sheet" in process
    // 4242 gives artgen_sheet_4242. Calling twice with one name in a process gives the same
    // directory, as mkdir leaves an existing one alone.
    std::string dir = testing::TempDir() + "artgen_" + name + "_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0755);
    return dir;
}

// A null frame or a missing key gives an empty string, so an absent entry shows up as a failed
// comparison in the caller instead of a crash.
std::string frameString(Dictionary* frame, const char* key) {
    auto* s = frame ? frame->get<String>(key) : nullptr;
    return s ? s->getString() : std::string();
}

// ARGB32 pixel of a surface.
std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    // The surface must hold 32-bit pixels, and x and y must lie inside it, as nothing is checked
    // here. Alpha is the top byte of the result, which is why callers shift by 24.
    const unsigned char* data = cairo_image_surface_get_data(s);
    const std::size_t stride = std::size_t(cairo_image_surface_get_stride(s));
    // The stride counts bytes and may include padding, so the row offset is added to the byte
    // pointer before the cast; x then counts whole pixels.
    return reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride)[x];
}

// Shorthand for a definition with one fixed colour, since the tests using it compare drawings with
// each other and don't care which colour it is.
artgen::FrameDef frame(const std::string& name, float w, float h, const std::string& style,
                       const std::string& caption = "") {
    artgen::FrameDef f;
    f.name = name;
    f.width = w;
    f.height = h;
    f.style = style;
    f.colour = {0.2, 0.5, 0.9};
    f.caption = caption;
    return f;
}

TEST(ArtManifest, BadEntriesAreLoggedAndSkipped) {
    // Each bad entry sits beside good ones, so the counts below show that a rejected entry takes
    // nothing else with it. In sheet_a five of six frames go: zero width, unknown style, malformed
    // colour, too few fields and a repeated name.
    const char* text = R"({
      "languages": ["en", "fr", "xyz"],
      "sheets": [
        {"name": "sheet_a", "frames": [
          ["ok.png", 20, 10, "panel", "#ff0000", "OK"],
          ["nosize.png", 0, 10, "panel", "#ff0000", ""],
          ["badstyle.png", 10, 10, "sparkles", "#ff0000", ""],
          ["badcolour.png", 10, 10, "panel", "red", ""],
          ["short.png", 10],
          ["ok.png", 30, 30, "panel", "#00ff00", "again"]
        ]},
        {"name": "loc_%s", "localized": true, "frames": [
          ["word.png", 40, 20, "button", "#123456", {"en": "SPIN", "fr": "TOURNER"}],
          ["only_en.png", 40, 20, "button", "#123456", {"en": "END"}]
        ]},
        {"name": "../escape", "frames": []},
        {"frames": []},
        {"name": "anim", "animation": {"prefix": "step_0", "count": 11, "size": [10, 12], "colour": "#abcdef"}}
      ],
      "images": [["title.png", 32, 48, "backdrop", "#000000", "T"], ["dir/x.png", 1, 1, "panel", "#000000", ""]],
      "scaleTwoImages": [["icon.png", 20, 20, "coin", "#000000", ""], ["../y.png", 1, 1, "coin", "#000000", ""]],
      "particles": [{"name": "p_ok", "kind": "burst", "colour": "#ffffff"},
                    {"name": "p_smoke", "kind": "smoke", "colour": "#ffffff"},
                    {"name": "p_nocolour", "kind": "ring"}],
      "bitmapFonts": [{"name": "f40", "size": 40, "colour": "#ffffff", "outline": "#000000"},
                      {"name": "f0", "size": 0, "colour": "#ffffff", "outline": "#000000"}]
    })";
    // Has to exist before parseManifest runs, because the messages searched for at the end are
    // logged during that call.
    LogCapture logs;
    artgen::Manifest m;
    ASSERT_TRUE(artgen::parseManifest(text, m));
    ASSERT_EQ(m.languages, (std::vector<std::string>{"en", "fr"}));
    // sheet_a, loc_en, loc_fr and anim make four. The localized sheet is expanded once per
    // accepted language, so the rejected "xyz" yields none, and the sheets with a path in the name
    // or no name are dropped.
    ASSERT_EQ(m.sheets.size(), 4u);
    EXPECT_EQ(m.sheets[0].name, "sheet_a");
    ASSERT_EQ(m.sheets[0].frames.size(), 1u);
    // 20 is the width of the first ok.png; the second, 30 wide, is the duplicate that loses.
    EXPECT_EQ(m.sheets[0].frames[0].width, 20);
    EXPECT_EQ(m.sheets[0].frames[0].caption, "OK");
    EXPECT_EQ(m.sheets[1].name, "loc_en");
    EXPECT_EQ(m.sheets[2].name, "loc_fr");
    EXPECT_EQ(m.sheets[1].frames[0].caption, "SPIN");
    EXPECT_EQ(m.sheets[2].frames[0].caption, "TOURNER");
    EXPECT_EQ(m.sheets[2].frames[1].caption, "END");  // falls back to English
    // Animation frames carry a leading zero below 10.
    ASSERT_EQ(m.sheets[3].frames.size(), 11u);
    // Numbers start at 1 and are padded to two digits after the prefix "step_0": index 0 gives
    // "01", index 9 gives "10" and index 10 gives "11".
    EXPECT_EQ(m.sheets[3].frames[0].name, "step_001.png");
    EXPECT_EQ(m.sheets[3].frames[9].name, "step_010.png");
    EXPECT_EQ(m.sheets[3].frames[10].name, "step_011.png");
    ASSERT_EQ(m.images.size(), 1u);
    ASSERT_EQ(m.scaleTwoImages.size(), 1u);
    EXPECT_EQ(m.scaleTwoImages[0].name, "icon.png");
    ASSERT_EQ(m.fonts.size(), 1u);
    ASSERT_EQ(m.particles.size(), 1u);
    EXPECT_EQ(m.particles[0].name, "p_ok");
    // One fragment per rejected entry or reason, so a silent skip fails here even when the counts
    // above are right.
    for (const char* why : {"nosize.png", "unknown style", "badcolour.png", "[name, width",
                            "listed twice", "../escape", "without a name", "xyz", "dir/x.png",
                            "../y.png", "\"f0\"", "p_smoke", "needs name, kind and colour"}) {
        EXPECT_TRUE(logs.containsSubstring(why)) << why;
    }

    // Unlike a bad entry, a root that is not an object, malformed JSON or an unreadable file fails
    // the whole call.
    EXPECT_FALSE(artgen::parseManifest("[1, 2]", m));
    EXPECT_FALSE(artgen::parseManifest("{ not json", m));
    EXPECT_FALSE(artgen::loadManifest("/nonexistent/manifest.json", m));
}

TEST(ArtPacking, FramesDoNotOverlapAndFitTheTexture) {
    std::vector<artgen::PackedFrame> frames;
    // Cycled over 40 frames, the seven sizes mix wide, tall, square and single-pixel shapes; the
    // first five occur six times and the last two five times.
    const int sizes[][2] = {{300, 40}, {40, 200}, {64, 64}, {1, 1}, {500, 30}, {30, 90}, {128, 7}};
    for (int i = 0; i < 40; ++i) {
        artgen::PackedFrame f;
        f.width = sizes[i % 7][0];
        f.height = sizes[i % 7][1];
        frames.push_back(f);
    }
    int w = 0, h = 0;
    ASSERT_TRUE(artgen::packFrames(frames, 4096, w, h));
    // Clearing the lowest set bit leaves zero just for powers of two: 1024 & 1023 is 0, while 1000
    // & 999 is 992.
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    bool anyRotated = false;
    // width and height stay those of the upright frame after packing, so a rotated one has them
    // swapped in the texture: 40 x 200 covers 200 x 40.
    auto box = [](const artgen::PackedFrame& f) {
        return Rect(float(f.x), float(f.y), float(f.rotated ? f.height : f.width),
                    float(f.rotated ? f.width : f.height));
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Rect a = box(frames[i]);
        anyRotated = anyRotated || frames[i].rotated;
        EXPECT_GE(a.getMinX(), 0);
        EXPECT_GE(a.getMinY(), 0);
        EXPECT_LE(a.getMaxX(), w);
        EXPECT_LE(a.getMaxY(), h);
        // Starting at i + 1 compares each pair once, 780 pairs for 40 frames.
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            const Rect b = box(frames[j]);
            // Two boxes are apart if one ends before the other begins on either axis. The
            // comparison includes equality, so frames may touch but not share a pixel.
            const bool apart = a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() ||
                               a.getMaxY() <= b.getMinY() || b.getMaxY() <= a.getMinY();
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    EXPECT_TRUE(anyRotated);  // the 40 x 200 frames lie down

    std::vector<artgen::PackedFrame> huge(1);
    // 5000 exceeds the 4096 limit on whichever side it lies, so turning the frame cannot help.
    huge[0].width = 5000;
    huge[0].height = 10;
    EXPECT_FALSE(artgen::packFrames(huge, 4096, w, h));
}

// Every frame of a written sheet, read back through the property list, holds
// the pixels drawFrame made for it: position, trim and rotation agree.
TEST(ArtSheet, PlistFramesMatchTheDrawnPixels) {
    AutoreleasePool pool;
    artgen::SheetDef sheet;
    sheet.name = "sheet_test";
    // The shapes are chosen to reach the different paths: a tall frame that gets turned, an icon
    // whose empty border gets trimmed, and captions as well as bare styles.
    sheet.frames = {
        frame("panel.png", 60, 30, "panel", "Hi"),  frame("tall.png", 40, 90, "button", "T"),
        frame("icon.png", 24, 24, "icon", "?"),  // transparent corners: trimmed
        frame("rays.png", 40, 40, "rays"),          frame("half.png", 16, 30, "half"),
        frame("arrow.png", 12, 18, "arrow", "left")};
    const std::string dir = tempDir("sheet");
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        artgen::PackedSheet packed;
        ASSERT_TRUE(artgen::writeSheet(sheet, scale, dir, kFont, &packed));
        Dictionary* plist = FileUtils::sharedFileUtils()->createDictionaryWithContentsOfFile(
            dir + "/sheet_test.plist");
        auto* frames = plist->get<Dictionary>("frames");
        auto* meta = plist->get<Dictionary>("metadata");
        ASSERT_NE(frames, nullptr);
        ASSERT_NE(meta, nullptr);
        EXPECT_EQ(frameString(meta, "format"), "2");
        EXPECT_EQ(frameString(meta, "textureFileName"), "sheet_test.png");
        cairo_surface_t* atlas =
            cairo_image_surface_create_from_png((dir + "/sheet_test.png").c_str());
        ASSERT_EQ(cairo_surface_status(atlas), CAIRO_STATUS_SUCCESS);
        // The size in the property list must be that of the PNG as decoded, since frame rectangles
        // are positions within that texture.
        EXPECT_EQ(sizeFromString(frameString(meta, "size")),
                  Size(float(cairo_image_surface_get_width(atlas)),
                       float(cairo_image_surface_get_height(atlas))));
        bool sawRotated = false, sawTrimmed = false;
        for (const artgen::FrameDef& def : sheet.frames) {
            SCOPED_TRACE(def.name);
            auto* f = frames->get<Dictionary>(def.name);
            ASSERT_NE(f, nullptr);
            // "frame" is where the trimmed pixels lie in the atlas, while "sourceColorRect" is
            // where they lay in the untrimmed drawing. Both give the upright size, even for a
            // rotated frame, hence the equal sizes expected below.
            const Rect rect = rectFromString(frameString(f, "frame"));
            const Rect color = rectFromString(frameString(f, "sourceColorRect"));
            const Size source = sizeFromString(frameString(f, "sourceSize"));
            const bool rotated =
                f->get<String>("rotated") && f->get<String>("rotated")->boolValue();
            const Point offset = pointFromString(frameString(f, "offset"));
            EXPECT_EQ(source, Size(float(def.width * scale), float(def.height * scale)));
            EXPECT_EQ(rect.size, color.size);
            EXPECT_LE(color.getMaxX(), source.width);
            EXPECT_LE(color.getMaxY(), source.height);
            // The offset runs from the centre of the source to the centre of the kept part, with y
            // pointing up although the rectangles count y downwards. For a 24 x 24 source keeping
            // 20 x 16 at (2, 3), the kept centre is (12, 11) and the offset is (0, 1).
            EXPECT_FLOAT_EQ(offset.x, color.getMidX() - source.width / 2);
            EXPECT_FLOAT_EQ(offset.y, source.height / 2 - color.getMidY());
            sawRotated = sawRotated || rotated;
            sawTrimmed = sawTrimmed || color.size != source;

            // Drawn afresh as the reference, at the same scale as the sheet; the caller owns the
            // surface and destroys it at the end of the pass.
            cairo_surface_t* drawn = artgen::drawFrame(def, scale, kFont);
            int mismatches = 0;
            // For a 40 x 90 frame stored turned at (100, 50), the upright top left pixel (0, 0) is
            // at (189, 50), the bottom left (0, 89) at (100, 50) and the top right (39, 0) at
            // (189, 89). Upright rows thus become atlas columns, read from right to left.
            for (int y = 0; y < int(rect.size.height); ++y) {
                for (int x = 0; x < int(rect.size.width); ++x) {
                    // Frame pixel (x, y) of the trimmed rect; stored turned clockwise when rotated.
                    const int ax = rotated ? int(rect.origin.x + rect.size.height - 1 - float(y))
                                           : int(rect.origin.x) + x;
                    const int ay = rotated ? int(rect.origin.y) + x : int(rect.origin.y) + y;
                    // The reference is untrimmed, so the trim origin is added to reach the same
                    // pixel.
                    const std::uint32_t want =
                        pixel(drawn, int(color.origin.x) + x, int(color.origin.y) + y);
                    // Counted rather than expected one by one, so a misplaced frame gives one
                    // failure instead of thousands.
                    mismatches += pixel(atlas, ax, ay) != want;
                }
            }
            EXPECT_EQ(mismatches, 0);
            // Nothing with alpha was trimmed away.
            int outside = 0;
            for (int y = 0; y < int(source.height); ++y) {
                for (int x = 0; x < int(source.width); ++x) {
                    // Testing the pixel's centre, half a unit in, keeps the answer clear of how
                    // containsPoint treats points exactly on an edge.
                    if (!color.containsPoint(Point(float(x) + 0.5f, float(y) + 0.5f)) &&
                        (pixel(drawn, x, y) >> 24)) {
                        ++outside;
                    }
                }
            }
            EXPECT_EQ(outside, 0);
            cairo_surface_destroy(drawn);
        }
        // Without a turned and a trimmed frame at this scale, the checks above could pass without
        // touching those cases.
        EXPECT_TRUE(sawRotated);
        EXPECT_TRUE(sawTrimmed);
        cairo_surface_destroy(atlas);
    }
    // Untrimmed sheets keep every frame whole.
    sheet.trim = false;
    artgen::PackedSheet whole;
    // Writes over the files of the earlier passes in the same directory, which no longer matter;
    // the result is judged from the packed frames, not from the property list.
    ASSERT_TRUE(artgen::writeSheet(sheet, 1, dir, kFont, &whole));
    for (const artgen::PackedFrame& f : whole.frames) {
        EXPECT_EQ(f.width, f.sourceWidth) << f.name;
        EXPECT_EQ(f.height, f.sourceHeight) << f.name;
        EXPECT_EQ(f.trimX, 0);
        EXPECT_EQ(f.trimY, 0);
    }
}

TEST(ArtSheet, WriteFailuresAreReported) {
    LogCapture logs;
    artgen::SheetDef sheet;
    sheet.name = "nowhere";
    sheet.frames = {frame("a.png", 10, 10, "panel")};
    // The directory does not exist, so the failure comes from writing the file, and the log must
    // name the full path.
    EXPECT_FALSE(artgen::writeSheet(sheet, 1, "/nonexistent/dir", kFont));
    EXPECT_TRUE(logs.containsSubstring("cannot write /nonexistent/dir/nowhere.png"));
    EXPECT_FALSE(artgen::writeImage(frame("b.png", 4, 4, "panel"), 1, "/nonexistent/dir", kFont));
}

// The order of the fields matters: readFnt fills this with a plain brace list, so moving one here
// would put values in the wrong place there.
struct FntChar {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

// Reads the fields the label needs from an AngelCode text file.
bool readFnt(const std::string& path, std::map<std::string, int>& common,
             std::map<int, FntChar>& chars, std::string& page) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    // The leading space and the "=" make the key match as a whole, so "x" does not hit "xoffset".
    // In "char id=65" the space is at 4, and 4 + 2 + 2 lands on the 6; atoi stops at the first
    // non-digit. A missing key reads as 0.
    auto field = [](const std::string& l, const std::string& key) {
        const auto at = l.find(" " + key + "=");
        return at == std::string::npos ? 0 : std::atoi(l.c_str() + at + key.size() + 2);
    };
    while (std::getline(in, line)) {
        // rfind with position 0 can match at the start of the line alone. The space after each tag
        // matters too: it keeps a "chars count=" line out of the "char " branch.
        if (line.rfind("common ", 0) == 0) {
            for (const char* k : {"lineHeight", "base", "scaleW", "scaleH", "pages"}) {
                common[k] = field(line, k);
            }
        } else if (line.rfind("page ", 0) == 0) {
            // The 6 skips file=" and the name runs up to the last quote on the line. A later page
            // line would replace the name, which fits the single page the test expects.
            const auto q = line.find("file=\"");
            page = line.substr(q + 6, line.rfind('"') - q - 6);
        } else if (line.rfind("char ", 0) == 0) {
            chars[field(line, "id")] = {field(line, "x"),       field(line, "y"),
                                        field(line, "width"),   field(line, "height"),
                                        field(line, "xoffset"), field(line, "yoffset"),
                                        field(line, "xadvance")};
        }
    }
    return true;
}

TEST(BitmapFont, GlyphCellsHoldTheirGlyphsAndAdvancesFollowTheFont) {
    const std::string dir = tempDir("font");
    artgen::FontDef def;
    def.name = "test_font";
    def.size = 40;
    def.colour = {1, 1, 1};
    def.outline = {0, 0, 0};
    ASSERT_TRUE(artgen::writeBitmapFont(def, kFont, dir));
    std::map<std::string, int> common;
    std::map<int, FntChar> chars;
    std::string page;
    ASSERT_TRUE(readFnt(dir + "/test_font.fnt", common, chars, page));
    EXPECT_EQ(page, "test_font.png");
    EXPECT_EQ(common["pages"], 1);
    EXPECT_GT(common["lineHeight"], 40);
    EXPECT_GT(common["base"], 20);
    EXPECT_LT(common["base"], common["lineHeight"]);
    // Beyond ASCII these are é, Ç, ü, œ, the curly apostrophe and the euro sign, the last three
    // lying outside Latin-1.
    for (int c : {int(' '), int('A'), int('z'), int('0'), int('!'), 0xE9, 0xC7, 0xFC, 0x153, 0x2019,
                  0x20AC}) {
        EXPECT_TRUE(chars.count(c)) << c;
    }
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/" + page).c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // The cell limits checked further down use scaleW and scaleH, so these must be the real image
    // size for the pixel reads to stay inside the image.
    EXPECT_EQ(cairo_image_surface_get_width(png), common["scaleW"]);
    EXPECT_EQ(cairo_image_surface_get_height(png), common["scaleH"]);

    FT_Library lib;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Face(lib, kFont, 0, &face), 0);
    // Must equal def.size for the metrics to be comparable; a width of 0 means the same as the
    // height.
    FT_Set_Pixel_Sizes(face, 0, 40);
    for (int c : {int('A'), int('W'), int('i'), int('g'), 0xE9}) {
        SCOPED_TRACE(c);
        const FntChar& ch = chars[c];
        // Indexing the map inserts a zeroed entry for a missing glyph, and this stops the test on
        // it.
        ASSERT_GT(ch.width, 0);
        EXPECT_LE(ch.x + ch.width, common["scaleW"]);
        EXPECT_LE(ch.y + ch.height, common["scaleH"]);
        // The cell has ink in it, and its edges are clear (no neighbour bled in).
        int ink = 0, edge = 0;
        for (int y = ch.y; y < ch.y + ch.height; ++y) {
            for (int x = ch.x; x < ch.x + ch.width; ++x) {
                // Turning the alpha byte into a bool makes the sums count pixels with any
                // coverage, not add up their strength.
                const bool alpha = pixel(png, x, y) >> 24;
                ink += alpha;
                // Edge ink is counted along the top row and the left column of the cell.
                if (x == ch.x || y == ch.y) edge += alpha;
            }
        }
        // More than an eighth of the cell must be covered: a 24 x 32 cell has 768 pixels and needs
        // at least 97.
        EXPECT_GT(ink, ch.width * ch.height / 8);
        EXPECT_EQ(edge, 0);
        FT_Load_Char(face, FT_ULong(c), FT_LOAD_NO_HINTING);
        // FreeType gives advances in 64ths of a pixel, so 1664 means 26. The tolerance of 1 leaves
        // room for rounding to the whole numbers of the .fnt file.
        EXPECT_NEAR(ch.xadvance, double(face->glyph->advance.x) / 64.0, 1.0);
        // The glyph's top sits base - bearingY below the line's top, outline aside.
        const double top = common["base"] - double(face->glyph->metrics.horiBearingY) / 64.0;
        // Together the two checks let the cell start up to 5 pixels above the bare glyph, room for
        // the outline and rounding, but not below its top. With base 38 and a bearing of 29.5 the
        // top is 8.5, so yoffset may be 4 to 8.
        EXPECT_NEAR(ch.yoffset, top, 5.0);
        EXPECT_LE(ch.yoffset, top);
    }
    // 'g' descends below the base line, 'A' does not.
    EXPECT_GT(chars['g'].yoffset + chars['g'].height, common["base"] + 4);
    EXPECT_LE(chars['A'].yoffset + chars['A'].height, common["base"] + 4);
    // The face belongs to the library, so it is released first; closing the library would leave
    // the pointer dangling.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    cairo_surface_destroy(png);

    LogCapture logs;
    EXPECT_FALSE(artgen::writeBitmapFont(def, "/nonexistent/font.ttf", dir));
    EXPECT_TRUE(logs.containsSubstring("cannot open font /nonexistent/font.ttf"));
}

// The build drew the game's art: both scales, every frame twice the size at 2.
TEST(GeneratedArt, SheetsExistAtBothScales) {
    AutoreleasePool pool;
    artgen::Manifest manifest;
    {
        LogCapture logs;
        ASSERT_TRUE(artgen::loadManifest(TOVI_ART_MANIFEST, manifest));
        // An empty log means no entry of the real manifest was skipped, which the return value
        // alone does not tell. The streamed front() is evaluated just when the check fails, so it
        // is not reached on an empty list.
        EXPECT_TRUE(logs.texts().empty()) << logs.texts().front();
    }
    const std::string root = TOVI_GENERATED_ASSETS;
    for (const artgen::SheetDef& sheet : manifest.sheets) {
        SCOPED_TRACE(sheet.name);
        Dictionary* sd = FileUtils::sharedFileUtils()->createDictionaryWithContentsOfFile(
            root + "/sd/" + sheet.name + ".plist");
        Dictionary* hd = FileUtils::sharedFileUtils()->createDictionaryWithContentsOfFile(
            root + "/hd/" + sheet.name + ".plist");
        auto* sdFrames = sd->get<Dictionary>("frames");
        auto* hdFrames = hd->get<Dictionary>("frames");
        ASSERT_NE(sdFrames, nullptr);
        ASSERT_NE(hdFrames, nullptr);
        // The lookups below would miss leftover frames in the file that the manifest no longer
        // lists; the count catches them.
        EXPECT_EQ(sdFrames->count(), sheet.frames.size());
        for (const artgen::FrameDef& f : sheet.frames) {
            const Size one =
                sizeFromString(frameString(sdFrames->get<Dictionary>(f.name), "sourceSize"));
            const Size two =
                sizeFromString(frameString(hdFrames->get<Dictionary>(f.name), "sourceSize"));
            // A 60 x 30 frame is 60 x 30 in sd and 120 x 60 in hd, or 60 x 30 in both if the sheet
            // is marked the same at all scales. sourceSize is compared because the stored size
            // shrinks with trimming.
            const float k = sheet.sameAtAllScales ? 1 : 2;
            EXPECT_EQ(one, Size(f.width, f.height)) << f.name;
            EXPECT_EQ(two, Size(f.width * k, f.height * k)) << f.name;
        }
    }
    // A picture served alike at every scale is the same file in both folders,
    // drawn at twice its size in points.
    EXPECT_FALSE(manifest.scaleTwoImages.empty());
    for (const artgen::FrameDef& f : manifest.scaleTwoImages) {
        for (const char* scale : {"/sd/", "/hd/"}) {
            SCOPED_TRACE(scale + f.name);
            cairo_surface_t* png =
                cairo_image_surface_create_from_png((root + scale + f.name).c_str());
            // For an unreadable file cairo returns a surface in an error state, not null, so the
            // status is what reveals a missing picture.
            ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
            EXPECT_EQ(cairo_image_surface_get_width(png), static_cast<int>(2 * f.width));
            EXPECT_EQ(cairo_image_surface_get_height(png), static_cast<int>(2 * f.height));
            cairo_surface_destroy(png);
        }
    }
    for (const artgen::FontDef& f : manifest.fonts) {
        // A font consists of a .fnt and a .png; one of the two is looked up in each folder.
        EXPECT_TRUE(FileUtils::sharedFileUtils()->isFileExist(root + "/sd/" + f.name + ".fnt"));
        EXPECT_TRUE(FileUtils::sharedFileUtils()->isFileExist(root + "/hd/" + f.name + ".png"));
    }
}

// A caption the font cannot draw would show as empty boxes.
TEST(GeneratedArt, EveryCaptionHasGlyphsInTheCaptionFont) {
    artgen::Manifest manifest;
    ASSERT_TRUE(artgen::loadManifest(TOVI_ART_MANIFEST, manifest));
    FT_Library lib;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Face(lib, kFont, 0, &face), 0);
    auto check = [face](const artgen::FrameDef& f) {
        if (f.style == "arrow") return;  // the caption names a direction
        // FreeType looks glyphs up by code point, so the UTF-8 caption is decoded first. Index 0
        // is the missing-glyph box, and an empty caption passes without a lookup.
        for (std::uint32_t c : decodeUtf8(f.caption)) {
            EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << f.name << ": U+" << std::hex << c;
        }
    };
    // Localized sheets were expanded per language while parsing, so this loop covers the
    // translated captions too.
    for (const artgen::SheetDef& sheet : manifest.sheets) {
        for (const artgen::FrameDef& f : sheet.frames) check(f);
    }
    for (const artgen::FrameDef& f : manifest.images) check(f);
    for (const artgen::FrameDef& f : manifest.scaleTwoImages) check(f);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

}  // namespace art_gen_test
