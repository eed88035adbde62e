#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/StepTime.h"
#include "core/Renderer.h"

namespace stage {

class Node;
class Animation;
class SpriteFrame;

constexpr int kActionTagInvalid = -1;

// Frame timing: an interval action's first step runs it at t = 0 (the frame's
// time is not counted); later steps add their dt. Values move at constant
// speed (no easing).
//
// Elapsed time is summed in double precision and an action ends on the step
// that brings it to its duration less this much (base/StepTime.h).
constexpr double kActionTimeTolerance = kStepTimeTolerance;

class Action : public Ref {
public:
    ~Action() override;
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the target is cleared.
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(float dt) { (void)dt; }
    // Progress, t in [0, 1]. (Takes the slot of the per-frame hook: actions are
    // stepped by the action manager, never scheduled themselves.)
    void update(float t) override { (void)t; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

public:
    Action() = default;

protected:
    Node* target_ = nullptr;  // not retained: the action manager holds the target
    Node* originalTarget_ = nullptr;
    int tag_ = kActionTagInvalid;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // Shows the action `time` seconds after its start: its end once the time
    // reaches the duration (within kActionTimeTolerance). Composites pass
    // their children exact times this way rather than a rounded fraction.
    virtual void updateAt(double time);
    // Whether `time` seconds after the start reach a moment `end` seconds in.
    static bool reaches(double time, double end) { return reachesTime(time, end); }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override { return reaches(elapsed_, duration_); }
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    // How far the steps went past the end: what a repeat carries into its
    // next cycle. Never negative.
    double getLateness() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0; }

protected:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Runs once, at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool init() { return true; }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

// --- intervals ---

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point end_, start_, delta_;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool initWithDelta(float duration, const Point& delta);
    void startWithTarget(Node* target) override;

protected:
    Point by_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithScale(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the start scale.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool initWithScale(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    float byX_ = 1, byY_ = 1;
};

// Turns the shortest way to the angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithAngle(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float dst_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithAngle(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float by_ = 0, start_ = 0;
};

// From the target's opacity when it starts.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool initWithOpacity(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t to_ = 255, from_ = 255;
};

// From transparent to opaque, whatever the target's opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
};

// From opaque to transparent, whatever the target's opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
};

// Toggles visibility `times` times; restores the visibility it started with
// when it ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned int times);
    bool initWithDuration(float duration, unsigned int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    unsigned int times_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

// Children one after another; every child finishes exactly once and in order,
// even when one step jumps over several of them.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
        return create(std::vector<FiniteTimeAction*>{a, b});
    }
    ~Sequence() override;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateAt(double time) override;
    void stop() override;

protected:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> ends_;  // cumulative end times
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Children together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Spawn() override;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateAt(double time) override;
    void stop() override;

protected:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs the inner action `times` times; overshoot carries into the next cycle.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateAt(double time) override;
    void stop() override;
    bool isDone() const override;

protected:
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 1;
    unsigned int completed_ = 0;
    bool innerRunning_ = false;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }

protected:
    ActionInterval* inner_ = nullptr;
};

// Shows the frames of an animation at its fixed delay.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool initWithAnimation(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_; }

protected:
    Animation* animation_ = nullptr;
    SpriteFrame* originalFrame_ = nullptr;
    int lastIndex_ = -1;
};

// Moves a ProgressTimer's percentage.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float to_ = 0, from_ = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool initWithDuration(float duration, float fromPercent, float toPercent);
    void update(float t) override;

protected:
    float to_ = 0, from_ = 0;
};

// --- instants ---

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    bool initWithPosition(const Point& position);
    void update(float t) override;

protected:
    Point position_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool initWithCleanup(bool cleanup);
    void update(float t) override;

protected:
    bool cleanup_ = true;
};

using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);
using SEL_CallFuncO = void (Ref::*)(Ref*);
// The selector macros take a qualified member name: &(Class::member) would
// not form a pointer to member, so SEL stays bare.
#define callfunc_selector(SEL) \
    static_cast<::stage::SEL_CallFunc>(&SEL)  // NOLINT(bugprone-macro-parentheses)
#define callfuncN_selector(SEL) \
    static_cast<::stage::SEL_CallFuncN>(&SEL)  // NOLINT(bugprone-macro-parentheses)
#define callfuncND_selector(SEL) \
    static_cast<::stage::SEL_CallFuncND>(&SEL)  // NOLINT(bugprone-macro-parentheses)
#define callfuncO_selector(SEL) \
    static_cast<::stage::SEL_CallFuncO>(&SEL)  // NOLINT(bugprone-macro-parentheses)

// Calls back once. The selector target is retained while the action lives.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> fn);
    bool initWithTarget(Ref* target, SEL_CallFunc selector);
    bool initWithFunction(std::function<void()> fn);
    ~CallFunc() override;
    void update(float t) override;
    Ref* getTargetCallback() const { return selectorTarget_; }

protected:
    virtual void execute();
    Ref* selectorTarget_ = nullptr;
    SEL_CallFunc selector_ = nullptr;
    std::function<void()> fn_;
};

// Passes the running node as the sender.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool initWithTarget(Ref* target, SEL_CallFuncN selector);
    bool initWithFunction(std::function<void(Node*)> fn);

protected:
    void execute() override;
    SEL_CallFuncN selectorN_ = nullptr;
    std::function<void(Node*)> fnN_;
};

// Passes the running node and a data pointer. A data object (any Ref) is
// retained while the action lives, so an autoreleased one is still there when
// a delayed call runs; any other pointer is passed unowned.
class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
    bool initWithTarget(Ref* target, SEL_CallFuncND selector, void* data);
    // The call-back gets the pointer as given (cast back to T*).
    template <class T, class = std::enable_if_t<std::is_base_of<Ref, T>::value>>
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, T* data) {
        CallFuncND* a = create(target, selector, static_cast<void*>(data));
        a->keepData(data);
        return a;
    }
    ~CallFuncND() override;

protected:
    void execute() override;
    SEL_CallFuncND selectorND_ = nullptr;
    void* data_ = nullptr;
    Ref* dataObject_ = nullptr;  // retained; data_ points at it

private:
    void keepData(Ref* object);
};

// Passes a data object, retained while the action lives.
class CallFuncO : public CallFunc {
public:
    static CallFuncO* create(Ref* target, SEL_CallFuncO selector, Ref* object);
    bool initWithTarget(Ref* target, SEL_CallFuncO selector, Ref* object);
    ~CallFuncO() override;
    Ref* getObject() const { return object_; }

protected:
    void execute() override;
    SEL_CallFuncO selectorO_ = nullptr;
    Ref* object_ = nullptr;
};

}  // namespace stage
