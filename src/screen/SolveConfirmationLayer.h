#pragma once

#include "core/Control.h"
#include "core/Layer.h"

// The footer that comes up once every open tile holds a typed letter: Submit
// sends the attempt, Cancel gives it up (not in the tutorial, which leads the
// player to Submit).
class SolveConfirmationLayer : public stage::Layer {
public:
    static SolveConfirmationLayer* create();
    static SolveConfirmationLayer* node() { return create(); }
    bool init() override;
    ~SolveConfirmationLayer() override;

    stage::ControlButton* getSubmitButton() const { return submitButton_; }
    void setSubmitButton(stage::ControlButton* button);
    stage::ControlButton* getCancelButton() const { return cancelButton_; }

    void pressedSubmit();
    void pressedCancel();

private:
    stage::ControlButton* submitButton_ = nullptr;  // retained, and a child
    stage::ControlButton* cancelButton_ = nullptr;  // retained, and a child
};
