#pragma once

#include <string>

#include "core/Node.h"
#include "core/Sprite.h"

// A symmetric picture drawn whole from its left half: the half, and beside
// it the same frame flipped. Centred on the node's position, as a sprite of
// the whole picture would be; content size (2w, h) for a w x h half.
class ReflectionImageNode : public stage::Node {
public:
    // None (logged) when the frame is missing.
    static ReflectionImageNode* createWithSpriteFrameName(const std::string& name);
    static ReflectionImageNode* spriteWithSpriteFrameName(const std::string& name) {
        return createWithSpriteFrameName(name);
    }
    virtual bool initWithFrameName(const std::string& name);

    stage::Sprite* getLeftSprite() const { return left_; }
    stage::Sprite* getRightSprite() const { return right_; }

protected:
    // Makes both halves; false when the frame is missing.
    bool makeHalves(const std::string& name);
    stage::Sprite* left_ = nullptr;   // child
    stage::Sprite* right_ = nullptr;  // child
};

// The same picture laid out inside its box, from (0, 0) to (2w, h), so that
// it is placed by its anchor like any node.
class HackedReflectionImageNode : public ReflectionImageNode {
public:
    static constexpr int kLeftTag = 324;
    static constexpr int kRightTag = 55;

    static HackedReflectionImageNode* createWithSpriteFrameName(const std::string& name);
    bool initWithFrameName(const std::string& name) override;
};
