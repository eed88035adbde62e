/*
 * Gives the scene graph its window-sized nodes: a layer that can take touches, a layer filled with
 * one colour, and the root scene. Each sizes itself from the director's window during init. A
 * layer's touch flag is only a wish until the node runs; onEnter and onExit turn it into
 * registration with the director's dispatcher.
 */
#include "core/Layer.h"

#include "core/Director.h"

namespace stage {

namespace {
TouchDispatcher* dispatcher() {
    return Director::sharedDirector()->getTouchDispatcher();
}
}  // namespace

// The position places the bottom-left corner, while the centred anchor still serves as the pivot
// for scaling and rotation.
Layer::Layer() {
    ignoreAnchor_ = true;
    anchorPoint_ = Point(0.5f, 0.5f);
}

Layer* Layer::create() {
    return createWithInit<Layer>(&Layer::init);
}

bool Layer::init() {
    setContentSize(Director::sharedDirector()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Before the layer runs only the flag changes; onEnter reads it and registers then.
    if (!running_) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Through the registration hook: a layer may register at a priority of its
    // own. Registering again moves the delegate and keeps its claimed touches.
    if (dispatcher()->isRegistered(this)) registerWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() {
    dispatcher()->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterWithTouchDispatcher() {
    dispatcher()->removeDelegate(this);
}

void Layer::onEnter() {
    // Node::onEnter enters the children, so the layer registers ahead of any child that registers
    // on entering.
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterWithTouchDispatcher();
    Node::onExit();
}

// --- colour layer ---

LayerColor* LayerColor::create() {
    return createWithInit<LayerColor>(&LayerColor::init);
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (l->initWithColor(color)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B{0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::sharedDirector()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come before setContentSize below: Layer::init sets the window size and would overwrite
    // the requested one.
    Layer::init();
    color_ = Color3B{color.r, color.g, color.b};
    opacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    // Reads the size and colour at draw time, so changeWidth or setColor shows at the next draw.
    renderer.drawRect(Rect(0, 0, contentSize_.width, contentSize_.height), world,
                      Color4B{color_.r, color_.g, color_.b, opacity_});
}

// --- scene ---

Scene* Scene::create() {
    return createWithInit<Scene>(&Scene::init);
}

bool Scene::init() {
    ignoreAnchor_ = true;
    anchorPoint_ = Point(0.5f, 0.5f);
    setContentSize(Director::sharedDirector()->getWinSize());
    return true;
}

}  // namespace stage
