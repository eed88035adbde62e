/*
 * Shows a sprite in part, by percentage, and clips node subtrees to a rectangle. The timer holds a
 * reference to its sprite but draws the texture itself: draw asks visibleRect for the shown area
 * in node space, maps that back to texture pixels and passes both to the renderer. Colour and
 * opacity are read from the sprite, so the setters forward them there. The clipping node wraps the
 * ordinary visit in a push and pop of its region.
 */
#include "core/ProgressTimer.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Director.h"

namespace stage {

namespace {
float clamp01(float v) {
    return std::max(0.0f, std::min(1.0f, v));
}
}  // namespace

// A null sprite is refused here, yet setSprite accepts one later, so the drawing code still checks
// for it.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return nullptr;
    }
    return createWithInit<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

ProgressTimer::~ProgressTimer() {
    safeRelease(sprite_);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    anchorPoint_ = Point(0.5f, 0.5f);
    percentage_ = 0;
    type_ = ProgressTimerType::Radial;
    midpoint_ = Point(0.5f, 0.5f);
    barChangeRate_ = Point(1, 1);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The reference taken here is the one the destructor releases.
    assignRetained(sprite_, sprite);
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::max(0.0f, std::min(100.0f, percentage));
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    midpoint_ = Point(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    barChangeRate_ = Point(clamp01(rate.x), clamp01(rate.y));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    // Needed because draw tints with the sprite's colour, not this node's.
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

Rect ProgressTimer::visibleRect() const {
    if (!sprite_) return Rect();
    Rect full = sprite_->getDrawRect();
    if (type_ != ProgressTimerType::Bar) {
        return percentage_ > 0 ? full : Rect();
    }
    float alpha = percentage_ / 100.0f;
    if (reverse_) alpha = 1 - alpha;  // a reversed bar empties from the midpoint side
    // Along each changing axis the shown fraction grows with the percentage,
    // spreading from the midpoint and staying inside the sprite.
    float fx = (1 - barChangeRate_.x) + alpha * barChangeRate_.x;
    // An axis with rate 0 stays at fraction 1, its full extent; rate 0.5 runs from half to full.
    float fy = (1 - barChangeRate_.y) + alpha * barChangeRate_.y;
    float minX = midpoint_.x - fx / 2, maxX = midpoint_.x + fx / 2;
    float minY = midpoint_.y - fy / 2, maxY = midpoint_.y + fy / 2;
    // A span that sticks out is shifted, not cut, so its length still matches the percentage. With
    // midpoint x 0, rate 1 and 25 percent, -0.125..0.125 becomes 0..0.25.
    if (minX < 0) {
        maxX -= minX;
        minX = 0;
    }
    if (maxX > 1) {
        minX -= maxX - 1;
        maxX = 1;
    }
    if (minY < 0) {
        maxY -= minY;
        minY = 0;
    }
    if (maxY > 1) {
        minY -= maxY - 1;
        maxY = 1;
    }
    minX = clamp01(minX);
    minY = clamp01(minY);
    return Rect(full.origin.x + minX * full.size.width, full.origin.y + minY * full.size.height,
                (maxX - minX) * full.size.width, (maxY - minY) * full.size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect shown = visibleRect();
    // Also keeps the divisions below from dividing by a zero-sized sprite.
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    Texture2D* tex = sprite_->getTexture();
    Rect full = sprite_->getDrawRect();
    const Rect& tr = sprite_->getTextureRect();
    const float csf = Director::sharedDirector()->getContentScaleFactor();
    // Map the shown part of the node back into texture pixels (y down).
    float u0 = (shown.getMinX() - full.getMinX()) / full.size.width;
    float u1 = (shown.getMaxX() - full.getMinX()) / full.size.width;
    // Node y runs up and texture y down, so the top edge gives v0: showing the bottom quarter
    // yields v0 = 0.75 and v1 = 1.
    float v0 = 1 - (shown.getMaxY() - full.getMinY()) / full.size.height;
    float v1 = 1 - (shown.getMinY() - full.getMinY()) / full.size.height;
    const bool rotated = sprite_->isTextureRectRotated();
    // The texture rect is in points; the scale factor turns it into the pixels drawTexture
    // expects.
    const Rect whole(tr.origin.x * csf, tr.origin.y * csf, tr.size.width * csf,
                     tr.size.height * csf);
    // Measured from the corner of the whole frame, not of the texture.
    const Rect part(u0 * whole.size.width, v0 * whole.size.height, (u1 - u0) * whole.size.width,
                    (v1 - v0) * whole.size.height);
    const Rect source = frameSubSource(whole, rotated, part);
    Color4B color{sprite_->getColor().r, sprite_->getColor().g, sprite_->getColor().b,
                  sprite_->getOpacity()};
    renderer.drawTexture(*tex, source, rotated, shown, sprite_->isFlipX(), sprite_->isFlipY(),
                         world, color);
}

// --- clipping ---

ClippingRectNode* ClippingRectNode::create() {
    return createWithInit<ClippingRectNode>(&ClippingRectNode::init);
}

ClippingRectNode* ClippingRectNode::create(const Rect& clip) {
    ClippingRectNode* n = create();
    if (n) n->setClippingRegion(clip);
    return n;
}

void ClippingRectNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_) return;
    if (!enabled_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The clip is in node space and needs this node's own transform, while Node::visit still takes
    // the parent's, as in the unclipped branch. Under rotation the clip becomes the bounding box
    // of the turned rectangle.
    AffineTransform world = parentTransform.concat(nodeToParentTransform());
    renderer.pushClip(world.applyToRect(clip_));
    Node::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace stage
