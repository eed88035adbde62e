#pragma once

#include "core/Sprite.h"

namespace stage {

// A nine-patch: corners keep their size, edges and centre stretch to the
// content size. Anchor (0.5, 0.5). The preferred size starts as the frame's
// original size.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    // None (logged) when the frame is missing.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    ~Scale9Sprite() override;

    bool init() override;
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_; }

    const Size& getOriginalSize() const { return originalSize_; }
    virtual void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    // In points, relative to the frame's rect; zero = the middle third.
    virtual void setCapInsets(const Rect& insets);
    Rect getCapInsets() const { return capInsets_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

public:
    Scale9Sprite();

protected:
    SpriteFrame* frame_ = nullptr;
    Size originalSize_;
    Size preferredSize_;
    Rect capInsets_;
};

}  // namespace stage
