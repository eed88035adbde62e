/*
 * Drives the shared director one frame at a time and checks when scenes switch, in what order a
 * frame's stages run, when time counts, when objects are freed and how screen sizes are derived.
 * The helper types append words to a Log that belongs to the running test, and comparing the whole
 * list proves both the order and the absence of extra events. Scenes, layers and the renderer hold
 * plain pointers to those locals. A test whose scenes still log must therefore call end() before
 * it returns, because leaving a scene writes to the log.
 */
#include "EngineTest.h"

namespace stage::test {
namespace {

using DirectorTest = EngineTest;
using Log = std::vector<std::string>;

// Records entering and leaving in the log and its destruction in a flag. It owns neither, so both
// must outlive the scene.
struct NamedScene : Scene {
    Log* log = nullptr;
    bool* destroyed = nullptr;
    std::string name;
    // The log is set before the scene is handed out because onEnter uses it without a null check.
    // After autorelease the pool owns the first reference, so the scene survives the frame only if
    // the director or someone else retains it.
    static NamedScene* make(Log* log, const std::string& name, bool* destroyed = nullptr) {
        auto* s = new NamedScene();
        s->init();
        s->log = log;
        s->name = name;
        s->destroyed = destroyed;
        s->autorelease();
        return s;
    }
    // The flag lies outside the object, since a test cannot ask a scene that may already be freed.
    // Null means nobody is watching.
    ~NamedScene() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override {
        // Written before the base call, so the entry precedes whatever entering the scene sets off
        // in its children.
        log->push_back("enter " + name);
        Scene::onEnter();
    }
    void onExit() override {
        log->push_back("exit " + name);
        Scene::onExit();
    }
};

// Every switch is a request that takes effect in the next step, so the running scene is checked
// before and after it. The flags tell a scene that was released (A, C) from one that was only
// covered (B).
TEST_F(DirectorTest, ReplacePushAndPopSwitchAtTheNextFrame) {
    Log log;
    bool aGone = false, bGone = false, cGone = false;
    NamedScene* a = NamedScene::make(&log, "A", &aGone);
    director()->runWithScene(a);
    // Even the first scene waits for a frame; until then there is no running scene.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    step(1.0f / 60);
    EXPECT_EQ(director()->getRunningScene(), a);

    NamedScene* b = NamedScene::make(&log, "B", &bGone);
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene(), a);
    step(1.0f / 60);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(aGone) << "the replaced scene is released";

    Node* mover = Node::create();
    b->addChild(mover);
    mover->runAction(MoveBy::create(1, Point(100, 0)));
    // The first of the two frames only shows the start of the move, so the mover has gone 25
    // points at 100 points a second.
    step(0.25f, 2);
    float before = mover->getPositionX();

    NamedScene* c = NamedScene::make(&log, "C", &cGone);
    director()->pushScene(c);
    step(0.25f);
    EXPECT_EQ(director()->getRunningScene(), c);
    EXPECT_EQ(director()->getSceneCount(), 2u);
    step(0.25f, 2);
    EXPECT_FALSE(bGone);
    // Three frames have passed since the push but only 25 points were added: the frame that
    // performs the switch still steps B's actions first, and the two after it do not.
    EXPECT_FLOAT_EQ(mover->getPositionX(), before + 25) << "paused once covered";

    director()->popScene();
    step(0.25f);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(cGone) << "the popped scene is released";
    step(0.25f);
    // The frame of the pop adds nothing, because B was still covered when actions ran. This second
    // frame adds the next 25 points, which makes 50 in all.
    EXPECT_FLOAT_EQ(mover->getPositionX(), before + 50) << "resumed when uncovered";
    // B leaves when it is covered and enters again when uncovered, though it was never destroyed
    // in between.
    EXPECT_EQ(log, (Log{"enter A", "exit A", "enter B", "exit B", "enter C", "exit C", "enter B"}));

    director()->end();
    EXPECT_TRUE(bGone);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, TwoReplacementsInOneFrameKeepOnlyTheLast) {
    Log log;
    bool firstGone = false;
    director()->runWithScene(NamedScene::make(&log, "A"));
    step(1.0f / 60);
    director()->replaceScene(NamedScene::make(&log, "B", &firstGone));
    director()->replaceScene(NamedScene::make(&log, "C"));
    step(1.0f / 60);
    // B was waiting when C took its place. It is freed without ever running, which is why the log
    // holds neither an enter nor an exit for it.
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(log, (Log{"enter A", "exit A", "enter C"}));
    director()->end();  // the scenes log into this frame's locals
}

// Its destructor is the only sign a test gets of the moment the autorelease pool lets go of an
// object.
struct Witness : Ref {
    Log* log;
    explicit Witness(Log* l) : log(l) {}
    ~Witness() override { log->push_back("drained"); }
};

// Marks the point in the frame where drawing begins.
struct LoggingRenderer : Renderer {
    Log* log;
    explicit LoggingRenderer(Log* l) : log(l) {}
    void beginFrame(const Size&, const Rect&, float) override { log->push_back("draw"); }
};

// A layer that logs each way a frame can call it. The pointer must be set before the layer
// receives its first call, as the callbacks do not check it.
struct FrameLayer : Layer {
    Log* log = nullptr;
    bool onTouchBegan(Touch*) override {
        log->push_back("touch");
        return false;
    }
    void update(float) override { log->push_back("update"); }
    void timer(float) {
        log->push_back("timer");
        (new Witness(log))->autorelease();
        // The timer runs in every frame, so without the flag each call would ask for another
        // scene.
        if (!switched) {
            switched = true;
            Director::sharedDirector()->replaceScene(NamedScene::make(log, "next"));
        }
    }
    bool switched = false;
};

// The expected list shows that a replacement requested by a timer is carried out within the same
// frame, before drawing, so the new scene is the one drawn. The autorelease pool drains after
// that, so objects released during the frame last through the draw.
TEST_F(DirectorTest, OneFrameRunsItsStagesInOrder) {
    Log log;
    LoggingRenderer renderer(&log);
    director()->setRenderer(&renderer);
    Scene* scene = runScene();
    auto* layer = new FrameLayer();
    layer->init();
    layer->autorelease();
    layer->log = &log;
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    // The sequence has no length, yet it must run once per frame and not spin inside a single one;
    // the single "action" in the log below checks that.
    layer->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0), CallFunc::create([&] { log.push_back("action"); }))));
    layer->scheduleUpdate();
    layer->schedule(schedule_selector(FrameLayer::timer), 0);
    step(1.0f / 60);  // starts the timer's clock
    // Drops what the setup frame logged, so the list holds exactly one frame.
    log.clear();
    // Only queued here; the touch is delivered at the start of the next step.
    director()->queueTouch(TouchPhase::Began, 1, Point(5, 5));
    step(1.0f / 60);
    EXPECT_EQ(log, (Log{"touch", "action", "update", "timer", "enter next", "draw", "drained"}));
    // The renderer is a local object, so the director must let go of it before the function
    // returns.
    director()->setRenderer(nullptr);
    director()->end();  // the scenes log into this frame's locals
}

TEST_F(DirectorTest, StoppedAnimationDoesNotStepAndRestartsWithAZeroStep) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, Point(100, 0)));
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    director()->stopAnimation();
    // These four frames add up to 1 s, enough to finish the move if they counted.
    step(0.25f, 4);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    director()->startAnimation();
    step(0.25f);  // the first frame after a restart counts no time
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0);
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.25f);
    // Paused: no time for actions and timers; resuming also restarts at zero.
    director()->pause();
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
    director()->resume();
    step(0.25f, 2);
    // Of the two frames after resuming, the first counts no time and the second adds 0.25 s, so 50
    // becomes 75.
    EXPECT_FLOAT_EQ(n->getPositionX(), 75);
}

// The scene is started before the witness is made, so the single step below is the only frame that
// can drain it.
TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    Log log;
    runScene();
    auto* w = new Witness(&log);
    w->autorelease();
    EXPECT_TRUE(log.empty());
    step(1.0f / 60);
    EXPECT_EQ(log, (Log{"drained"}));
}

// ShowAll takes the smaller of the two ratios and centres the result. For a 480 by 800 frame and a
// 320 by 416 design these are 1.5 and about 1.92, so the scale is 1.5, the viewport 480 by 624,
// and (800 - 624) / 2 leaves 88 below it. The size in pixels is the design size times the content
// scale, independent of the frame.
TEST_F(DirectorTest, SizesWithAndWithoutADesignResolution) {
    struct Case {
        Size frame;
        float contentScale;
        Size design;  // zero: none set in this case
        Size win, winPixels;
        float viewScale;
        Rect viewport;
    } cases[] = {
        {{640, 960}, 2, {320, 416}, {320, 416}, {640, 832}, 2, {0, 64, 640, 832}},
        {{640, 1136}, 2, {320, 504}, {320, 504}, {640, 1008}, 2, {0, 64, 640, 1008}},
        {{480, 800}, 2, {320, 416}, {320, 416}, {640, 832}, 1.5f, {0, 88, 480, 624}},
        {{320, 480}, 1, {320, 416}, {320, 416}, {320, 416}, 1, {0, 32, 320, 416}},
        {{1080, 1920}, 2, {320, 504}, {320, 504}, {640, 1008}, 3.375f, {0, 109.5f, 1080, 1701}},
    };
    for (const auto& c : cases) {
        director()->setFrameSize(c.frame);
        director()->setContentScaleFactor(c.contentScale);
        director()->setDesignResolutionSize(c.design.width, c.design.height,
                                            ResolutionPolicy::ShowAll);
        EXPECT_EQ(director()->getWinSize(), c.win);
        EXPECT_EQ(director()->getWinSizeInPixels(), c.winPixels);
        EXPECT_EQ(director()->getFrameSize(), c.frame);
        EXPECT_FLOAT_EQ(director()->getViewScale(), c.viewScale);
        expectNear(director()->getViewport(), c.viewport);
    }
    LogCapture logs;
    director()->setFrameSize(Size(0, 100));
    director()->setContentScaleFactor(-1);
    // The frame size of the last case is still in force: a size with a zero side is ignored. It
    // and the negative content scale log one line each.
    EXPECT_EQ(director()->getFrameSize(), Size(1080, 1920));
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(DirectorTest, DrawSceneHandsTheViewportToTheRenderer) {
    director()->setFrameSize(Size(640, 1136));
    director()->setContentScaleFactor(2);
    director()->setDesignResolutionSize(320, 504, ResolutionPolicy::ShowAll);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B{1, 2, 3, 4}, 20, 10));
    RecordingRenderer r;
    director()->drawScene(r);
    EXPECT_FLOAT_EQ(r.scale, 2);
    expectNear(r.viewport, Rect(0, 64, 640, 1008));
    ASSERT_EQ(r.calls.size(), 1u);
    // The rectangle stays in points; the scale of 2 goes to the renderer separately and is not
    // multiplied in.
    expectNear(r.calls[0].worldDest(), Rect(0, 0, 20, 10));
}

TEST_F(DirectorTest, PurgeDropsOnlyUnusedTextures) {
    Texture2D* kept = TextureCache::sharedTextureCache()->addImage("sheet.png");
    Sprite* s = Sprite::createWithTexture(kept);
    // The sprite is in no scene, so this reference alone keeps it, and with it the texture, alive
    // through the drain below.
    s->retain();
    TextureCache::sharedTextureCache()->addImage("sheet_plain.png");
    EXPECT_EQ(TextureCache::sharedTextureCache()->count(), 2u);
    // The pool may still hold references to the new textures, and those would make the plain one
    // look used when the purge runs.
    AutoreleasePool::current().drain();  // as at the end of a frame
    director()->purgeCachedData();
    EXPECT_EQ(TextureCache::sharedTextureCache()->count(), 1u);
    EXPECT_EQ(TextureCache::sharedTextureCache()->textureForKey("sheet.png"), kept);
    s->release();
}

}  // namespace
}  // namespace stage::test
