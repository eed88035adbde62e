#pragma once

#include "core/Sprite.h"

namespace stage {

enum class ProgressTimerType { Radial, Bar };

// Shows part of a sprite by percentage. For bars, the midpoint is where the
// bar grows from and the change rate which axes change (1, 0 = horizontal).
// Anchor (0.5, 0.5); content size = the sprite's.
class ProgressTimer : public Node {
public:
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }
    // Clamped to [0, 100].
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

    // The shown part of the sprite in its node space (bars).
    Rect visibleRect() const;
    void draw(Renderer& renderer, const AffineTransform& world) override;

public:
    ProgressTimer() = default;

protected:
    Sprite* sprite_ = nullptr;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    Point midpoint_{0.5f, 0.5f};
    Point barChangeRate_{1, 1};
    bool reverse_ = false;
};

// Clips its children (and itself) to a rectangle in its node space.
class ClippingRectNode : public Node {
public:
    static ClippingRectNode* create();
    static ClippingRectNode* create(const Rect& clip);
    bool init() override { return Node::init(); }
    void setClippingRegion(const Rect& clip) { clip_ = clip; }
    const Rect& getClippingRegion() const { return clip_; }
    void setClippingEnabled(bool on) { enabled_ = on; }
    bool isClippingEnabled() const { return enabled_; }
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

public:
    ClippingRectNode() = default;

protected:
    Rect clip_;
    bool enabled_ = true;
};

}  // namespace stage
