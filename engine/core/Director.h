#pragma once

#include <vector>

#include "base/Array.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "core/Renderer.h"
#include "core/Touch.h"

namespace stage {

class ActionManager;
class Scene;
class Scheduler;

// Draws nothing (the base renderer is a no-op), and leaves textures undecoded.
class NullRenderer final : public Renderer {
public:
    void drawTexture(Texture2D&, const Rect&, bool, const Rect&, bool, bool, const AffineTransform&,
                     Color4B) override {}
};

enum class ResolutionPolicy { ShowAll };

// Runs the scenes and the frame. Time moves only through mainLoop(dt).
//
// Sizes: the frame size is the screen in pixels; with a design resolution the
// window size is the design size in points, shown whole (letterboxed) at
// min(frame w / design w, frame h / design h) pixels per point. Without one the
// window size is the frame size divided by the content scale factor.
class Director : public Ref {
public:
    static Director* sharedDirector();

    // --- display ---
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScale_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    // In points.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const { return getWinSize(); }
    Point getVisibleOrigin() const { return Point(); }
    // Where the design area lands in the frame, in pixels (origin top-left).
    Rect getViewport() const;
    // Frame pixels per design point.
    float getViewScale() const;
    // Frame pixel (y down) to a design point (y up), and back.
    Point convertToGL(const Point& framePixel) const;
    Point convertToUI(const Point& glPoint) const;

    // --- scenes ---
    // The running scene changes at the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return runningScene_; }
    // The scene that becomes current at the next frame (or none).
    Scene* getNextScene() const { return nextScene_; }
    std::size_t getSceneCount() const { return scenes_->count(); }
    // Exits and releases every scene, stops all actions and timers, drops
    // touch delegates and live touches, and drains the autorelease pool. The
    // director can be used again afterwards.
    void end();

    // --- frame ---
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    // The first frame after restarting steps by zero.
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void pause() { paused_ = true; }
    void resume();
    bool isPaused() const { return paused_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    // The time the last frame stepped by (0 while stopped or after a restart).
    float getDeltaTime() const { return deltaTime_; }

    // One frame: queued touches, actions, updates, timers, a pending scene
    // switch, drawing, then the autorelease pool is drained. Does nothing but
    // drain while the animation is stopped.
    void mainLoop(float dt);
    // Draws the running scene (no scene switch, no time).
    void drawScene(Renderer& renderer);
    // The renderer mainLoop draws with (not owned; the null one by default).
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }

    // Touches from the platform, in frame pixels (y down); dispatched at the
    // start of the next frame.
    void queueTouch(TouchPhase phase, int id, const Point& framePixel);
    std::size_t queuedTouchCount() const { return touchQueue_.size(); }

    // On a memory warning: drops cached bitmap-font and TrueType data and the
    // textures nothing holds. Sprite frames stay, and so do the textures they
    // are cut from (a frame holds its texture), so every loaded sheet still
    // builds sprites afterwards.
    void purgeCachedData();

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }

private:
    Director();
    ~Director() override;
    void setNextScene();
    void updateView();

    Size frameSize_{320, 480};
    Size designSize_;
    bool hasDesign_ = false;
    float contentScale_ = 1;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    TouchDispatcher* touchDispatcher_ = nullptr;
    Array* scenes_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool nextDeltaZero_ = false;
    bool paused_ = false;
    bool displayStats_ = false;
    std::uint64_t totalFrames_ = 0;
    float deltaTime_ = 0;
    NullRenderer nullRenderer_;
    Renderer* renderer_ = nullptr;
    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Point location;
    };
    std::vector<QueuedTouch> touchQueue_;
};

}  // namespace stage
