/*
 * Changes node properties over time: startWithTarget binds an action to a node, step or a parent
 * action drives it, and stop lets go of the node. Intervals turn elapsed seconds into a progress
 * from 0 to 1 and hand it to update, which works from values stored at the start. Sequence, Spawn
 * and Repeat drive their retained children through updateAt in seconds, so time left over from one
 * child carries into the next, while RepeatForever steps its child. A null target_ is the shared
 * sign of a stopped action; call-backs may cause it in mid-update, so composites test it again
 * after running a child.
 */
#include "core/Action.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "core/Node.h"
#include "core/ProgressTimer.h"
#include "core/Sprite.h"

namespace stage {

namespace {
float clamp01(float t) {
    return std::max(0.0f, std::min(1.0f, t));
}

// createWithInit with an initialiser that T inherits.
template <class T, class Base, class... Args>
T* createWithBaseInit(bool (Base::*init)(Args...), std::decay_t<Args>... args) {
    return createWithInit<T>(static_cast<bool (T::*)(Args...)>(init), std::move(args)...);
}
}  // namespace

// --- base ---

Action::~Action() = default;

// The node is held by plain pointer and not retained here. originalTarget_ survives stop, target_
// does not.
void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// Overrides that still need the node, such as Blink and Animate, must use it before calling this.
void Action::stop() {
    target_ = nullptr;
}

// Maps seconds since the start to progress. The end is tested first, so update gets exactly 1
// there and a zero duration is not divided by; 0.5 s of a 2 s action gives 0.25.
void FiniteTimeAction::updateAt(double time) {
    if (reaches(time, duration_)) {
        update(1);
    } else {
        update(clamp01(static_cast<float>(time / duration_)));
    }
}

bool ActionInterval::initWithDuration(float duration) {
    // Negative durations become 0, which makes the action end on its first step.
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

// The dt of the first step is dropped: steps of 0.5 and 0.25 leave elapsed_ at 0.25. A caller that
// wants its dt counted must make a first step beforehand, as RepeatForever does with step(0).
void ActionInterval::step(float dt) {
    // The first step shows the start (t = 0); time counts from the next.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // A zero-length action jumps straight to its end.
    updateAt(elapsed_);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

// done_ is set before update, so code run by the effect already sees the action as finished. A
// composite calls update or updateAt instead of step, which leaves done_ untouched.
void ActionInstant::step(float dt) {
    (void)dt;
    done_ = true;
    update(1);
}

// --- move ---

MoveTo* MoveTo::create(float duration, const Point& position) {
    return createWithInit<MoveTo>(&MoveTo::initWithDuration, duration, position);
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

// The start point is read here, not at creation, so the move begins wherever earlier actions left
// the node.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return createWithInit<MoveBy>(&MoveBy::initWithDelta, duration, delta);
}

bool MoveBy::initWithDelta(float duration, const Point& delta) {
    ActionInterval::initWithDuration(duration);
    by_ = delta;
    return true;
}

// Replaces the delta that MoveTo derived from end_, which a relative move never sets. As by_ stays
// unchanged, each restart adds it again: repeated twice, a move by 5 from x = 10 ends at 20.
void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    delta_ = by_;
}

// --- scale ---

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createWithInit<ScaleTo>(&ScaleTo::initWithScale, duration, sx, sy);
}

bool ScaleTo::initWithScale(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    endX_ = sx;
    endY_ = sy;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return createWithInit<ScaleBy>(&ScaleBy::initWithScale, duration, sx, sy);
}

bool ScaleBy::initWithScale(float duration, float sx, float sy) {
    ScaleTo::initWithScale(duration, sx, sy);
    byX_ = sx;
    byY_ = sy;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- rotate ---

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWithInit<RotateTo>(&RotateTo::initWithAngle, duration, degrees);
}

bool RotateTo::initWithAngle(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    dst_ = degrees;
    return true;
}

// Turns the shorter way round. From 350 to 10 degrees, the raw difference of -340 becomes 20, so
// the node ends at 370, which looks the same as 10. The stored rotation may therefore differ from
// dst_ by whole turns.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = std::fmod(dst_ - start_, 360.0f);
    // fmod keeps the sign of its first argument, so the difference lies between -360 and 360 and
    // one correction suffices. Exactly 180 either way is left as it is.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createWithInit<RotateBy>(&RotateBy::initWithAngle, duration, degrees);
}

bool RotateBy::initWithAngle(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    by_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike RotateTo, nothing is reduced to one turn, so a rotation by 720 spins twice.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + by_ * t);
}

// --- fade ---

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createWithInit<FadeTo>(&FadeTo::initWithOpacity, duration, opacity);
}

bool FadeTo::initWithOpacity(float duration, std::uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Computed in float so that fading down does not wrap in unsigned bytes. The clamp must
    // precede the cast, which is undefined for values out of range; the cast truncates, so halfway
    // from 0 to 255 gives 127.
    float v = static_cast<float>(from_) + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(static_cast<std::uint8_t>(std::max(0.0f, std::min(255.0f, v))));
}

FadeIn* FadeIn::create(float duration) {
    return createWithBaseInit<FadeIn>(&FadeTo::initWithOpacity, duration, std::uint8_t{255});
}

FadeOut* FadeOut::create(float duration) {
    return createWithBaseInit<FadeOut>(&FadeTo::initWithOpacity, duration, std::uint8_t{0});
}

// The base call reads the node's opacity, then 0 replaces it: a node that is partly visible drops
// to transparent at the start.
void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    from_ = 0;
}

// Starts from full opacity whatever the node shows, so a node at 100 first jumps to 255.
void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    from_ = 255;
}

// --- blink ---

Blink* Blink::create(float duration, unsigned int times) {
    return createWithInit<Blink>(&Blink::initWithDuration, duration, times);
}

bool Blink::initWithDuration(float duration, unsigned int times) {
    ActionInterval::initWithDuration(duration);
    // At least one blink, since update divides by times_.
    times_ = std::max(1u, times);
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

// Each blink takes an equal slice, hidden in its first half and visible in the second. With two
// blinks the node is hidden up to t = 0.25, visible until 0.5, then the same again. At the end
// nothing is set, because stop puts the original visibility back.
void Blink::update(float t) {
    if (!target_ || t >= 1) return;
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

// Restores the visibility before the base clears target_, also when the blink is cut short.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    return createWithBaseInit<DelayTime>(&ActionInterval::initWithDuration, duration);
}

// --- sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(&Sequence::initWithActions, actions);
}

Sequence::~Sequence() {
    for (auto* a : actions_) a->release();
}

// ends_ holds the running sum of durations, so ends_[i] is when child i finishes: 1, 0 and 2
// seconds give 1, 1 and 3. Every entry is retained separately, so an action listed twice is also
// released twice. Fails when no usable child remains.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (auto* a : actions) {
        if (!a) continue;  // a failed factory upstream: skip it rather than crash
        a->retain();
        actions_.push_back(a);
        total += a->getDuration();
        ends_.push_back(total);
    }
    if (actions_.empty()) {
        log("Sequence: no actions");
        return false;
    }
    ActionInterval::initWithDuration(static_cast<float>(total));
    return true;
}

// Children are not started here but as their turn comes, so each one reads the node's state as its
// predecessors left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

namespace {
// The time a composite shows at progress t, from a parent that only passes
// t; the end (t = 1) lies past every child's end.
double timeAtProgress(float t, float duration) {
    return t >= 1 ? std::numeric_limits<double>::infinity()
                  : static_cast<double>(t) * static_cast<double>(duration);
}
}  // namespace

void Sequence::update(float t) {
    updateAt(timeAtProgress(t, duration_));
}

// Runs children until one is still in progress at the given time. With ends at 1, 1 and 3, a jump
// to 1.5 finishes the first two in order and shows the third at 0.5, so no child is skipped
// however large the step.
void Sequence::updateAt(double time) {
    // The end of the whole sequence ends every child, whatever their sum's
    // rounding to the float duration.
    const double now = reaches(time, duration_) ? std::numeric_limits<double>::infinity() : time;
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        if (reaches(now, ends_[current_])) {
            // Finish this child before anything after it runs.
            a->update(1);
            // The stop that cleared target_ has already stopped this child, as current_ still
            // pointed at it. Going on would stop it twice and advance a stopped sequence.
            if (!target_) return;  // the call-back stopped us
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        a->updateAt(now - start);
        break;
    }
}

void Sequence::stop() {
    // Just the child in progress needs stopping: earlier ones were stopped when they finished and
    // later ones have not started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// --- spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Spawn>(&Spawn::initWithActions, actions);
}

Spawn::~Spawn() {
    for (auto* a : actions_) a->release();
}

// Lasts as long as the longest child. Null entries are skipped, and a list without any usable
// child fails.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (auto* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    if (actions_.empty()) {
        log("Spawn: no actions");
        return false;
    }
    finished_.assign(actions_.size(), false);
    ActionInterval::initWithDuration(longest);
    return true;
}

// All children start before any of them is updated, so each takes its starting values from the
// untouched node.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto* a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    updateAt(timeAtProgress(t, duration_));
}

// Passes the same time to every unfinished child and stops each as it ends, without waiting for
// the longest. With children of 1 and 3 seconds, time 1.2 finishes the first and shows the second
// at 1.2.
void Spawn::updateAt(double time) {
    const double now = reaches(time, duration_) ? std::numeric_limits<double>::infinity() : time;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const bool ends = reaches(now, a->getDuration());
        a->updateAt(now);
        // Spawn::stop has already stopped the unfinished children, this one included.
        if (!target_) return;
        if (ends) {
            a->stop();
            finished_[i] = true;
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    // Marking all as finished keeps a second stop from reaching the children again;
    // startWithTarget clears the marks.
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

// --- repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createWithInit<Repeat>(&Repeat::initWithAction, action, times);
}

Repeat::~Repeat() {
    safeRelease(inner_);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat: no action");
        return false;
    }
    assignRetained(inner_, action);
    times_ = std::max(1u, times);
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times_));
    return true;
}

// The inner action is started by updateAt, once per cycle, so relative actions build on the
// previous cycle's result.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::update(float t) {
    updateAt(timeAtProgress(t, duration_));
}

// Finishes the cycles that the time has passed, then shows the current one. With a 1-second inner
// action repeated three times, time 2.5 completes what is left of two cycles and shows the third
// at 0.5. At the end, the infinite time completes all remaining cycles, so rounding in the float
// duration loses none.
void Repeat::updateAt(double time) {
    const double cycle = inner_->getDuration();
    const double now = reaches(time, duration_) ? std::numeric_limits<double>::infinity() : time;
    while (target_ && completed_ < times_ && reaches(now, cycle * (completed_ + 1))) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        inner_->update(1);
        // A stop from inside the inner action has already stopped it and cleared innerRunning_, so
        // the cycle is not counted.
        if (!target_) return;
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
    if (target_ && completed_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        // The overshoot past the last whole cycle runs in the new one.
        inner_->updateAt(now - cycle * completed_);
    }
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return ActionInterval::isDone();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createWithInit<RepeatForever>(&RepeatForever::initWithAction, action);
}

RepeatForever::~RepeatForever() {
    safeRelease(inner_);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action");
        return false;
    }
    assignRetained(inner_, action);
    // The own duration plays no part in stepping: step below drives the inner action directly and
    // does not call updateAt.
    ActionInterval::initWithDuration(0);
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Steps the inner action and restarts it for as long as it is done, handing the surplus time on.
// If a 1-second action is 1.5 seconds late, the first restart uses up one second and the second
// shows 0.5. The guard bounds the restarts within one frame.
void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // One big step may span several cycles; a zero-length inner action runs
    // once per frame.
    for (int guard = 0; target_ && inner_->isDone() && guard < 100000; ++guard) {
        // Must be read before the restart, which resets the inner action's elapsed time.
        const double over = inner_->getLateness();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0) break;  // runs again next frame
        // Uses up the first step, whose dt would be dropped, and shows the start of the cycle. The
        // surplus then counts in full.
        inner_->step(0);
        if (!target_ || over <= 0) break;
        inner_->step(static_cast<float>(over));
    }
}

void RepeatForever::stop() {
    // The inner action may have no target if a call-back already stopped it, so it is asked first.
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

// --- animate ---

Animate* Animate::create(Animation* animation) {
    return createWithInit<Animate>(&Animate::initWithAnimation, animation);
}

Animate::~Animate() {
    safeRelease(animation_);
    safeRelease(originalFrame_);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return false;
    }
    assignRetained(animation_, animation);
    ActionInterval::initWithDuration(animation->getDuration());
    return true;
}

// An index of -1 matches no frame, so the first update sets one. The frame kept from an earlier
// run is released, and a new one is stored just when the animation asks for it to be restored. On
// a target that is not a sprite, the action still takes its time but update does nothing.
void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    lastIndex_ = -1;
    safeRelease(originalFrame_);
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        if (animation_->getRestoreOriginalFrame())
            assignRetained(originalFrame_, sprite->displayFrame());
    } else {
        log("Animate: the target is not a sprite");
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    unsigned int loops = std::max(1u, animation_->getLoops());
    float local = t;
    // Keeps the fraction within the current loop. t = 1 is left out, as it would wrap round to the
    // first frame.
    if (t < 1) {
        local = t * static_cast<float>(loops);
        local -= std::floor(local);
    }
    int n = static_cast<int>(frames.size());
    // Progress 1 would index one past the end, hence the limit. With 4 frames and 2 loops, t = 0.9
    // gives a local 0.8 and frame 3; t = 1 gives 4, limited to 3.
    int index = std::min(n - 1, static_cast<int>(local * static_cast<float>(n)));
    if (index != lastIndex_) {
        sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)]);
        lastIndex_ = index;
    }
}

// Puts the stored frame back while target_ is still set, whether the animation ended or was cut
// short.
void Animate::stop() {
    if (originalFrame_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setDisplayFrame(originalFrame_);
    }
    ActionInterval::stop();
}

// --- progress ---

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createWithInit<ProgressTo>(&ProgressTo::initWithDuration, duration, percent);
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    to_ = percent;
    return true;
}

// Starts from the timer's current percentage. Any other kind of node is left alone, as update
// makes the same cast.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) from_ = p->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_))
        p->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return createWithInit<ProgressFromTo>(&ProgressFromTo::initWithDuration, duration, fromPercent,
                                          toPercent);
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercent, float toPercent) {
    ActionInterval::initWithDuration(duration);
    from_ = fromPercent;
    to_ = toPercent;
    return true;
}

// from_ is fixed at creation, so the timer jumps to it at t = 0.
void ProgressFromTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_))
        p->setPercentage(from_ + (to_ - from_) * t);
}

// --- instants ---

Show* Show::create() {
    return createWithBaseInit<Show>(&ActionInstant::init);
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createWithBaseInit<Hide>(&ActionInstant::init);
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createWithBaseInit<ToggleVisibility>(&ActionInstant::init);
}
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Point& position) {
    return createWithInit<Place>(&Place::initWithPosition, position);
}

bool Place::initWithPosition(const Point& position) {
    position_ = position;
    return true;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWithInit<RemoveSelf>(&RemoveSelf::initWithCleanup, cleanup);
}

bool RemoveSelf::initWithCleanup(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}
void RemoveSelf::update(float) {
    // Removal may stop this very action and clear target_, which is why nothing follows it here
    // and composites check their own target_ afterwards.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

// --- call-backs ---

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    return createWithInit<CallFunc>(&CallFunc::initWithTarget, target, selector);
}

bool CallFunc::initWithTarget(Ref* target, SEL_CallFunc selector) {
    // The receiver is retained until the action is destroyed, so it outlives a call made late in a
    // sequence.
    assignRetained(selectorTarget_, target);
    selector_ = selector;
    return true;
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createWithInit<CallFunc>(&CallFunc::initWithFunction, std::move(fn));
}

bool CallFunc::initWithFunction(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

CallFunc::~CallFunc() {
    safeRelease(selectorTarget_);
}

// Progress is ignored and each update makes one call. Subclasses change what is called by
// overriding execute.
void CallFunc::update(float) {
    execute();
}

// Member-pointer calls go through locals: GCC's vptr sanitizer misreads the
// object when the call is spelled on members directly.
void CallFunc::execute() {
    // A function object takes precedence over the selector. With neither, or with a null receiver,
    // the action does nothing.
    if (fn_) {
        fn_();
        return;
    }
    Ref* object = selectorTarget_;
    SEL_CallFunc selector = selector_;
    if (object && selector) (object->*selector)();
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    return createWithInit<CallFuncN>(&CallFuncN::initWithTarget, target, selector);
}

bool CallFuncN::initWithTarget(Ref* target, SEL_CallFuncN selector) {
    assignRetained(selectorTarget_, target);
    selectorN_ = selector;
    return true;
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createWithInit<CallFuncN>(&CallFuncN::initWithFunction, std::move(fn));
}

bool CallFuncN::initWithFunction(std::function<void(Node*)> fn) {
    fnN_ = std::move(fn);
    return true;
}

void CallFuncN::execute() {
    // The sender is the node the action runs on, or null if it has no target.
    Node* sender = target_;
    if (fnN_) {
        fnN_(sender);
        return;
    }
    Ref* object = selectorTarget_;
    SEL_CallFuncN selector = selectorN_;
    if (object && selector) (object->*selector)(sender);
}

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    return createWithInit<CallFuncND>(&CallFuncND::initWithTarget, target, selector, data);
}

bool CallFuncND::initWithTarget(Ref* target, SEL_CallFuncND selector, void* data) {
    assignRetained(selectorTarget_, target);
    selectorND_ = selector;
    // A plain pointer that the action does not own; the caller must keep it valid, or hand its
    // object to keepData.
    data_ = data;
    return true;
}

// Ties an object's lifetime to the action, for data that points to a Ref. It does not change the
// pointer passed to the selector.
void CallFuncND::keepData(Ref* object) {
    assignRetained(dataObject_, object);
}

CallFuncND::~CallFuncND() {
    safeRelease(dataObject_);
}

void CallFuncND::execute() {
    Ref* object = selectorTarget_;
    SEL_CallFuncND selector = selectorND_;
    Node* sender = target_;
    void* data = data_;
    if (object && selector) (object->*selector)(sender, data);
}

CallFuncO* CallFuncO::create(Ref* target, SEL_CallFuncO selector, Ref* object) {
    return createWithInit<CallFuncO>(&CallFuncO::initWithTarget, target, selector, object);
}

bool CallFuncO::initWithTarget(Ref* target, SEL_CallFuncO selector, Ref* object) {
    assignRetained(selectorTarget_, target);
    selectorO_ = selector;
    // The argument is retained as well as the receiver. It may be null, in which case the selector
    // is still called, with null.
    assignRetained(object_, object);
    return true;
}

CallFuncO::~CallFuncO() {
    safeRelease(object_);
}

void CallFuncO::execute() {
    Ref* object = selectorTarget_;
    SEL_CallFuncO selector = selectorO_;
    Ref* data = object_;
    if (object && selector) (object->*selector)(data);
}

}  // namespace stage
