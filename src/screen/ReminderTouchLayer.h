#pragma once

#include "base/Geometry.h"
#include "core/Layer.h"

class GameScene;
class SolveSlider;

// The game scene's full-screen touch layer. It sits over the board and the
// keys but claims only what is its own, so every other touch reaches the
// buttons and keys below:
// - a tap while a losing spin's animation plays cuts the wait short;
// - a drag that starts on the action bar's solve knob (choosing an action)
//   pulls it in, and one on the solving keyboard's cancel knob (solving,
//   footer down) pulls it out; the finger's movement goes to the slider and
//   the release decides;
// - in the tutorial, a tap on a prompt that allows it hides the prompt, until
//   the solving step has been shown.
class ReminderTouchLayer : public stage::Layer {
public:
    static ReminderTouchLayer* create();
    static ReminderTouchLayer* node() { return create(); }
    bool init() override;

    bool getIsPullingIn() const { return isPullingIn_; }
    void setIsPullingIn(bool v) { isPullingIn_ = v; }
    bool getIsPullingOut() const { return isPullingOut_; }
    void setIsPullingOut(bool v) { isPullingOut_ = v; }
    const stage::Point& getInitialTouch() const { return initialTouch_; }
    void setInitialTouch(const stage::Point& p) { initialTouch_ = p; }
    // Neither slider follows the finger any more.
    void disablePull();
    // Whether a tap now only hides the tutorial's prompt (and reaches nothing
    // under it).
    static bool tapHidesPrompt(GameScene* scene);

    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

private:
    GameScene* scene() const;
    // The slider the finger pulls, none when no pull runs.
    SolveSlider* pulledSlider() const;

    bool isPullingIn_ = false;
    bool isPullingOut_ = false;
    bool cutsLosingSpin_ = false;
    bool dismissesReminder_ = false;
    stage::Point initialTouch_;
};
