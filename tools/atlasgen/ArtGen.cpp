/*
 * Turns a JSON manifest into placeholder game art: sprite sheets as PNG plus plist, loose images
 * and particle effects. parseManifest checks the text into plain definitions, logging and skipping
 * bad entries, so the drawing code can count on known styles, positive sizes and plain names.
 * drawFrame renders one definition with cairo into a new surface that the caller must destroy.
 * writeSheet runs it over a sheet's frames, trims them, has packFrames place them, and copies them
 * into one atlas whose layout plistForSheet describes. The font faces cached by captionFace are
 * the one piece of state shared between drawings.
 */
#include "ArtGen.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/Log.h"

namespace artgen {

namespace {

using nlohmann::json;

// Takes seven characters starting with '#', and leaves `out` untouched when it returns false.
// Channels become 0 to 1, as cairo wants them: "#ff8000" gives r = 1, g = 128/255 (about 0.5) and
// b = 0. A missing colour reaches this as an empty string from the callers' value() defaults and
// is refused by the length test.
bool parseColour(const std::string& text, Rgb& out) {
    unsigned v = 0;
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%6x", &v) != 1) {
        return false;
    }
    out.r = ((v >> 16) & 0xff) / 255.0;
    out.g = ((v >> 8) & 0xff) / 255.0;
    out.b = (v & 0xff) / 255.0;
    return true;
}

// Every name here has a matching branch in drawFrame. A new style needs both: without the entry
// parseFrame drops the frame, and without the branch the frame would come out as a bare caption on
// a transparent surface.
const char* kStyles[] = {"backdrop", "panel", "half",     "tile",   "halftile",   "block",
                         "value",    "icon",  "coin",     "button", "halfbutton", "rays",
                         "mascot",   "arrow", "bubble",   "cover",  "frame",      "bar",
                         "badge",    "lock",  "halfframe"};

bool knownStyle(const std::string& s) {
    for (const char* k : kStyles) {
        if (s == k) return true;
    }
    return false;
}

// [name, width, height, style, colour, caption]; the caption may be a
// per-language object, resolved with `language` ("en" as the fallback).
bool parseFrame(const json& j, const std::string& where, const std::string& language,
                FrameDef& out) {
    // The array and size tests come first because the indexed tests after them rely on six
    // elements being there. The caption, j[5], is not checked here: it may be a string or an
    // object, and anything else ends up as an empty caption.
    if (!j.is_array() || j.size() != 6 || !j[0].is_string() || !j[1].is_number() ||
        !j[2].is_number() || !j[3].is_string() || !j[4].is_string()) {
        stage::log(
            "artgen: %s: a frame is [name, width, height, style, colour, caption], "
            "skipped: %s",
            where.c_str(), j.dump().substr(0, 80).c_str());
        return false;
    }
    // The fields are filled in as the checks go on, so after a false return `out` may be half
    // written. Callers pass a fresh FrameDef and drop it on failure.
    out.name = j[0].get<std::string>();
    out.width = j[1].get<float>();
    out.height = j[2].get<float>();
    out.style = j[3].get<std::string>();
    // Sizes are in unscaled units and must lie above 0 and up to 2048. The range is written as a
    // negated "good" condition, so a value that compares false to everything would be refused too.
    if (out.name.empty() || !(out.width > 0 && out.width <= 2048) ||
        !(out.height > 0 && out.height <= 2048)) {
        stage::log("artgen: %s: frame \"%s\" has no name or a bad size, skipped", where.c_str(),
                   out.name.c_str());
        return false;
    }
    if (!knownStyle(out.style)) {
        stage::log("artgen: %s: frame \"%s\" has an unknown style \"%s\", skipped", where.c_str(),
                   out.name.c_str(), out.style.c_str());
        return false;
    }
    if (!parseColour(j[4].get<std::string>(), out.colour)) {
        stage::log("artgen: %s: frame \"%s\" has a bad colour, skipped", where.c_str(),
                   out.name.c_str());
        return false;
    }
    const json& caption = j[5];
    if (caption.is_string()) {
        out.caption = caption.get<std::string>();
    } else if (caption.is_object()) {
        // The requested language wins if it holds a string, otherwise "en" is tried, otherwise the
        // caption is empty. With {"en": "Play", "de": "Los"}, "de" gives "Los" and "fr" gives
        // "Play".
        auto found = caption.find(language);
        if (found == caption.end() || !found->is_string()) found = caption.find("en");
        out.caption =
            (found != caption.end() && found->is_string()) ? found->get<std::string>() : "";
    } else {
        out.caption.clear();
    }
    return true;
}

// Builds one sheet for one language; `name` is already the final file name without its extension.
// Explicit frames are added before the animation, so when both produce the same name the explicit
// one is kept.
SheetDef parseSheet(const json& j, const std::string& name, const std::string& language) {
    SheetDef sheet;
    sheet.name = name;
    sheet.sameAtAllScales = j.value("sameAtAllScales", false);
    sheet.trim = j.value("trim", true);
    std::map<std::string, bool> seen;
    auto add = [&](FrameDef f) {
        // Looking up an unseen name inserts it as false, so the test is also right the first time.
        // Names have to be unique because they become the keys of the frames dictionary in the
        // plist.
        if (seen[f.name]) {
            stage::log("artgen: %s: frame \"%s\" listed twice, the first one kept", name.c_str(),
                       f.name.c_str());
            return;
        }
        seen[f.name] = true;
        sheet.frames.push_back(std::move(f));
    };
    if (j.contains("frames") && j["frames"].is_array()) {
        for (const json& f : j["frames"]) {
            FrameDef frame;
            if (parseFrame(f, name, language, frame)) add(frame);
        }
    }
    if (j.contains("animation")) {
        const json& a = j["animation"];
        Rgb colour;
        // The order of these tests matters: value() throws on anything but an object, and the
        // const a["size"] lookups need the key to exist. A missing key yields a null json, which
        // fails its type test instead.
        if (!a.is_object() || !a.value("prefix", json()).is_string() ||
            !a.value("count", json()).is_number_integer() || !a.value("size", json()).is_array() ||
            a["size"].size() != 2 || !a["size"][0].is_number() || !a["size"][1].is_number() ||
            !parseColour(a.value("colour", std::string()), colour)) {
            stage::log("artgen: %s: animation needs prefix, count, size and colour, skipped",
                       name.c_str());
        } else {
            // Clamped to 99 so that the numbers stay two digits wide. A count of 0 or less adds no
            // frames.
            const int count = std::clamp(a["count"].get<int>(), 0, 99);
            for (int k = 1; k <= count; ++k) {
                FrameDef f;
                char buf[32];
                // Numbers start at 1 and are padded to two digits: with the prefix "run_", k = 7
                // gives "run_07.png" and k = 12 gives "run_12.png".
                std::snprintf(buf, sizeof buf, k < 10 ? "0%d.png" : "%d.png", k);
                f.name = a["prefix"].get<std::string>() + buf;
                f.width = std::clamp(a["size"][0].get<float>(), 1.0f, 1024.0f);
                f.height = std::clamp(a["size"][1].get<float>(), 1.0f, 1024.0f);
                f.style = "mascot";
                f.colour = colour;
                // Steps start at 0 while names start at 1. Any step of 0 or more makes drawFrame
                // treat the mascot as an animation frame and print step + 1 on it, so the number
                // in the picture matches the one in the name.
                f.animationStep = k - 1;
                add(f);
            }
        }
    }
    return sheet;
}

// Puts the language in place of the first "%s", or appends it when there is none: for "de",
// "menu_%s" gives "menu_de" and "menu" also gives "menu_de". Either way the sheets of different
// languages get different file names.
std::string formatName(const std::string& pattern, const std::string& language) {
    const auto at = pattern.find("%s");
    if (at == std::string::npos) return pattern + "_" + language;
    return pattern.substr(0, at) + language + pattern.substr(at + 2);
}

}  // namespace

// Returns false only when the text as a whole is not a JSON object, and `out` is then left as it
// was. Bad entries inside the document are logged and skipped and the result is still true, so a
// true return does not mean that everything listed was accepted.
bool parseManifest(const std::string& text, Manifest& out) {
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // tested on the next line.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        stage::log("artgen: the manifest is not a JSON object");
        return false;
    }
    out = Manifest();
    if (doc.contains("languages") && doc["languages"].is_array()) {
        for (const json& l : doc["languages"]) {
            if (l.is_string() && l.get<std::string>().size() == 2) {
                out.languages.push_back(l.get<std::string>());
            } else {
                stage::log("artgen: language %s is not a two-letter code, skipped",
                           l.dump().c_str());
            }
        }
    }
    // Guarantees at least one language, so a localized sheet yields at least one SheetDef. This
    // has to run before the sheets are read, as their loop goes over this list.
    if (out.languages.empty()) out.languages.push_back("en");
    if (doc.contains("sheets") && doc["sheets"].is_array()) {
        for (const json& s : doc["sheets"]) {
            if (!s.is_object() || !s.value("name", json()).is_string() ||
                s["name"].get<std::string>().empty()) {
                stage::log("artgen: a sheet without a name, skipped");
                continue;
            }
            const std::string name = s["name"].get<std::string>();
            // The name is later joined to the output directory, so a slash or ".." could lead out
            // of it. The test runs on the pattern, before the language is put in.
            if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                stage::log("artgen: sheet name \"%s\" is not a plain file name, skipped",
                           name.c_str());
                continue;
            }
            // A localized sheet is expanded into one SheetDef per language, each parsed again so
            // that the captions resolve to that language. With languages "en" and "de", the sheet
            // "menu_%s" becomes "menu_en" and "menu_de".
            if (s.value("localized", false)) {
                for (const std::string& lang : out.languages) {
                    out.sheets.push_back(parseSheet(s, formatName(name, lang), lang));
                }
            } else {
                out.sheets.push_back(parseSheet(s, name, "en"));
            }
        }
    }
    // Both lists share one format and differ just in where they are stored. Captions here are
    // resolved in "en" whatever languages are listed.
    for (const char* key : {"images", "scaleTwoImages"}) {
        if (!doc.contains(key) || !doc[key].is_array()) continue;
        std::vector<FrameDef>& list =
            std::string(key) == "images" ? out.images : out.scaleTwoImages;
        for (const json& f : doc[key]) {
            FrameDef frame;
            if (!parseFrame(f, key, "en", frame)) continue;
            // Unlike sheet names, image names are used by writeImage as they stand, so they must
            // bring their own extension. Repeated names are not filtered here; a later image of
            // the same name would overwrite the earlier file.
            if (frame.name.find('/') != std::string::npos) {
                stage::log("artgen: image name \"%s\" is not a plain file name, skipped",
                           frame.name.c_str());
                continue;
            }
            list.push_back(frame);
        }
    }
    if (doc.contains("bitmapFonts") && doc["bitmapFonts"].is_array()) {
        for (const json& f : doc["bitmapFonts"]) {
            FontDef font;
            // The two parseColour calls store straight into `font` while checking, so a rejected
            // entry may be partly filled. That does no harm, as `font` is local to this pass of
            // the loop.
            if (!f.is_object() || !f.value("name", json()).is_string() ||
                !f.value("size", json()).is_number_integer() ||
                !parseColour(f.value("colour", std::string()), font.colour) ||
                !parseColour(f.value("outline", std::string()), font.outline)) {
                stage::log("artgen: a bitmap font needs name, size, colour and outline, skipped");
                continue;
            }
            font.name = f["name"].get<std::string>();
            font.size = f["size"].get<int>();
            // The size limits are inclusive: 4 and 256 pass, 3 and 257 are skipped.
            if (font.size < 4 || font.size > 256 || font.name.empty() ||
                font.name.find('/') != std::string::npos) {
                stage::log("artgen: bitmap font \"%s\" has a bad name or size, skipped",
                           font.name.c_str());
                continue;
            }
            out.fonts.push_back(font);
        }
    }
    if (doc.contains("particles") && doc["particles"].is_array()) {
        for (const json& f : doc["particles"]) {
            ParticleDef particle;
            if (!f.is_object() || !f.value("name", json()).is_string() ||
                !f.value("kind", json()).is_string() ||
                !parseColour(f.value("colour", std::string()), particle.colour)) {
                stage::log("artgen: a particle effect needs name, kind and colour, skipped");
                continue;
            }
            particle.name = f["name"].get<std::string>();
            particle.kind = f["kind"].get<std::string>();
            // These four kinds mirror the preset table in writeParticles. A kind accepted here but
            // absent there would be written with the values of "burst".
            if (particle.name.empty() || particle.name.find('/') != std::string::npos ||
                (particle.kind != "burst" && particle.kind != "sparkle" &&
                 particle.kind != "fountain" && particle.kind != "ring")) {
                stage::log("artgen: particle effect \"%s\" has a bad name or kind, skipped",
                           particle.name.c_str());
                continue;
            }
            out.particles.push_back(particle);
        }
    }
    return true;
}

// Reads the whole file into memory before parsing. An unreadable file gives false with `out`
// untouched, just as parseManifest does for text that is not an object.
bool loadManifest(const std::string& path, Manifest& out) {
    std::ifstream in(path);
    if (!in) {
        stage::log("artgen: cannot read %s", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseManifest(text.str(), out);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// Linear blend: t = 0 gives `a`, t = 1 gives `b`. So for a channel of 0.4, lighter by 0.25 gives
// 0.4 + 0.6 * 0.25 = 0.55 and darker by 0.25 gives 0.4 * 0.75 = 0.3; colours in 0 to 1 stay in it
// while t does.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(const Rgb& c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(const Rgb& c, double t) {
    return mix(c, {0, 0, 0}, t);
}
// Perceived brightness with weights that sum to 1, so white gives 1. caption uses it to choose
// between light and dark text.
double luminance(const Rgb& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

void source(cairo_t* cr, const Rgb& c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Rounded rectangle; `left`/`right` choose which side's corners are rounded.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r, bool left = true,
                 bool right = true) {
    // The radius is limited to half the shorter side, so arcs cannot overlap. A caller may pass h
    // / 2 to get a pill, as the "bar" style does.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Starts a separate shape without a line from the current point. drawCover depends on this
    // when it puts a rectangle and a rounded window into one path. The outline then runs clockwise
    // from the top right, since angles grow clockwise with y pointing down.
    cairo_new_sub_path(cr);
    if (right) {
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    } else {
        cairo_line_to(cr, x + w, y);
        cairo_line_to(cr, x + w, y + h);
    }
    if (left) {
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    } else {
        cairo_line_to(cr, x, y + h);
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Sets the source for the next fill or paint and draws nothing itself. The y values are in the
// coordinates in force at the call; outside y0 to y1 the end colours continue.
void verticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // Drops this function's reference. The context holds its own, so the gradient stays usable as
    // the source.
    cairo_pattern_destroy(p);
}

// Opens each font path once and returns the cached face afterwards. A failure is cached too, as a
// null face, so the message is logged once per path and later captions are quietly left out. The
// faces belong to the cache and callers must not destroy them.
cairo_font_face_t* captionFace(const std::string& fontPath) {
    // Faces stay open for the life of the tool: cairo may keep scaled fonts.
    static std::map<std::string, cairo_font_face_t*>* faces =
        new std::map<std::string, cairo_font_face_t*>;
    static FT_Library library = nullptr;
    auto found = faces->find(fontPath);
    if (found != faces->end()) return found->second;
    cairo_font_face_t* face = nullptr;
    FT_Face ft = nullptr;
    // FreeType is initialised by the first call that needs it and kept for later fonts. If that
    // fails, `library` stays null and the next new path tries again.
    if ((library || FT_Init_FreeType(&library) == 0) &&
        FT_New_Face(library, fontPath.c_str(), 0, &ft) == 0) {
        face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    } else {
        stage::log("artgen: cannot open font %s, captions left out", fontPath.c_str());
    }
    (*faces)[fontPath] = face;
    return face;
}

// Caption centred on (cx, cy), shrunk to fit maxW x maxH: light text with a
// dark outline on dark colours, the other way round on light ones.
void caption(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH,
             const Rgb& background, const std::string& fontPath, double alpha = 1) {
    // An empty text returns before the font is looked up, so art without captions does not need a
    // readable font file.
    if (text.empty() || maxW <= 1 || maxH <= 1) return;
    cairo_font_face_t* face = captionFace(fontPath);
    if (!face) return;
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    // Starts at 80% of the box height and shrinks by a tenth until the measured ink fits. Below
    // size 4 it gives up and draws the text as it is, which may then be larger than the box.
    double size = maxH * 0.8;
    cairo_text_extents_t ext;
    for (int i = 0; i < 40; ++i) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
        if ((ext.width <= maxW && ext.height <= maxH) || size < 4) break;
        size *= 0.9;
    }
    // Extents are relative to the text origin, so the bearing is taken off to centre the ink and
    // not the origin. With cx = 100, x_bearing = 2 and width = 40, x is 78 and the ink covers 80
    // to 120. The same holds for y, where the bearing is negative for text above the baseline.
    const double x = cx - ext.x_bearing - ext.width / 2;
    const double y = cy - ext.y_bearing - ext.height / 2;
    const bool darkBg = luminance(background) < 0.6;
    const Rgb fill = darkBg ? Rgb{1, 1, 1} : darker(background, 0.75);
    const Rgb edge = darkBg ? darker(background, 0.6) : lighter(background, 0.6);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    source(cr, edge, alpha);
    cairo_set_line_width(cr, std::max(1.0, size / 10));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes first and keeps the path for the fill, which then covers the inner half of
    // the stroke. In the other order the outline would eat into the letters.
    cairo_stroke_preserve(cr);
    source(cr, fill, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws the body for panels and buttons, whole or as a left half. `glossy` picks a light sheet
// over the upper part; otherwise a thin line under the top edge is drawn.
void drawPanel(cairo_t* cr, double w, double h, const Rgb& c, double s, bool left, bool right,
               bool glossy) {
    const double r = std::min(12 * s, std::min(w, h) * 0.25);
    const double line = std::max(1.0, 1.5 * s);
    // Halves run past their cut edge so the straight side stays crisp.
    const double ext = right ? 0 : line;
    // The path is inset by half a line so that the border stays inside the surface. For a half
    // with w = 40 and line = 2 it runs from x = 1 to x = 41, which puts the right border at 40 to
    // 42, outside the surface, so no line shows at the cut.
    roundedRect(cr, line / 2, line / 2, w - line + ext, h - line, r, left, right);
    verticalGradient(cr, 0, h, lighter(c, 0.18), darker(c, 0.12));
    cairo_fill_preserve(cr);
    source(cr, darker(c, 0.45));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    if (glossy) {
        roundedRect(cr, line * 2, line * 2, w - line * 4 + ext * 3, h * 0.45, r * 0.8, left, right);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
        cairo_fill(cr);
    } else {
        // A thin inner highlight along the top edge.
        cairo_move_to(cr, left ? r : 0, line * 1.8);
        cairo_line_to(cr, right ? w - r : w, line * 1.8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
}

void drawTile(cairo_t* cr, double w, double h, const Rgb& c, double s, bool right) {
    const double r = std::min(4 * s, std::min(w, h) * 0.2);
    // The bevel sets how much of the dark base shows below the face. With h = 40 it is 4: the base
    // covers y 2 to 40 and the face y 0 to 36, leaving a dark edge 4 pixels high at the bottom.
    const double bevel = std::max(1.0, h * 0.1);
    // One extra pixel is enough for a half here, since the shapes are filled without a border
    // stroke.
    const double ext = right ? 0 : 1;
    roundedRect(cr, 0, bevel * 0.5, w + ext, h - bevel * 0.5, r, true, right);
    source(cr, darker(c, 0.35));
    cairo_fill(cr);
    roundedRect(cr, 0, 0, w + ext, h - bevel, r, true, right);
    verticalGradient(cr, 0, h - bevel, lighter(c, 0.25), c);
    cairo_fill(cr);
    roundedRect(cr, bevel * 0.6, bevel * 0.5, w - bevel * 1.2 + ext * 2, (h - bevel) * 0.35,
                r * 0.6, true, right);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
}

void drawBlock(cairo_t* cr, double w, double h, const Rgb& c, double s) {
    // The gradient runs across the width, dark at both sides and light in the middle, which makes
    // the block look round. The dark bands at the top and bottom are two rectangles in one path,
    // filled together.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    const Rgb edge = darker(c, 0.3), mid = lighter(c, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double band = std::max(1.0, 3 * s);
    source(cr, darker(c, 0.5));
    cairo_rectangle(cr, 0, 0, w, band);
    cairo_rectangle(cr, 0, h - band, w, band);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_rectangle(cr, 0, band, w, band * 0.6);
    cairo_fill(cr);
}

void drawRays(cairo_t* cr, double w, double h, const Rgb& c) {
    // R is half the diagonal, so the wedges reach the corners. The fade is already fully
    // transparent at half the shorter side and stays so beyond it, so the straight outer ends of
    // the wedges do not show.
    const double cx = w / 2, cy = h / 2, R = std::hypot(w, h) / 2;
    cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::min(w, h) / 2);
    cairo_pattern_add_color_stop_rgba(fade, 0, c.r, c.g, c.b, 0.95);
    cairo_pattern_add_color_stop_rgba(fade, 1, c.r, c.g, c.b, 0);
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        // Sixteen wedges with gaps as wide as the wedges: each starts 22.5 degrees after the last
        // and is 11.25 degrees wide. Wedge 1, for example, covers 22.5 to 33.75 degrees.
        const double a0 = 2 * M_PI * i / n, a1 = a0 + M_PI / n;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + R * std::cos(a0), cy + R * std::sin(a0));
        cairo_line_to(cr, cx + R * std::cos(a1), cy + R * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

// `step` is the animation step, or negative for a still picture. The movement repeats after 8
// steps because the phase is a sine of 45 degrees per step. At step 2 the phase is 1: the body is
// 0.84 w wide, 0.74 h high and raised by a further 0.04 h. At step 6 it is narrow and tall but
// raised just as much.
void drawMascot(cairo_t* cr, double w, double h, const Rgb& c, double s, int step) {
    // Animation frames bob and squash a little from step to step.
    const double phase = step >= 0 ? std::sin(step * M_PI / 4) : 0;
    const double bw = w * (0.8 + 0.04 * phase), bh = h * (0.78 - 0.04 * phase);
    const double cx = w / 2,
                 cy = h - bh / 2 - h * 0.04 - (step >= 0 ? h * 0.04 * std::abs(phase) : 0);
    // The ellipse is a unit circle under a scale. Restoring before the stroke keeps the path but
    // drops the scale, so the outline has the same width all round and the gradient below is in
    // pixels.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, bw / 2, bh / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    verticalGradient(cr, cy - bh / 2, cy + bh / 2, lighter(c, 0.25), darker(c, 0.15));
    cairo_fill_preserve(cr);
    source(cr, darker(c, 0.5));
    cairo_set_line_width(cr, std::max(1.0, 2 * s));
    cairo_stroke(cr);
    const double eyeR = bw * 0.11, eyeY = cy - bh * 0.12;
    // Runs for side = -1 and +1, one eye each. The pupils are shifted the same way in both eyes,
    // slightly right and down.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * bw * 0.18;
        cairo_arc(cr, ex, eyeY, eyeR, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_arc(cr, ex + eyeR * 0.25, eyeY + eyeR * 0.1, eyeR * 0.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        cairo_fill(cr);
    }
    // With y pointing down, the arc from 27 to 153 degrees is the lower part of the circle, which
    // gives a smile.
    cairo_arc(cr, cx, cy + bh * 0.08, bw * 0.2, M_PI * 0.15, M_PI * 0.85);
    cairo_set_source_rgb(cr, 0.2, 0.08, 0.05);
    cairo_set_line_width(cr, std::max(1.0, 3 * s));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// `dir` is the frame's caption: "left", "up" or "down", and anything else, an empty text included,
// points right. In each case the third point is the tip. The margin m leaves room for the outline,
// and the round joins keep the tip from growing a spike past it.
void drawArrow(cairo_t* cr, double w, double h, const Rgb& c, double s, const std::string& dir) {
    const double m = std::max(1.0, 2 * s);
    double pts[3][2];
    if (dir == "left") {
        double p[3][2] = {{w - m, m}, {w - m, h - m}, {m, h / 2}};
        std::copy(&p[0][0], &p[0][0] + 6, &pts[0][0]);
    } else if (dir == "up") {
        double p[3][2] = {{m, h - m}, {w - m, h - m}, {w / 2, m}};
        std::copy(&p[0][0], &p[0][0] + 6, &pts[0][0]);
    } else if (dir == "down") {
        double p[3][2] = {{m, m}, {w - m, m}, {w / 2, h - m}};
        std::copy(&p[0][0], &p[0][0] + 6, &pts[0][0]);
    } else {
        double p[3][2] = {{m, m}, {m, h - m}, {w - m, h / 2}};
        std::copy(&p[0][0], &p[0][0] + 6, &pts[0][0]);
    }
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    cairo_close_path(cr);
    source(cr, c);
    cairo_fill_preserve(cr);
    source(cr, darker(c, 0.45));
    cairo_set_line_width(cr, m);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void drawBubble(cairo_t* cr, double w, double h, const Rgb& c, double s) {
    // The bottom 18% of the height is kept for the tail: with h = 100 the body ends at y = 82 and
    // the tail tip reaches down to one line width above the edge.
    const double tail = h * 0.18, line = std::max(1.0, 2 * s);
    roundedRect(cr, line, line, w - 2 * line, h - tail - line, std::min(18 * s, h * 0.3));
    cairo_move_to(cr, w * 0.22, h - tail - line * 2);
    cairo_line_to(cr, w * 0.18, h - line);
    cairo_line_to(cr, w * 0.34, h - tail - line * 2);
    cairo_close_path(cr);
    source(cr, c);
    cairo_fill_preserve(cr);
    source(cr, darker(c, 0.4));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void drawCover(cairo_t* cr, double w, double h, const Rgb& c, double s) {
    // A frame around a see-through window, open on the right (a left half).
    const double m = 14 * s, r = 14 * s;
    // With the even-odd rule, the area inside both the rectangle and the rounded window counts as
    // outside, which cuts the hole. The window runs past the right edge by r, so that side stays
    // open. At s = 1 the frame is 14 pixels wide on the left and 28 at the top and bottom.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, w, h);
    roundedRect(cr, m, m * 2, w - m + r, h - m * 4, r, true, false);
    verticalGradient(cr, 0, h, lighter(c, 0.2), darker(c, 0.2));
    cairo_fill(cr);
    // The rule belongs to the context, so it is put back for later drawing. The window path is
    // built again because the fill used it up, and this time without the outer rectangle, so just
    // the window gets a rim.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, m, m * 2, w - m + r, h - m * 4, r, true, false);
    source(cr, lighter(c, 0.5));
    cairo_set_line_width(cr, std::max(1.0, 2 * s));
    cairo_stroke(cr);
}

// `right` false: the left half of a symmetric frame, open at its cut edge.
void drawFrameOutline(cairo_t* cr, double w, double h, const Rgb& c, double s, bool right = true) {
    const double line = std::max(2.0, 4 * s), r = std::min(10 * s, std::min(w, h) * 0.2);
    const double ext = right ? 0 : line * 2;
    // Two strokes along one path: a wide faint one as a glow, then a solid one on top. With line =
    // 4 the path lies 2 pixels in, the solid line covers 0 to 4 and the glow reaches to 6. A half
    // extends the path by two lines so that the glow at the cut also falls outside the surface.
    roundedRect(cr, line / 2, line / 2, w - line + ext, h - line, r, true, right);
    source(cr, c, 0.35);
    cairo_set_line_width(cr, line * 2);
    cairo_stroke_preserve(cr);
    source(cr, c);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void drawCoin(cairo_t* cr, double w, double h, const Rgb& c, double s, const std::string& font) {
    // Keeps the rim inside the surface. The letter is fixed and has to fit a box of r by r; the
    // frame's own caption is not used for coins.
    const double r = std::min(w, h) / 2 - std::max(0.5, 0.5 * s);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    verticalGradient(cr, 0, h, lighter(c, 0.3), darker(c, 0.2));
    cairo_fill_preserve(cr);
    source(cr, darker(c, 0.45));
    cairo_set_line_width(cr, std::max(1.0, 1.2 * s));
    cairo_stroke(cr);
    cairo_arc(cr, w / 2, h / 2, r * 0.7, 0, 2 * M_PI);
    source(cr, darker(c, 0.3));
    cairo_set_line_width(cr, std::max(0.5, 0.8 * s));
    cairo_stroke(cr);
    caption(cr, "C", w / 2, h / 2, r, r, c, font);
}

void drawLock(cairo_t* cr, double w, double h, const Rgb& c, double s) {
    const double line = std::max(1.0, 2 * s);
    // The shackle is the upper half of a circle centred on the top edge of the body, so its ends
    // meet the body, which is drawn afterwards.
    cairo_arc(cr, w / 2, h * 0.42, w * 0.28, M_PI, 2 * M_PI);
    source(cr, darker(c, 0.2));
    cairo_set_line_width(cr, line * 1.4);
    cairo_stroke(cr);
    roundedRect(cr, line, h * 0.42, w - 2 * line, h * 0.58 - line, 2 * s);
    source(cr, c);
    cairo_fill(cr);
}

// A triangle filling the top right half of the frame; the bottom left half stays transparent.
void drawBadge(cairo_t* cr, double w, double h, const Rgb& c) {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    verticalGradient(cr, 0, h, lighter(c, 0.2), darker(c, 0.2));
    cairo_fill(cr);
}

void drawBackdrop(cairo_t* cr, double w, double h, const Rgb& c, double s) {
    // Paints the whole surface, so a backdrop is opaque throughout and trimming takes nothing off
    // it.
    verticalGradient(cr, 0, h, lighter(c, 0.2), darker(c, 0.35));
    cairo_paint(cr);
    // Faint diagonal stripes, so scrolling and scaling show.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.04);
    const double step = 24 * s;
    // Each stripe moves right by h while rising by h, a 45 degree slant. Starting at -h is what
    // covers the top left corner. Stripes are one step wide and two steps apart: 24 and 48 pixels
    // at scale 1.
    for (double x = -h; x < w; x += step * 2) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h, 0);
        cairo_line_to(cr, x + h + step, 0);
        cairo_line_to(cr, x + step, h);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

}  // namespace

// Renders one frame at `scale` on a transparent surface, which the caller must destroy. The
// context is not scaled: w and h are whole pixels, while `s` is handed on for line widths and
// radii.
cairo_surface_t* drawFrame(const FrameDef& f, double scale, const std::string& fontPath) {
    // Rounded to the nearest pixel, with at least 1, so that tiny frames at small scales still get
    // a valid surface: 10.3 at scale 2 gives 21 pixels, and 0.2 at scale 1 gives 1.
    const int pw = std::max(1, int(std::lround(f.width * scale)));
    const int ph = std::max(1, int(std::lround(f.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    const double w = pw, h = ph, s = scale;
    const Rgb& c = f.colour;
    // Stays true for styles that use the common centred caption at the end. Branches clear it when
    // they place their own text, use the caption for something else or have none.
    bool captioned = true;
    double capW = w * 0.85, capH = h * 0.55;
    if (f.style == "backdrop") {
        drawBackdrop(cr, w, h, c, s);
        caption(cr, f.caption, w / 2, h / 2, w * 0.7, h * 0.1, c, fontPath, 0.5);
        captioned = false;
    } else if (f.style == "panel") {
        drawPanel(cr, w, h, c, s, true, true, false);
        capH = std::min(h * 0.5, 28 * s);
    } else if (f.style == "half") {
        drawPanel(cr, w, h, c, s, true, false, false);
        captioned = false;
    } else if (f.style == "button") {
        drawPanel(cr, w, h, c, s, true, true, true);
    } else if (f.style == "halfbutton") {
        drawPanel(cr, w, h, c, s, true, false, true);
        captioned = false;
    } else if (f.style == "tile") {
        drawTile(cr, w, h, c, s, true);
    } else if (f.style == "halftile") {
        drawTile(cr, w, h, c, s, false);
        captioned = false;
    } else if (f.style == "block") {
        drawBlock(cr, w, h, c, s);
    } else if (f.style == "value") {
        captioned = false;
        // No body is drawn, just the text. The fixed dark colour stands for the background the
        // text will lie on; its luminance is about 0.12, so caption picks white with a dark
        // outline, whatever colour the frame has.
        caption(cr, f.caption, w / 2, h / 2, w * 0.95, h * 0.8, Rgb{0.1, 0.12, 0.2}, fontPath);
    } else if (f.style == "icon") {
        const double r = std::min(w, h) / 2 - std::max(1.0, s);
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        verticalGradient(cr, 0, h, lighter(c, 0.25), darker(c, 0.15));
        cairo_fill_preserve(cr);
        source(cr, darker(c, 0.45));
        cairo_set_line_width(cr, std::max(1.0, 1.5 * s));
        cairo_stroke(cr);
        // A box of 1.5 r by 1.1 r has its corners about 0.93 r from the centre, so the caption
        // stays inside the disc.
        capW = r * 1.5;
        capH = r * 1.1;
    } else if (f.style == "coin") {
        drawCoin(cr, w, h, c, s, fontPath);
        captioned = false;
    } else if (f.style == "rays") {
        drawRays(cr, w, h, c);
    } else if (f.style == "mascot") {
        drawMascot(cr, w, h, c, s, f.animationStep);
        capH = h * 0.15;
        if (f.animationStep >= 0) {
            captioned = false;
            // Animation frames show their number in the top right corner in place of a caption, so
            // that successive frames can be told apart.
            caption(cr, std::to_string(f.animationStep + 1), w * 0.85, h * 0.12, w * 0.25, h * 0.14,
                    c, fontPath);
        } else {
            captioned = false;
            caption(cr, f.caption, w * 0.85, h * 0.12, w * 0.25, h * 0.16, c, fontPath);
        }
    } else if (f.style == "arrow") {
        drawArrow(cr, w, h, c, s, f.caption);
        captioned = false;
    } else if (f.style == "bubble") {
        drawBubble(cr, w, h, c, s);
    } else if (f.style == "cover") {
        drawCover(cr, w, h, c, s);
        captioned = false;
    } else if (f.style == "frame") {
        drawFrameOutline(cr, w, h, c, s);
    } else if (f.style == "halfframe") {
        drawFrameOutline(cr, w, h, c, s, false);
        captioned = false;
    } else if (f.style == "bar") {
        roundedRect(cr, 0, 0, w, h, h / 2);
        verticalGradient(cr, 0, h, lighter(c, 0.3), darker(c, 0.1));
        cairo_fill(cr);
        captioned = false;
    } else if (f.style == "badge") {
        drawBadge(cr, w, h, c);
        captioned = false;
    } else if (f.style == "lock") {
        drawLock(cr, w, h, c, s);
        captioned = false;
    }
    if (captioned) caption(cr, f.caption, w / 2, h / 2, capW, capH, c, fontPath);
    cairo_destroy(cr);
    // Completes pending drawing before anyone reads the pixels directly, as trimBox does.
    cairo_surface_flush(surface);
    return surface;
}

// ---------------------------------------------------------------------------
// Packing and writing

bool packFrames(std::vector<PackedFrame>& frames, int maxSide, int& width, int& height) {
    // Places the frames on shelves and picks the power-of-two size with the least area. On success
    // x, y and the size are set; on false they are left alone, though `rotated` has been set
    // already. The padding goes to the right of and below each frame, so neighbours do not touch.
    const int pad = 2;
    // Integer arithmetic: 40 x 61 is turned, since 61 > 60, while 40 x 60 and 39 x 100 stay
    // upright.
    for (PackedFrame& f : frames) {
        // Tall frames lie down: shelves of similar heights waste less. Narrow
        // ones stay upright (small button halves stay nine-patch friendly).
        f.rotated = f.height > f.width * 3 / 2 && f.width >= 40;
    }
    // Sorts pointers and leaves `frames` in place: writeSheet matches frames to surfaces by index.
    // The stable sort keeps frames of equal height in list order, so the same input gives the same
    // layout.
    std::vector<PackedFrame*> order;
    order.reserve(frames.size());
    for (PackedFrame& f : frames) order.push_back(&f);
    // Size of the frame as it lies in the atlas. The width and height in PackedFrame stay those of
    // the upright frame.
    auto footW = [](const PackedFrame* f) { return f->rotated ? f->height : f->width; };
    auto footH = [](const PackedFrame* f) { return f->rotated ? f->width : f->height; };
    std::stable_sort(order.begin(), order.end(), [&](const PackedFrame* a, const PackedFrame* b) {
        return footH(a) > footH(b);
    });
    int widest = 1;
    for (const PackedFrame* f : order) widest = std::max(widest, footW(f) + pad);
    long bestArea = -1;
    int bestW = 0, bestH = 0;
    std::vector<std::pair<int, int>> bestPos;
    for (int w = 64; w <= maxSide; w *= 2) {
        // Narrower atlases could not hold the widest frame. Skipping them also means that a frame
        // at the start of a shelf fits, so the wrap below cannot leave an empty shelf behind.
        if (w < widest) continue;
        std::vector<std::pair<int, int>> pos;
        int x = 0, y = 0, shelf = 0;
        for (const PackedFrame* f : order) {
            const int fw = footW(f) + pad, fh = footH(f) + pad;
            // Three frames of 30 x 20 take 32 x 22 each with padding. At w = 64 two fit side by
            // side and the third goes to (0, 22); the used height of 44 is rounded up to 64.
            if (x + fw > w) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            pos.emplace_back(x, y);
            x += fw;
            shelf = std::max(shelf, fh);
        }
        // The height is the next power of two at or above the used height. A sheet without frames
        // gets the smallest atlas tried, 64 x 1.
        int h = 1;
        while (h < y + shelf) h *= 2;
        if (h > maxSide) continue;
        const long area = long(w) * h;
        // On equal areas the squarer atlas wins. For the three 30 x 20 frames both 64 x 64 and 128
        // x 32 have area 4096, and 64 x 64 is kept, as its sides differ by 0 and not 96.
        if (bestArea < 0 || area < bestArea ||
            (area == bestArea && std::abs(w - h) < std::abs(bestW - bestH))) {
            bestArea = area;
            bestW = w;
            bestH = h;
            bestPos = pos;
        }
    }
    if (bestArea < 0) return false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->x = bestPos[i].first;
        order[i]->y = bestPos[i].second;
    }
    width = bestW;
    height = bestH;
    return true;
}

namespace {

// The smallest rect holding every pixel with some alpha (the whole frame when
// it is all transparent).
void trimBox(cairo_surface_t* s, int& x0, int& y0, int& x1, int& y1) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Starts with an inverted box that the first visible pixel replaces. x1 and y1 are exclusive,
    // so the width is x1 - x0. If no pixel is found the box is still inverted at the end and the
    // whole frame is used, which avoids an empty size.
    x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < w; ++x) {
            // In ARGB32 a pixel is one 32-bit value with alpha in the top byte. Rows are stepped
            // by the stride in bytes, which may be more than four times the width.
            if (row[x] >> 24) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
        }
    }
    if (x1 <= x0 || y1 <= y0) x0 = 0, y0 = 0, x1 = w, y1 = h;
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

// Covers the characters that need care in element text. Quotes may stay as they are, since names
// and file names are not written into attributes.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

}  // namespace

// Writes the layout that packFrames produced, so it must run after it. Width and height are those
// of the upright frame even when `rotated` is true; a reader has to swap them to find the region
// in the texture.
std::string plistForSheet(const PackedSheet& sheet, const std::string& textureName) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PackedFrame& f : sheet.frames) {
        // Offset: the trimmed rect's centre from the frame's centre, y up.
        const double ox = f.trimX + f.width / 2.0 - f.sourceWidth / 2.0;
        // For a 100 x 60 frame trimmed to 70 x 50 at (10, 0), the offset is {10 + 35 - 50, 30 -
        // 25} = {-5, 5}: the kept part lies left of and above the centre. Odd differences give
        // halves, hence the doubles.
        const double oy = f.sourceHeight / 2.0 - (f.trimY + f.height / 2.0);
        char offset[64];
        std::snprintf(offset, sizeof offset, "{%g,%g}", ox, oy);
        o << "        <key>" << xmlEscape(f.name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>"
          << rectText(f.x, f.y, f.width, f.height) << "</string>\n"
          << "            <key>offset</key>\n            <string>" << offset << "</string>\n"
          << "            <key>rotated</key>\n            <" << (f.rotated ? "true" : "false")
          << "/>\n"
          << "            <key>sourceColorRect</key>\n            <string>"
          << rectText(f.trimX, f.trimY, f.width, f.height) << "</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.sourceWidth << ","
          << f.sourceHeight << "}</string>\n        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(textureName)
      << "</string>\n"
      << "        <key>size</key>\n        <string>{" << sheet.width << "," << sheet.height
      << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(textureName)
      << "</string>\n    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

// Draws, trims, packs and writes one sheet as a PNG and a plist of the same base name in `dir`.
// `packedOut` may be null and is filled only on success.
bool writeSheet(const SheetDef& sheet, double scale, const std::string& dir,
                const std::string& fontPath, PackedSheet* packedOut) {
    // Sheets marked sameAtAllScales are drawn at scale 1 whatever scale is asked for, so their
    // pixel size does not change.
    const double drawScale = sheet.sameAtAllScales ? 1 : scale;
    std::vector<cairo_surface_t*> surfaces;
    PackedSheet packed;
    for (const FrameDef& f : sheet.frames) {
        cairo_surface_t* s = drawFrame(f, drawScale, fontPath);
        int x0, y0, x1, y1;
        if (sheet.trim) {
            trimBox(s, x0, y0, x1, y1);
        } else {
            x0 = y0 = 0;
            x1 = cairo_image_surface_get_width(s);
            y1 = cairo_image_surface_get_height(s);
        }
        PackedFrame p;
        p.name = f.name;
        // The untrimmed size is kept next to the trimmed one, so that the plist can say where the
        // trimmed part sat in the full frame.
        p.sourceWidth = cairo_image_surface_get_width(s);
        p.sourceHeight = cairo_image_surface_get_height(s);
        p.trimX = x0, p.trimY = y0, p.width = x1 - x0, p.height = y1 - y0;
        packed.frames.push_back(p);
        surfaces.push_back(s);
    }
    bool ok = packFrames(packed.frames, 4096, packed.width, packed.height);
    if (!ok) stage::log("artgen: %s does not fit in 4096 x 4096", sheet.name.c_str());
    if (ok) {
        cairo_surface_t* atlas =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width, packed.height);
        cairo_t* cr = cairo_create(atlas);
        // Copies pixels together with their alpha instead of blending them over the atlas. The
        // clip below keeps each copy within its own frame.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (std::size_t i = 0; i < surfaces.size(); ++i) {
            const PackedFrame& p = packed.frames[i];
            // The clip can only shrink within one state, so each frame needs its own save and
            // restore; without them the second frame would be clipped by the first.
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            if (p.rotated) {
                // Turned clockwise: the frame's top-left goes to the region's top-right.
                cairo_translate(cr, p.height, 0);
                // A point (x, y) of the frame lands at (height - y, x) in its region. A 40 x 100
                // frame placed at (200, 0) fills x 200 to 300 and y 0 to 40, with its top left
                // corner at (300, 0). The shift must come before the turn, or it would go along
                // the turned axis.
                cairo_rotate(cr, M_PI / 2);
            }
            cairo_rectangle(cr, 0, 0, p.width, p.height);
            cairo_clip(cr);
            // Shifted by the trim so that the first kept pixel falls on the corner of the region.
            // Nearest filtering keeps the pixels as drawn, with no smoothing from the transform.
            cairo_set_source_surface(cr, surfaces[i], -p.trimX, -p.trimY);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        const std::string png = dir + "/" + sheet.name + ".png";
        if (cairo_surface_write_to_png(atlas, png.c_str()) != CAIRO_STATUS_SUCCESS) {
            stage::log("artgen: cannot write %s", png.c_str());
            ok = false;
        }
        cairo_surface_destroy(atlas);
        // The plist is written only once the PNG is on disk, so a failed texture does not get a
        // new plist beside it.
        if (ok) {
            const std::string plist = dir + "/" + sheet.name + ".plist";
            std::ofstream out(plist);
            out << plistForSheet(packed, sheet.name + ".png");
            if (!out) {
                stage::log("artgen: cannot write %s", plist.c_str());
                ok = false;
            }
        }
    }
    // Reached on success and failure alike; the surfaces from drawFrame belong to this function.
    for (cairo_surface_t* s : surfaces) cairo_surface_destroy(s);
    if (ok && packedOut) *packedOut = packed;
    return ok;
}

// Writes one shared spark texture and a plist per effect. With no effects nothing is written, the
// texture included. A file that fails makes the result false, but the remaining ones are still
// tried.
bool writeParticles(const std::vector<ParticleDef>& particles, double scale,
                    const std::string& dir) {
    if (particles.empty()) return true;
    bool ok = true;
    {
        // The texture is the one thing here that depends on the scale; the plist values are the
        // same for every scale.
        const int side = int(std::lround(32 * scale));
        cairo_surface_t* spark = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(spark);
        cairo_pattern_t* glow = cairo_pattern_create_radial(side / 2.0, side / 2.0, 0, side / 2.0,
                                                            side / 2.0, side / 2.0);
        // White that stays strong up to about a third of the radius and fades to nothing at the
        // rim, so the square corners are transparent. The effect's colour is given in its plist,
        // not in this texture.
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        cairo_destroy(cr);
        const std::string path = dir + "/particle_spark.png";
        if (cairo_surface_write_to_png(spark, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            stage::log("artgen: cannot write %s", path.c_str());
            ok = false;
        }
        cairo_surface_destroy(spark);
    }
    // The table below is filled by position, so its rows must follow the field order here exactly.
    // A field added in the middle shifts everything after it.
    struct Preset {
        const char* kind;
        double duration, maxParticles, rate, life, lifeVar, speed, speedVar, angle, angleVar;
        double gravityY, posVarX, posVarY, startSize, startSizeVar, finishSize;
        int emitterType;
        double maxRadius, rotatePerSecond;
    };
    // The limits match the emission: "burst" emits 400 * 0.1 = 40, "fountain" 75 * 2 = 150 and
    // "ring" 200 * 0.3 = 60, each equal to its maxParticles. For "sparkle", 20 per second with a
    // longest life of 1.5 gives 30. Changing a rate or a life calls for another look at the limit.
    // "ring" is the row with emitterType 1, a radius and a rotation in place of speed and gravity.
    static const Preset presets[] = {
        {"burst", 0.1, 40, 400, 0.6, 0.2, 150, 50, 90, 180, -200, 4, 4, 16, 6, 4, 0, 0, 0},
        {"sparkle", -1, 30, 20, 1.0, 0.5, 10, 5, 90, 180, 0, 120, 150, 10, 4, 2, 0, 0, 0},
        {"fountain", 2, 150, 75, 2.5, 0.5, 260, 60, 90, 25, -300, 160, 0, 12, 4, 8, 0, 0, 0},
        {"ring", 0.3, 60, 200, 0.8, 0.2, 0, 0, 90, 180, 0, 0, 0, 14, 4, 2, 1, 120, 90},
    };
    for (const ParticleDef& p : particles) {
        const Preset* preset = &presets[0];
        for (const Preset& candidate : presets) {
            if (p.kind == candidate.kind) preset = &candidate;
        }
        // The map sorts by key, so the entries come out in the same order on every run. Start and
        // finish share the effect's colour, and alpha goes from 1 to 0, so particles fade out
        // without changing their base colour.
        std::map<std::string, double> values = {
            {"duration", preset->duration},
            {"maxParticles", preset->maxParticles},
            {"emissionRate", preset->rate},
            {"particleLifespan", preset->life},
            {"particleLifespanVariance", preset->lifeVar},
            {"speed", preset->speed},
            {"speedVariance", preset->speedVar},
            {"angle", preset->angle},
            {"angleVariance", preset->angleVar},
            {"gravityx", 0},
            {"gravityy", preset->gravityY},
            {"sourcePositionx", 0},
            {"sourcePositiony", 0},
            {"sourcePositionVariancex", preset->posVarX},
            {"sourcePositionVariancey", preset->posVarY},
            {"startParticleSize", preset->startSize},
            {"startParticleSizeVariance", preset->startSizeVar},
            {"finishParticleSize", preset->finishSize},
            {"finishParticleSizeVariance", 0},
            {"emitterType", preset->emitterType},
            {"maxRadius", preset->maxRadius},
            {"maxRadiusVariance", 0},
            {"minRadius", 0},
            {"rotatePerSecond", preset->rotatePerSecond},
            {"rotatePerSecondVariance", 0},
            {"radialAcceleration", 0},
            {"radialAccelVariance", 0},
            {"tangentialAcceleration", 0},
            {"tangentialAccelVariance", 0},
            {"rotationStart", 0},
            {"rotationStartVariance", 0},
            {"rotationEnd", 0},
            {"rotationEndVariance", 0},
            {"startColorRed", p.colour.r},
            {"startColorGreen", p.colour.g},
            {"startColorBlue", p.colour.b},
            {"startColorAlpha", 1},
            {"startColorVarianceRed", 0.1},
            {"startColorVarianceGreen", 0.1},
            {"startColorVarianceBlue", 0.1},
            {"startColorVarianceAlpha", 0},
            {"finishColorRed", p.colour.r},
            {"finishColorGreen", p.colour.g},
            {"finishColorBlue", p.colour.b},
            {"finishColorAlpha", 0},
            {"finishColorVarianceRed", 0},
            {"finishColorVarianceGreen", 0},
            {"finishColorVarianceBlue", 0},
            {"finishColorVarianceAlpha", 0},
        };
        std::ostringstream o;
        o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n";
        char number[64];
        for (const auto& v : values) {
            std::snprintf(number, sizeof number, "%g", v.second);
            o << "    <key>" << v.first << "</key>\n    <real>" << number << "</real>\n";
        }
        // Must stay the name under which the spark texture was written above, or the effects will
        // point to a file that is not there.
        o << "    <key>textureFileName</key>\n    <string>particle_spark.png</string>\n"
             "</dict>\n</plist>\n";
        const std::string path = dir + "/" + p.name + ".plist";
        std::ofstream out(path);
        out << o.str();
        if (!out) {
            stage::log("artgen: cannot write %s", path.c_str());
            ok = false;
        }
    }
    return ok;
}

// Draws one loose image and writes it untrimmed, so the file has the full scaled size of the
// frame. The name is used as it is, with no extension added.
bool writeImage(const FrameDef& image, double scale, const std::string& dir,
                const std::string& fontPath) {
    cairo_surface_t* s = drawFrame(image, scale, fontPath);
    const std::string path = dir + "/" + image.name;
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) stage::log("artgen: cannot write %s", path.c_str());
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace artgen
