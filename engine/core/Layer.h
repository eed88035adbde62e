#pragma once

#include "core/Node.h"
#include "core/Touch.h"

namespace stage {

// A full-window node: its position places its bottom-left corner and its
// content size is the window size. With touch enabled it registers as a
// targeted delegate when it enters and unregisters when it exits.
class Layer : public Node, public TouchDelegate {
public:
    static Layer* create();
    static Layer* node() { return create(); }
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Registers again at once (through registerWithTouchDispatcher) when the
    // layer is registered.
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Called on entering while touch is enabled; override to choose the
    // priority and swallowing.
    virtual void registerWithTouchDispatcher();
    void unregisterWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

public:
    Layer();

protected:
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);
    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }
    void draw(Renderer& renderer, const AffineTransform& world) override;

public:
    LayerColor() = default;

protected:
};

// The root of what the director shows.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* node() { return create(); }
    bool init() override;

public:
    Scene() = default;

protected:
};

}  // namespace stage
