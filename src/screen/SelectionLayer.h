#pragma once

#include "core/Control.h"
#include "core/Layer.h"

class SolveSlider;

// The action bar between letters: spin, buy a vowel, open the power-ups, or
// end the turn once no spin is left. It only reports the choice to the
// controller; the scene slides it in and out.
class SelectionLayer : public stage::Layer {
public:
    static SelectionLayer* create();
    static SelectionLayer* node() { return create(); }
    bool init() override;
    ~SelectionLayer() override;

    stage::ControlButton* getSpinButton() const { return spinButton_; }
    void setSpinButton(stage::ControlButton* button);
    stage::ControlButton* getVowelButton() const { return vowelButton_; }
    void setVowelButton(stage::ControlButton* button);
    stage::ControlButton* getEndButton() const { return endButton_; }
    void setEndButton(stage::ControlButton* button);
    stage::ControlButton* getPowerButton() const { return powerButton_; }
    // Dragged to the right to start solving (the scene's touch layer follows
    // the finger).
    SolveSlider* getSolveSlider() const { return solveSlider_; }
    void setSolveSlider(SolveSlider* slider);
    stage::Node* getBackdrop() const { return backdrop_; }

    // Touches of the four buttons.
    void setTouchable(bool touchable);
    // The bar's touches are its buttons' (the layer itself claims none); the
    // layer's flag says whether they are on.
    void setTouchEnabled(bool enabled) override;
    // The four buttons fade in from transparent over 0.2 s.
    void fadeInSelection();
    // Spin and vowel with spins left, else only End (and the slider).
    virtual void updateSpinLeft(int spinsLeft);
    void setSpinEnabled(bool enabled);
    void setVowelEnabled(bool enabled);

    void spinPressed();
    void vowelPressed();
    void endPressed();
    void powerPressed();

private:
    stage::ControlButton* spinButton_ = nullptr;   // retained, and a child
    stage::ControlButton* vowelButton_ = nullptr;  // retained, and a child
    stage::ControlButton* endButton_ = nullptr;    // retained, and a child
    stage::ControlButton* powerButton_ = nullptr;  // retained, and a child
    stage::Node* backdrop_ = nullptr;              // child
    SolveSlider* solveSlider_ = nullptr;           // retained, and a child
};
