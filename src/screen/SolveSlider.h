#pragma once

#include "base/Geometry.h"
#include "core/Node.h"

class StyledLabelTTF;

// The knob the player drags along a track: to the right on the action bar to
// start solving, to the left on the solving keyboard to give the attempt up.
// The slider only moves and fades; the scene's touch layer follows the finger
// and decides what a release means.
class SolveSlider : public stage::Node {
public:
    // How far the knob travels either side of the track's centre.
    static constexpr float kTravel = 86;
    // A release this far along counts as the whole way.
    static constexpr float kReach = 84;
    // The label's opacity at rest.
    static constexpr std::uint8_t kLabelOpacity = 155;
    // The knob's way home after a short drag.
    static constexpr float kSnapBackSeconds = 0.1f;

    static SolveSlider* sliderAsSolve(bool isSolve);
    ~SolveSlider() override;
    bool initWithSolve(bool isSolve);

    bool getIsSolve() const { return isSolve_; }
    void setIsSolve(bool isSolve) { isSolve_ = isSolve; }
    stage::Node* getSolveSliderBackground() const { return background_; }
    void setSolveSliderBackground(stage::Node* node);
    stage::Node* getSliderImage() const { return knob_; }
    void setSliderImage(stage::Node* node);
    StyledLabelTTF* getSolveSliderLabel() const { return label_; }
    void setSolveSliderLabel(StyledLabelTTF* label);

    // The knob follows the finger's movement along x, within the track; the
    // label fades out over the first half of the way.
    void slideSolveBy(const stage::Point& delta);
    bool isSliderAtSolve() const;
    bool isSliderAtCancel() const;
    // The knob back at rest: at once, or in 0.1 s with the label fading back.
    void resetSlider(bool instant);

    // Where the knob rests, and how far it is from there.
    float restX() const { return isSolve_ ? -kTravel : kTravel; }
    float travelled() const;

private:
    bool isSolve_ = true;
    stage::Node* background_ = nullptr;  // retained, and a child
    stage::Node* knob_ = nullptr;        // retained, and a child
    StyledLabelTTF* label_ = nullptr;    // retained, child of the background
};
