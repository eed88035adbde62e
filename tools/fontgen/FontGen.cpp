/*
 * Turns one font definition into a bitmap font: a PNG page of outlined glyphs and a text
 * descriptor that locates them. Glyphs are measured first with cairo, then packed into a page,
 * then drawn, so the cell sizes found while measuring decide both the page size and every drawing
 * position. Kerning comes from FreeType through the same face that cairo draws with. The
 * descriptor is written last, and only once the page has been saved.
 */
#include "FontGen.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "base/Log.h"

namespace artgen {

namespace {

// One character's measurements and place. Measuring fills all but the offsets and x, y; the
// offsets need the line's base, and x, y are set by the packing loop.
struct Glyph {
    unsigned code = 0;
    unsigned index = 0;
    int width = 0, height = 0;  // cell in the page, outline included
    int xoffset = 0, yoffset = 0, xadvance = 0;
    double bearingX = 0, bearingY = 0;  // ink box corner from the pen, y down
    int x = 0, y = 0;
};

}  // namespace

// The directory must already exist, since neither write creates it. When only the .fnt fails, the
// PNG stays behind although the result is false.
bool writeBitmapFont(const FontDef& font, const std::string& ttfPath, const std::string& dir) {
    // Faces stay open for the life of the process: cairo may keep scaled fonts
    // of them in its caches after we let go.
    struct OpenFont {
        FT_Face face;
        cairo_font_face_t* cairoFace;
    };
    static FT_Library library = nullptr;
    // Allocated and never deleted, so no destructor runs at exit. Keyed by path, it lets later
    // calls for other sizes or folders reuse the face.
    static auto* open = new std::map<std::string, OpenFont>;
    auto found = open->find(ttfPath);
    if (found == open->end()) {
        FT_Face ft = nullptr;
        // The library is initialised only while the pointer is null. A face that fails to open is
        // not remembered, so the next call tries again.
        if ((!library && FT_Init_FreeType(&library) != 0) ||
            FT_New_Face(library, ttfPath.c_str(), 0, &ft) != 0) {
            stage::log("fontgen: cannot open font %s", ttfPath.c_str());
            return false;
        }
        found = open->emplace(ttfPath, OpenFont{ft, cairo_ft_font_face_create_for_ft_face(ft, 0)})
                    .first;
    }
    FT_Face face = found->second.face;
    cairo_font_face_t* cface = found->second.cairoFace;
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, font.size, font.size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // With metric hinting off, extents keep their fractions, and the rounding is left to the
    // floor, ceil and lround calls below.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(cface, &size, &identity, options);
    cairo_font_extents_t fext;
    cairo_scaled_font_extents(scaled, &fext);

    const double outline = std::max(1.0, font.size / 14.0);
    // Room for the outline rounded up, plus one pixel for soft edges. At size 40 the outline is
    // about 2.86, so pad is 3 + 1 = 4.
    const int pad = int(std::ceil(outline)) + 1;
    std::vector<Glyph> glyphs;
    std::vector<unsigned> codes;
    for (unsigned c = 32; c < 127; ++c) codes.push_back(c);
    for (unsigned c = 160; c < 256; ++c) codes.push_back(c);
    // The few letters and marks beyond Latin-1 that French, Spanish, German,
    // Portuguese and Italian texts use: ligatures, curly quotes, dashes,
    // the ellipsis and the euro sign.
    for (unsigned c : {0x152u, 0x153u, 0x178u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du,
                       0x2026u, 0x20ACu}) {
        codes.push_back(c);
    }
    for (unsigned code : codes) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 means the font has no such character; skipping it keeps missing-glyph boxes out
        // of the page and the descriptor.
        if (index == 0) continue;
        cairo_glyph_t g{index, 0, 0};
        cairo_text_extents_t ext;
        cairo_scaled_font_glyph_extents(scaled, &g, 1, &ext);
        Glyph out;
        out.code = code;
        out.index = index;
        out.xadvance = int(std::lround(ext.x_advance));
        if (ext.width <= 0 || ext.height <= 0) {
            out.width = out.height = 0;  // a space: advance only
        } else {
            // The ink box is widened to whole pixels and then padded on both sides. With x_bearing
            // 2.3, ink width 17.5 and pad 4, bearingX is 2 - 4 = -2 and the width is 20 + 2 + 4 =
            // 26.
            out.bearingX = std::floor(ext.x_bearing) - pad;
            out.bearingY = std::floor(ext.y_bearing) - pad;
            out.width = int(std::ceil(ext.x_bearing + ext.width) - out.bearingX) + pad;
            out.height = int(std::ceil(ext.y_bearing + ext.height) - out.bearingY) + pad;
        }
        glyphs.push_back(out);
    }
    // Adding pad here cancels the pad inside bearingY. With ascent 37 and pad 4, base is 41, and a
    // glyph whose ink reaches 37 above the baseline has bearingY -41 and so yoffset 0.
    const int base = int(std::lround(fext.ascent)) + pad;
    const int lineHeight = int(std::lround(fext.ascent + fext.descent)) + 2 * pad;
    for (Glyph& g : glyphs) {
        g.xoffset = int(g.bearingX);
        g.yoffset = base + int(g.bearingY);
    }

    // Pack the cells in rows on the narrowest power-of-two page that fits.
    int pageW = 64, pageH = 0;
    // Each try lays out all cells again from the corner, overwriting x and y, so the positions
    // that remain belong to the accepted width. One empty pixel separates cells and borders the
    // page, to keep neighbours from bleeding in when the texture is filtered.
    for (;; pageW *= 2) {
        int x = 1, y = 1, row = 0;
        bool fits = true;
        for (Glyph& g : glyphs) {
            if (g.width > pageW - 2) fits = false;
            if (x + g.width + 1 > pageW) x = 1, y += row + 1, row = 0;
            g.x = x, g.y = y;
            x += g.width + 1;
            row = std::max(row, g.height);
        }
        // Height is also a power of two. If width 64 needs 300 rows, h becomes 512, over the limit
        // of 128; if width 128 then needs 150, h is 256 and is accepted.
        int h = 64;
        while (h < y + row + 1) h *= 2;
        // The narrowest page whose height stays within twice its width.
        if (fits && h <= pageW * 2) {
            pageH = h;
            break;
        }
        if (pageW >= 4096) {
            pageH = h;
            break;
        }
    }

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    cairo_t* cr = cairo_create(page);
    cairo_set_scaled_font(cr, scaled);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) continue;
        // The pen is placed so that the padded box starts at the cell's corner: with x 1 and
        // bearingX -2 the pen goes to 3.
        cairo_glyph_t cg{g.index, g.x - g.bearingX, g.y - g.bearingY};
        cairo_new_path(cr);
        cairo_glyph_path(cr, &cg, 1);
        cairo_set_source_rgb(cr, font.outline.r, font.outline.g, font.outline.b);
        // A stroke is centred on the contour, so twice the outline leaves the full outline
        // outside. The fill must come second, over the same preserved path, to cover the inner
        // half.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, font.colour.r, font.colour.g, font.colour.b);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const std::string pngName = font.name + ".png";
    bool ok =
        cairo_surface_write_to_png(page, (dir + "/" + pngName).c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(page);
    if (!ok) stage::log("fontgen: cannot write %s/%s", dir.c_str(), pngName.c_str());

    // Kerning from the font's kern table, where it has one.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(face)) {
        // FreeType scales kerning to the face's current size, so the size must be set before
        // asking.
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(font.size));
        for (const Glyph& a : glyphs) {
            for (const Glyph& b : glyphs) {
                FT_Vector k;
                if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_DEFAULT, &k) == 0 &&
                    k.x != 0) {
                    // Kerning arrives in 1/64 pixel: -128 becomes -2. Amounts that round to zero
                    // are dropped.
                    const long amount = std::lround(double(k.x) / 64.0);
                    if (amount == 0) continue;
                    kernings.push_back("kerning first=" + std::to_string(a.code) +
                                       " second=" + std::to_string(b.code) +
                                       " amount=" + std::to_string(amount));
                }
            }
        }
    }

    // Skipped after a failed page write, so no new descriptor names a page that was not saved.
    if (ok) {
        std::ostringstream o;
        o << "info face=\"" << face->family_name << "\" size=" << font.size
          << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
             "padding=0,0,0,0 spacing=1,1\n";
        o << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW
          << " scaleH=" << pageH << " pages=1 packed=0\n";
        o << "page id=0 file=\"" << pngName << "\"\n";
        o << "chars count=" << glyphs.size() << "\n";
        for (const Glyph& g : glyphs) {
            o << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.width
              << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
              << " xadvance=" << g.xadvance << " page=0 chnl=0\n";
        }
        o << "kernings count=" << kernings.size() << "\n";
        for (const std::string& k : kernings) o << k << "\n";
        std::ofstream out(dir + "/" + font.name + ".fnt");
        out << o.str();
        if (!out) {
            stage::log("fontgen: cannot write %s/%s.fnt", dir.c_str(), font.name.c_str());
            ok = false;
        }
    }

    cairo_scaled_font_destroy(scaled);
    cairo_font_options_destroy(options);
    return ok;
}

}  // namespace artgen
