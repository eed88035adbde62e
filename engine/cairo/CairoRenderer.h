#pragma once

#include <string>

#include "core/Renderer.h"

// cairo's own names, declared ahead so that users need not include cairo.
typedef struct _cairo cairo_t;                  // NOLINT(clang-diagnostic-reserved-identifier)
typedef struct _cairo_surface cairo_surface_t;  // NOLINT(clang-diagnostic-reserved-identifier)

namespace stage {

// Draws into an ARGB32 cairo image surface the size of the frame.
//
// Coordinates: world space is design points, y up. The viewport is where the
// design area lands in the frame, in pixels with the origin at the top-left
// (as the director reports it), so a world point (x, y) lands on pixel
// (viewport.x + x * scale, viewport.y + viewport.height - y * scale).
//
// Images: `source` is the frame rectangle as an atlas lists it: its origin is
// the top-left pixel of the stored region and its size is the unrotated size.
// A rotated frame occupies source.height x source.width pixels of the image,
// turned 90 degrees clockwise.
class CairoRenderer : public Renderer {
public:
    CairoRenderer();
    ~CairoRenderer() override;
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // Colour the whole frame starts with (letterbox bars included). Opaque
    // black by default; a transparent colour makes captures with alpha.
    void setClearColor(Color4B color) { clearColor_ = color; }
    Color4B getClearColor() const { return clearColor_; }

    // Drawing stays inside the viewport, as a GL viewport clips: nothing of
    // the scene spills into the letterbox bars. Off for off-screen captures
    // whose viewport only places the picture.
    void setClipToViewport(bool clip) { clipToViewport_ = clip; }

    void beginFrame(const Size& framePixels, const Rect& viewport, float scale) override;
    void endFrame() override;
    void drawImage(const ImageData& image, RendererResource** cache, const Rect& source,
                   bool rotated, const Rect& dest, bool flipX, bool flipY,
                   const AffineTransform& world, Color4B color) override;
    void drawRect(const Rect& rect, const AffineTransform& world, Color4B color) override;
    void drawText(const TextRun& run, const AffineTransform& world, Color4B color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    int width() const { return width_; }
    int height() const { return height_; }
    int clipDepth() const { return clipDepth_; }
    // The last frame drawn, as straight-alpha RGBA rows top to bottom.
    ImageData image() const;
    // Premultiplied BGRA words (cairo's ARGB32), for handing frames to a window.
    const unsigned char* pixels() const;
    int stride() const;
    bool savePNG(const std::string& path) const;

private:
    // False when the transform squashes everything (nothing to draw).
    bool setWorldMatrix(const AffineTransform& world);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Rect viewport_;
    float scale_ = 1;
    int clipDepth_ = 0;
    bool inFrame_ = false;
    Color4B clearColor_{0, 0, 0, 255};
    bool clipToViewport_ = true;
};

// PNG files through cairo. Both log and answer false / an empty image on failure.
bool savePNG(const ImageData& image, const std::string& path);
ImageData loadPNG(const std::string& path);

}  // namespace stage
