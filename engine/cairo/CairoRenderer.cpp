/*
 * Draws images, rectangles and text into an in-memory cairo surface between beginFrame and
 * endFrame; drawing calls outside a frame do nothing. Each draw saves the cairo state, maps the
 * node's y-up points to y-down pixels through setWorldMatrix, paints and restores, so no draw
 * disturbs the next. Image regions are converted to cairo's premultiplied format once and kept in
 * the caller's cache slot, while font faces are shared by the whole process. The surface outlives
 * the frame, so its pixels can be copied, borrowed or saved as PNG afterwards.
 */
#include "cairo/CairoRenderer.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>

#include "base/Log.h"

namespace stage {

namespace {

// Largest surface cairo's image backend accepts.
constexpr int kMaxSurfaceSide = 32767;

bool finite(float v) {
    return std::isfinite(v);
}
// Accepts an empty rectangle; drawImage, which divides by the source size, rejects zero sizes
// itself.
bool validRect(const Rect& r) {
    return finite(r.origin.x) && finite(r.origin.y) && finite(r.size.width) &&
           finite(r.size.height) && r.size.width >= 0 && r.size.height >= 0;
}
bool validTransform(const AffineTransform& t) {
    return finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) && finite(t.ty);
}

// Packs a pixel the way cairo's ARGB32 stores it: a native 32-bit word with alpha on top and
// colours already multiplied by alpha.
std::uint32_t premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Most texels are opaque or clear; the sums below give the same for them.
    if (a == 255) return 0xff000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    if (a == 0) return 0;
    // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. A result
    // never exceeds `a`, as premultiplied colour requires.
    auto mul = [a](std::uint8_t c) -> std::uint32_t { return (std::uint32_t(c) * a + 127) / 255; };
    return (std::uint32_t(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// The regions of one texture that were drawn, each converted to its own
// premultiplied surface (tinted when drawn with a colour), so that filtering
// at a frame's edge repeats the edge instead of bleeding in its neighbours.
class CairoImageResource : public RendererResource {
public:
    // Remembers the image size so that drawImage can tell when the cached regions belong to an
    // image of another size.
    CairoImageResource(int w, int h) : width(w), height(h) {}
    ~CairoImageResource() override { clear(); }
    void clear() {
        for (auto& entry : regions) cairo_surface_destroy(entry.second);
        regions.clear();
    }

    // x, y, w, h, then the tint as 0xRRGGBB with bit 24 set for turned regions.
    using Key = std::tuple<int, int, int, int, std::uint32_t>;
    int width;
    int height;
    // Owns one reference to each surface, given back by clear.
    std::map<Key, cairo_surface_t*> regions;
};

// Frames times tints one texture keeps before starting over.
constexpr std::size_t kMaxRegionsPerImage = 1024;

// The region (x, y, w, h) of `image`, premultiplied and multiplied channel by
// channel by `tint`. A region stored turned clockwise (`unturn`) is turned
// back, so that drawing it needs no rotation.
cairo_surface_t* surfaceFromRegion(const ImageData& image, int x, int y, int w, int h, Color4B tint,
                                   bool unturn = false) {
    // Cairo reports failure through the surface's status and not with a null pointer, so even a
    // failed surface has to be destroyed.
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, unturn ? h : w, unturn ? w : h);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    // Needed before writing pixels directly; the matching mark_dirty at the end tells cairo that
    // they changed.
    cairo_surface_flush(out);
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    // The tint's alpha is not used here. drawImage applies it while painting.
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* s = image.rgba.data() + image.offset(x, y + row);
        for (int col = 0; col < w; ++col, s += 4) {
            std::uint32_t p;
            if (tinted) {
                // Tinting comes before premultiplying, on straight colours: 200 tinted by 128
                // becomes 200 * 128 / 255 = 100.
                p = premultiplied(std::uint8_t(s[0] * tint.r / 255),
                                  std::uint8_t(s[1] * tint.g / 255),
                                  std::uint8_t(s[2] * tint.b / 255), s[3]);
            } else {
                p = premultiplied(s[0], s[1], s[2], s[3]);
            }
            // Turned back: image column col becomes row w - 1 - col, image row becomes column.
            const int outX = unturn ? row : col, outY = unturn ? w - 1 - col : row;
            reinterpret_cast<std::uint32_t*>(dst + std::size_t(outY) * std::size_t(stride))[outX] =
                p;
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// The caller owns the returned surface, which is null if it could not be created.
cairo_surface_t* surfaceFromImage(const ImageData& image) {
    return surfaceFromRegion(image, 0, 0, image.width, image.height, Color4B());
}

// Straight-alpha RGBA copy of an ARGB32 surface.
ImageData imageFromSurface(cairo_surface_t* surface) {
    ImageData out;
    cairo_surface_flush(surface);
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    out.rgba.resize(out.byteCount());
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* dst = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        auto* row =
            reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < out.width; ++x, dst += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Opaque and clear pixels (nearly all of a screen) need no division.
            if (a == 255 || a == 0) {
                dst[0] = a ? std::uint8_t(p >> 16) : 0;
                dst[1] = a ? std::uint8_t(p >> 8) : 0;
                dst[2] = a ? std::uint8_t(p) : 0;
                dst[3] = std::uint8_t(a);
                continue;
            }
            auto un = [a](std::uint32_t c) -> std::uint8_t {
                // Divides by alpha with rounding: (100 * 255 + 64) / 128 = 199. The cap at 255
                // covers a colour stored larger than its alpha, which would otherwise wrap when
                // narrowed to 8 bits.
                return a == 0 ? 0
                              : std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            dst[0] = un((p >> 16) & 0xff);
            dst[1] = un((p >> 8) & 0xff);
            dst[2] = un(p & 0xff);
            dst[3] = std::uint8_t(a);
        }
    }
    return out;
}

// Font faces by file, shared by every renderer of the process. FreeType faces
// must outlive cairo's own caches of scaled fonts, so neither the library nor
// the faces are ever closed; a file that failed to open maps to null and is
// not retried.
struct FontCache {
    FT_Library library = nullptr;
    bool libraryFailed = false;
    std::map<std::string, cairo_font_face_t*> faces;
};

FontCache& fontCache() {
    static FontCache* cache = new FontCache;
    return *cache;
}

// Returns a pointer the cache keeps owning, or null if the font cannot be used. Callers must not
// destroy it.
cairo_font_face_t* fontFace(const std::string& path) {
    FontCache& cache = fontCache();
    auto found = cache.faces.find(path);
    if (found != cache.faces.end()) return found->second;
    cairo_font_face_t* face = nullptr;
    // Starts FreeType on first use. A failure is remembered, so later fonts fail without trying
    // again.
    if (!cache.library && !cache.libraryFailed && FT_Init_FreeType(&cache.library) != 0) {
        cache.libraryFailed = true;
        stage::log("CairoRenderer: FreeType failed to start");
    }
    FT_Face ftFace = nullptr;
    if (cache.library && FT_New_Face(cache.library, path.c_str(), 0, &ftFace) == 0) {
        // The cairo face refers to `ftFace` without taking it over, so `ftFace` is closed only on
        // the failure path below.
        face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            FT_Done_Face(ftFace);
            face = nullptr;
        }
    }
    if (!face) stage::log("CairoRenderer: cannot open font %s", path.c_str());
    // Null is stored as well, so a bad path is logged once and not on each text drawn with it.
    cache.faces[path] = face;
    return face;
}

}  // namespace

CairoRenderer::CairoRenderer() = default;

CairoRenderer::~CairoRenderer() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// Prepares the surface, clears it and sets the mapping for the frame. Bad input falls back to
// usable values instead of failing, so a frame is always opened; one still open is closed first.
void CairoRenderer::beginFrame(const Size& framePixels, const Rect& viewport, float scale) {
    if (inFrame_) endFrame();
    int w = finite(framePixels.width) ? int(std::lround(framePixels.width)) : 0;
    int h = finite(framePixels.height) ? int(std::lround(framePixels.height)) : 0;
    if (w < 1 || h < 1 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) {
        stage::log("CairoRenderer: bad frame size %g x %g, drawing 1 x 1", framePixels.width,
                   framePixels.height);
        w = h = 1;
    }
    // Checked after the size so that the fallback viewport covers the corrected width and height.
    if (!validRect(viewport) || !finite(scale) || scale <= 0) {
        stage::log("CairoRenderer: bad viewport or scale, using the whole frame at scale 1");
        viewport_ = Rect(0, 0, float(w), float(h));
        scale_ = 1;
    } else {
        viewport_ = viewport;
        scale_ = scale;
    }
    // The surface is reused while the size stays the same. The drawing context is made anew for
    // each frame, which drops any clip, matrix or saved state left from the last one.
    if (!surface_ || w != width_ || h != height_) {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        width_ = w;
        height_ = h;
    } else {
        cairo_destroy(cr_);
    }
    cr_ = cairo_create(surface_);
    // SOURCE replaces the old pixels. With OVER, a translucent clear colour would blend with the
    // previous frame.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, clearColor_.r / 255.0, clearColor_.g / 255.0, clearColor_.b / 255.0,
                          clearColor_.a / 255.0);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    // Set after the clear, so the area outside the viewport still gets the clear colour. No matrix
    // is set yet, so the viewport is taken in pixels from the top left.
    if (clipToViewport_) {
        cairo_rectangle(cr_, viewport_.origin.x, viewport_.origin.y, viewport_.size.width,
                        viewport_.size.height);
        cairo_clip(cr_);
    }
    clipDepth_ = 0;
    inFrame_ = true;
}

// Closes clips left open while inFrame_ is still true, because popClip does nothing outside a
// frame.
void CairoRenderer::endFrame() {
    if (!inFrame_) return;
    if (clipDepth_ > 0) {
        stage::log("CairoRenderer: %d clip(s) left open at the end of the frame", clipDepth_);
        while (clipDepth_ > 0) popClip();
    }
    cairo_surface_flush(surface_);
    inFrame_ = false;
}

// Replaces the current matrix instead of adding to it, so callers save the state first and apply
// further transforms after. On false the matrix is untouched and the caller must draw nothing.
bool CairoRenderer::setWorldMatrix(const AffineTransform& world) {
    // Points (y up) to pixels (y down), after the node's own transform.
    cairo_matrix_t toPixels;
    cairo_matrix_init(&toPixels, scale_, 0, 0, -scale_, viewport_.origin.x, viewport_.getMaxY());
    cairo_matrix_t node;
    cairo_matrix_init(&node, world.a, world.b, world.c, world.d, world.tx, world.ty);
    cairo_matrix_t full;
    // Applies `node` first, then `toPixels`. With scale 2 and a viewport at the origin whose top
    // is at 200, world point (10, 30) lands on pixel (20, 200 - 60 = 140).
    cairo_matrix_multiply(&full, &node, &toPixels);
    // A node scaled to nothing (a dialog popping in from scale 0) draws
    // nothing; handing cairo that matrix would break the rest of the frame.
    const double det = full.xx * full.yy - full.xy * full.yx;
    // The determinant is the factor by which areas grow: a scale of 0.00001 on both axes gives
    // 1e-10 and is skipped.
    if (!std::isfinite(det) || std::abs(det) < 1e-9) return false;
    cairo_set_matrix(cr_, &full);
    return true;
}

// Draws the part `source` of the image into `dest`, in the node's coordinates. With `rotated`,
// `source` gives the frame's upright size, while the frame lies in the image turned clockwise with
// its sides swapped.
void CairoRenderer::drawImage(const ImageData& image, RendererResource** cache, const Rect& source,
                              bool rotated, const Rect& dest, bool flipX, bool flipY,
                              const AffineTransform& world, Color4B color) {
    if (!inFrame_ || color.a == 0) return;
    // The pixel buffer must cover the whole image, since the region copy reads it without further
    // checks.
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSurfaceSide ||
        image.height > kMaxSurfaceSide || image.rgba.size() < image.byteCount()) {
        stage::log("CairoRenderer: image data of %d x %d is incomplete, not drawn", image.width,
                   image.height);
        return;
    }
    if (!validRect(source) || !validRect(dest) || !validTransform(world) ||
        source.size.width == 0 || source.size.height == 0 || dest.size.width == 0 ||
        dest.size.height == 0) {
        return;
    }

    CairoImageResource* resource = nullptr;
    // A resource stored in the slot belongs to the slot's owner. `owned` belongs to this call, so
    // each later exit has to delete it.
    CairoImageResource* owned = nullptr;  // when there is no usable cache slot
    if (cache && *cache) {
        // Gives null if the slot holds some other kind of resource. That one is left in place and
        // a temporary resource serves this draw.
        resource = dynamic_cast<CairoImageResource*>(*cache);
        if (resource && (resource->width != image.width || resource->height != image.height)) {
            // The texture was reloaded with other pixels: convert again.
            delete *cache;
            *cache = nullptr;
            resource = nullptr;
        }
    }
    if (!resource) {
        resource = new CairoImageResource(image.width, image.height);
        if (cache && !*cache) {
            *cache = resource;
        } else {
            owned = resource;
        }
    }

    const double sw = source.size.width, sh = source.size.height;
    // Footprint of the frame in the image.
    const double fw = rotated ? sh : sw, fh = rotated ? sw : sh;
    // Whole pixels of the footprint that lie inside the image.
    const int x0 = std::max(0, int(std::floor(source.origin.x)));
    const int y0 = std::max(0, int(std::floor(source.origin.y)));
    // Rounding outwards keeps partly covered pixels: an origin of 10.25 with width 20 uses columns
    // 10 up to, but not including, 31.
    const int x1 = std::min(image.width, int(std::ceil(source.origin.x + fw)));
    const int y1 = std::min(image.height, int(std::ceil(source.origin.y + fh)));
    // The source lies wholly outside the image.
    if (x1 <= x0 || y1 <= y0) {
        delete owned;
        return;
    }
    // Alpha is left out of the key, so fading an image in or out reuses one converted surface,
    // while each new tint colour needs its own.
    const std::uint32_t rgb = (std::uint32_t(color.r) << 16) | (std::uint32_t(color.g) << 8) |
                              color.b | (rotated ? 1u << 24 : 0u);
    const CairoImageResource::Key key{x0, y0, x1 - x0, y1 - y0, rgb};
    auto found = resource->regions.find(key);
    if (found == resource->regions.end()) {
        // Bounds the memory an image with a changing tint can take. Regions still in use are
        // simply converted again when next drawn.
        if (resource->regions.size() >= kMaxRegionsPerImage) resource->clear();
        cairo_surface_t* region =
            surfaceFromRegion(image, x0, y0, x1 - x0, y1 - y0, color, rotated);
        if (!region) {
            stage::log("CairoRenderer: cannot convert a region of %d x %d", x1 - x0, y1 - y0);
            delete owned;
            return;
        }
        found = resource->regions.emplace(key, region).first;
    }
    cairo_surface_t* pixels = found->second;
    // Where the frame starts within the region: 0.25 for an origin of 10.25, or negative if the
    // source starts left of or above the image.
    const double originX = source.origin.x - float(x0), originY = source.origin.y - float(y0);

    cairo_save(cr_);
    if (!setWorldMatrix(world)) {
        cairo_restore(cr_);
        delete owned;
        return;
    }
    // Frame space: (u, v) over [0, sw] x [0, sh], v down from the frame's top.
    const double kx = dest.size.width / sw, ky = dest.size.height / sh;
    cairo_matrix_t frameToNode;
    // Stretches the frame over `dest` and turns v to point down. A flip starts from the opposite
    // edge and runs backwards: with `dest` from 0 to 100 and kx 2, u = 10 lands at x = 20, or at
    // 80 with flipX.
    cairo_matrix_init(&frameToNode, flipX ? -kx : kx, 0, 0, flipY ? ky : -ky,
                      flipX ? dest.getMaxX() : dest.getMinX(),
                      flipY ? dest.getMinY() : dest.getMaxY());
    cairo_transform(cr_, &frameToNode);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    // Cairo's pattern matrix goes from drawing space to image space, the reverse of the drawing
    // matrix, so it takes frame units to region pixels. For a rotated source with x0 10, x1 31,
    // origin 10.25 and fw 20, v is shifted by 21 - 0.25 - 20 = 0.75, the gap between the region's
    // right edge and the frame's.
    cairo_matrix_t frameToImage;
    if (rotated) {
        // The region was turned back: frame u runs along the image's rows, and
        // the frame's top edge is the footprint's right edge.
        cairo_matrix_init(&frameToImage, 1, 0, 0, 1, originY, (x1 - x0) - originX - fw);
    } else {
        cairo_matrix_init(&frameToImage, 1, 0, 0, 1, originX, originY);
    }
    cairo_pattern_set_matrix(pattern, &frameToImage);
    // Plain bilinear sampling, as a GL texture without mipmaps samples.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    // Repeats the edge pixels outwards. Cairo's default treats everything outside the surface as
    // clear, which would fade the frame's borders when filtered.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Cairo ties the pattern to the matrix in force at this call, so it must come after the
    // transform to frame space.
    cairo_set_source(cr_, pattern);
    // Only the part of the frame that lies inside the image is drawn.
    const double sx = source.origin.x, sy = source.origin.y;
    // The covered part in frame units. A source starting at x = -5 with width 20 has x0 = 0 and x1
    // = 15, so u runs from 5 to 20 and the missing quarter stays undrawn.
    double u0, u1, v0, v1;
    if (rotated) {
        u0 = y0 - sy, u1 = y1 - sy;
        v0 = sx + fw - x1, v1 = sx + fw - x0;
    } else {
        u0 = x0 - sx, u1 = x1 - sx;
        v0 = y0 - sy, v1 = y1 - sy;
    }
    // Outward rounding may have gone past the frame: columns 10 to 31 for an origin of 10.25 give
    // u from -0.25 to 20.75, cut back to 0 and 20.
    u0 = std::max(0.0, u0), v0 = std::max(0.0, v0);
    u1 = std::min(sw, u1), v1 = std::min(sh, v1);
    cairo_rectangle(cr_, u0, v0, u1 - u0, v1 - v0);
    if (color.a == 255) {
        cairo_fill(cr_);
    } else {
        // A fill takes no opacity for a surface pattern, so the area becomes a clip and is painted
        // with alpha. The restore below removes that clip.
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, color.a / 255.0);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr_);
    delete owned;
}

// Fills a rectangle given in the node's coordinates. The colour is straight alpha; cairo
// premultiplies it.
void CairoRenderer::drawRect(const Rect& rect, const AffineTransform& world, Color4B color) {
    if (!inFrame_ || color.a == 0 || !validRect(rect) || !validTransform(world)) return;
    cairo_save(cr_);
    if (!setWorldMatrix(world)) {
        cairo_restore(cr_);
        return;
    }
    cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Draws glyphs already placed by the caller, in the node's coordinates. A run whose font cannot be
// opened draws nothing.
void CairoRenderer::drawText(const TextRun& run, const AffineTransform& world, Color4B color) {
    if (!inFrame_ || color.a == 0 || run.glyphs.empty() || !validTransform(world)) return;
    if (!finite(run.fontSize) || run.fontSize <= 0) return;
    cairo_font_face_t* face = fontFace(run.fontPath);
    if (!face) return;
    cairo_save(cr_);
    if (!setWorldMatrix(world)) {
        cairo_restore(cr_);
        return;
    }
    // Glyphs are laid out y up; cairo draws them y down.
    cairo_scale(cr_, 1, -1);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, run.fontSize);
    cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(run.glyphs.size());
    for (const PlacedGlyph& g : run.glyphs) {
        // A glyph with a broken position is left out and the rest of the run is still drawn.
        if (!finite(g.x) || !finite(g.y)) continue;
        // The y-down scale above keeps the letters upright, so y is negated to cancel it for
        // positions: a glyph at y = 10 is passed as -10 and lands at 10 again.
        glyphs.push_back(cairo_glyph_t{g.index, g.x, -double(g.y)});
    }
    cairo_show_glyphs(cr_, glyphs.data(), int(glyphs.size()));
    cairo_restore(cr_);
}

// Each call needs a matching popClip, because the saved cairo state is what holds the clip. Nested
// clips intersect, so an inner one can only narrow the visible area.
void CairoRenderer::pushClip(const Rect& worldRect) {
    if (!inFrame_) return;
    cairo_save(cr_);
    ++clipDepth_;
    // A scissor works in whole pixels: round the edges to the pixel grid.
    cairo_identity_matrix(cr_);
    Rect r = validRect(worldRect) ? worldRect : Rect();
    // With scale 1.5 and the viewport at 0, an edge at 3 falls on 4.5 and rounds to 5. Clips that
    // share an edge round it to the same pixel, leaving neither gap nor overlap.
    const double x0 = std::round(viewport_.origin.x + r.getMinX() * scale_);
    const double x1 = std::round(viewport_.origin.x + r.getMaxX() * scale_);
    // World y points up, so the rectangle's upper edge gives the smaller pixel row.
    const double y0 = std::round(viewport_.getMaxY() - r.getMaxY() * scale_);
    const double y1 = std::round(viewport_.getMaxY() - r.getMinY() * scale_);
    cairo_rectangle(cr_, x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
    cairo_clip(cr_);
}

void CairoRenderer::popClip() {
    if (!inFrame_) return;
    // A restore without a matching save would put the cairo context into a lasting error state and
    // stop all further drawing in the frame.
    if (clipDepth_ == 0) {
        stage::log("CairoRenderer: popClip without a clip, ignored");
        return;
    }
    --clipDepth_;
    cairo_restore(cr_);
}

// Returns a straight-alpha copy that stays valid whatever is drawn next, or an empty image before
// the first frame.
ImageData CairoRenderer::image() const {
    if (!surface_) return ImageData();
    return imageFromSurface(surface_);
}

// Lends the surface's own premultiplied rows, stride() bytes apart, without copying. The pointer
// dies with the surface, which beginFrame replaces when the frame size changes.
const unsigned char* CairoRenderer::pixels() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int CairoRenderer::stride() const {
    return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

// Writes the surface as it stands, so a call in mid-frame saves what has been drawn so far.
bool CairoRenderer::savePNG(const std::string& path) const {
    if (!surface_) {
        stage::log("CairoRenderer: nothing drawn yet, %s not written", path.c_str());
        return false;
    }
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        stage::log("CairoRenderer: cannot write %s: %s", path.c_str(),
                   cairo_status_to_string(status));
        return false;
    }
    return true;
}

bool savePNG(const ImageData& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSurfaceSide ||
        image.height > kMaxSurfaceSide || image.rgba.size() < image.byteCount()) {
        stage::log("savePNG: image data of %d x %d is incomplete, %s not written", image.width,
                   image.height, path.c_str());
        return false;
    }
    cairo_surface_t* surface = surfaceFromImage(image);
    if (!surface) return false;
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // Destroyed before the status is looked at, so success and failure both free it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        stage::log("savePNG: cannot write %s: %s", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

// Returns straight-alpha pixels, or an empty image when the file cannot be read.
ImageData loadPNG(const std::string& path) {
    ImageData out;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        stage::log("loadPNG: cannot read %s: %s", path.c_str(),
                   cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return out;
    }
    // Redraw into ARGB32 whatever format the file decoded to.
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // A PNG without transparency may decode to a format whose top byte is undefined, which
    // imageFromSurface would read as alpha. Redrawing makes such pixels properly opaque.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    // Copies colour and alpha as they are instead of blending them with the new surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    out = imageFromSurface(argb);
    cairo_surface_destroy(argb);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace stage
