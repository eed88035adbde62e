#pragma once

#include <string>

#include "core/Scale9Sprite.h"

// A symmetric nine-patch drawn whole from its left half: this node is the
// left half, its child the same frame flipped beside it. setPosition(p)
// centres the whole picture on p (the node itself lands at p.x - w / 2).
// Resizing (setPreferredSize, setContentSize) resizes both halves.
class ReflectionScaleSprite : public stage::Scale9Sprite {
public:
    // None (logged) when the frame is missing.
    static ReflectionScaleSprite* createWithSpriteFrameName(const std::string& name);
    static ReflectionScaleSprite* spriteWithSpriteFrameName(const std::string& name) {
        return createWithSpriteFrameName(name);
    }
    ~ReflectionScaleSprite() override;
    virtual bool initWithSpriteFrameName(const std::string& name);

    void setPosition(const stage::Point& position) override;
    using Scale9Sprite::setPosition;
    void setContentSize(const stage::Size& size) override;
    void setColor(const stage::Color3B& color) override;
    // Both halves.
    void setOpacity(std::uint8_t opacity) override;

    bool getIsLoaded() const { return isLoaded_; }
    void setIsLoaded(bool loaded) { isLoaded_ = loaded; }
    // The half's width.
    float getSpriteWidth() const { return spriteWidth_; }
    void setSpriteWidth(float width) { spriteWidth_ = width; }
    stage::Scale9Sprite* getRightImage() const { return rightImage_; }
    void setRightImage(stage::Scale9Sprite* image);

private:
    bool isLoaded_ = false;
    float spriteWidth_ = 0;
    stage::Scale9Sprite* rightImage_ = nullptr;  // retained, and a child
};
