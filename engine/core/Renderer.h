#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace stage {

class Texture2D;

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this ∘ other): applies `other` first, then this.
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverted() const;
    Rect applyToRect(const Rect& r) const;  // bounding box of the transformed rect
};

// Decoded image data shared by the texture cache and the drawing backend.
// Pixels are RGBA, 8 bits each, straight (not premultiplied) alpha, rows top
// to bottom.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Bytes the pixels take, and where pixel (x, y) starts; callers check the
    // sides are positive first.
    std::size_t byteCount() const { return std::size_t(width) * std::size_t(height) * 4; }
    std::size_t offset(int x, int y) const {
        return (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
};

// Backend-side cache slot attached to a texture (e.g. a converted surface).
class RendererResource {
public:
    virtual ~RendererResource() = default;
};

// One glyph placed by the label's layout: the FreeType glyph index and its
// pen position in the label's node space (points, y up, baseline).
struct PlacedGlyph {
    std::uint32_t index = 0;
    float x = 0;
    float y = 0;
};

struct TextRun {
    std::string fontPath;  // the real font file the label measured with
    float fontSize = 0;    // points
    std::vector<PlacedGlyph> glyphs;
};

// What a node tree draws through. World space is in design points with y up;
// the backend maps it to pixels (viewport offset, points-to-pixels scale, y
// flipped). The core ships a null implementation; the desktop backend draws
// with cairo.
class Renderer {
public:
    virtual ~Renderer() = default;

    // framePixels: target size; viewport: where the design area lands, in
    // pixels (show-all letterboxing); scale: pixels per design point.
    virtual void beginFrame(const Size& framePixels, const Rect& viewport, float scale) {
        (void)framePixels, (void)viewport, (void)scale;
    }
    virtual void endFrame() {}

    // Draws the sub-rectangle `source` of `image` (in image pixels; `rotated`:
    // stored 90° clockwise in an atlas) onto `dest` in node space, then through
    // `world` to world space. `color` tints (multiplies) and its alpha is the
    // opacity. `cache` is the texture's backend slot (may be filled lazily).
    virtual void drawImage(const ImageData& image, RendererResource** cache, const Rect& source,
                           bool rotated, const Rect& dest, bool flipX, bool flipY,
                           const AffineTransform& world, Color4B color) {
        (void)image, (void)cache, (void)source, (void)rotated, (void)dest, (void)flipX, (void)flipY,
            (void)world, (void)color;
    }
    // Draws part of a texture as drawImage does; nodes draw through this. A
    // texture's pixels are asked for here and nowhere else, so a renderer that
    // draws nothing never makes a texture decode its file.
    virtual void drawTexture(Texture2D& texture, const Rect& source, bool rotated, const Rect& dest,
                             bool flipX, bool flipY, const AffineTransform& world, Color4B color);
    virtual void drawRect(const Rect& rect, const AffineTransform& world, Color4B color) {
        (void)rect, (void)world, (void)color;
    }
    virtual void drawText(const TextRun& run, const AffineTransform& world, Color4B color) {
        (void)run, (void)world, (void)color;
    }
    // Scissor in world space; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) { (void)worldRect; }
    virtual void popClip() {}
};

}  // namespace stage
