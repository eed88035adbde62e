#pragma once

#include "core/Sprite.h"

// The spinning wheel shown while something loads: one turn per second.
class ActivityIndicator : public stage::Sprite {
public:
    static constexpr const char* kFrame = "UIAtlas/loading_spinner.png";
    static constexpr float kSecondsPerTurn = 1;
    static constexpr int kSpinActionTag = 8801;
    // None (logged) when the frame is missing.
    static ActivityIndicator* create();
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    ActivityIndicator() = default;

private:
    bool animating_ = false;
};

// The pull arrow of a refresh strip: turns round when a release would refresh.
class RefreshArrow : public stage::Sprite {
public:
    static constexpr const char* kFrame = "UIAtlas/arrow.png";
    static constexpr float kTurnSeconds = 0.25f;
    static constexpr int kTurnActionTag = 8802;
    // None (logged) when the frame is missing.
    static RefreshArrow* create();
    // To 180 degrees.
    void turnAround();
    // Back to 0 degrees.
    void turnBack();

    RefreshArrow() = default;

private:
    void turnTo(float degrees);
};
