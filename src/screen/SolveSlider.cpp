/*
 * Draws a knob on a track and turns drag distances into a knob position and a label opacity.
 * isSolve_ picks the side: the knob rests at -86 and is pulled right, or rests at 86 and is pulled
 * left. The caller feeds slideSolveBy during a drag, asks isSliderAtSolve or isSliderAtCancel on
 * release, and calls resetSlider to bring the knob home. Drag and reset both stop running
 * animations before they move anything, so an old snap-back does not pull against the finger.
 */
#include "screen/SolveSlider.h"

#include <algorithm>
#include <string>

#include "bridge/TOVIBridgeCpp.h"
#include "core/Action.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

// The label sits this far in from the end the knob rests at.
constexpr float kLabelInset = 28;

}  // namespace

SolveSlider* SolveSlider::sliderAsSolve(bool isSolve) {
    return stage::createWithInit<SolveSlider>(&SolveSlider::initWithSolve, isSolve);
}

SolveSlider::~SolveSlider() {
    stage::safeRelease(background_);
    stage::safeRelease(knob_);
    stage::safeRelease(label_);
}

void SolveSlider::setSolveSliderBackground(stage::Node* node) {
    stage::assignRetained(background_, node);
}

void SolveSlider::setSliderImage(stage::Node* node) {
    stage::assignRetained(knob_, node);
}

void SolveSlider::setSolveSliderLabel(StyledLabelTTF* label) {
    stage::assignRetained(label_, label);
}

bool SolveSlider::initWithSolve(bool isSolve) {
    if (!stage::Node::init()) return false;
    isSolve_ = isSolve;
    setSolveSliderBackground(ScreenArt::sprite("solve_bg_off.png"));
    addChild(background_, 1);
    setSliderImage(ScreenArt::sprite(isSolve ? "solve_button_right.png" : "solve_button_left.png"));
    knob_->setPosition(restX(), 0);
    addChild(knob_, 2);

    const std::string text = ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor(
        isSolve ? "ActionButtonSlide" : "ActionButtonSlideCancel"));
    setSolveSliderLabel(
        StyledLabelTTF::labelWithString(text, Styles::fontStyle(StyleRole::Slider)));
    if (label_) {
        const stage::Size track = background_->getContentSize();
        // Shifts the label 28 points off the track's centre, away from the resting knob. On a
        // track 200 wide that gives x = 128 for solve and 72 for cancel.
        const float x = isSolve ? kLabelInset + track.width / 2 : track.width / 2 - kLabelInset;
        label_->setPosition(x, track.height / 2 - 1);
        label_->setOpacity(kLabelOpacity);
        background_->addChild(label_, 1);
    }
    return true;
}

float SolveSlider::travelled() const {
    if (!knob_) return 0;
    const float x = knob_->getPositionX();
    // Runs from 0 at rest to 172 at the far end for either side; a solve knob at -43 has travelled
    // 43.
    return isSolve_ ? x + kTravel : kTravel - x;
}

void SolveSlider::slideSolveBy(const stage::Point& delta) {
    if (!knob_) return;
    const float x = std::clamp(knob_->getPositionX() + delta.x, -kTravel, kTravel);
    knob_->stopAllActions();
    knob_->setPosition(x, knob_->getPositionY());
    if (!label_) return;
    label_->stopAllActions();
    // Reaches 0 at the track's centre: after 43 of 86 points the opacity is 155 * 0.5, cut to 77.
    // Past the centre the product is negative and must not be cast to an unsigned byte, hence the
    // test below.
    const float opacity = kLabelOpacity * (1 - travelled() / kTravel);
    label_->setOpacity(opacity > 0 ? static_cast<std::uint8_t>(opacity) : 0);
}

// Looks at the position alone, not at isSolve_. A cancel slider rests at 86 and so answers true
// here while untouched; ask only the question that fits the slider's side. The same holds for
// isSliderAtCancel and a resting solve slider.
bool SolveSlider::isSliderAtSolve() const {
    return knob_ && knob_->getPositionX() >= kReach;
}

bool SolveSlider::isSliderAtCancel() const {
    return knob_ && knob_->getPositionX() <= -kReach;
}

void SolveSlider::resetSlider(bool instant) {
    if (!knob_) return;
    const float x = knob_->getPositionX();
    // Already home, so there is nothing to animate.
    if (isSolve_ ? x <= -kTravel : x >= kTravel) return;
    knob_->stopAllActions();
    if (label_) label_->stopAllActions();
    const stage::Point rest(restX(), knob_->getPositionY());
    if (instant) {
        knob_->setPosition(rest);
        if (label_) label_->setOpacity(kLabelOpacity);
        return;
    }
    knob_->runAction(stage::MoveTo::create(kSnapBackSeconds, rest));
    if (label_) label_->runAction(stage::FadeTo::create(kSnapBackSeconds, kLabelOpacity));
}
