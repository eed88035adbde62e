#include "core/Scale9Sprite.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Director.h"

namespace stage {

Scale9Sprite::Scale9Sprite() {
    anchorPoint_ = Point(0.5f, 0.5f);
}

Scale9Sprite::~Scale9Sprite() {
    safeRelease(frame_);
}

Scale9Sprite* Scale9Sprite::create() {
    return createWithInit<Scale9Sprite>(&Scale9Sprite::init);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    Texture2D* t = TextureCache::sharedTextureCache()->addImage(file);
    if (!t) return nullptr;
    Size s = t->getContentSize();
    return createWithSpriteFrame(SpriteFrame::createWithTexture(t, Rect(0, 0, s.width, s.height)));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWithSpriteFrame(frame, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite: no sprite frame");
        return nullptr;
    }
    return createWithInit<Scale9Sprite>(&Scale9Sprite::initWithSpriteFrame, frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    SpriteFrame* f = SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!f) return nullptr;
    return createWithSpriteFrame(f, capInsets);
}

bool Scale9Sprite::init() {
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    capInsets_ = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    assignRetained(frame_, frame);
    // A trimmed frame keeps the size it had before trimming: the cut margins
    // are transparent parts of the picture, so caps and layout measure the
    // whole frame.
    originalSize_ = frame->getOriginalSize();
    if (originalSize_.width <= 0 || originalSize_.height <= 0)
        originalSize_ = frame->getRect().size;
    preferredSize_ = originalSize_;
    setContentSize(originalSize_);
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    setContentSize(size);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!frame_ || !frame_->getTexture()) return;
    Texture2D* tex = frame_->getTexture();
    Color4B color{color_.r, color_.g, color_.b, opacity_};
    const Rect& src = frame_->getRectInPixels();
    const float W = contentSize_.width, H = contentSize_.height;
    if (W <= 0 || H <= 0) return;
    const float ow = originalSize_.width, oh = originalSize_.height;
    if (ow <= 0 || oh <= 0) return;
    Rect caps = capInsets_;
    if (caps.size.width <= 0 || caps.size.height <= 0) caps = Rect(ow / 3, oh / 3, ow / 3, oh / 3);
    // Cap sizes in points: left/right columns, top/bottom rows (insets are
    // measured from the untrimmed frame's top-left).
    float left = std::max(0.0f, caps.origin.x), right = std::max(0.0f, ow - caps.getMaxX());
    float top = std::max(0.0f, caps.origin.y), bottom = std::max(0.0f, oh - caps.getMaxY());
    const float srcCols[3] = {left, ow - left - right, right};
    const float srcRows[3] = {top, oh - top - bottom, bottom};  // top to bottom
    float dstLeft = left, dstRight = right, dstTop = top, dstBottom = bottom;
    // Too small for the caps: shrink them proportionally, no centre.
    if (left + right > W) {
        float k = W / (left + right);
        dstLeft *= k;
        dstRight *= k;
    }
    if (top + bottom > H) {
        float k = H / (top + bottom);
        dstTop *= k;
        dstBottom *= k;
    }
    const float dstCols[3] = {dstLeft, W - dstLeft - dstRight, dstRight};
    const float dstRows[3] = {dstTop, H - dstTop - dstBottom, dstBottom};
    // The stored (trimmed) pixels inside the untrimmed frame, in points, y
    // down from its top; the offset is the trimmed rect's centre from the
    // frame's centre, y up.
    const Size stored = frame_->getRect().size;
    if (stored.width <= 0 || stored.height <= 0) return;
    const Point offset = frame_->getOffset();
    const float sx0 = (ow - stored.width) / 2 + offset.x;
    const float sy0 = (oh - stored.height) / 2 - offset.y;
    const float px = src.size.width / stored.width, py = src.size.height / stored.height;
    const bool rotated = frame_->isRotated();
    float cellY = 0;  // frame points, down from the top
    float dy = H;     // node space is y up: the top row is drawn first
    for (int r = 0; r < 3; ++r) {
        dy -= dstRows[r];
        float cellX = 0, dx = 0;
        for (int c = 0; c < 3; ++c) {
            // The part of this cell that has stored pixels.
            const float x0 = std::max(cellX, sx0),
                        x1 = std::min(cellX + srcCols[c], sx0 + stored.width);
            const float y0 = std::max(cellY, sy0),
                        y1 = std::min(cellY + srcRows[r], sy0 + stored.height);
            if (srcCols[c] > 0 && srcRows[r] > 0 && dstCols[c] > 0 && dstRows[r] > 0 && x1 > x0 &&
                y1 > y0) {
                const float kx = dstCols[c] / srcCols[c], ky = dstRows[r] / srcRows[r];
                Rect part((x0 - sx0) * px, (y0 - sy0) * py, (x1 - x0) * px, (y1 - y0) * py);
                Rect dest(dx + (x0 - cellX) * kx, dy + dstRows[r] - (y1 - cellY) * ky,
                          (x1 - x0) * kx, (y1 - y0) * ky);
                renderer.drawTexture(*tex, frameSubSource(src, rotated, part), rotated, dest, false,
                                     false, world, color);
            }
            cellX += srcCols[c];
            dx += dstCols[c];
        }
        cellY += srcRows[r];
    }
}

}  // namespace stage
