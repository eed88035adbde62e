/*
 * Supplies the texture-to-image step of drawing and the affine arithmetic that places nodes in the
 * world. drawTexture fetches the pixels and hands them, with the texture's backend slot, to the
 * virtual drawImage, so a backend need only override the latter.
 */
#include "core/Renderer.h"

#include <algorithm>

#include "core/Texture.h"

namespace stage {

void Renderer::drawTexture(Texture2D& texture, const Rect& source, bool rotated, const Rect& dest,
                           bool flipX, bool flipY, const AffineTransform& world, Color4B color) {
    const ImageData& image = texture.getImage();
    // A file that failed to decode has been logged once already.
    if (image.rgba.empty()) return;
    drawImage(image, texture.rendererSlot(), source, rotated, dest, flipX, flipY, world, color);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // this ∘ o: p -> this(o(p)).
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The other's offset passes through this matrix first: scale 2 after a shift of 5 gives 10.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    if (det == 0) return *this;  // degenerate (a zero scale): nothing sensible to invert
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the offset in the inverted axes: scale 2 with tx 10 gives -5.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme.
    Point p[4] = {apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
                  apply({rect.getMinX(), rect.getMaxY()}), apply({rect.getMaxX(), rect.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace stage
