/*
 * Owns the scene stack and runs each frame: it dispatches queued touches, updates actions and
 * scheduled calls, switches scenes and draws. Scene calls such as pushScene change the stack at
 * once but only record nextScene_; mainLoop makes the switch later through setNextScene.
 * sendCleanupToScene_ carries from one to the other whether the outgoing scene is finished or
 * merely covered. The size setters feed one mapping between frame pixels and design coordinates,
 * used for both touches and drawing.
 */
#include "core/Director.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Scheduler.h"
#include "core/ActionManager.h"
#include "core/Label.h"
#include "core/Layer.h"
#include "core/Sprite.h"
#include "core/Texture.h"

namespace stage {

Director* Director::sharedDirector() {
    // Lives for the whole process.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    scheduler_ = Scheduler::create();
    scheduler_->retain();
    actionManager_ = ActionManager::create();
    actionManager_->retain();
    touchDispatcher_ = TouchDispatcher::create();
    touchDispatcher_->retain();
    scenes_ = Array::create();
    scenes_->retain();
    renderer_ = &nullRenderer_;
    // Must come after the touch dispatcher exists, because updateView uses it.
    updateView();
}

Director::~Director() {
    // Runs first since it still needs all four objects released below.
    end();
    safeRelease(scenes_);
    safeRelease(touchDispatcher_);
    safeRelease(actionManager_);
    safeRelease(scheduler_);
}

// --- display ---

void Director::setFrameSize(const Size& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        log("Director: ignoring frame size %gx%g", pixels.width, pixels.height);
        return;
    }
    frameSize_ = pixels;
    updateView();
}

void Director::setContentScaleFactor(float scale) {
    if (scale <= 0) {
        log("Director: ignoring content scale factor %g", scale);
        return;
    }
    contentScale_ = scale;
    updateView();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    (void)policy;  // show-all is the only policy the game uses
    if (width <= 0 || height <= 0) {
        log("Director: ignoring design resolution %gx%g", width, height);
        return;
    }
    designSize_ = Size(width, height);
    hasDesign_ = true;
    updateView();
}

Size Director::getWinSize() const {
    // A design size overrides the frame. Without one, a 960 by 640 frame at content scale 2 gives
    // 480 by 320.
    if (hasDesign_) return designSize_;
    return Size(frameSize_.width / contentScale_, frameSize_.height / contentScale_);
}

Size Director::getWinSizeInPixels() const {
    Size s = getWinSize();
    return Size(s.width * contentScale_, s.height * contentScale_);
}

float Director::getViewScale() const {
    if (!hasDesign_) return contentScale_;
    // The smaller ratio makes the whole design fit. A 1136 by 640 frame with a 480 by 320 design
    // has ratios of about 2.37 and 2, so the scale is 2.
    return std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

Rect Director::getViewport() const {
    Size win = getWinSize();
    float s = getViewScale();
    float w = win.width * s, h = win.height * s;
    // Centres the scaled window and leaves bars at the sides. In the example above it is 960 by
    // 640, starting at x = 88.
    return Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

// Frame pixels count down from the top, scene points up from the bottom. With that viewport, pixel
// (568, 160) gives x = 240 and 80 from the top, so the point is (240, 240). convertToUI reverses
// the same steps.
Point Director::convertToGL(const Point& framePixel) const {
    Rect vp = getViewport();
    float s = getViewScale();
    float x = (framePixel.x - vp.origin.x) / s;
    float yDown = (framePixel.y - vp.origin.y) / s;
    return Point(x, getWinSize().height - yDown);
}

Point Director::convertToUI(const Point& glPoint) const {
    Rect vp = getViewport();
    float s = getViewScale();
    float yDown = getWinSize().height - glPoint.y;
    return Point(glPoint.x * s + vp.origin.x, yDown * s + vp.origin.y);
}

void Director::updateView() {
    // The dispatcher keeps its own view height, so each setter that can change the window size has
    // to end here.
    touchDispatcher_->setViewHeight(getWinSize().height);
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: no scene");
        return;
    }
    // A scene that is pending but not yet entered counts as running too.
    if (runningScene_ || nextScene_) {
        log("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    if (scenes_->empty()) {
        pushScene(scene);
        return;
    }
    // The old scene leaves the stack for good, so it gets cleanup when it exits. runningScene_
    // holds its own reference, which keeps it alive until the switch.
    sendCleanupToScene_ = true;
    scenes_->replaceObjectAtIndex(scenes_->count() - 1, scene);
    assignRetained(nextScene_, scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: no scene");
        return;
    }
    // The covered scene stays on the stack and will be returned to, so it exits without cleanup.
    sendCleanupToScene_ = false;
    scenes_->addObject(scene);
    assignRetained(nextScene_, scene);
}

void Director::popScene() {
    if (scenes_->empty()) return;
    scenes_->removeLastObject();
    if (scenes_->empty()) {
        // Popping the last scene ends the run and resets the director at once, without waiting for
        // the frame's switch.
        end();
        return;
    }
    sendCleanupToScene_ = true;
    assignRetained(nextScene_, static_cast<Scene*>(scenes_->lastObject()));
}

void Director::popToRootScene() {
    if (scenes_->count() <= 1) return;
    while (scenes_->count() > 1) {
        auto* top = static_cast<Scene*>(scenes_->lastObject());
        // Scenes under the running one exited when they were covered.
        if (top != runningScene_) top->cleanup();
        scenes_->removeLastObject();
    }
    sendCleanupToScene_ = true;
    assignRetained(nextScene_, static_cast<Scene*>(scenes_->lastObject()));
}

// The reference held by nextScene_ passes to runningScene_, so there is no retain here. The old
// scene exits fully before the new one enters, and runningScene_ is null during its exit
// call-backs.
void Director::setNextScene() {
    Scene* next = nextScene_;  // we hold nextScene_'s reference
    nextScene_ = nullptr;
    if (runningScene_) {
        Scene* old = runningScene_;
        runningScene_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_) old->cleanup();
        old->release();
    }
    sendCleanupToScene_ = false;
    runningScene_ = next;
    if (runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

void Director::end() {
    if (runningScene_) {
        Scene* old = runningScene_;
        runningScene_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    safeRelease(nextScene_);
    // Walking a copy means scenes_ is already empty while the cleanup calls run, so they cannot
    // disturb the loop.
    Array* stack = Array::createWithArray(scenes_);
    scenes_->removeAllObjects();
    for (Ref* s : *stack) static_cast<Scene*>(s)->cleanup();
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->cancelAllTouches();
    touchQueue_.clear();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    sendCleanupToScene_ = false;
    nextDeltaZero_ = false;
    paused_ = false;
    // These flags are reset so that the director can run another scene afterwards.
    animating_ = true;
    AutoreleasePool::current().drain();
}

// --- frame ---

void Director::startAnimation() {
    // The time spent stopped would otherwise arrive as one large step. If animation was already
    // running, the step is left alone. resume does the same for a pause.
    if (!animating_) nextDeltaZero_ = true;
    animating_ = true;
}

void Director::resume() {
    if (paused_) nextDeltaZero_ = true;
    paused_ = false;
}

void Director::setRenderer(Renderer* renderer) {
    // Null selects the built-in renderer, so renderer_ stays valid and mainLoop can compare
    // against it to skip drawing.
    renderer_ = renderer ? renderer : &nullRenderer_;
}

void Director::queueTouch(TouchPhase phase, int id, const Point& framePixel) {
    // Converted with the viewport in force now; the touch waits for the next mainLoop that
    // animates.
    touchQueue_.push_back({phase, id, convertToGL(framePixel)});
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        deltaTime_ = 0;
        AutoreleasePool::current().drain();
        return;
    }
    if (nextDeltaZero_ || dt < 0) {
        dt = 0;
        nextDeltaZero_ = false;
    }
    deltaTime_ = paused_ ? 0 : dt;
    // Keeps the director alive while the call-backs below run.
    retain();
    std::vector<QueuedTouch> touches;
    // Touches queued by a handler go into the emptied queue and wait for the next frame, leaving
    // this loop's list unchanged. Dispatch happens even while paused.
    touches.swap(touchQueue_);
    for (const QueuedTouch& t : touches) touchDispatcher_->dispatch(t.phase, t.id, t.location);
    if (!paused_) {
        // Actions get a step already scaled: dt 0.02 at time scale 0.5 gives 0.01. The scheduler
        // is handed the plain dt.
        actionManager_->update(dt * scheduler_->getTimeScale());
        scheduler_->update(dt);
    }
    // Switching after the updates means a scene is not torn down in the middle of its own touch or
    // action call-backs. It also happens while paused.
    if (nextScene_) setNextScene();
    // Drawing has no effect but the renderer's: the null one is not walked to.
    if (renderer_ != &nullRenderer_) drawScene(*renderer_);
    ++totalFrames_;
    release();
    AutoreleasePool::current().drain();
}

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame(frameSize_, getViewport(), getViewScale());
    if (runningScene_) runningScene_->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
}

void Director::purgeCachedData() {
    // The labels and fonts go first, as textures they let go of can then count as unused in the
    // last step.
    LabelBMFont::purgeCachedData();
    FontCache::sharedFontCache()->purge();
    // Not removeUnusedSpriteFrames: sprites do not hold their frames, so every
    // frame would count as unused and later screens would find none.
    TextureCache::sharedTextureCache()->removeUnusedTextures();
}

}  // namespace stage
