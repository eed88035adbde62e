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
    Rect caps = capInsets_;
    if (caps.size.width <= 0 || caps.size.height <= 0) caps = Rect(ow / 3, oh / 3, ow / 3, oh / 3);
    // Cap sizes in points: left/right columns, top/bottom rows (insets are
    // measured from the frame's top-left).
    float left = std::max(0.0f, caps.origin.x), right = std::max(0.0f, ow - caps.getMaxX());
    float top = std::max(0.0f, caps.origin.y), bottom = std::max(0.0f, oh - caps.getMaxY());
    float srcCols[3] = {left, ow - left - right, right};
    float srcRows[3] = {top, oh - top - bottom, bottom};  // top to bottom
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
    float dstCols[3] = {dstLeft, W - dstLeft - dstRight, dstRight};
    float dstRows[3] = {dstTop, H - dstTop - dstBottom, dstBottom};
    const float px = src.size.width / ow, py = src.size.height / oh;  // pixels per point
    const bool rotated = frame_->isRotated();
    float v = 0;   // frame pixels, down from the top
    float dy = H;  // node space is y up: the top row is drawn first
    for (int r = 0; r < 3; ++r) {
        float u = 0, dx = 0;
        dy -= dstRows[r];
        for (int c = 0; c < 3; ++c) {
            if (srcCols[c] > 0 && srcRows[r] > 0 && dstCols[c] > 0 && dstRows[r] > 0) {
                Rect part(u, v, srcCols[c] * px, srcRows[r] * py);
                renderer.drawImage(
                    tex->getImage(), tex->rendererSlot(), frameSubSource(src, rotated, part),
                    rotated, Rect(dx, dy, dstCols[c], dstRows[r]), false, false, world, color);
            }
            u += srcCols[c] * px;
            dx += dstCols[c];
        }
        v += srcRows[r] * py;
    }
}

}  // namespace stage
