/*
 * Turns strings into positioned glyphs for two kinds of label, one measured with FreeType and one
 * read from a bitmap font's text description, and hands them to a renderer. Font names resolve to
 * files, a shared cache opens each face and keeps metrics per size, and LabelTTF wraps and places
 * its text with those metrics. LabelBMFont takes glyph rectangles and kerning from a parsed
 * configuration shared between labels of the same file. Both decode UTF-8 first, and both redo the
 * whole layout when a property that affects it is set, so drawing only replays stored positions.
 * Positions are in node space with y up, while bitmap font data is in pixels with y down and is
 * converted at the end of the layout.
 */
#include "core/Label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "core/Director.h"

namespace stage {

// --- fonts ---

namespace {

// Used for an empty name and for a name that matches neither a file nor an alias. If this file
// cannot be opened either, the metrics are invalid and text measures as zero.
const char* const kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Font names used by the game's content, mapped to installed free fonts of
// similar weight and width. Keys are lower-case file names.
struct FontAlias {
    const char* name;
    const char* path;
};
// Scanned from the top with an exact comparison, so each spelling of a font name needs its own
// entry, with and without the extension.
const FontAlias kFontAliases[] = {
    {"gothamrndbold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"gothamrnd-bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"gothamnarrow-medium.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"},
    {"gothamrndmedium.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"gothamrndbook.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"gothamrndlight.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf"},
    {"zooombb_reg.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {"arial", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"arial-boldmt", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {"helvetica", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"helvetica-bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
};

std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 0x7F are where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Tries a real file first, then the alias table, then the default. The directory is cut off and
// the case folded only for the alias lookup: "fonts/Arial.ttf", if there is no such file, becomes
// "arial.ttf" and gives the Liberation Sans regular file.
std::string resolveFontPath(const std::string& fontName) {
    if (fontName.empty()) return kDefaultFont;
    FileUtils* fu = FileUtils::sharedFileUtils();
    std::string full = fu->fullPathForFilename(fontName);
    if (fu->isFileExist(full)) return full;
    std::string base = fontName;
    auto slash = base.find_last_of('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    base = lower(base);
    for (const FontAlias& a : kFontAliases)
        if (base == a.name) return a.path;
    return kDefaultFont;
}

// Owns one FreeType face and closes it when the last holder lets go. The metrics of every size of
// a font file share one handle, which works because all measuring is done in unscaled font units.
struct FontMetrics::FaceHandle {
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face) FT_Done_Face(face);
    }
};

// Both tables hold the face handles by shared pointer, so a face closes only once it has left the
// face table and every metrics entry using it is gone.
struct FontCache::Impl {
    FT_Library library = nullptr;
    std::unordered_map<std::string, std::shared_ptr<FontMetrics::FaceHandle>> faces;
    std::map<std::pair<std::string, float>, std::unique_ptr<FontMetrics>> metrics;
};

FontCache* FontCache::sharedFontCache() {
    // Created on first use and never deleted, so the cache stays usable while other static objects
    // are being destroyed.
    static FontCache* instance = new FontCache();
    return instance;
}

FontCache::FontCache() : impl_(new Impl) {
    // Without the library the cache still works, but it opens no faces and hands out metrics
    // marked invalid.
    if (FT_Init_FreeType(&impl_->library) != 0) {
        log("FontCache: FreeType failed to start");
        impl_->library = nullptr;
    }
}

FontCache::~FontCache() {
    // Order matters: both tables must be emptied so that the faces close while the library still
    // exists. FT_Done_FreeType destroys any face left over, and a handle closing it afterwards
    // would free it twice.
    impl_->metrics.clear();
    impl_->faces.clear();
    if (impl_->library) FT_Done_FreeType(impl_->library);
    delete impl_;
}

// Returns the entry for this path and size, building it on the first request. The cache owns the
// result; the pointer survives later insertions but not purge(), so callers should fetch it again
// for each use, as LabelTTF::layout does.
FontMetrics* FontCache::metrics(const std::string& fontPath, float size) {
    auto key = std::make_pair(fontPath, size);
    auto it = impl_->metrics.find(key);
    if (it != impl_->metrics.end()) return it->second.get();

    std::unique_ptr<FontMetrics> m(new FontMetrics());
    m->path_ = fontPath;
    m->size_ = size;
    std::shared_ptr<FontMetrics::FaceHandle> face;
    auto f = impl_->faces.find(fontPath);
    if (f != impl_->faces.end()) {
        face = f->second;
    } else if (impl_->library) {
        auto handle = std::make_shared<FontMetrics::FaceHandle>();
        // Counts attempts, so a file that fails to open is included.
        ++facesOpened_;
        if (FT_New_Face(impl_->library, fontPath.c_str(), 0, &handle->face) != 0) {
            log("FontCache: cannot open font %s", fontPath.c_str());
            // Keeps the handle's destructor from closing a face that never opened. The empty
            // handle is still stored below, so a bad path is tried and logged once rather than for
            // each new size, until purge() forgets it.
            handle->face = nullptr;
        }
        impl_->faces.emplace(fontPath, handle);
        face = handle;
    }
    // Fonts without outlines may have no units per em, which would divide by zero here. Otherwise
    // font units scale to points by size over units per em: at size 12 with 2048 units per em, an
    // ascender of 1536 becomes 9 points.
    if (face && face->face && face->face->units_per_EM > 0 && size > 0) {
        FT_Face ft = face->face;
        float scale = size / static_cast<float>(ft->units_per_EM);
        m->ascender_ = static_cast<float>(ft->ascender) * scale;
        m->descender_ = static_cast<float>(ft->descender) * scale;
        m->hasKerning_ = FT_HAS_KERNING(ft);
        m->valid_ = true;
    }
    m->face_ = face;
    FontMetrics* out = m.get();
    impl_->metrics.emplace(key, std::move(m));
    return out;
}

// Invalidates every FontMetrics pointer handed out so far. Laid-out labels are unaffected, since
// their text run stores the font path, the size and the glyph positions but no metrics pointer.
void FontCache::purge() {
    impl_->metrics.clear();
    impl_->faces.clear();
}

// Looks up and caches one code point. The returned reference stays good while more glyphs are
// added, because unordered_map does not move its elements when it grows.
const FontMetrics::Glyph& FontMetrics::glyph(std::uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (valid_) {
        FT_Face ft = face_->face;
        // A character the font lacks gets index 0, the font's missing-glyph shape, and is measured
        // with that shape's advance.
        g.index = FT_Get_Char_Index(ft, codepoint);
        // Unscaled outlines: advances in font units, exact at any size.
        if (FT_Load_Glyph(ft, g.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ==
            0) {
            // For example, an advance of 1024 units at size 12 with 2048 units per em gives 6
            // points.
            g.advance = static_cast<float>(ft->glyph->advance.x) * size_ /
                        static_cast<float>(ft->units_per_EM);
        }
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

// Takes glyph indices, not code points. Index 0 on either side means no kerning, which lets
// callers pass 0 as the previous glyph at the start of a line.
float FontMetrics::kerning(std::uint32_t left, std::uint32_t right) {
    if (!valid_ || !hasKerning_ || !left || !right) return 0;
    // The pair is ordered, with the left index in the high 32 bits, so "AV" and "VA" have separate
    // entries.
    std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    FT_Vector v{0, 0};
    float k = 0;
    if (FT_Get_Kerning(face_->face, left, right, FT_KERNING_UNSCALED, &v) == 0)
        k = static_cast<float>(v.x) * size_ / static_cast<float>(face_->face->units_per_EM);
    kerning_.emplace(key, k);
    return k;
}

// The lead byte gives the length and the top bits, and each continuation byte adds six more. For
// example, C3 A9 starts with 3, then (3 << 6) | 0x29 gives U+00E9.
std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        std::uint32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A stray continuation byte or an impossible lead byte; one replacement character
            // stands for this single byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checked before any continuation byte is read, so a sequence cut off at the end of the
        // text is never read past.
        bool ok = i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
            } else {
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        // The smallest code point that needs each length, indexed by length. It refuses overlong
        // forms: C0 80 decodes to 0, which is below 0x80, and is rejected.
        static const std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so decoding picks up again at the next valid character. A
            // text ending in E2 82 gives two replacement characters, one for each byte.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// --- TTF label ---

LabelTTF* LabelTTF::create() {
    return createWithInit<LabelTTF>(&LabelTTF::init);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center,
                  VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlignment,
                           VerticalTextAlignment vAlignment) {
    return createWithInit<LabelTTF>(&LabelTTF::initWithString, text, fontName, fontSize, dimensions,
                                    hAlignment, vAlignment);
}

bool LabelTTF::init() {
    // The default alignment here is left, whereas the short create() with a text centres its
    // lines.
    return initWithString("", "Helvetica", 12, Size(), TextAlignment::Left,
                          VerticalTextAlignment::Top);
}

// Sets all fields before the single layout at the end. Each setter below runs its own layout, so
// passing everything here is cheaper than creating a label and then changing it step by step.
bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment hAlignment,
                              VerticalTextAlignment vAlignment) {
    anchorPoint_ = Point(0.5f, 0.5f);
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    layout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // Skips the layout for unchanged text, so callers may set the same string every frame at the
    // cost of a comparison.
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelTTF::setFontName(const std::string& name) {
    fontName_ = name;
    layout();
}

void LabelTTF::setFontSize(float size) {
    fontSize_ = size;
    layout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    layout();
}

void LabelTTF::setHorizontalAlignment(TextAlignment a) {
    hAlign_ = a;
    layout();
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment a) {
    vAlign_ = a;
    layout();
}

namespace {

struct Line {
    std::vector<std::uint32_t> chars;
};

bool isSpace(std::uint32_t c) {
    return c == ' ' || c == '\t';
}

// Sums advances and kerning over [begin, end). Kerning starts from index 0, so the first glyph
// gets none, and layout() advances its pen by the same rule so that widths and positions agree.
float measure(FontMetrics& m, const std::vector<std::uint32_t>& chars, std::size_t begin,
              std::size_t end) {
    float w = 0;
    std::uint32_t prev = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const FontMetrics::Glyph& g = m.glyph(chars[i]);
        w += m.kerning(prev, g.index) + g.advance;
        prev = g.index;
    }
    return w;
}

// Width without trailing spaces.
float lineWidth(FontMetrics& m, const std::vector<std::uint32_t>& chars) {
    std::size_t end = chars.size();
    while (end > 0 && isSpace(chars[end - 1])) --end;
    return measure(m, chars, 0, end);
}

// Breaks one paragraph, a text without newlines, into lines and appends them to out. The last line
// is pushed even when it is empty, so an empty paragraph keeps its height as a blank line: "a",
// newline, newline, "b" gives three lines.
void wrapParagraph(FontMetrics& m, const std::vector<std::uint32_t>& para, float maxWidth,
                   std::vector<Line>& out) {
    // No box width means no wrapping; the paragraph stays one line with all its spaces.
    if (maxWidth <= 0) {
        out.push_back({para});
        return;
    }
    Line line;
    std::size_t i = 0;
    while (i < para.size()) {
        // One run of spaces followed by one word.
        std::size_t wordStart = i;
        while (wordStart < para.size() && isSpace(para[wordStart])) ++wordStart;
        std::size_t wordEnd = wordStart;
        while (wordEnd < para.size() && !isSpace(para[wordEnd])) ++wordEnd;
        // The line is measured again with the spaces and the word added, rather than by summing
        // widths, so kerning across the join is counted.
        std::vector<std::uint32_t> candidate = line.chars;
        candidate.insert(candidate.end(), para.begin() + static_cast<std::ptrdiff_t>(i),
                         para.begin() + static_cast<std::ptrdiff_t>(wordEnd));
        // An empty line takes the next word whatever its width. This keeps the loop moving,
        // because a word refused below meets an empty line on the next pass.
        if (lineWidth(m, candidate) <= maxWidth || line.chars.empty()) {
            if (line.chars.empty() && lineWidth(m, candidate) > maxWidth) {
                // A word wider than the box breaks between letters.
                std::vector<std::uint32_t> word(
                    para.begin() + static_cast<std::ptrdiff_t>(wordStart),
                    para.begin() + static_cast<std::ptrdiff_t>(wordEnd));
                std::vector<std::uint32_t> piece;
                for (std::uint32_t c : word) {
                    piece.push_back(c);
                    // A piece keeps at least one character, so a box narrower than a single letter
                    // gets one letter per line instead of looping or emitting empty lines.
                    if (piece.size() > 1 && measure(m, piece, 0, piece.size()) > maxWidth) {
                        piece.pop_back();
                        out.push_back({piece});
                        piece.assign(1, c);
                    }
                }
                // The remainder stays open as the current line, so the next word can follow it if
                // it fits.
                line.chars = piece;
            } else {
                line.chars = std::move(candidate);
            }
            i = wordEnd;
            continue;
        }
        // The word does not fit, so the line is closed and the word retried on a new one. With a
        // box of 100, two words of 60 and a space of 5, the candidate is 125 wide and the second
        // word starts the next line.
        out.push_back(line);
        line.chars.clear();
        i = wordStart;  // the spaces before a wrapped word are dropped
    }
    out.push_back(line);
}

}  // namespace

// Rebuilds the text run, line widths, overflow flag and content size from the current fields:
// split at newlines, wrap, measure, choose the box, then place glyphs. Line widths must be known
// before placing, because alignment depends on both the box and the width of each line.
void LabelTTF::layout() {
    std::string path = resolveFontPath(fontName_);
    FontMetrics& m = *FontCache::sharedFontCache()->metrics(path, fontSize_);
    run_.fontPath = path;
    run_.fontSize = fontSize_;
    run_.glyphs.clear();
    lineWidths_.clear();

    std::vector<std::uint32_t> chars = decodeUtf8(text_);
    std::vector<Line> lines;
    // Empty text has no lines at all, so without a box the content size is zero rather than one
    // line high.
    if (!chars.empty()) {
        std::vector<std::uint32_t> para;
        for (std::uint32_t c : chars) {
            if (c == '\n') {
                wrapParagraph(m, para, dimensions_.width, lines);
                // Carriage returns are dropped below, so a Windows line ending counts as one
                // break.
                para.clear();
            } else if (c != '\r') {
                para.push_back(c);
            }
        }
        wrapParagraph(m, para, dimensions_.width, lines);
    }
    lineCount_ = lines.size();
    float widest = 0;
    for (const Line& l : lines) {
        float w = lineWidth(m, l.chars);
        lineWidths_.push_back(w);
        widest = std::max(widest, w);
    }
    const float lineHeight = m.lineHeight();
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    Size size(widest, textHeight);
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    // Even wrapped text can be too wide, when a single letter is wider than the box. draw() clips
    // only when this flag is set.
    overflows_ = (dimensions_.height > 0 && textHeight > dimensions_.height) ||
                 (dimensions_.width > 0 && widest > dimensions_.width);

    float top = 0;  // distance from the box top to the first line's top
    // Negative when the text is taller than the box; centred text then sticks out equally above
    // and below, and draw() clips it.
    if (vAlign_ == VerticalTextAlignment::Center) top = (size.height - textHeight) / 2;
    if (vAlign_ == VerticalTextAlignment::Bottom) top = size.height - textHeight;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float x = 0;
        if (hAlign_ == TextAlignment::Center) x = (size.width - lineWidths_[li]) / 2;
        if (hAlign_ == TextAlignment::Right) x = size.width - lineWidths_[li];
        // Node space has y up, so baselines count down from the box top. With a box height of 100,
        // line height 20, ascender 15 and two centred lines, top is 30 and the baselines are 55
        // and 35.
        float baseline = size.height - top - m.ascender() - lineHeight * static_cast<float>(li);
        std::uint32_t prev = 0;
        for (std::uint32_t c : lines[li].chars) {
            const FontMetrics::Glyph& g = m.glyph(c);
            x += m.kerning(prev, g.index);
            // Spaces emit no glyph, but they still move the pen and take part in kerning.
            if (!isSpace(c)) run_.glyphs.push_back({g.index, x, baseline});
            x += g.advance;
            prev = g.index;
        }
    }
    setContentSize(size);
}

// Needs no layout, because these values are read only while drawing.
void LabelTTF::enableShadow(const Size& offset, const Color4B& color) {
    shadow_ = true;
    shadowOffset_ = offset;
    shadowColor_ = color;
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world) {
    // Returns before any clip is pushed, so pushClip and popClip stay paired.
    if (run_.glyphs.empty()) return;
    if (overflows_)
        renderer.pushClip(world.applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height)));
    // Drawn before the text so that the text covers it, and inside the clip, so an overflowing
    // label's shadow is cut at the box too.
    if (shadow_) {
        AffineTransform moved;
        moved.tx = shadowOffset_.width;
        moved.ty = shadowOffset_.height;
        Color4B c = shadowColor_;
        // The shadow fades with the node: alpha 128 at opacity 128 gives 128 * 128 / 255, which is
        // 64.
        c.a = static_cast<std::uint8_t>(c.a * opacity_ / 255);
        renderer.drawText(run_, world.concat(moved), c);
    }
    renderer.drawText(run_, world, Color4B{color_.r, color_.g, color_.b, opacity_});
    if (overflows_) renderer.popClip();
}

// --- bitmap fonts ---

namespace {

// Parsed configurations by full path. The map holds one reference to each entry, which
// purgeCachedData() gives back.
std::unordered_map<std::string, BMFontConfiguration*>& bmConfigs() {
    static auto* configs = new std::unordered_map<std::string, BMFontConfiguration*>();
    return *configs;
}

// key=value pairs of one .fnt line; quoted values keep their spaces.
std::unordered_map<std::string, std::string> fntFields(const std::string& line) {
    std::unordered_map<std::string, std::string> out;
    std::size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && line[i] == ' ') ++i;
        std::size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        // A word without an equals sign is skipped, and the loop goes on after it.
        if (i >= n || line[i] != '=') continue;
        std::string key = line.substr(keyStart, i - keyStart);
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line as its value.
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t start = i;
            while (i < n && line[i] != ' ') ++i;
            value = line.substr(start, i - start);
        }
        // If a key repeats, the last value wins.
        out[key] = value;
    }
    return out;
}

// A missing or non-numeric field reads as 0, so a glyph line without a page counts as being on
// page 0.
float fieldNum(const std::unordered_map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    return it == f.end() ? 0.0f : static_cast<float>(std::atof(it->second.c_str()));
}

// A character id (of a glyph or a kerning pair); false for a number no code
// point holds (negative, past U+10FFFF, not a number).
bool fieldId(const std::unordered_map<std::string, std::string>& f, const char* key,
             std::uint32_t& out) {
    // A float holds whole numbers exactly up to 16777216, well above the largest code point,
    // 1114111, so no id is rounded.
    float v = fieldNum(f, key);
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well;
    // converting it to an integer would be undefined.
    if (!(v >= 0 && v <= 0x10FFFF)) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace

// The result is autoreleased, so a caller that keeps it must retain it, as setFntFile does before
// storing it in the shared map.
BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    std::string full = FileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    std::string text = FileUtils::sharedFileUtils()->getStringFromFile(full);
    if (text.empty()) {
        log("LabelBMFont: cannot read %s", fntFile.c_str());
        return nullptr;
    }
    auto* c = new BMFontConfiguration();
    if (!c->parse(text, full)) {
        log("LabelBMFont: %s holds no usable glyphs", fntFile.c_str());
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

BMFontConfiguration::~BMFontConfiguration() = default;

// Reads the file line by line; the first word picks the kind of record and unknown kinds are
// ignored. Succeeds only with at least one glyph and a texture name.
bool BMFontConfiguration::parse(const std::string& text, const std::string& fntPath) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto sp = line.find(' ');
        std::string tag = line.substr(0, sp);
        auto f = fntFields(sp == std::string::npos ? std::string() : line.substr(sp));
        if (tag == "common") {
            lineHeight_ = fieldNum(f, "lineHeight");
            base_ = fieldNum(f, "base");
        } else if (tag == "page") {
            if (fieldNum(f, "id") == 0 && f.count("file")) {
                std::string file = f["file"];
                // The page image is named relative to the .fnt file: "fonts/a.fnt" with page file
                // "a.png" gives "fonts/a.png".
                auto slash = fntPath.find_last_of('/');
                textureFile_ =
                    slash == std::string::npos ? file : fntPath.substr(0, slash + 1) + file;
            }
        } else if (tag == "char") {
            if (fieldNum(f, "page") != 0) continue;  // one page only
            std::uint32_t id;
            if (!fieldId(f, "id", id)) continue;
            Glyph g;
            g.rect = Rect(fieldNum(f, "x"), fieldNum(f, "y"), fieldNum(f, "width"),
                          fieldNum(f, "height"));
            g.xOffset = fieldNum(f, "xoffset");
            g.yOffset = fieldNum(f, "yoffset");
            g.xAdvance = fieldNum(f, "xadvance");
            glyphs_[id] = g;
        } else if (tag == "kerning") {
            std::uint32_t first, second;
            if (!fieldId(f, "first", first) || !fieldId(f, "second", second)) continue;
            float amount = fieldNum(f, "amount");
            // Bounds the value to what an int can hold, since converting anything outside is
            // undefined. The upper test is strict because 2147483647 has no exact float.
            if (!(amount >= -2147483648.0f && amount < 2147483648.0f)) continue;
            kernings_[(static_cast<std::uint64_t>(first) << 32) | second] =
                static_cast<int>(amount);
        }
    }
    return !glyphs_.empty() && !textureFile_.empty();
}

// Returns null for an id the font lacks. The pointer is into this object's table and lasts as long
// as the configuration does.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(std::uint32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(std::uint32_t first, std::uint32_t second) const {
    auto it = kernings_.find((static_cast<std::uint64_t>(first) << 32) | second);
    return it == kernings_.end() ? 0 : it->second;
}

LabelBMFont* LabelBMFont::create() {
    return createWithInit<LabelBMFont>(&LabelBMFont::init);
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    return create(text, fntFile, 0, TextAlignment::Left);
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    return createWithInit<LabelBMFont>(&LabelBMFont::initWithString, text, fntFile, width,
                                       alignment);
}

LabelBMFont::~LabelBMFont() {
    // Gives up the label's own references only; the shared map keeps its reference, so the parsed
    // font stays ready for other labels.
    safeRelease(config_);
    safeRelease(texture_);
}

bool LabelBMFont::init() {
    return initWithString("", "", 0, TextAlignment::Left);
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    // Text, width and alignment are stored first because setFntFile() lays the label out with
    // them.
    anchorPoint_ = Point(0.5f, 0.5f);
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    // An empty name is accepted and gives an empty label that can get its font later; a named font
    // that cannot be loaded makes creation fail.
    if (!fntFile.empty()) {
        setFntFile(fntFile);
        if (!config_) return false;
    }
    layout();
    return true;
}

// Finds or parses the configuration, then takes its texture and lays the text out again. Failed
// loads are not remembered, so the next call tries the file again.
void LabelBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    std::string full = FileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    auto& configs = bmConfigs();
    BMFontConfiguration* config = nullptr;
    auto it = configs.find(full);
    if (it != configs.end()) {
        config = it->second;
    } else if ((config = BMFontConfiguration::create(full))) {
        config->retain();
        configs.emplace(full, config);
    }
    // A font that fails to load leaves the previous configuration, texture and glyphs in place; on
    // a new label config_ stays null, which is how initWithString() notices.
    if (!config) return;
    assignRetained(config_, config);
    assignRetained(texture_,
                   TextureCache::sharedTextureCache()->addImage(config->getTextureFile()));
    // The layout still runs without a texture, so the size is right, but draw() shows nothing.
    if (!texture_) log("LabelBMFont: no texture for %s", fntFile.c_str());
    layout();
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setAlignment(TextAlignment a) {
    alignment_ = a;
    layout();
}

// Sets the width of the box used for alignment and content size; it does not wrap the text.
void LabelBMFont::setWidth(float width) {
    width_ = width;
    layout();
}

// Works in two passes: the first places glyphs per line in font pixels, the second aligns the
// lines and converts to points, since alignment needs the widest line.
void LabelBMFont::layout() {
    placed_.clear();
    if (!config_) {
        setContentSize(Size());
        return;
    }
    const float csf = Director::sharedDirector()->getContentScaleFactor();
    const float lineHeight = config_->getLineHeight() / csf;
    std::vector<std::uint32_t> chars = decodeUtf8(text_);
    // Lay out in pixels on lines, then convert.
    struct LineGlyphs {
        std::vector<PlacedImage> glyphs;
        float width = 0;
    };
    // Starts with one line, so an empty text in a loaded font is still one line high, unlike in
    // LabelTTF.
    std::vector<LineGlyphs> lines(1);
    float x = 0;
    std::uint32_t prev = 0;
    for (std::uint32_t c : chars) {
        if (c == '\n') {
            lines.back().width = x;
            lines.emplace_back();
            x = 0;
            prev = 0;
            continue;
        }
        const BMFontConfiguration::Glyph* g = config_->glyph(c);
        if (!g) {
            log("LabelBMFont: no glyph %u in %s; skipped", c, fntFile_.c_str());
            // prev is left alone, so the next glyph kerns against the last one that was placed.
            continue;
        }
        x += static_cast<float>(config_->kerning(prev, c));
        PlacedImage p;
        p.source = g->rect;
        // y measured down from the line top, in pixels for now.
        p.dest = Rect(x + g->xOffset, g->yOffset, g->rect.size.width, g->rect.size.height);
        lines.back().glyphs.push_back(p);
        x += g->xAdvance;
        prev = c;
    }
    lines.back().width = x;
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    Size size(widest / csf, lineHeight * static_cast<float>(lines.size()));
    if (width_ > 0) size.width = width_;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float lineW = lines[li].width / csf;
        float shift = 0;
        if (alignment_ == TextAlignment::Center) shift = (size.width - lineW) / 2;
        if (alignment_ == TextAlignment::Right) shift = size.width - lineW;
        float lineTop = size.height - lineHeight * static_cast<float>(li);
        for (PlacedImage p : lines[li].glyphs) {
            Rect d = p.dest;
            // Flips y and moves to the glyph's bottom edge. At scale factor 2 with the line top at
            // 20, a glyph with y offset 6 and height 24 lands at 20 - 30 / 2 = 5 and is 12 points
            // high.
            p.dest = Rect(d.origin.x / csf + shift, lineTop - (d.origin.y + d.size.height) / csf,
                          d.size.width / csf, d.size.height / csf);
            placed_.push_back(p);
        }
    }
    setContentSize(size);
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_) return;
    Color4B color{color_.r, color_.g, color_.b, opacity_};
    for (const PlacedImage& p : placed_) {
        // Glyphs without area, such as a space, only move the pen and have nothing to draw.
        if (p.source.size.width <= 0 || p.source.size.height <= 0) continue;
        renderer.drawTexture(*texture_, p.source, false, p.dest, false, false, world, color);
    }
}

// Drops the map's references only, so labels already using a font keep their configuration; the
// next setFntFile() for that file parses it again.
void LabelBMFont::purgeCachedData() {
    auto& configs = bmConfigs();
    for (auto& kv : configs) kv.second->release();
    configs.clear();
}

}  // namespace stage
