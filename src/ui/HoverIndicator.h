#pragma once

#include "core/Node.h"

enum HoverDirections { kHoverHorizontal = 0, kHoverVertical = 1 };

// A pointer that bobs to draw the eye: 5 points out in 0.5 s and back in
// 0.2 s, for ever, while it is on screen.
class HoverIndicator : public stage::Node {
public:
    static HoverIndicator* createWithSprite(stage::Node* sprite, int direction);
    static HoverIndicator* createWithSprite(stage::Node* sprite) {
        return createWithSprite(sprite, kHoverVertical);
    }
    virtual bool initWithSprite(stage::Node* sprite, int direction);

    // Starts the bobbing afresh from where the node is.
    void setAnimated();
    // Moves the pointer; it bobs around the new place if it is on screen.
    void updatePosition(const stage::Point& position);

    void onEnter() override;
    void onExit() override;

    int getDirection() const { return direction_; }
    stage::Node* getSprite() const { return sprite_; }

private:
    int direction_ = kHoverVertical;
    stage::Node* sprite_ = nullptr;  // child
};
